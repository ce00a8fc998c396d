#include "comm/SyncProxySocket.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "tools/testpeers/ProxyPeer.h"

using testpeers::EchoPeer;
using testpeers::ProxyKind;
using testpeers::ProxyPeer;
using testpeers::ProxyScript;

namespace {

constexpr uint32_t kTimeoutS = 5;

// Sends a line through a ready tunnel and expects the echo back.
bool EchoesThrough(plat::SocketHandle tunnel) {
    const char ping[] = "ping through the tunnel";
    char back[sizeof ping] = {};
    return plat::SendAll(tunnel, ping, sizeof ping, 1000) == sizeof ping &&
           plat::RecvExact(tunnel, back, sizeof back, 2000) == sizeof back &&
           std::string(back) == ping;
}

int32_t TypeOf(ProxyKind kind, bool socks4a = false) {
    switch (kind) {
        case ProxyKind::kSocks4:
            return socks4a ? PROXY_SOCKS4A : PROXY_SOCKS4;
        case ProxyKind::kSocks5:
            return PROXY_SOCKS5;
        case ProxyKind::kHttp:
            return PROXY_HTTP;
    }
    return PROXY_NONE;
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

struct TunnelCase {
    const char* name;
    ProxyKind kind;
    bool socks4a;
    const char* target;  // "" = 127.0.0.1
    std::string user, password;
};

class ProxyTunnel : public testing::TestWithParam<TunnelCase> {};

TEST_P(ProxyTunnel, CarriesBytesToTheTarget) {
    const TunnelCase& tc = GetParam();
    EchoPeer echo;
    ProxyScript script;
    script.kind = tc.kind;
    script.user = tc.user;
    script.password = tc.password;
    script.names["game.test"] = "127.0.0.1";
    ProxyPeer proxy(script);

    CSyncProxySocket socket;
    std::string target = *tc.target ? tc.target : "127.0.0.1";
    ASSERT_EQ(socket.ConnectSync(target, echo.Port(), TypeOf(tc.kind, tc.socks4a), "127.0.0.1",
                                 proxy.Port(), tc.user, tc.password, kTimeoutS, 1),
              1)
        << "error " << socket.GetLastProxyError();
    EXPECT_EQ(socket.GetLastProxyError(), PROXY_ERROR_NONE);
    EXPECT_EQ(proxy.RequestedHost(), target);
    EXPECT_EQ(proxy.RequestedPort(), echo.Port());

    plat::SocketHandle tunnel = socket.Detach();
    EXPECT_EQ(socket.GetSocketHandle(), plat::kInvalidSocket);
    EXPECT_TRUE(EchoesThrough(tunnel));
    plat::CloseSocket(tunnel);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ProxyTunnel,
    testing::Values(TunnelCase{"socks4_address", ProxyKind::kSocks4, false, "", "", ""},
                    TunnelCase{"socks4a_name_only_the_proxy_knows", ProxyKind::kSocks4, true,
                               "game.test", "", ""},
                    TunnelCase{"socks5_no_login", ProxyKind::kSocks5, false, "", "", ""},
                    TunnelCase{"socks5_login", ProxyKind::kSocks5, false, "", "player", "secret"},
                    TunnelCase{"socks5_name", ProxyKind::kSocks5, false, "game.test", "", ""},
                    TunnelCase{"http_no_login", ProxyKind::kHttp, false, "", "", ""},
                    TunnelCase{"http_basic_login", ProxyKind::kHttp, false, "game.test", "player",
                               "secret"}),
    [](const testing::TestParamInfo<TunnelCase>& info) { return std::string(info.param.name); });

TEST(ProxyRequests, FirstRequestsHaveTheirExactBytes) {
    EchoPeer echo;
    const uint8_t portHi = static_cast<uint8_t>(echo.Port() >> 8);
    const uint8_t portLo = static_cast<uint8_t>(echo.Port());
    {
        ProxyScript script;
        script.kind = ProxyKind::kSocks4;
        script.names["game.test"] = "127.0.0.1";
        ProxyPeer proxy(script);
        CSyncProxySocket socket;
        ASSERT_EQ(socket.ConnectSync("game.test", echo.Port(), PROXY_SOCKS4A, "127.0.0.1",
                                     proxy.Port(), "", "", kTimeoutS, 1),
                  1);
        // Address 0.0.0.1 and the name after the empty user id.
        std::vector<uint8_t> expected = {4, 1, portHi, portLo, 0, 0, 0, 1, 0};
        for (char c : std::string("game.test"))
            expected.push_back(static_cast<uint8_t>(c));
        expected.push_back(0);
        EXPECT_EQ(proxy.Handshake(), expected);
    }
    {
        ProxyScript script;
        script.kind = ProxyKind::kSocks5;
        script.user = "u";
        script.password = "pw";
        ProxyPeer proxy(script);
        CSyncProxySocket socket;
        ASSERT_EQ(socket.ConnectSync("127.0.0.1", echo.Port(), PROXY_SOCKS5, "127.0.0.1",
                                     proxy.Port(), "u", "pw", kTimeoutS, 1),
                  1);
        std::vector<uint8_t> expected = {5, 2, 2,   0,            // methods
                                         1, 1, 'u', 2, 'p', 'w',  // login
                                         5, 1, 0,   1, 127, 0,   0, 1, portHi, portLo};
        EXPECT_EQ(proxy.Handshake(), expected);
    }
    {
        ProxyScript script;
        script.kind = ProxyKind::kHttp;
        script.user = "Aladdin";
        script.password = "open sesame";
        ProxyPeer proxy(script);
        CSyncProxySocket socket;
        ASSERT_EQ(socket.ConnectSync("127.0.0.1", echo.Port(), PROXY_HTTP, "127.0.0.1",
                                     proxy.Port(), "Aladdin", "open sesame", kTimeoutS, 1),
                  1);
        std::string target = "127.0.0.1:" + std::to_string(echo.Port());
        EXPECT_EQ(Text(proxy.Handshake()),
                  "CONNECT " + target + " HTTP/1.1\r\nHost: " + target +
                      "\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"
                      "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n");
    }
}

TEST(ProxyRequests, Socks5LoginOnlyWhenTheProxyAsksAndTheUserIsSet) {
    EchoPeer echo;
    {
        // Login configured but the proxy chooses "none": no credentials go out.
        ProxyScript script;
        script.kind = ProxyKind::kSocks5;
        script.socks5Method = 0;
        ProxyPeer proxy(script);
        CSyncProxySocket socket;
        ASSERT_EQ(socket.ConnectSync("127.0.0.1", echo.Port(), PROXY_SOCKS5, "127.0.0.1",
                                     proxy.Port(), "u", "pw", kTimeoutS, 1),
                  1);
        std::vector<uint8_t> handshake = proxy.Handshake();
        ASSERT_GE(handshake.size(), 5u);
        EXPECT_EQ(handshake[4], 5);  // the connect request follows the methods at once
    }
    {
        // An empty user name means no login, whatever the password.
        ProxyScript script;
        script.kind = ProxyKind::kSocks5;
        ProxyPeer proxy(script);
        CSyncProxySocket socket;
        ASSERT_EQ(socket.ConnectSync("127.0.0.1", echo.Port(), PROXY_SOCKS5, "127.0.0.1",
                                     proxy.Port(), "", "pw", kTimeoutS, 1),
                  1);
        std::vector<uint8_t> handshake = proxy.Handshake();
        EXPECT_EQ(std::vector<uint8_t>(handshake.begin(), handshake.begin() + 3),
                  (std::vector<uint8_t>{5, 1, 0}));
    }
}

TEST(ProxyReplies, Socks5ReplyAddressIsReadWholeAndTheTunnelStaysClean) {
    // A name of 12 characters gives a 19-byte reply; an IPv6 address 22.
    for (bool ipv6 : {false, true}) {
        EchoPeer echo;
        ProxyScript script;
        script.kind = ProxyKind::kSocks5;
        script.socks5ReplyName = ipv6 ? "" : "proxy.rooms1";
        script.socks5ReplyIpv6 = ipv6;
        ProxyPeer proxy(script);
        CSyncProxySocket socket;
        ASSERT_EQ(socket.ConnectSync("127.0.0.1", echo.Port(), PROXY_SOCKS5, "127.0.0.1",
                                     proxy.Port(), "", "", kTimeoutS, 1),
                  1);
        plat::SocketHandle tunnel = socket.Detach();
        EXPECT_TRUE(EchoesThrough(tunnel)) << ipv6;
        plat::CloseSocket(tunnel);
    }
}

struct FailureCase {
    const char* name;
    ProxyScript script;
    int32_t type;
    std::string target, user, password;
    bool targetRefuses;
    int32_t expectedError;
};

class ProxyFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ProxyFailure, EndsAtOnceWithItsError) {
    const FailureCase& fc = GetParam();
    EchoPeer echo;
    ProxyPeer proxy(fc.script);
    uint16_t targetPort = fc.targetRefuses ? testpeers::ClosedLoopbackPort() : echo.Port();

    CSyncProxySocket socket;
    uint32_t start = plat::TickCount();
    EXPECT_EQ(socket.ConnectSync(fc.target.empty() ? "127.0.0.1" : fc.target, targetPort, fc.type,
                                 "127.0.0.1", proxy.Port(), fc.user, fc.password, 30, 1),
              0);
    EXPECT_EQ(socket.GetLastProxyError(), fc.expectedError);
    EXPECT_EQ(socket.GetSocketHandle(), plat::kInvalidSocket);
    // A failure is reported when it happens, not at the 30 s time-out.
    EXPECT_LT(plat::TickCount() - start, 10000u);
}

ProxyScript Script(ProxyKind kind, void (*adjust)(ProxyScript&) = nullptr) {
    ProxyScript script;
    script.kind = kind;
    if (adjust != nullptr) {
        adjust(script);
    }
    return script;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProxyFailure,
    testing::Values(
        FailureCase{"socks4_target_refused", Script(ProxyKind::kSocks4), PROXY_SOCKS4, "", "", "",
                    true, PROXY_ERROR_REQUEST},
        FailureCase{"socks4_unresolved_name", Script(ProxyKind::kSocks4), PROXY_SOCKS4,
                    "nowhere.invalid", "", "", false, PROXY_ERROR_UNRESOLVED},
        FailureCase{"socks4a_name_the_proxy_cannot_resolve", Script(ProxyKind::kSocks4),
                    PROXY_SOCKS4A, "nowhere.invalid", "", "", false, PROXY_ERROR_REQUEST},
        FailureCase{
            "socks4_closed_during_handshake",
            Script(ProxyKind::kSocks4, [](ProxyScript& s) { s.closeAfterFirstRequest = true; }),
            PROXY_SOCKS4, "", "", "", false, PROXY_ERROR_REQUEST},
        FailureCase{"socks5_target_refused", Script(ProxyKind::kSocks5), PROXY_SOCKS5, "", "", "",
                    true, PROXY_ERROR_REQUEST},
        FailureCase{"socks5_bad_credentials",
                    Script(ProxyKind::kSocks5,
                           [](ProxyScript& s) {
                               s.user = "player";
                               s.password = "secret";
                           }),
                    PROXY_SOCKS5, "", "player", "wrong", false, PROXY_ERROR_AUTH},
        FailureCase{"socks5_reset_during_login",
                    Script(ProxyKind::kSocks5,
                           [](ProxyScript& s) {
                               s.socks5Method = 2;
                               s.resetAtLogin = true;
                           }),
                    PROXY_SOCKS5, "", "player", "secret", false, PROXY_ERROR_AUTH},
        FailureCase{"socks5_login_needed",
                    Script(ProxyKind::kSocks5, [](ProxyScript& s) { s.socks5Method = 2; }),
                    PROXY_SOCKS5, "", "", "", false, PROXY_ERROR_LOGIN_NEEDED},
        FailureCase{"socks5_other_method",
                    Script(ProxyKind::kSocks5, [](ProxyScript& s) { s.socks5Method = 1; }),
                    PROXY_SOCKS5, "", "", "", false, PROXY_ERROR_METHOD},
        FailureCase{"socks5_other_version",
                    Script(ProxyKind::kSocks5, [](ProxyScript& s) { s.socks5Version = 4; }),
                    PROXY_SOCKS5, "", "", "", false, PROXY_ERROR_VERSION},
        FailureCase{
            "socks5_closed_during_handshake",
            Script(ProxyKind::kSocks5, [](ProxyScript& s) { s.closeAfterFirstRequest = true; }),
            PROXY_SOCKS5, "", "", "", false, PROXY_ERROR_REQUEST},
        FailureCase{"socks5_user_longer_than_255",
                    Script(ProxyKind::kSocks5, [](ProxyScript& s) { s.socks5Method = 2; }),
                    PROXY_SOCKS5, "", std::string(256, 'u'), "pw", false, PROXY_ERROR_AUTH},
        FailureCase{"socks5_password_longer_than_255",
                    Script(ProxyKind::kSocks5, [](ProxyScript& s) { s.socks5Method = 2; }),
                    PROXY_SOCKS5, "", "u", std::string(256, 'p'), false, PROXY_ERROR_AUTH},
        FailureCase{"socks5_name_longer_than_255", Script(ProxyKind::kSocks5), PROXY_SOCKS5,
                    std::string(252, 'n') + ".test", "", "", false, PROXY_ERROR_REQUEST},
        FailureCase{"http_target_refused", Script(ProxyKind::kHttp), PROXY_HTTP, "", "", "", true,
                    PROXY_ERROR_REQUEST},
        FailureCase{"http_bad_credentials",
                    Script(ProxyKind::kHttp,
                           [](ProxyScript& s) {
                               s.user = "player";
                               s.password = "secret";
                           }),
                    PROXY_HTTP, "", "player", "wrong", false, PROXY_ERROR_REQUEST},
        FailureCase{
            "http_not_http",
            Script(ProxyKind::kHttp, [](ProxyScript& s) { s.httpStatus = "HTTX/1.1 200 OK"; }),
            PROXY_HTTP, "", "", "", false, PROXY_ERROR_REQUEST},
        FailureCase{"http_header_over_8k",
                    Script(ProxyKind::kHttp,
                           [](ProxyScript& s) {
                               s.httpHeaders.assign(100, "X-Padding: " + std::string(90, 'x'));
                           }),
                    PROXY_HTTP, "", "", "", false, PROXY_ERROR_REQUEST},
        FailureCase{
            "http_closed_during_handshake",
            Script(ProxyKind::kHttp, [](ProxyScript& s) { s.closeAfterFirstRequest = true; }),
            PROXY_HTTP, "", "", "", false, PROXY_ERROR_REQUEST}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(ProxyConnect, ProxyThatRefusesTheConnectionFailsAtOnce) {
    for (int32_t type : {PROXY_SOCKS4, PROXY_SOCKS5, PROXY_HTTP}) {
        CSyncProxySocket socket;
        EXPECT_EQ(socket.ConnectSync("127.0.0.1", 1, type, "127.0.0.1",
                                     testpeers::ClosedLoopbackPort(), "", "", 30, 1),
                  0);
        EXPECT_EQ(socket.GetLastProxyError(), PROXY_ERROR_CONNECT);
    }
}

TEST(ProxyConnect, DirectConnectCompletes) {
    EchoPeer echo;
    CSyncProxySocket socket;
    ASSERT_EQ(socket.ConnectSync("127.0.0.1", echo.Port(), PROXY_NONE, "", 0, "", "", kTimeoutS, 1),
              1);
    plat::SocketHandle tunnel = socket.Detach();
    EXPECT_TRUE(EchoesThrough(tunnel));
    plat::CloseSocket(tunnel);
}

TEST(ProxyConnect, UnknownTypeIsRefused) {
    CSyncProxySocket socket;
    EXPECT_EQ(socket.ConnectSync("127.0.0.1", 1, 9, "127.0.0.1", 1, "", "", kTimeoutS, 1), 0);
}

// A proxy that accepts the connection and never answers.
struct SilentProxy {
    plat::SocketHandle listener = plat::ListenTcp(plat::Ipv4Endpoint{0x7F000001, 0}, 4);
    ~SilentProxy() { plat::CloseSocket(listener); }
    uint16_t Port() const {
        plat::Ipv4Endpoint local;
        plat::LocalEndpoint(listener, local);
        return local.port;
    }
};

TEST(ProxyConnect, TimeOutIsATotalDeadlineWhileMessagesKeepArriving) {
    SilentProxy proxy;
    plat::EnsureMessageQueue();
    uint32_t self = plat::CurrentThreadId();
    std::atomic<bool> done{false};
    std::atomic<int> posted{0};
    plat::Thread poster([&] {
        // Bounded: stops by itself after 5 s.
        for (int i = 0; i < 250 && !done; ++i) {
            plat::PostThreadMessage(self, plat::kMsgUser + 5, 0, 0);
            ++posted;
            plat::SleepMs(20);
        }
    });
    CSyncProxySocket socket;
    EXPECT_EQ(
        socket.ConnectSync("127.0.0.1", 1, PROXY_SOCKS5, "127.0.0.1", proxy.Port(), "", "", 1, 1),
        0);
    done = true;
    poster.Join(plat::kInfinite);
    EXPECT_LT(posted, 250);  // ended by its deadline, not by the poster stopping
    EXPECT_EQ(socket.GetLastProxyError(), PROXY_ERROR_NONE);
    plat::Message message;
    while (plat::PeekMessage(message, true)) {
    }
}

TEST(ProxyConnect, QuitMessageEndsTheConnectAndIsTaken) {
    SilentProxy proxy;
    plat::PostQuitMessage(0);
    CSyncProxySocket socket;
    EXPECT_EQ(
        socket.ConnectSync("127.0.0.1", 1, PROXY_HTTP, "127.0.0.1", proxy.Port(), "", "", 30, 1),
        0);
    EXPECT_EQ(socket.GetSocketHandle(), plat::kInvalidSocket);
    plat::Message message;
    EXPECT_FALSE(plat::PeekMessage(message, false));
}

TEST(ProxyConnect, TransfersWaitWhileTheNegotiationOwnsTheSocket) {
    SilentProxy proxy;
    CSyncProxySocket socket;
    ASSERT_TRUE(socket.Create());
    socket.SetProxy(PROXY_SOCKS5, "127.0.0.1", proxy.Port());
    EXPECT_EQ(socket.ConnectToHost("127.0.0.1", 1), 0);
    EXPECT_EQ(plat::LastSocketError(), plat::kSocketWouldBlock);
    EXPECT_EQ(socket.GetPendingOperation(), PROXY_OPERATION_CONNECT);
    char byte = 0;
    EXPECT_EQ(socket.Receive(&byte, 1), -1);
    EXPECT_EQ(plat::LastSocketError(), plat::kSocketWouldBlock);
    EXPECT_EQ(socket.Send(&byte, 1), -1);
    EXPECT_EQ(plat::LastSocketError(), plat::kSocketWouldBlock);
}
