// The readers against the records the game server's table writes: the start
// data and table state of a dealt hand, as a client at chair 1 gets them.
#include <gtest/gtest.h>

#include "game/DigPitFixture.h"
#include "game/GameNotifyEx.h"
#include "table/cards/DumeServerHelpers.h"

namespace {

// Deals one hand on a server table and feeds the records that table writes to the client's reader.
// Afterwards app.info holds what the reader stored and app.scene.calls what it asked of the scene.
class ServerRecords : public ::testing::Test {
protected:
    void SetUp() override {
        hand.Deal(DeckFor({}));
        // Dropped so that a test sees only the scene calls caused by the record it feeds in.
        app.scene.calls.clear();
    }
    std::vector<uint8_t> StartData() {
        std::vector<uint8_t> bytes(kGameStartDataSize);
        // EXPECT, not ASSERT: a failing ASSERT returns without a value, which does not compile in
        // a function that returns the bytes.
        EXPECT_EQ(hand.table->FillStartData(bytes.data(), int32_t(bytes.size()), 1, 0), 1);
        return bytes;
    }
    std::vector<uint8_t> TableInfo() {
        std::vector<uint8_t> bytes(kGameTableInfoSize);
        EXPECT_EQ(hand.table->FillTableInfo(bytes.data(), int32_t(bytes.size()), 1, 0), 1);
        return bytes;
    }

    fixture::Folders folders;
    digpit_fixture::DigPitApp app;
    CGameNotifyEx notify;
    DumeServerHand hand;
};

TEST_F(ServerRecords, ADealtHandOpensTheBlackDig) {
    const auto start = StartData();
    ASSERT_EQ(notify.OnNotifyReceived(211040, start.data(), start.size()), 1);
    EXPECT_EQ(app.info.GetStatus(), uint32_t(hand.table->Status()));
    EXPECT_NE(app.info.GetStatus() & kStatusBlackDig, 0u);
    EXPECT_EQ(app.info.GetBankerChair(), hand.table->GetCurrentChair());
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"hand start text"});
}

TEST_F(ServerRecords, TheTableStateOfARunningHandIsKeptWhole) {
    const auto info = TableInfo();
    ASSERT_EQ(notify.OnNotifyReceived(211160, info.data(), info.size()), 1);
    EXPECT_EQ(app.scene.calls, (std::vector<std::string>{"reset round", "enter playing"}));
    _tagGAME_TABLE_INFO expected;
    ASSERT_TRUE(ReadGameTableInfo(info.data(), info.size(), expected));
    // The expected copy is read straight from the same bytes, so this proves that the notify path
    // stores the record unchanged. Comparing raw memory covers the fields that no line here names.
    EXPECT_EQ(std::memcmp(app.info.GetTableInfo(), &expected, sizeof expected), 0);
    EXPECT_EQ(app.info.GetTableInfo()->chairs[1].nCardsLeft, 16);
}

}  // namespace
