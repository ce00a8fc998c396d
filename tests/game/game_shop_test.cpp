#include "game/GameShop.h"

#include <gtest/gtest.h>
#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "comm/Log.h"
#include "platform/Paths.h"
#include "support/TempDir.h"
#include "tools/shop-standin/ShopStandin.h"
#include "tools/testpeers/HttpPeer.h"

namespace {

using shopstandin::ShopStandin;
using testing_support::TempDir;
using testpeers::HttpPeer;
using testpeers::HttpPeerReply;

constexpr int32_t kUser = 12345;
constexpr int32_t kGoods = 33300;
// The goods id is spelled out in the query, so this text has to change together with kGoods.
const char kGoodsTarget[] = "/api/Goods/GetGoodsInfo?GoodsId=33300";
const char kOrderTarget[] = "/api/Order/DirectExchange";

// Wraps the body as it is; the tests also pass empty text and HTML through here to get unreadable
// replies.
HttpPeerReply Json(const std::string& body) {
    HttpPeerReply reply;
    reply.body = body;
    return reply;
}

// One rate of 2000 at a lower price of 2000. The currency entry is needed: a reply whose
// GoodsCurrency is absent or empty is rejected as a whole.
const char kRates2000[] = R"({"Code":0,"Data":{"GoodsRate":[{"RateValue":2000,"LowerPrice":2000}],)"
                          R"("GoodsCurrency":[{"CurrencyId":1}]}})";

// Keeps what reaches the root logger.
class Capture : public log4cplus::Appender {
public:
    // destructorImpl calls the virtual close(), so it has to run here, while the Capture part of
    // the object still exists.
    ~Capture() override { destructorImpl(); }
    void close() override {}
    std::vector<log4cplus::spi::InternalLoggingEvent> events;

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override {
        events.push_back(event);
    }
};

// The shop's own log lines go to a daily file in a temporary program folder.
class GameShopTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the log is opened, so that the log file lands in the temporary
        // folder.
        plat::SetProgramFolder(dir_.path());
        JorLogInit("Game", 0x80008);
    }
    void TearDown() override {
        // The log is closed before the folder setting is reset and before dir_, a member, is
        // destroyed after TearDown and removes the files.
        JorLogTerm();
        plat::SetProgramFolder("");
    }

    GameShopSettings SettingsFor(const std::string& baseUrl) const {
        GameShopSettings settings;
        settings.baseUrl = baseUrl;
        // Short limits: the silent server is waited out quickly.
        settings.timeouts = {500, 1000};
        return settings;
    }
    // The address has to end in a slash, because the shop appends paths such as
    // api/Order/DirectExchange directly to it.
    std::string BaseUrlOf(const HttpPeer& peer) const { return peer.Url("/"); }

    std::string LogText() const {
        std::string all;
        // Joins the files of the folder, so the daily file's name need not be known. The text
        // covers the whole test so far, not just the last call.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    TempDir dir_;
};

TEST_F(GameShopTest, OnlySlotZeroHasGoodsAndAPrice) {
    ShopStandin standin;
    CGameShop shop(SettingsFor(standin.BaseUrl()));
    EXPECT_EQ(shop.GetGoodsIdByIndex(0), kGoods);
    for (int32_t index : {1, -1, 7}) {
        EXPECT_EQ(shop.GetGoodsIdByIndex(index), -1);
        EXPECT_EQ(shop.GetGoodsPriceByIndex(index), -1);
    }
    // An index without goods is answered locally; no request goes out even for its price.
    EXPECT_EQ(standin.GoodsQueries(), 0);
}

TEST_F(GameShopTest, OrderNumbersCountOneToTenAndPadTheUser) {
    CGameShop shop;
    shop.MakeOutOrderNo(kUser, 1600000000000);
    shop.MakeOutOrderNo(kUser, 1600000000000);
    const std::string third = shop.MakeOutOrderNo(kUser, 1600000000000);
    // The parts are 250, the 13-digit time 1600000000000, the user padded to ten digits as
    // 0000012345, and the counter 3.
    EXPECT_EQ(third, "250160000000000000000123453");
    EXPECT_EQ(third.size(), 27u);
    std::vector<std::string> numbers;
    for (int i = 4; i <= 11; ++i) {
        // The counter belongs to the shop object, not to the user or the time: after three numbers
        // for kUser, user 7 goes on at 4, so numbers[i] carries 4 + i until it wraps.
        numbers.push_back(shop.MakeOutOrderNo(7, 1600000001000));
    }
    // The counter is not padded, so this number has 28 characters where the others have 27.
    EXPECT_EQ(numbers[6], "2501600000001000000000000710");  // the tenth
    EXPECT_EQ(numbers[7], "250160000000100000000000071");   // the eleventh starts again at 1
    // Orders of one user in one second differ only in the counter.
    EXPECT_EQ(numbers[5], "250160000000100000000000079");
}

// The rates the service lists decide the price and which checks pass.
TEST_F(GameShopTest, PricesComeFromTheServicesRates) {
    struct Case {
        std::map<int32_t, int32_t> rates;
        int32_t price;       // GetGoodsPriceByIndex(0) after the first query
        int32_t queriesTwo;  // goods queries after a second price query
    };
    const Case cases[] = {
        {{{2000, 2000}, {3000, 3000}}, 2000, 1},  // the smallest rate value
        {{{2500, 2400}}, 2500, 2},                // (2500, 2500) is never confirmed
        {{}, 2000, 1},                            // no rates: every check passes
    };
    for (const Case& c : cases) {
        ShopStandin standin;
        standin.SetRates(c.rates);
        CGameShop shop(SettingsFor(standin.BaseUrl()));
        // Neither call asks the service by itself: with nothing cached both report no goods, and
        // the first query comes from the price call below.
        EXPECT_EQ(shop.CheckRatePrice(kGoods, 2000, 2000), CGameShop::kNoGoods);
        EXPECT_EQ(shop.LookupRatePrice(kGoods), CGameShop::kNoGoods);
        EXPECT_EQ(shop.GetGoodsPriceByIndex(0), c.price);
        EXPECT_EQ(standin.GoodsQueries(), 1);
        // A price is asked for again unless the cache confirms it as both count and price. With
        // 2500 at 2400 the price is 2500, but 2500 differs from the lower price 2400, so this
        // second call sends another query.
        EXPECT_EQ(shop.GetGoodsPriceByIndex(0), c.price);
        EXPECT_EQ(standin.GoodsQueries(), c.queriesTwo);
    }
}

TEST_F(GameShopTest, RateChecksCompareCountWithRateAndPriceWithLowerPrice) {
    ShopStandin standin;
    standin.SetRates({{2000, 1900}, {3000, 3000}});
    CGameShop shop(SettingsFor(standin.BaseUrl()));
    ASSERT_TRUE(shop.UpdateRatePrice(kGoods));
    EXPECT_EQ(shop.CheckRatePrice(kGoods, 2000, 1900), 0);
    EXPECT_EQ(shop.CheckRatePrice(kGoods, 3000, 3000), 0);
    // Two ways to mismatch: 2000 is a known rate but its lower price is 1900, and 2500 on the next
    // line is no rate at all. Goods that were never loaded give kNoGoods instead.
    EXPECT_EQ(shop.CheckRatePrice(kGoods, 2000, 2000), CGameShop::kRateMismatch);
    EXPECT_EQ(shop.CheckRatePrice(kGoods, 2500, 1900), CGameShop::kRateMismatch);
    EXPECT_EQ(shop.CheckRatePrice(kGoods + 1, 2000, 1900), CGameShop::kNoGoods);
    // The lookup returns the smallest rate value, 2000, and not its lower price of 1900.
    EXPECT_EQ(shop.LookupRatePrice(kGoods), 2000);
    // A refresh adds and overwrites, never removes.
    standin.SetRates({{2000, 2000}});
    // The refresh changes the lower price of 2000 from 1900 to 2000; 3000 is missing from the new
    // reply but stays confirmed.
    ASSERT_TRUE(shop.UpdateRatePrice(kGoods));
    EXPECT_EQ(shop.CheckRatePrice(kGoods, 2000, 2000), 0);
    EXPECT_EQ(shop.CheckRatePrice(kGoods, 3000, 3000), 0);
}

// A reply that is not a readable success stores nothing.
TEST_F(GameShopTest, UnreadableRateRepliesStoreNothing) {
    struct Case {
        const char* body;
        const char* logged;
    };
    // Code has to be present and a number, Data has to hold a GoodsRate array, and GoodsCurrency
    // must not be empty. One bad entry discards the whole reply: the valid 2000 ahead of an entry
    // without LowerPrice is not kept either.
    const Case cases[] = {
        {"", "UpdateRatePrice parse err"},
        {"<html>gateway</html>", "UpdateRatePrice parse err"},
        {"[1,2]", "UpdateRatePrice parse err"},
        {R"({"Data":{"GoodsRate":[],"GoodsCurrency":[1]}})", "UpdateRatePrice parse err"},
        {R"({"Code":"0","Data":{"GoodsRate":[],"GoodsCurrency":[1]}})",
         "UpdateRatePrice parse err"},
        {R"({"Code":13001})", "UpdateRatePrice req err, nGoodsID:33300,code: 13001"},
        {R"({"Code":0,"Data":{"GoodsCurrency":[1]}})", "UpdateRatePrice not find GoodsRate"},
        {R"({"Code":0,"Data":5})", "UpdateRatePrice not find GoodsRate"},
        {R"({"Code":0,"Data":{"GoodsRate":{},"GoodsCurrency":[1]}})",
         "UpdateRatePrice not find GoodsRate"},
        {R"({"Code":0,"Data":{"GoodsRate":[]}})", "UpdateRatePrice not find GoodsCurrency"},
        {R"({"Code":0,"Data":{"GoodsRate":[],"GoodsCurrency":[]}})",
         "UpdateRatePrice not find GoodsCurrency"},
        {R"({"Code":0,"Data":{"GoodsRate":[{"RateValue":2000,"LowerPrice":2000},)"
         R"({"RateValue":3000}],"GoodsCurrency":[1]}})",
         "UpdateRatePrice catch"},
        {R"({"Code":0,"Data":{"GoodsRate":[7],"GoodsCurrency":[1]}})", "UpdateRatePrice catch"},
    };
    for (const Case& c : cases) {
        // A new peer and a new shop for each case, so that no cached rate carries over to the next
        // one.
        HttpPeer peer({{kGoodsTarget, Json(c.body)}});
        CGameShop shop(SettingsFor(BaseUrlOf(peer)));
        EXPECT_FALSE(shop.UpdateRatePrice(kGoods)) << c.body;
        EXPECT_EQ(shop.LookupRatePrice(kGoods), CGameShop::kNoGoods) << c.body;
        EXPECT_EQ(shop.CheckRatePrice(kGoods, 2000, 2000), CGameShop::kNoGoods) << c.body;
        // With no rate to go by, the price falls back to 2000 and is not reported as an error.
        EXPECT_EQ(shop.GetGoodsPriceByIndex(0), 2000) << c.body;
        EXPECT_NE(LogText().find(c.logged), std::string::npos) << c.body;
    }
}

TEST_F(GameShopTest, AnAcceptedSuperDoubleIsPaidFromTheSafeBox) {
    ShopStandin standin;
    CGameShop shop(SettingsFor(standin.BaseUrl()));
    const int32_t goods = shop.GetGoodsIdByIndex(0);
    // Asking for the price also fills the rate cache, which the purchases below rely on.
    const int32_t price = shop.GetGoodsPriceByIndex(0);
    // Starts at a value that no purchase here is expected to give, so the check after the call
    // shows that the call has set it.
    int32_t result = -1;
    EXPECT_TRUE(shop.BuyGameShopDirectItems(kUser, 3, goods, price, price, result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(shop.BuyGameShopDirectItems(kUser, 3, goods, price, price, result));
    ASSERT_EQ(standin.Orders().size(), 2u);
    for (const shopstandin::ShopOrder& order : standin.Orders()) {
        EXPECT_EQ(order.problem, "");
        EXPECT_EQ(order.code, 0);
        EXPECT_EQ(order.userId, kUser);
        EXPECT_EQ(order.goodsId, kGoods);
        EXPECT_EQ(order.currencyCounts, 2000);
        EXPECT_EQ(order.clientOs, 3);
        // After 250 come ten digits of seconds, then 000 for the milliseconds and the user padded
        // to ten digits, then the counter: 1 for the first order and 2 for the second.
        EXPECT_TRUE(std::regex_match(order.orderNo, std::regex("250[0-9]{10}0000000012345(1|2)")))
            << order.orderNo;
    }
    EXPECT_EQ(standin.Balance(kUser), 1000000 - 2 * 2000);
    // The price was confirmed by the cached rates: one goods query in all.
    EXPECT_EQ(standin.GoodsQueries(), 1);
}

TEST_F(GameShopTest, RefusedAndChangedPricesGiveTheirResultCodes) {
    ShopStandin standin;
    CGameShop shop(SettingsFor(standin.BaseUrl()));
    const int32_t price = shop.GetGoodsPriceByIndex(0);

    // One below the price of 2000, the nearest balance that has to be refused.
    standin.SetBalance(kUser, 1999);
    int32_t result = -1;
    EXPECT_EQ(shop.LastOrderNo(), "");
    EXPECT_FALSE(shop.BuyGameShopDirectItems(kUser, 3, kGoods, price, price, result));
    EXPECT_EQ(result, 4);
    EXPECT_EQ(standin.Balance(kUser), 1999);
    // The refused order's number stays for the caller's log.
    EXPECT_EQ(shop.LastOrderNo(), standin.Orders().back().orderNo);

    // The service's price moved: 13207, and the rates are read again. A
    // refresh adds rates but never removes one, so the old rate still
    // confirms the old price; the new one is known beside it.
    standin.SetBalance(kUser, 10000);
    standin.SetRates({{2500, 2500}});
    EXPECT_FALSE(shop.BuyGameShopDirectItems(kUser, 3, kGoods, price, price, result));
    EXPECT_EQ(result, 3);
    // One query came from the price call at the start, the other from the refresh that followed
    // the changed rates.
    EXPECT_EQ(standin.GoodsQueries(), 2);
    EXPECT_EQ(shop.GetGoodsPriceByIndex(0), 2000);
    EXPECT_EQ(shop.CheckRatePrice(kGoods, 2500, 2500), 0);
    EXPECT_TRUE(shop.BuyGameShopDirectItems(kUser, 3, kGoods, 2500, 2500, result));
    // 10000 less the 2500 of the accepted order; the order that failed on changed rates took
    // nothing.
    EXPECT_EQ(standin.Balance(kUser), 7500);

    const std::vector<shopstandin::ShopOrder> orders = standin.Orders();
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0].code, shopstandin::kCodeRefused);
    EXPECT_EQ(orders[1].code, shopstandin::kCodeRatesChanged);
    EXPECT_EQ(orders[2].code, 0);
    EXPECT_NE(LogText().find("12345 BuyGameShopDirectItems err, code: 13301"), std::string::npos);
}

TEST_F(GameShopTest, ASilentServiceFailsThePurchaseAtTheTimeLimit) {
    ShopStandin standin;
    CGameShop shop(SettingsFor(standin.BaseUrl()));
    const int32_t price = shop.GetGoodsPriceByIndex(0);
    // Silenced only after the price was read: the cached rate lets the purchase pass its check, so
    // it is the order request that runs into the time limit.
    standin.SetSilent(true);
    int32_t result = -1;
    EXPECT_FALSE(shop.BuyGameShopDirectItems(kUser, 3, kGoods, price, price, result));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(standin.Orders().empty());
    EXPECT_NE(LogText().find("BuyGameShopDirectItems err, strReq: " + standin.BaseUrl() +
                             "api/Order/DirectExchange"),
              std::string::npos);
    // Nothing cached for a price the silent service never confirms: the
    // purchase stops at the rate check, before any order is made.
    CGameShop fresh(SettingsFor(standin.BaseUrl()));
    EXPECT_FALSE(fresh.BuyGameShopDirectItems(kUser, 3, kGoods, price, price, result));
    EXPECT_EQ(result, 1);
    EXPECT_NE(LogText().find("CheckRatePrice err! userID=12345,goodsID=33300,count=2000"),
              std::string::npos);
}

TEST_F(GameShopTest, TheStandinRefusesAnOrderSignedWithAnotherKey) {
    ShopStandin standin;
    GameShopSettings settings = SettingsFor(standin.BaseUrl());
    settings.signKey = "0000000000000000";
    CGameShop shop(settings);
    int32_t result = -1;
    // No price was asked for first, so the purchase loads the rates itself before it posts the
    // order.
    EXPECT_FALSE(shop.BuyGameShopDirectItems(kUser, 3, kGoods, 2000, 2000, result));
    EXPECT_EQ(result, 1);
    ASSERT_EQ(standin.Orders().size(), 1u);
    EXPECT_EQ(standin.Orders()[0].problem, "signature does not match");
    // The sign key must not reach the log, even when the order fails.
    EXPECT_EQ(LogText().find(settings.signKey), std::string::npos);
}

TEST_F(GameShopTest, GoodsIdNotPositiveSendsNothing) {
    ShopStandin standin;
    CGameShop shop(SettingsFor(standin.BaseUrl()));
    // Zero and negative ids are stopped before the rate check, so neither a goods query nor an
    // order is sent.
    for (int32_t goods : {0, -5}) {
        int32_t result = -1;
        EXPECT_FALSE(shop.BuyGameShopDirectItems(kUser, 3, goods, 2000, 2000, result));
        EXPECT_EQ(result, 1);
    }
    EXPECT_EQ(standin.GoodsQueries(), 0);
    EXPECT_TRUE(standin.Orders().empty());
    EXPECT_NE(LogText().find("BuyGameShopDirectItems error! nBuyGoodsID == 0"), std::string::npos);
}

// Order replies that are not a plain acceptance fail the purchase.
TEST_F(GameShopTest, OrderRepliesAndTheirResultCodes) {
    struct Case {
        const char* reply;
        bool bought;
        int32_t result;
    };
    // Only a numeric Code of 0 counts as bought. 13301 gives 4 and 13207 gives 3; other codes and
    // unreadable replies all end as 1.
    const Case cases[] = {
        {R"({"Code":0,"Message":"ok"})", true, 0},
        {R"({"Code":13301})", false, 4},
        {R"({"Code":13207})", false, 3},
        {R"({"Code":10001})", false, 1},
        {"", false, 1},
        {"not json", false, 1},
        {R"({"Message":"no code"})", false, 1},  // no code is no acceptance
        {R"({"Code":"0"})", false, 1},
        {"[0]", false, 1},
    };
    for (const Case& c : cases) {
        // The rates confirm 2000 in each case, so the outcome depends on the order reply alone.
        HttpPeer peer({{kGoodsTarget, Json(kRates2000)}, {kOrderTarget, Json(c.reply)}});
        CGameShop shop(SettingsFor(BaseUrlOf(peer)));
        int32_t result = -1;
        EXPECT_EQ(shop.BuyGameShopDirectItems(kUser, 3, kGoods, 2000, 2000, result), c.bought)
            << c.reply;
        EXPECT_EQ(result, c.result) << c.reply;
    }
}

// 13207 while the service's rates still confirm the order's price: the
// refresh confirms it and says so on the root logger.
TEST_F(GameShopTest, AConfirmedRefreshAfter13207IsReportedOnTheRootLogger) {
    log4cplus::Logger root = log4cplus::Logger::getRoot();
    log4cplus::SharedAppenderPtr capture(new Capture);
    // The root logger is shared by the whole process, so the appender is taken off again below;
    // otherwise later tests would keep writing to it.
    root.addAppender(capture);
    root.setLogLevel(log4cplus::INFO_LOG_LEVEL);
    HttpPeer peer({{kGoodsTarget, Json(kRates2000)}, {kOrderTarget, Json(R"({"Code":13207})")}});
    CGameShop shop(SettingsFor(BaseUrlOf(peer)));
    int32_t result = -1;
    // The rate check passes, the order gets 13207, and the refresh reads the same 2000 again. The
    // purchase still fails with 3: a confirmed refresh does not send the order a second time.
    EXPECT_FALSE(shop.BuyGameShopDirectItems(kUser, 3, kGoods, 2000, 2000, result));
    EXPECT_EQ(result, 3);
    root.removeAppender(capture);
    const auto& events = static_cast<Capture&>(*capture).events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].getMessage(),
              "UpdateRatePrice succ! goodsID=33300,count=2000,ratePrice=2000");
    EXPECT_EQ(events[0].getLogLevel(), log4cplus::INFO_LOG_LEVEL);
    EXPECT_EQ(events[0].getFile(), "GameShop");
    // Source name and line number are part of the expected record, so a change to either in the
    // shop's log call fails here.
    EXPECT_EQ(events[0].getLine(), 330);
}

// The order as the shop sends it: header, members, spacing.
TEST_F(GameShopTest, TheOrderCarriesTheJsonHeaderAndItsMembersInOrder) {
    HttpPeer peer({{kGoodsTarget, Json(kRates2000)}, {kOrderTarget, Json(R"({"Code":0})")}});
    CGameShop shop(SettingsFor(BaseUrlOf(peer)));
    int32_t result = -1;
    ASSERT_TRUE(shop.BuyGameShopDirectItems(kUser, 3, kGoods, 2000, 2000, result));
    const std::vector<testpeers::HttpPeerRequest> requests = peer.Requests();
    // The rates are fetched first and the order follows; an empty cache costs exactly one extra
    // request.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].requestLine, "GET /api/Goods/GetGoodsInfo?GoodsId=33300 HTTP/1.1");
    EXPECT_EQ(requests[1].requestLine, "POST /api/Order/DirectExchange HTTP/1.1");
    EXPECT_NE(std::find(requests[1].headers.begin(), requests[1].headers.end(),
                        "Content-Type:application/json"),
              requests[1].headers.end());
    std::smatch parts;
    // Matched as raw text, so member order and the uneven spaces after commas count. The signature
    // is checked only for its form, 32 lowercase hex digits. Group 1 is the time inside OutOrderNo
    // and group 2 the Timestamp member.
    ASSERT_TRUE(std::regex_match(
        requests[1].body, parts,
        std::regex(R"(\{"AppId":1880250,"PlatformId":188,"GameId":250,"GameCode":"dume",)"
                   R"("UserId":12345, "GoodsId":33300,"UserIp":"127\.0\.0\.1",)"
                   R"("CurrencyCounts":2000,"RealCurrencyCounts":2000,"OutOrderNo":"250([0-9]{13}))"
                   R"(00000123451", "ClientOs":3, "Sign":"[0-9a-f]{32}", "Timestamp":([0-9]+)\})")))
        << requests[1].body;
    // Both have to come from one clock reading, given in milliseconds but cut to whole seconds,
    // hence the closing 000.
    EXPECT_EQ(parts[1], parts[2]);
    EXPECT_EQ(parts[2].str().substr(10), "000");
}

TEST_F(GameShopTest, SettingsComeFromTheShopSectionOfTheGameIni) {
    dir_.Write("dume.ini",
               "[SHOP]\r\nBaseUrl=http://shop.example/\r\nSignKey=abcdefgh12345678\r\n"
               "ConnectMs=700\r\nTotalMs=-1\r\n");
    const GameShopSettings read = LoadGameShopSettings(dir_.File("dume.ini"));
    EXPECT_EQ(read.baseUrl, "http://shop.example/");
    EXPECT_EQ(read.signKey, "abcdefgh12345678");
    EXPECT_EQ(read.timeouts.connectMs, 700u);
    // The negative TotalMs in the file is not taken over; the default stays.
    EXPECT_EQ(read.timeouts.totalMs, GameShopSettings().timeouts.totalMs);
    // A missing ini is no error: the address and the key keep their defaults.
    const GameShopSettings none = LoadGameShopSettings(dir_.File("missing.ini"));
    EXPECT_EQ(none.baseUrl, GameShopSettings().baseUrl);
    EXPECT_EQ(none.signKey, GameShopSettings().signKey);
}

}  // namespace
