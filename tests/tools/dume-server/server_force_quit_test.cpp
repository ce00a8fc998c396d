/*
 * Runs a server with scripted clients through one exchange: a player asks to quit during a hand
 * with 201212, the others answer with 201213, and the table check 201130 shows whether the asker
 * may leave. Helpers build the two requests and read the reason back from the forwarded note.
 * Notes can arrive some time after the request that caused them, so the tests pump the clients
 * until the expected one is there before they look at it or send the next step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/tools/dume-server/ThreeAtATable.h"

namespace {

constexpr uint32_t kTablePlaying = 210030;
constexpr uint32_t kOk = 10;

// The text starts at byte 16, behind the head, and is cut to 64 bytes. It therefore ends by byte
// 80, and the last four bytes of the body stay as Head left them.
void AskToQuit(ScriptedClient& client, const std::string& reason) {
    std::vector<uint8_t> body = client.Head(84);
    std::memcpy(body.data() + 16, reason.data(), std::min<size_t>(reason.size(), 64));
    client.Call(201212, body, false);
}

// The request is named by its asker's user id, not by a chair: word 4 holds that id and word 5 the
// decision.
void AnswerLeave(ScriptedClient& client, int32_t requester, bool agree) {
    std::vector<uint8_t> body = client.Head(40);
    SetWord(body, 4, requester);
    SetWord(body, 5, agree ? 1 : 0);
    client.Call(201213, body, false);
}

// In the forwarded note the text starts at byte 20, four bytes later than in the request. The
// search for the terminator stops at the end of the note, so a full 64-byte reason, 20 + 64 = 84,
// needs none. The note must hold at least 20 bytes, because the subtraction is unsigned.
std::string ReasonOf(const Note& note) {
    const char* text = reinterpret_cast<const char*>(note.data.data() + 20);
    return std::string(text, strnlen(text, note.data.size() - 20));
}

TEST(ServerForceQuit, TheOthersSeeTheReasonAndTheirAgreementLetsThePlayerGo) {
    ServerRunner server(TableOptions());
    ThreeAtATable table(server);
    ASSERT_TRUE(table.entered);
    ASSERT_TRUE(table.Dealt());
    ScriptedClient& asker = table.clients[2];
    const std::string reason = "家里有事 sorry";
    AskToQuit(asker, reason);
    std::vector<ScriptedClient*> all{&table.clients[0], &table.clients[1], &asker};
    ASSERT_TRUE(Pump(
        all, 3000, [&] { return table.clients[0].Find(201212) && table.clients[1].Find(201212); }));
    for (int c = 0; c < 2; ++c) {
        const Note* asked = table.clients[c].Find(201212);
        EXPECT_EQ(asked->data.size(), 84u);
        EXPECT_EQ(Word(asked->data, 0), 1003);
        EXPECT_EQ(ReasonOf(*asked), reason);
    }
    // The request goes to the other two only, and while it is open the asker still counts as
    // playing.
    EXPECT_EQ(asker.Find(201212), nullptr);
    EXPECT_EQ(asker.Call(201130, asker.Head(32)).code, kTablePlaying);

    // Each answer is told to the whole table.
    AnswerLeave(table.clients[0], 1003, true);
    ASSERT_TRUE(Pump(all, 3000, [&] { return asker.Find(201213) != nullptr; }));
    const Note* answer = asker.Find(201213);
    // Word 0 is the user who answered, word 4 the user who asked and word 5 the decision.
    EXPECT_EQ(Word(answer->data, 0), 1001);
    EXPECT_EQ(Word(answer->data, 4), 1003);
    EXPECT_EQ(Word(answer->data, 5), 1);
    EXPECT_EQ(asker.Call(201130, asker.Head(32)).code, kTablePlaying);  // one still to answer

    AnswerLeave(table.clients[1], 1003, true);
    // Waiting for this note makes sure the server has handled the second agreement before the
    // table check is repeated.
    ASSERT_TRUE(Pump(all, 3000, [&] { return table.clients[0].Find(211240) != nullptr; }));
    EXPECT_EQ(Word(table.clients[0].Find(211240)->data, 0), 1003);
    // Let go: the table check answers "not playing" and the leave is granted.
    EXPECT_EQ(asker.Call(201130, asker.Head(32)).code, kOk);
    std::vector<uint8_t> leave(96, 0);
    SetWord(leave, 0, 1003);
    EXPECT_EQ(asker.Call(201125, leave).code, kOk);
    // The others finish the hand with the chair played for its user.
    ASSERT_TRUE(PlayHands({&table.players[0], &table.players[1]}, 1, kHandWaitMs));
    EXPECT_EQ(table.players[0].Refusals(), 0);
    EXPECT_EQ(table.players[1].Refusals(), 0);
}

TEST(ServerForceQuit, OneRefusalEndsTheRequest) {
    ServerRunner server(TableOptions());
    ThreeAtATable table(server);
    ASSERT_TRUE(table.entered);
    ASSERT_TRUE(table.Dealt());
    ScriptedClient& asker = table.clients[0];
    std::vector<ScriptedClient*> all{&table.clients[0], &table.clients[1], &table.clients[2]};
    AskToQuit(asker, "bye");
    // The refusal may only be sent once the request has reached the table, or there would be
    // nothing to refuse.
    ASSERT_TRUE(Pump(all, 3000, [&] { return table.clients[1].Find(201212) != nullptr; }));
    AnswerLeave(table.clients[1], 1001, false);
    ASSERT_TRUE(Pump(all, 3000, [&] { return asker.Find(201213) != nullptr; }));
    EXPECT_EQ(Word(asker.Find(201213)->data, 5), 0);
    // The other's agreement now answers no request.
    AnswerLeave(table.clients[2], 1001, true);
    // With no condition to meet, this waits the full 300 ms, giving a wrongly sent second answer
    // time to arrive before the count.
    Pump(all, 300, nullptr);
    EXPECT_EQ(asker.Count(201213), 1u);
    EXPECT_EQ(asker.Call(201130, asker.Head(32)).code, kTablePlaying);
    // A new request may follow.
    AskToQuit(asker, "again");
    // The count includes the first request, so two means that the new one was passed on as well.
    ASSERT_TRUE(Pump(all, 3000, [&] { return table.clients[2].Count(201212) == 2; }));
}

TEST(ServerForceQuit, BotsAgreeAndLookersAndIdleTablesCannotAsk) {
    ServerRunner server(TableOptions(50));
    ScriptedClient client(server.Port(), 1001, 1);
    ScriptedPlayer player(client);
    ASSERT_TRUE(client.Connect());
    ASSERT_EQ(client.Enter().code, 210200u);
    AskToQuit(client, "no hand yet");
    ASSERT_TRUE(PlayUntil(
        {&player}, [&] { return client.Find(221170) != nullptr; }, kHandWaitMs));
    // Checked only after a throw has been seen, so the request made before the hand was neither
    // answered at once nor kept until play began.
    EXPECT_EQ(client.Count(201213), 0u);
    AskToQuit(client, "two bots");
    // One answer comes from each bot, and no other client has to agree.
    ASSERT_TRUE(Pump({&client}, 3000, [&] { return client.Count(201213) == 2; }));
    for (const Note& note : client.notes) {
        if (note.id == 201213) {
            EXPECT_EQ(Word(note.data, 4), 1001);
            EXPECT_EQ(Word(note.data, 5), 1);
        }
    }
    EXPECT_EQ(client.Call(201130, client.Head(32)).code, kOk);
    EXPECT_NE(server.Log().find("force quit of chair 1 agreed"), std::string::npos);
}

}  // namespace
