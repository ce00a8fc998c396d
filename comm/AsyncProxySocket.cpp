/*
 * Opens TCP connections, and single-connection listens, through a SOCKS4, SOCKS4a, SOCKS5 or HTTP
 * CONNECT proxy, or connects directly when no proxy is set. A start call records the target and
 * pendingOperation_; the handshake then runs from DispatchSocketEvents, where OnConnect sends the
 * first request and OnReceive reads each reply and moves step_ on. While an operation is pending,
 * Send and Receive report would-block, so callers cannot mix their bytes with the handshake's. It
 * ends in TunnelReady, BindAccepted or Fail, which clear the state before calling the owner's
 * hook. SetProxy must come before the connect or listen call.
 */
#include "comm/AsyncProxySocket.h"

#include "comm/Base64Coding.h"

namespace {

constexpr uint8_t kSocks4Version = 4;
constexpr uint8_t kSocks4Granted = 90;
constexpr uint8_t kSocks5Version = 5;
constexpr uint8_t kSocksConnect = 1;
constexpr uint8_t kSocksBind = 2;
constexpr int kListenBacklog = 5;
// The SOCKS5 login methods: offered in the first request and matched against the proxy's choice in
// ReceiveSocks5.
constexpr uint8_t kSocks5NoAuth = 0;
constexpr uint8_t kSocks5Login = 2;
// Address types, used both in the SOCKS5 request and to work out how long the proxy's reply is.
constexpr uint8_t kSocks5Ipv4 = 1;
constexpr uint8_t kSocks5Name = 3;
constexpr uint8_t kSocks5Ipv6 = 4;

// High byte first, the order SOCKS uses whatever the host's own order is: port 8080 (0x1F90) goes
// out as 31, 144.
void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, static_cast<uint16_t>(value >> 16));
    PutU16(out, static_cast<uint16_t>(value));
}

uint16_t ReadU16(const uint8_t* in) {
    return static_cast<uint16_t>(in[0] << 8 | in[1]);
}

uint32_t ReadU32(const uint8_t* in) {
    return static_cast<uint32_t>(ReadU16(in)) << 16 | ReadU16(in + 2);
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

// For requests turned down before any connect is started. The socket error is set to something
// other than would-block, so a caller that looks at it after the 0 does not take the refusal for a
// connect in progress.
int CAsyncProxySocket::RefuseRequest(int32_t error) {
    lastError_ = error;
    plat::SetLastSocketError(plat::kSocketInvalidArgument);
    return 0;
}

CAsyncProxySocket::~CAsyncProxySocket() {
    Close();
}

bool CAsyncProxySocket::Create() {
    Close();
    socket_ = plat::CreateTcpSocket();
    return socket_ != plat::kInvalidSocket;
}

// Returns the object to its idle state as well as closing the handle. lastError_ and the proxy
// settings are left alone, so the reason for a failure can still be read and the object used again
// after Create.
void CAsyncProxySocket::Close() {
    ResetReplyState();
    step_ = 0;
    pendingOperation_ = PROXY_OPERATION_NONE;
    connectNoticeDue_ = false;
    listening_ = false;
    plat::CloseSocket(socket_);
    socket_ = plat::kInvalidSocket;
}

// The handle is taken out of socket_ before Close runs; otherwise Close would shut the connection
// being handed over. The caller owns the returned handle.
plat::SocketHandle CAsyncProxySocket::Detach() {
    plat::SocketHandle handle = socket_;
    socket_ = plat::kInvalidSocket;
    Close();
    return handle;
}

long CAsyncProxySocket::Receive(void* buffer, uint32_t size) {
    lastError_ = PROXY_ERROR_NONE;
    // The bytes arriving now are the proxy's replies, which the handshake must read itself.
    if (pendingOperation_ != PROXY_OPERATION_NONE) {
        plat::SetLastSocketError(plat::kSocketWouldBlock);
        return -1;
    }
    return plat::SocketRecv(socket_, buffer, size);
}

long CAsyncProxySocket::Send(const void* data, uint32_t size) {
    lastError_ = PROXY_ERROR_NONE;
    // Anything sent before the tunnel stands would land in the middle of the handshake. The owner
    // hears through OnSend when sending makes sense.
    if (pendingOperation_ != PROXY_OPERATION_NONE) {
        plat::SetLastSocketError(plat::kSocketWouldBlock);
        return -1;
    }
    return plat::SocketSend(socket_, data, size);
}

// Drops any earlier login, so SetProxyWithLogin has to store its user and password after this
// call.
void CAsyncProxySocket::SetProxy(int32_t type, const std::string& proxyHost, uint16_t proxyPort) {
    proxyType_ = type;
    proxyHost_ = proxyHost;
    proxyPort_ = proxyPort;
    user_.clear();
    password_.clear();
    useLogin_ = false;
}

void CAsyncProxySocket::SetProxyWithLogin(int32_t type, const std::string& proxyHost,
                                          uint16_t proxyPort, const std::string& user,
                                          const std::string& password) {
    SetProxy(type, proxyHost, proxyPort);
    user_ = user;
    password_ = password;
    useLogin_ = true;
}

// Starts the connection to the proxy, not to the target. Returns 0 when connected at once,
// kSocketWouldBlock when under way, and another error code when it failed; callers treat the first
// two alike as started.
int CAsyncProxySocket::StartProxyConnect() {
    plat::Ipv4Endpoint proxy;
    if (!plat::ResolveIpv4(proxyHost_, proxyPort_, proxy) || proxy.address == 0) {
        plat::SetLastSocketError(plat::kSocketInvalidArgument);
        return plat::kSocketInvalidArgument;
    }
    int started = plat::StartConnect(socket_, proxy);
    // Even an immediate connection gets its notice, because the first request is only sent from
    // OnConnect, which DispatchSocketEvents calls when this flag is set.
    if (started == 0 || started == plat::kSocketWouldBlock) {
        connectNoticeDue_ = true;
    }
    return started;
}

// Returns 1 only when the connection was made at once. A connect still under way also gives 0, so
// the result alone does not mean failure; ConnectToHost looks at the last socket error to tell
// them apart.
int CAsyncProxySocket::ConnectToAddress(const plat::Ipv4Endpoint& target) {
    lastError_ = PROXY_ERROR_NONE;
    if (proxyType_ == PROXY_NONE) {
        int started = plat::StartConnect(socket_, target);
        connectNoticeDue_ = started == 0 || started == plat::kSocketWouldBlock;
        return started == 0 ? 1 : 0;
    }
    int started = StartProxyConnect();
    if (started != 0 && started != plat::kSocketWouldBlock) {
        lastError_ = PROXY_ERROR_CONNECT;
        return 0;
    }
    targetAddress_ = target.address;
    targetPort_ = target.port;
    targetHost_.clear();
    pendingOperation_ = PROXY_OPERATION_CONNECT;
    return started == 0 ? 1 : 0;
}

int CAsyncProxySocket::ConnectToHost(const std::string& host, uint16_t port) {
    lastError_ = PROXY_ERROR_NONE;
    plat::Ipv4Endpoint target;
    if (host.empty()) {
        return RefuseRequest(PROXY_ERROR_REQUEST);
    }
    // The name is resolved here first, even with a proxy set. When that works the SOCKS requests
    // carry the address, and only a name that does not resolve locally is left to the proxy.
    if (plat::ResolveIpv4(host, port, target)) {
        int result = ConnectToAddress(target);
        // Stored after the call because ConnectToAddress clears targetHost_. An HTTP proxy is then
        // given the name rather than the dotted address.
        if (result == 1 || plat::LastSocketError() == plat::kSocketWouldBlock) {
            targetHost_ = host;
        }
        return result;
    }
    // Without a proxy nobody else can resolve the name, and a plain SOCKS4 request has no place
    // for one.
    if (proxyType_ == PROXY_NONE || proxyType_ == PROXY_SOCKS4) {
        return RefuseRequest(proxyType_ == PROXY_SOCKS4 ? PROXY_ERROR_UNRESOLVED
                                                        : PROXY_ERROR_CONNECT);
    }
    if (proxyType_ == PROXY_SOCKS5 && host.size() > kMaxSocks5Field) {
        return RefuseRequest(PROXY_ERROR_REQUEST);  // the name does not fit its length byte
    }
    int started = StartProxyConnect();
    if (started != 0 && started != plat::kSocketWouldBlock) {
        lastError_ = PROXY_ERROR_CONNECT;
        return 0;
    }
    targetPort_ = port;
    // Zero marks a target known by name only: SendFirstRequest and SendSocks5Request then send
    // targetHost_ instead of an address.
    targetAddress_ = 0;
    targetHost_ = host;
    pendingOperation_ = PROXY_OPERATION_CONNECT;
    return 1;
}

// Asks the proxy to listen for one incoming connection. The 1 returned means only that the proxy
// connect was started; OnBindReady later gives the address and port to pass on, and OnAccept tells
// that the peer has arrived.
int CAsyncProxySocket::ListenViaProxy(uint32_t serverAddress) {
    lastError_ = PROXY_ERROR_NONE;
    if (proxyType_ != PROXY_SOCKS4 && proxyType_ != PROXY_SOCKS4A && proxyType_ != PROXY_SOCKS5) {
        // Only SOCKS knows a bind; an HTTP proxy can only connect.
        return RefuseRequest(PROXY_ERROR_REQUEST);
    }
    int started = StartProxyConnect();
    if (started != 0 && started != plat::kSocketWouldBlock) {
        lastError_ = PROXY_ERROR_CONNECT;
        return 0;
    }
    targetAddress_ = serverAddress;
    targetPort_ = 0;
    targetHost_.clear();
    pendingOperation_ = PROXY_OPERATION_BIND;
    return 1;
}

// Listens on the local socket itself, with no proxy involved. From here on DispatchSocketEvents
// reports a readable socket through OnAccept instead of OnReceive.
bool CAsyncProxySocket::Listen() {
    if (!plat::StartListening(socket_, kListenBacklog)) {
        return false;
    }
    listening_ = true;
    return true;
}

// Two different accepts. A local listener takes a new connection and goes on listening; after a
// proxy bind the connection to the proxy has itself become the peer's, so the socket moves to
// `into` and this object is left without one.
bool CAsyncProxySocket::AcceptViaProxy(CAsyncProxySocket& into) {
    if (proxyType_ == PROXY_NONE || listening_) {
        plat::SocketHandle accepted = plat::AcceptTcp(socket_, 0);
        if (accepted == plat::kInvalidSocket) {
            return false;
        }
        into.Attach(accepted);
        return true;
    }
    // The operation stays pending until the proxy's second reply, so the socket cannot be handed
    // over while it still carries the handshake.
    if (socket_ == plat::kInvalidSocket || pendingOperation_ != PROXY_OPERATION_NONE) {
        return false;
    }
    into.Attach(Detach());
    return true;
}

// Closes the socket held before and takes ownership of the new one, with the handshake state
// cleared.
void CAsyncProxySocket::Attach(plat::SocketHandle handle) {
    Close();
    socket_ = handle;
}

void CAsyncProxySocket::OnAccept(int) {}

// Waits up to waitMs and handles at most one event. False means there is no socket; a wait that
// ran out still returns true, so a loop can go on calling.
bool CAsyncProxySocket::DispatchSocketEvents(uint32_t waitMs) {
    if (socket_ == plat::kInvalidSocket) {
        return false;
    }
    if (connectNoticeDue_) {
        if (plat::WaitSocket(socket_, plat::kWritable, waitMs) == 0) {
            return true;
        }
        // Cleared before the hook runs, so the notice is given once and a connect started inside
        // OnConnect can set it again.
        connectNoticeDue_ = false;
        int error = plat::PendingSocketError(socket_);
        // The wait can end without a pending error and without a connection; that counts as a
        // failed connect.
        if (error == 0 && !plat::IsSocketConnected(socket_)) {
            error = plat::kSocketInvalidArgument;
        }
        // OnConnect may close the socket, for instance when the first request cannot be sent,
        // hence the second look at socket_ before the write notice.
        OnConnect(error);
        // A made connection has room to send: its first write notice.
        if (error == 0 && socket_ != plat::kInvalidSocket) {
            OnSend(0);
        }
        return true;
    }
    // A failed socket also ends the wait, and its error is passed to the hook in place of 0.
    uint32_t ready = plat::WaitSocket(socket_, plat::kReadable, waitMs);
    if (ready != 0 && listening_) {
        OnAccept((ready & plat::kSocketFailed) ? plat::PendingSocketError(socket_) : 0);
    } else if (ready != 0) {
        OnReceive((ready & plat::kSocketFailed) ? plat::PendingSocketError(socket_) : 0);
    }
    return true;
}

void CAsyncProxySocket::OnConnect(int error) {
    lastError_ = PROXY_ERROR_NONE;
    if (error != 0) {
        // Reported at once, so a waiting connect does not run to its time-out.
        Fail(PROXY_ERROR_CONNECT);
        return;
    }
    // A direct connection has no pending operation and needs no handshake. Step 0 means nothing
    // has been sent yet; step 1 means the first reply is awaited.
    if (pendingOperation_ != PROXY_OPERATION_NONE && step_ == 0) {
        ResetReplyState();
        if (!SendFirstRequest()) {
            Fail(PROXY_ERROR_REQUEST);
            return;
        }
        step_ = 1;
    }
}

void CAsyncProxySocket::OnSend(int) {}

void CAsyncProxySocket::OnReceive(int error) {
    // Once the tunnel is up the incoming data belongs to the owner, so nothing is read here.
    if (pendingOperation_ == PROXY_OPERATION_NONE) {
        return;
    }
    // Data that arrives before the first request was sent answers nothing, so the operation is
    // given up.
    if (step_ == 0) {
        Fail(PROXY_ERROR_REQUEST);
        return;
    }
    if (error != 0) {
        // The reply being read cannot be read: the SOCKS5 login reply's
        // failure is an authentication failure, any other reply's a request
        // failure.
        Fail(proxyType_ == PROXY_SOCKS5 && step_ == 2 ? PROXY_ERROR_AUTH : PROXY_ERROR_REQUEST);
        return;
    }
    switch (proxyType_) {
        case PROXY_SOCKS4:
        case PROXY_SOCKS4A:
            ReceiveSocks4();
            break;
        case PROXY_SOCKS5:
            ReceiveSocks5();
            break;
        case PROXY_HTTP:
            ReceiveHttp();
            break;
        default:
            Fail(PROXY_ERROR_REQUEST);
            break;
    }
}

// Needed between two replies: ReadReply counts on from replyReceived_, so bytes of the last reply
// would otherwise pass for the start of the next.
void CAsyncProxySocket::ResetReplyState() {
    replyBuffer_.clear();
    replyExpected_ = 0;
    replyReceived_ = 0;
    httpReply_.clear();
}

// Collects a reply over as many calls as it takes. On kWait the partial bytes stay in replyBuffer_
// and the next readable event carries on. A larger `expected` extends the same reply: after 5
// bytes, asking for 10 keeps those 5 and reads 5 more. It never asks the socket for more than the
// reply, so tunnel data behind it stays unread.
CAsyncProxySocket::Read CAsyncProxySocket::ReadReply(uint32_t expected) {
    if (replyExpected_ != expected) {
        replyExpected_ = expected;
        replyBuffer_.resize(expected);
    }
    while (replyReceived_ < replyExpected_) {
        long got = plat::SocketRecv(socket_, replyBuffer_.data() + replyReceived_,
                                    replyExpected_ - replyReceived_);
        if (got > 0) {
            replyReceived_ += static_cast<uint32_t>(got);
        } else if (got < 0 && plat::LastSocketError() == plat::kSocketWouldBlock) {
            return Read::kWait;
        } else {
            return Read::kFailed;  // the proxy closed the connection or it broke
        }
    }
    return Read::kDone;
}

// Handshake requests are short and no remainder is kept, so a partial send or a would-block counts
// as failure.
bool CAsyncProxySocket::SendWhole(const std::vector<uint8_t>& request) {
    long sent = plat::SocketSend(socket_, request.data(), request.size());
    return sent == static_cast<long>(request.size());
}

// The operation is saved first because Close resets it, and the hook comes last, when the object
// is already closed and idle. Callers return straight after this, since the reply state is gone.
void CAsyncProxySocket::Fail(int32_t error) {
    int32_t operation = pendingOperation_;
    lastError_ = error;
    Close();
    OnOperationFailed(operation);
}

// The state is cleared before OnSend, so a Send made from inside that hook goes to the socket
// instead of getting would-block.
void CAsyncProxySocket::TunnelReady() {
    step_ = 0;
    pendingOperation_ = PROXY_OPERATION_NONE;
    ResetReplyState();
    OnSend(0);
}

bool CAsyncProxySocket::SendFirstRequest() {
    std::vector<uint8_t> request;
    switch (proxyType_) {
        case PROXY_SOCKS4:
        case PROXY_SOCKS4A:
            // Version, command, port, address and an empty user id make 9 bytes. A name to be
            // resolved by the proxy follows with its own zero: "abc" brings it to 13.
            request = {kSocks4Version,
                       pendingOperation_ == PROXY_OPERATION_BIND ? kSocksBind : kSocksConnect};
            PutU16(request, targetPort_);
            // 0.0.0.1 asks the proxy to resolve the name that follows.
            PutU32(request, targetAddress_ != 0 ? targetAddress_ : 1);
            request.push_back(0);  // empty user id
            if (targetAddress_ == 0) {
                PutText(request, targetHost_);
                request.push_back(0);
            }
            break;
        case PROXY_SOCKS5:
            // The second byte counts the methods offered. With a login both are offered, so a
            // proxy that needs none may still choose kSocks5NoAuth.
            request = useLogin_
                          ? std::vector<uint8_t>{kSocks5Version, 2, kSocks5Login, kSocks5NoAuth}
                          : std::vector<uint8_t>{kSocks5Version, 1, kSocks5NoAuth};
            break;
        case PROXY_HTTP: {
            // A target given as an address is named by its dotted form.
            std::string host = targetHost_.empty() ? plat::FormatIpv4(targetAddress_) : targetHost_;
            std::string target = host + ":" + std::to_string(targetPort_);
            std::string text = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
            if (useLogin_) {
                // Basic credentials are the Base64 form of "user:password".
                std::string pair = user_ + ":" + password_;
                std::vector<uint8_t> encoded;
                CBase64Coding().EncodeBytes(std::vector<uint8_t>(pair.begin(), pair.end()),
                                            encoded);
                std::string basic(encoded.begin(), encoded.end());
                text += "Authorization: Basic " + basic + "\r\n";
                text += "Proxy-Authorization: Basic " + basic + "\r\n";
            }
            text += "\r\n";
            PutText(request, text);
            break;
        }
        // An unknown proxy type gives no request, and OnConnect turns the false into a failed
        // operation.
        default:
            return false;
    }
    return SendWhole(request);
}

bool CAsyncProxySocket::SendSocks5Request() {
    std::vector<uint8_t> request = {
        kSocks5Version, pendingOperation_ == PROXY_OPERATION_BIND ? kSocksBind : kSocksConnect, 0};
    // The address form is 10 bytes long, the name form 7 plus the name. ConnectToHost has already
    // refused names too long for the length byte when it leaves the resolving to a SOCKS5 proxy.
    if (targetAddress_ != 0) {
        request.push_back(kSocks5Ipv4);
        PutU32(request, targetAddress_);
    } else {
        request.push_back(kSocks5Name);
        request.push_back(static_cast<uint8_t>(targetHost_.size()));
        PutText(request, targetHost_);
    }
    PutU16(request, targetPort_);
    return SendWhole(request);
}

// A connect gets one 8-byte reply and is done. A bind gets two of the same form: the first, in
// step 1, says where the proxy listens, the second, in step 2, that the peer has connected.
void CAsyncProxySocket::ReceiveSocks4() {
    Read read = ReadReply(8);
    if (read == Read::kWait) {
        return;
    }
    if (read == Read::kFailed || replyBuffer_[0] != 0 || replyBuffer_[1] != kSocks4Granted) {
        Fail(PROXY_ERROR_REQUEST);
        return;
    }
    if (pendingOperation_ != PROXY_OPERATION_BIND) {
        TunnelReady();
    } else if (step_ == 1) {
        // [0][90][port][address]: the port the proxy listens on for us.
        uint32_t address = ReadU32(&replyBuffer_[4]);
        uint16_t port = ReadU16(&replyBuffer_[2]);
        // The step moves on before the announcement, because AnnounceBind can fail and close;
        // setting it afterwards would overwrite the reset state.
        step_ = 2;
        ResetReplyState();
        AnnounceBind(address, port);
    } else {
        BindAccepted();
    }
}

bool CAsyncProxySocket::AnnounceBind(uint32_t address, uint16_t port) {
    if (address == 0) {
        // 0.0.0.0: the proxy listens on the address we reached it at.
        plat::Ipv4Endpoint peer;
        if (!plat::RemoteEndpoint(socket_, peer)) {
            Fail(PROXY_ERROR_REQUEST);
            return false;
        }
        address = peer.address;
    }
    OnBindReady(address, port);
    return true;
}

// Clearing pendingOperation_ before OnAccept is what lets AcceptViaProxy, called from that hook,
// hand the socket over.
void CAsyncProxySocket::BindAccepted() {
    step_ = 0;
    pendingOperation_ = PROXY_OPERATION_NONE;
    ResetReplyState();
    OnAccept(0);
}

// Step 1 awaits the chosen login method, step 2 the login's result, step 3 the reply to the
// request, and step 4, for a bind only, the notice that the peer has connected. Without a login
// step 2 is skipped.
void CAsyncProxySocket::ReceiveSocks5() {
    if (step_ == 1) {
        Read read = ReadReply(2);
        if (read == Read::kWait) {
            return;
        }
        if (read == Read::kFailed) {
            Fail(PROXY_ERROR_REQUEST);
        } else if (replyBuffer_[0] != kSocks5Version) {
            Fail(PROXY_ERROR_VERSION);
        } else if (replyBuffer_[1] == kSocks5NoAuth) {
            ResetReplyState();
            if (!SendSocks5Request()) {
                Fail(PROXY_ERROR_REQUEST);
                return;
            }
            step_ = 3;
        } else if (replyBuffer_[1] == kSocks5Login) {
            if (!useLogin_ || user_.empty()) {
                Fail(PROXY_ERROR_LOGIN_NEEDED);
                return;
            }
            if (user_.size() > kMaxSocks5Field || password_.size() > kMaxSocks5Field) {
                Fail(PROXY_ERROR_AUTH);  // a length byte cannot hold them
                return;
            }
            // Layout: 1, user length, user, password length, password. User "ab" with password
            // "xyz" makes 8 bytes: 1, 2, a, b, 3, x, y, z.
            std::vector<uint8_t> login = {1, static_cast<uint8_t>(user_.size())};
            PutText(login, user_);
            login.push_back(static_cast<uint8_t>(password_.size()));
            PutText(login, password_);
            ResetReplyState();
            if (!SendWhole(login)) {
                Fail(PROXY_ERROR_AUTH);
                return;
            }
            step_ = 2;
        } else {
            Fail(PROXY_ERROR_METHOD);
        }
        return;
    }
    if (step_ == 2) {
        Read read = ReadReply(2);
        if (read == Read::kWait) {
            return;
        }
        // The second byte is the login's status, and only 0 means accepted.
        if (read == Read::kFailed || replyBuffer_[1] != 0) {
            Fail(PROXY_ERROR_AUTH);
            return;
        }
        ResetReplyState();
        if (!SendSocks5Request()) {
            Fail(PROXY_ERROR_REQUEST);
            return;
        }
        step_ = 3;
        return;
    }
    // Steps 3 and 4: [5][reply][0][address type][address...][port].
    Read read = ReadReply(replyExpected_ > 5 ? replyExpected_ : 5);
    if (read == Read::kWait) {
        return;
    }
    if (read == Read::kFailed || replyBuffer_[0] != kSocks5Version || replyBuffer_[1] != 0) {
        Fail(PROXY_ERROR_REQUEST);
        return;
    }
    // The first 5 bytes are enough to tell the full length, since byte 4 holds the length when the
    // address is a name. Fixed parts are 4 bytes of head and 2 of port: IPv4 gives 4 + 4 + 2 = 10,
    // IPv6 4 + 16 + 2 = 22, and a name of 11 characters 4 + 1 + 11 + 2 = 18.
    uint32_t whole = replyBuffer_[3] == kSocks5Ipv4   ? 10
                     : replyBuffer_[3] == kSocks5Ipv6 ? 22
                                                      : replyBuffer_[4] + 7u;
    // If this has to wait, replyExpected_ keeps the full length, and the next call resumes with it
    // instead of going back to 5.
    if (replyReceived_ < whole) {
        read = ReadReply(whole);
        if (read == Read::kWait) {
            return;
        }
        if (read == Read::kFailed) {
            Fail(PROXY_ERROR_REQUEST);
            return;
        }
    }
    if (pendingOperation_ != PROXY_OPERATION_BIND) {
        TunnelReady();
    } else if (step_ == 3) {
        // An address reply names the bound address; after a name or an IPv6
        // address only the port (the last two bytes) is usable, and the
        // proxy's own address stands for the host.
        uint32_t address = 0;
        if (replyBuffer_[3] == kSocks5Ipv4) {
            address = ReadU32(&replyBuffer_[4]);
        }
        // Counting from the end works for each address type; with IPv4 these are bytes 8 and 9.
        uint16_t port = ReadU16(&replyBuffer_[whole - 2]);
        step_ = 4;
        ResetReplyState();
        AnnounceBind(address, port);
    } else {
        BindAccepted();
    }
}

// Reads until the proxy's header is complete. On a would-block the part read so far stays in
// httpReply_ for the next event; a closed connection fails the operation.
void CAsyncProxySocket::ReceiveHttp() {
    static const std::string kPrefix = "HTTP/";
    // One byte at a time, so nothing after the reply header is taken from
    // the tunnel.
    for (;;) {
        char byte = 0;
        long got = plat::SocketRecv(socket_, &byte, 1);
        if (got < 0 && plat::LastSocketError() == plat::kSocketWouldBlock) {
            return;
        }
        if (got <= 0) {
            Fail(PROXY_ERROR_REQUEST);
            return;
        }
        httpReply_.push_back(byte);
        size_t size = httpReply_.size();
        // The opening bytes are checked as they come, so a peer that does not speak HTTP is
        // dropped at its first wrong byte. The size limit stops a header that never ends.
        if (size > kMaxHttpReply ||
            (size <= kPrefix.size() && kPrefix.compare(0, size, httpReply_) != 0)) {
            Fail(PROXY_ERROR_REQUEST);
            return;
        }
        // True just once, when the first line break has this moment been completed; later header
        // lines find the earlier break and skip the check.
        if (size >= 2 && httpReply_.compare(size - 2, 2, "\r\n") == 0 &&
            httpReply_.find("\r\n") == size - 2) {
            // The status line is complete: its status must be 2xx.
            size_t space = httpReply_.find(' ');
            // For "HTTP/1.1 200 OK" with its line break, size is 17 and the space is at 8, so the
            // character at 9, a '2', decides. The bound keeps that character inside the line when
            // nothing follows the space.
            if (space == std::string::npos || space + 1 >= size - 2 ||
                httpReply_[space + 1] != '2') {
                Fail(PROXY_ERROR_REQUEST);
                return;
            }
        }
        // The blank line ends the header. The next byte on the socket already belongs to the
        // tunnel, so reading stops here.
        if (size >= 4 && httpReply_.compare(size - 4, 4, "\r\n\r\n") == 0) {
            TunnelReady();
            return;
        }
    }
}
