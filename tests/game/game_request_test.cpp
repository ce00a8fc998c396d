// The game's requests over a scripted server: their bodies byte for byte,
// and what each one answers.
#include "game/GameRequest.h"

#include <gtest/gtest.h>

#include <atomic>

#include "game/DigPitFixture.h"
#include "platform/MessageQueue.h"
#include "platform/Thread.h"
#include "tools/testpeers/GameServerPeer.h"

namespace {

using testpeers::GameServerPeer;
using testpeers::ServerRequest;
using testpeers::ServerScript;
using testpeers::ServerSession;

class GameRequestTest : public ::testing::Test {
protected:
    // The server must be listening before Connect, since its port is known only then. The message
    // queue is made first because this thread is named as the receiver of notifications.
    void SetUp() override {
        plat::EnsureMessageQueue();
        ASSERT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
        auto start = fixture::DefaultStartData().Bytes();
        ASSERT_TRUE(app.InitGameData(start.data(), start.size()));
        ServerScript script;
        script.onRequest = [this](ServerSession& session, const ServerRequest& request) {
            // Only requests that ask for a reply get one, with the current replyCode and an empty
            // body, so a test chooses the answer by setting the code before it sends.
            if (request.responseExpected) {
                session.Respond(request.serial, replyCode.load(), {});
            }
        };
        server = std::make_unique<GameServerPeer>(script);
        app.connect = &request;
        request.SelectPackKey();
        request.SetNotifyThreadId(plat::CurrentThreadId());
        int32_t failure = 0;
        ASSERT_TRUE(request.Connect("", "127.0.0.1", server->Port(), failure));
    }
    void TearDown() override { request.Close(); }

    // Returns the newest request once the server has received count of them in total. The wait is
    // needed because a request without a reply can return before the server has seen it. If none
    // arrives in 5 seconds the expectation fails and an empty request comes back, as back() on an
    // empty list would be undefined.
    ServerRequest Last(size_t count) {
        EXPECT_TRUE(server->WaitForRequests(count, 5000));
        auto requests = server->Requests();
        return requests.empty() ? ServerRequest{} : requests.back();
    }

    fixture::Folders folders;
    digpit_fixture::DigPitApp app;
    // Declared before the server because its request handler reads this value through the fixture:
    // members are destroyed in reverse order, so the code outlives the server. It is atomic so
    // that a test may change it while the server is running.
    std::atomic<uint32_t> replyCode{10};
    std::unique_ptr<GameServerPeer> server;
    CGameRequest request;
};

// User 1001 of room 77 at table 5, chair 2, then the two values and three
// zero words.
std::vector<uint8_t> ChoiceBody(int32_t first, int32_t second) {
    return digpit_fixture::Words(36, {{0, 1001}, {1, 77}, {2, 5}, {3, 2}, {4, first}, {5, second}});
}

TEST_F(GameRequestTest, BodiesByteForByte) {
    struct Case {
        const char* name;
        std::function<bool(CGameRequest&)> send;
        uint32_t id;
        bool replyWanted;
        std::vector<uint8_t> body;
    };
    // The first argument travels in word 4 and the second of SendDouble in word 5, so a super
    // double differs from a double in that one word. The black dig asks for a reply since its
    // outcome depends on the answer, while the double is sent without one.
    const Case cases[] = {
        {"black dig", [](CGameRequest& r) { return r.SendBlackDig(1); }, 221081, true,
         ChoiceBody(1, 0)},
        {"give up the black dig", [](CGameRequest& r) { return r.SendBlackDig(0); }, 221081, true,
         ChoiceBody(0, 0)},
        {"double", [](CGameRequest& r) { return r.SendDouble(1, 0); }, 406060, false,
         ChoiceBody(1, 0)},
        {"super double", [](CGameRequest& r) { return r.SendDouble(1, 1); }, 406060, false,
         ChoiceBody(1, 1)},
        {"no double", [](CGameRequest& r) { return r.SendDouble(0, 0); }, 406060, false,
         ChoiceBody(0, 0)},
    };
    size_t count = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(c.send(request)) << c.name;
        // The count goes up with every case and covers the whole connection, so the check waits
        // for this case's request and does not read the previous one again.
        const ServerRequest sent = Last(++count);
        EXPECT_EQ(sent.head.id, c.id) << c.name;
        EXPECT_EQ(sent.responseExpected, c.replyWanted) << c.name;
        EXPECT_EQ(sent.data, c.body) << c.name;
    }
}

TEST_F(GameRequestTest, BlackDigNeedsTheServersYes) {
    replyCode = 10;
    EXPECT_TRUE(request.SendBlackDig(1));
    // Code 10 is the single accepting answer. Zero, the neighbouring 11 and an echo of the
    // request's own id must all count as a refusal, so the code may not be tested for non-zero or
    // for a range.
    for (const uint32_t code : {0u, 11u, 60031u, 221081u}) {
        replyCode = code;
        EXPECT_FALSE(request.SendBlackDig(1)) << code;
    }
}

// Seconds.
TEST_F(GameRequestTest, TheCardGameTimeOutCoversBothRequests) {
    EXPECT_EQ(request.GetRequestTimeout(221081), 5u);
    EXPECT_EQ(request.GetRequestTimeout(406060), 5u);
}

TEST_F(GameRequestTest, ADoubleThatWasNotSentFails) {
    // With the connection closed, both requests report false to the caller, including the double,
    // which has no reply that could reveal the loss later.
    request.Close();
    EXPECT_FALSE(request.SendDouble(1, 0));
    EXPECT_FALSE(request.SendBlackDig(1));
}

}  // namespace
