// The dig-pit table's hand record on the client: creation on first use,
// resets, the level rank, card entries, dealing, the server ini, the game's
// rules table and the throw check.
#include <filesystem>
#include <string>

#include "platform/Ini.h"
#include "platform/Paths.h"
#include "support/TempDir.h"
#include "table/common/dume/RulesTable.h"
#include "tests/table/cards/CardTestHelpers.h"

namespace {

// Entries in deck order hold the ids 0 .. 51.
void FillDeck(CGameTable& table) {
    _tagGAME_TABLE_INFO* data = table.GameData();
    // Ids follow the index, so in the tests below id modulo 13 picks the rank and id divided by 13
    // the suit: id 0 is D2, id 12 DA, id 15 C4.
    for (int32_t i = 0; i < kDumeDeckCards; ++i) {
        data->cards[i].nCardId = i;
    }
}

TEST(DumeHandRecord, CreatedOnFirstUseAndReinitialisedByReset) {
    auto table = MakeDumeTable();
    EXPECT_EQ(table->GetLevelRank(), 1);
    table->SetLevelRank(5);
    EXPECT_EQ(table->GetLevelRank(), 5);
    // The pointer is kept across both resets, because a reset must reinitialise the record in
    // place. Code that still holds this pointer would otherwise read a dead record.
    _tagGAME_TABLE_INFO* data = table->GameData();
    data->nBombCount = 3;
    data->nLastThrowChair = 2;
    // Reset(0) puts the level rank back to 1 and the bomb count to 0. The last throwing chair goes
    // to -1 and not 0, since 0 is a real chair.
    table->Reset(0);
    EXPECT_EQ(table->GameData(), data);
    EXPECT_EQ(table->GetLevelRank(), 1);
    EXPECT_EQ(data->nBombCount, 0);
    EXPECT_EQ(data->nLastThrowChair, -1);
    EXPECT_EQ(data->chairs[0].nTimeWord, 0);
    // The argument decides the chairs' clocks: after Reset(0) the time word is 0, after Reset(1)
    // it holds the default 20 seconds of the operate time.
    table->Reset(1);
    EXPECT_EQ(data->chairs[0].nTimeWord, 20);
    EXPECT_EQ(data->chairs[2].nOperateTime, 20);
}

TEST(DumeHandRecord, CardEntries) {
    auto table = MakeDumeTable();
    FillDeck(*table);
    // Index 51 is the last entry of the 52-card deck. The indexes just outside, 52 and -1, give
    // null instead of an address beside the array, so callers have to test the result.
    ASSERT_NE(table->GetCardEntry(51), nullptr);
    EXPECT_EQ(table->GetCardEntry(51), &table->GameData()->cards[51]);
    EXPECT_EQ(table->GetCardEntry(52), nullptr);
    EXPECT_EQ(table->GetCardEntry(-1), nullptr);
}

TEST(DumeHandRecord, DealingInDeckOrder) {
    auto table = MakeDumeTable();
    FillDeck(*table);
    // The return value is the id of the next undealt card in deck order, not a success flag: 0 is
    // the first card, and only -1 means that nothing was dealt.
    EXPECT_EQ(table->DealCardToChair(1), 0);
    EXPECT_EQ(table->DealCardToChair(1), 1);
    const CardEntry* entry = table->GetCardEntry(1);
    EXPECT_EQ(entry->nState, kCardInHand);
    EXPECT_EQ(entry->nChair, 1);
    // The rank row is counted up while dealing. Id 0 lands in column 1 and id 1, the 3 of
    // diamonds, in column 2, so the row adds up to the hand count of 2.
    EXPECT_EQ(table->RankRowOf(1)[1], 1);  // the 2 of diamonds
    EXPECT_EQ(table->RankRowOf(1)[2], 1);
    EXPECT_EQ(table->GetHandCount(1), 2);
    // A chair outside the table gets nothing and changes nothing.
    for (const int32_t chair : {-1, 3, 8, 100}) {
        EXPECT_EQ(table->DealCardToChair(chair), -1);
    }
    // The refused chairs must not use up a card. Had one moved the count, the loop below would get
    // id 3 where it expects id 2.
    EXPECT_EQ(table->GameData()->nDealtCount, 2);
    // The other 50 cards go round the chairs by i % 3. The id returned depends only on how many
    // cards were dealt before, not on which chair receives it.
    for (int32_t i = 2; i < kDumeDeckCards; ++i) {
        EXPECT_EQ(table->DealCardToChair(i % 3), i);
    }
    // With 52 cards dealt the deck is used up: even a valid chair gets -1, and the count stays at
    // 52 instead of running past the deck.
    EXPECT_EQ(table->DealCardToChair(0), -1);
    EXPECT_EQ(table->GameData()->nDealtCount, 52);
}

// Each test gets a folder of its own (tests run as parallel processes).
class DumeServerIni : public testing::Test {
protected:
    // The folder is set before a test builds its table, because the ini path is derived from it
    // and the times are read from there.
    void SetUp() override { plat::SetProgramFolder(folder_.string()); }
    // The program folder outlives the fixture object, so it is put back before the temporary
    // folder is destroyed.
    void TearDown() override { plat::SetProgramFolder(""); }
    // This has to be declared before folder_, whose initialiser reads the path: members are
    // constructed in the order of their declaration.
    testing_support::TempDir dir_;
    std::filesystem::path folder_{dir_.path()};
};

TEST_F(DumeServerIni, DefaultsWithoutTheFile) {
    auto table = MakeDumeTable();
    EXPECT_EQ(table->GetServerIniPath(), (folder_ / "DuMeSvr.ini").string());
    EXPECT_EQ(table->OperateTime(), 20);
    EXPECT_EQ(table->HeiWaTime(), 5);
    EXPECT_EQ(table->AuctionBankerTime(), 20);
    EXPECT_EQ(table->FirstThrowTime(), 20);
}

TEST_F(DumeServerIni, TimesOfTheTablesRoomAtEveryReset) {
    auto table = MakeDumeTable();
    const std::string path = table->GetServerIniPath();
    // The key is the room number, and this table's room is -1. Entries under -1 therefore apply to
    // it, while the one under 7 leaves the auction time at its default of 20.
    ASSERT_TRUE(plat::IniWriteString("OperateTime", "-1", "30", path));
    ASSERT_TRUE(plat::IniWriteString("HeiWaTime", "-1", "8", path));
    ASSERT_TRUE(plat::IniWriteString("AuctionBankerTime", "7", "99", path));  // another room
    ASSERT_TRUE(plat::IniWriteString("FirstThrowTime", "-1", "25", path));
    // Writing the file does not change a table that already exists: the 30 seconds take effect
    // with the next Reset.
    EXPECT_EQ(table->OperateTime(), 20);
    table->Reset(0);
    EXPECT_EQ(table->OperateTime(), 30);
    EXPECT_EQ(table->HeiWaTime(), 8);
    EXPECT_EQ(table->AuctionBankerTime(), 20);
    EXPECT_EQ(table->FirstThrowTime(), 25);
}

TEST_F(DumeServerIni, ARoomsOwnTurnSecondsOutlastResetsUntilCleared) {
    auto table = MakeDumeTable();
    ASSERT_TRUE(plat::IniWriteString("OperateTime", "-1", "30", table->GetServerIniPath()));
    // One number overrides all four times. It has to win over both the 30 in the file and the
    // built-in defaults, even though Reset goes through the ini again.
    table->SetTurnSeconds(3);
    table->Reset(1);
    for (int32_t seconds : {table->OperateTime(), table->HeiWaTime(), table->AuctionBankerTime(),
                            table->FirstThrowTime()}) {
        EXPECT_EQ(seconds, 3);
    }
    // Zero means no override. The times return without a further Reset: 30 from the file for the
    // operate time, and the default 5 where the file has no entry.
    table->SetTurnSeconds(0);
    EXPECT_EQ(table->OperateTime(), 30);
    EXPECT_EQ(table->HeiWaTime(), 5);
}

TEST(DumeRulesTable, BuiltOnFirstUseWithTheGameValues) {
    CGameTable& table = DumeRulesTable();
    // Equal addresses show that every caller shares one table, so a change made through this
    // reference would be seen by later users in the same process.
    EXPECT_EQ(&table, &DumeRulesTable());
    EXPECT_EQ(table.ChairCount(), 3);
    EXPECT_EQ(table.GetCardTotal(), 52);
    EXPECT_EQ(table.GetLevelRank(), 1);
    EXPECT_EQ(table.Rules().getRankValue, &DumeGetRankValue);
    EXPECT_EQ(GetRankValue(2, 1), 40);
}

// ---------------------------------------------------------------------------
// The throw check

class DumeThrowCheck : public testing::Test {
protected:
    void SetUp() override {
        FillDeck(*table_);
        // Chair 1 holds the ids 0 .. 19 (D2 .. DA, C2 .. C8), chair 2 the next 16.
        for (int32_t i = 0; i < 20; ++i) {
            table_->DealCardToChair(1);
        }
        for (int32_t i = 0; i < 16; ++i) {
            table_->DealCardToChair(2);
        }
        // Status 0x101 and current chair 1 are preconditions of an accepted throw. With them in
        // place, a refusal in the tests below comes from what the test itself changes.
        table_->SetStatus(0x101);
        table_->SetCurrentChair(1);
        // Built after the dealing, since the recogniser works through the table. Ids 13 apart
        // share a rank: 2 and 15 are both 4s.
        throw_ = ThrowOf({2, 15, 3, 16, 4, 17});  // 44 55 66
    }

    // The unit comes from the table's own recogniser, so type, value and beat mask are what the
    // check expects. The chair is fixed at 1 even when the cards belong to someone else, which
    // lets a test build a well-formed throw from a foreign hand.
    _tagCARDS_THROW ThrowOf(const std::vector<int32_t>& cards) {
        _tagCARDS_THROW t{};
        t.nChairNo = 1;
        const _tagCARDS_UNITS units = Recognise(*table_, cards, kDumeCardKinds);
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns one. With exactly one reading, taking units[0] leaves no choice
        // open.
        EXPECT_EQ(units.nCount, 1);
        t.unit = units.units[0];
        return t;
    }

    std::unique_ptr<CGameTable> table_ = MakeDumeTable();
    _tagCARDS_THROW throw_{};
};

TEST_F(DumeThrowCheck, AcceptsTheTablesOwnReading) {
    EXPECT_EQ(table_->ValidateThrow(throw_), 1);
    // A single ace (id 12) and below it a pair of 3s (ids 1 and 14) show that the check isn't tied
    // to the six-card pair straight.
    EXPECT_EQ(table_->ValidateThrow(ThrowOf({12})), 1);
    EXPECT_EQ(table_->ValidateThrow(ThrowOf({1, 14})), 1);
}

TEST_F(DumeThrowCheck, RefusesMalformedCardLists) {
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to a plain function pointer. Each changes one
        // field of the unit, which ties a refusal to that field.
        void (*spoil)(_tagCARDS_UNIT&);
    };
    const Case cases[] = {
        {"a hole inside the count", [](_tagCARDS_UNIT& u) { u.nCards[2] = -1; }},
        {"a card twice", [](_tagCARDS_UNIT& u) { u.nCards[1] = u.nCards[0]; }},
        {"a card after the count", [](_tagCARDS_UNIT& u) { u.nCards[6] = 5; }},
        {"an id past the deck", [](_tagCARDS_UNIT& u) { u.nCards[0] = 54 + 2; }},
        {"a negative id", [](_tagCARDS_UNIT& u) { u.nCards[0] = -9; }},
        {"count 0", [](_tagCARDS_UNIT& u) { u.nCardCount = 0; }},
        {"count below the cards", [](_tagCARDS_UNIT& u) { u.nCardCount = 5; }},
        {"count 21", [](_tagCARDS_UNIT& u) { u.nCardCount = 21; }},
        {"count past the slots", [](_tagCARDS_UNIT& u) { u.nCardCount = 1000; }},
        {"a negative count", [](_tagCARDS_UNIT& u) { u.nCardCount = -6; }},
        {"another value", [](_tagCARDS_UNIT& u) { u.nValue += 1; }},
        {"a wider beat mask", [](_tagCARDS_UNIT& u) { u.nBeatMask = kDumeCardKinds; }},
        {"another kind", [](_tagCARDS_UNIT& u) { u.nType = kCardStraight; }},
        {"two kinds at once", [](_tagCARDS_UNIT& u) { u.nType |= kCardBomb; }},
        {"no kind", [](_tagCARDS_UNIT& u) { u.nType = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one spoilt field from hiding the next. The untouched
        // throw_ is the one accepted in the test above.
        _tagCARDS_THROW spoilt = throw_;
        c.spoil(spoilt.unit);
        EXPECT_EQ(table_->ValidateThrow(spoilt), 0);
    }
}

TEST_F(DumeThrowCheck, RefusesTheWrongChairStatusOrHand) {
    // The cards and the unit stay valid. Chair 2 is neither the current chair nor the holder of
    // these cards.
    _tagCARDS_THROW other = throw_;
    other.nChairNo = 2;
    EXPECT_EQ(table_->ValidateThrow(other), 0);
    // A card of chair 2 (id 20, the 9 of clubs) in chair 1's throw.
    EXPECT_EQ(table_->ValidateThrow(ThrowOf({7, 20})), 0);
    // This comes last because it changes the table for the rest of the test. The throw is the one
    // accepted under 0x101, so only the status can refuse it.
    table_->SetStatus(0x1);
    EXPECT_EQ(table_->ValidateThrow(throw_), 0);
}

}  // namespace
