#include "comm/SocketClient.h"

#include <thread>

#include "comm/PackFlags.h"
#include "platform/Clock.h"

namespace {

// Process-wide: every Open takes the next value as its connection id, so
// packets posted under an older connection are recognised and dropped.
std::atomic<int32_t> connectionCounter{0};

// A send that finds the socket full waits this long for room each time.
constexpr uint32_t kSendStallMs = 1000;
// How long Open waits for the worker to start: 51 looks 100 ms apart.
constexpr uint32_t kThreadReadyWaitMs = 5100;
// One wake-up of the worker receives at most this much before the frames are
// cut and handed on and the quit signal is looked at again, so a server that
// keeps the socket full neither fills memory nor holds Shutdown up.
constexpr uint32_t kBurstBytes = 256 * 1024;
// A request's response mostly comes within tens of microseconds. Looking for
// it this long before sleeping saves the wake-up of a sleeping thread, which
// costs about as much again; the caller is blocked in the request anyway.
constexpr int64_t kResponseSpinUs = 100;
// A sending thread keeps the block its requests pack into up to this size.
constexpr uint32_t kKeptPiecesBytes = 256 * 1024;
// Shutdown waits at most 3 s in all for requests in flight.
constexpr int kInFlightWaits = 300;
constexpr uint32_t kInFlightWaitMs = 10;

// The requests of one thread pack into one block kept from each to the next,
// rather than a block of their own each; a block a large request grew is
// given back once the request has left. A request sent from inside another
// (a subclass's step) packs into a block of its own.
class PiecesLease {
public:
    PiecesLease() : shared_(!inUse_) { inUse_ = true; }
    ~PiecesLease() {
        if (!shared_) {
            return;
        }
        inUse_ = false;
        if (kept_.GetCapacity() > kKeptPiecesBytes) {
            CBuffer none;
            kept_.Swap(none);
        }
    }
    PiecesLease(const PiecesLease&) = delete;
    PiecesLease& operator=(const PiecesLease&) = delete;

    CBuffer& Pieces() { return shared_ ? kept_ : own_; }

private:
    static thread_local CBuffer kept_;
    static thread_local bool inUse_;
    const bool shared_;
    CBuffer own_;
};

thread_local CBuffer PiecesLease::kept_;
thread_local bool PiecesLease::inUse_ = false;

// Tells the processor this thread is waiting for another, between looks.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

bool RegisterSocketWindowClass() {
    return true;
}
void UnregisterSocketWindowClass() {}

std::string FormatPeerKey(const char* host, int32_t port) {
    return std::string(host != nullptr ? host : "") + ":" + std::to_string(port);
}

CSocketClient::CSocketClient(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                             uint32_t compressFlags, int32_t alwaysCrc, int32_t maxSegment)
    : CPacketChannel(key, keyBits, encryptFlags, compressFlags, alwaysCrc, maxSegment) {}

CSocketClient::~CSocketClient() {
    CSocketClient::Shutdown();
}

int CSocketClient::CreateAndOpen(const char* host, int32_t port, int32_t connectTimeoutS,
                                 plat::WindowHandle ownerWindow, uint32_t ownerThreadId,
                                 int32_t greetingMode, const uint8_t* hello, uint32_t helloLength,
                                 uint32_t greetingWaitMs, int32_t socketKind) {
    return Open(CreateSocket(socketKind), ownerWindow, ownerThreadId, greetingMode, hello,
                helloLength, greetingWaitMs, host, port, connectTimeoutS, 0);
}

int CSocketClient::OpenConnected(plat::SocketHandle socket, plat::WindowHandle ownerWindow,
                                 uint32_t ownerThreadId, int32_t greetingMode, const uint8_t* hello,
                                 uint32_t helloLength, uint32_t greetingWaitMs, const char* host,
                                 int32_t port, int32_t connectTimeoutS) {
    return Open(socket, ownerWindow, ownerThreadId, greetingMode, hello, helloLength,
                greetingWaitMs, host, port, connectTimeoutS, 1);
}

int CSocketClient::Open(plat::SocketHandle socket, plat::WindowHandle ownerWindow,
                        uint32_t ownerThreadId, int32_t greetingMode, const uint8_t* hello,
                        uint32_t helloLength, uint32_t greetingWaitMs, const char* host,
                        int32_t port, int32_t connectTimeoutS, int32_t skipConnect) {
    if (ownerWindow != 0 && ownerThreadId != 0) {
        plat::CloseSocket(socket);  // the client owns what it was given
        return 0;
    }
    if (workerRunning_ || socket_ != plat::kInvalidSocket) {
        Shutdown();
    }
    ownerWindow_ = ownerWindow;
    ownerThreadId_ = ownerThreadId;
    greetingMode_ = greetingMode;
    quitEvent_.Reset();
    quitWake_.Clear();
    readyEvent_.Reset();
    broken_ = false;
    peerClosed_ = false;
    receiveFailed_ = false;
    socket_ = socket;
    SetConnectionId(++connectionCounter);

    auto fail = [this] {
        Shutdown();
        return 0;
    };
    if (socket_ == plat::kInvalidSocket || !Connect(host, port, connectTimeoutS, skipConnect) ||
        !CreatePeer(host, port)) {
        return fail();
    }
    if (greetingMode == 0 && !SendRaw(hello, helloLength, host, port)) {
        return fail();
    }
    workerRunning_ = true;
    if (!worker_.Start([this] { ThreadProc(); }) || !WaitThreadReady()) {
        return fail();
    }
    if (greetingMode != 0) {
        // The connection stays open whatever the greeting wait gives.
        return WaitPeerEvent(greetingWaitMs, host, port);
    }
    return 1;
}

plat::SocketHandle CSocketClient::CreateSocket(int32_t) {
    return plat::CreateTcpSocket();
}

int CSocketClient::Connect(const char* host, int32_t port, int32_t timeoutS, int32_t skip) {
    if (skip) {
        return 1;
    }
    plat::Ipv4Endpoint target;
    if (port < 0 || port > 0xFFFF ||
        !plat::ResolveIpv4(host != nullptr ? host : "", static_cast<uint16_t>(port), target)) {
        return 0;
    }
    // Non-blocking, and the outcome comes from the socket's error, so a
    // refused connect is a failure rather than a writable socket.
    uint32_t timeoutMs = timeoutS > 0 ? static_cast<uint32_t>(timeoutS) * 1000 : 0;
    return plat::ConnectWithTimeout(socket_, target, timeoutMs, &quitWake_) == 0 ? 1 : 0;
}

int CSocketClient::WaitThreadReady() {
    return plat::WaitAny({&quitEvent_, &readyEvent_}, kThreadReadyWaitMs) == 1 ? 1 : 0;
}

void CSocketClient::Shutdown() {
    quitEvent_.Set();
    quitWake_.Set();
    // Every wait of the worker ends on the quit signal, so this join is short;
    // it must end before anything the worker uses is freed.
    if (worker_.IsStarted()) {
        worker_.Join(plat::kInfinite);
        worker_ = plat::Thread();
    }
    workerRunning_ = false;

    BlockPeers();
    for (int i = 0; i < kInFlightWaits && inFlight_.load() > 0; ++i) {
        plat::SleepMs(kInFlightWaitMs);
    }
    {
        // No frame is half-way out when the socket closes.
        plat::ScopedLock lock(sendLock_);
        plat::CloseSocket(socket_);
        socket_ = plat::kInvalidSocket;
    }
    SetConnectionId(0);
    receivedTotal_ = 0;
    readCount_ = 0;
    DestroyPeers();
    inFlight_ = 0;
}

void CSocketClient::ShutdownWait() {
    Shutdown();
}

int CSocketClient::IsConnected() {
    return plat::IsSocketConnected(socket_) ? 1 : 0;
}

void CSocketClient::BlockPeers() {
    plat::ScopedLock lock(peerLock_);
    for (auto& [key, peer] : peers_) {
        ++peer->blockCount;
    }
}

void CSocketClient::DestroyPeers() {
    // Not reset here: a request that Shutdown gave up waiting for may still
    // use its peer's event; its last holder destroys the peer whole.
    std::map<std::string, std::shared_ptr<CSocketPeer>> gone;
    {
        plat::ScopedLock lock(peerLock_);
        gone.swap(peers_);
    }
}

std::shared_ptr<CSocketPeer> CSocketClient::CreatePeer(const char* host, int32_t port) {
    auto peer = std::make_shared<CSocketPeer>();
    peer->responseEvent = std::make_unique<plat::Event>(true, false);
    std::shared_ptr<CSocketPeer> old;  // destroyed by its last holder, as in DestroyPeers
    {
        plat::ScopedLock lock(peerLock_);
        std::shared_ptr<CSocketPeer>& slot = peers_[FormatPeerKey(host, port)];
        old = std::move(slot);
        slot = peer;
    }
    return peer;
}

std::shared_ptr<CSocketPeer> CSocketClient::FindPeer(const char* host, int32_t port) {
    plat::ScopedLock lock(peerLock_);
    auto found = peers_.find(FormatPeerKey(host, port));
    return found != peers_.end() ? found->second : nullptr;
}

std::shared_ptr<CSocketPeer> CSocketClient::FirstPeer() {
    plat::ScopedLock lock(peerLock_);
    return peers_.empty() ? nullptr : peers_.begin()->second;
}

std::shared_ptr<CSocketPeer> CSocketClient::PeerOrFirst(const char* host, int32_t port) {
    std::shared_ptr<CSocketPeer> peer = FindPeer(host, port);
    return peer ? peer : FirstPeer();
}

CSocketPeer* CSocketClient::PeerForSend(const char* host, int32_t port) {
    return PeerOrFirst(host, port).get();
}

// ------------------------------------------------------------ worker thread

void CSocketClient::ThreadProc() {
    readyEvent_.Set();
    bool reading = true;
    for (;;) {
        // A connection that ended or went bad is no longer read; the worker
        // then only waits for Shutdown.
        plat::SocketHandle watched = reading ? socket_ : plat::kInvalidSocket;
        uint32_t ready = plat::WaitSocket(watched, plat::kReadable, plat::kInfinite, &quitWake_);
        if (ready & plat::kWoken) {
            break;
        }
        if (!(ready & (plat::kReadable | plat::kHangup | plat::kSocketFailed))) {
            continue;
        }
        bool ok = OnReadable() != 0;
        if (broken_) {
            reading = false;  // a sender has already reported the connection
        } else if (receiveFailed_ || !ok) {
            // A bad frame leaves the stream unreadable: report it once.
            NotifyError();
            reading = false;
        } else if (peerClosed_) {
            NotifyClosed();
            reading = false;
        }
    }
    workerRunning_ = false;
}

int CSocketClient::OnReadable() {
    int32_t reads = ++readCount_;
    std::vector<CSocketPeer*> received;
    receivedTotal_ += static_cast<int32_t>(ReceiveAll(received));
    for (CSocketPeer* peer : received) {
        if (reads == 1 && OnFirstRead(*peer)) {
            peer->receiveBuffer.Clear();
            continue;
        }
        if (!CutReceivedFrames(*peer)) {
            return 0;
        }
    }
    return 1;
}

long CSocketClient::Recv(plat::SocketHandle socket, uint8_t* buffer, uint32_t size) {
    return plat::SocketRecv(socket, buffer, size);
}

uint32_t CSocketClient::ReceiveAll(std::vector<CSocketPeer*>& received) {
    // The worker is joined before the peers are freed, so the raw pointer
    // stays valid for this call.
    CSocketPeer* peer = PeerOrFirst("", 0).get();
    uint32_t total = 0;
    while (total < kBurstBytes) {
        const int32_t chunkSize = GetRecvChunkSize();
        if (chunkSize <= 0) {
            break;
        }
        const auto size = static_cast<uint32_t>(chunkSize);
        // Read straight behind what the peer holds; without a peer the bytes
        // have nowhere to go.
        uint8_t* room = nullptr;
        if (peer != nullptr) {
            room = peer->receiveBuffer.AppendRoom(size, 2 * kBurstBytes);
        } else {
            chunk_.resize(size);
            room = chunk_.data();
        }
        long got = Recv(socket_, room, size);
        if (got == 0) {
            peerClosed_ = true;
            break;
        }
        if (got < 0) {
            receiveFailed_ = plat::LastSocketError() != plat::kSocketWouldBlock;
            break;
        }
        const auto count = static_cast<uint32_t>(got);
        total += count;
        if (peer != nullptr) {
            if (!InterceptReceived(*peer, room, count)) {
                peer->receiveBuffer.Commit(count);
            }
            if (received.empty()) {
                received.push_back(peer);
            }
        }
        if (count < size) {
            break;  // drained for now; the next wait tells when more has come
        }
    }
    return total;
}

int CSocketClient::WaitPeerEvent(uint32_t waitMs, const char* host, int32_t port) {
    std::shared_ptr<CSocketPeer> peer = FindPeer(host, port);
    if (!peer) {
        return 0;
    }
    if (plat::WaitAny({&quitEvent_, peer->responseEvent.get()}, waitMs) != 1) {
        return 0;
    }
    peer->responseEvent->Reset();
    return 1;
}

int CSocketClient::OnFirstRead(CSocketPeer& peer) {
    if (greetingMode_ == 0) {
        return 0;
    }
    peer.responseEvent->Set();
    return 1;
}

// ------------------------------------------------------------------ sending

int CSocketClient::SendSegments(CBuffer& pieces, int32_t responseExpected, int32_t crcFlag,
                                const char* host, int32_t port, int32_t* serialOut) {
    plat::ScopedLock lock(sendLock_);
    return CPacketChannel::SendSegments(pieces, responseExpected, crcFlag, host, port, serialOut);
}

int CSocketClient::SendRaw(const uint8_t* data, uint32_t length, const char* host, int32_t port) {
    plat::ScopedLock lock(sendLock_);
    return CPacketChannel::SendRaw(data, length, host, port);
}

uint32_t CSocketClient::SendBuffer(const plat::SendSpan* spans, size_t count, const char*,
                                   int32_t) {
    if (broken_) {
        return 0;
    }
    size_t size = 0;
    for (size_t i = 0; i < count; ++i) {
        size += spans[i].size;
    }
    const size_t sent = plat::SendAllGathered(socket_, spans, count, kSendStallMs, &quitWake_);
    if (sent != size) {
        BreakConnection();
    }
    return static_cast<uint32_t>(sent);
}

bool CSocketClient::SpinForResponse(const CSocketPeer& peer, int32_t serial) {
    static const bool worthIt = std::thread::hardware_concurrency() > 1;
    if (!worthIt) {
        return false;  // the worker needs the one processor this would hold
    }
    const int64_t until = plat::PerfCounter() + plat::PerfFrequency() * kResponseSpinUs / 1000000;
    while (peer.storedResponseSerial.load(std::memory_order_acquire) != serial) {
        for (int i = 0; i < 32; ++i) {
            CpuRelax();
        }
        if (plat::PerfCounter() >= until) {
            return false;
        }
        // On a busy machine the worker may wait for this very processor.
        std::this_thread::yield();
    }
    return true;
}

void CSocketClient::BreakConnection() {
    if (broken_.exchange(true)) {
        return;
    }
    BlockPeers();
    plat::ShutdownSocket(socket_);
    // Shutdown in progress, or the hello of an Open that is failing anyway:
    // nobody is to be told.
    if (workerRunning_ && !quitEvent_.IsSet()) {
        NotifyError();
    }
}

int CSocketClient::SendPackedRequest(const _tagMSG_CONTEXT* context, const _tagMSG_PACKET* packet,
                                     _tagMSG_PACKET* response, int32_t* timedOut,
                                     uint32_t timeoutMs, uint32_t encryptFlagsOverride,
                                     uint32_t compressFlagsOverride, int32_t crcFlag,
                                     const char* host, int32_t port) {
    ++inFlight_;
    struct InFlight {
        std::atomic<int32_t>& count;
        ~InFlight() { --count; }
    } inFlight{inFlight_};

    int32_t ignored = 0;
    int32_t& timedOutFlag = timedOut != nullptr ? *timedOut : ignored;
    timedOutFlag = 0;
    // Held for the whole call, so the peer outlives a Shutdown that gives up
    // waiting for this request.
    std::shared_ptr<CSocketPeer> peer = PeerOrFirst(host, port);
    if (!peer || peer->blockCount.load() > 0 || context == nullptr || packet == nullptr ||
        packet->length < 0 || (packet->length > 0 && packet->data == nullptr)) {
        return 0;
    }

    PiecesLease lease;
    CBuffer& pieces = lease.Pieces();
    if (!PackRequest(*packet, encryptFlagsOverride != 0 ? encryptFlagsOverride : encryptFlags_,
                     compressFlagsOverride != 0 ? compressFlagsOverride : compressFlags_, pieces)) {
        return 0;
    }
    peer->responseEvent->Reset();
    const int32_t responseExpected = context->responseExpected;
    int32_t serial = 0;
    if (!SendSegments(pieces, responseExpected, crcFlag, host, port, &serial)) {
        return 0;
    }
    if (!responseExpected) {
        return 1;
    }

    const uint32_t start = plat::TickCount();
    // A response seen while looking out is taken without a wait.
    bool stored = SpinForResponse(*peer, serial);
    for (;;) {
        uint32_t elapsed = plat::TickCount() - start;
        uint32_t left = elapsed < timeoutMs ? timeoutMs - elapsed : 0;
        if (!stored && plat::WaitAny({&quitEvent_, peer->responseEvent.get()}, left) != 1) {
            timedOutFlag = 1;
            return 0;
        }
        plat::ScopedLock lock(peer->pendingLock);
        if (peer->pendingResponseSerial == serial) {
            if (response != nullptr) {
                *response = peer->pendingResponse;  // the block moves to the caller
            } else {
                FreePacketData(&peer->pendingResponse);
            }
            peer->pendingResponse = {};
            peer->pendingResponseSerial = 0;
            return 1;
        }
        // The late response of an earlier request: never this one's. The
        // event is reset under the lock the worker stores under, so a
        // response stored after this check still wakes the wait.
        peer->responseEvent->Reset();
        stored = false;
    }
}
