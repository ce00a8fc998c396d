// The packet side of one connection: numbering and framing what is sent,
// cutting received bytes into frames, checking them, reassembling messages
// and responses per peer, and delivering what completes. The socket client
// derives from it and adds the socket, the worker thread and the peer map:
// its FD_READ handler receives into a peer's receiveBuffer and then calls
// CutReceivedFrames for that peer.
//
// Threads: everything under "receiving" runs on the connection's worker
// thread; the send operations on the caller's thread. ResetResponseWait is
// the one receive-state call a sender makes (under the peer's responseLock).
#pragma once

#include <atomic>
#include <cstdint>

#include "comm/Buffer.h"
#include "comm/FrameGather.h"
#include "comm/PacketRecords.h"
#include "comm/SocketPeer.h"
#include "platform/MessageQueue.h"
#include "platform/Socket.h"

class CPacketChannel {
public:
    CPacketChannel(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                   uint32_t compressFlags, int32_t alwaysCrc, int32_t maxSegment);
    virtual ~CPacketChannel() = default;
    CPacketChannel(const CPacketChannel&) = delete;
    CPacketChannel& operator=(const CPacketChannel&) = delete;

    virtual plat::SocketHandle GetSocket() { return socket_; }
    virtual int32_t GetConnectionId() { return connectionId_.load(); }
    // Returns the previous id.
    virtual int32_t SetConnectionId(int32_t id) { return connectionId_.exchange(id); }
    // The key is not copied; it must outlive the channel's use of it.
    virtual int SetPackParams(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                              uint32_t compressFlags);

protected:
    // The pipeline steps: the worker and the send operations call them,
    // subclasses may replace them.

    // --- receiving (worker thread) ---

    // The frame loop of the FD_READ handler for one peer: cuts, checks and
    // reassembles every whole frame of its receive buffer. 0 means a bad
    // frame (the handler then reports NotifyError).
    virtual int CutReceivedFrames(CSocketPeer& peer);
    // Length rule and CRC-32 of one frame; clears head words 2 and 3 in place.
    virtual int ValidateFrame(uint8_t* body, int32_t frameLength, CSocketPeer& peer);
    // Adds one checked frame to the peer's message or response; 0 on a bad
    // fragment, an unexpected response, a response gap or a newer serial.
    virtual int OnFragment(const uint8_t* body, int32_t frameLength, CSocketPeer& peer);
    // Index 1 starts the buffer with the message's _tagMSG_CONTEXT; then the
    // piece [u32 segment length][segment] is appended.
    virtual int AppendFragment(CBuffer& buffer, const uint8_t* body,
                               const _tagFRAGMENT_HEAD& header);
    // Unpacks a whole message and posts it to the owner as WM_SOCKET_NOTIFY.
    virtual int OnMessageComplete(const uint8_t* data, uint32_t size, CSocketPeer& peer);
    // Unpacks a whole response into the peer's pendingResponse and sets its
    // responseEvent.
    virtual int OnResponseComplete(const uint8_t* data, uint32_t size, CSocketPeer& peer);
    // Awaits the response of `serial` from now on (0 = none) and empties the
    // response being reassembled.
    virtual void ResetResponseWait(int32_t serial, CSocketPeer& peer);
    virtual void GetResponseWait(CSocketPeer& peer, int32_t& serial, int32_t& fragmentCount);
    // Local notices to the owner; 1 when one was posted.
    virtual int NotifyClosed();
    virtual int NotifyError();
    // Sees each received chunk before it is buffered; nonzero consumes it.
    virtual int InterceptReceived(CSocketPeer& peer, const uint8_t* data, uint32_t length);

    // --- sending (caller's thread) ---

    // Packs a packet with these flag words and cuts it into pieces
    // ([u32 length][piece]..., at most maxSegment_ bytes each); the number of
    // pieces, 0 when packing fails. With the compress layer off the layers
    // are written straight into the pieces (PackPieces); otherwise the plain
    // packet is packed by CPackager and cut by Split.
    virtual int32_t PackRequest(const _tagMSG_PACKET& packet, uint32_t encryptFlags,
                                uint32_t compressFlags, CBuffer& pieces);

    // Numbers a message and sends each piece as one fragment; *serialOut (when
    // given) receives the message's serial, which its response will carry.
    virtual int SendSegments(CBuffer& pieces, int32_t responseExpected, int32_t crcFlag,
                             const char* host, int32_t port, int32_t* serialOut = nullptr);
    // Builds and sends one frame; while SendSegments runs, the frame joins the
    // message's gathered frames instead, its segment left in the pieces.
    virtual int SendFragment(const uint8_t* segment, uint32_t segmentLength,
                             const _tagFRAGMENT_HEAD& header, int32_t crcFlag, const char* host,
                             int32_t port);
    // [u32 length][data] without a frame: the hello.
    virtual int SendRaw(const uint8_t* data, uint32_t length, const char* host, int32_t port);
    virtual int32_t Split(CBuffer& packed, CBuffer& pieces, int32_t maxSegment);
    virtual int32_t Decompose(CBuffer& pieces, CBuffer& packed, int32_t maxSegment);

    // Supplied by the socket client.
    // The peer for host and port, else the first peer; null when none.
    virtual CSocketPeer* PeerForSend(const char* host, int32_t port) = 0;
    virtual int IsConnected() = 0;
    // Sends the spans' bytes in order as one stream (a gathered send);
    // returns the bytes that went out.
    virtual uint32_t SendBuffer(const plat::SendSpan* spans, size_t count, const char* host,
                                int32_t port) = 0;

    // Posts WM_SOCKET_NOTIFY to the owner window, or else to the owner thread;
    // false when there is no owner or the post failed (the caller then frees
    // both blocks). A client given both posts to the window only, so that one
    // receiver owns the blocks.
    virtual bool PostToOwner(_tagMSG_CONTEXT* context, _tagMSG_PACKET* packet);
    int PostNotice(uint32_t notice);

    plat::SocketHandle socket_ = plat::kInvalidSocket;
    std::atomic<int32_t> connectionId_{0};
    const uint8_t* key_ = nullptr;
    uint32_t keyBits_ = 0;
    uint32_t encryptFlags_ = 0;
    uint32_t compressFlags_ = 0;
    int32_t alwaysCrc_ = 0;
    int32_t maxSegment_ = 0;
    plat::WindowHandle ownerWindow_ = 0;
    uint32_t ownerThreadId_ = 0;

private:
    // Sends what the message has gathered; true when all of it went out.
    bool SendGathered(const char* host, int32_t port);

    // One sender at a time (the socket client's send lock): a frame sent on
    // its own, and while SendSegments runs the frames of its message gathered
    // (up to 256 KiB a send); both keep their storage from one to the next.
    CBuffer sendFrame_;
    CFrameGather gather_;
    bool gathering_ = false;

    int OnMessageFragment(const uint8_t* body, const _tagFRAGMENT_HEAD& header, CSocketPeer& peer);
    int OnResponseFragment(const uint8_t* body, const _tagFRAGMENT_HEAD& header, CSocketPeer& peer);
};
