// The server's match on its own, with a recording output instead of the
// sockets: what a client is told when it enters, signs up and gives up, the
// countdown, and a whole match of two rounds with bots, its elimination, the
// ranking and the results; malformed requests are refused.
#include "tools/dume-server/ServerMatch.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Socket.h"
#include "tools/dume-server/ClientLink.h"

namespace {

constexpr int32_t kUser = 10001;
constexpr int32_t kRoom = 1;

struct Sent {
    int32_t link;
    uint32_t id;
    std::vector<uint8_t> data;
};

class RecordingOutput : public TableOutput {
public:
    void Answer(RequestContext& context, uint32_t code, const std::vector<uint8_t>& data) override {
        if (context.answered) {
            return;
        }
        context.answered = true;
        codes.push_back(code);
        replies.push_back(data);
    }
    void Refuse(RequestContext& context, const char* why, uint32_t code) override {
        refusals.push_back(why);
        Answer(context, code, {});
    }
    void Send(ClientLink& link, uint32_t id, const std::vector<uint8_t>& data) override {
        sent.push_back({link.Id(), id, data});
    }
    void HandSettled() override {}
    void Event(const char* format, ...) override {
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        events.push_back(line);
    }
    std::vector<const Sent*> Of(uint32_t id) const {
        std::vector<const Sent*> found;
        for (const Sent& s : sent) {
            if (s.id == id) {
                found.push_back(&s);
            }
        }
        return found;
    }

    std::vector<uint32_t> codes;
    std::vector<std::vector<uint8_t>> replies;
    std::vector<std::string> refusals;
    std::vector<Sent> sent;
    std::vector<std::string> events;
};

class ServerMatchTest : public testing::Test {
protected:
    ServerMatchTest() : link(plat::kInvalidSocket, 1, layers) {
        settings.countdownSeconds = 2;
        settings.beginMs = 0;
        settings.handDelayMs = 0;
        settings.betweenHandsMs = 0;
        settings.roundGapMs = 0;
        settings.roundEndMs = 0;
        settings.botTableMinMs = 100;
        settings.botTableMaxMs = 300;
        match = std::make_unique<ServerMatch>(settings, output);
    }
    // The request and the code it was answered with (0: not answered).
    uint32_t Request(uint32_t id, std::vector<uint8_t> body, bool reply = true) {
        testpeers::ServerRequest request;
        request.head.id = id;
        request.responseExpected = reply;
        request.data = std::move(body);
        RequestContext context{link, request};
        const size_t before = output.codes.size();
        match->OnRequest(context, now);
        return output.codes.size() > before ? output.codes.back() : 0;
    }
    uint32_t Enter() {
        std::vector<uint8_t> body = Words({kUser, 0, 31, 0, kRoom, 1, 0});
        body.resize(kEnterMatchSize, 0);
        return Request(kReqEnterMatch, body);
    }
    void Button(uint32_t id) {
        std::vector<uint8_t> body = Words({kUser, 31, kRoom});
        body.resize(56, 0);
        Request(id, body, false);
    }
    // Ticks of 50 ms; the own chair is played by the room, as if the client
    // had left it, whenever the match seats it.
    void Run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 50) {
            now += 50;
            if (link.table != nullptr) {
                link.table->Disconnected(link, now);
            }
            match->Tick(now);
        }
    }

    testpeers::ServerScript layers;
    ClientLink link;
    MatchSettings settings;
    RecordingOutput output;
    std::unique_ptr<ServerMatch> match;
    uint32_t now = 1000;
};

TEST_F(ServerMatchTest, EnteringTellsWhereTheUserStands) {
    EXPECT_EQ(Enter(), kCodeNotSignedUp);
    Button(kReqMatchSignUp);
    ASSERT_EQ(output.Of(kNtfSignUpOk).size(), 1u);
    ASSERT_EQ(output.Of(kNtfMatchCountdown).size(), 1u);
    EXPECT_EQ(WordAt(output.Of(kNtfMatchCountdown)[0]->data, 8), 1);
    now += 500;
    EXPECT_EQ(Enter(), kCodeMatchEntered);
    const std::vector<uint8_t>& reply = output.replies.back();
    ASSERT_EQ(reply.size(), kMatchEnteredSize);
    EXPECT_EQ(WordAt(reply, 0), kUser);
    EXPECT_EQ(WordAt(reply, 268), 100);  // signed up, not begun
    EXPECT_EQ(WordAt(reply, 292), 2);    // seconds to the start, rounded up
    EXPECT_EQ(WordAt(reply, 296), WordAt(reply, 260 + 36));
    EXPECT_EQ(WordAt(reply, 304), 1);  // signed up
    Button(kReqMatchGiveUp);
    ASSERT_EQ(output.Of(kNtfWithdrawn).size(), 1u);
    EXPECT_EQ(Enter(), kCodeSelfCancel);
    // Nobody is signed up: the countdown does not run out into a match.
    Run(3000);
    EXPECT_EQ(match->GetState(), ServerMatch::State::Waiting);
    Button(kReqMatchGiveUp);
    EXPECT_EQ(output.Of(kNtfWithdrawFailed).size(), 1u);
}

TEST_F(ServerMatchTest, MalformedRequestsAreRefused) {
    EXPECT_EQ(Request(kReqEnterMatch, std::vector<uint8_t>(72, 0)), kCodeRefused);
    std::vector<uint8_t> nobody(kEnterMatchSize, 0);
    EXPECT_EQ(Request(kReqEnterMatch, nobody), kCodeRefused);
    EXPECT_EQ(Enter(), kCodeNotSignedUp);
    // Another user's sign-up on this connection, and one cut short.
    std::vector<uint8_t> other = Words({kUser + 1, 31, kRoom});
    other.resize(56, 0);
    Request(kReqMatchSignUp, other, false);
    Request(kReqMatchSignUp, Words({kUser}), false);
    EXPECT_EQ(output.refusals.size(), 4u);
    EXPECT_TRUE(output.Of(kNtfSignUpOk).empty());
}

TEST_F(ServerMatchTest, AMatchPlaysTwoRoundsAndRanksEveryone) {
    EXPECT_EQ(Enter(), kCodeNotSignedUp);
    Button(kReqMatchSignUp);
    Run(2100);
    ASSERT_EQ(match->GetState(), ServerMatch::State::Running);
    ASSERT_EQ(output.Of(kNtfMatchBegin).size(), 1u);
    Run(200);
    // Round 1: the own table of three, the ranking of all six.
    ASSERT_EQ(output.Of(kNtfMatchTable).size(), 1u);
    const std::vector<uint8_t>& table = output.Of(kNtfMatchTable)[0]->data;
    ASSERT_EQ(table.size(), kMatchHeadSize + 3 * kMatchUserSize);
    EXPECT_EQ(WordAt(table, 0), kRoom);
    EXPECT_EQ(WordAt(table, 12), 3);
    EXPECT_EQ(WordAt(table, 224), 1);
    EXPECT_EQ(WordAt(table, kMatchHeadSize), kUser);
    ASSERT_FALSE(output.Of(kNtfScoreList).empty());
    EXPECT_EQ(WordAt(output.Of(kNtfScoreList)[0]->data, 4), 6);
    for (int i = 0; i < 400 && match->GetState() != ServerMatch::State::Over; ++i) {
        Run(100);
    }
    ASSERT_EQ(match->GetState(), ServerMatch::State::Over);
    // Three left after the first round, every one of them placed.
    const std::vector<uint8_t>& last = output.Of(kNtfScoreList).back()->data;
    ASSERT_EQ(last.size(), kScoreHeadSize + 6 * kScoreEntrySize);
    int32_t out = 0;
    for (size_t e = 0; e < 6; ++e) {
        const size_t at = kScoreHeadSize + e * kScoreEntrySize;
        EXPECT_EQ(WordAt(last, at + 12), int32_t(e) + 1);
        out += WordAt(last, at + 20);
    }
    EXPECT_EQ(out, 3);
    // The own result, once, after the match-over notice.
    ASSERT_EQ(output.Of(kNtfMatchResult).size(), 1u);
    ASSERT_EQ(output.Of(kNtfMatchOver).size(), 1u);
    const std::vector<uint8_t>& result = output.Of(kNtfMatchResult)[0]->data;
    ASSERT_EQ(result.size(), kMatchResultSize);
    EXPECT_EQ(WordAt(result, 12), kUser);
    const int32_t place = WordAt(result, 20);
    EXPECT_GE(place, 1);
    EXPECT_LE(place, 6);
    // A player in the final played a second table; one out after the first did not.
    EXPECT_EQ(output.Of(kNtfMatchTable).size(), place <= 3 ? 2u : 1u);
    EXPECT_EQ(Enter(), kCodeMatchOver);
}

}  // namespace
