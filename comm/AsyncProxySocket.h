// A TCP socket that reaches its target through a SOCKS4, SOCKS4a, SOCKS5 or
// HTTP CONNECT proxy. The tunnel is negotiated from the socket's notices
// (connected, readable, room to send), which DispatchSocketEvents delivers on
// the thread that owns the socket; once the tunnel is ready it is an ordinary
// connected socket whose handle can be handed over with Detach. Through a
// SOCKS proxy it can also listen: the proxy binds a port for one connection
// from a given server, and the tunnel then carries that connection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Socket.h"

enum : int32_t {
    PROXY_NONE = 0,
    PROXY_SOCKS4 = 1,   // the target host must resolve locally
    PROXY_SOCKS4A = 2,  // a name that does not resolve locally goes to the proxy
    PROXY_SOCKS5 = 3,   // no authentication, or user name and password
    PROXY_HTTP = 4,     // HTTP/1.1 CONNECT, optionally with Basic credentials
};

// The last error of a proxy operation.
enum : int32_t {
    PROXY_ERROR_NONE = 0,
    PROXY_ERROR_CONNECT = 1,       // the TCP connect to the proxy failed
    PROXY_ERROR_REQUEST = 2,       // request not sent whole, reply unreadable, refused or malformed
    PROXY_ERROR_VERSION = 3,       // SOCKS5 method reply of another version
    PROXY_ERROR_METHOD = 4,        // SOCKS5 proxy chose a method other than none or login
    PROXY_ERROR_AUTH = 5,          // SOCKS5 login refused, unreadable or not sendable
    PROXY_ERROR_LOGIN_NEEDED = 6,  // SOCKS5 proxy wants a login and none is configured
    PROXY_ERROR_UNRESOLVED = 7,    // SOCKS4 target name that does not resolve locally
};

// The operation that owns the socket while its negotiation runs.
enum : int32_t {
    PROXY_OPERATION_NONE = 0,
    PROXY_OPERATION_CONNECT = 1,
    PROXY_OPERATION_BIND = 2,
};

class CAsyncProxySocket {
public:
    CAsyncProxySocket() = default;
    virtual ~CAsyncProxySocket();
    CAsyncProxySocket(const CAsyncProxySocket&) = delete;
    CAsyncProxySocket& operator=(const CAsyncProxySocket&) = delete;

    // A new non-blocking TCP socket (any local port); false when none.
    virtual bool Create();
    // Ends the negotiation state and closes the socket.
    virtual void Close();
    // Plain transfers; they fail with kSocketWouldBlock while a negotiation
    // owns the socket.
    virtual long Receive(void* buffer, uint32_t size);
    virtual long Send(const void* data, uint32_t size);

    // Start a connect to the target, through the proxy when one is set.
    // 1 when started (or done), 0 on an immediate failure with the last
    // error set; as any non-blocking connect a start may also give 0 with
    // kSocketWouldBlock.
    virtual int ConnectToAddress(const plat::Ipv4Endpoint& target);
    virtual int ConnectToHost(const std::string& host, uint16_t port);

    // Asks the proxy (SOCKS only) to bind a port for one connection from
    // `serverAddress` (host order). 1 when started; 0 with the last error set
    // when there is no SOCKS proxy or it cannot be reached. OnBindReady tells
    // the bound address, OnAccept the server's arrival.
    virtual int ListenViaProxy(uint32_t serverAddress);
    // Listens on the socket itself (any free port), for a direct connection.
    virtual bool Listen();
    // Hands the arrived connection to `into`: without a proxy the next
    // connection of the listener, through one the tunnel itself. False when
    // there is none.
    virtual bool AcceptViaProxy(CAsyncProxySocket& into);
    // Takes over a connected socket (closing any socket held before).
    void Attach(plat::SocketHandle handle);

    // Waits up to `waitMs` for the socket's next notice and handles it.
    // False when there is no socket.
    bool DispatchSocketEvents(uint32_t waitMs);

    plat::SocketHandle GetSocketHandle() const { return socket_; }
    // Gives the socket to a new owner; this object no longer closes it.
    plat::SocketHandle Detach();
    int32_t GetLastProxyError() const { return lastError_; }
    int32_t GetPendingOperation() const { return pendingOperation_; }

    void SetProxy(int32_t type, const std::string& proxyHost, uint16_t proxyPort);
    void SetProxyWithLogin(int32_t type, const std::string& proxyHost, uint16_t proxyPort,
                           const std::string& user, const std::string& password);

    // Longest name, user or password a SOCKS5 request can carry.
    static constexpr size_t kMaxSocks5Field = 255;
    // Longest HTTP reply header accepted from a proxy.
    static constexpr size_t kMaxHttpReply = 8192;

protected:
    // Notices, on the thread that dispatches them. The tunnel's completion
    // is reported as OnSend(0) after the negotiation ends, as the
    // connection's own first write notice is.
    virtual void OnConnect(int error);
    virtual void OnReceive(int error);
    virtual void OnSend(int error);
    // After a failed negotiation, once the socket is closed.
    virtual void OnOperationFailed(int32_t pendingOperation) = 0;
    // The address and port (host order) the proxy bound for a listen.
    virtual void OnBindReady(uint32_t address, uint16_t port) = 0;
    // A connection arrived: on the listener, or through the bound tunnel.
    virtual void OnAccept(int error);

private:
    enum class Read { kDone, kWait, kFailed };

    int StartProxyConnect();
    // A request refused before anything is sent: the proxy error `error`
    // and the socket's invalid-argument error; answers 0.
    int RefuseRequest(int32_t error);
    void ResetReplyState();
    Read ReadReply(uint32_t expected);
    bool SendWhole(const std::vector<uint8_t>& request);
    void Fail(int32_t error);
    void TunnelReady();
    bool SendFirstRequest();
    bool SendSocks5Request();
    bool AnnounceBind(uint32_t address, uint16_t port);
    void BindAccepted();
    void ReceiveSocks4();
    void ReceiveSocks5();
    void ReceiveHttp();

    plat::SocketHandle socket_ = plat::kInvalidSocket;
    bool connectNoticeDue_ = false;  // a started connect has not been reported yet
    bool listening_ = false;         // a direct listener: readable means a connection

    std::string targetHost_;  // empty when the target was given as an address
    std::vector<uint8_t> replyBuffer_;
    uint32_t replyExpected_ = 0;
    uint32_t replyReceived_ = 0;
    std::string httpReply_;
    int32_t step_ = 0;
    int32_t pendingOperation_ = PROXY_OPERATION_NONE;
    uint16_t targetPort_ = 0;
    uint32_t targetAddress_ = 0;  // 0: the proxy resolves targetHost_
    int32_t lastError_ = PROXY_ERROR_NONE;
    int32_t proxyType_ = PROXY_NONE;
    std::string proxyHost_;
    uint16_t proxyPort_ = 0;
    std::string user_;
    std::string password_;
    bool useLogin_ = false;
};
