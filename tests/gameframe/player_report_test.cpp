// The player report: its JSON record built from the last game and the
// current table, posted to the report service (the loopback HTTP peer), and
// the service's reply judged by its top-level code.
#include "gameframe/PlayerReport.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>

#include "comm/FileUtil.h"
#include "comm/LittleEndian.h"
#include "qoFrameNT/SceneFixture.h"
#include "tools/testpeers/HttpPeer.h"

namespace {

using testpeers::HttpPeer;
using testpeers::HttpPeerReply;

class ReportApp : public fixture::SceneApp {
public:
    std::string GetMyWebSign() override { return "s1gn"; }
};

class PlayerReportTest : public ::testing::Test {
protected:
    // Seats the table before each test. ASSERT works here because SetUp is an ordinary function,
    // so a failed seating stops the test.
    void SetUp() override { ASSERT_TRUE(app.Seat()); }

    // The last game's record with these users at views 0, 1, 2.
    void WriteLastRecord(const std::vector<std::pair<int32_t, std::string>>& users) {
        // Each user takes 56 bytes, with the id at 0 and the name at 8, so a name has to stay
        // below 48 bytes to keep its closing zero. The length is not checked; the zeros come from
        // the cleared array.
        uint8_t record[kLastRecordSize] = {};
        for (size_t i = 0; i < users.size(); ++i) {
            WriteU32Le(record + 56 * i, uint32_t(users[i].first));
            std::memcpy(record + 56 * i + 8, users[i].second.data(), users[i].second.size());
        }
        // Called for its effect only, before the record's path is asked for; the result is not
        // used.
        app.GetTempDir();
        ASSERT_NE(WriteBufferToFile(app.GetLastRecordFile().c_str(), record, sizeof record), 0u);
    }

    fixture::Folders folders;
    ReportApp app;
};

// What the deprecated fast writer wrote, for comparison.
std::string FastWriterBytes(const std::string& json) {
    // Parses the text and writes it out again. If the bytes come back the same, the report has the
    // library's key order, escapes and closing newline.
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    EXPECT_TRUE(reader->parse(json.data(), json.data() + json.size(), &value, &errors));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::FastWriter writer;
    return writer.write(value);
#pragma GCC diagnostic pop
}

TEST_F(PlayerReportTest, TheRecordListsTheTableFromTheOwnSeat) {
    // The user with id 0 in the middle becomes null in pre_us: the place is kept so that the
    // others do not move up, but lastPlayers counts only two.
    WriteLastRecord({{1001, "自己"}, {0, ""}, {1003, "右手"}});
    app.SetReportTarget(1002, 0);
    const PlayerReportBody body = BuildPlayerReport(app, kReportFromUserCard);
    EXPECT_EQ(body.json,
              "{\"Ident\":\"310000001001\",\"pre_us\":["
              "{\"acnt\":\"\",\"flag\":0,\"nick\":\"\\u81ea\\u5df1\",\"uid\":1001},null,"
              "{\"acnt\":\"\",\"flag\":0,\"nick\":\"\\u53f3\\u624b\",\"uid\":1003}],\"the_us\":["
              "{\"acnt\":\"\",\"flag\":0,\"nick\":\"\\u81ea\\u5df1\",\"uid\":1001},"
              "{\"acnt\":\"\",\"flag\":1,\"nick\":\"\\u5de6\\u624b\",\"uid\":1002},"
              "{\"acnt\":\"\",\"flag\":0,\"nick\":\"\\u53f3\\u624b\",\"uid\":1003}]}\n");
    EXPECT_EQ(body.json, FastWriterBytes(body.json));
    EXPECT_EQ(body.lastPlayers, 2);
    EXPECT_EQ(body.tablePlayers, 3);

    // The activity bar's report marks no one.
    const PlayerReportBody bar = BuildPlayerReport(app, kReportFromActivityBar);
    // The target 1002 is still set from above, so it is the kind of report that leaves the flags
    // at 0.
    EXPECT_EQ(bar.json.find("\"flag\":1"), std::string::npos);
    EXPECT_EQ(bar.json, FastWriterBytes(bar.json));
}

TEST_F(PlayerReportTest, AloneAtTheTableTheCurrentListIsEmpty) {
    WriteLastRecord({{1001, "自己"}, {1005, "别人"}});
    // Emptying chairs 0 and 1 leaves one player. That player is counted in tablePlayers, but a
    // table of one is written as an empty list.
    for (int32_t chair : {0, 1}) {
        app.PlayerRecord(chair) = _tagUSER_DATA();
    }
    const PlayerReportBody body = BuildPlayerReport(app, kReportFromActivityBar);
    EXPECT_NE(body.json.find("\"the_us\":[]}"), std::string::npos) << body.json;
    EXPECT_EQ(body.tablePlayers, 1);
    EXPECT_EQ(body.lastPlayers, 2);
    // Everything after the last slash, the query included, gives way to userdata. An address
    // without a slash yields an empty one.
    EXPECT_EQ(ReportServiceUrl("http://web.example/report/page.aspx?"),
              "http://web.example/report/userdata");
    EXPECT_EQ(ReportServiceUrl("page"), "");
}

TEST(PlayerReport, OnlyATopLevelCodeOfZeroIsSuccess) {
    struct Case {
        const char* reply;
        bool accepted;
    };
    // The reply has to be a JSON object whose own Code is the number 0. The same characters inside
    // a message, in a nested object or within an array do not count, nor does a zero given as a
    // string. 01 and 0123 are no valid JSON numbers.
    const Case cases[] = {
        {"{\"Code\":0}", true},
        {"{\"Msg\":\"ok\",\"Code\":0}", true},
        {" {\"Code\" : 0 } ", true},
        {"{\"Code\":01}", false},  // the old substring test took this
        {"{\"Code\":0123}", false},
        {"{\"Code\":1}", false},
        {"{\"Code\":\"0\"}", false},
        {"{\"Msg\":\"\\\"Code\\\":0\",\"Code\":7}", false},
        {"{\"Data\":{\"Code\":0},\"Code\":3}", false},
        {"[{\"Code\":0}]", false},
        {"\"Code\":0", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsReportAccepted(c.reply), c.accepted) << c.reply;
    }
}

TEST_F(PlayerReportTest, TheReportIsPostedAndItsReplyJudged) {
    WriteLastRecord({{1001, "自己"}, {1002, "左手"}});
    HttpPeerReply accepted{"HTTP/1.1 200 OK", {}, "{\"Code\":0,\"Msg\":\"ok\"}"};
    // Both replies have status 200, so acceptance can only come from the body.
    HttpPeerReply refused{"HTTP/1.1 200 OK", {}, "{\"Code\":01}"};
    HttpPeer peer({{"/report/userdata", accepted}, {"/refuse/userdata", refused}});
    // Entry 7 is where the report takes its page address from; the service address is derived from
    // it, so the request below goes to /report/userdata without the query.
    app.WebPageEntries()[7] = {600, 400, peer.Url("/report/page?")};
    std::string message;
    EXPECT_TRUE(ReportPlayers(app, kReportFromActivityBar, message));
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0].requestLine, "POST /report/userdata HTTP/1.1");
    // Building the report again gives the same bytes, so the body holds nothing that changes
    // between calls.
    EXPECT_EQ(peer.Requests()[0].body, BuildPlayerReport(app, kReportFromActivityBar).json);
    EXPECT_EQ(app.GetReportKind(), 2);
    EXPECT_EQ(app.GetReportSeveral(), 1);

    // Only the page's folder changes. The peer answers there with 01, which has to bring up the
    // refusal message.
    app.WebPageEntries()[7].url = peer.Url("/refuse/page");
    EXPECT_FALSE(ReportPlayers(app, kReportFromActivityBar, message));
    EXPECT_EQ(message, "对不起，您未达到举报条件，无法举报！");

    // Nobody listening: no reply, a failure.
    app.WebPageEntries()[7].url = "http://127.0.0.1:1/report/page";
    EXPECT_FALSE(ReportPlayers(app, kReportFromActivityBar, message));
}

TEST_F(PlayerReportTest, RefusalsPostNothing) {
    // The peer has no listed paths but a default reply that means success, so a report sent by
    // mistake would be accepted and would also appear in Requests().
    HttpPeer peer({}, HttpPeerReply{"HTTP/1.1 200 OK", {}, "{\"Code\":0}"});
    app.WebPageEntries()[7] = {600, 400, peer.Url("/report/page")};
    std::string message;
    // Alone at the table and no last game.
    for (int32_t chair : {0, 1}) {
        // With two chairs cleared and no last record written, there is nobody to report.
        app.PlayerRecord(chair) = _tagUSER_DATA();
    }
    EXPECT_FALSE(ReportPlayers(app, kReportFromActivityBar, message));
    // A looker may not report.
    ReportApp looker;
    looker.ParseHallCommandLine("\"31|127.0.0.1|77|0|9|2001|5|1|1|0|dume|0|4|0|0\"");
    const std::vector<uint8_t> data = fixture::DefaultStartData().Bytes();
    ASSERT_TRUE(looker.InitGameData(data.data(), data.size()));
    // The looker gets a working address too, so the refusal cannot be put down to a missing one.
    looker.WebPageEntries()[7] = {600, 400, peer.Url("/report/page")};
    // Makes sure that the command line really produced a looker; otherwise the refusal below would
    // prove nothing.
    ASSERT_NE(looker.IsLookOn(), 0);
    EXPECT_FALSE(ReportPlayers(looker, kReportFromActivityBar, message));
    EXPECT_EQ(message, "对不起，您是旁观者，无法进行此操作！");
    EXPECT_TRUE(peer.Requests().empty());
}

}  // namespace
