#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "comm/AsyncProxySocket.h"
#include "comm/ConnectionSettings.h"
#include "comm/TextHelpers.h"
#include "support/TempDir.h"
#include "tools/packet-probe/ProbeOptions.h"
#include "tools/testpeers/GameServerPeer.h"
#include "tools/testpeers/ProxyPeer.h"

using testpeers::GameServerPeer;
using testpeers::ServerRequest;
using testpeers::ServerScript;
using testpeers::ServerSession;

namespace {

struct ProbeRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the probe with the arguments (each single-quoted for the shell).
ProbeRun Probe(const std::vector<std::string>& args) {
    // A folder of its own: the same test may run in other processes at once.
    testing_support::TempDir dir;
    std::string command = std::string("'") + PACKET_PROBE_PATH + "'";
    for (const std::string& arg : args) {
        command += " '" + arg + "'";
    }
    command += " >'" + dir.File("out") + "' 2>'" + dir.File("err") + "'";
    ProbeRun run;
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = dir.Read("out");
    run.err = dir.Read("err");
    return run;
}

std::string PortOf(const GameServerPeer& server) {
    return std::to_string(server.Port());
}

}  // namespace

TEST(ProbeOptions, ParsesEveryOption) {
    ProbeOptions options;
    std::string error;
    ASSERT_TRUE(ParseProbeOptions(
        {"--settings", "a.ini", "--key-index", "1", "--timeout-ms", "250", "--no-wait", "--proxy",
         "socks5://user:pa:ss@proxy.host:1080", "game.host", "21250", "201001", "0aFF"},
        options, error))
        << error;
    EXPECT_EQ(options.settingsPath, "a.ini");
    EXPECT_EQ(options.keyIndex, 1);
    EXPECT_EQ(options.timeoutMs, 250u);
    EXPECT_FALSE(options.wait);
    EXPECT_EQ(options.proxyType, PROXY_SOCKS5);
    EXPECT_EQ(options.proxyUser, "user");
    EXPECT_EQ(options.proxyPassword, "pa:ss");
    EXPECT_EQ(options.proxyHost, "proxy.host");
    EXPECT_EQ(options.proxyPort, 1080);
    EXPECT_EQ(options.host, "game.host");
    EXPECT_EQ(options.port, 21250);
    EXPECT_EQ(options.requestId, 201001u);
    EXPECT_EQ(options.data, (std::vector<uint8_t>{0x0A, 0xFF}));
}

TEST(ProbeOptions, RefusesWhatIsNotUsable) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"host", "1"},
        {"host", "0", "1"},
        {"host", "65536", "1"},
        {"host", "1", "x"},
        {"host", "1", "1", "abc"},
        {"host", "1", "1", "zz"},
        {"host", "1", "1", "00", "extra"},
        {"--key-index", "4", "host", "1", "1"},
        {"--timeout-ms", "0", "host", "1", "1"},
        {"--proxy", "ftp://h:1", "host", "1", "1"},
        {"--proxy", "socks5://h", "host", "1", "1"},
        {"--proxy", "http://nopassword@h:1", "host", "1", "1"},
        {"--bogus", "host", "1", "1"},
        {"host", "1", "1", "--settings"},
    };
    for (const auto& args : bad) {
        ProbeOptions options;
        std::string error;
        EXPECT_FALSE(ParseProbeOptions(args, options, error)) << testing::PrintToString(args);
        EXPECT_FALSE(error.empty());
    }
}

TEST(PacketProbe, PrintsTheResponseAndTheServerMessagesBeforeIt) {
    ServerScript script;
    script.onRequest = [](ServerSession& session, const ServerRequest& request) {
        session.Notify(5001, {0x0A, 0x0B});
        session.Respond(request.serial, 7, request.data);
    };
    GameServerPeer server(script);
    ProbeRun run = Probe({"127.0.0.1", PortOf(server), "201001", "c0ffee"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "notify 5001 0a0b\nresult 7\ndata c0ffee\n");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].head.id, 201001u);
}

TEST(PacketProbe, EmptyDataAndNoWait) {
    GameServerPeer server;
    ProbeRun answered = Probe({"127.0.0.1", PortOf(server), "3"});
    EXPECT_EQ(answered.status, 0);
    EXPECT_EQ(answered.out, "result 3\ndata\n");

    ProbeRun sent = Probe({"--no-wait", "--timeout-ms", "100", "127.0.0.1", PortOf(server), "4"});
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(sent.out, "");
    ASSERT_TRUE(server.WaitForRequests(2, 2000));
    EXPECT_FALSE(server.Requests()[1].responseExpected);
}

TEST(PacketProbe, TimeOutClosedConnectionAndNoServerExitWithOne) {
    ServerScript silent;
    silent.onRequest = [](ServerSession&, const ServerRequest&) {};
    GameServerPeer quiet(silent);
    ProbeRun timedOut = Probe({"--timeout-ms", "200", "127.0.0.1", PortOf(quiet), "1"});
    EXPECT_EQ(timedOut.status, 1);
    EXPECT_EQ(timedOut.out, "");

    ServerScript closing;
    closing.onRequest = [](ServerSession& session, const ServerRequest&) { session.Close(); };
    GameServerPeer closer(closing);
    ProbeRun closed = Probe({"--timeout-ms", "500", "127.0.0.1", PortOf(closer), "1"});
    EXPECT_EQ(closed.status, 1);
    EXPECT_NE(closed.err.find("closed"), std::string::npos) << closed.err;

    ProbeRun nobody = Probe(
        {"--timeout-ms", "500", "127.0.0.1", std::to_string(testpeers::ClosedLoopbackPort()), "1"});
    EXPECT_EQ(nobody.status, 1);
}

TEST(PacketProbe, BadArgumentsExitWithTwo) {
    ProbeRun run = Probe({"127.0.0.1", "1", "notanumber"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
}

TEST(PacketProbe, ThroughAProxyWithLogin) {
    GameServerPeer server;
    testpeers::ProxyScript script;
    script.kind = testpeers::ProxyKind::kHttp;
    script.user = "probe";
    script.password = "secret";
    testpeers::ProxyPeer proxy(script);
    ProbeRun run =
        Probe({"--proxy", "http://probe:secret@127.0.0.1:" + std::to_string(proxy.Port()),
               "127.0.0.1", PortOf(server), "9", "01"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "result 9\ndata 01\n");
}

TEST(PacketProbe, SettingsFileGivesTheGreetingAndTheKeys) {
    GameServerPeer server;  // uses the built-in key entry 2
    testing_support::TempDir dir;
    std::filesystem::path path = dir.File("packet-probe-settings.ini");
    std::string key2;
    BytesToHexString(GetPackKey(2), kPackKeyBytes, key2);
    {
        std::ofstream out(path);
        out << "[Connection]\nGreeting=ProbeGreetingText-20\nPackKey2=" << key2 << "\n";
    }
    ProbeRun run = Probe({"--settings", path.string(), "127.0.0.1", PortOf(server), "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> hello = server.Hello();
    EXPECT_EQ(std::string(hello.begin() + 4, hello.end()),
              std::string("ProbeGreetingText-20") + '\0');

    {
        // Another key: the server cannot unpack the request and never answers.
        std::ofstream out(path);
        out << "[Connection]\nPackKey2=" << std::string(32, '7') << "\n";
    }
    ProbeRun wrongKey = Probe(
        {"--settings", path.string(), "--timeout-ms", "300", "127.0.0.1", PortOf(server), "1"});
    EXPECT_EQ(wrongKey.status, 1);

    {
        std::ofstream out(path);
        out << "[Connection]\nPackKey2=short\n";
    }
    ProbeRun malformed = Probe({"--settings", path.string(), "127.0.0.1", PortOf(server), "1"});
    EXPECT_EQ(malformed.status, 2);
    EXPECT_EQ(malformed.err.find(std::string(32, '7')), std::string::npos);
}
