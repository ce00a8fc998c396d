#include "tools/shop-standin/ShopStandin.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "comm/OrderSignature.h"

namespace {

using shopstandin::CheckOrderRequest;
using shopstandin::ShopOrder;
using testpeers::HttpPeerRequest;

const std::string kKey = "b5n8c2v7x4z1m6k3";
constexpr int64_t kNow = 1600000000;
// The check takes its clock in seconds while an order carries milliseconds, so a stamp in whole
// seconds ends in three zeros.
constexpr int64_t kStamp = kNow * 1000;

// Only part of the body is signed, joined in alphabetical order of the names; UserIp, both
// currency counts and ClientOs stay out. The fixed values must equal those in Body, or a good
// order would carry a signature that does not fit it.
std::string SignText(const std::string& orderNo, int64_t stamp) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "AppId=1880250&GameCode=dume&GameId=250&GoodsId=33300&OutOrderNo=%s"
                  "&PlatformId=188&Timestamp=%" PRId64 "&UserId=12345",
                  orderNo.c_str(), stamp);
    return text;
}

// The order of the members and the single blanks after some commas count: swapping two members or
// dropping a blank is expected to give "body differs".
std::string Body(const std::string& orderNo, int64_t stamp, const std::string& sign) {
    char body[1024];
    std::snprintf(body, sizeof body,
                  "{\"AppId\":1880250,\"PlatformId\":188,\"GameId\":250,\"GameCode\":\"dume\","
                  "\"UserId\":12345, \"GoodsId\":33300,\"UserIp\":\"127.0.0.1\","
                  "\"CurrencyCounts\":2000,\"RealCurrencyCounts\":2000,\"OutOrderNo\":\"%s\", "
                  "\"ClientOs\":3, \"Sign\":\"%s\", \"Timestamp\":%" PRId64 "}",
                  orderNo.c_str(), sign.c_str(), stamp);
    return body;
}

HttpPeerRequest Order(const std::string& body) {
    HttpPeerRequest request;
    request.requestLine = "POST /api/Order/DirectExchange HTTP/1.1";
    request.headers = {"Host: 127.0.0.1", "Accept:*/*", "Content-Type:application/json"};
    request.body = body;
    return request;
}

// The order number is 250, the stamp's 13 digits, the user padded to ten digits and a counter:
// 250, 1600000000000, 0000012345, 3. A new stamp therefore needs a new number as well.
HttpPeerRequest GoodOrder(const std::string& orderNo = "250160000000000000000123453",
                          int64_t stamp = kStamp) {
    return Order(Body(orderNo, stamp, SignOrderText(SignText(orderNo, stamp), kKey)));
}

// Changes the first match only. Without a match the text comes back as it was, and a case built on
// it fails, since a good order returns no problem to compare.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The stand-in's signature is worked out on libcrypto; the client's on its
// own cipher classes: both must agree.
TEST(ShopStandin, SignatureAgreesWithTheClientsSigner) {
    // Lengths 0 and 16 are multiples of 16 and 15 falls one short, so the padding of both signers
    // is compared on and beside a boundary.
    for (const std::string& text : {std::string(), std::string(15, 'a'), std::string(16, 'b'),
                                    SignText("250160000000000000000123453", kStamp)}) {
        EXPECT_EQ(shopstandin::ExpectedSignature(text, kKey), SignOrderText(text, kKey));
    }
}

TEST(ShopStandin, AWellFormedOrderPassesEveryCheck) {
    // These end in the counters 1 and 10, the two ends of what passes; 0 and 11 are refused below.
    for (const char* orderNo : {"250160000000000000000123451", "2501600000000000000001234510"}) {
        ShopOrder order;
        EXPECT_EQ(CheckOrderRequest(GoodOrder(orderNo), kKey, kNow, order), "") << orderNo;
        EXPECT_EQ(order.userId, 12345);
        EXPECT_EQ(order.currencyCounts, 2000);
        EXPECT_EQ(order.orderNo, orderNo);
    }
}

TEST(ShopStandin, MalformedOrdersAreNamed) {
    const HttpPeerRequest good = GoodOrder();
    struct Case {
        const char* what;
        HttpPeerRequest request;
        const char* problem;
    };
    HttpPeerRequest noHeader = good;
    noHeader.headers = {"Content-Type: application/json"};
    HttpPeerRequest get = good;
    get.requestLine = "GET /api/Order/DirectExchange HTTP/1.1";
    const std::string sign = SignOrderText(SignText("250160000000000000000123453", kStamp), kKey);
    const Case cases[] = {
        {"a blank after the colon", noHeader, "no header line Content-Type:application/json"},
        {"a GET", get, "request line"},
        {"not JSON", Order("AppId=1880250"), "body is not a JSON object"},
        {"members swapped",
         Order(Replace(good.body, "\"AppId\":1880250,\"PlatformId\":188",
                       "\"PlatformId\":188,\"AppId\":1880250")),
         "body differs"},
        {"a blank missing", Order(Replace(good.body, ", \"GoodsId\"", ",\"GoodsId\"")),
         "body differs"},
        {"another app", Order(Replace(good.body, "1880250", "1880251")), "body differs"},
        {"a string user", Order(Replace(good.body, "12345,", "\"12345\",")), "member UserId"},
        {"counts differ",
         Order(Replace(good.body, "\"RealCurrencyCounts\":2000", "\"RealCurrencyCounts\":1")),
         "body differs"},
        {"counter 11", GoodOrder("2501600000000000000001234511"), "order number"},
        {"counter 0", GoodOrder("250160000000000000000123450"), "order number"},
        {"user not padded", GoodOrder("2501600000000000123453"), "order number"},
        {"milliseconds", GoodOrder("250160000000012300000123453", kStamp + 123),
         "timestamp is not in whole seconds"},
        {"an old order", GoodOrder("250159990000000000000123453", kStamp - 10000000),
         "timestamp too far"},
        {"another key",
         Order(Body(
             "250160000000000000000123453", kStamp,
             SignOrderText(SignText("250160000000000000000123453", kStamp), "0000000000000000"))),
         "signature does not match"},
        {"signed for another user",
         Order(Body("250160000000000000000123453", kStamp,
                    SignOrderText(Replace(SignText("250160000000000000000123453", kStamp),
                                          "UserId=12345", "UserId=1"),
                                  kKey))),
         "signature does not match"},
        {"the base64 in place of its digest", Order(Replace(good.body, sign, std::string(32, 'a'))),
         "signature does not match"},
    };
    for (const Case& c : cases) {
        ShopOrder order;
        const std::string problem = CheckOrderRequest(c.request, kKey, kNow, order);
        // With position 0, rfind tests for a prefix, so the check may add details after the
        // expected words.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.what << ": " << problem;
    }
}

}  // namespace
