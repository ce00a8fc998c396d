/*
 * Checks the figures and texts shown when a hand ends: the own multiple, the multiplier column,
 * the chat summary, the result rows and the sound. A Hand bundles the result words, the table
 * state, the configured factors and the table view, and Input() passes them together to the
 * function under test. Most tests write single words by hand to reach edge cases. The last one
 * plays hands in a simulated room, sends the results through their byte form and compares the rows
 * with the room's own log.
 */
#include "game/HandResult.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "comm/LittleEndian.h"
#include "tools/tableroom/DumeRoom.h"

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Factors are configured as 1, so a chair counts as not doubled until a test says otherwise.
// Input() hands out a pointer to info, so the Hand has to outlive the input made from it.
struct Hand {
    std::array<int32_t, kResultDataWords> words{};
    _tagGAME_TABLE_INFO info{};
    std::array<int32_t, 3> configured{1, 1, 1};
    BoardTableView table;

    Hand() {
        InitGameData(&info);
        table.names = {"甲", "乙", "丙"};
    }
    HandResultInput Input() const { return {words, &info, configured, table}; }
};

TEST(HandResult, MultiplesOfTheEdgeCases) {
    // Bid 3, bottom multiple 2, two bombs, no spring, no doubles.
    Hand hand;
    hand.info.state.nBid = 3;
    hand.info.state.nBankerChair = 1;
    hand.words[194] = 2;
    hand.info.nBombCount = 2;
    for (int32_t own : {0, 2}) {
        hand.table.ownChair = own;
        // 3 * 2 * 2^2 = 24 for either opponent; the banker plays against both and gets 24 * (1 +
        // 1) = 48.
        EXPECT_EQ(OwnMultiple(hand.Input()), 24);
    }
    hand.table.ownChair = 1;
    EXPECT_EQ(OwnMultiple(hand.Input()), 48);
    // Both opponents doubled, the banker did not.
    Hand doubled;
    doubled.info.state.nBankerChair = 0;
    // The banker's own word stays 0, so its configured factor of 1 applies: 1 * (2 + 2) = 4 for
    // the banker and 2 * 1 = 2 for chair 2.
    doubled.words[192] = 2;
    doubled.words[193] = 2;
    EXPECT_EQ(OwnDoubleFactor(doubled.Input()), 4);
    doubled.table.ownChair = 2;
    EXPECT_EQ(OwnDoubleFactor(doubled.Input()), 2);
}

TEST(HandResult, LargeServerFactorsSaturateInTheBoxesFigures) {
    struct Case {
        const char* what;
        int32_t bid, bottom, bombs, springs, own, banker;
        int32_t factors[3];
        int64_t multiple;
    };
    const int32_t big = std::numeric_limits<int32_t>::max();
    // The first row already passes the limit, as (2^31 - 1)^2 is nearly 2^62 and the bid of 3
    // takes it beyond 2^63 - 1. Sixty bombs still fit exactly. Forty bombs and forty springs fit
    // singly but not together, since the exponents add up to 80. A negative bid saturates at the
    // lower end.
    const Case cases[] = {
        {"factors of 2^31-1", 3, 0, 0, 0, 0, 1, {big, big, 1}, kMax},
        {"the banker's sum of two huge factors", 3, big, 0, 0, 1, 1, {big, big, big}, kMax},
        {"sixty bombs", 1, 0, 60, 0, 1, 0, {1, 1, 1}, int64_t(1) << 60},
        {"a hundred bombs", 1, 0, 100, 0, 0, 0, {1, 1, 1}, kMax},
        {"bombs and springs past 63", 2, 2, 40, 40, 2, 0, {1, 1, 1}, kMax},
        {"a negative bid from the server",
         -5,
         big,
         70,
         0,
         0,
         1,
         {big, 1, 1},
         std::numeric_limits<int64_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hand hand;
        hand.info.state.nBid = c.bid;
        hand.info.state.nBankerChair = c.banker;
        hand.words[194] = c.bottom;
        hand.words[177] = c.springs;
        // The bomb count is written twice because the multiple takes it from nBombCount and the
        // multiplier column from word 176.
        hand.words[176] = c.bombs;
        hand.info.nBombCount = c.bombs;
        for (int i = 0; i < 3; ++i) {
            hand.words[size_t(191 + i)] = c.factors[i];
        }
        hand.table.ownChair = c.own;
        EXPECT_EQ(OwnMultiple(hand.Input()), c.multiple);
        EXPECT_EQ(MakeInfoBoxValues(hand.Input()).multiple, c.multiple);
        // The column's powers of two saturate too, never wrap.
        for (const std::string& line : MultiplierLines(hand.Input())) {
            // A wrapped product or power could show up as a minus sign, which is legitimate only
            // when the bid itself is negative.
            EXPECT_EQ(line.find('-') == std::string::npos || c.bid < 0, true) << line;
        }
    }
    // An exponent of zero or below gives 1. 2^62 is the largest power a signed 64-bit value holds,
    // so 63 already saturates.
    EXPECT_EQ(PowerOfTwo64(0), 1);
    EXPECT_EQ(PowerOfTwo64(-3), 1);
    EXPECT_EQ(PowerOfTwo64(62), int64_t(1) << 62);
    EXPECT_EQ(PowerOfTwo64(63), kMax);
}

TEST(HandResult, TheMultiplierColumnListsOnlyWhatCounted) {
    Hand hand;
    hand.info.state.nBid = 2;
    hand.info.state.nBankerChair = 1;
    // Factors that change nothing are left out: the opponent's double of 1 and the zero counts of
    // bottom cards, springs and bombs.
    EXPECT_EQ(MultiplierLines(hand.Input()), std::vector<std::string>{"叫分 ×2"});
    // The banker plays against two: its factor is 2 without a double.
    hand.table.ownChair = 1;
    EXPECT_EQ(MultiplierLines(hand.Input()), (std::vector<std::string>{"叫分 ×2", "加倍 ×2"}));
    hand.table.ownChair = 0;
    hand.words[194] = 3;
    hand.words[177] = 1;
    hand.words[176] = 2;
    hand.info.state.nBankerChair = 1;
    hand.words[191] = 2;  // the own chair doubled
    EXPECT_EQ(MultiplierLines(hand.Input()),
              (std::vector<std::string>{"叫分 ×2", "底牌 ×3", "春天 ×2", "炸弹 ×4", "加倍 ×2"}));
}

TEST(HandResult, TheChatSummaryPadsShortNamesAndEscapesMarkup) {
    Hand hand;
    hand.table.ownChair = 1;
    // The lengths sit around the pad width of 19 bytes: 18 needs one space, 19 needs none and the
    // 9-byte name needs ten. Padding counts the name before escaping, which lengthens the last one
    // to 12 bytes, and each space is an entry of its own.
    hand.table.names = {std::string(18, 'a'), std::string(19, 'b'), "<c=255>#k"};
    // The summary writes a zero score as +0, unlike the result box checked at the end.
    hand.words[40] = 0;
    hand.words[41] = -6;
    hand.words[42] = 6;
    const std::vector<std::string> lines = HandSummaryLines(hand.Input());
    std::vector<std::string> expected = {"\r\n", " <c=0><size=14>===本局结束===\r\n",
                                         " <c=8684835>[" + std::string(18, 'a') + "]", " ",
                                         "<c=8684835>+0 分\r\n"};
    expected.push_back(" <c=255>[" + std::string(19, 'b') + "]");
    expected.push_back("<c=255>-6 分\r\n");
    expected.push_back(" <c=8684835>[#<c=255#>##k]");
    expected.insert(expected.end(), 19 - 9, " ");
    expected.push_back("<c=8684835>+6 分\r\n");
    expected.push_back("\r\n");
    // 0x232323 is 2302755; the own colour 255.
    for (std::string& line : expected) {
        // The search starts afresh after each replacement and ends because the new digits do not
        // contain the old ones.
        for (size_t at; (at = line.find("8684835")) != std::string::npos;) {
            line.replace(at, 7, "2302755");
        }
    }
    EXPECT_EQ(lines, expected);
    // Zero in the box has no sign.
    EXPECT_EQ(ResultRows(hand.Input())[0].change, "0");
    EXPECT_EQ(ResultRows(hand.Input())[2].change, "+6");
}

// The result box's columns from results the table's own scoring writes.
TEST(HandResult, TheBoxesColumnsFromGeneratedResults) {
    for (bool silver : {false, true}) {
        DumeRoom room(DumeRoomSettings{}, silver ? 77u : 5u);
        for (int handNo = 0; handNo < 20; ++handNo) {
            const HandLog* log = room.PlayHand();
            ASSERT_NE(log, nullptr);
            ASSERT_EQ(log->result.size(), size_t(kResultDataWords));
            // 780 bytes hold 195 four-byte words, the last being word 194. Going through
            // little-endian bytes tests ResultWords along with the rows.
            std::vector<uint8_t> bytes(780);
            for (size_t i = 0; i < log->result.size(); ++i) {
                WriteU32Le(bytes.data() + 4 * i, uint32_t(log->result[i]));
            }
            const auto words = ResultWords(bytes.data());
            Hand hand;
            hand.words = words;
            hand.info.state.nBankerChair = log->banker;
            hand.info.state.nBid = log->bid;
            hand.table.silverRoom = silver;
            hand.table.ownChair = handNo % 3;
            const std::vector<ResultRow> rows = ResultRows(hand.Input());
            ASSERT_EQ(rows.size(), 3u);
            for (int32_t chair = 0; chair < 3; ++chair) {
                const ResultRow& row = rows[size_t(chair)];
                // In a silver room the row shows the silver change with the chair's cut added
                // back, widened first so that the sum cannot overflow 32 bits. Otherwise it shows
                // the score.
                const int64_t change =
                    silver ? int64_t(log->silver[chair]) + log->cuts[chair] : log->scores[chair];
                EXPECT_EQ(row.change, (change > 0 ? "+" : "") + std::to_string(change));
                const int32_t value = log->result[size_t(14 + chair)];
                EXPECT_EQ(row.value, (value > 0 ? "+" : "") + std::to_string(value));
                EXPECT_EQ(row.banker, chair == log->banker);
                EXPECT_EQ(row.own, chair == handNo % 3);
                EXPECT_EQ(row.name, hand.table.names[size_t(chair)]);
            }
            EXPECT_EQ(MultiplierLines(hand.Input())[0], "叫分 ×" + std::to_string(log->bid));
            const int32_t own = handNo % 3;
            // The sound follows the own chair's score, also in a silver room, and a score of 0
            // counts as lost.
            EXPECT_STREQ(ResultSound(hand.Input()), log->scores[own] >= 1 ? "Snd_win" : "Snd_lose");
        }
    }
}

}  // namespace
