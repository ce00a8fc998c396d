// The game's notification layer: the status word's transition for each
// notification, short records dropped with a WARN line, the throw's padding,
// and the notice when a player leaves mid-hand.
#include "game/GameNotifyEx.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "comm/Log.h"
#include "game/DigPitFixture.h"
#include "qoFrameNT/FrameText.h"
#include "table/CardUnits.h"

namespace {

using digpit_fixture::DigPitApp;
using digpit_fixture::Words;

// Builds a whole table-state record as it travels on the wire. InitGameData comes first so that
// empty slots hold their -1 markers, then the status and banker are set, and WriteGameTableInfo
// turns the struct into bytes.
std::vector<uint8_t> TableState(int32_t status) {
    _tagGAME_TABLE_INFO record;
    std::memset(&record, 0, sizeof record);
    InitGameData(&record);
    record.state.nStatus = status;
    record.state.nBankerChair = 1;
    std::vector<uint8_t> bytes(kGameTableInfoSize);
    WriteGameTableInfo(record, bytes.data());
    return bytes;
}

// One row of the status table: what the game holds before, the notification sent, and what must be
// left afterwards. A bid or banker of -7 after the call means that the notification must not touch
// that field.
struct Transition {
    const char* name;
    uint32_t statusBefore;
    int32_t doubleMode;
    uint32_t id;
    std::vector<uint8_t> data;
    uint32_t statusAfter;
    int32_t bid;
    int32_t banker;
    std::vector<std::string> scene;
};

class GameNotifyEx : public ::testing::Test {
protected:
    void SetUp() override {
        auto start = fixture::DefaultStartData().Bytes();
        ASSERT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
        ASSERT_TRUE(app.InitGameData(start.data(), start.size()));
    }
    // Puts the shared app into a known state before each notification. The value -7 is one that no
    // record here carries, so finding it afterwards proves the field was left alone. Both call
    // lists are emptied so that a check sees only the calls of its own notification. Other fields,
    // such as the playing flag and the result, carry over from one step to the next.
    void Prepare(uint32_t status, int32_t doubleMode) {
        app.info.SetStatus(status);
        app.info.SetBidScore(-7);
        app.info.SetBanker(-7);
        app.info.DoubleConfig().nDoubleMode = doubleMode;
        app.scene.calls.clear();
        app.calls.clear();
    }
    // The result is 1 for a handled id even when its record is dropped, so tests must look at the
    // status, the calls or the log to tell the two apart.
    int Send(uint32_t id, const std::vector<uint8_t>& data) {
        return notify.OnNotifyReceived(id, data.data(), data.size());
    }

    fixture::Folders folders;
    DigPitApp app;
    CGameNotifyEx notify;
};

TEST_F(GameNotifyEx, StatusWordFollowsEachNotification) {
    // In start data, word 45 decides what becomes of the 0x2001 sent in word 15. State 0 keeps it,
    // state 1 turns it into 0x11, and state 2 sets the bid to 4 and goes on to 0x4001 if doubling
    // is configured, or to 0x101 if not. The auction result makes the same choice between 0x4001
    // and 0x101, taking the banker from word 0 and the bid from word 1. The last three rows only
    // inform the scene and leave the status as it was.
    const Transition table[] = {
        {"start, black dig open",
         0,
         0,
         211040,
         Words(204, {{13, 1}, {15, 0x2001}, {40, 0}, {45, 0}}),
         0x2001,
         0,
         1,
         {"hand start text"}},
        {"start, black dig declined",
         0,
         1,
         211040,
         Words(204, {{13, 2}, {15, 0x2001}, {45, 1}, {46, 9}}),
         0x11,
         0,
         2,
         {"black dig start 2 declined 9"}},
        {"start, black dig taken, no doubling",
         0,
         0,
         211040,
         Words(204, {{13, 2}, {15, 0x2001}, {45, 2}}),
         0x101,
         4,
         2,
         {"black dig start 2 taken 0"}},
        {"start, black dig taken, doubling",
         0,
         1,
         211040,
         Words(204, {{13, 0}, {15, 0x2001}, {45, 2}}),
         0x4001,
         4,
         0,
         {"black dig start 0 taken 0"}},
        {"auction, no doubling",
         0x11,
         0,
         221168,
         Words(156, {{0, 2}, {1, 3}, {2, 40}, {3, 41}, {4, 42}, {5, 43}, {37, 2}}),
         0x101,
         3,
         2,
         {"auction result 156"}},
        {"auction, doubling",
         0x11,
         2,
         221168,
         Words(156, {{0, 1}, {1, 2}, {2, 40}, {3, 41}, {4, 42}, {5, 43}, {37, 1}}),
         0x4001,
         2,
         1,
         {"auction result 156"}},
        {"doubling finished",
         0x4001,
         1,
         406061,
         Words(16, {{0, 2}}),
         0x101,
         -7,
         -7,
         {"double finished 16"}},
        {"hand over", 0x101, 0, 211080, Words(780, {}), 0, -7, -7, {"hand over 780"}},
        {"table state of a running hand",
         0x2001,
         0,
         211160,
         TableState(0x4001),
         0x4001,
         0,
         1,
         {"reset round", "enter playing"}},
        {"double configuration",
         0x11,
         0,
         406062,
         Words(40, {{0, 1}}),
         0x11,
         -7,
         -7,
         {"info box", "double phase"}},
        {"black-dig choice",
         0x2001,
         0,
         221082,
         Words(20, {{3, 1}, {4, 1}}),
         0x2001,
         -7,
         -7,
         {"black dig result 20"}},
        {"double choice",
         0x4001,
         1,
         406060,
         Words(24, {{3, 1}, {4, 1}}),
         0x4001,
         -7,
         -7,
         {"double result 24"}},
    };
    for (const Transition& t : table) {
        // The double mode is set before sending because the hand start and the auction result read
        // it to choose the next status. The rows share one app, so without this call each would
        // start from the outcome of the row before.
        Prepare(t.statusBefore, t.doubleMode);
        EXPECT_EQ(Send(t.id, t.data), 1) << t.name;
        EXPECT_EQ(app.info.GetStatus(), t.statusAfter) << t.name;
        EXPECT_EQ(app.info.GetBidScore(), t.bid) << t.name;
        EXPECT_EQ(app.info.GetBankerChair(), t.banker) << t.name;
        EXPECT_EQ(app.scene.calls, t.scene) << t.name;
    }
}

TEST_F(GameNotifyEx, HandStartAndEndSetThePlayingFlagAndTheResult) {
    Prepare(0, 0);
    ASSERT_EQ(Send(211040, Words(204, {{8, 12}, {15, 0x2001}})), 1);
    EXPECT_EQ(app.IsPlaying(), 1);
    EXPECT_EQ(app.info.GetGameNumber(), 12);
    // The hand-over record does three things: it clears the playing flag, stores the result, and
    // has the app apply it. The hand start adds nothing to the app's call list, so one entry is
    // expected over both notifications.
    ASSERT_EQ(Send(211080, Words(780, {{0, 31}})), 1);
    EXPECT_EQ(app.IsPlaying(), 0);
    EXPECT_EQ(ReadI32Le(app.info.GetResultData()), 31);
    EXPECT_EQ(app.calls, std::vector<std::string>{"apply result 780"});
}

TEST_F(GameNotifyEx, AuctionResultSetsTheBankerTurnAndBottom) {
    Prepare(0x11, 0);
    // The banker in word 0 is chair 1 and the turn in word 37 is chair 2. They differ on purpose:
    // a handler that simply gave the turn to the banker would leave 1 as the current chair.
    ASSERT_EQ(
        Send(221168, Words(156, {{0, 1}, {1, 3}, {2, 40}, {3, 41}, {4, 42}, {5, 43}, {37, 2}})), 1);
    EXPECT_EQ(app.info.GetCurrentChair(), 2);
    const GameTableState& start = *app.info.GetStartData();
    EXPECT_EQ(std::vector<int32_t>(start.nBottomCards, start.nBottomCards + 4),
              (std::vector<int32_t>{40, 41, 42, 43}));
}

TEST_F(GameNotifyEx, RandomTableStartDataStartsTheHand) {
    Prepare(0, 0);
    const auto start = Words(204, {{13, 1}, {15, 0x2001}, {45, 1}});
    // Start data that comes with a random table goes through the same steps as notification
    // 211040: state 1 in word 45 turns the sent 0x2001 into 0x11, and the playing flag is set.
    notify.OnRandomTableLoaded(start.data(), start.size());
    EXPECT_EQ(app.info.GetStatus(), 0x11u);
    EXPECT_EQ(app.IsPlaying(), 1);
    // The first 100 of the 204 bytes are not a whole record, so the hand that has already started
    // must keep its status.
    notify.OnRandomTableLoaded(start.data(), 100);
    EXPECT_EQ(app.info.GetStatus(), 0x11u);
}

TEST_F(GameNotifyEx, MatchClientRefreshesItsMatchListOnTheTableState) {
    app.match = 1;
    Prepare(0, 0);
    // For a match client the table state also makes the app refresh its match list. This comes in
    // addition to the normal handling, so the status is still taken from the record.
    ASSERT_EQ(Send(211160, TableState(0x101)), 1);
    EXPECT_EQ(app.calls, std::vector<std::string>{"match list"});
    EXPECT_EQ(app.info.GetStatus(), 0x101u);
}

TEST_F(GameNotifyEx, ShortRecordsAreDroppedWithAWarning) {
    JorLogInit("Game", 0);
    // The smallest length at which each notification is accepted. The loop sends one byte less,
    // which is the closest a record can come while still having to be dropped.
    const struct {
        uint32_t id;
        size_t need;
    } records[] = {{211040, 204}, {211080, 780}, {211160, 3360}, {221082, 20},
                   {221168, 156}, {406060, 24},  {406061, 16},   {406062, 40}};
    for (const auto& r : records) {
        Prepare(0x2001, 0);
        // The filler is not zero, so a handler that read fields from the short record would leave
        // a visibly wrong bid or status behind.
        std::vector<uint8_t> data(r.need - 1, 0x11);
        EXPECT_EQ(Send(r.id, data), 1) << r.id;
        EXPECT_EQ(notify.OnNotifyReceived(r.id, nullptr, 0), 1) << r.id;
        EXPECT_EQ(app.info.GetStatus(), 0x2001u) << r.id;
        EXPECT_EQ(app.info.GetBidScore(), -7) << r.id;
        EXPECT_TRUE(app.scene.calls.empty()) << r.id;
        EXPECT_TRUE(app.calls.empty()) << r.id;
    }
    // A table state whose unit on the table claims more cards than it holds.
    auto table = TableState(0x101);
    // The unit on the table starts at byte 208 and its card count is 12 bytes further on. The
    // record has its full length, so only a check of the count itself can refuse it, and without
    // one a reader would run past the unit's card array.
    WriteU32Le(table.data() + 208 + 12, 1000);
    Prepare(0x2001, 0);
    EXPECT_EQ(Send(211160, table), 1);
    EXPECT_EQ(app.info.GetStatus(), 0x2001u);
    EXPECT_TRUE(app.scene.calls.empty());
    // The log is closed before its file is read, so that the lines written above can be found in
    // it.
    JorLogTerm();
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(folders.dir.path())) {
        if (entry.path().extension() == ".log") {
            log += folders.dir.Read(entry.path().filename().string());
        }
    }
    for (const auto& r : records) {
        EXPECT_NE(log.find("[WARN]"), std::string::npos);
        // The line names both the id and the length received, for example "notification 211040 of
        // 203 bytes dropped". The lengths differ between the ids, so each record has to have left
        // its own line.
        EXPECT_NE(log.find("notification " + std::to_string(r.id) + " of " +
                           std::to_string(r.need - 1) + " bytes dropped"),
                  std::string::npos)
            << r.id;
    }
    EXPECT_NE(log.find("notification 211160 dropped: a malformed table state"), std::string::npos);
}

// Card ids come from the server: a record naming a card outside the pack is
// dropped whole before anything reads it.
TEST_F(GameNotifyEx, CardsOutsideThePackAreDroppedWhereTheyEnter) {
    JorLogInit("Game", 0);
    // The pack's ids run from 0 to 51, and -1 stands for a hidden card. 52 and -2 are thus the
    // nearest wrong values on either side, and the two extremes catch a check that overflows or
    // looks at one end only.
    for (const int32_t bad : {52, 54, 1000, -5, -2, INT32_MAX, INT32_MIN}) {
        // A throw of a single.
        Prepare(0x101, 0);
        // Word 15 is the unit's card count and word 16 its first card, so these 68 bytes end right
        // after the single bad card.
        ASSERT_EQ(Send(221170, Words(68, {{3, 1}, {5, 2}, {12, 1}, {15, 1}, {16, bad}})), 1);
        EXPECT_TRUE(app.scene.thrown.empty()) << bad;
        // The bottom cards of the auction result.
        Prepare(0x11, 0);
        // Three of the four bottom cards are good. One bad id is enough to drop the record, so
        // neither the bid nor the banker nor the scene changes.
        ASSERT_EQ(Send(221168, Words(156, {{0, 1}, {2, 40}, {3, bad}, {4, 42}, {5, 43}})), 1);
        EXPECT_EQ(app.info.GetStatus(), 0x11u) << bad;
        EXPECT_TRUE(app.scene.calls.empty()) << bad;
        // The own cards of the start data.
        Prepare(0, 0);
        ASSERT_EQ(Send(211040, Words(204, {{15, 0x2001}, {20, 3}, {21, bad}})), 1);
        // Prepare does not reset this flag, so it is still 0 only because none of the start
        // records in this loop was accepted.
        EXPECT_EQ(app.IsPlaying(), 0) << bad;
        // A card entry of the table state.
        auto table = TableState(0x101);
        // The card entries start at byte 520 and take 32 bytes each, so this changes the eighth
        // one, at byte 744. Using a later entry shows that the check does not stop at the first.
        WriteU32Le(table.data() + 520 + 32 * 7, uint32_t(bad));
        Prepare(0x2001, 0);
        ASSERT_EQ(Send(211160, table), 1);
        EXPECT_EQ(app.info.GetStatus(), 0x2001u) << bad;
        EXPECT_TRUE(app.scene.calls.empty()) << bad;
    }
    // A record one word short of the scene's reading: its missing bytes
    // would be read as card 0.
    Prepare(0x11, 0);
    ASSERT_EQ(Send(221168, Words(155, {{0, 1}, {2, 40}, {3, 41}, {4, 42}, {5, 43}})), 1);
    EXPECT_EQ(app.info.GetStatus(), 0x11u);
    EXPECT_TRUE(app.scene.calls.empty());
    // Hidden cards (-1) are no fault.
    Prepare(0x101, 0);
    // The highest valid id and a hidden card together: both pass the check, and the 72 bytes reach
    // the scene padded to the full 320.
    ASSERT_EQ(Send(221170, Words(72, {{3, 1}, {5, 2}, {12, 2}, {15, 2}, {16, 51}, {17, -1}})), 1);
    EXPECT_EQ(app.scene.thrown.size(), 320u);
    JorLogTerm();
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(folders.dir.path())) {
        if (entry.path().extension() == ".log") {
            log += folders.dir.Read(entry.path().filename().string());
        }
    }
    for (const char* id : {"221170", "221168", "211040", "211160"}) {
        EXPECT_NE(log.find(std::string("notification ") + id + " dropped: cards outside the pack"),
                  std::string::npos)
            << id;
    }
}

TEST_F(GameNotifyEx, AShortThrowIsPaddedToAWholeRecord) {
    // The lengths cover nothing at all, a part of the fixed fields, two cards, exactly one record,
    // and 80 bytes too many.
    for (const size_t length : {size_t(0), size_t(20), size_t(72), size_t(320), size_t(400)}) {
        Prepare(0x101, 0);
        std::vector<uint8_t> data(length, 0);
        for (size_t i = 0; i + 4 <= length; i += 4) {
            // Each word holds its index plus one, so a shifted copy would show. The values also
            // pass the card check: word 15 gives a count of 16, and the cards from word 16 on are
            // 17, 18 and so forth up to 32, all inside the pack.
            WriteU32Le(data.data() + i, uint32_t(i / 4 + 1));
        }
        ASSERT_EQ(Send(221170, data), 1) << length;
        ASSERT_EQ(app.scene.thrown.size(), 320u) << length;
        // The expected record is built in the order that matters: all zero, then the unit cleared
        // so that its card ids are -1, then the sent bytes on top. Clearing the unit last would
        // wipe cards that were sent.
        _tagCARDS_THROW expected{};
        ClearUnit(expected.unit);
        // An empty vector may return a null data pointer, which must not be passed to memcpy even
        // for zero bytes.
        if (length > 0) {
            std::memcpy(&expected, data.data(), std::min<size_t>(length, 320));
        }
        EXPECT_EQ(std::memcmp(app.scene.thrown.data(), &expected, 320), 0) << length;
    }
    // Nothing sent past the head: every card id is -1, every other byte zero.
    Prepare(0x101, 0);
    // Sixteen bytes are words 0 to 3, so the chair in word 3 is the last field sent. The next
    // chair and the card count come from the padding and read 0.
    ASSERT_EQ(Send(221170, Words(16, {{3, 1}})), 1);
    _tagCARDS_THROW record;
    std::memcpy(&record, app.scene.thrown.data(), sizeof record);
    EXPECT_EQ(record.nChairNo, 1);
    EXPECT_EQ(record.nNextChair, 0);
    EXPECT_EQ(record.unit.nCardCount, 0);
    for (const int32_t card : record.unit.nCards) {
        EXPECT_EQ(card, -1);
    }
}

TEST_F(GameNotifyEx, CardGameIdsReachTheSceneThroughThisLayer) {
    Prepare(0x101, 0);
    // Besides telling the scene, this notification marks the chair's started bit in the game info,
    // again from word 3 of the record.
    EXPECT_EQ(Send(201160, Words(16, {{3, 1}})), 1);
    EXPECT_EQ(app.info.IsChairStarted(1), 1);
    EXPECT_EQ(Send(211240, Words(4, {{0, 1002}})), 1);
    EXPECT_EQ(Send(223100, Words(56, {})), 1);
    EXPECT_EQ(Send(229500, Words(24, {})), 1);
    EXPECT_EQ(Send(211920, Words(64, {})), 1);
    EXPECT_EQ(app.scene.calls, (std::vector<std::string>{"started 1", "offline 1002", "pass 56",
                                                         "game message 24", "qr code 64"}));
}

TEST_F(GameNotifyEx, APlayerWhoLeftEndsTheHandWithANotice) {
    // Taken from the app instead of being written out, so the expected texts follow whatever title
    // the start data gives chair 0.
    const std::string title = app.GetPlayerTitleByChair(0);
    struct Case {
        std::vector<uint8_t> data;
        std::vector<std::string> calls;
    };
    // Words 5 and 6 hold the score and the silver, and the text shows them negated: 12 appears as
    // -12 and -12 as 12. INT32_MIN has to appear as 2147483648, which does not fit in 32 bits, so
    // the sign must be turned in a wider type. With words 2, 5 and 6 at zero the plain wording is
    // used. A 20-byte record ends before word 5, so the player still leaves and the window still
    // comes to front, but no notice is shown.
    const Case cases[] = {
        {Words(28, {{1, 0}, {2, 1}, {5, 12}, {6, 300}}),
         {"player left", "to front",
          FormatString("%s 已经强行退出，游戏结束。(扣除-300两,-12分)", title.c_str()) +
              "|10|48|qof抱歉"}},
        {Words(28, {{1, 0}, {2, 1}, {5, -12}, {6, INT32_MIN}}),
         {"player left", "to front",
          FormatString("%s 已经强行退出，游戏结束。(扣除2147483648两,12分)", title.c_str()) +
              "|10|48|qof抱歉"}},
        {Words(28, {{1, 0}}),
         {"player left", "to front",
          FormatString("%s 已经离开，游戏结束。", title.c_str()) + "|10|48|qof抱歉"}},
        {Words(20, {{1, 0}}), {"player left", "to front"}},
    };
    for (const Case& c : cases) {
        Prepare(0x101, 0);
        EXPECT_EQ(Send(211000, c.data), 1);
        EXPECT_EQ(app.calls, c.calls);
    }
}

}  // namespace
