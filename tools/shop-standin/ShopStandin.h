// A stand-in for the shop web service on 127.0.0.1: it lists the goods'
// rates and takes direct orders, checking each order as the service would
// (the Content-Type line, the members in their order and spacing, the fixed
// identifiers, the order number's form, the timestamp and the signature,
// worked out here on libcrypto), then answers 0 (accepted), 13207 (the price
// is not a current one), 13301 (the user's safe box holds too little) or
// 10001 (a malformed order). It can also fall silent: requests are taken and
// never answered.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tools/testpeers/HttpPeer.h"

namespace shopstandin {

inline constexpr int32_t kCodeAccepted = 0;
inline constexpr int32_t kCodeRatesChanged = 13207;
inline constexpr int32_t kCodeRefused = 13301;
inline constexpr int32_t kCodeBadOrder = 10001;
inline constexpr int32_t kCodeNoGoods = 13001;

struct ShopStandinOptions {
    std::string signKey = "b5n8c2v7x4z1m6k3";
    int32_t goodsId = 33300;
    // rate value -> lower price
    std::map<int32_t, int32_t> rates{{2000, 2000}};
    // The silver of each user's safe box unless set for the user.
    int64_t balance = 1000000;
    uint16_t port = 0;  // 0: a free port
};

// One order as it arrived and what the stand-in made of it.
struct ShopOrder {
    std::string body;
    int32_t userId = 0;
    int32_t goodsId = 0;
    int32_t currencyCounts = 0;
    int32_t clientOs = 0;
    int64_t timestamp = 0;
    std::string orderNo;
    std::string problem;  // empty when every check passed
    int32_t code = 0;     // the code answered
};

// Checks one order request; fills `order` from the body as far as it can be
// read and answers the first problem found, or an empty text.
std::string CheckOrderRequest(const testpeers::HttpPeerRequest& request, const std::string& key,
                              int64_t nowSeconds, ShopOrder& order);

// The order signature: lowercase hex MD5 of the one-line Base64 of the text
// enciphered with AES-128-CBC (key = initialisation vector, PKCS#7).
std::string ExpectedSignature(const std::string& text, const std::string& key);

class ShopStandin {
public:
    explicit ShopStandin(ShopStandinOptions options = {});
    ShopStandin(const ShopStandin&) = delete;
    ShopStandin& operator=(const ShopStandin&) = delete;

    uint16_t Port() const { return peer_.Port(); }
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;

    void SetRates(const std::map<int32_t, int32_t>& rates);
    void SetBalance(int32_t userId, int64_t silver);
    int64_t Balance(int32_t userId) const;
    void SetSilent(bool silent);

    std::vector<ShopOrder> Orders() const;
    int32_t GoodsQueries() const;

    // The reply to one request (the peer's handler).
    testpeers::HttpPeerReply Answer(const testpeers::HttpPeerRequest& request);

private:
    testpeers::HttpPeerReply AnswerGoodsInfo(const std::string& target);
    testpeers::HttpPeerReply AnswerOrder(const testpeers::HttpPeerRequest& request);

    mutable std::mutex mutex_;
    ShopStandinOptions options_;
    std::map<int32_t, int64_t> balances_;
    std::set<std::string> orderNumbers_;
    std::vector<ShopOrder> orders_;
    int32_t goodsQueries_ = 0;
    bool silent_ = false;
    // Last: its thread calls Answer, so it starts after and stops before
    // everything above.
    testpeers::HttpPeer peer_;
};

}  // namespace shopstandin
