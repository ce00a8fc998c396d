// The per-hand line of the client's log: banker and scores from the result,
// bid and multiple from the hand's state.
#include "game/HandResultLine.h"

#include <array>

#include <gtest/gtest.h>

#include "game/HandMultiple.h"

namespace {

struct LineCase {
    // Becomes part of the generated test name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    int32_t banker;
    int32_t phase;  // 2: black dig taken
    int32_t bid;
    int32_t bombs;
    int32_t bottomMultiple;
    std::array<int32_t, 3> scores;
    const char* line;
};

class HandResultLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(HandResultLineTest, ReadsTheResultAndTheHandState) {
    const LineCase& c = GetParam();
    // The words not set here stay 0. Word 4 is the banker, words 40 to 42 are the scores by chair
    // and word 194 is the bottom multiple.
    std::array<int32_t, kResultDataWords> result{};
    result[4] = c.banker;
    result[40] = c.scores[0];
    result[41] = c.scores[1];
    result[42] = c.scores[2];
    result[194] = c.bottomMultiple;
    _tagGAME_TABLE_INFO info{};
    InitGameData(&info);
    // The state gets the same banker as the result, so the printed banker and the multiple refer
    // to one chair.
    info.state.nBankerChair = c.banker;
    info.state.nPhase = c.phase;
    info.state.nBid = c.bid;
    info.nBombCount = c.bombs;
    _tagDOUBLE_CONFIG doubles{};
    // In the black dig row nBid is 0, yet the line prints the base of 4 as the bid and 4 * 2 = 8
    // as the multiple. Scores are printed as given; the rows merely keep them at 20 per multiple,
    // as in 6 * 20 = 120.
    EXPECT_EQ(FormatHandResultLine(7, result, info, doubles), c.line);
}

// The banker's multiple: the bid, times the sum of the two others' factors
// (1 each without doubling), the bottom-card multiple and 2 per bomb.
INSTANTIATE_TEST_SUITE_P(
    Hands, HandResultLineTest,
    ::testing::Values(LineCase{"Bid",
                               1,
                               0,
                               3,
                               0,
                               0,
                               {-60, 120, -60},
                               "hand 7: banker 1, bid 3, multiple 6, scores -60 120 -60"},
                      LineCase{"BlackDig",
                               2,
                               2,
                               0,
                               0,
                               0,
                               {-80, -80, 160},
                               "hand 7: banker 2, bid 4, multiple 8, scores -80 -80 160"},
                      LineCase{"BombAndBottom",
                               0,
                               0,
                               2,
                               1,
                               2,
                               {-320, 160, 160},
                               "hand 7: banker 0, bid 2, multiple 16, scores -320 160 160"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandResultLine, AShortResultReadsZeros) {
    _tagGAME_TABLE_INFO info{};
    InitGameData(&info);
    info.state.nBid = 1;
    // With no result words the banker and scores read as 0 instead of being read past the end. The
    // multiple still comes from the state: bid 1 times the two others' factors of 1 each.
    EXPECT_EQ(FormatHandResultLine(1, {}, info, _tagDOUBLE_CONFIG{}),
              "hand 1: banker 0, bid 1, multiple 2, scores 0 0 0");
}

}  // namespace
