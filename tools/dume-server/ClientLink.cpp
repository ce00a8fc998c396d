/*
 * Turns one client's byte stream into requests and sends packets back. Receive first lets
 * ReadHello finish the greeting, then cuts frames from the buffered bytes and feeds them to the
 * assembler, which gives a request once its last fragment is in. Reply and Notify both go through
 * Send, which stops for good after the first failure. Partial input stays in the members between
 * calls.
 */
#include "tools/dume-server/ClientLink.h"

#include <cstring>

#include "comm/ConnectionSettings.h"
#include "comm/Frame.h"
#include "comm/LittleEndian.h"
#include "tools/testpeers/Loopback.h"

namespace {

// Size of one read, not a limit: Receive loops until the socket has nothing more.
constexpr uint32_t kChunk = 16384;
// A connection sends less than this in one go; more is a flood.
constexpr uint32_t kMaxPending = 1u << 20;

}  // namespace

// Takes over the socket, which the destructor closes. The layers are kept by reference and must
// outlive the link.
ClientLink::ClientLink(plat::SocketHandle socket, int32_t id, const testpeers::ServerScript& layers)
    : socket_(socket),
      id_(id),
      layers_(layers),
      assembler_(layers.keyIndex, layers.encryptFlags, layers.compressFlags, layers.maxSegment) {}

ClientLink::~ClientLink() {
    plat::CloseSocket(socket_);
}

// [u32 n][the greeting and its terminating zero]: anything else is not our
// client, and the connection is dropped before a frame is read.
bool ClientLink::ReadHello(std::string& why) {
    const uint32_t expected = static_cast<uint32_t>(GetConnectGreetingLength()) + 1;
    while (hello_.size() < 4 + expected) {
        uint8_t byte[64];
        // Never asks for more than the hello still lacks: the bytes behind it belong to the first
        // frame and are read by Receive. With a greeting of 12 characters, expected is 13 and the
        // hello ends after 17 bytes.
        const size_t want = std::min<size_t>(sizeof byte, 4 + expected - hello_.size());
        const long got = plat::SocketRecv(socket_, byte, want);
        if (got < 0 && plat::LastSocketError() == plat::kSocketWouldBlock) {
            // An unfinished hello is no error; hello_ keeps the part and the next call goes on
            // from there.
            return true;
        }
        if (got <= 0) {
            why = got == 0 ? "closed in the hello" : "receive failed in the hello";
            return false;
        }
        hello_.insert(hello_.end(), byte, byte + got);
        // Checked as soon as four bytes are in, so a wrong length fails without waiting for the
        // rest.
        if (hello_.size() >= 4 && ReadU32Le(hello_.data()) != expected) {
            why = "bad hello length";
            return false;
        }
    }
    if (std::memcmp(hello_.data() + 4, GetConnectGreeting(), expected) != 0) {
        why = "bad greeting";
        return false;
    }
    helloDone_ = true;
    return true;
}

bool ClientLink::Receive(std::vector<testpeers::ServerRequest>& requests, std::string& why) {
    // Taken before reading, so that replies and notifications sent while these requests are
    // handled don't shift it. With 5 sent so far, it stays 5 for the whole batch.
    notificationsBeforeReceive_ = messageSerial_;
    if (!helloDone_ && (!ReadHello(why) || !helloDone_)) {
        // An empty `why` means the hello is only incomplete, so the caller must pass in an empty
        // string.
        return why.empty();
    }
    uint8_t chunk[kChunk];
    for (;;) {
        const long got = plat::SocketRecv(socket_, chunk, sizeof chunk);
        if (got < 0 && plat::LastSocketError() == plat::kSocketWouldBlock) {
            return true;
        }
        if (got <= 0) {
            why = got == 0 ? "closed by the client" : "receive failed";
            return false;
        }
        received_.Append(chunk, static_cast<uint32_t>(got));
        const bool cut = CutFrames(received_, layers_.maxSegment, [&](uint8_t* body, int32_t size) {
            _tagFRAGMENT_HEAD head;
            if (!testpeers::CheckRequestFrame(body, size, head)) {
                why = "bad frame";
                return false;
            }
            testpeers::ServerRequest request;
            switch (assembler_.Add(head, body, request)) {
                case testpeers::RequestAssembler::Step::kRequest:
                    requests.push_back(std::move(request));
                    return true;
                case testpeers::RequestAssembler::Step::kMore:
                    return true;
                case testpeers::RequestAssembler::Step::kBroken:
                    break;
            }
            why = "bad request";
            return false;
        });
        if (!cut) {
            // The callback gives its own reason; if there is none, the cutting itself failed on
            // the length.
            if (why.empty()) {
                why = "bad frame length";
            }
            return false;
        }
        // Measured after the whole frames are cut out, so only an unfinished remainder counts.
        if (received_.GetSize() > kMaxPending) {
            why = "too much unframed data";
            return false;
        }
    }
}

bool ClientLink::Send(uint32_t kind, int32_t serial, uint32_t id,
                      const std::vector<uint8_t>& data) {
    if (broken_) {
        return false;
    }
    out_.clear();
    testpeers::AppendPacketFrames(layers_, kind, serial, id, data, &fragmentCounter_, out_);
    if (plat::SendAll(socket_, out_.data(), out_.size(), testpeers::kPeerWaitMs) != out_.size()) {
        // Part of a frame may already be out, and anything sent after it would be read as its
        // continuation.
        broken_ = true;
    }
    return !broken_;
}

bool ClientLink::Reply(int32_t serial, uint32_t code, const std::vector<uint8_t>& data) {
    return Send(FRAGMENT_KIND_RESPONSE, serial, code, data);
}

bool ClientLink::Notify(uint32_t id, const std::vector<uint8_t>& data) {
    // Raised before sending, so the first notification carries serial 1.
    return Send(FRAGMENT_KIND_MESSAGE, ++messageSerial_, id, data);
}
