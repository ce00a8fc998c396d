/*
 * Drives the command-line parser with argument lists and compares the options it returns, or
 * checks that it returns none. All cases go through one helper that puts the program name in
 * front, so the lists hold only what follows it.
 */
#include "tools/replay-maker/MakerOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::optional<MakerOptions> Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "replay-maker");
    return ParseMakerOptions(int(args.size()), args.data());
}

TEST(MakerOptionsTest, ReadsTheFileAndEachOption) {
    const auto options =
        Parse({"out.zorep", "--seed", "4294967295", "--ms-per-step", "250", "--chair", "2"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->outPath, "out.zorep");
    // The largest 32-bit value must pass; 4294967296, one more, is among the refused seeds below.
    EXPECT_EQ(options->hand.seed, 4294967295u);
    EXPECT_EQ(options->hand.msPerStep, 250u);
    EXPECT_EQ(options->hand.chair, 2);
    const auto plain = Parse({"out.zorep"});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->hand.seed, HandReplayOptions{}.seed);
}

TEST(MakerOptionsTest, RefusesWhatItCannotTakeAsGiven) {
    // An empty list and a list that starts with an option both lack the output path. Chair 3 is
    // one past the last chair, 2.
    const std::vector<std::vector<const char*>> refused = {
        {},
        {"--seed", "3"},
        {"out.zorep", "--seed", "4294967296"},
        {"out.zorep", "--seed", "-1"},
        {"out.zorep", "--seed", "12x"},
        {"out.zorep", "--seed", ""},
        {"out.zorep", "--seed"},
        {"out.zorep", "--seed", "1", "--seed", "2"},
        {"out.zorep", "--chair", "3"},
        {"out.zorep", "--ms-per-step", "60001"},
        {"out.zorep", "--speed", "1"},
    };
    for (const auto& args : refused) {
        std::string line;
        for (const char* a : args) {
            line += std::string(a) + " ";
        }
        SCOPED_TRACE(line);
        EXPECT_FALSE(Parse(args));
    }
}

}  // namespace
