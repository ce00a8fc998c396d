// Endpoints between processes of the same user: the way the client and the
// lobby address each other's windows, post messages to them and hand them
// copy-data records. A process that other processes address listens on a
// Unix-domain socket named after its numeric endpoint id in a folder only
// the user can enter; the other side connects to it. Each frame is one
// datagram of a sequenced-packet socket, so records keep their boundaries.
// Both sides check that the peer runs as the same user.
//
// The endpoint's liveness stands in for "the window still exists": once the
// peer process has gone the connection reports a hang-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// $XDG_RUNTIME_DIR/digpit, else /tmp/digpit-<uid>, unless set (tests).
// Created with mode 0700 when missing; refused when it is not a folder of
// this user that only the user may enter.
bool PrepareEndpointFolder(std::string& folder, std::string* error);
void SetEndpointFolder(std::string folder);
// The socket of endpoint `id` in the folder. The name is made from the
// number alone, so no outside text reaches the path.
std::string EndpointSocketPath(const std::string& folder, uint32_t id);

enum EndpointFrameType : uint16_t {
    kEndpointPost = 1,      // a posted window message
    kEndpointCopyData = 2,  // a copy-data record: message = kind
    kEndpointAck = 3,       // the receiver has taken frame `seq`
};
inline constexpr uint16_t kEndpointAckWanted = 0x1;
inline constexpr size_t kEndpointHeaderSize = 44;
inline constexpr size_t kMaxEndpointPayload = 128 * 1024;

struct EndpointFrame {
    uint16_t type = 0;
    uint16_t flags = 0;
    uint32_t seq = 0;
    uint32_t source = 0;  // endpoint id of the sending window
    uint32_t target = 0;  // endpoint id of the receiving window
    uint32_t message = 0;
    uint64_t wparam = 0;
    int64_t lparam = 0;
    std::vector<uint8_t> payload;
};

// The datagram of a frame, and back; Decode refuses a wrong magic, a length
// that does not match, an unknown type and oversized payloads.
std::vector<uint8_t> EncodeEndpointFrame(const EndpointFrame& frame);
bool DecodeEndpointFrame(const uint8_t* data, size_t length, EndpointFrame& out);

class EndpointConnection {
public:
    // Connects to endpoint `id`; null (reason in *error) when nobody listens
    // or the listener runs as another user.
    static std::unique_ptr<EndpointConnection> Connect(uint32_t id, std::string* error);
    explicit EndpointConnection(int descriptor);
    ~EndpointConnection();
    EndpointConnection(const EndpointConnection&) = delete;
    EndpointConnection& operator=(const EndpointConnection&) = delete;

    // Non-blocking; register it on a thread's wait for kReadable.
    int Descriptor() const { return descriptor_; }
    // One frame, whole or not at all; any thread may send.
    bool Send(const EndpointFrame& frame);
    enum class Receive { kFrame, kNothing, kClosed, kMalformed };
    // Takes one datagram without waiting.
    Receive ReceiveFrame(EndpointFrame& out);
    // Process and user id of the peer, from the kernel.
    int32_t PeerProcessId() const { return peerPid_; }
    uint32_t PeerUserId() const { return peerUid_; }
    void Close();

private:
    int descriptor_ = -1;
    int32_t peerPid_ = 0;
    uint32_t peerUid_ = UINT32_MAX;
};

class EndpointListener {
public:
    EndpointListener() = default;
    ~EndpointListener();  // closes and removes the socket
    EndpointListener(const EndpointListener&) = delete;
    EndpointListener& operator=(const EndpointListener&) = delete;

    // Listens as endpoint `id`; a socket left behind by a process that has
    // gone is replaced, a live one is not.
    bool Listen(uint32_t id, std::string* error);
    int Descriptor() const { return descriptor_; }
    // The next connection within `timeoutMs`; connections of another user are
    // closed and skipped. Null on time-out.
    std::unique_ptr<EndpointConnection> Accept(uint32_t timeoutMs);

private:
    int descriptor_ = -1;
    std::string path_;
};

}  // namespace plat
