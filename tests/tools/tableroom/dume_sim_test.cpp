// dume-sim: the program's output and exit codes, and its command line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tools/dume-sim/SimOptions.h"
#include "tools/tableroom/DumeRoom.h"

namespace {

// Runs the dume-sim program through the shell and checks its exit status and both output streams,
// then calls its option parser directly. Sim collects one run in a SimRun, and Lines splits the
// output for comparison with a room played in the test under the same seed. The status stays -1
// unless the program exited by itself, so a crash matches neither of the expected codes, 0 and 2.
struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

SimRun Sim(const std::vector<std::string>& args) {
    testing_support::TempDir dir;
    std::string command = std::string("'") + DUME_SIM_PATH + "'";
    for (const std::string& arg : args) {
        // Each argument is wrapped in single quotes for the shell, so it must not contain one
        // itself.
        command += " '" + arg + "'";
    }
    command += " >'" + dir.File("out") + "' 2>'" + dir.File("err") + "'";
    SimRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = dir.Read("out");
    run.err = dir.Read("err");
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A newline at the very end adds no empty line, so 25 terminated lines count as 25.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(DumeSim, JsonLinesAreTheRoomsHands) {
    const SimRun run = Sim({"--seed", "4", "--hands", "25", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 25u);
    DumeRoomSettings settings;
    // The room needs the program's settings as well as its seed, or the lines would not match.
    settings.recordFlags = 0;
    DumeRoom room(settings, 4);
    for (const std::string& line : lines) {
        const HandLog* log = room.PlayHand();
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(line, HandLogJson(*log));
    }
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(lines[0].rfind("{\"hand\":1,\"deal\":[[", 0), 0u) << lines[0];
    for (const char* key : {"\"bottom\":[", "\"banker\":", "\"bid\":", "\"doubles\":[",
                            "\"actions\":[{\"chair\":", "\"kind\":\"dig\"", "\"kind\":\"throw\"",
                            "\"scores\":[", "\"silver\":["}) {
        EXPECT_NE(lines[0].find(key), std::string::npos) << key;
    }
    EXPECT_EQ(lines[0].back(), '}');
}

TEST(DumeSim, TextModePrintsEachHand) {
    const SimRun run = Sim({"--hands", "3", "--seed", "9"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* hand : {"hand 1:", "hand 2:", "hand 3:"}) {
        EXPECT_NE(run.out.find(hand), std::string::npos) << hand;
    }
    // Exactly the requested hands are printed, not one more.
    EXPECT_EQ(run.out.find("hand 4:"), std::string::npos);
}

TEST(DumeSim, BadArgumentsExitTwoWithTheUsage) {
    // The last seed is 2 to the power of 32, one more than an unsigned 32-bit value can hold; the
    // parser test below accepts the largest that fits.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--seed"},
        {"--seed", "1"},
        {"--seed", "x", "--hands", "1"},
        {"--seed", "1", "--hands", "0"},
        {"--seed", "1", "--hands", "-3"},
        {"--seed", "1", "--hands", "2", "--bogus"},
        {"--seed", "1", "--hands", "2", "--json", "--json"},
        {"--seed", "-1", "--hands", "2"},
        {"--seed", "4294967296", "--hands", "2"},
    };
    for (const auto& args : bad) {
        const SimRun run = Sim(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string(kSimUsage) + "\n");
        // A refused command line must print nothing to standard output, so no hand is shown before
        // the usage error.
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(SimOptions, ParsesTheThreeOptionsInAnyOrder) {
    const char* argv[] = {"dume-sim", "--json", "--hands", "7", "--seed", "4294967295"};
    // The count includes the program name, as in main.
    const auto options = ParseSimOptions(6, argv);
    ASSERT_TRUE(options.has_value());
    EXPECT_TRUE(options->json);
    EXPECT_EQ(options->hands, 7);
    EXPECT_EQ(options->seed, 4294967295u);
}

}  // namespace
