// The TCP client of the packet library: one connection, its hello, one worker
// thread that receives, reassembles and delivers (frames and fragments are
// CPacketChannel's), and packed requests sent on the caller's thread that may
// wait for their response.
//
// Threads: the worker owns receiving and delivery; requests are packed, sent
// and waited for on their callers' threads; Open and Shutdown run on the
// owner's. Every wait also ends on the quit signal, which Shutdown sets
// first. One frame at a time goes out: a send lock covers a whole message,
// so the frames of concurrent senders never interleave and serials leave in
// order.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comm/PacketChannel.h"
#include "platform/Socket.h"
#include "platform/Sync.h"
#include "platform/Thread.h"

// The worker needs no window class; these stay for the start-up and exit
// order the framework follows, and always succeed.
bool RegisterSocketWindowClass();
void UnregisterSocketWindowClass();

// "%s:%d" of host text (empty for null) and port: the key of a peer.
std::string FormatPeerKey(const char* host, int32_t port);

class CSocketClient : public CPacketChannel {
public:
    CSocketClient(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                  uint32_t compressFlags, int32_t alwaysCrc, int32_t maxSegment);
    // Shuts an open connection down first: the worker must not outlive the
    // object it runs on.
    ~CSocketClient() override;

    // A new socket connected to host:port within connectTimeoutS; 1 when
    // open. A client given both an owner window and an owner thread is
    // refused (two receivers would both free the same blocks).
    virtual int CreateAndOpen(const char* host, int32_t port, int32_t connectTimeoutS,
                              plat::WindowHandle ownerWindow, uint32_t ownerThreadId,
                              int32_t greetingMode, const uint8_t* hello, uint32_t helloLength,
                              uint32_t greetingWaitMs, int32_t socketKind);
    // Opens on a socket that is already connected (a proxy tunnel); the
    // client owns it from here on.
    virtual int OpenConnected(plat::SocketHandle socket, plat::WindowHandle ownerWindow,
                              uint32_t ownerThreadId, int32_t greetingMode, const uint8_t* hello,
                              uint32_t helloLength, uint32_t greetingWaitMs, const char* host,
                              int32_t port, int32_t connectTimeoutS);
    // Closes the connection; harmless on a client that is not open. Joins
    // the worker (whose waits all end on the quit signal), then waits at most
    // 3 s for requests in flight before it frees the peers.
    virtual void Shutdown();
    virtual void ShutdownWait();

    // Packs and sends one packet; with context->responseExpected, waits up to
    // timeoutMs for the response to this request's serial and gives a deep
    // copy in *response. 0 with *timedOut 0: not sent; 0 with *timedOut 1:
    // sent, but no response in time or the client was shut down.
    virtual int SendPackedRequest(const _tagMSG_CONTEXT* context, const _tagMSG_PACKET* packet,
                                  _tagMSG_PACKET* response, int32_t* timedOut, uint32_t timeoutMs,
                                  uint32_t encryptFlagsOverride, uint32_t compressFlagsOverride,
                                  int32_t crcFlag, const char* host, int32_t port);

    int IsConnected() override;

    // Statistics since the connection opened.
    int32_t GetReceivedTotal() const { return receivedTotal_.load(); }
    int32_t GetReadCount() const { return readCount_.load(); }
    int32_t GetRequestsInFlight() const { return inFlight_.load(); }

protected:
    // The pipeline steps: the operations above and the worker call them,
    // subclasses may replace them.

    // The connection set-up shared by CreateAndOpen and OpenConnected.
    virtual int Open(plat::SocketHandle socket, plat::WindowHandle ownerWindow,
                     uint32_t ownerThreadId, int32_t greetingMode, const uint8_t* hello,
                     uint32_t helloLength, uint32_t greetingWaitMs, const char* host, int32_t port,
                     int32_t connectTimeoutS, int32_t skipConnect);

    virtual void BlockPeers();
    virtual void DestroyPeers();
    virtual std::shared_ptr<CSocketPeer> CreatePeer(const char* host, int32_t port);
    virtual std::shared_ptr<CSocketPeer> FindPeer(const char* host, int32_t port);
    virtual std::shared_ptr<CSocketPeer> FirstPeer();

    virtual plat::SocketHandle CreateSocket(int32_t kind);
    virtual int Connect(const char* host, int32_t port, int32_t timeoutS, int32_t skip);
    virtual int WaitThreadReady();
    virtual void ThreadProc();
    // The worker's handler of a readable socket; 0 reports an error notice.
    virtual int OnReadable();

    int SendSegments(CBuffer& pieces, int32_t responseExpected, int32_t crcFlag, const char* host,
                     int32_t port, int32_t* serialOut = nullptr) override;
    int SendRaw(const uint8_t* data, uint32_t length, const char* host, int32_t port) override;

    virtual long Recv(plat::SocketHandle socket, uint8_t* buffer, uint32_t size);
    // Receives what the socket holds into the peers' buffers, at most one
    // burst (256 KiB) per call; returns the byte count and lists the peers
    // that received.
    virtual uint32_t ReceiveAll(std::vector<CSocketPeer*>& received);
    virtual int32_t GetRecvChunkSize() { return 4096; }
    // Waits for the peer's responseEvent and resets it; 1 when it was set.
    virtual int WaitPeerEvent(uint32_t waitMs, const char* host, int32_t port);
    // Greeting mode 1: the server's first bytes are its greeting, dropped.
    virtual int OnFirstRead(CSocketPeer& peer);

    CSocketPeer* PeerForSend(const char* host, int32_t port) override;
    // A frame that cannot go out whole breaks the connection (it would
    // desynchronise the stream): the peers are blocked, the socket is shut
    // down and the owner gets SOCKET_NOTICE_ERROR.
    uint32_t SendBuffer(const plat::SendSpan* spans, size_t count, const char* host,
                        int32_t port) override;

private:
    std::shared_ptr<CSocketPeer> PeerOrFirst(const char* host, int32_t port);
    void BreakConnection();
    // Waits a short while, awake, for the response to `serial` to be stored;
    // true when it was.
    bool SpinForResponse(const CSocketPeer& peer, int32_t serial);

    int32_t greetingMode_ = 0;
    plat::Thread worker_;
    plat::Event quitEvent_{true, false};  // every wait of a request ends on it
    plat::WakeSignal quitWake_;           // the same for socket waits
    plat::Event readyEvent_{true, false};
    std::atomic<bool> workerRunning_{false};
    std::atomic<bool> broken_{false};  // the connection was broken; no more notices
    bool peerClosed_ = false;          // worker only
    bool receiveFailed_ = false;       // worker only
    std::vector<uint8_t> chunk_;       // worker only: reads that no peer takes

    std::atomic<int32_t> receivedTotal_{0};
    std::atomic<int32_t> readCount_{0};
    std::atomic<int32_t> inFlight_{0};

    plat::CriticalSection sendLock_;
    plat::CriticalSection peerLock_;
    std::map<std::string, std::shared_ptr<CSocketPeer>> peers_;
};
