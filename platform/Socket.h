// TCP sockets for the packet library and its peers: non-blocking IPv4 sockets,
// name resolution, connect with a time-out, readiness waits and whole sends.
// Every socket made here is non-blocking; the waiting helpers poll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Sync.h"  // kInfinite

namespace plat {

using SocketHandle = int;
inline constexpr SocketHandle kInvalidSocket = -1;

// Error codes of the socket calls (what the last-error value holds).
extern const int kSocketWouldBlock;  // the call would have to wait
extern const int kSocketTimedOut;
extern const int kSocketInvalidArgument;  // bad host, handle or argument
extern const int kSocketCancelled;        // a wait ended on its wake signal

// The error of the last failed socket call of this thread (0 after success).
int LastSocketError();
void SetLastSocketError(int error);
std::string SocketErrorText(int error);

// An IPv4 address and port, both in host byte order.
struct Ipv4Endpoint {
    uint32_t address = 0;
    uint16_t port = 0;
};

// Dotted quad only ("127.0.0.1"); false for anything else.
bool ParseIpv4(const std::string& text, uint32_t& address);
std::string FormatIpv4(uint32_t address);
// An empty host is any address, a dotted quad is used as it stands, any other
// name is looked up (first IPv4 address). False when the name does not resolve.
bool ResolveIpv4(const std::string& host, uint16_t port, Ipv4Endpoint& out);

// A signal that a readiness wait also ends on: set once, it stays set until
// Clear, and wakes every wait that names it. Safe to use from any thread.
class WakeSignal {
public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    void Set();
    void Clear();
    bool IsSet() const;
    int PollHandle() const { return fd_; }

private:
    int fd_;
};

// A new non-blocking IPv4 TCP socket, or kInvalidSocket.
SocketHandle CreateTcpSocket();
void CloseSocket(SocketHandle socket);
// Ends sending and receiving on the connection while the handle stays valid,
// so the peer sees the connection closed.
void ShutdownSocket(SocketHandle socket);

// The socket's pending error (SO_ERROR), 0 when there is none.
int PendingSocketError(SocketHandle socket);
// True while the socket has a connected remote end.
bool IsSocketConnected(SocketHandle socket);
bool LocalEndpoint(SocketHandle socket, Ipv4Endpoint& out);
bool RemoteEndpoint(SocketHandle socket, Ipv4Endpoint& out);

// Starts a connect: 0 when connected at once, kSocketWouldBlock while it is
// in progress, else the error.
int StartConnect(SocketHandle socket, const Ipv4Endpoint& target);
// Waits up to `timeoutMs` for a started connect and returns its outcome, read
// from the socket's error: 0 connected, kSocketTimedOut, kSocketCancelled or
// the connect's own error (a refused connect is a failure).
int FinishConnect(SocketHandle socket, uint32_t timeoutMs, const WakeSignal* cancel = nullptr);
int ConnectWithTimeout(SocketHandle socket, const Ipv4Endpoint& target, uint32_t timeoutMs,
                       const WakeSignal* cancel = nullptr);

// One non-blocking transfer: the byte count (0 from SocketRecv = the peer
// closed), or -1 with the error in LastSocketError (kSocketWouldBlock when the
// socket has nothing to give or no room).
long SocketRecv(SocketHandle socket, void* buffer, size_t size);
long SocketSend(SocketHandle socket, const void* data, size_t size);

// Readiness bits of WaitSocket.
inline constexpr uint32_t kReadable = 1;  // data or end of stream can be read
inline constexpr uint32_t kWritable = 2;  // there is room to send
inline constexpr uint32_t kHangup = 4;    // the connection has ended
inline constexpr uint32_t kSocketFailed = 8;
inline constexpr uint32_t kWoken = 16;  // the wake signal was set

// Waits until the socket is ready for one of `interest` (kReadable,
// kWritable), ends or fails, or `wake` is set; 0 on time-out.
uint32_t WaitSocket(SocketHandle socket, uint32_t interest, uint32_t timeoutMs,
                    const WakeSignal* wake = nullptr);

// Waits until one of `count` sockets can be read (data, end of stream or
// error) and returns its index; kWaitTimeout on time-out, `count` when
// `wake` was set.
int WaitAnyReadable(const SocketHandle* sockets, size_t count, uint32_t timeoutMs,
                    const WakeSignal* wake = nullptr);

// Sends every byte, waiting for room up to `stallTimeoutMs` each time the
// socket is full. Returns the bytes sent; fewer than `size` means an error,
// a stall or the wake signal (LastSocketError tells which).
size_t SendAll(SocketHandle socket, const void* data, size_t size, uint32_t stallTimeoutMs,
               const WakeSignal* cancel = nullptr);
// Bytes of one part of a gathered send.
struct SendSpan {
    const void* data;
    size_t size;
};
// SendAll over the spans' bytes in order, as one stream (the kernel gathers
// them; nothing is joined in memory first). Returns the bytes sent.
size_t SendAllGathered(SocketHandle socket, const SendSpan* spans, size_t count,
                       uint32_t stallTimeoutMs, const WakeSignal* cancel = nullptr);
// Receives exactly `size` bytes unless the peer closes, an error occurs or
// `timeoutMs` passes in all; returns the bytes received.
size_t RecvExact(SocketHandle socket, void* buffer, size_t size, uint32_t timeoutMs,
                 const WakeSignal* cancel = nullptr);

// Turns a created socket into a listener on a free port; false on failure
// with the error set.
bool StartListening(SocketHandle socket, int backlog);
// A listening socket on `local` (port 0 picks a free one), or kInvalidSocket.
SocketHandle ListenTcp(const Ipv4Endpoint& local, int backlog);
// The next connection of a listener within `timeoutMs`, or kInvalidSocket.
SocketHandle AcceptTcp(SocketHandle listener, uint32_t timeoutMs,
                       const WakeSignal* cancel = nullptr);

}  // namespace plat
