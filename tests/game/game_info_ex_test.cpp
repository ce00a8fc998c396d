// The game's per-hand state: its words as the framework and the scene read
// them, the chairs' started bits, and whole records only.
#include "game/GameInfoEx.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/DigPitFixture.h"

namespace {

using digpit_fixture::Words;

TEST(GameInfoEx, StartsAsAnEmptyHand) {
    CGameInfoEx info;
    _tagGAME_TABLE_INFO empty;
    // The record is zeroed first because memcmp below compares every byte, so padding or any field
    // that InitGameData leaves alone must hold a known value on this side too.
    std::memset(&empty, 0, sizeof empty);
    InitGameData(&empty);
    EXPECT_EQ(std::memcmp(info.GetTableInfo(), &empty, sizeof empty), 0);
    // No throw yet is -1 and not 0, because 0 is a real chair number.
    EXPECT_EQ(info.GetTableInfo()->nLastThrowChair, -1);
    EXPECT_EQ(info.GetStatus(), 0u);
    EXPECT_EQ(info.GetDoubleMode(), 0);
    EXPECT_EQ(info.SceneWord(), 0);
    EXPECT_EQ(info.GetOption(), 1);
    for (size_t i = 0; i < kResultDataSize; ++i) {
        ASSERT_EQ(info.GetResultData()[i], 0) << i;
    }
}

TEST(GameInfoEx, AccessorsReadTheirStartDataWords) {
    struct Case {
        size_t word;
        std::function<int32_t(CGameInfoEx&)> read;
    };
    // Each case stores 7000 plus its own word index, so an accessor that reads a neighbouring word
    // is caught: GetBankerChair must give 7013, and reading word 14 would give 7014. The values
    // also show that SetStartData stores these words unchanged, the status in word 15 included.
    const Case cases[] = {
        {8, [](CGameInfoEx& i) { return i.GetGameNumber(); }},
        {9, [](CGameInfoEx& i) { return i.GetBaseSilver(); }},
        {10, [](CGameInfoEx& i) { return i.GetBaseScore(); }},
        {12, [](CGameInfoEx& i) { return i.GetReservedValue(); }},
        {13, [](CGameInfoEx& i) { return i.GetBankerChair(); }},
        {14, [](CGameInfoEx& i) { return i.GetCurrentChair(); }},
        {15, [](CGameInfoEx& i) { return int32_t(i.GetStatus()); }},
        {16, [](CGameInfoEx& i) { return i.GetTurnSeconds(); }},
        {17, [](CGameInfoEx& i) { return i.GetStartWord17(); }},
        {18, [](CGameInfoEx& i) { return i.GetStartWord18(); }},
        {40, [](CGameInfoEx& i) { return i.GetBidScore(); }},
    };
    for (const Case& c : cases) {
        CGameInfoEx info;
        const auto start = Words(kGameStartDataSize, {{c.word, 7000 + int32_t(c.word)}});
        ASSERT_TRUE(info.SetStartData(start.data(), start.size()));
        EXPECT_EQ(c.read(info), 7000 + int32_t(c.word)) << "word " << c.word;
    }
    CGameInfoEx info;
    // The setters write into the same start data that arrives from the server, so a later reader
    // of GetStartData sees the local change and not the value of the last record.
    info.SetBanker(2);
    info.SetCurrentChair(1);
    info.SetBidScore(3);
    info.SetStatus(0x4001);
    EXPECT_EQ(info.GetStartData()->nBankerChair, 2);
    EXPECT_EQ(info.GetStartData()->nCurrentChair, 1);
    EXPECT_EQ(info.GetStartData()->nBid, 3);
    EXPECT_EQ(info.IsGameStarted(), 1);
    // Bit 0 alone decides whether the game counts as started: 0x4001 has it, while 0x4000 names a
    // phase without it and reads as not started.
    info.SetStatus(0x4000);
    EXPECT_EQ(info.IsGameStarted(), 0);
}

TEST(GameInfoEx, BlackDigIsTakenOnlyWithStateTwo) {
    // Word 45 has several non-zero states, so testing it for non-zero would be wrong: 1 and 3 also
    // have to read as not taken.
    for (const auto& [state, taken] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 0}}) {
        CGameInfoEx info;
        const auto start = Words(kGameStartDataSize, {{45, state}});
        ASSERT_TRUE(info.SetStartData(start.data(), start.size()));
        EXPECT_EQ(info.IsBlackDigTaken(), taken) << state;
    }
}

TEST(GameInfoEx, ChairsKeepTheirStartedBitUntilTheNextStartData) {
    CGameInfoEx info;
    // Other bits of a chair's status word stay as the enter-table reply set them.
    WriteU32Le(info.GetEnterTableRecord() + 20 + 4 * 1, 0x5);
    info.SetForceQuitCount(1);
    info.SetForceQuitTime(1234);
    // The chair is word 3 of the 16-byte record. Chairs 0 to 7 have a status word, so 7 is the
    // highest one that can be marked.
    for (const int32_t chair : {0, 1, 7}) {
        const auto record = Words(16, {{3, chair}});
        info.MarkChairStarted(record.data(), record.size());
    }
    // A chair number outside 0 to 7 must be refused before it is used as an index, or the bit
    // would be written outside the status words. 8 is the first such value past the end.
    for (const int32_t bad : {-1, 8, 1000000}) {
        const auto record = Words(16, {{3, bad}});
        info.MarkChairStarted(record.data(), record.size());
    }
    // Twelve bytes end just before word 3, so this record holds no chair at all. Had the missing
    // word been taken as zero, chair 0 would be marked from it.
    const auto shortRecord = Words(12, {});
    info.MarkChairStarted(shortRecord.data(), shortRecord.size());
    EXPECT_EQ(info.IsChairStarted(0), 1);
    EXPECT_EQ(info.IsChairStarted(1), 1);
    EXPECT_EQ(info.IsChairStarted(2), 0);
    EXPECT_EQ(info.IsChairStarted(7), 1);
    EXPECT_EQ(info.IsChairStarted(8), 0);
    EXPECT_EQ(info.IsChairStarted(-1), 0);

    const auto start = Words(kGameStartDataSize, {{15, 0x2001}});
    ASSERT_TRUE(info.SetStartData(start.data(), start.size()));
    for (int32_t chair = 0; chair < 8; ++chair) {
        EXPECT_EQ(info.IsChairStarted(chair), 0) << chair;
    }
    // Chair 1's word sits at byte 24, which is 20 + 4 * 1. The new start data removes the started
    // bit only, so the 0x5 written at the top comes back exactly, and the force-quit count and
    // time also outlive the change of hand.
    EXPECT_EQ(ReadI32Le(info.GetEnterTableRecord() + 24), 0x5);
    EXPECT_EQ(info.GetForceQuitCount(), 1);
    EXPECT_EQ(info.GetForceQuitTime(), 1234u);
}

TEST(GameInfoEx, ShortRecordsChangeNothing) {
    CGameInfoEx info;
    const auto start = Words(kGameStartDataSize, {{15, 0x101}, {40, 2}});
    ASSERT_TRUE(info.SetStartData(start.data(), start.size()));
    const auto result = Words(kResultDataSize, {{0, 55}});
    ASSERT_TRUE(info.SetResultData(result.data(), result.size()));
    EXPECT_EQ(info.GetStatus(), 0u) << "a stored result ends the hand";
    EXPECT_EQ(ReadI32Le(info.GetResultData()), 55);

    // Storing the result has just set the status to 0, so a running status is put back. Otherwise
    // a refused result that still ended the hand would go unnoticed.
    info.SetStatus(0x101);
    EXPECT_FALSE(info.SetStartData(start.data(), start.size() - 1));
    EXPECT_FALSE(info.SetResultData(result.data(), result.size() - 1));
    std::vector<uint8_t> table(kGameTableInfoSize - 1, 0);
    EXPECT_FALSE(info.SetTableInfo(table.data(), table.size()));
    const auto config = Words(kDoubleConfigSize - 1, {{0, 1}});
    EXPECT_FALSE(info.SetDoubleConfig(config.data(), config.size()));
    // The size is right here and only the pointer is null, so the length check alone is not enough
    // to refuse it.
    EXPECT_FALSE(info.SetStartData(nullptr, kGameStartDataSize));
    EXPECT_EQ(info.GetStatus(), 0x101u);
    // Accepted start data would have cleared the result, so the surviving 55 shows that a refused
    // record has no side effects either.
    EXPECT_EQ(ReadI32Le(info.GetResultData()), 55);
    EXPECT_EQ(info.GetDoubleMode(), 0);
}

TEST(GameInfoEx, StartDataClearsTheResultAndResetRestoresAnEmptyHand) {
    CGameInfoEx info;
    const auto result = Words(kResultDataSize, {{10, 9}});
    ASSERT_TRUE(info.SetResultData(result.data(), result.size()));
    const auto start = Words(kGameStartDataSize, {{8, 3}, {15, 0x2001}});
    ASSERT_TRUE(info.SetStartData(start.data(), start.size()));
    // Word 10 starts at byte 40. The 9 stored there belongs to the previous hand and must not show
    // up in the new one.
    EXPECT_EQ(ReadI32Le(info.GetResultData() + 40), 0);
    EXPECT_EQ(info.GetGameNumber(), 3);
    info.ResetGameState();
    EXPECT_EQ(info.GetGameNumber(), 0);
    EXPECT_EQ(info.GetTableInfo()->nLastThrowChair, -1);
    // An empty card slot is -1, since 0 is a valid card id and a zeroed slot would look like a
    // card in the hand.
    EXPECT_EQ(info.GetStartData()->nCards[0], -1);
}

TEST(GameInfoEx, DoubleConfigIsCopiedWhole) {
    CGameInfoEx info;
    const auto config = Words(kDoubleConfigSize, {{0, 2}, {1, 15}, {2, 77}, {9, -4}});
    ASSERT_TRUE(info.SetDoubleConfig(config.data(), config.size()));
    EXPECT_EQ(info.GetDoubleMode(), 2);
    EXPECT_EQ(info.GetDoubleConfig().nDoubleSeconds, 15);
    // nWord8 starts at byte 8 and is therefore word 2, while nReserved24 starts at byte 24, word
    // 6, so its element 3 is word 9, the last of the 40 bytes. Checking that one shows that the
    // copy reaches the end of the record.
    EXPECT_EQ(info.GetDoubleConfig().nWord8, 77);
    EXPECT_EQ(info.GetDoubleConfig().nReserved24[3], -4);
}

}  // namespace
