// The local server's safe box on the wire: balances, transfers with the
// carried silver, the protection password's check, every refusal code, the
// room's silver limits on a start, and bodies no client would send.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <optional>

#include "tests/tools/dume-server/ScriptedClient.h"
#include "tests/tools/dume-server/ServerRunner.h"
#include "tools/dume-server/ServerMessages.h"

namespace {

constexpr uint32_t kWaitMs = 3000;
constexpr char kPassword[] = "123456789";

ServerOptions Options(const std::function<void(ServerOptions&)>& change = {}) {
    ServerOptions options;
    options.botWaitMs = 600000;
    options.safeBox.openingBalance = 50000;
    if (change) {
        change(options);
    }
    return options;
}

// A seated player with its own brief, so the server takes its silver (or,
// without `silver`, an enter request without a brief).
class Player {
public:
    Player(ServerRunner& server, int32_t userId, std::optional<int32_t> silver, int32_t chair = 0)
        : client(server.Port(), userId, chair) {
        connected = client.Connect();
        std::vector<uint8_t> body(silver ? 244 : 108, 0);
        SetWord(body, 0, userId);
        SetWord(body, 3, client.RoomId());
        SetWord(body, 4, client.TableNo());
        SetWord(body, 5, chair);
        std::memcpy(body.data() + 24, "test-machine", 12);
        if (silver) {
            SetWord(body, 27 + 21, *silver);  // the brief's silver at 84
        }
        entered = client.Call(200110, body).code == 210200;
    }

    std::vector<uint8_t> Query() const {
        std::vector<uint8_t> body(76, 0);
        SetWord(body, 0, client.UserId());
        SetWord(body, 1, 31);
        return body;
    }
    std::vector<uint8_t> Transfer(int32_t amount, int32_t direction, int32_t number = 0) const {
        std::vector<uint8_t> body(112, 0);
        SetWord(body, 0, client.UserId());
        SetWord(body, 1, 31);
        SetWord(body, 2, client.RoomId());
        SetWord(body, 3, client.TableNo());
        SetWord(body, 4, client.Chair());
        SetWord(body, 5, amount);
        SetWord(body, 6, number);
        SetWord(body, 21, direction);
        return body;
    }
    Answer Save(int32_t amount) { return client.Call(200042, Transfer(amount, 1)); }
    Answer Take(int32_t amount, int32_t number = 0) {
        return client.Call(200041, Transfer(amount, 2, number));
    }
    int32_t Balance() { return Word(client.Call(200040, Query()).data, 1); }
    // The server value of a fresh password check.
    int32_t Challenge() {
        Answer answer = client.Call(200043, Query());
        EXPECT_EQ(answer.code, 10u);
        EXPECT_EQ(answer.data.size(), 20u);
        return Word(answer.data, 1);
    }
    // The last 211600 this player was told, after waiting for `count` of them.
    const Note* SilverNote(size_t count) {
        Pump({&client}, kWaitMs, [&] { return client.Count(211600) >= count; });
        const Note* last = nullptr;
        for (const Note& note : client.notes) {
            last = note.id == 211600 ? &note : last;
        }
        return last;
    }

    ScriptedClient client;
    bool connected = false;
    bool entered = false;
};

// Whether the number stands in the text as a whole number of its own.
bool HasNumber(const std::string& text, int64_t number) {
    const std::string digits = std::to_string(number);
    for (size_t at = text.find(digits); at != std::string::npos; at = text.find(digits, at + 1)) {
        const bool before = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
        const size_t end = at + digits.size();
        const bool after = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
        if (!before && !after) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(ServerSafeBox, PasswordNumberGroupsTheDigitsAndAddsTheServerValue) {
    const struct {
        const char* password;
        int32_t serverValue;
        int32_t number;
    } cases[] = {
        {"12345678", 0, 1234 + 5678},
        {"123456789", 0, 1234 + 5678 + 9},
        {"000012340000", 0, 1234},
        {"1234567890123456", 0, 1234 + 5678 + 9012 + 3456},
        {"1234567890123", 0, 1234 + 5678 + 9012 + 3},
        {"12345678", 123456, 1234 + 5678 + 3456 + 12},
        {"12345678", -123456, 1234 + 5678 - 3456 - 12},
        {"99999999", INT32_MAX, 9999 + 9999 + 3647 + 214748},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpectedPasswordNumber(c.password, c.serverValue), c.number) << c.password;
    }
}

TEST(ServerSafeBox, SavesAndTakesBetweenTheSafeBoxAndTheCarriedSilver) {
    ServerRunner server(Options());
    Player player(server, 1001, 5000);
    ASSERT_TRUE(player.connected && player.entered);

    Answer query = player.client.Call(200040, player.Query());
    EXPECT_EQ(query.code, 10u);
    ASSERT_EQ(query.data.size(), 32u);
    EXPECT_EQ(Word(query.data, 0), 1001);
    EXPECT_EQ(Word(query.data, 1), 50000);
    EXPECT_EQ(Word(query.data, 2), 0);  // no protection password

    EXPECT_EQ(player.Save(2000).code, 10u);
    const Note* saved = player.SilverNote(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->data.size(), 24u);
    EXPECT_EQ(Word(saved->data, 0), 1001);
    EXPECT_EQ(Word(saved->data, 1), 0);     // chair
    EXPECT_EQ(Word(saved->data, 2), 2);     // a save
    EXPECT_EQ(Word(saved->data, 3), 2000);  // moved
    EXPECT_EQ(Word(saved->data, 4), 3000);  // carried now
    EXPECT_EQ(player.Balance(), 52000);

    // No password: the check says so and a take needs none.
    EXPECT_EQ(player.client.Call(200043, player.Query()).code, 60000u);
    EXPECT_EQ(player.Take(12000).code, 10u);
    const Note* taken = player.SilverNote(2);
    EXPECT_EQ(Word(taken->data, 2), 1);
    EXPECT_EQ(Word(taken->data, 3), 12000);
    EXPECT_EQ(Word(taken->data, 4), 15000);
    EXPECT_EQ(player.Balance(), 40000);
    EXPECT_NE(server.Log().find("safe box user 1001 took 12000"), std::string::npos);
}

// A client that sends no brief of its own carries the silver the table was
// told of it, not more.
TEST(ServerSafeBox, APlayerWithoutItsOwnBriefCarriesTheSeatsSilver) {
    ServerRunner server(Options());
    Player player(server, 1001, std::nullopt);
    ASSERT_TRUE(player.connected && player.entered);
    EXPECT_EQ(player.Save(kSeatSilver + 1).code, 60005u);
    EXPECT_EQ(player.Save(4000).code, 10u);
    const Note* saved = player.SilverNote(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Word(saved->data, 4), kSeatSilver - 4000);
}

TEST(ServerSafeBox, RefusesTransfersWithTheirCodes) {
    ServerRunner server(Options([](ServerOptions& o) {
        o.safeBox.giftSilver = 1000;
        o.safeBox.dailyTakeLimit = 30000;
        o.minimumSilver = 500;
        o.maximumSilver = 40000;
    }));
    Player player(server, 1001, 5000);
    ASSERT_TRUE(player.connected && player.entered);
    EXPECT_EQ(player.Save(5001).code, 60005u);  // more than carried
    Answer gift = player.Save(4500);
    EXPECT_EQ(gift.code, 60092u);
    EXPECT_EQ(Word(gift.data, 0), 5000);
    EXPECT_EQ(Word(gift.data, 1), 1000);
    EXPECT_EQ(player.Take(50001).code, 60005u);  // more than the safe box keeps
    Answer above = player.Take(36000);
    EXPECT_EQ(above.code, 229604u);
    EXPECT_EQ(Word(above.data, 0), 40000);
    EXPECT_EQ(player.Take(20000).code, 10u);
    Answer daily = player.Take(15000);
    EXPECT_EQ(daily.code, 60086u);
    EXPECT_EQ(Word(daily.data, 0), 20000);
    EXPECT_EQ(Word(daily.data, 1), 30000);
    EXPECT_EQ(player.Take(0).code, 1011u);
    EXPECT_EQ(player.Take(-5).code, 1011u);
    EXPECT_EQ(player.client.Call(200041, player.Transfer(10, 1)).code, 1011u);  // direction

    // Started: no transfers until the hand is over.
    ASSERT_TRUE(player.client.Call(201165, player.client.Head(32)).code == 10u);
    EXPECT_EQ(player.Save(100).code, 229600u);
    EXPECT_EQ(player.Take(100).code, 229600u);
}

TEST(ServerSafeBox, AMonthlyLimitBeyondThirtyTwoBitsIsAnsweredInSixtyFourBits) {
    const int64_t limit = 5000000000;  // above any 32-bit word
    ServerRunner server(Options([&](ServerOptions& o) {
        o.safeBox.openingBalance = 6000000000;
        o.safeBox.monthlyTakeLimit = limit;
    }));
    Player player(server, 1001, 0);
    ASSERT_TRUE(player.entered);
    EXPECT_EQ(player.Balance(), INT32_MAX);  // the word shows the largest it can
    EXPECT_EQ(player.Take(INT32_MAX).code, 10u);
    // The carried silver cannot pass the largest 32-bit word.
    Answer full = player.Take(1);
    EXPECT_EQ(full.code, 229604u);
    EXPECT_EQ(Word(full.data, 0), INT32_MAX);
    ASSERT_EQ(player.Save(INT32_MAX).code, 10u);
    ASSERT_EQ(player.Take(INT32_MAX).code, 10u);
    ASSERT_EQ(player.Save(INT32_MAX).code, 10u);
    Answer monthly = player.Take(INT32_MAX);
    EXPECT_EQ(monthly.code, 60095u);
    ASSERT_EQ(monthly.data.size(), 16u);
    const int64_t taken = int64_t(uint64_t(uint32_t(Word(monthly.data, 0))) |
                                  uint64_t(uint32_t(Word(monthly.data, 1))) << 32);
    const int64_t answeredLimit = int64_t(uint64_t(uint32_t(Word(monthly.data, 2))) |
                                          uint64_t(uint32_t(Word(monthly.data, 3))) << 32);
    EXPECT_EQ(taken, 2 * int64_t(INT32_MAX));
    EXPECT_EQ(answeredLimit, limit);
}

TEST(ServerSafeBox, AProtectedTakeNeedsTheNumberOfTheLatestCheck) {
    ServerRunner server(Options([](ServerOptions& o) { o.safeBox.password = kPassword; }));
    Player player(server, 1001, 5000);
    ASSERT_TRUE(player.entered);
    EXPECT_EQ(Word(player.client.Call(200040, player.Query()).data, 2), 1);

    // No check answered yet: no number is right.
    EXPECT_EQ(player.Take(100, ExpectedPasswordNumber(kPassword, 0)).code, 1011u);
    const int32_t old = player.Challenge();
    const int32_t latest = player.Challenge();
    if (old != latest) {
        // A new check replaces the old value.
        EXPECT_EQ(player.Take(100, ExpectedPasswordNumber(kPassword, old)).code, 1011u);
        player.Challenge();
    }
    const int32_t value = player.Challenge();
    EXPECT_EQ(player.Take(100, ExpectedPasswordNumber(kPassword, value)).code, 10u);
    // A check answers one take.
    EXPECT_EQ(player.Take(100, ExpectedPasswordNumber(kPassword, value)).code, 1011u);
    EXPECT_EQ(player.Balance(), 49900);

    // Nothing of the password or the check's values reaches the log.
    const std::string log = server.Log();
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    EXPECT_FALSE(HasNumber(log, value));
    EXPECT_FALSE(HasNumber(log, ExpectedPasswordNumber(kPassword, value)));
}

TEST(ServerSafeBox, WrongNumbersInARowLockTheTakes) {
    ServerRunner server(Options([](ServerOptions& o) { o.safeBox.password = kPassword; }));
    Player player(server, 1001, 5000);
    ASSERT_TRUE(player.entered);
    for (int32_t miss = 0; miss < ServerSafeBox::kMissesBeforeLock; ++miss) {
        const int32_t value = player.Challenge();
        EXPECT_EQ(player.Take(100, ExpectedPasswordNumber(kPassword, value) + 1).code, 1011u);
    }
    // The check still answers; the take says the takes are locked, even
    // with the right number.
    const int32_t value = player.Challenge();
    EXPECT_EQ(player.Take(100, ExpectedPasswordNumber(kPassword, value)).code, 60029u);
    EXPECT_EQ(player.Balance(), 50000);
}

TEST(ServerSafeBox, AClosedRoomAndAHandInProgressRefuseTransfers) {
    ServerRunner server(Options([](ServerOptions& o) { o.safeBox.closedRooms = {301}; }));
    Player player(server, 1001, 5000);
    ASSERT_TRUE(player.entered);
    EXPECT_EQ(player.Save(100).code, 60042u);
    EXPECT_EQ(player.Take(100).code, 60042u);
    // Querying and the check (no password here) are still answered.
    EXPECT_EQ(player.client.Call(200043, player.Query()).code, 60000u);
    EXPECT_EQ(player.client.Call(200040, player.Query()).code, 10u);
}

TEST(ServerSafeBox, RefusesShortForeignAndUnseatedBodies) {
    ServerRunner server(Options());
    Player player(server, 1001, 5000);
    ASSERT_TRUE(player.entered);
    ScriptedClient stranger(server.Port(), 2002, 1);
    ASSERT_TRUE(stranger.Connect());

    for (uint32_t id : {200040u, 200041u, 200042u, 200043u}) {
        EXPECT_EQ(player.client.Call(id, std::vector<uint8_t>(20, 0)).code, 1010u) << id;
        EXPECT_EQ(player.client.Call(id, {}).code, 1010u) << id;
    }
    std::vector<uint8_t> foreign = player.Query();
    SetWord(foreign, 0, 1002);
    EXPECT_EQ(player.client.Call(200040, foreign).code, 1010u);
    std::vector<uint8_t> otherSeat = player.Transfer(100, 2);
    SetWord(otherSeat, 4, 2);
    EXPECT_EQ(player.client.Call(200041, otherSeat).code, 1010u);
    // A connection that has not entered has no user and no seat.
    std::vector<uint8_t> unseated = player.Transfer(100, 2);
    SetWord(unseated, 0, 2002);
    EXPECT_EQ(stranger.Call(200041, unseated).code, 1010u);
    EXPECT_EQ(player.Balance(), 50000);
}

TEST(ServerSafeBox, AStartOutsideTheRoomsSilverLimitsIsRefusedWithTheLimit) {
    ServerRunner server(Options([](ServerOptions& o) {
        o.minimumSilver = 10000;
        o.maximumSilver = 20000;
    }));
    Player player(server, 1001, 5000);
    ASSERT_TRUE(player.entered);
    Answer below = player.client.Call(201165, player.client.Head(32));
    EXPECT_EQ(below.code, 210541u);
    ASSERT_EQ(below.data.size(), 16u);
    EXPECT_EQ(Word(below.data, 2), 5000);
    EXPECT_EQ(Word(below.data, 3), 10000);
    EXPECT_EQ(player.client.Count(201160), 0u);

    // The transfer the board offers, then the start goes through.
    ASSERT_EQ(player.Take(5000).code, 10u);
    EXPECT_EQ(player.client.Call(201165, player.client.Head(32)).code, 10u);
    ASSERT_TRUE(
        Pump({&player.client}, kWaitMs, [&] { return player.client.Find(201160) != nullptr; }));

    Player rich(server, 1002, 25000, 1);
    ASSERT_TRUE(rich.entered);
    Answer above = rich.client.Call(201165, rich.client.Head(32));
    EXPECT_EQ(above.code, 210542u);
    EXPECT_EQ(Word(above.data, 2), 25000);
    EXPECT_EQ(Word(above.data, 3), 20000);
}
