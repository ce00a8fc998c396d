// Byte layouts of the unit, throw and hand records and their codecs.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "comm/LittleEndian.h"
#include "table/CardUnits.h"
#include "table/common/dume/GameTableInfo.h"

namespace {

// The word is read as signed, so an empty card slot stored as 0xFFFFFFFF compares equal to -1.
int32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    return ReadI32Le(bytes.data() + offset);
}

// Slots below cardCount get the ids 100, 101 and so on, and the rest get -1, so SampleThrow(3)
// holds 100, 101, 102 and then -1. Fields not set here stay zero from the braces, which the offset
// test relies on for words 16, 24 and 44.
_tagCARDS_THROW SampleThrow(int32_t cardCount) {
    _tagCARDS_THROW t{};
    t.nUserId = 1001;
    t.nRoomId = 7;
    t.nTableNo = 12;
    t.nChairNo = 2;
    t.nNextChair = 1;
    t.nNextSeconds = 19;
    t.unit.nType = kCardPairStraight;
    t.unit.nBeatMask = kCardPairStraight;
    t.unit.nValue = 3003;
    t.unit.nCardCount = cardCount;
    for (int32_t i = 0; i < kUnitCardSlots; ++i) {
        t.unit.nCards[i] = i < cardCount ? 100 + i : -1;
    }
    return t;
}

TEST(CardsThrowRecord, FieldsAtTheirOffsets) {
    const _tagCARDS_THROW t = SampleThrow(6);
    // The 0xEE fill makes a word the writer skips read as nonzero, so the zeros expected below
    // must really have been written.
    std::vector<uint8_t> bytes(kCardsThrowWireSize, 0xEE);
    WriteCardsThrow(t, bytes.data());
    EXPECT_EQ(WordAt(bytes, 0), 1001);
    EXPECT_EQ(WordAt(bytes, 12), 2);
    EXPECT_EQ(WordAt(bytes, 16), 0);
    EXPECT_EQ(WordAt(bytes, 20), 1);
    EXPECT_EQ(WordAt(bytes, 24), 0);
    EXPECT_EQ(WordAt(bytes, 28), 19);
    EXPECT_EQ(WordAt(bytes, 44), 0);
    EXPECT_EQ(WordAt(bytes, 48), kCardPairStraight);
    EXPECT_EQ(WordAt(bytes, 56), 3003);
    EXPECT_EQ(WordAt(bytes, 60), 6);
    EXPECT_EQ(WordAt(bytes, 64), 100);
    EXPECT_EQ(WordAt(bytes, 64 + 4 * 5), 105);
    EXPECT_EQ(WordAt(bytes, 64 + 4 * 6), -1);
    EXPECT_EQ(WordAt(bytes, 316), -1);
    // A request needs the 64 bytes ahead of the cards plus four for each card held, here 88 bytes,
    // not the full record.
    EXPECT_EQ(CardsThrowRequestSize(t), 64u + 24u);

    _tagCARDS_THROW back{};
    ASSERT_TRUE(ReadCardsThrow(bytes.data(), bytes.size(), back));
    // Comparing whole structs also covers fields without an offset check above, such as nRoomId
    // and nTableNo.
    EXPECT_EQ(std::memcmp(&back, &t, sizeof(t)), 0);
}

TEST(CardsThrowRecord, ARequestCutAfterItsCards) {
    const _tagCARDS_THROW t = SampleThrow(3);
    std::vector<uint8_t> bytes(kCardsThrowWireSize);
    WriteCardsThrow(t, bytes.data());
    _tagCARDS_THROW back{};
    // Three cards make a request of 64 + 12 = 76 bytes. Since back starts zeroed, the -1 expected
    // in slots 3 and 63 has to come from the reader.
    ASSERT_TRUE(ReadCardsThrow(bytes.data(), CardsThrowRequestSize(t), back));
    EXPECT_EQ(back.unit.nCards[2], 102);
    EXPECT_EQ(back.unit.nCards[3], -1);
    EXPECT_EQ(back.unit.nCards[63], -1);
}

TEST(CardsThrowRecord, RefusesWhatDoesNotFit) {
    std::vector<uint8_t> bytes(kCardsThrowWireSize);
    WriteCardsThrow(SampleThrow(6), bytes.data());
    _tagCARDS_THROW back = SampleThrow(1);
    const _tagCARDS_THROW untouched = back;
    // 63 bytes stop one short of the part that precedes the cards; the next call passes 84 bytes
    // where six cards need 88.
    EXPECT_FALSE(ReadCardsThrow(bytes.data(), 63, back));
    EXPECT_FALSE(ReadCardsThrow(bytes.data(), 64 + 4 * 5, back));  // six cards claimed
    for (const int32_t count : {-1, 65}) {
        // Offset 60 is the card count. The whole buffer is passed, so only the count can cause the
        // refusal: -1 and 65 lie just outside the 0 to 64 that the slots allow.
        WriteU32Le(bytes.data() + 60, static_cast<uint32_t>(count));
        EXPECT_FALSE(ReadCardsThrow(bytes.data(), bytes.size(), back));
    }
    // A refused read must leave its output as it was. back began as a one-card throw, unlike the
    // six-card bytes, so a partly stored result would show.
    EXPECT_EQ(std::memcmp(&back, &untouched, sizeof(back)), 0);
}

TEST(CardsUnitRecord, ReaderRefusesACountPastTheSlots) {
    _tagCARDS_UNIT unit = SampleThrow(6).unit;
    std::vector<uint8_t> bytes(kCardsUnitWireSize);
    WriteCardsUnit(unit, bytes.data());
    _tagCARDS_UNIT back{};
    ASSERT_TRUE(ReadCardsUnit(bytes.data(), bytes.size(), back));
    EXPECT_EQ(std::memcmp(&back, &unit, sizeof(unit)), 0);
    // A bare unit has to arrive at full size: one byte less is refused although all six cards are
    // still present, whereas a throw may be cut after its cards.
    EXPECT_FALSE(ReadCardsUnit(bytes.data(), bytes.size() - 1, back));
    for (const int32_t count : {-1, 65, 1000}) {
        // The count is the fourth word of a unit, so it sits at 12 here and at 48 + 12 = 60 inside
        // a throw.
        WriteU32Le(bytes.data() + 12, static_cast<uint32_t>(count));
        EXPECT_FALSE(ReadCardsUnit(bytes.data(), bytes.size(), back)) << count;
    }
    EXPECT_EQ(std::memcmp(&back, &unit, sizeof(unit)), 0);
}

TEST(GameTableInfoRecord, InitGameData) {
    InitGameData(nullptr);  // nothing to do
    _tagGAME_TABLE_INFO record;
    // Filling the record with junk first proves that the zeros checked below are set by
    // InitGameData and were not there already.
    std::memset(&record, 0x5A, sizeof(record));
    InitGameData(&record);
    EXPECT_EQ(record.nLastThrowChair, -1);
    EXPECT_EQ(record.nLevelRank, 1);
    for (const int32_t card : record.state.nCards) {
        EXPECT_EQ(card, -1);
    }
    for (const GameChairBlock& block : record.chairs) {
        EXPECT_EQ(block.nOperateTime, 20);
        EXPECT_EQ(block.nTimeWord, 0);
    }
    // The unit on the table starts with zeros in its slots, unlike the hand cards in state, which
    // start at -1.
    EXPECT_EQ(record.unitOnTable.nCards[0], 0);
    EXPECT_EQ(record.cards[51].nCardId, 0);
    EXPECT_EQ(record.nBlackDigFactor, 0);
}

TEST(GameTableInfoRecord, EveryWordAtItsOffset) {
    // Each 32-bit word holds its own offset; the id text its byte index.
    std::vector<uint8_t> pattern(kGameTableInfoSize);
    for (size_t i = 0; i < 32; ++i) {
        pattern[i] = static_cast<uint8_t>('a' + i % 26);
    }
    pattern[31] = 0;
    for (size_t offset = 32; offset < kGameTableInfoSize; offset += 4) {
        WriteU32Le(pattern.data() + offset, static_cast<uint32_t>(offset));
    }
    // Offset 220 would otherwise hold 220 as its card count, more than the 64 slots, and the
    // reader would refuse the record.
    WriteU32Le(pattern.data() + 208 + 12, 64);  // a unit card count that fits
    _tagGAME_TABLE_INFO record;
    ASSERT_TRUE(ReadGameTableInfo(pattern.data(), pattern.size(), record));
    EXPECT_STREQ(record.state.szGameId, "abcdefghijklmnopqrstuvwxyzabcde");
    EXPECT_EQ(record.state.nGameBoutIndex, 32);
    EXPECT_EQ(record.state.nBankerChair, 52);
    EXPECT_EQ(record.state.nStatus, 60);
    EXPECT_EQ(record.state.nHandSize, 76);
    EXPECT_EQ(record.state.nCards[0], 80);
    EXPECT_EQ(record.state.nBid, 160);
    EXPECT_EQ(record.state.nBottomCards[3], 176);
    EXPECT_EQ(record.state.nPhase, 180);
    EXPECT_EQ(record.state.nTurnSeconds, 188);
    EXPECT_EQ(record.state.nTableWordCopy, 200);
    EXPECT_EQ(record.nLastThrowChair, 204);
    EXPECT_EQ(record.unitOnTable.nType, 208);
    EXPECT_EQ(record.unitOnTable.nCards[63], 476);
    EXPECT_EQ(record.nDealtCount, 480);
    EXPECT_EQ(record.nLevelRank, 484);
    EXPECT_EQ(record.nChairFlags[7], 516);
    EXPECT_EQ(record.cards[0].nCardId, 520);
    EXPECT_EQ(record.cards[0].nState, 536);
    EXPECT_EQ(record.cards[51].nThrowCount, 2180);
    EXPECT_EQ(record.nBombCount, 2188);
    EXPECT_EQ(record.nRecentResults[0][0], 2192);
    // The results lie row by row, 30 words to a row: 2192 + 4 * (7 * 30 + 29) = 3148.
    EXPECT_EQ(record.nRecentResults[7][29], 3148);
    EXPECT_EQ(record.nRecentTotals[0], 3152);
    EXPECT_EQ(record.nBlackDigFactor, 3196);
    EXPECT_EQ(record.chairs[0].nTimeWord, 3200);
    EXPECT_EQ(record.chairs[2].nDoubleFactor, 3340);
    EXPECT_EQ(record.nReserved3344[3], 3356);

    std::vector<uint8_t> written(kGameTableInfoSize);
    WriteGameTableInfo(record, written.data());
    // The round trip covers the words not named above too: no pattern word from 32 on is zero, so
    // one the writer left out would differ.
    EXPECT_EQ(written, pattern);
}

TEST(GameTableInfoRecord, ReaderRefusesAndTerminates) {
    std::vector<uint8_t> bytes(kGameTableInfoSize);
    _tagGAME_TABLE_INFO record;
    InitGameData(&record);
    WriteGameTableInfo(record, bytes.data());
    EXPECT_FALSE(ReadGameTableInfo(bytes.data(), bytes.size() - 1, record));
    WriteU32Le(bytes.data() + 208 + 12, 65);
    EXPECT_FALSE(ReadGameTableInfo(bytes.data(), bytes.size(), record));
    // The count is made valid again so that the next read tests the id text alone.
    WriteU32Le(bytes.data() + 208 + 12, 0);
    std::memset(bytes.data(), 'x', 32);  // an id text without its end
    ASSERT_TRUE(ReadGameTableInfo(bytes.data(), bytes.size(), record));
    // The reader puts the terminator in the last of the 32 bytes, giving up the final character.
    EXPECT_EQ(std::strlen(record.state.szGameId), 31u);
}

TEST(GameTableInfoRecord, StartDataIsTheHead) {
    _tagGAME_TABLE_INFO record;
    InitGameData(&record);
    record.state.nHandSize = 16;
    record.state.nCards[0] = 9;
    record.state.nBottomCards[0] = 44;
    std::vector<uint8_t> head(kGameStartDataSize);
    WriteGameStartData(record.state, head.data());
    std::vector<uint8_t> whole(kGameTableInfoSize);
    WriteGameTableInfo(record, whole.data());
    // Only the length of head is compared; the whole record goes on past it with nLastThrowChair
    // at 204.
    EXPECT_TRUE(std::equal(head.begin(), head.end(), whole.begin()));
    EXPECT_EQ(WordAt(head, 76), 16);
    EXPECT_EQ(WordAt(head, 80), 9);
    EXPECT_EQ(WordAt(head, 84), -1);
    EXPECT_EQ(WordAt(head, 164), 44);
    GameTableState state{};
    // 203 bytes are one short, as the last word of the state starts at 200.
    EXPECT_FALSE(ReadGameStartData(head.data(), 203, state));
    ASSERT_TRUE(ReadGameStartData(head.data(), head.size(), state));
    EXPECT_EQ(std::memcmp(&state, &record.state, sizeof(state)), 0);
}

}  // namespace
