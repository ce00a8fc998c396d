/*
 * Drives the server over loopback connections, first inside the test's own process and in the last
 * tests as a spawned program. Scripted clients connect, enter a table and send numbered requests;
 * the tests compare reply codes, the notes other clients receive, counters and log lines with
 * fixed values. Call deals with one request and, unless its last argument is false, its reply,
 * while Pump keeps the listed clients reading until a condition holds or the time is up. A client
 * has to enter before requests that need a seat, and a note is looked for after pumping.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <set>

#include "comm/ConnectionSettings.h"
#include "platform/Socket.h"
#include "support/TempDir.h"
#include "tests/tools/dume-server/ScriptedClient.h"
#include "tests/tools/dume-server/ScriptedPlayer.h"
#include "tests/tools/dume-server/ServerRunner.h"
#include "tools/testpeers/Loopback.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the child gets
// the test's environment.
extern char** environ;

namespace {

// An upper limit for one wait in milliseconds; a wait whose condition is met ends sooner.
constexpr uint32_t kWaitMs = 3000;
// Bots would fill the chairs these tests leave empty; they wait longer than a test.
ServerOptions NoBots() {
    ServerOptions options;
    options.botWaitMs = 600000;
    return options;
}

// Reads up to the first zero byte, so the offset must lie inside the bytes and a zero must follow
// the text.
std::string Text(const std::vector<uint8_t>& bytes, size_t offset) {
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset));
}

// A raw connection that has sent the hello, for bytes no client would send.
plat::SocketHandle RawConnection(uint16_t port, bool goodHello = true) {
    plat::SocketHandle socket = plat::CreateTcpSocket();
    plat::ConnectWithTimeout(socket, plat::Ipv4Endpoint{testpeers::kLoopbackAddress, port},
                             kWaitMs);
    // A frame is a 4-byte little-endian length and then the body. The body here is the greeting
    // with its closing zero, which the length counts: a greeting of 10 characters would give a
    // length of 11 and 15 bytes in all. The zero is already there from the vector's fill.
    std::vector<uint8_t> hello(4 + GetConnectGreetingLength() + 1, 0);
    WriteU32Le(hello.data(), static_cast<uint32_t>(GetConnectGreetingLength() + 1));
    std::memcpy(hello.data() + 4, GetConnectGreeting(), GetConnectGreetingLength());
    if (!goodHello) {
        // Byte 5 is the second character of the greeting, behind the four length bytes. Flipping
        // one bit there keeps the length right, so the server has only the text to object to.
        hello[5] ^= 0x20;
    }
    plat::SendAll(socket, hello.data(), hello.size(), kWaitMs);
    // The caller owns the socket and has to close it.
    return socket;
}

// True when the server closes the connection within the wait.
bool ClosedByServer(plat::SocketHandle socket) {
    // Reading no byte is not proof enough, because a silent server gives none either. A socket
    // closed by its peer counts as readable at once, as its end of stream can be read, while a
    // silent one does not, so the second check tells them apart.
    uint8_t byte;
    return plat::RecvExact(socket, &byte, 1, kWaitMs) == 0 &&
           plat::WaitSocket(socket, plat::kReadable, 0) != 0;
}

// The built server as a child process with `args` after the program, its
// standard output to `out`; the port it listens on (0 when it did not say).
int SpawnServer(std::vector<std::string> args, const std::string& out, pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is the child's standard output. The file is emptied on opening, so a port left
    // by an earlier run cannot be read by mistake.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), DUME_SERVER_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // These pointers lead into the strings of args, so args must not change from here until
        // the spawn; that is why the program's path was inserted first.
        argv.push_back(arg.data());
    }
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    pid = 0;
    const int spawned =
        posix_spawn(&pid, DUME_SERVER_PATH, &actions, nullptr, argv.data(), environ);
    // Released before the result is looked at, so the failure path frees the actions too.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return 0;
    }
    std::string first;
    // Up to 300 rounds of 10 ms give the child about 3 s to speak. The loop waits for the newline
    // and not just for some text, because a half-written line could cut the port short, such as
    // 401 out of 40123.
    for (int waited = 0; waited < 300 && first.find('\n') == std::string::npos; ++waited) {
        plat::SleepMs(10);
        std::ifstream in(out);
        // With a zero byte as delimiter getline takes the whole file, newline included, which the
        // loop condition needs to see.
        std::getline(in, first, '\0');
    }
    // The prefix is 13 characters long, so the number starts at index 13: "listening on 40123"
    // gives 40123, and stoi stops at the newline. Any other first text gives 0.
    return first.rfind("listening on ", 0) == 0 ? std::stoi(first.substr(13)) : 0;
}

}  // namespace

TEST(DumeServer, AnswersTheVersionCheckAndTheWebConfiguration) {
    ServerRunner server(NoBots());
    ASSERT_TRUE(server.Listening());
    ScriptedClient client(server.Port(), 1001, 0);
    ASSERT_TRUE(client.Connect());

    Answer version = client.Call(201001, {});
    ASSERT_TRUE(version.ok);
    EXPECT_EQ(version.code, 10u);
    ASSERT_EQ(version.data.size(), 8u);
    // The version the dig-pit client carries, so the client is let in.
    EXPECT_EQ(Word(version.data, 0), 3);
    EXPECT_EQ(Word(version.data, 1), 0);

    // The request is 40 bytes long and starts with the user and the room.
    std::vector<uint8_t> web(40, 0);
    SetWord(web, 0, 1001);
    SetWord(web, 1, 301);
    Answer config = client.Call(201308, web);
    EXPECT_EQ(config.code, 10u);
    EXPECT_EQ(config.data, std::vector<uint8_t>(1104, 0));

    // A body of 8 bytes instead of 40 is refused with 1010, and this is the one refusal counted
    // below.
    EXPECT_EQ(client.Call(201308, std::vector<uint8_t>(8, 0)).code, 1010u);
    EXPECT_EQ(server.Counters().refused, 1u);
}

TEST(DumeServer, SeatsClientsInTheOrderTheyEnterAndNamesThemToEachOther) {
    ServerRunner server(NoBots());
    ScriptedClient first(server.Port(), 1001, -1);
    ScriptedClient second(server.Port(), 1002, -1);
    ScriptedClient wantsTwo(server.Port(), 1003, 2);
    ScriptedClient fourth(server.Port(), 1004, -1);
    // Connecting claims no chair. The seats follow the order of the Enter calls below, where
    // wantsTwo goes ahead of second although it connects after it.
    for (ScriptedClient* client : {&first, &second, &wantsTwo, &fourth}) {
        ASSERT_TRUE(client->Connect());
    }

    Answer entered = first.Enter();
    EXPECT_EQ(entered.code, 210200u);
    ASSERT_EQ(entered.data.size(), 1096u);
    EXPECT_EQ(Word(entered.data, 0), 301);  // room
    EXPECT_EQ(Word(entered.data, 1), 1);    // table
    EXPECT_EQ(first.Chair(), 0);
    EXPECT_EQ(wantsTwo.Enter().code, 210200u);
    EXPECT_EQ(wantsTwo.Chair(), 2);  // a free chair asked for is given
    // With chairs 0 and 2 taken, a client that asks for no particular chair (-1) gets chair 1.
    EXPECT_EQ(second.Enter().code, 210200u);
    EXPECT_EQ(second.Chair(), 1);
    EXPECT_EQ(fourth.Enter().code, 210060u);  // the table is full

    // Each of the two must hear of two others. The first hears of those who enter after it; the
    // second enters last, so its two notes show that a newcomer is also told who is already
    // seated.
    ASSERT_TRUE(Pump({&first, &second}, kWaitMs,
                     [&] { return first.Count(211011) == 2 && second.Count(211011) == 2; }));
    // Find gives the earliest note with the id, which for the first client names 1003, the next to
    // enter after it.
    const Note* named = first.Find(211011);
    ASSERT_EQ(named->data.size(), 120u);
    EXPECT_EQ(Word(named->data, 0), 1003);
    EXPECT_EQ(Word(named->data, 4), 2);  // the chair
    EXPECT_EQ(Text(named->data, 36), "Player1003");
}

TEST(DumeServer, StartIsToldToEveryClientAndShownInTheEnterRecord) {
    ServerRunner server(NoBots());
    ScriptedClient first(server.Port(), 1001, 0);
    ScriptedClient later(server.Port(), 1002, 1);
    ASSERT_TRUE(first.Connect() && later.Connect());
    ASSERT_EQ(first.Enter().code, 210200u);
    // No direct reply is awaited. The answer is the note with the same id, which the sender
    // receives as well.
    ASSERT_TRUE(first.Call(201160, first.Head(32), false).ok);
    ASSERT_TRUE(Pump({&first}, kWaitMs, [&] { return first.Find(201160) != nullptr; }));
    EXPECT_EQ(Word(first.Find(201160)->data, 3), 0);

    Answer entered = later.Enter();
    ASSERT_EQ(entered.code, 210200u);
    // The start states are one word per chair from word 5 on: chair 0 at word 5 and chair 1 at
    // word 6. The later client was not at the table when start was pressed, so the record has to
    // tell it.
    EXPECT_EQ(Word(entered.data, 5), 2);  // chair 0 has pressed start
    EXPECT_EQ(Word(entered.data, 6), 0);
}

TEST(DumeServer, RelaysChatWithoutTheSendersMachine) {
    ServerRunner server(NoBots());
    ScriptedClient sender(server.Port(), 1001, 0);
    ScriptedClient other(server.Port(), 1002, 1);
    ASSERT_TRUE(sender.Connect() && other.Connect());
    ASSERT_EQ(sender.Enter().code, 210200u);
    ASSERT_EQ(other.Enter().code, 210200u);

    std::vector<uint8_t> chat = sender.Head(128);
    // The machine name has bytes 16 to 47 and the text starts at byte 48. The counts 21 and 11 are
    // the bare string lengths without a closing zero, so the text ends properly only because the
    // body already holds a zero at byte 59.
    std::memcpy(chat.data() + 16, "machine-of-the-sender", 21);
    std::memcpy(chat.data() + 48, "hello table", 11);
    // The line goes in as 201211 and reaches the other client as 201210.
    ASSERT_TRUE(sender.Call(201211, chat, false).ok);
    ASSERT_TRUE(Pump({&sender, &other}, kWaitMs, [&] { return other.Find(201210) != nullptr; }));
    const Note* line = other.Find(201210);
    ASSERT_EQ(line->data.size(), 128u);
    EXPECT_EQ(Word(line->data, 0), 1001);
    EXPECT_EQ(Text(line->data, 48), "hello table");
    // All 32 bytes are compared, so even a remnant of the name behind a leading zero would fail
    // the test.
    EXPECT_EQ(std::vector<uint8_t>(line->data.begin() + 16, line->data.begin() + 48),
              std::vector<uint8_t>(32, 0));
    // Pumping without a condition gives a note that should not exist 100 ms to arrive before its
    // absence is checked.
    Pump({&sender, &other}, 100);
    EXPECT_EQ(sender.Find(201210), nullptr);
    // The sender gets its own line back as a table-chat line.
    const Note* echo = sender.Find(211200);
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(Word(echo->data, 0), 1001);
    EXPECT_EQ(Word(echo->data, 2), 8);
    EXPECT_EQ(Text(echo->data, 36), "hello table");
    EXPECT_EQ(other.Find(211200), nullptr);
}

TEST(DumeServer, BotsTakeTurnsToSayALineEveryChatPause) {
    ServerOptions options;
    // With no wait the bots take chairs 1 and 2 as soon as the player sits on chair 0, and a pause
    // of 50 ms brings the four lines well within the time limit.
    options.botWaitMs = 0;
    options.botChatMs = 50;
    ServerRunner server(options);
    ScriptedClient player(server.Port(), 1001, 0);
    ScriptedClient looker(server.Port(), 2001, 0);
    ASSERT_TRUE(player.Connect() && looker.Connect());
    ASSERT_EQ(player.Enter().code, 210200u);
    ASSERT_EQ(looker.Enter(true).code, 210200u);
    // The result points into the client's own notes, so the list is gathered afresh for each check
    // and once more after the last pumping.
    auto lines = [](const ScriptedClient& client) {
        std::vector<const Note*> found;
        for (const Note& note : client.notes) {
            if (note.id == 201210) {
                found.push_back(&note);
            }
        }
        return found;
    };
    ASSERT_TRUE(Pump({&player, &looker}, kWaitMs,
                     [&] { return lines(player).size() >= 4 && lines(looker).size() >= 4; }));
    const std::vector<const Note*> said = lines(player);
    std::set<int32_t> speakers;
    bool face = false;
    for (size_t i = 0; i < said.size(); ++i) {
        const std::vector<uint8_t>& line = said[i]->data;
        ASSERT_EQ(line.size(), 128u);
        const int32_t chair = Word(line, 3);
        EXPECT_TRUE(chair == 1 || chair == 2) << "only the bots talk";
        EXPECT_EQ(Word(line, 1), 301);
        EXPECT_EQ(Word(line, 2), 1);
        speakers.insert(Word(line, 0));
        const std::string text = Text(line, 48);
        EXPECT_FALSE(text.empty());
        face |= text.find('#') != std::string::npos;
        // The first line has no line before it. Four lines give at least three neighbouring pairs
        // to compare.
        if (i > 0) {
            EXPECT_NE(text, Text(said[i - 1]->data, 48)) << "the lines take turns";
            EXPECT_NE(chair, Word(said[i - 1]->data, 3)) << "so do the bots";
        }
    }
    EXPECT_EQ(speakers.size(), 2u);
    EXPECT_TRUE(face) << "some lines carry faces";
    // The same opening line on both sides shows that the looker is told what the player is told.
    EXPECT_EQ(Text(lines(looker)[0]->data, 48), Text(said[0]->data, 48));
}

TEST(DumeServer, BotsAreSilentWithoutAChatPause) {
    ServerOptions options;
    options.botWaitMs = 0;
    ServerRunner server(options);
    ScriptedClient player(server.Port(), 1001, 0);
    ASSERT_TRUE(player.Connect());
    ASSERT_EQ(player.Enter().code, 210200u);
    // Half a second is ten times the chat pause of the test above, long enough for a talking bot
    // to be heard.
    Pump({&player}, 500);
    EXPECT_EQ(player.Find(201210), nullptr);
}

TEST(DumeServer, RelaysCallsAndChatToLookersToo) {
    ServerRunner server(NoBots());
    ScriptedClient caller(server.Port(), 1001, 0);
    ScriptedClient called(server.Port(), 1002, 1);
    ScriptedClient looker(server.Port(), 2001, 0);
    ASSERT_TRUE(caller.Connect() && called.Connect() && looker.Connect());
    ASSERT_EQ(caller.Enter().code, 210200u);
    ASSERT_EQ(called.Enter().code, 210200u);
    ASSERT_EQ(looker.Enter(true).code, 210200u);
    // Behind the 16 bytes of the head, words 4 and 5 name the called player and its chair.
    std::vector<uint8_t> call = caller.Head(40);
    SetWord(call, 4, 1002);
    SetWord(call, 5, 1);
    ASSERT_TRUE(caller.Call(201200, call, false).ok);
    std::vector<uint8_t> chat = looker.Head(128);
    std::memcpy(chat.data() + 48, "from the rail", 13);
    ASSERT_TRUE(looker.Call(201211, chat, false).ok);
    // The call and the chat come from different connections, so the condition waits for all four
    // notes and assumes no order between them.
    ASSERT_TRUE(Pump({&caller, &called, &looker}, kWaitMs, [&] {
        return called.Find(201200) != nullptr && looker.Find(201200) != nullptr &&
               caller.Find(201210) != nullptr && called.Find(201210) != nullptr;
    }));
    EXPECT_EQ(Word(called.Find(201200)->data, 4), 1002);
    EXPECT_EQ(caller.Find(201200), nullptr) << "the caller shows its own call";
    EXPECT_EQ(Text(caller.Find(201210)->data, 48), "from the rail");
}

TEST(DumeServer, LeavingAnIdleTableTellsTheOthers) {
    ServerRunner server(NoBots());
    ScriptedClient leaver(server.Port(), 1001, 0);
    ScriptedClient other(server.Port(), 1002, 1);
    ASSERT_TRUE(leaver.Connect() && other.Connect());
    ASSERT_EQ(leaver.Enter().code, 210200u);
    ASSERT_EQ(other.Enter().code, 210200u);

    Answer playing = leaver.Call(201130, leaver.Head(32));
    EXPECT_EQ(playing.code, 10u);
    ASSERT_EQ(playing.data.size(), 4u);
    EXPECT_EQ(Word(playing.data, 0), 0xC);  // option word A: silver and bombs

    std::vector<uint8_t> leave(96, 0);
    SetWord(leave, 0, 1001);
    SetWord(leave, 1, 301);
    SetWord(leave, 2, 1);
    EXPECT_EQ(leaver.Call(201125, leave).code, 10u);
    // The leaver gets a reply to its request, while those who stay learn of it through this note.
    ASSERT_TRUE(Pump({&other}, kWaitMs, [&] { return other.Find(211010) != nullptr; }));
    const Note* left = other.Find(211010);
    EXPECT_EQ(Word(left->data, 0), 1001);
    EXPECT_EQ(Word(left->data, 1), 0);
    EXPECT_EQ(Word(left->data, 7), 1);  // table at 28
}

TEST(DumeServer, LookersEnterWithoutAChair) {
    ServerRunner server(NoBots());
    ScriptedClient player(server.Port(), 1001, 0);
    // The looker names chair 0 too, which the player holds by then, and is let in all the same.
    ScriptedClient looker(server.Port(), 2001, 0);
    ASSERT_TRUE(player.Connect() && looker.Connect());
    ASSERT_EQ(player.Enter().code, 210200u);
    Answer looking = looker.Enter(true);
    EXPECT_EQ(looking.code, 210200u);
    EXPECT_EQ(Word(looking.data, 3), 1);
    // A looker neither starts nor plays.
    looker.Call(201160, looker.Head(32), false);
    EXPECT_EQ(looker.Call(221081, looker.Head(36)).code, 1010u);
}

TEST(DumeServer, RefusesWhatItCannotServeAndGoesOn) {
    ServerRunner server(NoBots());
    ScriptedClient client(server.Port(), 1001, 0);
    ASSERT_TRUE(client.Connect());
    EXPECT_EQ(client.Call(201140, client.Head(32)).code, 1010u);  // not at a table yet
    // A body of 100 bytes fails on its length with 1010. The next one has the full 108 bytes but
    // asks for chair 7 at a table with chairs 0 to 2, which gives 210060 instead.
    EXPECT_EQ(client.Call(200110, std::vector<uint8_t>(100, 0)).code, 1010u);
    std::vector<uint8_t> badChair(108, 0);
    SetWord(badChair, 0, 1001);
    SetWord(badChair, 5, 7);
    EXPECT_EQ(client.Call(200110, badChair).code, 210060u);
    ASSERT_EQ(client.Enter().code, 210200u);
    EXPECT_EQ(client.Call(200110, badChair).code, 210060u);  // entered already
    EXPECT_EQ(client.Call(299999, {1, 2, 3}).code, 10000u);  // unknown, answered
    EXPECT_TRUE(client.Call(299998, {1, 2, 3}, false).ok);   // unknown, dropped
    std::vector<uint8_t> stats(16, 0);
    // The average goes into word 1 and is expected back in the log as 12 ms.
    SetWord(stats, 1, 12);
    EXPECT_TRUE(client.Call(201020, stats, false).ok);
    // Nothing was answered that was not asked for: the connection still works.
    EXPECT_EQ(client.Call(201001, {}).code, 10u);
    Pump({&client}, 100);
    EXPECT_FALSE(client.lost);
    const std::string log = server.Log();
    // The line carries the request's own facts: the first connection is conn 1, its client sits on
    // chair 0, and the body {1, 2, 3} has length 3.
    EXPECT_NE(log.find("refused 299998 conn 1 chair 0 len 3 (between hands): unknown request"),
              std::string::npos);
    EXPECT_NE(log.find("net stats conn 1 average 12 ms"), std::string::npos);
}

TEST(DumeServer, DropsAConnectionWithABadFrameOrHelloAndServesTheOthers) {
    ServerRunner server(NoBots());
    ScriptedClient client(server.Port(), 1001, 0);
    ASSERT_TRUE(client.Connect());

    plat::SocketHandle badFrame = RawConnection(server.Port());
    // Read as a little-endian length, the first four bytes are 0x7FFFFFFF, or 2147483647, with
    // only four bytes behind them. The server has to reject the length itself instead of waiting
    // for the body.
    const uint8_t garbage[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4};
    plat::SendAll(badFrame, garbage, sizeof garbage, kWaitMs);
    EXPECT_TRUE(ClosedByServer(badFrame));
    plat::CloseSocket(badFrame);

    plat::SocketHandle badHello = RawConnection(server.Port(), false);
    EXPECT_TRUE(ClosedByServer(badHello));
    plat::CloseSocket(badHello);

    // The client that connected before the two bad ones must still be served.
    EXPECT_EQ(client.Call(201001, {}).code, 10u);
    const std::string log = server.Log();
    // Connections are numbered in the order they are made: the client is 1, the bad frame 2 and
    // the bad greeting 3. Making them in another order would change these lines.
    EXPECT_NE(log.find("close conn 2: bad frame length"), std::string::npos) << log;
    EXPECT_NE(log.find("close conn 3: bad greeting"), std::string::npos) << log;
}

TEST(DumeServerProgram, PrintsItsPortFirstLogsEveryRequestAndEndsOnSigterm) {
    testing_support::TempDir dir;
    const std::string log = dir.File("server.log");
    pid_t pid = 0;
    // Port 0 lets the system choose a free port, which the program then has to print.
    const int port =
        SpawnServer({"--port", "0", "--log", log, "--seed", "5"}, dir.File("out"), pid);
    ASSERT_GT(port, 0) << dir.Read("out");
    {
        // The inner block ends the client before the signal is sent.
        ScriptedClient client(static_cast<uint16_t>(port), 1001, 0);
        ASSERT_TRUE(client.Connect());
        EXPECT_EQ(client.Call(201001, {}).code, 10u);
    }
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    // Waits for the child to end, so its log is complete when it is read below.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string lines = dir.Read("server.log");
    // The chair is -1 because the client has not entered, and the reply's length of 8 is the two
    // version words.
    EXPECT_NE(lines.find("request 201001 conn 1 chair -1 len 0"), std::string::npos) << lines;
    EXPECT_NE(lines.find("reply 10 conn 1 chair -1 len 8 (to request 201001)"), std::string::npos);
    EXPECT_NE(lines.find("stopped on signal 15"), std::string::npos);
}

TEST(DumeServerProgram, RefusesBadArgumentsAndATakenPort) {
    testing_support::TempDir dir;
    // The single quotes keep paths with spaces whole in the shell that std::system starts.
    const std::string command =
        std::string("'") + DUME_SERVER_PATH + "' --port x 2>'" + dir.File("err") + "'";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(dir.Read("err").find("bad value for --port"), std::string::npos);

    uint16_t taken = 0;
    // The listener stays open until the program has run, so the port is sure to be taken. A busy
    // port ends the program with 1, bad arguments with 2.
    plat::SocketHandle listener = testpeers::ListenLoopback(taken);
    const std::string busy = std::string("'") + DUME_SERVER_PATH + "' --port " +
                             std::to_string(taken) + " 2>/dev/null >/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(busy.c_str())), 1);
    plat::CloseSocket(listener);
}

// A server stopped in the middle of a turn gets the chair's move and then,
// sent after the first went unanswered, a second one for the same turn.
// When it runs again it takes the first; its bots play at once, so the turn
// is the chair's again before the second is read out of the same burst. The
// second was decided on a table that has moved on: it is refused and logged.
TEST(DumeServerProgram, AMoveSentAgainWhileTheServerStalledIsRefused) {
    testing_support::TempDir dir;
    const std::string log = dir.File("server.log");
    pid_t pid = 0;
    // The bots sit down after 50 ms and play without thinking, which brings the turn back to the
    // client at once. A turn of 60 seconds keeps the server from playing for the client while it
    // is stopped.
    const int port = SpawnServer({"--port", "0", "--log", log, "--seed", "3", "--bot-wait-ms", "50",
                                  "--bot-think-ms", "0", "--turn-seconds", "60"},
                                 dir.File("out"), pid);
    ASSERT_GT(port, 0) << dir.Read("out");
    {
        ScriptedClient client(static_cast<uint16_t>(port), 1001, 0);
        ScriptedPlayer player(client);
        ASSERT_TRUE(client.Connect());
        ASSERT_EQ(client.Enter().code, 210200u);
        ASSERT_TRUE(PlayUntil(
            {&player},
            [&] {
                return player.GetPhase() == ScriptedPlayer::Phase::kPlaying &&
                       player.Current() == client.Chair();
            },
            20000));
        // A lead throws its lowest single; a follower can always pass.
        std::vector<uint8_t> first = player.PassBody();
        uint32_t firstId = 223000;
        // The client has to lead when nobody has thrown yet, or when its own throw came round
        // unbeaten; passing is then no valid first move.
        if (player.LastThrower() < 0 || player.LastThrower() == client.Chair()) {
            std::vector<int32_t> cards = player.Cards();
            std::sort(cards.begin(), cards.end(),
                      [](int32_t a, int32_t b) { return GetCardValue(a, 0) < GetCardValue(b, 0); });
            first = player.ThrowBody(player.Recognise({cards.front()}));
            firstId = 221080;
        }
        // A stopped process reads nothing, but the system still accepts bytes for its socket, so
        // both moves can be sent and pile up.
        ASSERT_EQ(kill(pid, SIGSTOP), 0);
        EXPECT_TRUE(client.Call(firstId, first, false).ok);
        // Nothing is pumped between the two sends, so this pass is built from the same view of the
        // table as the first move.
        EXPECT_TRUE(client.Call(223000, player.PassBody(), false).ok);
        plat::SleepMs(100);  // both wait in the stopped server's socket
        ASSERT_EQ(kill(pid, SIGCONT), 0);
        const uint32_t start = plat::TickCount();
        // The log is polled for up to 5 s, and the client keeps reading meanwhile so that it takes
        // in what the bots play.
        while (dir.Read("server.log").find("refused 223000") == std::string::npos &&
               plat::TickCount() - start < 5000) {
            Pump({&client}, 20);
        }
    }
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string lines = dir.Read("server.log");
    const size_t refused = lines.find("refused 223000");
    ASSERT_NE(refused, std::string::npos) << lines;
    EXPECT_NE(lines.find("a move for a turn that has moved on", refused), std::string::npos)
        << lines.substr(refused, 200);
    // The first move was taken: nothing else was refused.
    EXPECT_EQ(lines.find("refused "), refused);
    // The first refusal in the log must be the one found above, and no other may follow it. A
    // refused first move would break one of these two checks.
    EXPECT_EQ(lines.find("refused ", refused + 1), std::string::npos);
}
