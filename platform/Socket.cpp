/*
 * Wraps non-blocking TCP calls so that one attempt and the waiting for it are separate steps. The
 * send, receive and accept loops try the system call first, and when it would block they wait in
 * poll through WaitSocket and try again. A WakeSignal passed to a wait adds a second descriptor to
 * that poll, which lets another thread end it. Failed transfers, connects and waits leave their
 * reason in a thread-local last error, to be read on the same thread before its next socket call.
 * Addresses stay in host byte order except inside the structures handed to the system.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace plat {

// These are plain errno values, so they share one number space with the codes that system calls
// report and SocketErrorText can describe both.
const int kSocketWouldBlock = EWOULDBLOCK;
const int kSocketTimedOut = ETIMEDOUT;
const int kSocketInvalidArgument = EINVAL;
const int kSocketCancelled = ECANCELED;

namespace {

// One value per thread, so a failure on one thread cannot overwrite the reason another is about to
// read.
thread_local int lastError = 0;

// Records the error and hands it back, so a caller can store and return it in one statement.
int Fail(int error) {
    lastError = error;
    return error;
}

// Port and address are swapped to network order here; FromSockaddr is the exact reverse.
sockaddr_in ToSockaddr(const Ipv4Endpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    address.sin_addr.s_addr = htonl(endpoint.address);
    return address;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& address) {
    return Ipv4Endpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// Milliseconds left of a deadline; kInfinite stays forever.
class Deadline {
public:
    explicit Deadline(uint32_t timeoutMs)
        : forever_(timeoutMs == kInfinite),
          end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {}

    uint32_t Left() const {
        if (forever_) {
            return kInfinite;
        }
        // Computed afresh on each call, so a loop that waits several times spends one budget: of
        // 500 ms with 200 gone, 300 are left. Once the end has passed the count is zero or
        // negative, and 0 is returned instead of a wrapped unsigned number.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end_ - std::chrono::steady_clock::now());
        return left.count() > 0 ? static_cast<uint32_t>(left.count()) : 0;
    }

private:
    bool forever_;
    std::chrono::steady_clock::time_point end_;
};

}  // namespace

int LastSocketError() {
    return lastError;
}
void SetLastSocketError(int error) {
    lastError = error;
}

std::string SocketErrorText(int error) {
    if (error == 0) {
        return "no error";
    }
    char text[128];
    // This form of strerror_r returns the text's address, which need not be the local buffer, so
    // the result is used and not the buffer.
    return strerror_r(error, text, sizeof text);
}

bool ParseIpv4(const std::string& text, uint32_t& address) {
    in_addr parsed{};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1) {
        return false;
    }
    address = ntohl(parsed.s_addr);
    return true;
}

std::string FormatIpv4(uint32_t address) {
    in_addr raw{htonl(address)};
    char text[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &raw, text, sizeof text);
}

bool ResolveIpv4(const std::string& host, uint16_t port, Ipv4Endpoint& out) {
    out.port = port;
    if (host.empty()) {
        out.address = INADDR_ANY;
        return true;
    }
    if (ParseIpv4(host, out.address)) {
        return true;
    }
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes copying the first result into a sockaddr_in
    // below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        // getaddrinfo has its own error codes, which are not errno values, so a failed lookup is
        // reported as an invalid argument.
        Fail(EINVAL);
        return false;
    }
    sockaddr_in first{};
    std::memcpy(&first, found->ai_addr, sizeof first);
    freeaddrinfo(found);
    out.address = ntohl(first.sin_addr.s_addr);
    return true;
}

// An eventfd is a kernel counter that polls as readable while it is above zero, so the signal can
// sit in the same poll call as a socket.
WakeSignal::WakeSignal() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeSignal::~WakeSignal() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

// Adds one to the counter. Several calls before a Clear still amount to one set signal.
void WakeSignal::Set() {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(fd_, &one, sizeof one);
}

// A single read takes the whole count back to zero, however many times Set ran. The descriptor is
// non-blocking, so clearing an unset signal returns at once.
void WakeSignal::Clear() {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t got = read(fd_, &count, sizeof count);
}

// Polls with no wait and does not read, so asking leaves the signal set for others.
bool WakeSignal::IsSet() const {
    pollfd probe{fd_, POLLIN, 0};
    return poll(&probe, 1, 0) == 1 && (probe.revents & POLLIN);
}

SocketHandle CreateTcpSocket() {
    int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        Fail(errno);
        return kInvalidSocket;
    }
    // Requests are small and answered at once; do not hold them back.
    int one = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return socket;
}

void CloseSocket(SocketHandle socket) {
    if (socket != kInvalidSocket) {
        close(socket);
    }
}

void ShutdownSocket(SocketHandle socket) {
    if (socket != kInvalidSocket) {
        shutdown(socket, SHUT_RDWR);
    }
}

// Reading SO_ERROR also resets it in the kernel, so an error is reported once. If the query itself
// fails, its errno is returned in place of the socket's error.
int PendingSocketError(SocketHandle socket) {
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        return errno;
    }
    return error;
}

bool IsSocketConnected(SocketHandle socket) {
    Ipv4Endpoint remote;
    return socket != kInvalidSocket && RemoteEndpoint(socket, remote);
}

bool LocalEndpoint(SocketHandle socket, Ipv4Endpoint& out) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return false;
    }
    out = FromSockaddr(address);
    return true;
}

bool RemoteEndpoint(SocketHandle socket, Ipv4Endpoint& out) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return false;
    }
    out = FromSockaddr(address);
    return true;
}

int StartConnect(SocketHandle socket, const Ipv4Endpoint& target) {
    sockaddr_in address = ToSockaddr(target);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        lastError = 0;
        return 0;
    }
    int error = errno;
    // An attempt in progress is the usual answer on a non-blocking socket. It is renamed so that
    // callers test one code for every operation that has to wait.
    return Fail(error == EINPROGRESS ? kSocketWouldBlock : error);
}

int FinishConnect(SocketHandle socket, uint32_t timeoutMs, const WakeSignal* cancel) {
    uint32_t ready = WaitSocket(socket, kWritable, timeoutMs, cancel);
    if (ready == 0) {
        return Fail(kSocketTimedOut);
    }
    // Cancellation counts only when the socket has nothing to report. If both come together, as in
    // kWritable + kWoken = 18, the connect has ended and its real outcome is returned.
    if ((ready & kWoken) && !(ready & (kWritable | kHangup | kSocketFailed))) {
        return Fail(kSocketCancelled);
    }
    // Writability only says the attempt has ended; its outcome is the error.
    int error = PendingSocketError(socket);
    // No pending error is not yet proof of a connection, so the socket must also have a remote
    // end.
    if (error == 0 && !IsSocketConnected(socket)) {
        error = ENOTCONN;
    }
    lastError = error;
    return error;
}

int ConnectWithTimeout(SocketHandle socket, const Ipv4Endpoint& target, uint32_t timeoutMs,
                       const WakeSignal* cancel) {
    int started = StartConnect(socket, target);
    // Any other result is final, either 0 or the connect's own error, so only an attempt in
    // progress is waited for.
    if (started != kSocketWouldBlock) {
        return started;
    }
    return FinishConnect(socket, timeoutMs, cancel);
}

long SocketRecv(SocketHandle socket, void* buffer, size_t size) {
    ssize_t got = recv(socket, buffer, size, 0);
    if (got < 0) {
        Fail(errno == EAGAIN ? kSocketWouldBlock : errno);
        return -1;
    }
    // Cleared at end of stream as well, so a short RecvExact with last error 0 means the peer
    // closed.
    lastError = 0;
    return static_cast<long>(got);
}

long SocketSend(SocketHandle socket, const void* data, size_t size) {
    // No SIGPIPE when the peer has gone: the caller sees the error instead.
    ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
    if (sent < 0) {
        Fail(errno == EAGAIN ? kSocketWouldBlock : errno);
        return -1;
    }
    lastError = 0;
    return static_cast<long>(sent);
}

// Polls the socket and, when given, the wake signal, and turns the result into readiness bits.
// Several bits can be set at once, and poll reports hang-ups and errors without being asked, so
// callers must test for bits and not compare with the interest they passed.
uint32_t WaitSocket(SocketHandle socket, uint32_t interest, uint32_t timeoutMs,
                    const WakeSignal* wake) {
    pollfd fds[2] = {};
    fds[0].fd = socket;
    fds[0].events = static_cast<short>(((interest & kReadable) ? POLLIN : 0) |
                                       ((interest & kWritable) ? POLLOUT : 0));
    nfds_t count = 1;
    if (wake != nullptr) {
        fds[1].fd = wake->PollHandle();
        fds[1].events = POLLIN;
        count = 2;
    }
    Deadline deadline(timeoutMs);
    for (;;) {
        uint32_t left = deadline.Left();
        // poll takes a negative time-out as waiting without end.
        int timeout = left == kInfinite ? -1 : static_cast<int>(left);
        int result = poll(fds, count, timeout);
        if (result < 0 && errno == EINTR) {
            // A signal handler interrupted the wait; the next round waits only for the time still
            // left.
            continue;
        }
        if (result < 0) {
            Fail(errno);
            return kSocketFailed;
        }
        if (result == 0) {
            return 0;
        }
        uint32_t ready = 0;
        short events = fds[0].revents;
        if (events & POLLIN)
            ready |= kReadable;
        if (events & POLLOUT)
            ready |= kWritable;
        if (events & POLLHUP)
            ready |= kHangup;
        if (events & (POLLERR | POLLNVAL))
            ready |= kSocketFailed;
        if (count == 2 && (fds[1].revents & POLLIN))
            ready |= kWoken;
        return ready;
    }
}

int WaitAnyReadable(const SocketHandle* sockets, size_t count, uint32_t timeoutMs,
                    const WakeSignal* wake) {
    // The wake signal takes the slot after the sockets, so its index equals count: with 3 sockets
    // it is slot 3.
    std::vector<pollfd> fds(count + (wake != nullptr ? 1 : 0));
    for (size_t i = 0; i < count; ++i) {
        fds[i] = pollfd{sockets[i], POLLIN, 0};
    }
    if (wake != nullptr) {
        fds[count] = pollfd{wake->PollHandle(), POLLIN, 0};
    }
    Deadline deadline(timeoutMs);
    for (;;) {
        uint32_t left = deadline.Left();
        int result = poll(fds.data(), fds.size(), left == kInfinite ? -1 : static_cast<int>(left));
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            if (result < 0) {
                Fail(errno);
            }
            // A failed poll gives the same result as a time-out; it differs in that it stores its
            // error.
            return kWaitTimeout;
        }
        // The lowest ready index wins, and sockets come before the wake signal, which is reported
        // only when no socket has an event.
        for (size_t i = 0; i < count; ++i) {
            if (fds[i].revents != 0) {
                return static_cast<int>(i);
            }
        }
        // No socket had an event, so the one descriptor left that can have ended the poll is the
        // wake signal.
        return static_cast<int>(count);
    }
}

namespace {

// A send that would block waits for room, at most the stall time; false
// (with the reason as the last error) when it timed out or was cancelled.
bool WaitUntilWritable(SocketHandle socket, uint32_t stallTimeoutMs, const WakeSignal* cancel) {
    const uint32_t ready = WaitSocket(socket, kWritable, stallTimeoutMs, cancel);
    if (ready == 0) {
        Fail(kSocketTimedOut);
        return false;
    }
    // The wake signal wins here even if there is room by now. Hang-ups and errors count as
    // success, because the caller's next send then reports the actual reason.
    if (ready & kWoken) {
        Fail(kSocketCancelled);
        return false;
    }
    return true;
}

}  // namespace

// The stall time starts anew at each wait, so it limits a pause and not the whole transfer: with
// 1000 ms, a peer that makes room every 900 ms keeps it going. The cancel signal is looked at only
// when the socket is full.
size_t SendAll(SocketHandle socket, const void* data, size_t size, uint32_t stallTimeoutMs,
               const WakeSignal* cancel) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        long sent = SocketSend(socket, bytes + done, size - done);
        if (sent > 0) {
            done += static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && lastError != kSocketWouldBlock) {
            break;
        }
        if (!WaitUntilWritable(socket, stallTimeoutMs, cancel)) {
            break;
        }
    }
    if (done == size) {
        // With size 0 no send has run, so an earlier call's error would otherwise remain.
        lastError = 0;
    }
    return done;
}

size_t SendAllGathered(SocketHandle socket, const SendSpan* spans, size_t count,
                       uint32_t stallTimeoutMs, const WakeSignal* cancel) {
    // At most this many parts a call (the kernel's limit is 1024).
    constexpr size_t kMaxParts = 256;
    iovec parts[kMaxParts];
    size_t done = 0;
    size_t next = 0;     // the first span not yet sent whole
    size_t skipped = 0;  // bytes of spans[next] already sent
    for (;;) {
        // Steps over empty spans as well as finished ones. Afterwards spans[next] has at least one
        // unsent byte, so the list built below is not empty.
        while (next < count && spans[next].size == skipped) {
            ++next;
            skipped = 0;
        }
        if (next == count) {
            lastError = 0;
            return done;
        }
        size_t used = 0;
        for (size_t i = next; i < count && used < kMaxParts; ++i) {
            // Only the first span can be partly sent; those after it start at their beginning.
            const size_t offset = i == next ? skipped : 0;
            if (spans[i].size > offset) {
                parts[used++] =
                    iovec{const_cast<uint8_t*>(static_cast<const uint8_t*>(spans[i].data)) + offset,
                          spans[i].size - offset};
            }
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = used;
        // No SIGPIPE when the peer has gone: the caller sees the error instead.
        const ssize_t sent = sendmsg(socket, &message, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<size_t>(sent);
            auto left = static_cast<size_t>(sent);
            // Moves the position past what the kernel took, which may end inside a span. With
            // sizes 3, 0 and 5 and 4 bytes sent, the first two spans are passed and skipped
            // becomes 1 in the third, so the next call starts at its second byte.
            while (left > 0) {
                const size_t rest = spans[next].size - skipped;
                if (left < rest) {
                    skipped += left;
                    break;
                }
                left -= rest;
                ++next;
                skipped = 0;
            }
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && errno != EAGAIN) {
            Fail(errno);
            break;
        }
        if (!WaitUntilWritable(socket, stallTimeoutMs, cancel)) {
            break;
        }
    }
    return done;
}

// One deadline covers the whole receive, unlike the stall time of SendAll. Data already queued is
// taken before any wait, so a time-out of 0 still returns what is there.
size_t RecvExact(SocketHandle socket, void* buffer, size_t size, uint32_t timeoutMs,
                 const WakeSignal* cancel) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    Deadline deadline(timeoutMs);
    size_t done = 0;
    while (done < size) {
        long got = SocketRecv(socket, bytes + done, size - done);
        if (got > 0) {
            done += static_cast<size_t>(got);
            continue;
        }
        if (got == 0 || lastError != kSocketWouldBlock) {
            break;
        }
        uint32_t ready = WaitSocket(socket, kReadable, deadline.Left(), cancel);
        if (ready == 0) {
            Fail(kSocketTimedOut);
            break;
        }
        if (ready & kWoken) {
            Fail(kSocketCancelled);
            break;
        }
    }
    return done;
}

bool StartListening(SocketHandle socket, int backlog) {
    if (listen(socket, backlog) != 0) {
        Fail(errno);
        return false;
    }
    lastError = 0;
    return true;
}

SocketHandle ListenTcp(const Ipv4Endpoint& local, int backlog) {
    SocketHandle socket = CreateTcpSocket();
    if (socket == kInvalidSocket) {
        return kInvalidSocket;
    }
    int one = 1;
    // Lets the port be bound again while old connections on it are still in TIME_WAIT.
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address = ToSockaddr(local);
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(socket, backlog) != 0) {
        // Stored before close, which may change errno.
        Fail(errno);
        close(socket);
        return kInvalidSocket;
    }
    return socket;
}

SocketHandle AcceptTcp(SocketHandle listener, uint32_t timeoutMs, const WakeSignal* cancel) {
    Deadline deadline(timeoutMs);
    for (;;) {
        // Accepting comes before waiting, so a queued connection is returned even with a time-out
        // of 0. The flags are given again because on Linux an accepted socket does not inherit
        // them from the listener.
        int accepted = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted >= 0) {
            int one = 1;
            setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            lastError = 0;
            return accepted;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            Fail(errno);
            return kInvalidSocket;
        }
        // Readiness is no promise: another thread may take the connection first, and then the loop
        // waits again for the time left.
        uint32_t ready = WaitSocket(listener, kReadable, deadline.Left(), cancel);
        if (ready == 0) {
            Fail(kSocketTimedOut);
            return kInvalidSocket;
        }
        if (ready & kWoken) {
            Fail(kSocketCancelled);
            return kInvalidSocket;
        }
    }
}

}  // namespace plat
