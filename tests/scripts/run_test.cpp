// scripts/run: the local server, the stand-in lobby and the client in a
// window, seated with two bots; closing the window ends all three. Its
// refusals: bad arguments and no screen.
#include <gtest/gtest.h>

#include "scripts/RunFixture.h"
#include "support/XvfbServer.h"

namespace {

using runtest::Matching;
using runtest::ProcessGone;
using runtest::ReadLines;

class RunTest : public runtest::RunFixture {};

TEST_F(RunTest, SeatsTheClientWithTwoBotsAndTheCloseBoxEndsAllThree) {
    ASSERT_TRUE(testsupport::StartXvfb());
    setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
    Launch({"--name", "测试"}, true);

    // The client entered (user 10001 seated), the two other chairs went to
    // bots.
    const std::string serverLog = RunFile("server.log");
    ASSERT_TRUE(WaitForLine(serverLog, "seat conn", 120000));
    ASSERT_TRUE(WaitForLine(serverLog, "bot table 1 chair 1", 30000));
    ASSERT_TRUE(WaitForLine(serverLog, "bot table 1 chair 2", 30000));
    const auto seats = Matching(ReadLines(serverLog), "seat conn");
    ASSERT_EQ(seats.size(), 1u);
    EXPECT_NE(seats[0].find("user 10001 table 1 chair 0"), std::string::npos) << seats[0];
    pid_t server = 0, lobby = 0, client = 0;
    ASSERT_TRUE(ReadPids(server, lobby, client, 5000));
    EXPECT_GT(server, 0);

    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    Window window = 0;
    for (uint32_t start = plat::TickCount(); window == 0 && plat::TickCount() - start < 30000;) {
        window = user.FindWindow("dume");
        plat::SleepMs(50);
    }
    ASSERT_NE(window, 0u);
    user.RequestClose(window);

    // The client leaves the table and ends, then the lobby, then the server.
    EXPECT_EQ(WaitLauncher(60000), 0);
    EXPECT_TRUE(ProcessGone(client));
    EXPECT_TRUE(ProcessGone(lobby));
    EXPECT_TRUE(ProcessGone(server));
    EXPECT_FALSE(Matching(ReadLines(serverLog), "request 201125").empty());
    EXPECT_FALSE(Matching(ReadLines(serverLog), "stopped on signal 15").empty());
    EXPECT_FALSE(Matching(ReadLines(RunFile("lobby.log")), "client exited 0").empty());
}

// A server of the developer's own: the lobby names it on the client's
// command line, and the launcher leaves it running.
TEST_F(RunTest, JoinsAGivenServerAndLeavesItRunning) {
    ASSERT_TRUE(testsupport::StartXvfb());
    setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
    const std::string serverLog = dir.File("own-server.log");
    const std::string serverOut = dir.File("own-server.out");
    const pid_t server = fork();
    if (server == 0) {
        setpgid(0, 0);
        if (!freopen(serverOut.c_str(), "w", stdout)) {
            _exit(126);
        }
        execl(DUME_SERVER, DUME_SERVER, "--port", "0", "--bot-wait-ms", "600000", "--log",
              serverLog.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    struct EndServer {
        pid_t pid;
        ~EndServer() {
            kill(pid, SIGTERM);
            if (WaitExit(pid, 10000) < 0) {
                kill(pid, SIGKILL);
                WaitExit(pid, 5000);
            }
        }
    } endServer{server};
    std::string listening;
    ASSERT_TRUE(WaitForLine(serverOut, "listening on ", 20000, &listening));
    const std::string port = listening.substr(listening.find("on ") + 3);

    Launch({"--server", "127.0.0.1:" + port}, true);
    ASSERT_TRUE(WaitForLine(serverLog, "seat conn", 120000));
    EXPECT_EQ(dir.Read("run/server.log"), "");
    pid_t ownServer = 0, lobby = 0, client = 0;
    ASSERT_TRUE(ReadPids(ownServer, lobby, client, 5000));
    EXPECT_EQ(ownServer, 0);

    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    Window window = 0;
    for (uint32_t start = plat::TickCount(); window == 0 && plat::TickCount() - start < 30000;) {
        window = user.FindWindow("dume");
        plat::SleepMs(50);
    }
    ASSERT_NE(window, 0u);
    user.RequestClose(window);
    EXPECT_EQ(WaitLauncher(60000), 0);
    EXPECT_TRUE(ProcessGone(client));
    EXPECT_FALSE(ProcessGone(server));
    EXPECT_TRUE(WaitForLine(serverLog, "request 201125", 5000));
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    bool display;
    const char* says;
    friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class RunRefusalTest : public runtest::RunFixture,
                       public ::testing::WithParamInterface<RefusalCase> {};

// Refused before anything is built or started: status 2 and the reason.
TEST_P(RunRefusalTest, ExitsTwoAndSaysWhy) {
    const RefusalCase& c = GetParam();
    if (c.display) {
        setenv("DISPLAY", ":4242", 1);
    }
    Launch(c.args, c.display);
    EXPECT_EQ(WaitLauncher(30000), 2);
    EXPECT_NE(dir.Read("stderr").find(c.says), std::string::npos) << dir.Read("stderr");
    EXPECT_EQ(dir.Read("stdout"), "");
    EXPECT_FALSE(std::filesystem::exists(RunFile("server.log")));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RunRefusalTest,
    ::testing::Values(RefusalCase{"NoScreen", {}, false, "no display"},
                      RefusalCase{"UnknownArgument", {"--fast"}, true, "unknown argument --fast"},
                      RefusalCase{"ServerWithoutPort", {"--server", "example"}, true, "HOST:PORT"},
                      RefusalCase{"ServerPortTooLarge", {"--server", "h:70000"}, true, "HOST:PORT"},
                      RefusalCase{"NoHands", {"--auto", "--hands", "0"}, true, "--hands"},
                      RefusalCase{"HandsNotANumber", {"--auto", "--hands", "x"}, true, "--hands"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
