/*
 * Drives a real CSKGameConnect against a scripted server on the local machine and checks both
 * directions: the bytes each builder sends, and what its reply codes turn into as results and
 * texts. AnsweringServer holds a table of prepared answers by request id; a test fills it with
 * Set, calls the connection, then either looks at the returned values or fetches the received body
 * through Request. The fixture seats user 1001 at table 5, chair 2 of room 77 and connects before
 * each test body runs, so the counts given to Request start from zero in each test. The table is
 * shared with the peer's callback and is guarded by a lock. The last test works without the
 * fixture, on connections of its own.
 */
#include "qoFrameNT/GameConnect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include "GameContextFixture.h"
#include "comm/ConnectionSettings.h"
#include "comm/MachineId.h"
#include "comm/PacketRecords.h"
#include "platform/Ini.h"
#include "platform/Thread.h"
#include "table/CardUnits.h"
#include "tools/testpeers/GameServerPeer.h"

namespace {

using testpeers::GameServerPeer;
using testpeers::ServerRequest;
using testpeers::ServerScript;
using testpeers::ServerSession;

struct Answer {
    // An id with no entry in the table gets these defaults: code 10, no data, no delay. The golden
    // table relies on this, since it sets no answers at all.
    uint32_t code = 10;
    std::vector<uint8_t> data;
    uint32_t delayMs = 0;
    bool silent = false;  // never answered
};

// The scripted server answers each request id from a table.
class AnsweringServer {
public:
    // The callback captures this, so the object has to stay at its address while the peer runs.
    // The mutex member already makes the class impossible to copy or move.
    AnsweringServer() {
        ServerScript script;
        script.onRequest = [this](ServerSession& session, const ServerRequest& request) {
            if (!request.responseExpected) {
                return;
            }
            // The answer is copied out under the lock and the lock is released before the sleep. A
            // delayed answer therefore does not hold up a test that calls Set meanwhile.
            Answer answer;
            {
                std::lock_guard<std::mutex> guard(lock_);
                auto found = answers_.find(request.head.id);
                if (found != answers_.end()) {
                    answer = found->second;
                }
            }
            // Nothing is sent back, so the caller stays in its wait until its own timeout ends it.
            if (answer.silent) {
                return;
            }
            plat::SleepMs(answer.delayMs);
            session.Respond(request.serial, answer.code, answer.data);
        };
        // Created last, once the callback is in the script and the table and lock it uses exist.
        peer_ = std::make_unique<GameServerPeer>(script);
    }
    // Replaces an earlier answer for the same id. It holds for each later request with that id
    // until the next Set, so a test can go through several replies to one call.
    void Set(uint32_t id, Answer answer) {
        std::lock_guard<std::mutex> guard(lock_);
        answers_[id] = std::move(answer);
    }
    GameServerPeer& Peer() { return *peer_; }

private:
    std::mutex lock_;
    std::map<uint32_t, Answer> answers_;
    // Declared after the lock and the table, so it is destroyed before them and the callback
    // cannot outlive what it reads.
    std::unique_ptr<GameServerPeer> peer_;
};

// Builds a body from consecutive 32-bit words. The size is a minimum: Words({1, 2, 3}) gives 12
// bytes, while six words with size 1104 fill the first 24 bytes and leave the other 1080 at zero.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words, size_t size = 0) {
    std::vector<uint8_t> bytes(std::max(size, words.size() * 4), 0);
    size_t i = 0;
    for (int32_t word : words) {
        fixture::PutI32(bytes, 4 * i++, word);
    }
    return bytes;
}

class GameConnectTest : public ::testing::Test {
protected:
    // The seat and start data come first because the builders take user, room, table and chair
    // from the app. A failed ASSERT here skips the test body, so no test runs on an unconnected
    // object.
    void SetUp() override {
        // The thread gets its message queue before its id is handed to the connection as the
        // target for notifications.
        plat::EnsureMessageQueue();
        ASSERT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
        auto data = fixture::DefaultStartData();
        data.options = 0x4;
        data.configs = kRoomConfigSafeBox;
        auto bytes = data.Bytes();
        ASSERT_TRUE(app.InitGameData(bytes.data(), bytes.size()));
        app.connect = &connect;
        connect.SelectPackKey();
        connect.SetNotifyThreadId(plat::CurrentThreadId());
        int32_t failure = 0;
        ASSERT_TRUE(connect.Connect("", "127.0.0.1", server.Peer().Port(), failure));
        // The identity is read on the machine running the test, so expected bodies are built from
        // it instead of from a fixed text.
        GetMachineId(machine);
    }
    // Closed explicitly while the app and the server still exist. The tests that close the
    // connection themselves pass through here a second time.
    void TearDown() override { connect.Close(); }

    // The last request the server received, once `count` have arrived.
    ServerRequest Request(size_t count) {
        // EXPECT is used because ASSERT cannot return from a function with a result. The count is
        // the total since the fixture started, not since the last call: after two table data
        // requests, the next one is number 3.
        EXPECT_TRUE(server.Peer().WaitForRequests(count, 5000));
        auto requests = server.Peer().Requests();
        // With no request at all an empty one is returned, so the comparisons in the test fail
        // instead of back() being called on an empty vector.
        return requests.empty() ? ServerRequest{} : requests.back();
    }

    fixture::Folders folders;
    fixture::TestApp app;
    AnsweringServer server;
    CSKGameConnect connect;
    char machine[32] = {};
    std::string text_;
};

// One expected body: the size, words at their offsets, texts, and the
// machine identity where the request carries it.
struct Golden {
    const char* name;
    uint32_t id;
    bool replyWanted;
    // The expected body starts as this many zero bytes. A byte not covered by a word, a text or
    // the machine identity must therefore arrive as zero, which also catches uninitialised
    // padding.
    size_t size;
    std::vector<std::pair<size_t, int32_t>> words;
    // Offset and text. Where the builder shortens the text, the shortened form is listed: the chat
    // row sends 80 letters and expects 61, the force quit row sends 70 and expects 64.
    std::vector<std::pair<size_t, std::string>> texts;
    int machineAt;  // -1: none
    // Makes the one call under test. Its result is ignored, because the rows judge only what
    // reached the server.
    std::function<void(CSKGameConnect&)> call;
};

constexpr int32_t kUser = 1001, kRoom = 77, kTable = 5, kChair = 2, kGame = 31;
// The 16 bytes that many of the bodies open with. Rows that order these values differently, such
// as 201221 or the user detail request, spell out their words instead of using this.
const std::vector<std::pair<size_t, int32_t>> kHead = {
    {0, kUser}, {4, kRoom}, {8, kTable}, {12, kChair}};

// Works on a copy, so the shared head stays unchanged. Words are written in list order, so an
// extra word at an offset of the head would replace the head's value.
std::vector<std::pair<size_t, int32_t>> HeadAnd(std::vector<std::pair<size_t, int32_t>> more) {
    auto words = kHead;
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// Runs all rows over one connection, so a row must cause exactly one request. A builder that sent
// two, or none, would shift the count and make this row or the next one fail.
TEST_F(GameConnectTest, EveryBuilderSendsItsBodyByteForByte) {
    std::string text;
    int32_t value = 0;
    uint8_t buffer[128] = {};
    uint32_t code = 0;
    _tagCARDS_THROW cardsThrow{};
    // Cleared first, so only the count and the two cards set below differ from an empty unit.
    ClearUnit(cardsThrow.unit);
    cardsThrow.nUserId = kUser;
    cardsThrow.nChairNo = kChair;
    cardsThrow.nNextChair = 1;
    // Decides how long the throw body is. The unit lies at offset 48 with its count at 48 + 12 =
    // 60 and its cards from 64, so two cards of four bytes end the body at 72.
    cardsThrow.unit.nCardCount = 2;
    cardsThrow.unit.nCards[0] = 7;
    cardsThrow.unit.nCards[1] = 20;
    uint8_t passBody[56] = {};
    // The pass row sends these 56 bytes as they are: a first byte of 9 followed by zeros reads as
    // the word 9 at offset 0.
    passBody[0] = 9;
    // Statistics first: no waited request has been counted yet.
    const std::vector<Golden> table = {
        {"net stats",
         201020,
         false,
         16,
         {{0, kUser}},
         {},
         -1,
         [&](CSKGameConnect& c) { c.SendNetStats(); }},
        {"version check",
         201001,
         true,
         0,
         {},
         {},
         -1,
         [&](CSKGameConnect& c) {
             // Only the empty request body matters here. What the two numbers become is checked in
             // the VersionCheck test.
             int32_t a = 0, b = 0;
             c.CheckVersion(text, a, b);
         }},
        {"web config",
         201308,
         true,
         40,
         {{0, kUser}, {4, kRoom}},
         {},
         -1,
         [&](CSKGameConnect& c) { c.GetWebConfig(text); }},
        {"table playing",
         201130,
         true,
         32,
         kHead,
         {},
         -1,
         [&](CSKGameConnect& c) { c.IsTablePlaying(); }},
        {"table data",
         201140,
         true,
         32,
         kHead,
         {},
         -1,
         [&](CSKGameConnect& c) { c.GetTableData(); }},
        {"start", 201160, false, 32, kHead, {}, -1, [&](CSKGameConnect& c) { c.StartGame(); }},
        {"201161",
         201161,
         false,
         32,
         kHead,
         {},
         -1,
         [&](CSKGameConnect& c) { c.SendRequest201161(); }},
        {"start with reply",
         201165,
         true,
         32,
         kHead,
         {},
         -1,
         [&](CSKGameConnect& c) { c.StartGameAlt(text); }},
        {"new table", 201300, true, 32, kHead, {}, -1, [&](CSKGameConnect& c) { c.AskNewTable(); }},
        {"user left",
         201120,
         false,
         96,
         {{0, 1003},
          {4, kRoom},
          {8, kTable},
          {12, 1},
          {16, 1},
          {20, kTable},
          {24, kChair},
          {28, kUser}},
         {},
         32,
         [&](CSKGameConnect& c) { c.ReportUserLeft(1003, 1); }},
        {"leave",
         201125,
         true,
         96,
         {{0, kUser},
          {4, kRoom},
          {8, kTable},
          {12, kChair},
          {16, 0},
          {20, kTable},
          {24, kChair},
          {28, kUser}},
         {},
         32,
         [&](CSKGameConnect& c) { c.LeaveGame(text, kUser, kChair); }},
        {"chat 201210",
         201210,
         false,
         128,
         kHead,
         {{48, "你好"}},
         16,
         [&](CSKGameConnect& c) { c.SendChat201210("你好"); }},
        {"chat",
         201211,
         false,
         128,
         kHead,
         {{48, std::string(61, 'a')}},
         16,
         [&](CSKGameConnect& c) { c.SendChat(std::string(80, 'a')); }},
        {"call",
         201200,
         false,
         40,
         HeadAnd({{16, 1003}, {20, 1}}),
         {},
         -1,
         [&](CSKGameConnect& c) { c.CallPlayer(1003); }},
        {"201180",
         201180,
         false,
         36,
         HeadAnd({{16, 42}}),
         {},
         -1,
         [&](CSKGameConnect& c) { c.SendRequest201180(42); }},
        {"201221",
         201221,
         false,
         32,
         {{0, kUser}, {4, 0}, {8, kRoom}, {12, 0x55}},
         {},
         -1,
         [&](CSKGameConnect& c) { c.SendRequest201221(); }},
        {"user detail",
         201230,
         false,
         32,
         {{0, kRoom}, {4, kUser}, {8, 1002}},
         {},
         -1,
         [&](CSKGameConnect& c) { c.RequestUserDetail(1002); }},
        {"sign up",
         201231,
         false,
         56,
         {{0, kUser}, {4, kGame}, {8, kRoom}},
         {},
         -1,
         [&](CSKGameConnect& c) { c.MatchSignUp(); }},
        {"give up",
         201232,
         false,
         56,
         {{0, kUser}, {4, kGame}, {8, kRoom}},
         {},
         -1,
         [&](CSKGameConnect& c) { c.MatchGiveUp(); }},
        {"force quit",
         201212,
         false,
         84,
         kHead,
         {{16, std::string(64, 'r')}},
         -1,
         [&](CSKGameConnect& c) { c.AskForceQuit(std::string(70, 'r')); }},
        {"answer leave",
         201213,
         false,
         40,
         HeadAnd({{16, 1002}, {20, 1}}),
         {},
         -1,
         [&](CSKGameConnect& c) { c.AnswerLeaveRequest(1002, 1); }},
        {"answer look",
         229560,
         false,
         40,
         HeadAnd({{16, 2001}, {20, 0}}),
         {},
         -1,
         [&](CSKGameConnect& c) { c.AnswerLookCards(2001, 0); }},
        {"214102",
         214102,
         false,
         428,
         kHead,
         {{28, "自己"}},
         60,
         [&](CSKGameConnect& c) { c.SendRequest214102(); }},
        {"214104",
         214104,
         false,
         428,
         kHead,
         {{28, "自己"}},
         60,
         [&](CSKGameConnect& c) { c.SendRequest214104(); }},
        {"214110",
         214110,
         false,
         380,
         HeadAnd({{52, 6}}),
         {{16, "自己"}},
         -1,
         [&](CSKGameConnect& c) { c.SendRequest214110(6); }},
        {"allowance config",
         214010,
         true,
         320,
         HeadAnd({{20, 3}}),
         {},
         -1,
         [&](CSKGameConnect& c) { c.GetAllowanceConfig(text, 3, buffer); }},
        {"allowance",
         214000,
         true,
         104,
         HeadAnd({{52, 4}, {56, 1}}),
         {{16, "自己"}},
         -1,
         [&](CSKGameConnect& c) { c.ClaimAllowance(text, 4, 1, value); }},
        {"allowance 2",
         214001,
         true,
         136,
         HeadAnd({{52, 4}, {56, 0}}),
         {{16, "自己"}},
         72,
         [&](CSKGameConnect& c) { c.ClaimAllowance2(text, 4, 0, value); }},
        {"query deposit",
         200040,
         true,
         76,
         {{0, kUser}, {4, kGame}},
         {},
         12,
         [&](CSKGameConnect& c) { c.QueryDeposit(text, buffer); }},
        {"save deposit",
         200042,
         true,
         112,
         {{0, kUser},
          {4, kGame},
          {8, kRoom},
          {12, kTable},
          {16, kChair},
          {20, 300},
          {80, 5000},
          {84, 1}},
         {},
         48,
         [&](CSKGameConnect& c) {
             // SaveDeposit takes the amount from a variable. The value 300 is expected at offset
             // 20, between the seat words and the machine identity at 48.
             int32_t amount = 300;
             c.SaveDeposit(text, amount, code);
         }},
        {"take deposit",
         200041,
         true,
         112,
         {{0, kUser},
          {4, kGame},
          {8, kRoom},
          {12, kTable},
          {16, kChair},
          {20, 200},
          {24, 123456},
          {80, 5000},
          {84, 2}},
         {},
         48,
         [&](CSKGameConnect& c) { c.TakeDeposit(text, 200, 123456); }},
        {"200043",
         200043,
         true,
         76,
         {{0, kUser}, {4, kGame}},
         {},
         12,
         [&](CSKGameConnect& c) { c.SendRequest200043(text, buffer, code); }},
        {"transfer",
         201303,
         true,
         192,
         {{0, kUser}, {4, kGame}, {8, kRoom}, {12, kTable}, {16, kChair}, {20, 50}},
         {},
         28,
         [&](CSKGameConnect& c) { c.TransferSilver(text, 50); }},
        {"look cards",
         229550,
         false,
         32,
         kHead,
         {},
         -1,
         [&](CSKGameConnect& c) { c.AskLookCards(); }},
        {"throw",
         221080,
         true,
         72,
         {{0, kUser}, {12, kChair}, {20, 1}, {48 + 12, 2}, {64, 7}, {68, 20}},
         {},
         -1,
         [&](CSKGameConnect& c) { c.ThrowCards(text, cardsThrow); }},
        {"pass",
         223000,
         true,
         56,
         {{0, 9}},
         {},
         -1,
         [&](CSKGameConnect& c) { c.PassCards(text, passBody); }},
        {"221070",
         221070,
         true,
         40,
         HeadAnd({{16, 1}, {20, 3}}),
         {},
         -1,
         [&](CSKGameConnect& c) { c.SendRequest221070(1, 3); }},
        {"game message",
         229510,
         false,
         24,
         {{0, kRoom}, {4, kUser}, {8, 19840325}, {16, 4}, {20, 0x0A0B0C0D}},
         {},
         -1,
         [&](CSKGameConnect& c) {
             // Lowest byte first, so the four bytes read as the word 0x0A0B0C0D that the row
             // expects at offset 20. The length 4 stands before them at 16, and 20 + 4 gives the
             // row's size of 24.
             uint8_t payload[4] = {0x0D, 0x0C, 0x0B, 0x0A};
             c.SendGameMessage(19840325, 4, payload, false);
         }},
        {"failure report",
         201162,
         false,
         128,
         {{0, kUser},
          {4, kRoom},
          {8, kTable},
          {12, kTable},
          {16, 0},
          {20, 229500},
          {24, 77},
          {28, 12},
          {36, 211040},
          {40, 1},
          {44, 204},
          {48, 99}},
         {},
         -1,
         [&](CSKGameConnect& c) {
             // These four values must come back in the report at offsets 36, 40, 44 and 48, so the
             // report tells which notification was handled before the failing one.
             c.SetLastNotification(211040, 1, 204, 99);
             // The third word sits at offset 8 of the failed notification. The report copies it to
             // offset 24, after the id 229500 at 20 and before the length 12 at 28.
             auto data = Words({0, 0, 77});
             c.ReportNotifyFailure(229500, data.data(), 12);
         }},
    };
    size_t count = 0;
    for (const Golden& golden : table) {
        SCOPED_TRACE(golden.name);
        golden.call(connect);
        // The wait is needed even after the call has returned: a request without a reply may still
        // be on its way to the server.
        ServerRequest request = Request(++count);
        EXPECT_EQ(request.head.id, golden.id);
        EXPECT_EQ(request.responseExpected, golden.replyWanted);
        std::vector<uint8_t> expected(golden.size, 0);
        // Words go in first, then texts, then the machine identity, so a later one would win where
        // two overlap.
        for (const auto& [offset, word] : golden.words) {
            fixture::PutI32(expected, offset, word);
        }
        for (const auto& [offset, text] : golden.texts) {
            fixture::PutText(expected, offset, text);
        }
        if (golden.machineAt >= 0) {
            fixture::PutText(expected, size_t(golden.machineAt), machine);
        }
        if (golden.id == 201162) {
            // The tick of the report is the sender's clock.
            std::memcpy(expected.data() + 32, request.data.data() + 32, 4);
        }
        // Comparing whole vectors checks the length as well as each byte.
        EXPECT_EQ(request.data, expected);
    }
}

// With bit 6 clear the record has 108 bytes; with it set, a brief of 136 bytes about the own
// player follows, making 244.
TEST_F(GameConnectTest, EnterRecordCarriesTheOwnBriefWithConfigBit6) {
    // Code 210200 counts as a successful entry, and its data is kept by the app.
    server.Set(200110, {210200, Words({1, 2, 3}), 0, false});
    EXPECT_TRUE(connect.EnterGame(text_));
    ServerRequest plain = Request(1);
    std::vector<uint8_t> expected(108, 0);
    for (auto [offset, word] : std::vector<std::pair<size_t, int32_t>>{
             {0, kUser}, {4, 1}, {8, kGame}, {12, kRoom}, {16, kTable}, {20, kChair}, {88, 0x55}}) {
        fixture::PutI32(expected, offset, word);
    }
    fixture::PutText(expected, 24, machine);
    EXPECT_EQ(plain.data, expected);
    EXPECT_EQ(app.events, std::vector<std::string>{"idle"});
    // The three words fill bytes 0 to 11, so byte 8 is the low byte of the third word and byte 12
    // is the first one behind the reply.
    EXPECT_EQ(app.enterTable[8], 3);
    EXPECT_EQ(app.enterTable[12], 0);  // zero behind the reply

    // Parsing the line again replaces the earlier settings. The second field from the end is now
    // 64, which is 1 << 6, the bit under test.
    app.ParseHallCommandLine("\"31|127.0.0.1|77|4242|9|1001|5|2|0|0|dume|0|4|64|0\"");
    EXPECT_TRUE(connect.EnterGame(text_));
    ServerRequest withBrief = Request(2);
    // An ASSERT, because the next checks read beyond byte 108 and must not run on a record without
    // the brief.
    ASSERT_EQ(withBrief.data.size(), 244u);
    EXPECT_EQ(ReadI32Le(withBrief.data.data() + 108), kUser);
    // Inside the brief the user id is at 0 and the name at 36, the same places where the
    // notification tests put them in their entry records.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(withBrief.data.data()) + 108 + 36), "自己");
}

// Walks through reply codes one call at a time. Each Set replaces the answer for its id, so the
// order of Set and call matters within each pair.
TEST_F(GameConnectTest, ReplyCodesBecomeResultsAndTexts) {
    std::string text;
    server.Set(201125, {210085, Words({45}), 0, false});
    // True means that leaving was refused. The word in the reply is the number of seconds still to
    // wait and goes into the text, here 45.
    EXPECT_TRUE(connect.LeaveGame(text, kUser, kChair));
    EXPECT_EQ(text, "系统已经为您分配了随机桌位，\r\n\r\n必须再等 45 秒钟才能离开。");
    server.Set(201125, {10, {}, 0, false});
    EXPECT_FALSE(connect.LeaveGame(text, kUser, kChair));  // success: not refused

    // Code 210030 means that the table is playing, and its data word becomes the room options, as
    // a side effect of the question.
    server.Set(201130, {210030, Words({0x4004}), 0, false});
    EXPECT_TRUE(connect.IsTablePlaying());
    EXPECT_EQ(app.GetRoomOptions(), 0x4004u);
    // Same code, but two bytes cannot hold the four-byte options word, so the whole answer counts
    // as not playing.
    server.Set(201130, {210030, {1, 2}, 0, false});
    EXPECT_FALSE(connect.IsTablePlaying());  // too short for the word it reads

    server.Set(201165, {210541, Words({0, 0, 10, 500}), 0, false});
    EXPECT_FALSE(connect.StartGameAlt(text));
    server.Set(201165, {10, {}, 0, false});
    EXPECT_TRUE(connect.StartGameAlt(text));
    // The refusal reaches the player as a chat line from the app, since AskNewTable itself returns
    // only true or false.
    server.Set(201300, {210550, {}, 0, false});
    EXPECT_FALSE(connect.AskNewTable());
    EXPECT_EQ(app.events.back(),
              "chat  <z=zo系统通知> <c=255>您的换桌操作过于频繁，请稍等片刻!\r\n");

    int32_t amount = 500;
    uint32_t code = 0;
    // The two words are the silver held and the part that must stay: 800 - 300 leaves the 500
    // named in the text. The caller's amount stays as it was.
    server.Set(200042, {60092, Words({800, 300}), 0, false});
    EXPECT_FALSE(connect.SaveDeposit(text, amount, code));
    EXPECT_EQ(amount, 500);
    EXPECT_EQ(
        text,
        "很抱歉，由于您在初次进入游戏房间时获赠了银两,系统只允许你转出500两。(至少保留300两)");
    // 900 of the daily limit of 1000 is used, so the text offers 1000 - 900 = 100 more.
    server.Set(200041, {60086, Words({900, 1000}), 0, false});
    EXPECT_FALSE(connect.TakeDeposit(text, 1, 2));
    EXPECT_EQ(text, "系统限定每日划入【dume】不能超过1000两，\r\n今天您最多还可以划入100两。");
    // A code without a text of its own falls back to a general failure line. The deposit calls and
    // the silver transfer below have different ones.
    server.Set(200041, {60099, {}, 0, false});
    EXPECT_FALSE(connect.TakeDeposit(text, 1, 2));
    EXPECT_EQ(text, "操作失败！");
    server.Set(201303, {10100, {}, 0, false});
    EXPECT_FALSE(connect.TransferSilver(text, 5));
    EXPECT_EQ(text, "请求处理失败。");
    EXPECT_FALSE(connect.TransferSilver(text, -1));

    uint8_t config[124];
    // Filled with a value that is not zero, so the zeros checked below can only have been written
    // by the call.
    std::memset(config, 0xEE, sizeof config);
    // Ten bytes for a record of 124: bytes 0 to 9 are taken from the reply and the rest, up to
    // byte 123, is cleared.
    server.Set(214010, {10, std::vector<uint8_t>(10, 7), 0, false});
    EXPECT_TRUE(connect.GetAllowanceConfig(text, 1, config));
    EXPECT_EQ(config[9], 7);
    EXPECT_EQ(config[10], 0);
    EXPECT_EQ(config[123], 0);
}

// The cases imply a client version of 3.0. The major number decides first: a server at 2.9 is
// older in spite of its higher minor number. A newer major is returned in major and a newer minor
// in minor, with the other one left at zero.
TEST_F(GameConnectTest, VersionCheck) {
    struct Case {
        const char* name;
        std::vector<uint8_t> reply;
        bool ok;
        const char* text;
        int32_t major, minor;
    };
    const Case cases[] = {
        {"equal", Words({3, 0}), true, "", 0, 0},
        {"newer server major", Words({4, 0}), false,
         "您的游戏程序太旧了,必须下载新的程序才能玩游戏。", 4, 0},
        {"newer server minor", Words({3, 2}), false, "您的游戏程序需要更新。", 0, 2},
        {"older server", Words({2, 9}), false, "服务正在更新中，请稍候再试。", 0, 0},
        {"no data", {}, false, "服务器繁忙，请稍候再试。", 0, 0},
        {"one word only", Words({3}), false, "服务器繁忙，请稍候再试。", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The code is 10 in each case, so the verdict comes from the data alone. Less than two
        // words gives the busy text, the same as no data.
        server.Set(201001, {10, c.reply, 0, false});
        // Text and numbers start fresh in each case, so nothing from the previous reply can
        // satisfy the checks.
        std::string text;
        int32_t major = 0, minor = 0;
        EXPECT_EQ(connect.CheckVersion(text, major, minor), c.ok);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
    }
}

// The reply pairs a list of button numbers with a list of page entries, matched by position.
TEST_F(GameConnectTest, WebConfigEntries) {
    // Loaded before the reply is read; button 9 in the reply must not end up among the enabled
    // ones.
    app.LoadHallButtonNames();
    // The flag 1, the count 4, then the buttons 0, 3, 9 and 5. Button 9 is dropped, but its place
    // in the list still counts.
    std::vector<uint8_t> reply = Words({1, 4, 0, 3, 9, 5}, 1104);
    // Entries are separated by '|', and '!' parts the window size from the address. By position
    // button 0 gets 800x600 and the first address, button 3 an address without a size, 9 the third
    // entry and 5 the last. Had the dropped button not used up its entry, 5 would have received
    // the address meant for 9.
    fixture::PutText(reply, 48, "800x600!http://a/b|!http://c|x1!http://d|nourl");
    server.Set(201308, {10, reply, 0, false});
    std::string text;
    ASSERT_TRUE(connect.GetWebConfig(text));
    EXPECT_EQ(app.GetWebFlag(), 1);
    EXPECT_EQ(app.EnabledBarButtons(), (std::vector<int32_t>{0, 3, 5}));
    auto& pages = app.WebPageEntries();
    EXPECT_EQ(pages[0].width, 800);
    EXPECT_EQ(pages[0].height, 600);
    EXPECT_EQ(pages[0].url, "http://a/b");
    EXPECT_EQ(pages[3].width, 0);
    EXPECT_EQ(pages[3].url, "http://c");
    EXPECT_EQ(pages[5].url, "");  // "nourl" has no '!'
    EXPECT_EQ(pages.count(9), 0u);
}

// Covers the ways a request ends without usable data: a text instead of a reply, no reply in time,
// and no connection.
TEST_F(GameConnectTest, TextRepliesTimeOutsAndLostConnections) {
    std::string text;
    uint32_t code = 0;
    uint32_t length = 0;
    std::vector<uint8_t> reply;
    std::vector<uint8_t> message(10, 0);
    fixture::PutText(message, 0, "维护中");
    server.Set(201140, {60031, message, 0, false});
    // Code 60031 carries a message for the player. It is moved into the text, while length and
    // reply come back empty, so a caller cannot mistake the message for a record.
    EXPECT_FALSE(connect.ProcessRequest(text, 201140, length, nullptr, code, reply, true));
    EXPECT_EQ(text, "维护中");
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(reply.empty());

    // A card-game request waits 5 seconds.
    server.Set(221070, {10, {}, 0, true});
    // Cleared so that the message from the call before cannot remain and hide a missing timeout
    // text.
    text.clear();
    EXPECT_FALSE(connect.ProcessRequest(text, 221070, length, nullptr, code, reply, true));
    EXPECT_EQ(code, kReplyTimedOut);
    EXPECT_EQ(text, "请求处理超时。");

    // The limit, in seconds, depends on the request id, from 5 for the table question up to 30 for
    // entering the game.
    EXPECT_EQ(connect.GetRequestTimeout(201130), 5u);
    EXPECT_EQ(connect.GetRequestTimeout(200110), 30u);
    EXPECT_EQ(connect.GetRequestTimeout(201001), 15u);
    EXPECT_EQ(connect.GetRequestTimeout(201211), 10u);
    EXPECT_EQ(connect.GetRequestTimeout(229510), 5u);

    // From here on the connection is gone, and the same request that was answered above must fail
    // with the code for a missing connection rather than a timeout.
    connect.Close();
    EXPECT_FALSE(connect.ProcessRequest(text, 201140, length, nullptr, code, reply, true));
    EXPECT_EQ(code, kReplyNotConnected);
    EXPECT_EQ(text, "与服务器连接断开。");
    // A fire-and-forget request that cannot be sent reports it.
    EXPECT_FALSE(connect.AskLookCards());
    // A request without a reply has no code to look at, so its return value is the only sign that
    // it was not sent.
    EXPECT_FALSE(connect.StartGame());
}

// Requests that wait for a reply are counted and timed; the report sends the figures and starts
// the count again.
TEST_F(GameConnectTest, NetStatsAverageAndClear) {
    std::string text;
    server.Set(201140, {10, Words({1}), 0, false});
    connect.GetTableData();
    connect.GetTableData();
    EXPECT_EQ(connect.StatsCount(), 2u);
    EXPECT_TRUE(connect.SendNetStats());
    // Number 3, as the two table data requests came first.
    ServerRequest report = Request(3);
    EXPECT_EQ(ReadI32Le(report.data.data()), kUser);
    // Measured times differ from run to run, so only their order can be checked: the word at 8 is
    // never below the one at 4.
    EXPECT_GE(ReadI32Le(report.data.data() + 8), ReadI32Le(report.data.data() + 4));
    // Sending the report is not counted itself, as it waits for no reply. That is why the second
    // report carries nothing but the user id.
    EXPECT_EQ(connect.StatsCount(), 0u);
    EXPECT_TRUE(connect.SendNetStats());
    ServerRequest empty = Request(4);
    EXPECT_EQ(empty.data, Words({kUser, 0, 0, 0}));
}

// Runs on the base class without the fixture, because both parts need a connection that is not
// open.
TEST(GameConnectSetUp, RefusedConnectAndProxySettings) {
    fixture::Folders folders;
    fixture::TestApp app;
    CGameConnect connect;
    // Only these two keys are written. Port 1080 and type 3 below are therefore what loading fills
    // in for missing keys.
    plat::IniWriteString("PROXY", "Need", "1", folders.dir.File("GameHall.ini"));
    // 40 characters are written and 31 are kept: a longer host is cut, not refused.
    plat::IniWriteString("PROXY", "Host", std::string(40, 'p').c_str(),
                         folders.dir.File("GameHall.ini"));
    connect.LoadProxySettings(folders.dir.File("GameHall.ini"));
    EXPECT_EQ(connect.ProxyNeeded(), 1);
    EXPECT_EQ(connect.ProxyPort(), 1080);
    EXPECT_EQ(connect.ProxyType(), 3);
    EXPECT_EQ(connect.GetProxyHost(), std::string(31, 'p'));

    // A second object, so the proxy settings loaded above play no part in the direct connect.
    CGameConnect direct;
    int32_t failure = 0;
    // Nothing listens on the port of a closed listener.
    uint16_t port = 0;
    {
        // Opened only to obtain a port number that was really in use. The inner block destroys the
        // peer before the connect is tried.
        GameServerPeer gone;
        port = gone.Port();
    }
    EXPECT_FALSE(direct.Connect("", "127.0.0.1", port, failure));
    // The refusal shows in the return value alone; the failure number keeps its zero.
    EXPECT_EQ(failure, 0);
}

}  // namespace
