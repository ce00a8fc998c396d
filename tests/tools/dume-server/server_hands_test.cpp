/*
 * Plays whole hands between a running server and scripted clients, and checks what each client was
 * told, what the server counted and what it logged. A ScriptedPlayer makes the moves for its
 * client; PlayUntil and PlayHands drive the players until a condition holds or a number of hands
 * is over, while Pump only takes in notes. Tests that need a stalled turn first let the hand get
 * under way, then clear the player's acts flag and set it again before they finish the hand. Most
 * tests end by comparing the refusals seen by the players with the server's own count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "table/ResultBlock.h"
#include "tests/tools/dume-server/ThreeAtATable.h"

namespace {

// Returns the number of notes when the id is absent, so a missing note ranks behind every note
// received. A start position allows a search for a later occurrence: if the first one is at 3,
// searching from 4 finds the second.
size_t IndexOf(const ScriptedClient& client, uint32_t id, size_t from = 0) {
    for (size_t i = from; i < client.notes.size(); ++i) {
        if (client.notes[i].id == id) {
            return i;
        }
    }
    return client.notes.size();
}

// The start data of the dealt hand: the second 211040, after the black dig.
GameTableState DealtStartData(const ScriptedClient& client) {
    // Starts zeroed, so if no dealt start data arrived the caller sees a hand size of 0 and its
    // check for 16 fails. If several notes match, the last one read counts.
    GameTableState state{};
    for (const Note& note : client.notes) {
        if (note.id == 211040 && Word(note.data, 45) != 0) {
            EXPECT_TRUE(ReadGameStartData(note.data.data(), note.data.size(), state));
        }
    }
    return state;
}

// Asks for the table as this client is shown it. The checks are EXPECT because ASSERT cannot be
// used in a function that returns a value; after a failure the caller goes on with whatever was
// read.
_tagGAME_TABLE_INFO TableData(ScriptedClient& client) {
    Answer answer = client.Call(201140, client.Head(32));
    _tagGAME_TABLE_INFO info{};
    EXPECT_EQ(answer.code, 10u);
    EXPECT_TRUE(ReadGameTableInfo(answer.data.data(), answer.data.size(), info));
    return info;
}

}  // namespace

TEST(ServerHands, ThreeClientsPlayAWholeHand) {
    ServerRunner server(TableOptions());
    ThreeAtATable table(server);
    ASSERT_TRUE(table.entered);
    ASSERT_TRUE(PlayHands(table.All(), 1, kHandWaitMs));

    // Shared by all three clients, so a card dealt to two of them fails at its second insert.
    // Three hands of 16 must leave 48 different cards.
    std::set<int32_t> dealt;
    for (int32_t c = 0; c < 3; ++c) {
        const ScriptedClient& client = table.clients[c];
        EXPECT_EQ(table.players[c].Refusals(), 0);
        EXPECT_EQ(table.players[c].Unreadable(), 0);
        // Every client is told the chairs that pressed start, its own included.
        const auto over = static_cast<std::ptrdiff_t>(IndexOf(client, 211080));
        // Counts only up to the first result, so that start notes for a following hand are not
        // included.
        EXPECT_EQ(std::count_if(client.notes.begin(), client.notes.begin() + over,
                                [](const Note& n) { return n.id == 201160; }),
                  3);
        // The double configuration comes before the auction result and the dealt start data.
        const size_t config = IndexOf(client, 406062);
        EXPECT_LT(config, IndexOf(client, 221168));
        // The inner search finds the first 211040 and the outer one goes on just behind it, which
        // gives the start data sent after the deal.
        EXPECT_LT(config, IndexOf(client, 211040, IndexOf(client, 211040) + 1));
        // No card is shown before the black dig is decided.
        const Note* handStart = client.Find(211040);
        ASSERT_NE(handStart, nullptr);
        // Word 45 is still zero in this first note, and the 20 card words from 20 to 39 all hold
        // -1.
        EXPECT_EQ(Word(handStart->data, 45), 0);
        for (size_t w = 20; w < 40; ++w) {
            EXPECT_EQ(Word(handStart->data, w), -1);
        }
        // Then its own cards only.
        const GameTableState state = DealtStartData(client);
        EXPECT_EQ(state.nHandSize, 16);
        for (int32_t i = 0; i < 16; ++i) {
            EXPECT_TRUE(dealt.insert(state.nCards[i]).second) << state.nCards[i];
        }
        const Note* result = client.Find(211080);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->data.size(), 780u);
        EXPECT_EQ(Word(result->data, kResultChairCount), 3);
        // The result is the same for everyone, byte for byte, unlike the start data, which differs
        // with the hand.
        EXPECT_EQ(result->data, table.clients[0].Find(211080)->data);
    }
    EXPECT_EQ(dealt.size(), 48u);
    EXPECT_EQ(server.Counters().refused, 0u);
    EXPECT_EQ(server.Counters().hands, 1u);
}

TEST(ServerHands, OneClientPlaysWithTwoBots) {
    ServerRunner server(TableOptions(50));
    ScriptedClient client(server.Port(), 1001, 1);
    ScriptedPlayer player(client);
    ASSERT_TRUE(client.Connect());
    ASSERT_EQ(client.Enter().code, 210200u);
    ASSERT_TRUE(PlayHands({&player}, 2, kHandWaitMs));
    // Still two after two hands: the bots are announced once and not again for the next hand.
    EXPECT_EQ(client.Count(211011), 2u);  // the bots, named
    EXPECT_EQ(player.Refusals(), 0);
    EXPECT_EQ(server.Counters().refused, 0u);
    EXPECT_NE(server.Log().find("bot table 1 chair 0"), std::string::npos);
}

TEST(ServerHands, BotsPauseBeforeEachMoveWhenTold) {
    ServerOptions options = TableOptions(50);
    options.botThinkMs = 50;
    ServerRunner server(options);
    ScriptedClient client(server.Port(), 1001, 1);
    ScriptedPlayer player(client);
    ASSERT_TRUE(client.Connect());
    ASSERT_EQ(client.Enter().code, 210200u);
    // Taken before play begins, so the measured time covers every bot throw counted below.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PlayHands({&player}, 1, kHandWaitMs));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Each bot throw waited its pause after the move before it; passes
    // paused too, so this is a lower bound whatever the machine's load.
    int32_t botThrows = 0;
    for (const Note& note : client.notes) {
        // The chair is read only after the note has been parsed, since the conditions are tested
        // from left to right. Chair 1 is the client's own, so its throws are left out.
        _tagCARDS_THROW thrown;
        if (note.id == 221170 && ReadCardsThrow(note.data.data(), note.data.size(), thrown) &&
            thrown.nChairNo != 1) {
            ++botThrows;
        }
    }
    EXPECT_GT(botThrows, 0);
    // With 12 bot throws, for example, the hand must have taken at least 600 ms.
    EXPECT_GE(elapsed, std::chrono::milliseconds(50) * botThrows);
    EXPECT_EQ(player.Refusals(), 0);
    EXPECT_EQ(server.Counters().refused, 0u);
    EXPECT_EQ(server.Counters().hands, 1u);
}

TEST(ServerHands, AChairWhoseClockRunsOutIsPlayedForIt) {
    ServerOptions options = TableOptions(50);
    options.turnSeconds = 1;
    ServerRunner server(options);
    ScriptedClient client(server.Port(), 1001, 0);
    ASSERT_TRUE(client.Connect());
    ASSERT_EQ(client.Enter().code, 210200u);
    // No ScriptedPlayer is used here, so the test presses start itself.
    ASSERT_TRUE(client.Call(201160, client.Head(32), false).ok);
    // The client never answers its turn, only reports its clock as the
    // client does once it has run out; the table decides for chair 0.
    auto actedForChair0 = [&] {
        for (const Note& note : client.notes) {
            // Each kind of move carries its chair in a different word: word 3 in 221082 and
            // 221170, word 1 in 221165 and word 2 in 223100.
            if ((note.id == 221082 && Word(note.data, 3) == 0) ||
                (note.id == 221165 && Word(note.data, 1) == 0) ||
                (note.id == 221170 && Word(note.data, 3) == 0) ||
                (note.id == 223100 && Word(note.data, 2) == 0)) {
                return true;
            }
        }
        return false;
    };
    // Word 4 is the length in bytes of what follows, zero here because the report has no content.
    const std::vector<uint8_t> report = Words({301, 1001, 19840327, 0, 0});
    bool acted = false;
    // The report is repeated because one sent before chair 0's turn, or before its clock has run
    // out, need not lead to a move. Fifty rounds of 200 ms allow about ten seconds, and the loop
    // ends as soon as a move is seen.
    for (int round = 0; round < 50 && !acted; ++round) {
        ASSERT_TRUE(client.Call(229510, report, false).ok);
        acted = Pump({&client}, 200, actedForChair0);
    }
    ASSERT_TRUE(acted);
    const Note* start = client.Find(211040);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Word(start->data, 16), 1);  // the turn's seconds
    EXPECT_EQ(server.Counters().refused, 0u);
}

TEST(ServerHands, AClientThatDisconnectsMidHandLeavesItsChairToAutomaticPlay) {
    ServerRunner server(TableOptions());
    ThreeAtATable table(server);
    ASSERT_TRUE(table.entered);
    ScriptedClient& leaver = table.clients[2];
    // Waits for a throw, so the connection is cut while cards are being played and not during the
    // auction.
    ASSERT_TRUE(PlayUntil(
        table.All(), [&] { return leaver.Find(221170) != nullptr; }, kHandWaitMs));
    leaver.Close();
    leaver.lost = true;
    // Only the two remaining players are driven, so the hand can end only if the server moves for
    // chair 2.
    ASSERT_TRUE(PlayHands({&table.players[0], &table.players[1]}, 1, kHandWaitMs));
    for (int32_t c = 0; c < 2; ++c) {
        const Note* offline = table.clients[c].Find(211240);
        ASSERT_NE(offline, nullptr);
        EXPECT_EQ(Word(offline->data, 0), 1003);
        EXPECT_EQ(table.players[c].Refusals(), 0);
    }
    // After the hand the chair is free again.
    ASSERT_TRUE(Pump({&table.clients[0], &table.clients[1]}, 3000,
                     [&] { return table.clients[0].Find(211010) != nullptr; }));
    EXPECT_EQ(Word(table.clients[0].Find(211010)->data, 1), 2);
}

TEST(ServerHands, AClientComesBackMidHandToTheTableState) {
    ServerRunner server(TableOptions());
    ThreeAtATable table(server);
    ASSERT_TRUE(table.entered);
    ASSERT_TRUE(PlayUntil(
        table.All(), [&] { return table.clients[2].Find(221170) != nullptr; }, kHandWaitMs));
    table.clients[2].Close();
    table.clients[2].lost = true;
    // Every client's notifications are taken, so none is lost to the wait.
    ASSERT_TRUE(Pump({&table.clients[0], &table.clients[1]}, 3000,
                     [&] { return table.clients[0].Find(211240) != nullptr; }));

    // The same user and chair on a new connection. The new client has seen nothing of the deal, so
    // it depends on the table state in the reply.
    ScriptedClient back(server.Port(), 1003, 2);
    ScriptedPlayer follower(back);
    ASSERT_TRUE(back.Connect());
    Answer rejoined = back.Enter();
    // A return in the middle of a hand is answered with 210210, where a first entry gets 210200.
    ASSERT_EQ(rejoined.code, 210210u);
    _tagGAME_TABLE_INFO info{};
    ASSERT_TRUE(ReadGameTableInfo(rejoined.data.data(), rejoined.data.size(), info));
    EXPECT_NE(info.state.nStatus & 0x100, 0);
    EXPECT_EQ(rejoined.data.size(), kGameTableInfoSize);
    // The chair is the player's own again: it plays the rest of the hand
    // from the table state, and the server no longer plays it.
    follower.Resume(info);
    ASSERT_TRUE(PlayHands({&table.players[0], &table.players[1], &follower}, 1, kHandWaitMs));
    // Without this check the hand could also have ended by the server playing the chair; requests
    // from the follower show that it made moves itself.
    EXPECT_GT(follower.Requests(), 0);
    EXPECT_EQ(follower.Refusals(), 0);
    for (int32_t c = 0; c < 2; ++c) {
        const Note* cameBack = table.clients[c].Find(229500);
        ASSERT_NE(cameBack, nullptr);
        // Word 2 tells which kind of message was passed on and word 5 names the chair that came
        // back.
        EXPECT_EQ(Word(cameBack->data, 2), 19840324);
        EXPECT_EQ(Word(cameBack->data, 5), 2);
    }
    EXPECT_EQ(server.Counters().refused, 0u);
}

TEST(ServerHands, AutomaticPlayIsToldToTheTableAndTheClientStillPlaysItsTurns) {
    ServerRunner server(TableOptions());
    ThreeAtATable table(server);
    ASSERT_TRUE(table.entered);
    ScriptedClient& own = table.clients[0];
    // The length in word 4 is 4, which matches the single word that follows it.
    EXPECT_EQ(own.Call(229510, Words({301, 1001, 19840329, 0, 4, 0})).code, 10u);
    // Every client hears of it, the sender too (its client switches on then).
    ASSERT_TRUE(Pump({&table.clients[0], &table.clients[1], &table.clients[2]}, 3000, [&] {
        return std::all_of(std::begin(table.clients), std::end(table.clients),
                           [](const ScriptedClient& c) { return c.Find(229500) != nullptr; });
    }));
    for (const ScriptedClient& client : table.clients) {
        const Note* told = client.Find(229500);
        EXPECT_EQ(Word(told->data, 2), 19840329);
        EXPECT_EQ(Word(told->data, 5), 0);
    }
    // Chair 0's turn comes and stays until chair 0 acts: the server does not
    // answer it in the client's place.
    ASSERT_TRUE(PlayUntil(
        table.All(), [&] { return table.players[0].GetPhase() != ScriptedPlayer::Phase::kWaiting; },
        kHandWaitMs));
    // Held back only once the hand is under way. The others keep playing until the turn reaches
    // chair 0, where it then has to stay.
    table.players[0].acts = false;
    ASSERT_TRUE(PlayUntil(
        table.All(),
        [&] {
            const ScriptedPlayer& p = table.players[0];
            return p.GetPhase() != ScriptedPlayer::Phase::kWaiting && p.Current() == 0;
        },
        kHandWaitMs));
    // A move made by the server would be told to this client as a new note, so an unchanged count
    // after half a second shows that the turn was left alone.
    const size_t notes = own.notes.size();
    Pump({&table.clients[0], &table.clients[1], &table.clients[2]}, 500);
    EXPECT_EQ(own.notes.size(), notes);
    table.players[0].acts = true;
    ASSERT_TRUE(PlayHands(table.All(), 1, kHandWaitMs));
    EXPECT_GT(table.players[0].Requests(), 1);
    for (const ScriptedPlayer& player : table.players) {
        EXPECT_EQ(player.Refusals(), 0);
    }
    EXPECT_EQ(server.Counters().refused, 0u);
    EXPECT_NE(server.Log().find("automatic play on table 1 chair 0"), std::string::npos);
}

TEST(ServerHands, OnlyTheReportOfTheChairWhoseTurnItIsLetsTheServerPlayIt) {
    ServerOptions options = TableOptions();
    options.turnSeconds = 1;
    ServerRunner server(options);
    ThreeAtATable table(server);
    ASSERT_TRUE(table.entered);
    ASSERT_TRUE(PlayUntil(
        table.All(), [&] { return table.players[0].GetPhase() != ScriptedPlayer::Phase::kWaiting; },
        kHandWaitMs));
    table.players[0].acts = false;
    // Chair 0 no longer acts, so once the turn has reached it nothing but the server can move the
    // hand on.
    ASSERT_TRUE(PlayUntil(
        table.All(), [&] { return table.players[0].Current() == 0; }, kHandWaitMs));
    std::vector<ScriptedClient*> all = {&table.clients[0], &table.clients[1], &table.clients[2]};
    ScriptedClient& own = table.clients[0];
    // Each report carries the sender's own user id, so the one from client 1 is well formed and
    // differs only in whose turn it is.
    auto report = [&](ScriptedClient& client) {
        return client.Call(229510, Words({301, client.UserId(), 19840327, 0, 0}), false).ok;
    };
    // Past the turn's limit of two seconds, another chair's report of the
    // same clock leaves the turn to chair 0.
    const size_t notes = own.notes.size();
    // Twelve rounds of 250 ms last three seconds, longer than the limit, so the turn is already
    // overdue when the count is compared.
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(report(table.clients[1]));
        Pump(all, 250);
    }
    EXPECT_EQ(own.notes.size(), notes);
    // Its own report lets the server play it.
    ASSERT_TRUE(report(own));
    EXPECT_TRUE(Pump(all, 3000, [&] { return own.notes.size() > notes; }));
    // The player must act again before the hand is finished, because the server was allowed to
    // play this turn and chair 0 has later ones.
    table.players[0].acts = true;
    ASSERT_TRUE(PlayHands(table.All(), 1, kHandWaitMs));
    EXPECT_EQ(server.Counters().refused, 0u);
}

TEST(ServerHands, HundredHandsOverLoopbackWithoutARefusedRequest) {
    ServerRunner server(TableOptions(600000, 11));
    ThreeAtATable table(server);
    ASSERT_TRUE(table.entered);
    ASSERT_TRUE(PlayHands(table.All(), 100, 300000));
    int32_t requests = 0;
    for (const ScriptedPlayer& player : table.players) {
        EXPECT_EQ(player.Refusals(), 0);
        EXPECT_EQ(player.Unreadable(), 0);
        requests += player.Requests();
    }
    // At least ten requests per hand on average, summed over the three chairs, which shows that
    // the clients really played the hands.
    EXPECT_GT(requests, 100 * 10);
    EXPECT_EQ(server.Counters().refused, 0u);
    EXPECT_GE(server.Counters().hands, 100u);
}

TEST(ServerHands, HostileRequestsAreRefusedWithTheHandUnchanged) {
    ServerRunner server(TableOptions());
    ThreeAtATable table(server);
    ASSERT_TRUE(table.entered);
    // Play until someone is to throw on a table with a unit on it.
    ASSERT_TRUE(PlayUntil(
        table.All(),
        [&] {
            const ScriptedPlayer& p = table.players[0];
            return p.GetPhase() == ScriptedPlayer::Phase::kPlaying && p.LastThrower() >= 0 &&
                   p.Current() != p.LastThrower();
        },
        kHandWaitMs));
    // From here on no player is driven, so the turn stays with this chair while the requests are
    // sent one by one.
    const int32_t current = table.players[0].Current();
    ScriptedPlayer& mover = table.players[current];
    ScriptedPlayer& idle = table.players[(current + 1) % 3];
    ScriptedClient& moverClient = table.clients[current];
    // Taken through the mover's client, as the later copy is, so both show the table from the same
    // chair and can be compared field by field.
    const _tagGAME_TABLE_INFO before = TableData(moverClient);

    // A card the mover does not hold.
    int32_t foreign = -1;
    // Ends with the last card of the next chair. Hands do not overlap, so the mover cannot hold
    // it; the value stays -1 if that hand is empty, which the check below catches.
    for (int32_t card : idle.Cards()) {
        foreign = card;
    }
    ASSERT_GE(foreign, 0);
    _tagCARDS_UNIT notHeld = mover.Recognise({foreign});
    // A card its sender does hold, so the turn is the only thing wrong with this throw.
    _tagCARDS_UNIT own = idle.Recognise({idle.Cards().front()});
    std::vector<uint8_t> shortThrow = mover.ThrowBody(mover.Recognise({mover.Cards().front()}));
    // One word short, with everything before it unchanged.
    shortThrow.resize(shortThrow.size() - 4);
    std::vector<uint8_t> otherHead = mover.ThrowBody(mover.Recognise({mover.Cards().front()}));
    // Word 3 of the head is the chair. With the turn at chair 2, for example, the request claims
    // to come from (2 + 1) % 3 = chair 0.
    SetWord(otherHead, 3, (current + 1) % 3);
    std::vector<uint8_t> badDouble = moverClient.Head(36);
    SetWord(badDouble, 4, 2);
    std::vector<uint8_t> bid = moverClient.Head(40);
    SetWord(bid, 5, 1);
    // Announces 8 bytes of content in word 4, but only one word of 4 bytes follows.
    std::vector<uint8_t> badMessage = Words({301, moverClient.UserId(), 19840327, 0, 8, 0});

    struct Hostile {
        ScriptedClient* client;
        uint32_t id;
        std::vector<uint8_t> body;
    };
    ScriptedClient& idleClient = table.clients[(current + 1) % 3];
    // Apart from the two out of turn, all come from the chair whose turn it is, so they cannot be
    // refused merely for being sent by the wrong player.
    const std::vector<Hostile> hostile = {
        {&moverClient, 221080, shortThrow},                       // a wrong length
        {&moverClient, 221080, mover.ThrowBody(notHeld)},         // a card not held
        {&idleClient, 221080, idle.ThrowBody(own)},               // out of turn
        {&idleClient, 223000, idle.PassBody()},                   // a pass out of turn
        {&moverClient, 221080, otherHead},                        // another chair's head
        {&moverClient, 221070, bid},                              // a bid in play
        {&moverClient, 221081, moverClient.Head(36)},             // a black dig in play
        {&moverClient, 406060, badDouble},                        // a double out of range
        {&moverClient, 406060, moverClient.Head(36)},             // no double, in play
        {&moverClient, 223000, std::vector<uint8_t>(20, 0)},      // a short pass
        {&moverClient, 229510, badMessage},                       // a length that lies
        {&moverClient, 221080, std::vector<uint8_t>(400, 0xFF)},  // too long
    };
    // Each request must get an answer with the refusal code. A dropped connection or silence would
    // fail the first check, and later requests on the same connection show that it still works.
    for (const Hostile& request : hostile) {
        const Answer answer = request.client->Call(request.id, request.body);
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.code, 1010u) << request.id;
    }
    // Twelve requests, twelve refusals: none is counted twice and none slips through.
    EXPECT_EQ(server.Counters().refused, hostile.size());
    // Each refusal names where the hand stood; one out of turn says so.
    const std::string turn = "(play, turn of chair " + std::to_string(current) + "): ";
    const std::string log = server.Log();
    EXPECT_NE(log.find(turn + "the table refused the pass: not this chair's turn"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(turn + "bad throw request"), std::string::npos);

    const _tagGAME_TABLE_INFO after = TableData(moverClient);
    EXPECT_EQ(after.state.nStatus, before.state.nStatus);
    EXPECT_EQ(after.state.nCurrentChair, before.state.nCurrentChair);
    EXPECT_EQ(after.nLastThrowChair, before.nLastThrowChair);
    EXPECT_EQ(after.unitOnTable.nType, before.unitOnTable.nType);
    EXPECT_EQ(after.unitOnTable.nValue, before.unitOnTable.nValue);
    // Goes through the whole deck, so a card that changed its owner or its state would be found
    // even if the turn and the unit on the table stayed the same.
    for (int32_t i = 0; i < kDumeDeckCards; ++i) {
        EXPECT_EQ(after.cards[i].nChair, before.cards[i].nChair) << i;
        EXPECT_EQ(after.cards[i].nState, before.cards[i].nState) << i;
    }
    // Nothing was sent for them, and the hand plays on to its end.
    ASSERT_TRUE(PlayHands(table.All(), 1, kHandWaitMs));
    for (const ScriptedPlayer& player : table.players) {
        EXPECT_EQ(player.Refusals(), 0);
    }
    // The same number as before the hand was finished, so the refused requests left nothing behind
    // that made the server reject a proper move.
    EXPECT_EQ(server.Counters().refused, hostile.size());
}
