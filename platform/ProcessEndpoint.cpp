/*
 * Carries framed messages between processes of one user over Unix-domain sequenced-packet sockets.
 * Both sides build the socket path from the same private folder and a numeric id, so they must
 * agree on the folder. Listen has to succeed before Accept can return a connection. Connect and
 * Accept each wrap their descriptor in an EndpointConnection, whose constructor reads the peer's
 * user id, and both turn away a peer with a different one. Send and ReceiveFrame then move one
 * encoded frame per datagram, with no reassembly. The folder override is shared by all of them
 * under its own mutex.
 */
#include "platform/ProcessEndpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Clock.h"

namespace plat {
namespace {

constexpr uint32_t kFrameMagic = 0x50455044;  // "DPEP"

std::mutex g_folderLock;
std::string g_folderOverride;

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}
void PutU64(std::vector<uint8_t>& out, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}
// Works from the last byte down, so the bytes 2C 01 give 0x01 << 8 | 0x2C = 300. The caller checks
// beforehand that the bytes are there.
uint64_t GetLe(const uint8_t* p, int bytes) {
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | p[i];
    }
    return value;
}

// Reads errno, so call it before close or anything else that may change the value.
std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The closing zero must fit too, hence >=: with Linux's 108-byte sun_path, 107 characters pass
    // and 108 are refused.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool ReadPeer(int descriptor, int32_t& pid, uint32_t& uid) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // The kernel supplies these values for the connection, so the peer cannot alter them through
    // what it sends.
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return false;
    }
    pid = credentials.pid;
    uid = credentials.uid;
    return true;
}

int NewSocket() {
    // Close-on-exec keeps the socket out of launched programs, where an inherited copy would hold
    // the connection open after this process closes its own.
    return socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

}  // namespace

void SetEndpointFolder(std::string folder) {
    std::lock_guard<std::mutex> guard(g_folderLock);
    g_folderOverride = std::move(folder);
}

bool PrepareEndpointFolder(std::string& folder, std::string* error) {
    {
        std::lock_guard<std::mutex> guard(g_folderLock);
        // Copied out so that the folder calls below run without the lock.
        folder = g_folderOverride;
    }
    if (folder.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // A relative value is passed over, since it would name different folders in processes with
        // different working directories.
        folder = runtime != nullptr && runtime[0] == '/'
                     ? std::string(runtime) + "/digpit"
                     : "/tmp/digpit-" + std::to_string(getuid());
    }
    // An existing entry is no failure here, because the lstat below judges whatever is there. Only
    // the last path level is created.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error != nullptr) {
            *error = ErrnoText(("cannot create " + folder).c_str());
        }
        return false;
    }
    // Another user's folder, a link, or one others may enter would let them
    // stand in for the lobby.
    struct stat status {};
    // lstat sees a link as a link, where stat would follow it. On the mode, 0700 passes, while
    // 0750 leaves 0050 under the mask and is refused.
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != getuid() || (status.st_mode & 0077) != 0) {
        if (error != nullptr) {
            *error = folder + " is not a private folder of this user";
        }
        return false;
    }
    return true;
}

std::string EndpointSocketPath(const std::string& folder, uint32_t id) {
    return folder + "/endpoint-" + std::to_string(id) + ".sock";
}

std::vector<uint8_t> EncodeEndpointFrame(const EndpointFrame& frame) {
    std::vector<uint8_t> out;
    out.reserve(kEndpointHeaderSize + frame.payload.size());
    PutU32(out, kFrameMagic);
    PutU16(out, frame.type);
    PutU16(out, frame.flags);
    PutU32(out, frame.seq);
    PutU32(out, frame.source);
    PutU32(out, frame.target);
    PutU32(out, frame.message);
    PutU64(out, frame.wparam);
    PutU64(out, uint64_t(frame.lparam));
    // Lands at offset 40 (4 + 2 + 2 + 4 * 4 + 8 + 8), where DecodeEndpointFrame looks for it. The
    // order of these calls is the wire layout, so change both functions together.
    PutU32(out, uint32_t(frame.payload.size()));
    out.insert(out.end(), frame.payload.begin(), frame.payload.end());
    return out;
}

bool DecodeEndpointFrame(const uint8_t* data, size_t length, EndpointFrame& out) {
    if (data == nullptr || length < kEndpointHeaderSize || GetLe(data, 4) != kFrameMagic) {
        return false;
    }
    const uint64_t payloadLength = GetLe(data + 40, 4);
    // The length is known to cover the header, so the subtraction cannot wrap. A 54-byte datagram
    // must declare exactly 10 payload bytes.
    if (payloadLength > kMaxEndpointPayload || payloadLength != length - kEndpointHeaderSize) {
        return false;
    }
    const uint16_t type = uint16_t(GetLe(data + 4, 2));
    // Relies on the type values being contiguous; a new last type has to move the upper bound.
    if (type < kEndpointPost || type > kEndpointAck) {
        return false;
    }
    // Nothing is written to `out` until every check has passed.
    out.type = type;
    out.flags = uint16_t(GetLe(data + 6, 2));
    out.seq = uint32_t(GetLe(data + 8, 4));
    out.source = uint32_t(GetLe(data + 12, 4));
    out.target = uint32_t(GetLe(data + 16, 4));
    out.message = uint32_t(GetLe(data + 20, 4));
    out.wparam = GetLe(data + 24, 8);
    out.lparam = int64_t(GetLe(data + 32, 8));
    out.payload.assign(data + kEndpointHeaderSize, data + length);
    return true;
}

// ---- connection ----

std::unique_ptr<EndpointConnection> EndpointConnection::Connect(uint32_t id, std::string* error) {
    std::string folder;
    if (!PrepareEndpointFolder(folder, error)) {
        return nullptr;
    }
    sockaddr_un address;
    if (!FillAddress(EndpointSocketPath(folder, id), address)) {
        if (error != nullptr) {
            *error = "endpoint path too long";
        }
        return nullptr;
    }
    int descriptor = NewSocket();
    if (descriptor < 0) {
        if (error != nullptr) {
            *error = ErrnoText("socket");
        }
        return nullptr;
    }
    // A local sequenced-packet connect completes at once or fails (EAGAIN
    // when the listener's backlog is full).
    if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (error != nullptr) {
            *error = ErrnoText("connect");
        }
        close(descriptor);
        return nullptr;
    }
    auto connection = std::make_unique<EndpointConnection>(descriptor);
    // Returning null here destroys the connection, which closes the socket.
    if (connection->peerUid_ != getuid()) {
        if (error != nullptr) {
            *error = "the endpoint runs as another user";
        }
        return nullptr;
    }
    return connection;
}

EndpointConnection::EndpointConnection(int descriptor) : descriptor_(descriptor) {
    if (!ReadPeer(descriptor_, peerPid_, peerUid_)) {
        // No real user has this id, so the same-user tests turn away a peer whose credentials
        // could not be read.
        peerUid_ = UINT32_MAX;
    }
}

EndpointConnection::~EndpointConnection() {
    Close();
}

void EndpointConnection::Close() {
    if (descriptor_ >= 0) {
        close(descriptor_);
        // Marks the connection closed for the other methods, and keeps a second Close from closing
        // a descriptor number that has since been reused.
        descriptor_ = -1;
    }
}

bool EndpointConnection::Send(const EndpointFrame& frame) {
    if (descriptor_ < 0 || frame.payload.size() > kMaxEndpointPayload) {
        return false;
    }
    std::vector<uint8_t> bytes = EncodeEndpointFrame(frame);
    // The socket is non-blocking for its reader; a sender that meets a full
    // buffer waits a bounded time for room.
    const uint32_t start = TickCount();
    for (;;) {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that would
        // end the process.
        ssize_t sent = send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent == ssize_t(bytes.size())) {
            return true;
        }
        if (sent >= 0 || (errno != EAGAIN && errno != EINTR)) {
            return false;
        }
        if (TickCount() - start > 5000) {
            return false;
        }
        pollfd entry{descriptor_, POLLOUT, 0};
        // The result is not needed: the next send finds out whether there is room or the peer has
        // gone.
        poll(&entry, 1, 50);
    }
}

EndpointConnection::Receive EndpointConnection::ReceiveFrame(EndpointFrame& out) {
    if (descriptor_ < 0) {
        return Receive::kClosed;
    }
    std::vector<uint8_t> buffer(kEndpointHeaderSize + kMaxEndpointPayload);
    // MSG_TRUNC makes recv report the datagram's full length even when it exceeds the buffer, so
    // an oversized one is recognised below rather than decoded cut short.
    ssize_t received = recv(descriptor_, buffer.data(), buffer.size(), MSG_TRUNC);
    if (received < 0) {
        return errno == EAGAIN || errno == EINTR ? Receive::kNothing : Receive::kClosed;
    }
    if (received == 0) {
        return Receive::kClosed;
    }
    if (size_t(received) > buffer.size() ||
        !DecodeEndpointFrame(buffer.data(), size_t(received), out)) {
        // The bad datagram is already consumed, so the next call reads the one after it.
        return Receive::kMalformed;
    }
    return Receive::kFrame;
}

// ---- listener ----

EndpointListener::~EndpointListener() {
    // A failed Listen leaves descriptor_ at -1, so the socket file of another live listener at
    // path_ is not removed here.
    if (descriptor_ >= 0) {
        close(descriptor_);
        unlink(path_.c_str());
    }
}

bool EndpointListener::Listen(uint32_t id, std::string* error) {
    std::string folder;
    if (!PrepareEndpointFolder(folder, error)) {
        return false;
    }
    path_ = EndpointSocketPath(folder, id);
    sockaddr_un address;
    if (!FillAddress(path_, address)) {
        if (error != nullptr) {
            *error = "endpoint path too long";
        }
        return false;
    }
    // A socket nobody answers on was left by a process that has gone.
    int probe = NewSocket();
    if (probe >= 0) {
        // EAGAIN means a full backlog, so somebody is listening. A successful probe also reaches
        // that listener as a connection that closes at once.
        bool live = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ||
                    errno == EAGAIN;
        close(probe);
        if (live) {
            if (error != nullptr) {
                *error = "endpoint " + std::to_string(id) + " is in use";
            }
            return false;
        }
    }
    // bind refuses a name that exists, even when no process holds the socket any more.
    unlink(path_.c_str());
    descriptor_ = NewSocket();
    if (descriptor_ < 0 ||
        bind(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(descriptor_, 8) != 0) {
        if (error != nullptr) {
            *error = ErrnoText("listen");
        }
        if (descriptor_ >= 0) {
            close(descriptor_);
            descriptor_ = -1;
        }
        return false;
    }
    return true;
}

std::unique_ptr<EndpointConnection> EndpointListener::Accept(uint32_t timeoutMs) {
    const uint32_t start = TickCount();
    while (descriptor_ >= 0) {
        int accepted = accept4(descriptor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted >= 0) {
            auto connection = std::make_unique<EndpointConnection>(accepted);
            if (connection->PeerUserId() == getuid()) {
                return connection;
            }
            continue;
        }
        // Tested after accept, so a timeout of 0 still takes a connection that is already waiting.
        const uint32_t elapsed = TickCount() - start;
        if ((errno != EAGAIN && errno != EINTR) || elapsed >= timeoutMs) {
            return nullptr;
        }
        pollfd entry{descriptor_, POLLIN, 0};
        // Waits only for what is left: 1000 ms with 300 elapsed gives 700. The test above keeps
        // the difference positive.
        poll(&entry, 1, int(timeoutMs - elapsed));
    }
    return nullptr;
}

}  // namespace plat
