/*
 * Plays the server's end of the framed protocol on loopback. One thread runs Serve, which accepts
 * a client and passes it to ServeClient; the received bytes are cut into frames, OnFrame checks
 * them and feeds the assembler, and each finished request is recorded and goes to the script's
 * callback, which answers through the ServerSession. Run queues work from other threads for that
 * same thread, so the session itself needs no lock. The mutex guards the stop flag, the queue and
 * the recorded state.
 */
#include "tools/testpeers/GameServerPeer.h"

#include <memory>

#include "comm/Buffer.h"
#include "comm/ConnectionSettings.h"
#include "comm/Crc32.h"
#include "comm/Frame.h"
#include "comm/PackFlags.h"
#include "comm/PacketCodec.h"
#include "comm/PiecePacking.h"
#include "platform/Sync.h"

namespace testpeers {

namespace {

constexpr uint32_t kLoopback = 0x7F000001;
constexpr uint32_t kPeerWaitMs = 3000;
constexpr uint32_t kMaxHello = 1024;
constexpr uint32_t kRunWaitMs = 2000;

}  // namespace

ServerSession::ServerSession(plat::SocketHandle socket, const ServerScript& script)
    : socket_(socket), script_(script) {}

// PackPieces leaves the pieces in one buffer, each as a 4-byte length followed by its bytes; the
// loop walks them and wraps each in a frame. The caller's fragment counter runs on from packet to
// packet, while head.index counts the pieces of this packet alone.
void AppendPacketFrames(const ServerScript& layers, uint32_t kind, int32_t serial, uint32_t id,
                        const std::vector<uint8_t>& data, uint32_t* fragmentCounter,
                        std::vector<uint8_t>& out) {
    _tagMSG_PACKET packet{};
    packet.head.id = id;
    packet.length = static_cast<int32_t>(data.size());
    packet.data = const_cast<uint8_t*>(data.data());
    CBuffer pieces;
    const int32_t count = PackPieces(packet, GetPackKey(layers.keyIndex), 128, layers.encryptFlags,
                                     layers.compressFlags, layers.maxSegment, pieces);

    out.reserve(out.size() + pieces.GetSize() +
                static_cast<size_t>(count) * (kFramePrefixSize + kFragmentOverhead));
    _tagFRAGMENT_HEAD head{};
    head.kind = kind;
    head.serial = serial;
    CBuffer frame;
    uint32_t offset = 0;
    while (pieces.GetSize() - offset > 4) {
        uint32_t length = ReadU32Le(pieces.GetData(offset));
        offset += 4;
        head.fragmentCounter = ++*fragmentCounter;
        head.index += 1;
        // Uses the loop's own end test, so exactly the final piece is marked. Pieces of 10 and 6
        // bytes make a buffer of 24: after the first 24 - 4 - 10 = 10 bytes remain, so last is 0;
        // after the second 24 - 18 - 6 = 0 remain, so last is 1.
        head.last = pieces.GetSize() - offset - length <= 4 ? 1 : 0;
        BuildFrame(head, pieces.GetData(offset), length, true, frame);
        out.insert(out.end(), frame.GetData(), frame.GetData() + frame.GetSize());
        offset += length;
    }
}

std::vector<uint8_t> BuildPacketFrames(const ServerScript& layers, uint32_t kind, int32_t serial,
                                       uint32_t id, const std::vector<uint8_t>& data,
                                       uint32_t* fragmentCounter) {
    std::vector<uint8_t> out;
    AppendPacketFrames(layers, kind, serial, id, data, fragmentCounter, out);
    return out;
}

// Patches the frames in place, so a prepared response can be used again without packing it anew.
// The buffer must hold whole frames back to back, because each frame's length word decides both
// the step to the next one and the bytes its CRC covers.
void RenumberFrames(std::vector<uint8_t>& frames, int32_t serial) {
    constexpr size_t kSerial = kFramePrefixSize + 24;   // head word 6
    constexpr size_t kCrcWords = kFramePrefixSize + 8;  // head words 2 and 3
    for (size_t offset = 0; frames.size() - offset >= kFramePrefixSize + kFragmentOverhead;) {
        uint8_t* frame = frames.data() + offset;
        const size_t whole = kFramePrefixSize + ReadU32Le(frame);
        WriteU32Le(frame + kSerial, static_cast<uint32_t>(serial));
        // The CRC is taken over the whole frame, prefix included, with the new serial in place and
        // both CRC words at zero. They are filled in only afterwards; computing it over the old
        // values would give a different sum.
        WriteU32Le(frame + kCrcWords, 0);
        WriteU32Le(frame + kCrcWords + 4, 0);
        const uint32_t crc = Crc32Buffer(nullptr, frame, static_cast<uint32_t>(whole));
        WriteU32Le(frame + kCrcWords, 1);
        WriteU32Le(frame + kCrcWords + 4, crc);
        offset += whole;
    }
}

std::vector<uint8_t> ServerSession::PacketFrames(uint32_t kind, int32_t serial, uint32_t id,
                                                 const std::vector<uint8_t>& data) {
    return BuildPacketFrames(script_, kind, serial, id, data, &fragmentCounter_);
}

bool ServerSession::SendPacket(uint32_t kind, int32_t serial, uint32_t id,
                               const std::vector<uint8_t>& data) {
    out_.clear();
    AppendPacketFrames(script_, kind, serial, id, data, &fragmentCounter_, out_);
    return SendBytes(out_);
}

// The result code travels in the packet's id field, where Notify puts its notification id.
bool ServerSession::Respond(int32_t serial, uint32_t resultCode, const std::vector<uint8_t>& data) {
    return SendPacket(FRAGMENT_KIND_RESPONSE, serial, resultCode, data);
}

// Messages carry their own serials, counted from 1 in each session, apart from the request serials
// that Respond gives back.
bool ServerSession::Notify(uint32_t id, const std::vector<uint8_t>& data) {
    return SendPacket(FRAGMENT_KIND_MESSAGE, ++messageSerial_, id, data);
}

// A partial send counts as failure, since the client would be left with a broken frame.
bool ServerSession::SendBytes(const std::vector<uint8_t>& bytes) {
    return plat::SendAll(socket_, bytes.data(), bytes.size(), kPeerWaitMs) == bytes.size();
}

GameServerPeer::GameServerPeer(ServerScript script)
    : script_(std::move(script)),
      assembler_(script_.keyIndex, script_.encryptFlags, script_.compressFlags,
                 script_.maxSegment) {
    if (!script_.onRequest) {
        script_.onRequest = [](ServerSession& session, const ServerRequest& request) {
            if (request.responseExpected) {
                session.Respond(request.serial, request.head.id, request.data);
            }
        };
    }
    // Port 0 lets the system pick a free one, which is read back below, so several peers can run
    // side by side.
    listener_ = plat::ListenTcp(plat::Ipv4Endpoint{kLoopback, 0}, 16);
    plat::Ipv4Endpoint local;
    if (plat::LocalEndpoint(listener_, local)) {
        port_ = local.port;
    }
    // Started last: the thread uses the script, the listener and the assembler without a lock, so
    // they must be complete by now.
    thread_.Start([this] { Serve(); });
}

// The flag is set before the wake, so the woken thread finds it set. The listener is closed after
// the join because Serve accepts on it.
GameServerPeer::~GameServerPeer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.Set();
    thread_.Join(plat::kInfinite);
    plat::CloseSocket(listener_);
    RunActions(nullptr);  // whatever was left is refused
}

std::vector<uint8_t> GameServerPeer::Hello() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hello_;
}

int GameServerPeer::Connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

std::vector<ServerRequest> GameServerPeer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Polls every 5 ms and adds up the sleeps rather than reading a clock. The count is checked before
// the limit, so a timeout of 0 still gets one look, and 12 gives looks at 0, 5, 10 and 15 ms.
// Requests add up over all connections; with onRequestFrames set none are recorded.
bool GameServerPeer::WaitForRequests(size_t count, uint32_t timeoutMs) const {
    for (uint32_t waited = 0;; waited += 5) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (requests_.size() >= count) {
                return true;
            }
        }
        if (waited >= timeoutMs) {
            return false;
        }
        plat::SleepMs(5);
    }
}

// Waits for a connection to be served, queues the action and waits for it to finish, each for
// about 2 s at most, so a call can take about 4 s. Call it from another thread: on the peer's own
// thread the action could not run while this waits for it.
bool GameServerPeer::Run(std::function<void(ServerSession&)> action) {
    // Shared with the queued action, because this call may time out and return before the action
    // runs. Whatever the action captures by reference has to live that long too.
    auto done = std::make_shared<plat::Event>(true, false);
    auto ran = std::make_shared<bool>(false);
    // A client that has just connected may still be in its hello.
    for (uint32_t waited = 0;; waited += 5) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                return false;
            }
            if (serving_) {
                actions_.push_back([action, done, ran](ServerSession* session) {
                    if (session != nullptr) {
                        action(*session);
                        *ran = true;
                    }
                    done->Set();
                });
                break;
            }
        }
        if (waited >= kRunWaitMs) {
            return false;
        }
        plat::SleepMs(5);
    }
    wake_.Set();
    return done->Wait(kRunWaitMs) && *ran;
}

// The queue is swapped out under the lock and run without it, so an action may call the peer's
// locking methods. A null session makes a queued action only signal its end, and the Run waiting
// for it then returns false.
void GameServerPeer::RunActions(ServerSession* session) {
    std::vector<std::function<void(ServerSession*)>> actions;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        actions.swap(actions_);
    }
    for (auto& action : actions) {
        action(session);
    }
}

void GameServerPeer::Serve() {
    for (;;) {
        plat::SocketHandle client = plat::AcceptTcp(listener_, plat::kInfinite, &wake_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                plat::CloseSocket(client);
                return;
            }
        }
        if (client == plat::kInvalidSocket) {
            wake_.Clear();
            // No connection is being served at this point, so what is still queued is refused.
            RunActions(nullptr);
            continue;
        }
        ServeClient(client);
        plat::CloseSocket(client);
    }
}

void GameServerPeer::ServeClient(plat::SocketHandle client) {
    ServerSession session(client, script_);
    // Drops a request the previous client left half sent, so its fragments cannot mix with this
    // client's.
    assembler_.Reset();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++connections_;
        // Until this client's hello is in, Hello returns nothing rather than the previous one's.
        hello_.clear();
    }
    if (script_.expectHello) {
        uint8_t prefix[4];
        if (plat::RecvExact(client, prefix, 4, kPeerWaitMs, &wake_) != 4) {
            return;
        }
        uint32_t length = ReadU32Le(prefix);
        std::vector<uint8_t> hello(prefix, prefix + 4);
        hello.resize(4 + std::min(length, kMaxHello));
        // The length is tested before the read because the buffer was sized by the cap: an
        // announced 5000 leaves room for 1024 bytes after the prefix and is refused unread.
        if (length > kMaxHello ||
            plat::RecvExact(client, hello.data() + 4, length, kPeerWaitMs, &wake_) != length) {
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        hello_ = hello;
    } else if (!script_.serverGreeting.empty() && !session.SendBytes(script_.serverGreeting)) {
        return;
    }
    {
        // Set only after the greeting, so an action from Run cannot put frames on the wire ahead
        // of it.
        std::lock_guard<std::mutex> lock(mutex_);
        serving_ = true;
    }

    // Kept across reads, since a frame may arrive in several pieces.
    CBuffer received;
    uint8_t chunk[16384];
    while (!session.Closing()) {
        // The result 0 is the index of the one socket and means it is readable; other values lead
        // to the stop check and the queued actions.
        int ready = plat::WaitAnyReadable(&client, 1, plat::kInfinite, &wake_);
        if (ready != 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) {
                break;
            }
        }
        if (ready != 0) {
            wake_.Clear();
            RunActions(&session);
            continue;
        }
        long got = plat::SocketRecv(client, chunk, sizeof chunk);
        if (got < 0 && plat::LastSocketError() == plat::kSocketWouldBlock) {
            continue;
        }
        // Zero means the client closed its side, and a negative result here is a real error.
        if (got <= 0) {
            break;
        }
        received.GrowAhead(received.GetSize() + static_cast<uint32_t>(got), 1u << 20);
        received.Append(chunk, static_cast<uint32_t>(got));
        if (!CutFrames(received, script_.maxSegment, [&](uint8_t* body, int32_t frameLength) {
                return OnFrame(session, body, frameLength);
            })) {
            break;  // a bad frame: the server drops the connection
        }
    }
    // From here on Run waits for the next connection instead of queuing.
    std::lock_guard<std::mutex> lock(mutex_);
    serving_ = false;
}

// Returning false makes ServeClient drop the connection.
bool GameServerPeer::OnFrame(ServerSession& session, uint8_t* body, int32_t frameLength) {
    _tagFRAGMENT_HEAD head;
    if (!CheckRequestFrame(body, frameLength, head)) {
        return false;
    }
    if (script_.onRequestFrames) {
        if (head.last) {
            script_.onRequestFrames(session, head.serial);
        }
        return true;
    }
    ServerRequest request;
    const RequestAssembler::Step step = assembler_.Add(head, body, request);
    if (step != RequestAssembler::Step::kRequest) {
        // An unfinished request just waits for its next fragment; an outcome that is neither this
        // nor a whole request ends the connection.
        return step == RequestAssembler::Step::kMore;
    }
    const ServerRequest* recorded = nullptr;
    {
        // Only this thread adds requests, so the one recorded stays put.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(std::move(request));
        recorded = &requests_.back();
    }
    // Called with the mutex released, so the script may use Requests or Connections; std::mutex is
    // not recursive, and holding it here would deadlock them.
    script_.onRequest(session, *recorded);
    return true;
}

}  // namespace testpeers
