// The game's client of the shop web service: the super double is bought from
// it with silver from the safe box. It keeps the goods' rate prices it reads
// from the service and signs each order with the installation's key. Every
// call runs on the calling (UI) thread and blocks it for its HTTP requests,
// each bounded by the shop's time limits.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "game/GameShopSettings.h"

class CGameShop {
public:
    // What CheckRatePrice and LookupRatePrice answer besides 0 and a price.
    static constexpr int32_t kRateMismatch = -1000;
    static constexpr int32_t kNoGoods = -1002;

    // The process-wide shop, made on first use with the default settings
    // and never destroyed.
    static CGameShop& GetInstance();

    // A shop of its own (tests); the program uses GetInstance.
    explicit CGameShop(GameShopSettings settings = {});
    CGameShop(const CGameShop&) = delete;
    CGameShop& operator=(const CGameShop&) = delete;

    // Replaces the service address, the signing key and the time limits.
    void SetSettings(const GameShopSettings& settings);

    // The goods of slot 0 (the super double): 33300; -1 for any other index.
    int32_t GetGoodsIdByIndex(int32_t index) const;
    // The slot's price, refreshed from the service when the stored rates do
    // not confirm it; -1 for an index other than 0.
    int32_t GetGoodsPriceByIndex(int32_t index);

    // Places a signed direct order. True only when the service accepted it
    // (resultCode 0); otherwise resultCode is 1 (goods id not positive, rate
    // check failed after a refresh, no or unreadable reply, an unlisted
    // code), 3 (the service answered 13207; the rates were refreshed) or 4
    // (the service answered 13301).
    bool BuyGameShopDirectItems(int32_t userId, int32_t clientOs, int32_t goodsId, int32_t count,
                                int32_t currencyCounts, int32_t& resultCode);

    // Reads the goods' rates from the service and stores them; false (and
    // nothing stored) for a reply that is missing, unreadable or not a
    // success.
    bool UpdateRatePrice(int32_t goodsId);
    // 0 when the stored rates accept `price` for `count` (or the goods has
    // no rates), kRateMismatch when they do not, kNoGoods without an entry.
    int32_t CheckRatePrice(int32_t goodsId, int32_t count, int32_t price);
    // The smallest stored rate value of the goods, or kNoGoods.
    int32_t LookupRatePrice(int32_t goodsId);
    // The next order number: game id, timestamp, the user id in ten digits
    // and the order counter (1 to 10, then 1 again).
    std::string MakeOutOrderNo(int32_t userId, int64_t timestampMs);
    // The order number of the last order placed (empty before any), for the
    // caller's log of a failed purchase.
    const std::string& LastOrderNo() const { return lastOrderNo_; }

private:
    struct GoodsSlot {
        int32_t goodsId;
        int32_t price;
    };

    // The reply of one request with its trailing white space removed.
    std::string Fetch(const std::string& url, const std::string* postBody) const;

    GameShopSettings settings_;
    int32_t orderCounter_ = 0;
    std::string lastOrderNo_;
    GoodsSlot slot_{33300, 2000};
    std::mutex rateLock_;
    // goods id -> (rate value -> lower price)
    std::map<int32_t, std::map<int32_t, int32_t>> rates_;
};
