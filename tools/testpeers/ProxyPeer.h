// A stand-in SOCKS4/4a/5 or HTTP CONNECT proxy on 127.0.0.1 for tests. It
// serves one client at a time on its own thread: negotiates as scripted,
// connects to the requested target (or, for a SOCKS bind, waits for the
// connection from it) and relays bytes both ways until one side closes. Every wait is bounded and
// the destructor stops the thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Socket.h"
#include "platform/Thread.h"

namespace testpeers {

enum class ProxyKind { kSocks4, kSocks5, kHttp };  // SOCKS4 also serves 4a

struct ProxyScript {
    ProxyKind kind = ProxyKind::kSocks5;
    // Credentials the proxy demands (SOCKS5 method 2, HTTP Basic); empty
    // user: none.
    std::string user;
    std::string password;
    // SOCKS5: the method to choose (-1: login when credentials are demanded,
    // else none), and the version byte of the method reply.
    int socks5Method = -1;
    uint8_t socks5Version = 5;
    // SOCKS5: a name, or an IPv6 address, to put in the connect reply
    // instead of an IPv4 address.
    std::string socks5ReplyName;
    bool socks5ReplyIpv6 = false;
    // HTTP: the status line (without CRLF) of a granted tunnel, and header
    // lines sent after it.
    std::string httpStatus = "HTTP/1.1 200 Connection established";
    std::vector<std::string> httpHeaders;
    // Close the client's connection after its first request, replying nothing.
    bool closeAfterFirstRequest = false;
    // SOCKS5: once the client's login has arrived, close without reading it,
    // so the client's connection is reset rather than ended.
    bool resetAtLogin = false;
    // Bind: a SOCKS4 first reply names 0.0.0.0 (the proxy's own address)
    // instead of 127.0.0.1.
    bool bindReplyZeroAddress = false;
    // Names only the proxy knows, and the addresses it gives them.
    std::map<std::string, std::string> names;
};

class ProxyPeer {
public:
    explicit ProxyPeer(ProxyScript script);
    ~ProxyPeer();
    ProxyPeer(const ProxyPeer&) = delete;
    ProxyPeer& operator=(const ProxyPeer&) = delete;

    uint16_t Port() const { return port_; }
    // Every byte the client sent before the tunnel opened (or the proxy
    // gave up), in order.
    std::vector<uint8_t> Handshake() const;
    // The target the client asked for: a dotted address or a name.
    std::string RequestedHost() const;
    uint16_t RequestedPort() const;

private:
    void Serve();
    void ServeClient(plat::SocketHandle client);
    bool Read(plat::SocketHandle client, void* buffer, size_t size);
    bool ReadUntilZero(plat::SocketHandle client, std::string& text);
    bool Write(plat::SocketHandle client, const std::vector<uint8_t>& bytes);
    plat::SocketHandle Negotiate(plat::SocketHandle client);
    plat::SocketHandle NegotiateSocks4(plat::SocketHandle client);
    plat::SocketHandle NegotiateSocks5(plat::SocketHandle client);
    plat::SocketHandle NegotiateHttp(plat::SocketHandle client);
    plat::SocketHandle ConnectTarget(const std::string& host, uint16_t port);
    // A bind: listens on a loopback port, tells the client, and waits for one
    // connection from `server`, which it refuses when it comes from elsewhere.
    plat::SocketHandle ServeBind(plat::SocketHandle client, uint32_t server, bool socks5);
    void Relay(plat::SocketHandle client, plat::SocketHandle target);

    ProxyScript script_;
    plat::SocketHandle listener_ = plat::kInvalidSocket;
    uint16_t port_ = 0;
    plat::WakeSignal stop_;
    mutable std::mutex mutex_;
    std::vector<uint8_t> handshake_;
    std::string requestedHost_;
    uint16_t requestedPort_ = 0;
    plat::Thread thread_;
};

// An echo server on 127.0.0.1: every connection gets back what it sends.
class EchoPeer {
public:
    EchoPeer();
    ~EchoPeer();
    EchoPeer(const EchoPeer&) = delete;
    EchoPeer& operator=(const EchoPeer&) = delete;
    uint16_t Port() const { return port_; }

private:
    void Serve();
    plat::SocketHandle listener_ = plat::kInvalidSocket;
    uint16_t port_ = 0;
    plat::WakeSignal stop_;
    plat::Thread thread_;
};

// A loopback port on which nothing listens.
uint16_t ClosedLoopbackPort();

}  // namespace testpeers
