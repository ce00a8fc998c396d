/*
 * Answers shop requests from memory. Answer routes each request by its target to the goods list or
 * to the order handler, and gives 404 for other targets. An order first passes CheckOrderRequest,
 * which rebuilds the expected body and signature from the parsed members and compares the texts,
 * and then the checks against order numbers, goods, rates and balances. That state is shared
 * between the peer's thread and the owner's calls under one mutex, which is not recursive, so a
 * method that locks it must not be called while it is held.
 */
#include "tools/shop-standin/ShopStandin.h"

#include <json/json.h>
#include <openssl/evp.h>

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <memory>

namespace shopstandin {

namespace {

constexpr char kGoodsInfoTarget[] = "/api/Goods/GetGoodsInfo?GoodsId=";
constexpr char kOrderTarget[] = "/api/Order/DirectExchange";
// How far an order's timestamp may lie from the stand-in's clock.
constexpr int64_t kTimestampSlackSeconds = 300;

// Takes what lies between the first and the last space: "GET /x HTTP/1.1" gives "/x". With a
// single space both searches meet at the same place, and the result is empty, as it is with no
// space.
std::string Target(const std::string& requestLine) {
    const size_t start = requestLine.find(' ');
    const size_t end = requestLine.rfind(' ');
    if (start == std::string::npos || end <= start) {
        return {};
    }
    return requestLine.substr(start + 1, end - start - 1);
}

testpeers::HttpPeerReply JsonReply(const std::string& body) {
    testpeers::HttpPeerReply reply;
    reply.headers = {"Content-Type: application/json; charset=utf-8"};
    reply.body = body + "\r\n";
    return reply;
}

testpeers::HttpPeerReply CodeReply(int32_t code, const std::string& message) {
    Json::Value root;
    root["Code"] = code;
    root["Message"] = message;
    Json::StreamWriterBuilder writer;
    // An empty indentation makes jsoncpp write the whole object on one line.
    writer["indentation"] = "";
    return JsonReply(Json::writeString(writer, root));
}

// Reading a missing member of a const Json::Value gives null and adds nothing, so absent and
// mistyped members both answer false. The root must already be known to be an object.
bool HasInt(const Json::Value& root, const char* name) {
    return root[name].isInt();
}

bool HasInt64(const Json::Value& root, const char* name) {
    return root[name].isInt64();
}

bool HasString(const Json::Value& root, const char* name) {
    return root[name].isString();
}

}  // namespace

std::string ExpectedSignature(const std::string& text, const std::string& key) {
    // AES-128 reads 16 bytes for the key and 16 for the initialisation vector, here from the same
    // place, so a shorter key would be read past its end. Bytes after the sixteenth have no
    // effect.
    if (key.size() < 16) {
        return {};
    }
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    // PKCS#7 padding adds 1 to 16 bytes, so 16 spare bytes are enough: a text of 20 bytes becomes
    // 32, one of 32 becomes 48.
    std::string cipher(text.size() + 16, '\0');
    int written = 0;
    int last = 0;
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyBytes, keyBytes) != 1 ||
        EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &written,
                          reinterpret_cast<const unsigned char*>(text.data()),
                          int(text.size())) != 1 ||
        EVP_EncryptFinal_ex(
            context.get(), reinterpret_cast<unsigned char*>(cipher.data()) + written, &last) != 1) {
        return {};
    }
    cipher.resize(size_t(written + last));
    // Four characters for each group of three bytes begun, plus one for the zero that
    // EVP_EncodeBlock writes at the end: 32 bytes need 44 + 1. The returned length leaves that
    // zero out, so the resize below drops it before the digest is taken.
    std::string base64(4 * ((cipher.size() + 2) / 3) + 1, '\0');
    const int encoded =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                        reinterpret_cast<const unsigned char*>(cipher.data()), int(cipher.size()));
    base64.resize(size_t(encoded));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(base64.data(), base64.size(), digest, &digestLength, EVP_md5(), nullptr) != 1) {
        return {};
    }
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < digestLength; ++i) {
        // High half first, so the 16 bytes of an MD5 digest become 32 characters.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

// The checks go from the outer form inwards and stop at the first problem. If one fails before the
// members are read, `order` holds only the body and otherwise keeps the values it came with.
std::string CheckOrderRequest(const testpeers::HttpPeerRequest& request, const std::string& key,
                              int64_t nowSeconds, ShopOrder& order) {
    order.body = request.body;
    if (request.requestLine != std::string("POST ") + kOrderTarget + " HTTP/1.1") {
        return "request line: " + request.requestLine;
    }
    bool jsonType = false;
    for (const std::string& line : request.headers) {
        // Compared as a whole line, so a space after the colon, another letter case or an added
        // charset does not count.
        jsonType = jsonType || line == "Content-Type:application/json";
    }
    if (!jsonType) {
        return "no header line Content-Type:application/json";
    }

    Json::Value root;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(request.body.data(), request.body.data() + request.body.size(), &root,
                       &errors) ||
        !root.isObject()) {
        return "body is not a JSON object";
    }
    // Types are settled before anything is converted, because jsoncpp's asInt and asString can
    // throw on a value of the wrong type.
    for (const char* name : {"AppId", "PlatformId", "GameId", "UserId", "GoodsId", "CurrencyCounts",
                             "RealCurrencyCounts", "ClientOs"}) {
        if (!HasInt(root, name)) {
            return std::string("member ") + name + " missing or not an integer";
        }
    }
    for (const char* name : {"GameCode", "UserIp", "OutOrderNo", "Sign"}) {
        if (!HasString(root, name)) {
            return std::string("member ") + name + " missing or not a string";
        }
    }
    // The timestamp is in milliseconds, which does not fit into 32 bits, hence the wider test.
    if (!HasInt64(root, "Timestamp")) {
        return "member Timestamp missing or not an integer";
    }
    // Filled before the stricter checks, so an order refused by one of them is still listed with
    // its user, goods and number.
    order.userId = root["UserId"].asInt();
    order.goodsId = root["GoodsId"].asInt();
    order.currencyCounts = root["CurrencyCounts"].asInt();
    order.clientOs = root["ClientOs"].asInt();
    order.timestamp = root["Timestamp"].asInt64();
    order.orderNo = root["OutOrderNo"].asString();
    const std::string sign = root["Sign"].asString();

    // The service reads the members in this order and spacing: the body must
    // be exactly this text.
    char expected[2048];
    // CurrencyCounts is printed for RealCurrencyCounts too, so a body where the two differ fails
    // the comparison. Strings are put in unescaped, so one written with JSON escapes fails as
    // well. snprintf cuts the text to the buffer, so a body longer than 2047 characters cannot
    // match.
    std::snprintf(expected, sizeof expected,
                  "{\"AppId\":1880250,\"PlatformId\":188,\"GameId\":250,\"GameCode\":\"dume\","
                  "\"UserId\":%d, \"GoodsId\":%d,\"UserIp\":\"127.0.0.1\",\"CurrencyCounts\":%d,"
                  "\"RealCurrencyCounts\":%d,\"OutOrderNo\":\"%s\", \"ClientOs\":%d, "
                  "\"Sign\":\"%s\", \"Timestamp\":%" PRId64 "}",
                  order.userId, order.goodsId, order.currencyCounts, order.currencyCounts,
                  order.orderNo.c_str(), order.clientOs, sign.c_str(), order.timestamp);
    if (request.body != expected) {
        return "body differs from the expected members, order or spacing";
    }

    if (order.timestamp % 1000 != 0) {
        return "timestamp is not in whole seconds";
    }
    const int64_t seconds = order.timestamp / 1000;
    // Both ends are allowed: with the clock at 1000 seconds, 700 to 1300 pass.
    if (seconds < nowSeconds - kTimestampSlackSeconds ||
        seconds > nowSeconds + kTimestampSlackSeconds) {
        return "timestamp too far from the service's clock";
    }

    char prefix[64];
    // The user id is padded to ten digits, which keeps the prefix unambiguous: user 1001 gives
    // "250", the timestamp, then "0000001001", and the counter follows directly.
    std::snprintf(prefix, sizeof prefix, "250%" PRId64 "%010d", order.timestamp, order.userId);
    const std::string counter = order.orderNo.substr(0, std::string(prefix).size()) == prefix
                                    ? order.orderNo.substr(std::string(prefix).size())
                                    : std::string();
    // Kept as texts, so "03" and "11" are refused. A wrong prefix leaves the counter empty, which
    // is not in the set either, so both faults end in the same answer.
    static const std::set<std::string> kCounters = {"1", "2", "3", "4", "5",
                                                    "6", "7", "8", "9", "10"};
    if (kCounters.count(counter) == 0) {
        return "order number " + order.orderNo + " is not game id, timestamp, user id, counter";
    }

    char signText[512];
    // The names stand in alphabetical order, unlike in the body. The signer must build the same
    // text byte for byte, since one different character changes the whole digest.
    std::snprintf(signText, sizeof signText,
                  "AppId=1880250&GameCode=dume&GameId=250&GoodsId=%d&OutOrderNo=%s&PlatformId=188"
                  "&Timestamp=%" PRId64 "&UserId=%d",
                  order.goodsId, order.orderNo.c_str(), order.timestamp, order.userId);
    if (sign != ExpectedSignature(signText, key)) {
        return "signature does not match";
    }
    return {};
}

// The port is read from options_, not from the parameter, which has been moved from by then;
// options_ is declared before peer_ and so is ready first.
ShopStandin::ShopStandin(ShopStandinOptions options)
    : options_(std::move(options)),
      peer_([this](const testpeers::HttpPeerRequest& request) { return Answer(request); },
            options_.port) {}

std::string ShopStandin::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(Port()) + "/";
}

// Takes effect with the next order handled: one that still carries a dropped price gets
// kCodeRatesChanged.
void ShopStandin::SetRates(const std::map<int32_t, int32_t>& rates) {
    std::lock_guard<std::mutex> lock(mutex_);
    options_.rates = rates;
}

void ShopStandin::SetBalance(int32_t userId, int64_t silver) {
    std::lock_guard<std::mutex> lock(mutex_);
    balances_[userId] = silver;
}

// A user without an entry has the default balance; looking it up does not create the entry.
int64_t ShopStandin::Balance(int32_t userId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = balances_.find(userId);
    return found != balances_.end() ? found->second : options_.balance;
}

void ShopStandin::SetSilent(bool silent) {
    std::lock_guard<std::mutex> lock(mutex_);
    silent_ = silent;
}

// Returns a copy made under the lock, so the caller can walk it while the peer's thread adds
// orders.
std::vector<ShopOrder> ShopStandin::Orders() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return orders_;
}

int32_t ShopStandin::GoodsQueries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return goodsQueries_;
}

testpeers::HttpPeerReply ShopStandin::Answer(const testpeers::HttpPeerRequest& request) {
    const std::string target = Target(request.requestLine);
    {
        // The lock ends with this block because the two handlers below take the same mutex and
        // would otherwise deadlock. A request met with silence is neither counted nor recorded.
        std::lock_guard<std::mutex> lock(mutex_);
        if (silent_) {
            testpeers::HttpPeerReply reply;
            reply.silent = true;
            return reply;
        }
    }
    // rfind from position 0 tests only for a prefix, as the goods id follows it. The order target
    // must match in full.
    if (target.rfind(kGoodsInfoTarget, 0) == 0) {
        return AnswerGoodsInfo(target);
    }
    if (target == kOrderTarget) {
        return AnswerOrder(request);
    }
    testpeers::HttpPeerReply reply;
    reply.status = "HTTP/1.1 404 Not Found";
    reply.body = "not found";
    return reply;
}

testpeers::HttpPeerReply ShopStandin::AnswerGoodsInfo(const std::string& target) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted before the id is looked at, so queries for unknown goods count too.
    ++goodsQueries_;
    const std::string id = target.substr(std::string(kGoodsInfoTarget).size());
    // Compared as text, so a leading zero or a further query parameter after the id means no such
    // goods.
    if (id != std::to_string(options_.goodsId)) {
        return CodeReply(kCodeNoGoods, "no such goods");
    }
    Json::Value root;
    root["Code"] = kCodeAccepted;
    root["Message"] = "ok";
    Json::Value& data = root["Data"];
    data["GoodsId"] = options_.goodsId;
    // Set explicitly, so that an empty rate list is sent as [] and not left out.
    data["GoodsRate"] = Json::Value(Json::arrayValue);
    for (const auto& [rateValue, lowerPrice] : options_.rates) {
        Json::Value rate;
        rate["RateValue"] = rateValue;
        rate["LowerPrice"] = lowerPrice;
        data["GoodsRate"].append(rate);
    }
    Json::Value currency;
    currency["CurrencyId"] = 1;
    currency["CurrencyName"] = "silver";
    data["GoodsCurrency"].append(currency);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return JsonReply(Json::writeString(writer, root));
}

testpeers::HttpPeerReply ShopStandin::AnswerOrder(const testpeers::HttpPeerRequest& request) {
    ShopOrder order;
    // Runs outside the lock, which keeps the mutex free during the parsing and the cipher work;
    // signKey can be read here because no method changes it after construction.
    const std::string problem =
        CheckOrderRequest(request, options_.signKey, int64_t(std::time(nullptr)), order);
    std::lock_guard<std::mutex> lock(mutex_);
    order.problem = problem;
    std::string message = problem.empty() ? "ok" : problem;
    if (!problem.empty()) {
        order.code = kCodeBadOrder;
    } else if (!orderNumbers_.insert(order.orderNo).second) {
        order.problem = "order number used before";
        order.code = kCodeBadOrder;
        message = order.problem;
    } else if (order.goodsId != options_.goodsId) {
        order.code = kCodeNoGoods;
        message = "no such goods";
    } else {
        bool current = false;
        for (const auto& rate : options_.rates) {
            // An order names only its price, so matching any rate's lower price is enough: with
            // the default rates 2000 passes and 1999 does not.
            current = current || rate.second == order.currencyCounts;
        }
        // Leaves an existing balance alone and starts a new user at the default. From 5000, two
        // orders at 2000 leave 1000 and a third is refused; a balance equal to the price is
        // enough.
        auto balance = balances_.try_emplace(order.userId, options_.balance).first;
        if (!current) {
            order.code = kCodeRatesChanged;
            message = "price changed";
        } else if (balance->second < order.currencyCounts) {
            order.code = kCodeRefused;
            message = "not enough silver";
        } else {
            balance->second -= order.currencyCounts;
            order.code = kCodeAccepted;
        }
    }
    // Recorded whatever the outcome. For refusals over goods, price or balance `problem` stays
    // empty, and only `code` tells them apart.
    orders_.push_back(order);
    return CodeReply(order.code, message);
}

}  // namespace shopstandin
