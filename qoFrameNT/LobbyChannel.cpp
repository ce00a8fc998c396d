/*
 * Carries framed records between the client and the lobby endpoint and holds the cipher key they
 * use. Attach connects and hooks the descriptor to OnReadable, which drains frames into OnFrame.
 * From there an acknowledgement wakes the sender blocked in SendRecord, and a record goes to the
 * dialog handler or, as a heap copy, to the main window's queue. One mutex guards the two maps of
 * waiting acknowledgements and web-sign requests. Once Hangup has cleared the alive flag,
 * SendRecord and Post refuse at once.
 */
#include "qoFrameNT/LobbyChannel.h"

#include <algorithm>
#include <cstring>

#include "comm/ConnectionSettings.h"
#include "comm/Encrypter.h"
#include "comm/Log.h"
#include "comm/PackFlags.h"
#include "platform/Ini.h"

namespace {

// The built-in channel key; the lobby is configured with the same value.
constexpr uint8_t kDefaultLobbyKey[kLobbyKeyBytes] = {
    0x5a, 0x17, 0xc3, 0x8e, 0x41, 0x9d, 0x26, 0xf0, 0x7b, 0x02, 0xe4, 0x6c, 0xb9, 0x35, 0xd8, 0x13};

struct LobbyKeyStore {
    std::mutex lock;
    uint8_t key[kLobbyKeyBytes];
    LobbyKeyStore() { std::memcpy(key, kDefaultLobbyKey, sizeof key); }
};

// The static is built on first use, and only once even when threads race for it, so the built-in
// key is in place before anyone locks the store.
LobbyKeyStore& KeyStore() {
    static LobbyKeyStore store;
    return store;
}

}  // namespace

const uint8_t* GetLobbyChannelKey() {
    return KeyStore().key;
}

bool LoadLobbyChannelSettings(const std::string& iniPath, std::string* error) {
    // The default handed to the reader is a control character, which no run of hexadecimal digits
    // can equal. Getting it back means the entry is absent: the key in force stays and the call
    // succeeds.
    constexpr char kMissing[] = "\x01";
    const std::string text = plat::IniReadText("Lobby", "ChannelKey", kMissing, iniPath);
    if (text == kMissing) {
        return true;
    }
    // Parsed into a local first, so a bad text leaves the stored key untouched.
    uint8_t key[kLobbyKeyBytes];
    if (!ParseKeyText(text, key)) {
        if (error != nullptr) {
            *error = iniPath + ": [Lobby] ChannelKey must be 32 hexadecimal digits";
        }
        return false;
    }
    std::lock_guard<std::mutex> guard(KeyStore().lock);
    std::memcpy(KeyStore().key, key, sizeof key);
    return true;
}

void ResetLobbyChannelSettings() {
    std::lock_guard<std::mutex> guard(KeyStore().lock);
    std::memcpy(KeyStore().key, kDefaultLobbyKey, sizeof kDefaultLobbyKey);
}

uint32_t LobbyEncrypt(uint32_t length, const uint8_t* plain, std::vector<uint8_t>& out) {
    uint8_t key[kLobbyKeyBytes];
    {
        // Working from a private copy lets the cipher run without the lock, and a key change
        // cannot mix two keys within one record.
        std::lock_guard<std::mutex> guard(KeyStore().lock);
        std::memcpy(key, KeyStore().key, sizeof key);
    }
    // The buffer is always larger than the input: 20 bytes give 20 - 4 + 16 = 32, 16 bytes also
    // give 32, and an empty record gives 16.
    out.assign(length - length % 16 + 16, 0);
    uint32_t written = 0;
    CEncrypter encrypter;
    if (encrypter.Process(key, 128, plain, length, out.data(), uint32_t(out.size()), written,
                          PACK_FLAG_AES | PACK_DIRECTION_PACK) == 0) {
        out.clear();
        return 0;
    }
    out.resize(written);
    return written;
}

bool LobbyDecrypt(uint32_t length, const uint8_t* in, std::vector<uint8_t>& plain) {
    uint8_t key[kLobbyKeyBytes];
    {
        std::lock_guard<std::mutex> guard(KeyStore().lock);
        std::memcpy(key, KeyStore().key, sizeof key);
    }
    // The record's own length: the whole blocks are deciphered, a partial
    // last block (which no lobby sends) stays zero.
    plain.assign(length, 0);
    // Less than one block cannot be deciphered, so only an empty record succeeds here. A length of
    // 5 answers false and leaves five zero bytes in `plain`.
    if (length < 16) {
        return length == 0;
    }
    std::vector<uint8_t> work(length - length % 16 + 16, 0);
    uint32_t written = 0;
    CEncrypter encrypter;
    if (encrypter.Process(key, 128, in, length, work.data(), uint32_t(work.size()), written,
                          PACK_FLAG_AES | PACK_DIRECTION_UNPACK) == 0) {
        return false;
    }
    // A record of whole blocks is followed by a block of zeros that carries
    // no data and was never enciphered: it stays zero.
    size_t whole = length - length % 16;
    // The test reads the received bytes, not the deciphered ones. With length 48 and bytes 32 to
    // 47 all zero, `whole` drops from 48 to 32 and those bytes of `plain` stay zero. A record of a
    // single block is never shortened.
    if (whole > 16 && std::all_of(in + whole - 16, in + whole, [](uint8_t b) { return b == 0; })) {
        whole -= 16;
    }
    std::memcpy(plain.data(), work.data(), whole);
    return true;
}

void FreeHallCopyDataMessage(const plat::Message& message) {
    delete reinterpret_cast<HallCopyData*>(message.lparam);
}

// Shared by the map and the sender in SendRecord, so the event outlives whichever lets go of it
// first.
struct LobbyChannel::PendingAck {
    plat::Event done{true, false};
};

LobbyChannel::LobbyChannel(uint32_t hallId) : hallId_(hallId) {
    // The queue carries just a pointer in lparam, so a record that is discarded undelivered would
    // leak without this handler.
    plat::SetDiscardHandler(WM_COPYDATA, FreeHallCopyDataMessage);
}

LobbyChannel::~LobbyChannel() {
    if (connection_) {
        // The reading thread has ended or never read; its registration went with it.
        connection_->Close();
    }
}

bool LobbyChannel::Attach() {
    std::string error;
    connection_ = plat::EndpointConnection::Connect(hallId_, &error);
    if (!connection_) {
        WriteLogEntry(JORLOG_SITE(kLogInfo), "lobby channel: %s", error.c_str());
        return false;
    }
    // Set before registering, because Hangup does nothing while the flag is false and a loss
    // reported by the first callback must be noticed.
    alive_ = true;
    plat::RegisterDescriptor(connection_->Descriptor(), plat::kReadable,
                             [this](int, uint32_t ready) { OnReadable(ready); });
    return true;
}

void LobbyChannel::SetDialogHandler(
    std::function<void(uint32_t kind, const std::vector<uint8_t>&)> handler) {
    dialogHandler_ = std::move(handler);
}

// The bound of 64 frames a call keeps a busy lobby from holding the reading thread.
void LobbyChannel::OnReadable(uint32_t ready) {
    // Every datagram waiting now, then the hang-up if there was one.
    for (int i = 0; i < 64; ++i) {
        plat::EndpointFrame frame;
        switch (connection_->ReceiveFrame(frame)) {
            case plat::EndpointConnection::Receive::kFrame:
                OnFrame(frame);
                continue;
            case plat::EndpointConnection::Receive::kMalformed:
                ignored_.fetch_add(1);
                WriteLogEntry(JORLOG_SITE(kLogInfo), "lobby channel: malformed frame dropped");
                continue;
            case plat::EndpointConnection::Receive::kClosed:
                Hangup();
                return;
            // This break leaves just the switch, and the one after the switch ends the loop. The
            // other cases continue or return before reaching it.
            case plat::EndpointConnection::Receive::kNothing:
                break;
        }
        break;
    }
    if ((ready & (plat::kHangup | plat::kSocketFailed)) != 0) {
        Hangup();
    }
}

void LobbyChannel::Hangup() {
    // The exchange lets one call through, so the waiters are woken once. The flag falls before
    // they wake, which is how SendRecord tells a hang-up from an acknowledgement.
    if (!alive_.exchange(false)) {
        return;
    }
    plat::UnregisterDescriptor(connection_->Descriptor());
    // Senders waiting for an acknowledgement will not get one.
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& entry : pending_) {
        entry.second->done.Set();
    }
}

void LobbyChannel::OnFrame(const plat::EndpointFrame& frame) {
    // Only the lobby's own window speaks on this channel.
    if (frame.source != hallId_) {
        ignored_.fetch_add(1);
        WriteLogEntry(JORLOG_SITE(kLogInfo), "lobby channel: frame of endpoint %u ignored",
                      frame.source);
        return;
    }
    // A number that is not in the map can belong to a sender that timed out and erased its entry,
    // so it is passed over without being counted.
    if (frame.type == plat::kEndpointAck) {
        std::lock_guard<std::mutex> guard(lock_);
        auto found = pending_.find(frame.seq);
        if (found != pending_.end()) {
            found->second->done.Set();
        }
        return;
    }
    // Acknowledged before type and size are checked, so the lobby's wait ends even for a record
    // dropped below. The reply repeats the sequence number and swaps source and target.
    if ((frame.flags & plat::kEndpointAckWanted) != 0) {
        plat::EndpointFrame ack;
        ack.type = plat::kEndpointAck;
        ack.seq = frame.seq;
        ack.source = frame.target;
        ack.target = frame.source;
        connection_->Send(ack);
    }
    if (frame.type != plat::kEndpointCopyData) {
        ignored_.fetch_add(1);
        WriteLogEntry(JORLOG_SITE(kLogInfo), "lobby channel: message 0x%X ignored", frame.message);
        return;
    }
    if (frame.payload.size() > kMaxHallRecordSize) {
        ignored_.fetch_add(1);
        WriteLogEntry(JORLOG_SITE(kLogInfo), "lobby channel: record of %zu bytes dropped",
                      frame.payload.size());
        return;
    }
    if (frame.target == kClientCommDialogEndpoint) {
        // The handler gets the payload as received, not yet deciphered, and runs right here, so a
        // slow one holds up the frames behind it.
        if (dialogHandler_) {
            dialogHandler_(frame.message, frame.payload);
        }
        return;
    }
    // Read once, so the test for 0 and the post below use the same window even if SetMainWindow
    // runs in between.
    const plat::WindowHandle window = mainWindow_.load();
    if (frame.target != kClientMainWindowEndpoint || window == 0) {
        ignored_.fetch_add(1);
        WriteLogEntry(JORLOG_SITE(kLogInfo), "lobby channel: record %u for window %u dropped",
                      frame.message, frame.target);
        return;
    }
    auto* record = new HallCopyData{frame.message, frame.payload};
    // A successful post hands the record over to the receiver or the discard handler. After a
    // failed one it still belongs to this function.
    if (!plat::PostMessage(window, WM_COPYDATA, hallId_, reinterpret_cast<int64_t>(record))) {
        delete record;
    }
}

// Must not be called on the reading thread: the acknowledgement is taken in OnFrame there, so the
// wait could only run out.
bool LobbyChannel::SendRecord(uint32_t kind, uint64_t wparam, const uint8_t* data, uint32_t length,
                              bool encipher, uint32_t timeoutMs) {
    if (!alive_ || !connection_) {
        return false;
    }
    plat::EndpointFrame frame;
    frame.type = plat::kEndpointCopyData;
    frame.flags = plat::kEndpointAckWanted;
    frame.seq = nextSeq_.fetch_add(1);
    frame.source = kClientMainWindowEndpoint;
    frame.target = hallId_;
    frame.message = kind;
    frame.wparam = wparam;
    if (encipher) {
        if (LobbyEncrypt(length, data, frame.payload) == 0) {
            return false;
        }
    } else {
        frame.payload.assign(data, data + length);
    }
    auto pending = std::make_shared<PendingAck>();
    {
        // Entered before sending, since the acknowledgement can arrive before Send returns.
        // Without an entry it would be passed over and the sender would wait out its whole
        // timeout.
        std::lock_guard<std::mutex> guard(lock_);
        pending_[frame.seq] = pending;
    }
    bool sent = connection_->Send(frame);
    // A failed send skips the wait. The alive flag is tested last because Hangup sets the same
    // event.
    bool done = sent && pending->done.Wait(timeoutMs) && alive_;
    std::lock_guard<std::mutex> guard(lock_);
    pending_.erase(frame.seq);
    return done;
}

// Asks for no acknowledgement, so true means the frame was sent, not that the lobby acted on it.
bool LobbyChannel::Post(uint32_t message, uint64_t wparam, int64_t lparam, uint32_t target) {
    if (!alive_ || !connection_) {
        return false;
    }
    plat::EndpointFrame frame;
    frame.type = plat::kEndpointPost;
    frame.seq = nextSeq_.fetch_add(1);
    frame.source = kClientMainWindowEndpoint;
    frame.target = target != 0 ? target : hallId_;
    frame.message = message;
    frame.wparam = wparam;
    frame.lparam = lparam;
    return connection_->Send(frame);
}

// The map keeps the bare pointer under the token, so the token must be set beforehand and the
// request must stay in memory until it is removed.
void LobbyChannel::AddWaitingRequest(_tagGET_MYWEBSIGN* request) {
    std::lock_guard<std::mutex> guard(lock_);
    request->waiting = true;
    waitingSigns_[request->token] = request;
}

void LobbyChannel::RemoveWaitingRequest(_tagGET_MYWEBSIGN* request) {
    // Under the lock, CompleteWebSign has either finished with the request or will no longer find
    // it.
    std::lock_guard<std::mutex> guard(lock_);
    request->waiting = false;
    waitingSigns_.erase(request->token);
}

void LobbyChannel::CompleteWebSign(const uint8_t* record, size_t length) {
    _tagWEBSIGN_REPLY reply;
    // The 272-byte answer may arrive as up to 288 bytes, which is what LobbyEncrypt makes of 272.
    // A length of 289 is dropped.
    if (!HallRecordLengthFits(length, _tagWEBSIGN_REPLY::kSize) || !reply.Read(record, length)) {
        ignored_.fetch_add(1);
        WriteLogEntry(JORLOG_SITE(kLogInfo), "web sign answer of %zu bytes dropped", length);
        return;
    }
    std::lock_guard<std::mutex> guard(lock_);
    auto found = waitingSigns_.find(reply.request());
    if (found == waitingSigns_.end() || !found->second->waiting) {
        ignored_.fetch_add(1);
        return;
    }
    _tagGET_MYWEBSIGN* request = found->second;
    // When the user ids differ the sign is left as it was, but the event is still set, so the
    // waiter need not sit out its time.
    if (reply.userId() == request->userId) {
        std::string sign = reply.sign();
        // Cleared first and filled with at most 255 bytes, so the text always ends in a zero.
        std::memset(request->sign, 0, sizeof request->sign);
        std::memcpy(request->sign, sign.data(), std::min(sign.size(), kWebSignWidth - 1));
    }
    request->event.Set();
}
