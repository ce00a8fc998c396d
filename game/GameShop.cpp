/*
 * Prices and buys goods over HTTP with JSON replies. A purchase checks the caller's count and
 * price against the cached rates, refreshes them once if they disagree, then numbers, signs and
 * posts the order and turns the code in the reply into a result code. Price queries and purchases
 * share the rate cache, which UpdateRatePrice alone fills. The mutex covers just that cache; the
 * order counter, the last order number, the slot's price and the settings are used without it, so
 * calls belong on one thread.
 */
#include "game/GameShop.h"

#include <json/json.h>
#include <log4cplus/logger.h>

#include <cinttypes>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "comm/HttpClient.h"
#include "comm/Log.h"
#include "comm/OrderSignature.h"
#include "platform/Clock.h"

namespace {

// The order's fixed identifiers: the platform knows the game by them.
constexpr int32_t kAppId = 1880250;
constexpr int32_t kPlatformId = 188;
constexpr int32_t kGameId = 250;
constexpr char kGameCode[] = "dume";
constexpr char kUserIp[] = "127.0.0.1";

constexpr char kGoodsInfoPath[] = "api/Goods/GetGoodsInfo?GoodsId=";
constexpr char kDirectExchangePath[] = "api/Order/DirectExchange";

// Codes of the service's replies.
constexpr int32_t kCodeAccepted = 0;
constexpr int32_t kCodeRatesChanged = 13207;
constexpr int32_t kCodeRefused = 13301;

// The shop's log lines are known by their numbers, which the site carries in
// place of a source line.
_tagLOG_SITE ShopSite(int32_t number) {
    return _tagLOG_SITE{kLogInfo, "GameShop", number};
}

void TrimTrailingSpace(std::string& text) {
    const size_t end = text.find_last_not_of(" \t\r\n\f\v");
    // Text of nothing but white space has no last character to keep and becomes empty.
    text.erase(end == std::string::npos ? 0 : end + 1);
}

// A JSON object, or false for a reply that is not one. Comments are not kept.
bool ParseObject(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // A reply such as `[]` parses and still fails here, because the member lookups that follow
    // need an object.
    return reader->parse(text.data(), text.data() + text.size(), &root, &errors) && root.isObject();
}

// The reply's "Code". A reply without an integer code says nothing about the
// request, so it is not read as a success.
bool ReadCode(const Json::Value& root, int32_t& code) {
    // The root must already have passed ParseObject. A missing member reads as null, which isInt
    // rejects, and `code` then keeps its old value.
    const Json::Value& value = root["Code"];
    if (!value.isInt()) {
        return false;
    }
    code = value.asInt();
    return true;
}

}  // namespace

CGameShop& CGameShop::GetInstance() {
    // The static is a pointer, so no destructor runs at program exit, when other statics the shop
    // might need could already be gone.
    static CGameShop* shop = new CGameShop;
    return *shop;
}

CGameShop::CGameShop(GameShopSettings settings) : settings_(std::move(settings)) {}

void CGameShop::SetSettings(const GameShopSettings& settings) {
    settings_ = settings;
}

int32_t CGameShop::GetGoodsIdByIndex(int32_t index) const {
    return index == 0 ? slot_.goodsId : -1;
}

int32_t CGameShop::GetGoodsPriceByIndex(int32_t index) {
    if (index != 0) {
        return -1;
    }
    // The slot's price stands for both the rate value and the price: at 2000 the stored rates must
    // map 2000 to 2000. Goods known to have no rates confirm it as well.
    if (CheckRatePrice(slot_.goodsId, slot_.price, slot_.price) == 0) {
        return slot_.price;
    }
    // The result is not needed: after a failed refresh the lookup works on the rates stored
    // earlier, and with none stored the old slot price is answered.
    UpdateRatePrice(slot_.goodsId);
    const int32_t price = LookupRatePrice(slot_.goodsId);
    if (price != kNoGoods) {
        slot_.price = price;
    }
    return slot_.price;
}

int32_t CGameShop::CheckRatePrice(int32_t goodsId, int32_t count, int32_t price) {
    // The mutex is not recursive and each method that touches the rates locks it itself, so a
    // caller must not hold it.
    std::lock_guard<std::mutex> lock(rateLock_);
    auto goods = rates_.find(goodsId);
    if (goods == rates_.end()) {
        return kNoGoods;
    }
    // The entry exists but is empty when the service answered with an empty rate list; then no
    // price is refused.
    if (goods->second.empty()) {
        return 0;
    }
    auto rate = goods->second.find(count);
    // With the rates {1000: 900}, count 1000 at price 900 gives 0, while price 1000 or count 500
    // gives kRateMismatch.
    return rate == goods->second.end() || rate->second != price ? kRateMismatch : 0;
}

int32_t CGameShop::LookupRatePrice(int32_t goodsId) {
    std::lock_guard<std::mutex> lock(rateLock_);
    auto goods = rates_.find(goodsId);
    if (goods == rates_.end() || goods->second.empty()) {
        return kNoGoods;
    }
    // The map is sorted by rate value, so its first key is the smallest; the key is answered, not
    // the lower price stored under it.
    return goods->second.begin()->first;
}

std::string CGameShop::MakeOutOrderNo(int32_t userId, int64_t timestampMs) {
    // For user 12345 at 1700000000000 the first number is 250, 1700000000000, 0000012345 and 1 run
    // together. BuyGameShopDirectItems passes multiples of 1000 as the timestamp, so the counter
    // is what tells apart a user's orders made in quick succession.
    orderCounter_ = orderCounter_ % 10 + 1;
    char text[64];
    std::snprintf(text, sizeof text, "%d%" PRId64 "%010d%d", kGameId, timestampMs, userId,
                  orderCounter_);
    return text;
}

// A null postBody chooses GET, any other a JSON POST. Only text comes back, no status, so callers
// judge the request by whether that text parses and what code it holds.
std::string CGameShop::Fetch(const std::string& url, const std::string* postBody) const {
    CHttpClient client;
    client.SetTimeouts(settings_.timeouts);
    std::string reply;
    if (postBody != nullptr) {
        client.AddHeaderLine("Content-Type", "application/json");
        client.SetPostData(*postBody);
        reply = client.HttpPost(url);
    } else {
        reply = client.HttpGet(url);
    }
    TrimTrailingSpace(reply);
    return reply;
}

bool CGameShop::UpdateRatePrice(int32_t goodsId) {
    const std::string url = settings_.baseUrl + kGoodsInfoPath + std::to_string(goodsId);
    const std::string reply = Fetch(url, nullptr);
    try {
        Json::Value root;
        int32_t code = 0;
        if (!ParseObject(reply, root) || !ReadCode(root, code)) {
            WriteLogEntry(ShopSite(156), "UpdateRatePrice parse err, strReq:%s, retLen:%d, ret:%s",
                          url.c_str(), int(reply.size()), reply.c_str());
            return false;
        }
        if (code != kCodeAccepted) {
            WriteLogEntry(ShopSite(125), "UpdateRatePrice req err, nGoodsID:%d,code: %d", goodsId,
                          code);
            return false;
        }
        const Json::Value& data = root["Data"];
        // A Data member that is not an object is replaced by null, which fails the array check.
        // Past that check `data` is known to be an object, so GoodsCurrency can be looked up in
        // it.
        const Json::Value& goodsRate = data.isObject() ? data["GoodsRate"] : Json::Value::null;
        if (!goodsRate.isArray()) {
            WriteLogEntry(ShopSite(131), "UpdateRatePrice not find GoodsRate, nGoodsID:%d",
                          goodsId);
            return false;
        }
        const Json::Value& currency = data["GoodsCurrency"];
        // GoodsCurrency only has to be present with at least one entry; its content is not used.
        if (!currency.isArray() || currency.empty()) {
            WriteLogEntry(ShopSite(137), "UpdateRatePrice not find GoodsCurrency, nGoodsID:%d",
                          goodsId);
            return false;
        }
        // Every rate is read before any is stored, so a reply with an
        // unreadable rate changes nothing.
        std::vector<std::pair<int32_t, int32_t>> read;
        for (const Json::Value& rate : goodsRate) {
            if (!rate.isObject() || !rate["RateValue"].isInt() || !rate["LowerPrice"].isInt()) {
                // Lands in the catch below, which logs the whole reply and answers false.
                throw std::runtime_error("unreadable rate");
            }
            read.emplace_back(rate["RateValue"].asInt(), rate["LowerPrice"].asInt());
        }
        // Locked only after the request and the parsing, so the cache is never held while the
        // network is waited for.
        std::lock_guard<std::mutex> lock(rateLock_);
        // The lookup creates the entry even when the reply lists no rates, which is how
        // CheckRatePrice tells goods without rates from goods never read.
        std::map<int32_t, int32_t>& goods = rates_[goodsId];
        for (const auto& [rateValue, lowerPrice] : read) {
            goods[rateValue] = lowerPrice;
        }
        return true;
    } catch (const std::exception&) {
        WriteLogEntry(ShopSite(162), "UpdateRatePrice catch, strRet:%s", reply.c_str());
        return false;
    }
}

// Each return path sets resultCode first, so the caller can read it after success and failure
// alike.
bool CGameShop::BuyGameShopDirectItems(int32_t userId, int32_t clientOs, int32_t goodsId,
                                       int32_t count, int32_t currencyCounts, int32_t& resultCode) {
    if (goodsId <= 0) {
        resultCode = 1;
        WriteLogEntry(ShopSite(267), "BuyGameShopDirectItems error! nBuyGoodsID == %d", goodsId);
        return false;
    }
    // Goods never read fail this check just as a wrong price does, and both lead to one refresh.
    // The second check decides, whether or not the refresh worked.
    if (CheckRatePrice(goodsId, count, currencyCounts) != 0) {
        UpdateRatePrice(goodsId);
        if (CheckRatePrice(goodsId, count, currencyCounts) != 0) {
            resultCode = 1;
            WriteLogEntry(ShopSite(277),
                          "CheckRatePrice err! userID=%d,goodsID=%d,count=%d,ratePrice=%d", userId,
                          goodsId, count, currencyCounts);
            return false;
        }
    }

    const int64_t timestamp = plat::UnixTime() * 1000;
    const std::string orderNo = MakeOutOrderNo(userId, timestamp);
    // Kept before the request is sent, so the number is there for a failed order too. A purchase
    // refused by the checks above leaves the previous number in place.
    lastOrderNo_ = orderNo;
    char signText[512];
    // The signed text and the body both carry the order number and the timestamp, and they must
    // agree. That is why each is made once, above, and used in both places.
    std::snprintf(signText, sizeof signText,
                  "AppId=%d&GameCode=%s&GameId=%d&GoodsId=%d&OutOrderNo=%s&PlatformId=%d"
                  "&Timestamp=%" PRId64 "&UserId=%d",
                  kAppId, kGameCode, kGameId, goodsId, orderNo.c_str(), kPlatformId, timestamp,
                  userId);
    const std::string sign = SignOrderText(signText, settings_.signKey);
    // The service reads the members in this order and spacing.
    char body[1024];
    // Strings go in unescaped, so one added here must hold no quote or backslash. `count` is not
    // sent: it only selects the rate to check, while currencyCounts fills both currency members.
    std::snprintf(body, sizeof body,
                  "{\"AppId\":%d,\"PlatformId\":%d,\"GameId\":%d,\"GameCode\":\"%s\","
                  "\"UserId\":%d, \"GoodsId\":%d,\"UserIp\":\"%s\",\"CurrencyCounts\":%d,"
                  "\"RealCurrencyCounts\":%d,\"OutOrderNo\":\"%s\", \"ClientOs\":%d, "
                  "\"Sign\":\"%s\", \"Timestamp\":%" PRId64 "}",
                  kAppId, kPlatformId, kGameId, kGameCode, userId, goodsId, kUserIp, currencyCounts,
                  currencyCounts, orderNo.c_str(), clientOs, sign.c_str(), timestamp);
    const std::string postBody = body;

    const std::string url = settings_.baseUrl + kDirectExchangePath;
    const std::string reply = Fetch(url, &postBody);
    try {
        Json::Value root;
        int32_t code = 0;
        if (!ParseObject(reply, root) || !ReadCode(root, code)) {
            resultCode = 1;
            WriteLogEntry(ShopSite(352), "BuyGameShopDirectItems err, strReq: %s", url.c_str());
            WriteLogEntry(ShopSite(353), "BuyGameShopDirectItems err, strRet: %s", reply.c_str());
            return false;
        }
        if (code == kCodeAccepted) {
            resultCode = 0;
            return true;
        }
        WriteLogEntry(ShopSite(324), "%d BuyGameShopDirectItems err, code: %d", userId, code);
        if (code == kCodeRatesChanged) {
            // The order is not sent again. The refresh prepares the rates for a later attempt, and
            // resultCode is 3 whether or not it worked; only the log line depends on the asked
            // count and price fitting the new rates.
            if (UpdateRatePrice(goodsId) && CheckRatePrice(goodsId, count, currencyCounts) == 0) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "UpdateRatePrice succ! goodsID=%d,count=%d,ratePrice=%d", goodsId,
                              count, currencyCounts);
                log4cplus::Logger::getRoot().log(
                    log4cplus::INFO_LOG_LEVEL, line, "GameShop", 330,
                    "int __thiscall CGameShop::BuyGameShopDirectItems(int,int,int,int,int,int &)");
            }
            resultCode = 3;
        } else if (code == kCodeRefused) {
            resultCode = 4;
        } else {
            resultCode = 1;
        }
        return false;
    } catch (const std::exception&) {
        resultCode = 1;
        WriteLogEntry(ShopSite(360), "BuyGameShopDirectItems catch strRet: %s", reply.c_str());
        return false;
    }
}
