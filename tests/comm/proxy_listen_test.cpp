// Listening through a SOCKS proxy: the proxy binds a port, the server
// connects to it, and the tunnel carries that connection; and the plain
// listener the same calls give without a proxy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/AsyncProxySocket.h"
#include "tools/testpeers/ProxyPeer.h"

using testpeers::ProxyKind;
using testpeers::ProxyPeer;
using testpeers::ProxyScript;

namespace {

constexpr uint32_t kLoopback = 0x7f000001;
constexpr int kMaxDispatches = 400;  // of 10 ms each: four seconds at most

// Records what a listening socket is told.
class ListeningSocket : public CAsyncProxySocket {
public:
    // The flags are set by the callbacks below and not reset between waits, so a later wait on the
    // same socket has to test a flag that is still false.
    bool bound = false;
    bool accepted = false;
    bool failed = false;
    int32_t failedOperation = PROXY_OPERATION_NONE;
    plat::Ipv4Endpoint bindAddress;

    // Dispatches notices until `done` holds, the socket is gone or the
    // bound runs out.
    template <typename Done>
    bool RunUntil(Done done) {
        // The condition is tested before each dispatch, so one that already holds costs no
        // waiting.
        for (int i = 0; i < kMaxDispatches && !done(); ++i) {
            if (!DispatchSocketEvents(10)) {
                break;
            }
        }
        // Asked again after the loop, because the last dispatch may have met the condition just as
        // the socket went away or the bound ran out.
        return done();
    }

protected:
    void OnOperationFailed(int32_t operation) override {
        failed = true;
        failedOperation = operation;
    }
    void OnBindReady(uint32_t address, uint16_t port) override {
        bound = true;
        bindAddress = {address, port};
    }
    // An accept notice that carries an error leaves `accepted` false, so a wait on this flag alone
    // does not end on it.
    void OnAccept(int error) override { accepted = error == 0; }
};

// The server's side: connects from 127.0.0.1 to the bound endpoint.
plat::SocketHandle ConnectTo(const plat::Ipv4Endpoint& to) {
    // The caller gets either a connected handle, which it must close, or kInvalidSocket with the
    // failed socket already closed.
    plat::SocketHandle socket = plat::CreateTcpSocket();
    if (plat::ConnectWithTimeout(socket, to, 2000) != 0) {
        plat::CloseSocket(socket);
        return plat::kInvalidSocket;
    }
    return socket;
}

// Bytes pass both ways between the accepted socket and the server.
void ExpectCarries(CAsyncProxySocket& accepted, plat::SocketHandle server) {
    // The sizes include the terminating zero, so the received buffers can be read as strings. A
    // failed ASSERT leaves only this helper, and the calling test goes on to close its server
    // handle.
    const char hello[] = "hello from the server";
    ASSERT_EQ(plat::SendAll(server, hello, sizeof hello, 1000), sizeof hello);
    char got[sizeof hello] = {};
    ASSERT_EQ(plat::RecvExact(accepted.GetSocketHandle(), got, sizeof got, 2000), sizeof got);
    EXPECT_EQ(std::string(got), hello);
    const char answer[] = "and back";
    EXPECT_EQ(accepted.Send(answer, sizeof answer), static_cast<long>(sizeof answer));
    char back[sizeof answer] = {};
    ASSERT_EQ(plat::RecvExact(server, back, sizeof back, 2000), sizeof back);
    EXPECT_EQ(std::string(back), answer);
}

}  // namespace

struct BindCase {
    const char* name;
    ProxyKind kind;
    int32_t type;
    bool zeroAddress;  // the proxy names 0.0.0.0 for its own address
    // The bytes the proxy should have received from the client by the time the port is bound.
    std::vector<uint8_t> handshake;
};

// Adds nothing of its own; TEST_P needs a fixture class that carries the parameter type.
class ProxyBind : public testing::TestWithParam<BindCase> {};

TEST_P(ProxyBind, TheServerReachesUsThroughTheBoundPort) {
    const BindCase& tc = GetParam();
    ProxyScript script;
    script.kind = tc.kind;
    script.bindReplyZeroAddress = tc.zeroAddress;
    ProxyPeer proxy(script);

    ListeningSocket listener;
    ASSERT_TRUE(listener.Create());
    // The proxy has to be set before ListenViaProxy, which takes its kind and address from here.
    listener.SetProxy(tc.type, "127.0.0.1", proxy.Port());
    // A result of 1 means only that the bind is under way. The outcome comes later through
    // OnBindReady or OnOperationFailed, while the socket is being dispatched.
    ASSERT_EQ(listener.ListenViaProxy(kLoopback), 1);
    EXPECT_EQ(listener.GetPendingOperation(), PROXY_OPERATION_BIND);
    // Waiting for `failed` as well ends the wait at once on an error, and the next assertion can
    // then report the proxy error.
    ASSERT_TRUE(listener.RunUntil([&] { return listener.bound || listener.failed; }));
    ASSERT_FALSE(listener.failed) << listener.GetLastProxyError();
    EXPECT_EQ(listener.bindAddress.address, kLoopback);  // 0.0.0.0 reads as the proxy's
    EXPECT_NE(listener.bindAddress.port, 0);
    EXPECT_EQ(proxy.RequestedHost(), "127.0.0.1");
    EXPECT_EQ(proxy.Handshake(), tc.handshake);
    // Still negotiating: the socket refuses plain transfers.
    char byte = 0;
    EXPECT_EQ(listener.Receive(&byte, 1), -1);
    // The error code must be read straight after Receive, before another socket call can replace
    // it.
    EXPECT_EQ(plat::LastSocketError(), plat::kSocketWouldBlock);

    // The server connects to the port on the proxy, not to the listener. The proxy then reports
    // the arrival over the existing connection, which completes the bind and raises OnAccept.
    plat::SocketHandle server = ConnectTo(listener.bindAddress);
    ASSERT_NE(server, plat::kInvalidSocket);
    ASSERT_TRUE(listener.RunUntil([&] { return listener.accepted || listener.failed; }));
    EXPECT_FALSE(listener.failed);
    EXPECT_EQ(listener.GetPendingOperation(), PROXY_OPERATION_NONE);

    ListeningSocket connection;
    // `connection` is handed over without Create, since it takes the listener's own socket. That
    // socket is the tunnel, so the listener is left without a handle and can accept only this one
    // connection.
    ASSERT_TRUE(listener.AcceptViaProxy(connection));
    EXPECT_EQ(listener.GetSocketHandle(), plat::kInvalidSocket);  // the tunnel moved over
    ExpectCarries(connection, server);
    plat::CloseSocket(server);
}

// The SOCKS4 request ends in a zero byte for an empty user id. The SOCKS5 bytes are two messages
// in a row: the greeting 5, 1, 0 offers one method, no authentication, and the bind request
// follows with address type 1 for IPv4.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ProxyBind,
    // Bind requests: command 2, the server's address, port 0.
    testing::Values(
        BindCase{"socks4", ProxyKind::kSocks4, PROXY_SOCKS4, false, {4, 2, 0, 0, 127, 0, 0, 1, 0}},
        BindCase{"socks4_proxy_names_zero",
                 ProxyKind::kSocks4,
                 PROXY_SOCKS4,
                 true,
                 {4, 2, 0, 0, 127, 0, 0, 1, 0}},
        BindCase{"socks5",
                 ProxyKind::kSocks5,
                 PROXY_SOCKS5,
                 false,
                 {5, 1, 0, 5, 2, 0, 1, 127, 0, 0, 1, 0, 0}}),
    [](const testing::TestParamInfo<BindCase>& info) { return std::string(info.param.name); });

TEST(ProxyBindFailures, AStrangerRefusedByTheProxyFailsTheListen) {
    // We wait for 127.0.0.2; the connection comes from 127.0.0.1.
    for (auto [kind, type] : {std::pair{ProxyKind::kSocks4, PROXY_SOCKS4},
                              std::pair{ProxyKind::kSocks5, PROXY_SOCKS5}}) {
        ProxyScript script;
        script.kind = kind;
        ProxyPeer proxy(script);
        ListeningSocket listener;
        ASSERT_TRUE(listener.Create());
        listener.SetProxy(type, "127.0.0.1", proxy.Port());
        ASSERT_EQ(listener.ListenViaProxy(kLoopback + 1), 1);
        ASSERT_TRUE(listener.RunUntil([&] { return listener.bound || listener.failed; }));
        plat::SocketHandle stranger = ConnectTo(listener.bindAddress);
        // `bound` is already true from the first wait, so this one looks at the second answer,
        // accepted or failed.
        ASSERT_TRUE(listener.RunUntil([&] { return listener.accepted || listener.failed; }));
        EXPECT_TRUE(listener.failed);
        EXPECT_FALSE(listener.accepted);
        // The bind stays the pending operation until the server has arrived, so a refusal after
        // the port was bound still counts as a bind failure and closes the socket.
        EXPECT_EQ(listener.failedOperation, PROXY_OPERATION_BIND);
        EXPECT_EQ(listener.GetLastProxyError(), PROXY_ERROR_REQUEST);
        EXPECT_EQ(listener.GetSocketHandle(), plat::kInvalidSocket);
        plat::CloseSocket(stranger);
    }
}

TEST(ProxyBindFailures, OnlySocksCanListenAndAnUnreachableProxyFailsAtOnce) {
    ListeningSocket http;
    ASSERT_TRUE(http.Create());
    // No proxy has to run on this port: the expected error is the request kind, not the connect
    // kind, and no operation is left pending.
    http.SetProxy(PROXY_HTTP, "127.0.0.1", 3128);
    EXPECT_EQ(http.ListenViaProxy(kLoopback), 0);
    EXPECT_EQ(http.GetLastProxyError(), PROXY_ERROR_REQUEST);
    EXPECT_EQ(http.GetPendingOperation(), PROXY_OPERATION_NONE);

    ListeningSocket unreachable;
    ASSERT_TRUE(unreachable.Create());
    // The .invalid domain is reserved and never resolves, so the failure does not depend on the
    // network the test runs in.
    unreachable.SetProxy(PROXY_SOCKS5, "no-such-proxy.invalid", 1080);
    EXPECT_EQ(unreachable.ListenViaProxy(kLoopback), 0);
    EXPECT_EQ(unreachable.GetLastProxyError(), PROXY_ERROR_CONNECT);

    // Nothing bound yet: there is nothing to hand over.
    ProxyPeer proxy(ProxyScript{});
    ListeningSocket early;
    ASSERT_TRUE(early.Create());
    early.SetProxy(PROXY_SOCKS5, "127.0.0.1", proxy.Port());
    // The listen has started, but nothing is dispatched afterwards, so neither the bind answer nor
    // a connection has been handled when AcceptViaProxy is called.
    ASSERT_EQ(early.ListenViaProxy(kLoopback), 1);
    ListeningSocket into;
    EXPECT_FALSE(early.AcceptViaProxy(into));
}

TEST(DirectListen, ListenAndAcceptWithoutAProxy) {
    ListeningSocket listener;
    ASSERT_TRUE(listener.Create());
    ASSERT_TRUE(listener.Listen());
    // The port is read back from the socket, so the test needs no fixed number that another
    // program might hold.
    plat::Ipv4Endpoint local;
    ASSERT_TRUE(plat::LocalEndpoint(listener.GetSocketHandle(), local));
    ListeningSocket none;
    EXPECT_FALSE(listener.AcceptViaProxy(none));  // nobody has come yet

    // Only the port comes from the local endpoint; the address is given as loopback whatever the
    // listener is bound to.
    plat::SocketHandle server = ConnectTo({kLoopback, local.port});
    ASSERT_NE(server, plat::kInvalidSocket);
    ASSERT_TRUE(listener.RunUntil([&] { return listener.accepted; }));
    ListeningSocket connection;
    ASSERT_TRUE(listener.AcceptViaProxy(connection));
    // Here an accept yields a separate socket, unlike the proxy case, where the listener gives up
    // its only one.
    EXPECT_NE(listener.GetSocketHandle(), plat::kInvalidSocket);  // still listening
    ExpectCarries(connection, server);
    plat::CloseSocket(server);
}
