/*
 * Sends requests with SendHttpRequest to small servers on the loopback address and checks both
 * ends: the exact bytes a server saw, and the error, status and body the caller gets back. The
 * error tells whether the transfer worked and is separate from the HTTP status, so a 302 or a 500
 * is still a transfer without error. Failures are provoked by peers that cut the body, never
 * answer, or do not listen at all. The time-out tests allow wide margins, so that a busy machine
 * does not fail them.
 */
#include "platform/HttpTransfer.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <chrono>

#include "tools/testpeers/HttpPeer.h"
#include "tools/testpeers/ProxyPeer.h"
#include "tools/testpeers/SilentPeer.h"

using namespace plat;
using testpeers::HeaderValue;
using testpeers::HttpPeer;
using testpeers::HttpPeerReply;

namespace {

// Method, limits and headers keep their defaults; a test changes what it needs afterwards. The
// default method is GET.
HttpRequest Get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return request;
}

bool HasHeaderNamed(const testpeers::HttpPeerRequest& request, const std::string& name) {
    for (const std::string& line : request.headers) {
        // The colon is part of the comparison, so "Content-Type" does not match a line that starts
        // with "Content-Types:". The comparison stops at the end of a shorter line.
        if (strncasecmp(line.c_str(), (name + ":").c_str(), name.size() + 1) == 0) {
            return true;
        }
    }
    return false;
}

// Milliseconds the call takes.
template <typename Call>
long long Elapsed(Call call) {
    // The steady clock is not moved by changes of the system time, which could otherwise break the
    // limits the tests check. The result is cut to whole milliseconds.
    auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

}  // namespace

TEST(HttpTransfer, DefaultLimitsAreFiveAndTenSeconds) {
    TransferTimeouts timeouts;
    // Requests that set no limits of their own run with these values.
    EXPECT_EQ(timeouts.connectMs, 5000u);
    EXPECT_EQ(timeouts.totalMs, 10000u);
}

TEST(HttpTransfer, SendsExactlyTheGivenHeaderLines) {
    // With no paths in the first argument, the peer answers every request with the reply in the
    // second.
    HttpPeer peer({}, HttpPeerReply{"HTTP/1.1 200 OK", {}, "reply"});
    HttpRequest request = Get(peer.Url("/api/x?GoodsId=7"));
    // The three blanks and the missing blank after the colon are deliberate: lines must go out
    // byte for byte, not tidied.
    request.headers = {"Content-Type:   application/x-www-form-urlencoded", "X-Plain:v"};
    // A body of one zero byte. Its length must come from the string's size; measured as a C string
    // it would be 0, and the Content-Length of 1 expected below would be wrong.
    request.body = std::string(1, '\0');
    HttpReply reply = SendHttpRequest(request);
    EXPECT_EQ(reply.error, TransferError::kNone);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "reply");

    auto seen = peer.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].requestLine, "GET /api/x?GoodsId=7 HTTP/1.1");
    // Comparing the whole list fixes the order and also proves that no further header was added.
    std::vector<std::string> expected = {"Host: 127.0.0.1:" + std::to_string(peer.Port()),
                                         "Content-Type:   application/x-www-form-urlencoded",
                                         "X-Plain:v", "Content-Length: 1"};
    EXPECT_EQ(seen[0].headers, expected);
    EXPECT_EQ(seen[0].body, std::string(1, '\0'));
}

TEST(HttpTransfer, AGetWithoutBodySendsNoContent) {
    HttpPeer peer({});
    EXPECT_EQ(SendHttpRequest(Get(peer.Url("/"))).error, TransferError::kNone);
    auto seen = peer.Requests();
    ASSERT_EQ(seen.size(), 1u);
    // Unlike a POST, which states a length even for an empty body, a GET with nothing to send must
    // not mention one.
    EXPECT_FALSE(HasHeaderNamed(seen[0], "Content-Length"));
}

TEST(HttpTransfer, APostSendsItsBodyWithNothingAdded) {
    HttpPeer peer({});
    // Empty, small and large: the empty one must still say "Content-Length: 0", and a large body
    // is where an HTTP library may ask for a 100-continue first.
    for (size_t size : {size_t(0), size_t(10), size_t(100000)}) {
        HttpRequest request = Get(peer.Url("/order"));
        request.method = HttpMethod::kPost;
        request.body = std::string(size, 'b');
        EXPECT_EQ(SendHttpRequest(request).error, TransferError::kNone);
    }
    auto seen = peer.Requests();
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].requestLine, "POST /order HTTP/1.1");
        EXPECT_EQ(HeaderValue(seen[i], "Content-Length"), std::to_string(seen[i].body.size()));
        // No content type, accept list or 100-continue wait of the library's own.
        EXPECT_FALSE(HasHeaderNamed(seen[i], "Content-Type"));
        EXPECT_FALSE(HasHeaderNamed(seen[i], "Accept"));
        EXPECT_FALSE(HasHeaderNamed(seen[i], "Expect"));
        EXPECT_FALSE(HasHeaderNamed(seen[i], "User-Agent"));
    }
    EXPECT_EQ(seen[2].body, std::string(100000, 'b'));
}

TEST(HttpTransfer, AddHeaderIfNewComparesNamesWithoutCase) {
    HttpRequest request;
    EXPECT_TRUE(request.AddHeaderIfNew("Content-Type:text/plain"));
    EXPECT_FALSE(request.AddHeaderIfNew("content-type:application/json"));
    // A blank before the colon is not part of the name, so this is the same header again. The next
    // name is longer by one letter and counts as new.
    EXPECT_FALSE(request.AddHeaderIfNew("CONTENT-TYPE :x"));
    EXPECT_TRUE(request.AddHeaderIfNew("Content-Types:x"));
    // A refused line changes nothing: the first value stays and is not replaced by the later one.
    EXPECT_EQ(request.headers,
              (std::vector<std::string>{"Content-Type:text/plain", "Content-Types:x"}));
}

TEST(HttpTransfer, RefusesHeaderLinesThatCouldSplitTheRequest) {
    HttpPeer peer({});
    // The length 7 is given because the constructor for a C string would stop at the zero byte and
    // leave the valid line "X-A:1".
    const std::string bad[] = {"X-A:1\r\nX-B:2", "X-A:1\nX-B:2", std::string("X-A:1\0b", 7),
                               "no colon", ":value"};
    for (const std::string& line : bad) {
        HttpRequest request = Get(peer.Url("/"));
        request.headers = {line};
        EXPECT_EQ(SendHttpRequest(request).error, TransferError::kBadRequest) << line;
    }
    // The check comes before any sending, so the peer has not seen a single request.
    EXPECT_TRUE(peer.Requests().empty());
}

TEST(HttpTransfer, ARedirectionIsReturnedNotFollowed) {
    HttpPeer peer({{"/old", HttpPeerReply{"HTTP/1.1 302 Found", {"Location: /new"}, "moved"}}});
    HttpReply reply = SendHttpRequest(Get(peer.Url("/old")));
    EXPECT_EQ(reply.error, TransferError::kNone);
    EXPECT_EQ(reply.status, 302);
    EXPECT_EQ(reply.body, "moved");
    // Following the redirection would have shown up as a second request, for /new.
    ASSERT_EQ(peer.Requests().size(), 1u);
}

TEST(HttpTransfer, AnErrorStatusStillBringsItsBody) {
    HttpPeer peer({}, HttpPeerReply{"HTTP/1.1 500 Internal Server Error", {}, "error page"});
    HttpReply reply = SendHttpRequest(Get(peer.Url("/")));
    EXPECT_EQ(reply.error, TransferError::kNone);
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.body, "error page");
}

TEST(HttpTransfer, APartialBodyIsBrokenWithWhatArrived) {
    HttpPeerReply cut{"HTTP/1.1 200 OK", {}, std::string(100, 'p')};
    // The reply promises 100 bytes and the connection ends after 40. The caller gets the error and
    // those 40 bytes, so it must look at the error before it uses the body.
    cut.cutAfter = 40;
    HttpPeer peer({}, cut);
    HttpReply reply = SendHttpRequest(Get(peer.Url("/")));
    EXPECT_EQ(reply.error, TransferError::kBroken);
    EXPECT_EQ(reply.body, std::string(40, 'p'));
}

TEST(HttpTransfer, ABodyEndedByTheCloseIsComplete) {
    HttpPeerReply open{"HTTP/1.1 200 OK", {}, "to the end"};
    // Here no length is announced, so the close is the regular end of the body, not a break as in
    // the test before.
    open.untilClose = true;
    HttpPeer peer({}, open);
    HttpReply reply = SendHttpRequest(Get(peer.Url("/")));
    EXPECT_EQ(reply.error, TransferError::kNone);
    EXPECT_EQ(reply.body, "to the end");
}

TEST(HttpTransfer, AnOversizedReplyIsCut) {
    // One byte over the limit is enough. How much of the body is kept is left open; it just never
    // exceeds the limit.
    HttpPeerReply huge{"HTTP/1.1 200 OK", {}, std::string(kMaxHttpReplyBytes + 1, 'h')};
    HttpPeer peer({}, huge);
    HttpReply reply = SendHttpRequest(Get(peer.Url("/")));
    EXPECT_EQ(reply.error, TransferError::kTooLarge);
    EXPECT_LE(reply.body.size(), kMaxHttpReplyBytes);
}

TEST(HttpTransfer, ARefusedConnectionFailsAtOnce) {
    // Nothing listens on this port, so the connection is refused. No reply line ever came, hence
    // the status 0.
    HttpReply reply = SendHttpRequest(
        Get("http://127.0.0.1:" + std::to_string(testpeers::ClosedLoopbackPort()) + "/"));
    EXPECT_EQ(reply.error, TransferError::kConnectFailed);
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(reply.body.empty());
}

TEST(HttpTransfer, ASilentServerEndsAtTheTotalLimit) {
    testpeers::SilentPeer silent;
    HttpRequest request = Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
    // Connect limit first, then the total. The lower bound of 450 leaves a little room for clock
    // rounding; the upper one of 5000 is well under the default total of 10000, so ignoring the
    // given limit would fail.
    request.timeouts = {2000, 500};
    HttpReply reply;
    long long ms = Elapsed([&] { reply = SendHttpRequest(request); });
    EXPECT_EQ(reply.error, TransferError::kTimeout);
    EXPECT_GE(ms, 450);
    EXPECT_LT(ms, 5000);
}

TEST(HttpTransfer, AnUnansweredConnectEndsAtTheConnectLimit) {
    testpeers::UnansweredPort unanswered;
    HttpRequest request = Get("http://127.0.0.1:" + std::to_string(unanswered.Port()) + "/");
    // The upper bound of 4000 below is less than the total limit of 5000, so only the connect
    // limit can have ended the call in time. The error also differs from the one for a slow reply.
    request.timeouts = {300, 5000};
    HttpReply reply;
    long long ms = Elapsed([&] { reply = SendHttpRequest(request); });
    EXPECT_EQ(reply.error, TransferError::kConnectTimeout);
    EXPECT_GE(ms, 250);
    EXPECT_LT(ms, 4000);
}

TEST(HttpTransfer, SpeaksNoOtherProtocol) {
    // Other schemes, a missing host and text that is no URL all count as bad requests, not as
    // failed connections.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/",
                            "http://", "::nonsense"}) {
        EXPECT_EQ(SendHttpRequest(Get(url)).error, TransferError::kBadRequest) << url;
    }
}
