// Three real clients at one table of the local server, no bots, each on its
// own automatic play: five hands, and every client read the same results,
// which are the ones the server settled.
#include <gtest/gtest.h>

#include <array>

#include "scripts/ClientsFixture.h"
#include "support/XvfbServer.h"

namespace {

using runtest::ClientHandLines;
using runtest::Matching;
using runtest::ReadLines;

constexpr int kHands = 5;

class ThreeClientsTest : public runtest::ClientsFixture {};

// The table's clock gives each turn one second: the clients' automatic
// play then moves at the clock's first expired tick instead of its third,
// and the server waits for the owner's report of the clock before it plays
// a turn itself, so every move is still a client's own.
TEST_F(ThreeClientsTest, FiveHandsWithTheSameResultsOnEveryClient) {
    ASSERT_TRUE(testsupport::StartXvfb());
    unsetenv("DIGPIT_DISPLAY");
    const std::string serverLog = dir.File("server.log");
    const pid_t server = Spawn({DUME_SERVER, "--port", "0", "--bot-wait-ms", "600000",
                                "--turn-seconds", "1", "--log", serverLog},
                               dir.File("server.out"));
    std::string listening;
    ASSERT_TRUE(WaitForLine(dir.File("server.out"), "listening on ", 20000, &listening));
    const std::string port = listening.substr(listening.find("on ") + 3);

    const std::string ini =
        "[Test]\r\nAutoPlayAtStart=1\r\nAutoStartHands=" + std::to_string(kHands) + "\r\n";
    std::array<std::string, 3> programs;
    std::array<pid_t, 3> lobbies{};
    for (int chair = 0; chair < 3; ++chair) {
        const std::string name = std::to_string(chair);
        programs[chair] = MakeProgramDir("program" + name, ini);
        const std::string line = "\"31|127.0.0.1|1|{id}|0|" + std::to_string(20001 + chair) +
                                 "|1|" + name + "|0|0|dume|" + port + "|12|0|0\"";
        lobbies[chair] =
            Spawn({LOBBY_STANDIN, "--log", dir.File("lobby" + name + ".log"), "--seat-player",
                   "玩家" + name, "--command-line", line, "--", DIGPIT_PROGRAM},
                  dir.File("lobby" + name + ".out"), {{"DIGPIT_PROGRAM_DIR", programs[chair]}});
    }

    // Each client writes its line when its result arrives.
    const uint32_t start = plat::TickCount();
    bool all = false;
    while (!all && plat::TickCount() - start < 900000) {
        all = true;
        for (const std::string& program : programs) {
            all = all && ClientHandLines(program).size() >= size_t(kHands);
        }
        for (pid_t lobby : lobbies) {
            ASSERT_FALSE(runtest::ProcessGone(lobby)) << "a client ended before its hands";
        }
        plat::SleepMs(200);
    }
    ASSERT_TRUE(all);
    const std::vector<std::string> log = ReadLines(serverLog);
    EXPECT_TRUE(Matching(log, "bot table").empty());
    const std::vector<std::string> refused = Matching(log, "refused");
    EXPECT_TRUE(refused.empty()) << refused.front();
    // Each client asked the server for its automatic play.
    for (int chair = 0; chair < 3; ++chair) {
        EXPECT_FALSE(
            Matching(log, "automatic play on table 1 chair " + std::to_string(chair)).empty());
    }

    std::array<std::vector<std::string>, 3> lines;
    for (int chair = 0; chair < 3; ++chair) {
        lines[chair] = ClientHandLines(programs[chair]);
        lines[chair].resize(kHands);
    }
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(lines[2], lines[0]);
    const auto settled = runtest::ServerResults(serverLog);
    ASSERT_GE(settled.size(), size_t(kHands));
    for (int k = 0; k < kHands; ++k) {
        EXPECT_EQ(runtest::WithoutMultiple(lines[0][k]), settled[k]);
    }

    // No client presses start after its last hand: each leaves the idle
    // table when its lobby asks it to close, and ends with status 0.
    for (pid_t lobby : lobbies) {
        kill(lobby, SIGTERM);
    }
    for (pid_t lobby : lobbies) {
        EXPECT_EQ(WaitExit(lobby, 60000), 0);
    }
    kill(server, SIGTERM);
    EXPECT_EQ(WaitExit(server, 20000), 0);
}

}  // namespace
