// The smoke test of the whole system: scripts/run --auto --hands 3 without a
// screen plays three hands on its own virtual X server, prints one line per
// hand and exits 0; the server refused nothing and settled the same hands.
#include <gtest/gtest.h>

#include <regex>

#include "scripts/RunFixture.h"

namespace {

using runtest::Matching;
using runtest::ReadLines;

class AutoRunTest : public runtest::RunFixture {};

TEST_F(AutoRunTest, ThreeHandsThreeLinesAndNothingRefused) {
    Launch({"--auto", "--hands", "3"}, false);
    ASSERT_EQ(WaitLauncher(540000), 0);

    const auto lines = ReadLines(dir.File("stdout"));
    ASSERT_EQ(lines.size(), 3u) << dir.Read("stdout");
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::regex shape("hand " + std::to_string(k + 1) +
                               ": banker [0-2], bid [1-4], multiple [1-9][0-9]*, "
                               "scores -?[0-9]+ -?[0-9]+ -?[0-9]+");
        EXPECT_TRUE(std::regex_match(lines[k], shape)) << lines[k];
    }
    const std::string serverLog = RunFile("server.log");
    EXPECT_TRUE(Matching(ReadLines(serverLog), "refused").empty())
        << Matching(ReadLines(serverLog), "refused").front();
    // What the client read is what the server settled.
    const auto settled = runtest::ServerResults(serverLog);
    ASSERT_GE(settled.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(runtest::WithoutMultiple(lines[k]), settled[k]);
    }
    // The virtual screen, the client, the lobby and the server are gone.
    EXPECT_TRUE(Matching(ReadLines(serverLog), "stopped on signal 15").size() == 1);
    EXPECT_FALSE(Matching(ReadLines(RunFile("lobby.log")), "client exited 0").empty());
}

}  // namespace
