// The application services: record updates, results and the score history,
// the last game record file, the match ranking's order and the web helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "comm/LittleEndian.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/NativePath.h"
#include "platform/Thread.h"
#include "platform/WebBrowser.h"
#include "qoFrameNT/NotifyData.h"
#include "qoFrameNT/SceneFixture.h"
#include "qoFrameNT/WebQuery.h"
#include "tools/testpeers/HttpPeer.h"

namespace {

using fixture::PutI32;
using fixture::PutText;

// Calls the application's services directly on a seated application object and checks what they
// leave behind: player records, the score history, files, web addresses and the codes and calls
// logged by its windows. ServicesTest seats the application before each test body, since the
// records, chairs and user ids that the tests compare come from that seating. Messages are built
// as raw byte blocks at fixed offsets and handed over through Data. SignedApp answers the request
// for a web sign with a plain string, so signed addresses can be compared as text. OpenerTest adds
// a script that stands in for the browser.
class SignedApp : public fixture::SceneApp {
public:
    std::string GetMyWebSign() override {
        ++signRequests;
        return sign;
    }
    std::string sign = "s1gn";
    int signRequests = 0;
};

class ServicesTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on an application that
    // has no seat.
    void SetUp() override { ASSERT_TRUE(app.Seat()); }
    // Keeps its own copy of the bytes, because the notification is built from a bare pointer and
    // length. Growing kept_ moves the inner vectors without moving their buffers, so pointers
    // given out earlier stay valid until the fixture is destroyed. A test may therefore change or
    // shrink its own vector between two calls.
    NotifyData Data(uint32_t id, const std::vector<uint8_t>& bytes) {
        kept_.push_back(bytes);
        return NotifyData(id, kept_.back().data(), kept_.back().size());
    }
    // Declared before app, so it is built first and destroyed last; what it sets up is there for
    // the whole life of app.
    fixture::Folders folders;
    SignedApp app;
    std::vector<std::vector<uint8_t>> kept_;
};

TEST_F(ServicesTest, ScoreHistoryKeepsTheLastThirtyResults) {
    // One result more than the history has columns. Results 1 to 30 fill columns 0 to 29, and
    // result 31 wraps round to column 0, over result 1.
    for (int32_t result = 1; result <= 31; ++result) {
        const int32_t values[kMaxPlayers] = {result, -result, 2 * result, 99, 99, 99, 99, 99};
        app.AddScoreHistory(values);
    }
    const ScoreHistory& history = app.GetScoreHistory();
    EXPECT_EQ(history.counter, 31);
    EXPECT_EQ(history.rows[0][0], 31);
    // Columns 1 to 29 still hold results 2 to 30, so the wrap replaced a single column and shifted
    // nothing.
    for (int32_t column = 1; column < 30; ++column) {
        EXPECT_EQ(history.rows[0][column], column + 1);
    }
    // The totals run over all 31 results, including the one no longer in the rows: 31 * 32 / 2 =
    // 496 for chair 0, -496 for chair 1 and 992 for chair 2.
    EXPECT_EQ(history.totals[0], 31 * 32 / 2);
    EXPECT_EQ(history.totals[1], -31 * 32 / 2);
    EXPECT_EQ(history.totals[2], 31 * 32);
    // Chairs beyond the table's three are not counted.
    EXPECT_EQ(history.totals[3], 0);
    app.ClearScoreHistory();
    EXPECT_EQ(app.GetScoreHistory().counter, 0);
}

// The largest change followed by any gain, and the smallest by any loss:
// the totals hold the true sums.
TEST_F(ServicesTest, ScoreHistoryTotalsDoNotWrap) {
    // The chairs not listed are set to zero by the initializer.
    const int32_t first[kMaxPlayers] = {INT32_MAX, INT32_MIN, INT32_MAX};
    const int32_t second[kMaxPlayers] = {1, -1, INT32_MAX};
    app.AddScoreHistory(first);
    app.AddScoreHistory(second);
    const ScoreHistory& history = app.GetScoreHistory();
    // The cast comes before the addition, because INT32_MAX + 1 would already overflow as an int.
    // The expected totals are 2147483648, -2147483649 and 4294967294, none of which fits in 32
    // bits signed.
    EXPECT_EQ(history.totals[0], int64_t(INT32_MAX) + 1);
    EXPECT_EQ(history.totals[1], int64_t(INT32_MIN) - 1);
    EXPECT_EQ(history.totals[2], 2 * int64_t(INT32_MAX));
    EXPECT_EQ(history.rows[0][1], 1);
}

// Builds a result message for three chairs. The number arrays start 32 bytes apart, room for eight
// 4-byte values, and the level texts take 16 bytes a chair from 288. The mask at 420 has one bit
// per chair, and a set bit leaves that chair's record alone.
std::vector<uint8_t> ResultBlock(uint32_t skip) {
    std::vector<uint8_t> block(kResultBlockSize, 0);
    PutI32(block, 8, 3);
    // Score and silver disagree on purpose. Chair 0 gains 5 points but loses 100 silver, and chair
    // 1 has no score change but gains 300 silver, so the win and loss counts show which of the two
    // was used.
    const int32_t scores[3] = {5, 0, -5};
    const int32_t silver[3] = {-100, 300, 0};
    for (int32_t chair = 0; chair < 3; ++chair) {
        // The old score and old silver, to which the changes are added: chair 0 ends at 1000 + 5 =
        // 1005 and 2000 - 100 = 1900.
        PutI32(block, 96 + 4 * size_t(chair), 1000);
        PutI32(block, 128 + 4 * size_t(chair), 2000);
        PutI32(block, 160 + 4 * size_t(chair), scores[chair]);
        PutI32(block, 192 + 4 * size_t(chair), silver[chair]);
        PutI32(block, 256 + 4 * size_t(chair), 7);
        PutText(block, 288 + 16 * size_t(chair), "大师");
    }
    PutI32(block, 420, int32_t(skip));
    return block;
}

TEST_F(ServicesTest, GameResultUpdatesEveryChairButTheSkippedOnes) {
    // A copy, not a reference; a reference would follow any change to the record and the later
    // comparison would prove nothing.
    const _tagUSER_DATA before = app.PlayerRecord(2);
    const std::vector<uint8_t> block = ResultBlock(1u << 2);
    app.ApplyGameResult(block.data(), block.size());
    // A silver room: the silver change decides win, loss or draw.
    const _tagUSER_DATA& first = app.PlayerRecord(0);
    EXPECT_EQ(first.score(), 1005);
    EXPECT_EQ(first.silver(), 1900);
    EXPECT_EQ(first.levelValue(), 7);
    EXPECT_EQ(first.levelText(), "大师");
    EXPECT_EQ(first.losses(), 1);
    EXPECT_EQ(first.gamesPlayed(), 1);
    EXPECT_EQ(app.PlayerRecord(1).wins(), 1);
    EXPECT_EQ(app.PlayerRecord(2), before);
    // The history takes the silver changes.
    EXPECT_EQ(app.GetScoreHistory().rows[0][0], -100);
    EXPECT_EQ(app.GetScoreHistory().rows[1][0], 300);
    // The bars are told; the user card follows.
    EXPECT_EQ(app.userList.codes, (std::vector<uint32_t>{80000055, 80000056}));
    EXPECT_EQ(app.advert.codes, std::vector<uint32_t>{80000054});
    // The block stays readable after it is applied; 4 is the mask 1 << 2 passed in above.
    EXPECT_EQ(app.GameResult().I32(420), 4);
}

TEST_F(ServicesTest, ShortResultBlockChangesNothing) {
    const std::vector<uint8_t> block = ResultBlock(0);
    // One byte short of the full size. The block is refused as a whole, before any record or the
    // history is touched.
    app.ApplyGameResult(block.data(), block.size() - 1);
    EXPECT_EQ(app.PlayerRecord(0).gamesPlayed(), 0);
    EXPECT_EQ(app.GetScoreHistory().counter, 0);
}

TEST_F(ServicesTest, LastRecordListsTheSeatsFromTheOwnOne) {
    ASSERT_TRUE(app.SaveLastRecord());
    uint8_t record[kLastRecordSize];
    // The array is not initialised, so the test must stop here if loading fails.
    ASSERT_TRUE(app.LoadLastRecord(record));
    // Own chair 2 first, then chair 0 and chair 1.
    EXPECT_EQ(ReadI32Le(record), 1001);
    // Seats follow one another in steps of 56 bytes: the user id at 0, the flags at 4, and texts
    // at 8 and 40.
    EXPECT_EQ(ReadI32Le(record + 56), 1002);
    EXPECT_EQ(ReadU32Le(record + 56 + 4), 0x1000u);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 56 + 8), "左手");
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 56 + 40), "东家");
    EXPECT_EQ(ReadI32Le(record + 112), 1003);
    // The fourth seat has no player at this table, and its id reads 0.
    EXPECT_EQ(ReadI32Le(record + 168), 0);
    std::ifstream file(plat::ResolveNativePath(app.GetLastRecordFile()), std::ios::binary);
    file.seekg(0, std::ios::end);
    EXPECT_EQ(size_t(file.tellg()), kLastRecordSize);
}

TEST_F(ServicesTest, ScoreListPutsTheOwnEntryThenThePromotedFirst) {
    // The list has four entries, with the user id at offset 0 and the rank at offset 12 of each.
    app.ScoreListHead().SetI32(4, 4);
    app.ScoreListHead().SetI32(8, 1);
    app.ScoreListHead().SetI32(20, 1);
    const int32_t users[4] = {7, 8, 1001, 9};
    // By rank alone the order would be 8, 9, 7, 1001. The own entry 1001 leads in spite of rank
    // 40, and 7 comes next in spite of rank 30; 8 and 9 then follow by rising rank.
    const int32_t ranks[4] = {30, 10, 40, 20};
    for (size_t i = 0; i < 4; ++i) {
        app.ScoreListEntry(i).SetI32(0, users[i]);
        app.ScoreListEntry(i).SetI32(12, ranks[i]);
    }
    app.SortScoreList();
    std::vector<int32_t> order;
    for (size_t i = 0; i < 4; ++i) {
        order.push_back(app.ScoreListEntry(i).I32(0));
    }
    EXPECT_EQ(order, (std::vector<int32_t>{1001, 7, 8, 9}));
    // Both windows are told exactly once that the list has changed.
    EXPECT_EQ(app.subSystem.codes, std::vector<uint32_t>{80000022});
    EXPECT_EQ(app.mainGame.codes, std::vector<uint32_t>{80000022});
}

TEST_F(ServicesTest, PlayerFlagChangesOnlyWhenTheBitDoes) {
    std::vector<uint8_t> data(12, 0);
    // The message holds the user id, the chair and the wanted state of the flag, 4 bytes each.
    PutI32(data, 0, 1002);
    PutI32(data, 4, 0);
    PutI32(data, 8, 1);
    EXPECT_EQ(app.UpdatePlayerFlag(Data(211440, data)), 1);
    // The bit is added to the flags already there, 0x1000, and clearing it later brings back
    // exactly that value.
    EXPECT_EQ(app.PlayerRecord(0).userFlags(), 0x1001u);
    EXPECT_EQ(app.UpdatePlayerFlag(Data(211440, data)), 0);  // already set
    PutI32(data, 8, 0);
    EXPECT_EQ(app.UpdatePlayerFlag(Data(211440, data)), 1);
    EXPECT_EQ(app.PlayerRecord(0).userFlags(), 0x1000u);
    // The bit is clear at this point and the message asks to set it, so the 0 can come only from
    // the chair not matching the record of user 1002.
    PutI32(data, 4, 1);  // another chair
    PutI32(data, 8, 1);
    EXPECT_EQ(app.UpdatePlayerFlag(Data(211440, data)), 0);
}

TEST_F(ServicesTest, CharacterChangeRules) {
    struct Case {
        int32_t user, chair, character, accepted;
    };
    // The rows run in order on one application and build on each other: the second is refused
    // because the first has already set character 5.
    const Case cases[] = {
        {1002, 0, 5, 1},   // a player's change
        {1002, 0, 5, 0},   // the same again
        {1002, 1, 6, 0},   // another chair than the record's
        {1002, 8, 6, 0},   // beyond the table
        {1002, 0, -1, 0},  // negative character
        {4242, 0, 6, 0},   // no record
        {2001, 1, 6, 0},   // a looker: accepted, but nothing further to show
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data(12, 0);
        PutI32(data, 0, c.user);
        PutI32(data, 4, c.chair);
        PutI32(data, 8, c.character);
        EXPECT_EQ(app.UpdateCharacterId(Data(211430, data)), c.accepted)
            << c.user << " " << c.chair;
    }
    // The refused rows left 5 in place. User 2001 did get character 6 although the call returned
    // 0, so a return of 0 does not mean that the record is unchanged.
    EXPECT_EQ(app.FindUserRecord(1002)->characterId(), 5);
    EXPECT_EQ(app.FindUserRecord(2001)->characterId(), 6);
}

TEST_F(ServicesTest, ScoreNotificationUpdatesAnOccupiedChair) {
    std::vector<uint8_t> data(64, 0);
    PutI32(data, 4, 1);
    // Old values and changes lie in pairs: 10 + 100 gives score 110, and 20 + 200 gives silver
    // 220.
    PutI32(data, 24, 10);
    PutI32(data, 28, 20);
    PutI32(data, 32, 100);
    PutI32(data, 36, 200);
    PutI32(data, 44, 4);
    PutText(data, 48, "熟练");
    app.UpdatePlayerScore(Data(211510, data));
    const _tagUSER_DATA& user = app.PlayerRecord(1);
    EXPECT_EQ(user.score(), 110);
    EXPECT_EQ(user.silver(), 220);
    EXPECT_EQ(user.levelText(), "熟练");
    EXPECT_EQ(user.losses(), 1);
    EXPECT_EQ(user.gamesPlayed(), 1);
    // Cuts off the last byte and keeps the rest as it was, so the length alone makes the second
    // message fail; the games played stay at 1.
    data.resize(63);
    app.UpdatePlayerScore(Data(211510, data));
    EXPECT_EQ(app.PlayerRecord(1).gamesPlayed(), 1);
}

TEST_F(ServicesTest, NewTableSeatsEachEntryAtItsChair) {
    // A head of 68 bytes followed by two entries of 136 bytes.
    std::vector<uint8_t> data(68 + 2 * 136, 0);
    PutI32(data, 8, 12);
    PutI32(data, 12, 1);
    PutI32(data, 16, 2);
    // The entry for chair 1 comes before the one for chair 0, so seating players by their position
    // in the message instead of by the chair at offset 16 would swap them.
    PutI32(data, 68, 1001);
    PutI32(data, 68 + 16, 1);
    PutI32(data, 68 + 136, 5005);
    PutI32(data, 68 + 136 + 16, 0);
    app.LoadNewTable(Data(211700, data));
    EXPECT_EQ(app.GetChairNO(), 1);
    EXPECT_EQ(app.GetTableNO(), 12);
    EXPECT_EQ(app.GetTablePlayerCount(), 2);
    EXPECT_EQ(app.GetUserIDByChair(1), 1001);
    EXPECT_EQ(app.GetUserIDByChair(0), 5005);
    // The own player sat at chair 2 before. The new table has no entry for that chair, so the old
    // player must be gone from it.
    EXPECT_EQ(app.GetUserIDByChair(2), 0);
}

TEST_F(ServicesTest, ALostConnectionEndsTheHandAndRelaunchesAtTheEnd) {
    app.OnConnectionLost();
    // The whole list is compared, so the order counts: the hand ends first, and then the scene is
    // redrawn.
    EXPECT_EQ(app.scene.calls, (std::vector<std::string>{"game over", "refresh"}));
    EXPECT_EQ(app.frame.calls.back(), "exit board 10 1  您的网络出现了异常，请重新登录大厅。");
    EXPECT_EQ(app.GetRelaunchOnExit(), 1);
    // The test's application must not start a client when it ends.
    app.SetRelaunchOnExit(false);
}

TEST(UrlEncodeTest, KeepsLettersAndDigitsOnly) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // A space becomes a plus sign. Other characters are written byte by byte as a percent sign and
    // two capital hex digits, so one Chinese character of three UTF-8 bytes gives three groups.
    const Case cases[] = {
        {"a b", "a+b"}, {"Az09", "Az09"}, {"a&b=c", "a%26b%3Dc"}, {"中", "%E4%B8%AD"}, {"", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(UrlEncode(c.text), c.encoded) << c.text;
    }
    // The query is joined with a question mark, or with an ampersand if the address already has a
    // question mark. An empty query adds nothing, not even the separator.
    EXPECT_EQ(AppendUrlQuery("http://h/p", "a=1"), "http://h/p?a=1");
    EXPECT_EQ(AppendUrlQuery("http://h/p?x", "a=1"), "http://h/p?x&a=1");
    EXPECT_EQ(AppendUrlQuery("http://h/p", ""), "http://h/p");
}

TEST_F(ServicesTest, TheSignGoesOnlyToThePlatformsHosts) {
    // Must be written before the first address is built below. The blank after the comma and the
    // capitals are there on purpose: both names must still match hosts written in another case.
    // The hosts web.example and advert.example are not in this list and are signed as well.
    plat::IniWriteString("WEB", "SignHosts", "pay.example, Shop.Example", app.GetGameIniFile());
    struct Case {
        const char* url;
        bool signedUrl;
    };
    const Case cases[] = {
        {"http://web.example/page", true},
        {"https://advert.example:8080/a?b=1", true},
        {"http://SHOP.example/x", true},
        {"http://pay.example", true},
        {"http://other.example/page", false},
        {"http://web.example.evil/page", false},
        {"http://evil/web.example/page", false},
        // Read as the browser reads them: the host after any user part, and
        // only of a web page.
        {"http://web.example@evil.test/", false},
        {"http://evil?.web.example", false},
        {"http://evil.test\\@web.example/", false},
        {"javascript://web.example/%0Aalert(1)", false},
        {"ftp://web.example/", false},
    };
    for (const Case& c : cases) {
        const std::string url = app.BuildSignedUrl(c.url, true);
        // An address that is not signed must come back unchanged, so any difference counts as
        // signing.
        EXPECT_EQ(url != c.url, c.signedUrl) << c.url;
        if (c.signedUrl) {
            EXPECT_NE(url.find("uid=1001&sign=s1gn"), std::string::npos) << url;
        }
    }
    // With signing switched off, even a platform host gets its address back as it was.
    EXPECT_EQ(app.BuildSignedUrl("http://web.example/page", false), "http://web.example/page");
}

// A local run: the lobby names the page host "127.0.0.1:<port>" as the
// advert host and no sign hosts; the sign goes to that address only.
TEST_F(ServicesTest, ALocalAdvertHostWithItsPortIsThePlatformsAndNoOtherLocalName) {
    app.SetAdvertHost("127.0.0.1:8123");
    app.SetWebHost("");
    struct Case {
        const char* url;
        bool signedUrl;
    };
    // The name localhost commonly means the same machine, yet it is refused: the host must match
    // as written, with no name lookup.
    const Case cases[] = {
        {"http://127.0.0.1:8123/activity/signin.htm", true},
        {"http://127.0.0.1:8123/activity/mail.htm?user_id=1001", true},
        {"http://localhost:8123/activity/signin.htm", false},
        {"http://127.0.0.2:8123/", false},
        {"http://127.0.0.1.evil:8123/", false},
        {"http://evil?.127.0.0.1:8123/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app.BuildSignedUrl(c.url, true) != c.url, c.signedUrl) << c.url;
    }
}

TEST_F(ServicesTest, WebQueriesOfOneSecondAreEqual) {
    app.WebPageEntries()[2] = {640, 480, "http://web.example/q?a=1"};
    app.WebPageEntries()[8] = {0, 0, "http://web.example/r?"};
    int32_t width = 0;
    int32_t height = 0;
    std::string first;
    std::string second;
    // The address carries the time in seconds, so two calls on either side of a tick differ
    // rightly. The pair is built again, up to five times, until the second read before both calls
    // equals the one read after them.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto now = std::chrono::system_clock::now();
        first = app.BuildWebQuery(2, width, height);
        second = app.BuildWebQuery(2, width, height);
        if (std::chrono::floor<std::chrono::seconds>(now) ==
            std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())) {
            break;
        }
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // rfind with position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(first.rfind("http://web.example/q?a=1&v_sign=", 0), 0u) << first;
    EXPECT_NE(first.find("&unix_time="), std::string::npos);
    EXPECT_NE(first.find("&uid=1001&sign=s1gn&game_id=31&game_code=dume&hall_id=0"),
              std::string::npos)
        << first;
    // This entry gets no time, so the whole address can be compared. It already ends in a question
    // mark, and no separator is put before the first parameter.
    EXPECT_EQ(app.BuildWebQuery(8, width, height),
              "http://web.example/r?user_id=1001&uid=1001&sign=s1gn&game_id=31&game_code=dume&"
              "hall_id=0");
    EXPECT_EQ(app.BuildWebQuery(9, width, height), "");
    // Without a sign: the network board and no query.
    app.sign.clear();
    EXPECT_EQ(app.BuildWebQuery(8, width, height), "");
    EXPECT_EQ(app.frame.calls.back(),
              "confirm board 3 48 qof抱歉 0 对不起，您的网络不稳定，请重新尝试。");
}

TEST_F(ServicesTest, PostSendsJsonAndJoinsTheReplyLines) {
    testpeers::HttpPeerReply reply;
    // The reply has a line break inside and one at the end; both are missing from the expected
    // answer.
    reply.body = "{\"Code\":0,\r\n\"Msg\":\"ok\"}\r\n";
    testpeers::HttpPeer server({{"/report", reply}});
    const std::string answer = app.ExecHttpRequestPost(server.Url("/report"), "{\"Ident\":\"1\"}");
    EXPECT_EQ(answer, "{\"Code\":0,\"Msg\":\"ok\"}");
    const std::vector<testpeers::HttpPeerRequest> requests = server.Requests();
    // Stops the test before requests[0] is read from an empty list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "POST /report HTTP/1.1");
    EXPECT_EQ(testpeers::HeaderValue(requests[0], "Content-Type"), "application/json");
    EXPECT_EQ(testpeers::HeaderValue(requests[0], "User-Agent"), "MSIE 6.0");
    EXPECT_EQ(requests[0].body, "{\"Ident\":\"1\"}");
    // A server that is not there gives an empty answer.
    std::string url = server.Url("/report");
    {
        // The peer lives only inside this block. Its address is copied out first, and once the
        // peer is destroyed the request goes to a port where it no longer listens.
        testpeers::HttpPeer gone({});
        url = gone.Url("/report");
    }
    EXPECT_EQ(app.ExecHttpRequestPost(url, "{}"), "");
}

class OpenerTest : public ServicesTest {
protected:
    // The base set-up comes first because it seats the application. The script must be written and
    // made executable before it is named as the opener.
    void SetUp() override {
        ServicesTest::SetUp();
        const std::string script = folders.dir.File("opener.sh");
        // For each launch the script appends one line with the number of arguments, a bar and the
        // first argument. An address split at a blank would show as a count above 1.
        folders.dir.Write("opener.sh", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" +
                                           folders.dir.File("opened.txt") + "\"\n");
        chmod(script.c_str(), 0700);
        plat::SetBrowserOpener(script);
    }
    // The opener is set through a free function and not on the fixture, so it is reset here to
    // keep later tests from starting this script.
    void TearDown() override { plat::SetBrowserOpener(""); }
    // Reads the file every 20 ms until it holds the wanted number of lines or about ten seconds
    // have passed. It returns the text in both cases, so a timeout shows up as a failed comparison
    // in the caller. The script prints the newline last, so a counted line is complete.
    std::string WaitForOpened(size_t lines) {
        const uint32_t start = plat::TickCount();
        for (;;) {
            const std::string text = folders.dir.Read("opened.txt");
            if (size_t(std::count(text.begin(), text.end(), '\n')) >= lines ||
                plat::TickCount() - start > 10000) {
                return text;
            }
            plat::SleepMs(20);
        }
    }
};

TEST_F(OpenerTest, OnlyHttpPagesOpenAsOneArgument) {
    // Text that starts with a dash could be taken by the opener as an option instead of an
    // address.
    EXPECT_FALSE(app.OpenWebPage("-x http://web.example/", false));
    EXPECT_FALSE(app.OpenWebPage("file:///etc/passwd", false));
    EXPECT_FALSE(app.OpenWebPage("ftp://web.example/", false));
    EXPECT_FALSE(app.OpenWebPage("http://-web.example/", false));
    EXPECT_FALSE(app.OpenWebPage("javascript:alert(1)", false));
    // Signing is asked for, but other.example is not a platform host, so the address arrives
    // unchanged. The blank and the semicolon reach the script inside a single argument.
    EXPECT_TRUE(app.OpenWebPage("http://other.example/a b;c", true));
    EXPECT_EQ(WaitForOpened(1), "1|http://other.example/a b;c\n");
    // The scheme is accepted in capitals and passed on as written, and the sign is added. The file
    // is compared in full, so a line from one of the refused calls above would fail the test.
    EXPECT_TRUE(app.OpenWebPage("HTTPS://web.example/p", true));
    EXPECT_EQ(WaitForOpened(2),
              "1|http://other.example/a b;c\n1|HTTPS://web.example/p?uid=1001&sign=s1gn\n");
}

}  // namespace
