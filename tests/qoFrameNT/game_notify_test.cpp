// The notification dispatch: every id reaches its handler, malformed records
// of every handled id are dropped without harm, and the handlers' rules.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameNotifyIds.h"
#include "qoFrameNT/SceneFixture.h"

namespace {

using fixture::PutI32;
using fixture::PutText;

// Notes the handler each id reaches instead of running it.
class RoutingNotify : public CSKGameNotify {
public:
// Expands to one override per entry of the two id lists, which notes its own name as text. The
// override keyword makes a list entry without a matching virtual handler a compile error.
#define DIGPIT_RECORD_HANDLER(id, name)     \
    void name(const NotifyData&) override { \
        reached.push_back(#name);           \
    }
    DIGPIT_FRAMEWORK_NOTIFICATIONS(DIGPIT_RECORD_HANDLER)
    DIGPIT_CARD_GAME_NOTIFICATIONS(DIGPIT_RECORD_HANDLER)
#undef DIGPIT_RECORD_HANDLER
    std::vector<std::string> reached;
};

// Keeps the ids apart from the header's lists. A number changed there by accident then disagrees
// with this table instead of changing along with it.
struct Route {
    uint32_t id;
    const char* handler;
};

// The server's ids and their handlers, written out on their own.
const Route kRoutes[] = {
    {60031, "OnSystemText"},         {201200, "OnPlayerCalled"},
    {201210, "OnChatFromPlayer"},    {201212, "OnLeaveRequest"},
    {201213, "OnLeaveAnswered"},     {210530, "OnMessageBox"},
    {211000, "OnServerClose"},       {211010, "OnPlayerLeft"},
    {211011, "OnPlayerEntered"},     {211020, "OnLookerLeft"},
    {211025, "OnHallForward"},       {211028, "OnRandomTable"},
    {211030, "OnPlayerValues"},      {211110, "OnSilverShort"},
    {211120, "OnPlayerNotSeated"},   {211130, "OnScoreShort"},
    {211132, "OnScoreOverLimit"},    {211134, "OnTotalRoundsOver"},
    {211136, "OnTableRoundsOver"},   {211137, "OnOutOfHours"},
    {211138, "OnServerText"},        {211150, "OnMatchRound"},
    {211170, "OnScoreList"},         {211190, "OnMatchOver"},
    {211191, "OnMatchRank2"},        {211199, "OnMatchBegin"},
    {211200, "OnTableChat"},         {211201, "OnMatchSystemCancel"},
    {211202, "OnMatchNotify211202"}, {211203, "OnSignUpOK"},
    {211204, "OnWithdrawn"},         {211205, "OnSignUpFailed"},
    {211206, "OnWithdrawFailed"},    {211210, "OnEliminationFull"},
    {211220, "OnMatchProgress"},     {211230, "OnGameTimeout"},
    {211241, "OnUserDetail"},        {211242, "OnMatchCountdown"},
    {211243, "OnMatchText"},         {211400, "OnAdvertText"},
    {211410, "OnSessionEnded"},      {211430, "OnCharacterChanged"},
    {211440, "OnPlayerFlag"},        {211510, "OnPlayerScore"},
    {211600, "OnPlayerSilverValue"}, {211601, "OnPlayerPointsValue"},
    {211700, "OnNewTable"},          {211800, "OnIdleRounds"},
    {211900, "OnMemberAmulet"},      {211910, "OnPlayerNames"},
    {211920, "OnMainGameNotice"},    {211930, "OnUserValue"},
    {211931, "OnUserValueEx"},       {214100, "OnLotteryState"},
    {214101, "OnLotteryState2"},     {214102, "OnLotteryResult"},
    {214103, "OnLotteryBroadcast"},  {214110, "OnTaskRewardFailed"},
    {201160, "OnPlayerStarted"},     {211240, "OnPlayerOffline"},
    {211300, "OnTableReset"},        {221165, "OnClockToChair"},
    {221168, "OnClockToCurrent"},    {221170, "OnCardsThrown"},
    {223100, "OnPlayerPass"},        {229500, "OnGameMessage"},
    {229550, "OnLookCardsAsk"},      {229570, "OnLookCardsAnswer"},
    {229580, "OnShowCards"},
};

TEST(GameNotifyRoutes, EachIdReachesItsHandler) {
    fixture::Folders folders;
    fixture::TestApp app;
    for (const Route& route : kRoutes) {
        // A new object for each id, so exactly one name may be recorded and a handler calling
        // another by mistake would show.
        RoutingNotify notify;
        // The result 1 means that the id is known. The empty body is enough, since the recording
        // handlers do not read it.
        EXPECT_EQ(notify.OnNotifyReceived(route.id, nullptr, 0), 1) << route.id;
        EXPECT_EQ(notify.reached, std::vector<std::string>{route.handler}) << route.id;
    }
    RoutingNotify notify;
    // 211001 lies between handled ids but has no handler: the result is 0 and nothing is called.
    EXPECT_EQ(notify.OnNotifyReceived(211001, nullptr, 0), 0);
    EXPECT_TRUE(notify.reached.empty());
}

// Bodies of every length up to beyond the largest record a handler reads,
// each in a block of exactly that size, in three fillings: zeros, all bits
// set, and small words (chairs and counts that pass the first checks).
TEST(GameNotifyRoutes, TruncatedBodiesOfEveryHandledIdAreDropped) {
    fixture::Folders folders;
    fixture::SceneApp app;
    ASSERT_TRUE(app.Seat());
    for (const Route& route : kRoutes) {
        for (int filling = 0; filling < 3; ++filling) {
            // Each length up to 200 is tried, then steps of 37 up to 1273. Short bodies are where
            // most fields begin, so they get the dense part.
            for (size_t length = 0; length <= 1300; length += length < 200 ? 1 : 37) {
                // Allocated at the exact length, so a memory checker notices a read even one byte
                // behind the body. A vector might have spare room there.
                std::unique_ptr<uint8_t[]> body(new uint8_t[length == 0 ? 1 : length]);
                for (size_t i = 0; i < length; ++i) {
                    // The fillings read as the words 0, -1 and 1. The last passes checks on chairs
                    // and counts and so gets further into the handlers.
                    body[i] = filling == 0 ? 0 : filling == 1 ? 0xFF : (i % 4 == 0 ? 1 : 0);
                }
                app.notify.OnNotifyReceived(route.id, length == 0 ? nullptr : body.get(), length);
            }
        }
        // The handlers must leave the seats within the table.
        EXPECT_LE(app.GetTablePlayerCount(), kMaxPlayers) << route.id;
        EXPECT_GE(app.GetTablePlayerCount(), 0) << route.id;
        // Seated again for the next id, as the bodies may have emptied chairs or changed the
        // table.
        ASSERT_TRUE(app.Seat());
    }
}

class GameNotifyTest : public ::testing::Test {
protected:
    // Seats three players at table 5: the own user 1001 at chair 2, user 1002 at chair 0 and one
    // more at chair 1. Lookers such as 2001 are seated too.
    void SetUp() override { ASSERT_TRUE(app.Seat()); }
    // Goes directly to the dispatch, without the window or a connection, so the effects are there
    // as soon as the call returns.
    void Send(uint32_t id, const std::vector<uint8_t>& data) {
        app.notify.OnNotifyReceived(id, data.data(), data.size());
    }
    // A player-left record: user, chair, table, agreed.
    static std::vector<uint8_t> Left(int32_t user, int32_t chair, int32_t table, int32_t agreed) {
        std::vector<uint8_t> data(36, 0);
        PutI32(data, 0, user);
        PutI32(data, 4, chair);
        PutI32(data, 28, table);
        PutI32(data, 32, agreed);
        return data;
    }
    // An entry record with the table fixed at 5, the chair at 16 and the name at 36. The remaining
    // bytes are zero.
    static std::vector<uint8_t> Brief(int32_t user, int32_t chair, const std::string& name) {
        std::vector<uint8_t> data(120, 0);
        PutI32(data, 0, user);
        PutI32(data, 12, 5);
        PutI32(data, 16, chair);
        PutText(data, 36, name);
        return data;
    }
    fixture::Folders folders;
    fixture::SceneApp app;
};

TEST_F(GameNotifyTest, PlayerLeftAtAnotherTableIsIgnored) {
    // Table 6 instead of 5: the chair keeps its player. Only the second record, for the own table,
    // empties it and lowers the count from 3 to 2.
    Send(211010, Left(1002, 0, 6, 0));
    EXPECT_EQ(app.GetUserIDByChair(0), 1002);
    Send(211010, Left(1002, 0, 5, 0));
    EXPECT_EQ(app.GetUserIDByChair(0), 0);
    EXPECT_EQ(app.GetTablePlayerCount(), 2);
    // One call for two records shows that the first did not reach the frame either.
    EXPECT_EQ(app.frame.calls, std::vector<std::string>{"leave 1002"});
}

TEST_F(GameNotifyTest, OwnChairLeftShowsTheAgreedBoard) {
    Send(211010, Left(1001, 2, 5, 1));
    ASSERT_FALSE(app.frame.calls.empty());
    EXPECT_EQ(app.frame.calls[0], "exit board 10 48 qof胜利 其他玩家同意您退出游戏！");
}

TEST_F(GameNotifyTest, EntriesWaitWhileAHandRunsUnlessTheRoomAllowsThem) {
    // Frees chair 0 first, so that the running hand is the only thing that can keep the new player
    // out.
    Send(211010, Left(1002, 0, 5, 0));
    app.SetPlaying();
    Send(211011, Brief(4001, 0, "新人"));
    EXPECT_EQ(app.GetUserIDByChair(0), 0);
    app.SetRoomOptions(app.GetRoomOptions());
    // Option word B bit 12.
    app.ParseHallCommandLine("\"31|127.0.0.1|77|0|9|1001|5|2|0|0|dume|0|4|4096|0\"");
    // The same record as before is now accepted, because 4096 is 1 << 12, the bit that allows
    // entries during a hand.
    Send(211011, Brief(4001, 0, "新人"));
    EXPECT_EQ(app.GetUserIDByChair(0), 4001);
    EXPECT_EQ(app.GetTablePlayerCount(), 3);
    // A second entry for the occupied chair replaces the record only.
    Send(211011, Brief(4002, 0, "又一个"));
    EXPECT_EQ(app.GetUserIDByChair(0), 4002);
    EXPECT_EQ(app.GetPlayerNameByChair(0), "又一个");
    EXPECT_EQ(app.GetTablePlayerCount(), 3);
}

TEST_F(GameNotifyTest, EntriesBeyondTheTableAreDropped) {
    // The table has the chairs 0 to 2, so 3 is just beyond it and -1 just before it. Neither may
    // leave a user record behind.
    Send(211011, Brief(4001, 3, "越界"));
    Send(211011, Brief(4001, -1, "越界"));
    EXPECT_EQ(app.FindUserRecord(4001), nullptr);
}

TEST_F(GameNotifyTest, SignUpFailureWithoutTextShowsTheDefault) {
    // The text begins at offset 16 and is empty here, so the default takes its place. The second
    // record has a text and is shown unchanged.
    Send(211205, std::vector<uint8_t>(20, 0));
    std::vector<uint8_t> named(40, 0);
    PutText(named, 16, "名额已满");
    Send(211206, named);
    EXPECT_EQ(app.frame.calls,
              (std::vector<std::string>{"system board 报名失败,请重试!", "system board 名额已满"}));
}

TEST_F(GameNotifyTest, OutOfHoursListsItsRanges) {
    // With a count of zero only the general line is shown, without the heading for the ranges.
    std::vector<uint8_t> none(96, 0);
    Send(211137, none);
    std::vector<uint8_t> two(96, 0);
    // The count is at 8, the eight starts run from 28 and the eight ends from 60, so range 0 pairs
    // 28 with 60 and range 1 pairs 32 with 64. A time is hours times 100 plus minutes: 830 becomes
    // 8 and 30, 2305 becomes 23 and 05.
    PutI32(two, 8, 2);
    PutI32(two, 28, 830);
    PutI32(two, 32, 1900);
    PutI32(two, 60, 1200);
    PutI32(two, 64, 2305);
    Send(211137, two);
    // 60 bytes end exactly where the ends begin. The record is dropped as a whole, which is why
    // two boards are expected and not three.
    std::vector<uint8_t> short_(60, 0);
    PutI32(short_, 8, 2);
    Send(211137, short_);
    ASSERT_EQ(app.frame.calls.size(), 2u);
    EXPECT_EQ(app.frame.calls[0], "exit board 60 1  已超出限定时间，不能继续游戏。");
    EXPECT_EQ(app.frame.calls[1],
              "exit board 60 1  已超出限定时间，不能继续游戏。下列时间段开放：\r\n\r\n"
              "8点30分 ~ 12点00分\r\n19点00分 ~ 23点05分\r\n");
}

TEST_F(GameNotifyTest, OutOfHoursWithMoreRangesThanItsRoomOrANegativeCountIsDropped) {
    // The body is longer than a full record, so its length cannot be the reason for the drop. The
    // count 9 is one more than the eight places, and -1 must not pass as a small number.
    std::vector<uint8_t> many(4 * 40, 0);
    PutI32(many, 8, 9);
    Send(211137, many);
    PutI32(many, 8, -1);
    Send(211137, many);
    EXPECT_TRUE(app.frame.calls.empty());
}

TEST_F(GameNotifyTest, AMatchTableWithABadPlayerCountIsDropped) {
    // A head of 244 bytes and three players of 288 each, with the table number at 8 and the player
    // count at 12.
    std::vector<uint8_t> table(244 + 288 * 3, 0);
    PutI32(table, 8, 101);
    // 4 is the closest miss: one more player than the data holds. A dropped record must change
    // neither the frame nor the playing state.
    for (int32_t count : {9, -1, 4}) {
        PutI32(table, 12, count);
        Send(211150, table);
    }
    EXPECT_TRUE(app.frame.calls.empty());
    EXPECT_EQ(app.IsPlaying(), 0);
    PutI32(table, 12, 3);
    // The first player's user id is the own one, so the accepted table really seats this user.
    PutI32(table, 244, 1001);
    Send(211150, table);
    EXPECT_EQ(app.frame.calls, std::vector<std::string>{"elimination round"});
    EXPECT_EQ(app.GetTableNO(), 101);
    EXPECT_EQ(app.IsPlaying(), 1);
}

TEST_F(GameNotifyTest, TheRankingKeepsItsFirstHundredEntries) {
    // A head of 24 bytes with the count at 4, then 64 bytes for each entry.
    std::vector<uint8_t> list(24 + 64 * 150, 0);
    PutI32(list, 4, 150);
    for (int32_t i = 0; i < 150; ++i) {
        PutI32(list, 24 + 64 * size_t(i), 7000 + i);
        PutI32(list, 24 + 64 * size_t(i) + 4, 1000 - i);
    }
    Send(211170, list);
    EXPECT_EQ(app.ScoreListCount(), 100);
    for (size_t i = 0; i < 100; ++i) {
        // The ids run from 7000 to 7149 in the order sent, so ids below 7100 prove that the first
        // hundred were kept and not the last.
        EXPECT_LT(app.ScoreListEntry(i).I32(0), 7100);
    }
    // More entries than the data holds, or a negative count: dropped.
    std::vector<uint8_t> short_(24 + 64 * 2, 0);
    // Three entries would need 24 + 3 * 64 = 216 bytes, but there are 152. The list already stored
    // stays as it was.
    PutI32(short_, 4, 3);
    Send(211170, short_);
    PutI32(short_, 4, -1);
    Send(211170, short_);
    EXPECT_EQ(app.ScoreListCount(), 100);
}

TEST_F(GameNotifyTest, EachEnterMatchReplyShowsItsBanner) {
    // Pointers to members let one loop call each reply function. The replies are given no data, so
    // the banner cannot depend on any.
    const struct {
        void (CGameWinApp::*reply)(const uint8_t*, size_t);
        const char* call;
    } cases[] = {
        {&CGameWinApp::OnMatchNoSignUp, "banner no sign-up"},
        {&CGameWinApp::OnMatchSelfCancel, "banner self cancel"},
        {&CGameWinApp::OnMatchWashout, "banner washout"},
        {&CGameWinApp::OnMatchEnded, "banner match end"},
        {&CGameWinApp::OnMatchLate, "banner late"},
        {&CGameWinApp::OnMatchSystemCancel, "banner system cancel"},
        {&CGameWinApp::OnMatchWaitCheck, "banner wait check"},
        {&CGameWinApp::OnMatchRejected, "banner rejected"},
        {&CGameWinApp::OnMatchStarted, "banner started"},
    };
    for (const auto& c : cases) {
        app.frame.calls.clear();
        (app.*c.reply)(nullptr, 0);
        EXPECT_EQ(app.frame.calls, std::vector<std::string>{c.call});
    }
    // The waiting screen only after a whole reply.
    app.frame.calls.clear();
    // One byte short of the 328 the record needs: nothing is shown. The same reply with one more
    // byte opens the screen.
    std::vector<uint8_t> reply(327, 0);
    app.OnMatchEntered(reply.data(), reply.size());
    EXPECT_TRUE(app.frame.calls.empty());
    reply.resize(328);
    PutI32(reply, 0, 1001);
    app.OnMatchEntered(reply.data(), reply.size());
    EXPECT_EQ(app.frame.calls, std::vector<std::string>{"match entered"});
}

TEST_F(GameNotifyTest, LookCardsAskOfARejectedUserShowsNothing) {
    std::vector<uint8_t> ask(16, 0);
    PutI32(ask, 0, 2001);
    Send(229550, ask);
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"view request"});
    // The word at 164 of the looker's record marks a rejected user. The same question then
    // produces no second call on the scene.
    app.LookerRecord(0).SetI32(164, 1);
    Send(229550, ask);
    EXPECT_EQ(app.scene.calls.size(), 1u);
}

TEST_F(GameNotifyTest, PlayerValuesReplaceTheRecords) {
    // A head of 20 bytes with the count at 0, then 52 bytes for each user. Within a record the id
    // is at 0, the score at 8, the silver at 12, the level at 16 and its text at 20.
    std::vector<uint8_t> values(20 + 2 * 52, 0);
    PutI32(values, 0, 2);
    PutI32(values, 20, 1002);
    PutI32(values, 28, 777);
    PutI32(values, 32, 888);
    PutI32(values, 36, 3);
    PutText(values, 40, "高手");
    // The second record starts at 20 + 52 = 72. Its unknown user is passed over and does not spoil
    // the first record.
    PutI32(values, 72, 9999);  // no such user
    Send(211030, values);
    const _tagUSER_DATA* user = app.FindUserRecord(1002);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->score(), 777);
    EXPECT_EQ(user->silver(), 888);
    EXPECT_EQ(user->levelValue(), 3);
    EXPECT_EQ(user->levelText(), "高手");
    // A count beyond the data changes nothing.
    PutI32(values, 0, 3);
    PutI32(values, 28, 1);
    Send(211030, values);
    EXPECT_EQ(app.FindUserRecord(1002)->score(), 777);
}

TEST_F(GameNotifyTest, EventsGoToTheMainGameAndTheSystemArea) {
    // Each of the three events must arrive once in both receivers and in the order sent.
    Send(214100, std::vector<uint8_t>(8, 0));
    Send(211900, std::vector<uint8_t>(8, 0));
    std::vector<uint8_t> countdown(12, 0);
    PutI32(countdown, 8, 42);
    Send(211242, countdown);
    EXPECT_EQ(app.mainGame.codes, (std::vector<uint32_t>{80000066, 80000061, 80000028}));
    EXPECT_EQ(app.subSystem.codes, (std::vector<uint32_t>{80000066, 80000061, 80000028}));
    std::vector<uint8_t> advert(40, 0);
    // The advert text starts at offset 32. It is kept in the app as well as passed on.
    PutText(advert, 32, "广告");
    Send(211400, advert);
    EXPECT_EQ(app.GetAdvertText(), "广告");
    EXPECT_EQ(app.subSystem.texts.back(), "广告");
}

// A system area that takes no advert texts is given none: nothing is copied
// for it, so a server sending adverts all day leaves nothing behind (the
// sanitizer build's leak check would see each copy).
TEST_F(GameNotifyTest, AdvertTextsAreCopiedOnlyForTheirReceiver) {
    // No terminating zero anywhere: the text from offset 32 has 308 characters, so the reader must
    // stop at the end of the data by itself. It keeps 255.
    std::vector<uint8_t> advert(40 + 300, 'x');
    Lumarex::PObject plainArea;
    // Takes the place of the usual system area until it is set back to null below. The app still
    // keeps the text for itself.
    app.otherSubSystem = &plainArea;
    for (int i = 0; i < 2000; ++i) {
        Send(211400, advert);
    }
    app.otherSubSystem = nullptr;
    EXPECT_EQ(app.GetAdvertText(), std::string(255, 'x'));
    EXPECT_TRUE(app.subSystem.texts.empty());
    // The receiver gets each one (and frees it).
    Send(211400, advert);
    ASSERT_EQ(app.subSystem.texts.size(), 1u);
    EXPECT_EQ(app.subSystem.texts.back(), std::string(255, 'x'));
}

// A server text of 200 KB reaches a board as its first 509 bytes and "..";
// a page address too long to open is dropped, a usable one kept.
TEST_F(GameNotifyTest, BoardTextsFromTheServerAreBounded) {
    const std::string huge(200 * 1024, 'y');
    std::vector<uint8_t> ended(32, 0);
    const std::string withUrl = huge + "|http://results/page";
    // Text and address follow the 32-byte head, parted by '|', with one zero at the end.
    ended.insert(ended.end(), withUrl.begin(), withUrl.end());
    ended.push_back(0);
    Send(211410, ended);
    ASSERT_FALSE(app.frame.calls.empty());
    EXPECT_EQ(app.frame.calls.back(),
              "link board " + std::string(509, 'y') + ".. http://results/page");
    // Here the text is short and only the address is too long. The board still appears, with
    // nothing where the address would be.
    std::vector<uint8_t> longUrl(32, 0);
    const std::string text = "成绩|http://" + std::string(2000, 'u');
    longUrl.insert(longUrl.end(), text.begin(), text.end());
    longUrl.push_back(0);
    Send(211410, longUrl);
    EXPECT_EQ(app.frame.calls.back(), "link board 成绩 ");
    std::vector<uint8_t> server(8, 0);
    server.insert(server.end(), huge.begin(), huge.end());
    server.push_back(0);
    app.frame.calls.clear();
    Send(211138, server);
    ASSERT_EQ(app.frame.calls.size(), 1u);
    // Allows for the 509 bytes, the two dots and the words the recording frame puts before the
    // text.
    EXPECT_LE(app.frame.calls.back().size(), 540u);
}

TEST_F(GameNotifyTest, AMainGameNoticeTooShortForItsTextStaysAway) {
    // The main game reads the text's first byte at offset 32.
    Send(211920, std::vector<uint8_t>(32, 1));
    EXPECT_TRUE(app.mainGame.codes.empty());
    Send(211920, std::vector<uint8_t>(33, 0));
    EXPECT_EQ(app.mainGame.codes, std::vector<uint32_t>{80000063});
}

TEST_F(GameNotifyTest, CallsAndLeaveAnswersBecomeChatLines) {
    std::vector<uint8_t> call(20, 0);
    // The caller is at 0 and the one called at 16. The line names the caller with the seat and the
    // own user in colour.
    PutI32(call, 0, 1002);
    PutI32(call, 16, 1001);
    Send(201200, call);
    EXPECT_EQ(app.events.back(), "chat  左手[东家]呼叫 <c=32768>自己\n");
    EXPECT_EQ(app.frame.calls, std::vector<std::string>{"sound SndAhoo"});
    // Any value but zero would do: the refusal must reset it, which ends the waiting time for the
    // earlier request.
    app.info.SetForceQuitTime(1234);
    std::vector<uint8_t> answer(24, 0);
    PutI32(answer, 0, 1002);
    PutI32(answer, 16, 1001);
    // The word at 20 is zero, which means refused. It is the place where AnswerLeaveRequest sends
    // its 1.
    Send(201213, answer);
    EXPECT_EQ(app.events.back(), "chat  <c=2906200>左手拒绝自己的退出请求 \r\n");
    EXPECT_EQ(app.info.GetForceQuitTime(), 0u);
}

TEST_F(GameNotifyTest, PlayerStartedChecksTheChair) {
    std::vector<uint8_t> started(16, 0);
    PutI32(started, 12, 1);
    Send(201160, started);
    // Chair 3 does not exist at a table for three. The message is dropped, so both the scene and
    // the counter have seen one start.
    PutI32(started, 12, 3);
    Send(201160, started);
    EXPECT_EQ(app.scene.calls, std::vector<std::string>{"started 1"});
    EXPECT_EQ(app.info.started, 1);
}

TEST_F(GameNotifyTest, GameMessageIsRememberedWithItsWord) {
    std::vector<uint8_t> message(16, 0);
    PutI32(message, 8, 19840327);
    // Finishing is separate from receiving: this call only stores the id, the length and the word
    // at offset 8, and runs no handler.
    app.notify.OnNotifyDone(229500, message.data(), message.size());
    EXPECT_EQ(app.notify.LastId(), 229500u);
    EXPECT_EQ(app.notify.LastValue(), 19840327);
    EXPECT_EQ(app.notify.LastLength(), 16);
    // A body of 8 bytes ends before that word. The value becomes 0 instead of keeping the one from
    // the message before.
    app.notify.OnNotifyDone(211030, message.data(), 8);
    EXPECT_EQ(app.notify.LastValue(), 0);
}

// A handler that throws is reported with 201162 and still finishes.
class ThrowingNotify : public CSKGameNotify {
public:
    void OnTableChat(const NotifyData&) override { throw std::runtime_error("broken"); }
};

class ReportingConnect : public CSKGameConnect {
public:
    // Records the report in place of sending it, so the test needs no server. The data pointer is
    // not kept, since it belongs to the caller.
    bool ReportNotifyFailure(uint32_t id, const uint8_t*, uint32_t length) override {
        failures.push_back({id, length});
        return true;
    }
    std::vector<std::pair<uint32_t, uint32_t>> failures;
};

class ThrowingApp : public fixture::SceneApp {
public:
    // Puts the throwing object where the dispatch looks for its handler; LastId below shows that
    // it was the one used.
    CGameNotify* GetGameNotify() override { return &throwing; }
    ThrowingNotify throwing;
};

TEST(GameNotifyDispatch, AFailingHandlerIsReportedAndFinished) {
    fixture::Folders folders;
    ThrowingApp app;
    ReportingConnect connect;
    app.connect = &connect;
    std::vector<uint8_t> data(12, 0);
    DispatchGameNotify(211200, data.data(), data.size());
    ASSERT_EQ(connect.failures.size(), 1u);
    EXPECT_EQ(connect.failures[0], (std::pair<uint32_t, uint32_t>{211200, 12}));
    // The id is remembered in spite of the exception, so the finishing step runs for failed
    // notifications as well.
    EXPECT_EQ(app.throwing.LastId(), 211200u);
    // The handler of this id is not overridden and does not throw. The number of failures stays at
    // one, and the dispatch works on normally after the earlier error.
    DispatchGameNotify(211201, data.data(), data.size());
    EXPECT_EQ(connect.failures.size(), 1u);
    EXPECT_EQ(app.throwing.LastId(), 211201u);
}

}  // namespace
