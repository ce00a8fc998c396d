/*
 * Each accepted client is driven through one handshake whose only result is a socket: the
 * connected far end, or kInvalidSocket when no tunnel opened. ServeClient passes that socket to
 * Relay, which shuttles bytes until an end closes, fails or the peer stops. The handshake
 * functions close any far end they give up on, ServeClient closes the one it relayed, and Serve
 * closes the client. What the client sent and asked for is kept under mutex_, because tests read
 * it from another thread. EchoPeer uses the same accept loop but sends the bytes back to their
 * sender.
 */
#include "tools/testpeers/ProxyPeer.h"

#include "comm/Base64Coding.h"
#include "tools/testpeers/Loopback.h"

namespace testpeers {

namespace {

// Network byte order, high byte first: {0x1F, 0x90} gives 0x1F90, port 8080.
uint16_t ReadU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint32_t ReadU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(ReadU16(bytes)) << 16 | ReadU16(bytes + 2);
}

}  // namespace

// The kernel picks a free port and the listener is closed again at once, so the number is unused
// on return but not reserved: another socket may take it later.
uint16_t ClosedLoopbackPort() {
    uint16_t port = 0;
    plat::CloseSocket(ListenLoopback(port));
    return port;
}

// The listener is opened before the thread starts, so port_ is set by the time a caller can ask
// for it and is not written again. A client that connects before Serve reaches its accept waits in
// the backlog.
ProxyPeer::ProxyPeer(ProxyScript script) : script_(std::move(script)) {
    listener_ = ListenLoopback(port_);
    thread_.Start([this] { Serve(); });
}

// The order matters: stop_ wakes the socket waits, the join lets Serve finish with its client, and
// only then is the listener closed, which the thread was using until that point.
ProxyPeer::~ProxyPeer() {
    stop_.Set();
    thread_.Join(plat::kInfinite);
    plat::CloseSocket(listener_);
}

// Returns a copy taken under the lock, as the peer's thread may still be appending. The next
// client clears the record, so read it before connecting again.
std::vector<uint8_t> ProxyPeer::Handshake() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handshake_;
}

// Set once a request has been parsed far enough to name its target. A new client does not clear
// it, so after a handshake that failed earlier it still holds the previous client's target.
std::string ProxyPeer::RequestedHost() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestedHost_;
}

uint16_t ProxyPeer::RequestedPort() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestedPort_;
}

// An accept without a client, as when stop_ wakes it, goes back to the loop condition, which
// decides whether to end.
void ProxyPeer::Serve() {
    while (!stop_.IsSet()) {
        plat::SocketHandle client = plat::AcceptTcp(listener_, plat::kInfinite, &stop_);
        if (client == plat::kInvalidSocket) {
            continue;
        }
        ServeClient(client);
        plat::CloseSocket(client);
    }
}

void ProxyPeer::ServeClient(plat::SocketHandle client) {
    {
        // The lock is confined to this block: Negotiate reaches Read, which locks the same
        // non-recursive mutex and would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        handshake_.clear();
    }
    plat::SocketHandle target = Negotiate(client);
    if (target != plat::kInvalidSocket) {
        Relay(client, target);
        plat::CloseSocket(target);
    }
}

// Succeeds only with all `size` bytes; a piece that breaks off, times out or is interrupted by
// stop_ is not added to handshake_. The lock is taken after the wait, so Handshake() is not held
// up by a slow client.
bool ProxyPeer::Read(plat::SocketHandle client, void* buffer, size_t size) {
    if (plat::RecvExact(client, buffer, size, kPeerWaitMs, &stop_) != size) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    std::lock_guard<std::mutex> lock(mutex_);
    handshake_.insert(handshake_.end(), bytes, bytes + size);
    return true;
}

// Goes byte by byte so that nothing after the terminator is consumed; in SOCKS4a the host name
// follows directly. The zero is recorded in handshake_ but left out of `text`: "ab" and its zero
// add three bytes there and two here.
bool ProxyPeer::ReadUntilZero(plat::SocketHandle client, std::string& text) {
    text.clear();
    for (char byte = 1; Read(client, &byte, 1);) {
        if (byte == 0) {
            return true;
        }
        text.push_back(byte);
    }
    return false;
}

bool ProxyPeer::Write(plat::SocketHandle client, const std::vector<uint8_t>& bytes) {
    return plat::SendAll(client, bytes.data(), bytes.size(), kPeerWaitMs, &stop_) == bytes.size();
}

plat::SocketHandle ProxyPeer::Negotiate(plat::SocketHandle client) {
    switch (script_.kind) {
        case ProxyKind::kSocks4:
            return NegotiateSocks4(client);
        case ProxyKind::kSocks5:
            return NegotiateSocks5(client);
        case ProxyKind::kHttp:
            return NegotiateHttp(client);
    }
    return plat::kInvalidSocket;
}

plat::SocketHandle ProxyPeer::ConnectTarget(const std::string& host, uint16_t port) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requestedHost_ = host;
        requestedPort_ = port;
    }
    auto known = script_.names.find(host);
    plat::Ipv4Endpoint endpoint;
    if (!plat::ResolveIpv4(known != script_.names.end() ? known->second : host, port, endpoint)) {
        return plat::kInvalidSocket;
    }
    plat::SocketHandle target = plat::CreateTcpSocket();
    if (plat::ConnectWithTimeout(target, endpoint, kPeerWaitMs, &stop_) != 0) {
        plat::CloseSocket(target);
        return plat::kInvalidSocket;
    }
    return target;
}

// The request is version, command, port (2 bytes), address (4 bytes), then a user id ended by a
// zero. The user id is read but not compared with the script.
plat::SocketHandle ProxyPeer::NegotiateSocks4(plat::SocketHandle client) {
    uint8_t head[8];
    std::string user, host;
    if (!Read(client, head, sizeof head) || !ReadUntilZero(client, user)) {
        return plat::kInvalidSocket;
    }
    uint32_t address = ReadU32(head + 4);
    // 0.0.0.x with x > 0: the name follows the user id (SOCKS4a).
    if (address != 0 && address < 256 && !ReadUntilZero(client, host)) {
        return plat::kInvalidSocket;
    }
    // Checked only after the whole request has been read, so handshake_ holds all of it and no
    // unread request bytes turn the close into a reset.
    if (script_.closeAfterFirstRequest || head[0] != 4 || (head[1] != 1 && head[1] != 2)) {
        return plat::kInvalidSocket;
    }
    if (head[1] == 2) {
        return ServeBind(client, address, false);
    }
    plat::SocketHandle target =
        ConnectTarget(address < 256 ? host : plat::FormatIpv4(address), ReadU16(head + 2));
    // 90 grants and 91 refuses. The reply starts with 0 rather than the version 4 and echoes the
    // port and address of the request. The client is told of a refusal before the connection ends.
    uint8_t status = target != plat::kInvalidSocket ? 90 : 91;
    if (!Write(client, {0, status, head[2], head[3], head[4], head[5], head[6], head[7]}) ||
        status != 90) {
        plat::CloseSocket(target);
        return plat::kInvalidSocket;
    }
    return target;
}

// Runs in the protocol's fixed order: offered methods, method reply, login if method 2 was chosen,
// request, reply. Any short read or failed write ends the handshake at that point.
plat::SocketHandle ProxyPeer::NegotiateSocks5(plat::SocketHandle client) {
    uint8_t greeting[2];
    if (!Read(client, greeting, 2)) {
        return plat::kInvalidSocket;
    }
    // The second greeting byte counts the method bytes that follow, at most 255.
    std::vector<uint8_t> methods(greeting[1]);
    if (!Read(client, methods.data(), methods.size()) || script_.closeAfterFirstRequest) {
        return plat::kInvalidSocket;
    }
    // A scripted method wins; otherwise a scripted user selects 2 (name and password) and no user
    // selects 0 (no login). The client's offer is not consulted, so a script can answer with a
    // method that was not offered.
    int method = script_.socks5Method >= 0 ? script_.socks5Method : script_.user.empty() ? 0 : 2;
    // The reply goes out before it is judged, so the client gets to see a scripted odd version or
    // method. With socks5Method 255 it receives {5, 255} and then the end of the connection.
    if (!Write(client, {script_.socks5Version, static_cast<uint8_t>(method)}) ||
        script_.socks5Version != 5 || (method != 0 && method != 2)) {
        return plat::kInvalidSocket;
    }
    // Closing without this wait could come before the login bytes arrive, and the client would
    // then see an ordinary end.
    if (method == 2 && script_.resetAtLogin) {
        // Unread bytes make the close a reset.
        plat::WaitAnyReadable(&client, 1, kPeerWaitMs, &stop_);
        return plat::kInvalidSocket;
    }
    // The login is version 1, a length and the name, a length and the password.
    if (method == 2) {
        uint8_t version = 0, length = 0;
        std::string user, password;
        if (!Read(client, &version, 1) || !Read(client, &length, 1)) {
            return plat::kInvalidSocket;
        }
        user.resize(length);
        // `length` serves both fields: the name is read in full before the second Read overwrites
        // it with the password's length.
        if (!Read(client, user.data(), length) || !Read(client, &length, 1)) {
            return plat::kInvalidSocket;
        }
        password.resize(length);
        if (!Read(client, password.data(), length)) {
            return plat::kInvalidSocket;
        }
        // The verdict waits until both fields are read, and a refused client still gets its status
        // byte, 1, before the close.
        bool granted = version == 1 && user == script_.user && password == script_.password;
        if (!Write(client, {1, static_cast<uint8_t>(granted ? 0 : 1)}) || !granted) {
            return plat::kInvalidSocket;
        }
    }
    // Version, command, a reserved byte and the address type: 1 for four address bytes, 3 for a
    // length byte and a name. Other types, IPv6 among them, end the connection without a reply.
    uint8_t request[4];
    if (!Read(client, request, 4)) {
        return plat::kInvalidSocket;
    }
    std::string host;
    if (request[3] == 1) {
        uint8_t address[4];
        if (!Read(client, address, 4)) {
            return plat::kInvalidSocket;
        }
        host = plat::FormatIpv4(ReadU32(address));
    } else if (request[3] == 3) {
        uint8_t length = 0;
        if (!Read(client, &length, 1)) {
            return plat::kInvalidSocket;
        }
        host.resize(length);
        if (!Read(client, host.data(), length)) {
            return plat::kInvalidSocket;
        }
    } else {
        return plat::kInvalidSocket;
    }
    uint8_t port[2];
    if (!Read(client, port, 2)) {
        return plat::kInvalidSocket;
    }
    // The port has been read by now but a bind does not use it. The host must parse as an IPv4
    // address, because ServeBind compares it with the address of the connection that arrives.
    if (request[1] == 2) {
        uint32_t server = 0;
        return plat::ParseIpv4(host, server) ? ServeBind(client, server, true)
                                             : plat::kInvalidSocket;
    }
    plat::SocketHandle target = ConnectTarget(host, ReadU16(port));
    uint8_t code = target != plat::kInvalidSocket ? 0 : 5;  // 5: connection refused
    std::vector<uint8_t> reply = {5, code, 0};
    reply.reserve(3 + 1 + 1 + 255 + 2);  // the longest reply: a name of 255 bytes
    // The address in the reply is scripted, not the one connected to, so clients can be tested on
    // replies of different lengths: 10 bytes for IPv4, 22 for IPv6. IPv6 wins if a name is
    // scripted too. The name's length goes into one byte, so it may have at most 255.
    if (script_.socks5ReplyIpv6) {
        reply.push_back(4);
        reply.insert(reply.end(), 15, 0);
        reply.push_back(1);  // ::1
    } else if (script_.socks5ReplyName.empty()) {
        reply.insert(reply.end(), {1, 127, 0, 0, 1});
    } else {
        reply.push_back(3);
        reply.push_back(static_cast<uint8_t>(script_.socks5ReplyName.size()));
        reply.insert(reply.end(), script_.socks5ReplyName.begin(), script_.socks5ReplyName.end());
    }
    reply.insert(reply.end(), {port[0], port[1]});
    if (!Write(client, reply) || code != 0) {
        plat::CloseSocket(target);
        return plat::kInvalidSocket;
    }
    return target;
}

// Sends two replies: the first says where to connect, the second whether the expected server did.
// The returned socket is that incoming connection, and Relay treats it like one the proxy opened
// itself.
plat::SocketHandle ProxyPeer::ServeBind(plat::SocketHandle client, uint32_t server, bool socks5) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requestedHost_ = plat::FormatIpv4(server);
        requestedPort_ = 0;
    }
    // [version or 0][status][port][address] for SOCKS4, [5][status][0][1]
    // [address][port] for SOCKS5.
    auto reply = [&](bool granted, uint32_t address, uint16_t port) {
        std::vector<uint8_t> bytes;
        auto put32 = [&] {
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<uint8_t>(address >> shift));
        };
        auto put16 = [&] {
            bytes.push_back(static_cast<uint8_t>(port >> 8));
            bytes.push_back(static_cast<uint8_t>(port));
        };
        // The protocols differ in order as well as codes: SOCKS5 puts the address before the port
        // and refuses with 2, SOCKS4 puts the port first and refuses with 91.
        if (socks5) {
            bytes = {5, static_cast<uint8_t>(granted ? 0 : 2), 0, 1};
            put32();
            put16();
        } else {
            bytes = {0, static_cast<uint8_t>(granted ? 90 : 91)};
            put16();
            put32();
        }
        return Write(client, bytes);
    };
    uint16_t boundPort = 0;
    plat::SocketHandle listener = ListenLoopback(boundPort);
    const uint32_t loopback = 0x7f000001;
    bool zero = script_.bindReplyZeroAddress && !socks5;
    // The listener must exist before this reply, since the client may pass the port on to the
    // server immediately.
    if (!reply(listener != plat::kInvalidSocket, zero ? 0 : loopback, boundPort)) {
        plat::CloseSocket(listener);
        return plat::kInvalidSocket;
    }
    // One connection is taken and the listener closed, so no later one can get in.
    plat::SocketHandle arrived = plat::AcceptTcp(listener, kPeerWaitMs, &stop_);
    plat::CloseSocket(listener);
    plat::Ipv4Endpoint from;
    // Only the address is compared; the server may connect from any port. The second reply reports
    // where the connection came from.
    bool expected = arrived != plat::kInvalidSocket && plat::RemoteEndpoint(arrived, from) &&
                    from.address == server;
    if (!reply(expected, from.address, from.port) || !expected) {
        plat::CloseSocket(arrived);
        return plat::kInvalidSocket;
    }
    return arrived;
}

plat::SocketHandle ProxyPeer::NegotiateHttp(plat::SocketHandle client) {
    std::string header;
    // Reading single bytes stops exactly behind the blank line, leaving anything the client sent
    // early for Relay to forward. The length test keeps the compare from starting before the
    // string.
    while (header.size() < 8192 &&
           (header.size() < 4 || header.compare(header.size() - 4, 4, "\r\n\r\n") != 0)) {
        char byte = 0;
        if (!Read(client, &byte, 1)) {
            return plat::kInvalidSocket;
        }
        header.push_back(byte);
    }
    if (script_.closeAfterFirstRequest || header.compare(0, 8, "CONNECT ") != 0) {
        return plat::kInvalidSocket;
    }
    // Also used for the 407 and 502 refusals, so the scripted header lines accompany those too.
    auto reply = [&](const std::string& status) {
        std::string text = status + "\r\n";
        for (const std::string& line : script_.httpHeaders) {
            text += line + "\r\n";
        }
        text += "\r\n";
        return Write(client, std::vector<uint8_t>(text.begin(), text.end()));
    };
    if (!script_.user.empty()) {
        std::string pair = script_.user + ":" + script_.password;
        std::vector<uint8_t> encoded;
        CBase64Coding().EncodeBytes(std::vector<uint8_t>(pair.begin(), pair.end()), encoded);
        // The line breaks on both sides make this match one complete header line, with exactly
        // this spelling and spacing.
        std::string expected = "\r\nProxy-Authorization: Basic " +
                               std::string(encoded.begin(), encoded.end()) + "\r\n";
        if (header.find(expected) == std::string::npos) {
            reply("HTTP/1.1 407 Proxy Authentication Required");
            return plat::kInvalidSocket;
        }
    }
    // 8 is the length of "CONNECT ". For "CONNECT game.test:443 HTTP/1.1" `end` is 21, the target
    // is the 13 characters between, and the last colon splits it into "game.test" and 443. Without
    // a second space substr just takes the rest, and the check below rejects it.
    size_t end = header.find(' ', 8);
    std::string target = header.substr(8, end - 8);
    size_t colon = target.rfind(':');
    if (end == std::string::npos || colon == std::string::npos) {
        return plat::kInvalidSocket;
    }
    plat::SocketHandle connected = ConnectTarget(
        target.substr(0, colon), static_cast<uint16_t>(std::stoi(target.substr(colon + 1))));
    if (connected == plat::kInvalidSocket) {
        reply("HTTP/1.1 502 Bad Gateway");
        return plat::kInvalidSocket;
    }
    // Index 9 is the first digit of the code in "HTTP/1.1 200". A scripted 403 is sent as it
    // stands, then the target is dropped. The status line needs at least nine characters, or
    // compare throws.
    if (!reply(script_.httpStatus) || script_.httpStatus.compare(9, 1, "2") != 0) {
        plat::CloseSocket(connected);
        return plat::kInvalidSocket;
    }
    return connected;
}

// Closes neither socket; both belong to the callers. An idle tunnel may stay open indefinitely,
// but stop_ ends the wait.
void ProxyPeer::Relay(plat::SocketHandle client, plat::SocketHandle target) {
    plat::SocketHandle ends[2] = {client, target};
    uint8_t buffer[16384];
    for (;;) {
        int ready = plat::WaitAnyReadable(ends, 2, plat::kInfinite, &stop_);
        if (ready != 0 && ready != 1) {
            return;
        }
        long got = plat::SocketRecv(ends[ready], buffer, sizeof buffer);
        // A socket reported readable can still have nothing to deliver; that is no error, so wait
        // again.
        if (got < 0 && plat::LastSocketError() == plat::kSocketWouldBlock) {
            continue;
        }
        // 1 - ready is the opposite end. A close on one side (got is 0) ends both directions, and
        // a receiver that stops reading ends the tunnel once the send times out.
        if (got <= 0 || plat::SendAll(ends[1 - ready], buffer, static_cast<size_t>(got),
                                      kPeerWaitMs, &stop_) != static_cast<size_t>(got)) {
            return;
        }
    }
}

EchoPeer::EchoPeer() {
    listener_ = ListenLoopback(port_);
    thread_.Start([this] { Serve(); });
}

EchoPeer::~EchoPeer() {
    stop_.Set();
    thread_.Join(plat::kInfinite);
    plat::CloseSocket(listener_);
}

// Serves one connection until it ends; others wait in the backlog meanwhile.
void EchoPeer::Serve() {
    while (!stop_.IsSet()) {
        plat::SocketHandle client = plat::AcceptTcp(listener_, plat::kInfinite, &stop_);
        if (client == plat::kInvalidSocket) {
            continue;
        }
        uint8_t buffer[16384];
        for (;;) {
            // With a single socket, 0 means it is readable. Any other result drops the client, and
            // the outer loop then checks stop_.
            if (plat::WaitAnyReadable(&client, 1, plat::kInfinite, &stop_) != 0) {
                break;
            }
            long got = plat::SocketRecv(client, buffer, sizeof buffer);
            if (got < 0 && plat::LastSocketError() == plat::kSocketWouldBlock) {
                continue;
            }
            if (got <= 0 || plat::SendAll(client, buffer, static_cast<size_t>(got), kPeerWaitMs,
                                          &stop_) != static_cast<size_t>(got)) {
                break;
            }
        }
        plat::CloseSocket(client);
    }
}

}  // namespace testpeers
