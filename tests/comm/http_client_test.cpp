/*
 * Checks what CHttpClient puts on the wire and what text it makes of the reply, using a local
 * server that records its requests. Header lines and a body are stored in the client first, and
 * HttpGet or HttpPost then sends them along with lines of its own. The text returned is the
 * reply's body with its line ends made uniform. Failures give an empty text, so the tests look at
 * the recorded requests wherever the text alone would not tell.
 */
#include "comm/HttpClient.h"

#include <gtest/gtest.h>

#include "tools/testpeers/HttpPeer.h"
#include "tools/testpeers/ProxyPeer.h"
#include "tools/testpeers/SilentPeer.h"

using testpeers::HttpPeer;
using testpeers::HttpPeerReply;
using testpeers::HttpPeerRequest;

namespace {

HttpPeerReply Body(const std::string& body) {
    return HttpPeerReply{"HTTP/1.1 200 OK", {}, body};
}

// The request's header lines other than those every request carries.
std::vector<std::string> OwnHeaders(const HttpPeerRequest& request) {
    std::vector<std::string> own;
    for (const std::string& line : request.headers) {
        // With position 0, rfind can match only at the very start, which makes it a prefix test.
        // The order of the remaining lines is kept, since the tests compare it.
        if (line.rfind("Host:", 0) != 0 && line.rfind("Content-Length:", 0) != 0) {
            own.push_back(line);
        }
    }
    return own;
}

}  // namespace

TEST(HttpClient, GetSendsTheFormHeadersAndTheBodysZero) {
    HttpPeer peer({}, Body("{}"));
    CHttpClient client;
    EXPECT_EQ(client.HttpGet(peer.Url("/api/Goods/GetGoodsInfo?GoodsId=7")), "{}\r\n");
    auto seen = peer.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].requestLine, "GET /api/Goods/GetGoodsInfo?GoodsId=7 HTTP/1.1");
    EXPECT_EQ(OwnHeaders(seen[0]),
              (std::vector<std::string>{"Content-Type:   application/x-www-form-urlencoded",
                                        "Accept:   */*"}));
    EXPECT_EQ(testpeers::HeaderValue(seen[0], "Content-Length"), "1");
    // A GET sends its stored text with the closing zero, so even without any text the body is one
    // byte long.
    EXPECT_EQ(seen[0].body, std::string(1, '\0'));
}

TEST(HttpClient, GetSendsAStoredBodyWithItsZero) {
    HttpPeer peer({});
    CHttpClient client;
    client.SetPostData("a=1");
    client.HttpGet(peer.Url("/"));
    ASSERT_EQ(peer.Requests().size(), 1u);
    // The length 4 is needed to keep the zero in the expected string.
    EXPECT_EQ(peer.Requests()[0].body, std::string("a=1\0", 4));
}

TEST(HttpClient, PostSendsItsAcceptLineThenTheStoredLines) {
    HttpPeer peer({}, Body("{\"Code\":0}"));
    CHttpClient client;
    client.AddHeaderLine("Content-Type", "application/json");
    client.SetPostData("{\"GoodsId\":7}");
    EXPECT_EQ(client.HttpPost(peer.Url("/api/Order/DirectExchange")), "{\"Code\":0}\r\n");
    auto seen = peer.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].requestLine, "POST /api/Order/DirectExchange HTTP/1.1");
    EXPECT_EQ(OwnHeaders(seen[0]),
              (std::vector<std::string>{"Accept:*/*", "Content-Type:application/json"}));
    // Unlike a GET, a POST sends the stored text without a closing zero.
    EXPECT_EQ(seen[0].body, "{\"GoodsId\":7}");
}

TEST(HttpClient, PostWithoutBodySendsNoContent) {
    HttpPeer peer({});
    CHttpClient client;
    client.HttpPost(peer.Url("/"));
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(testpeers::HeaderValue(peer.Requests()[0], "Content-Length"), "0");
    EXPECT_EQ(peer.Requests()[0].body, "");
}

// A line whose name the request has already is not sent: the first wins,
// and the form headers of a GET win over stored lines of the same names.
TEST(HttpClient, OnlyTheFirstLineOfANameIsSent) {
    HttpPeer peer({});
    CHttpClient client;
    client.AddHeaderLine("X-Order", "first");
    // Names are compared without regard to case, so this line counts as a repeat of X-Order.
    client.AddHeaderLine("x-order", "second");
    client.AddHeaderLine("Content-Type", "application/json");
    client.HttpGet(peer.Url("/"));
    // The same client sends both requests: the stored lines outlast a call. The stored
    // Content-Type loses to the GET's own line, but it is sent here because a POST adds only
    // Accept.
    client.HttpPost(peer.Url("/"));
    auto seen = peer.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(OwnHeaders(seen[0]),
              (std::vector<std::string>{"Content-Type:   application/x-www-form-urlencoded",
                                        "Accept:   */*", "X-Order:first"}));
    EXPECT_EQ(OwnHeaders(seen[1]), (std::vector<std::string>{"Accept:*/*", "X-Order:first",
                                                             "Content-Type:application/json"}));
}

TEST(HttpClient, EveryLineOfTheReplyEndsInCrLf) {
    // A bare LF becomes CR LF, a last line without an end gets one, and blank lines stay. An empty
    // body has no lines, so nothing is added to it.
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {"A\r\nB", "A\r\nB\r\n"},
        {"A\r\nB\r\n", "A\r\nB\r\n"},
        {"A\nB\n", "A\r\nB\r\n"},
        {"A\r\n\r\nB", "A\r\n\r\nB\r\n"},
        {"", ""},
        {"\n", "\r\n"},
    };
    for (const auto& c : cases) {
        HttpPeer peer({}, Body(c.body));
        EXPECT_EQ(CHttpClient().HttpGet(peer.Url("/")), c.text) << c.body;
    }
}

TEST(HttpClient, AnErrorPageIsReturnedLikeAnyReply) {
    HttpPeer peer({}, HttpPeerReply{"HTTP/1.1 404 Not Found", {}, "no such goods"});
    // The status is not passed on, so a caller has to judge the reply by its text.
    EXPECT_EQ(CHttpClient().HttpGet(peer.Url("/")), "no such goods\r\n");
}

TEST(HttpClient, ARedirectionIsNotFollowed) {
    HttpPeer peer({{"/old", HttpPeerReply{"HTTP/1.1 301 Moved", {"Location: /new"}, "moved"}},
                   {"/new", Body("new place")}});
    EXPECT_EQ(CHttpClient().HttpGet(peer.Url("/old")), "moved\r\n");
    // A single recorded request shows that /new was never asked for; the text is the body of the
    // 301 reply itself.
    EXPECT_EQ(peer.Requests().size(), 1u);
}

// A reply cut short keeps its whole lines; the unfinished last one is dropped.
TEST(HttpClient, APartialReplyGivesItsWholeLines) {
    HttpPeerReply cut = Body("line one\r\nline two\r\nline three\r\n");
    // The first line with its CR LF is 10 bytes long, so the cut at 15 falls five bytes into the
    // second.
    cut.cutAfter = 15;
    HttpPeer peer({}, cut);
    EXPECT_EQ(CHttpClient().HttpGet(peer.Url("/")), "line one\r\n");
}

TEST(HttpClient, FailuresGiveAnEmptyText) {
    CHttpClient client;
    // Set well below the usual wait, since peers that never answer are given up only when the time
    // runs out.
    client.SetTimeouts({300, 600});
    testpeers::SilentPeer silent;
    testpeers::UnansweredPort unanswered;
    for (uint16_t port : {testpeers::ClosedLoopbackPort(), silent.Port(), unanswered.Port()}) {
        std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
        // The empty text is the same as for a reply with an empty body, so callers cannot tell the
        // two apart. The client stays usable after each failure.
        EXPECT_EQ(client.HttpGet(url), "") << port;
        EXPECT_EQ(client.HttpPost(url), "") << port;
    }
    // An address without a server name, or one that is no URL, ends the same way as a failed
    // connection.
    EXPECT_EQ(client.HttpGet("http:///no-server"), "");
    EXPECT_EQ(client.HttpGet("not a url"), "");
}
