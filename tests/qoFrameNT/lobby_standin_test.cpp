// The stand-in lobby and a client of the framework in two processes: the
// records both ways, the web sign, the advert host and its allow-list, and
// the client's end once the lobby has gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "GameContextFixture.h"
#include "comm/FileUtil.h"
#include "comm/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/ProcessLaunch.h"
#include "platform/Thread.h"
#include "qoFrameNT/AllowListFile.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/LobbyRecords.h"

namespace {

class LobbyStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The processes find their folders through the environment.
        setenv("DIGPIT_PROGRAM_DIR", dir.path().c_str(), 1);
        setenv("DIGPIT_SYSTEM_DIR", dir.path().c_str(), 1);
        setenv("DIGPIT_LOBBY_DIR", dir.path().c_str(), 1);
        setenv("DIGPIT_DISPLAY", "headless", 1);
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    }

    void TearDown() override {
        // A stand-in still running after a failed step is ended, so no
        // process outlives the test (its client follows within a second).
        if (standin_ > 0 && waitpid(standin_, nullptr, WNOHANG) == 0) {
            kill(standin_, SIGKILL);
            waitpid(standin_, nullptr, 0);
        }
        if (HasFailure()) {
            std::printf("stand-in log:\n%s\nclient log:\n%s\n", dir.Read("standin.log").c_str(),
                        dir.Read("stub.log").c_str());
        }
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        dir.Write(name, std::string(bytes.begin(), bytes.end()));
        return dir.File(name);
    }
    // Starts the stand-in; it starts the stub.
    int32_t Start(const std::vector<std::string>& extra, const std::vector<std::string>& stubArgs) {
        std::vector<std::string> args = {
            "--id",           "5151",
            "--log",          standinLog(),
            "--sign",         "sign-42",
            "--command-line", "\"31|127.0.0.1|77|{id}|9|1001|5|2|0|0|dume|0|4|0|0\""};
        if (signUserGiven) {
            args.insert(args.end(), {"--sign-user", "1001"});
        }
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("--");
        args.push_back(LOBBY_CLIENT_STUB);
        args.push_back(stubLog());
        args.insert(args.end(), stubArgs.begin(), stubArgs.end());
        int32_t pid = 0;
        EXPECT_TRUE(plat::SpawnProgram(LOBBY_STANDIN, args, &pid));
        standin_ = pid;
        return pid;
    }
    // Waits until a line containing `text` is in the log.
    bool WaitForLine(const std::string& path, const std::string& text, uint32_t timeoutMs,
                     std::string* line = nullptr) {
        const uint32_t start = plat::TickCount();
        for (;;) {
            std::ifstream in(path);
            std::string current;
            while (std::getline(in, current)) {
                if (current.find(text) != std::string::npos) {
                    if (line != nullptr) {
                        *line = current;
                    }
                    return true;
                }
            }
            if (plat::TickCount() - start >= timeoutMs) {
                return false;
            }
            plat::SleepMs(20);
        }
    }
    std::string standinLog() const { return dir.File("standin.log"); }
    std::string stubLog() const { return dir.File("stub.log"); }

    // The hex of a record as the receiver deciphers it: the record, then
    // zeros to the end of the cipher's last block.
    static std::string PaddedHex(std::vector<uint8_t> bytes) {
        bytes.resize(bytes.size() - bytes.size() % 16 + 16, 0);
        std::string hex;
        BytesToHexString(bytes.data(), int32_t(bytes.size()), hex);
        return hex;
    }

    testing_support::TempDir dir;
    bool signUserGiven = true;
    int32_t standin_ = 0;
};

TEST_F(LobbyStandinTest, RecordsBothWaysAndTheWebSign) {
    fixture::StartData data = fixture::DefaultStartData();
    data.rooms = {{77, 0, 0, 0, 1000}, {78, 0, 0, 100, 1000}};
    const std::vector<uint8_t> start = data.Bytes();
    const std::vector<uint8_t> looker =
        fixture::UserRecord({3001, 0, 0, 1, "来客", "", 0, 0, 0}, 5);
    std::vector<uint8_t> left(16, 0);
    fixture::PutI32(left, 0, 5151);
    fixture::PutI32(left, 4, 1003);
    const std::vector<uint8_t> show = fixture::UserRecord({1002, 0, 0, 0, "左手", "", 0, 0, 0}, 5);
    const std::vector<uint8_t> junk = {1, 2, 3};
    const int32_t pid =
        Start({"--send", "1:" + Write("start.bin", start), "--send",
               "4:" + Write("looker.bin", looker), "--send", "6:" + Write("left.bin", left),
               "--send", "7:" + Write("show.bin", show), "--send", "13:" + Write("junk.bin", junk)},
              {});
    ASSERT_TRUE(WaitForLine(standinLog(), "client exited", 30000));
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // What the client received, deciphered, byte for byte.
    EXPECT_TRUE(WaitForLine(stubLog(), "record 1 " + PaddedHex(start), 0));
    EXPECT_TRUE(WaitForLine(stubLog(), "start data accepted", 0));
    EXPECT_TRUE(WaitForLine(stubLog(), "record 4 " + PaddedHex(looker), 0));
    EXPECT_TRUE(WaitForLine(stubLog(), "record 6 " + PaddedHex(left), 0));
    EXPECT_TRUE(WaitForLine(stubLog(), "record 7 " + PaddedHex(show), 0));
    EXPECT_TRUE(WaitForLine(stubLog(), "record 13 " + PaddedHex(junk), 0));
    EXPECT_TRUE(WaitForLine(stubLog(), "websign sign-42", 0));

    // What the lobby received.
    EXPECT_TRUE(WaitForLine(standinLog(), "recv post 0x9105 to 5151 wparam 1 lparam 5", 0));
    EXPECT_TRUE(WaitForLine(standinLog(), "recv post 0x910C to 5151 wparam 2", 0));
    _tagHALL_OPENURL url;
    url.SetI32(0, 1);
    url.SetI32(4, 1001);
    url.SetI32(8, 31);
    url.SetI32(12, 77);
    url.SetI32(16, 1);
    url.SetText(20, 256, "http://lobby.example/page");
    EXPECT_TRUE(WaitForLine(
        standinLog(),
        "recv copydata 11 wparam 1 length 560 " +
            PaddedHex(std::vector<uint8_t>(url.Data(), url.Data() + _tagHALL_OPENURL::kSize)),
        0));
    _tagHALL_SWITCHROOM room;
    for (auto [offset, word] : std::vector<std::pair<size_t, int32_t>>{
             {4, 1001}, {8, 31}, {12, 77}, {16, 5}, {20, 2}, {24, 78}}) {
        room.SetI32(offset, word);
    }
    EXPECT_TRUE(WaitForLine(
        standinLog(),
        "recv copydata 15 wparam 0 length 176 " +
            PaddedHex(std::vector<uint8_t>(room.Data(), room.Data() + _tagHALL_SWITCHROOM::kSize)),
        0));
    _tagHALL_REPORT report;
    for (auto [offset, word] : std::vector<std::pair<size_t, int32_t>>{
             {0, 1}, {4, 1001}, {8, 5}, {12, 2}, {28, 31}, {36, 77}}) {
        report.SetI32(offset, word);
    }
    std::string hex;
    BytesToHexString(report.Data(), _tagHALL_REPORT::kSize, hex);
    EXPECT_TRUE(WaitForLine(standinLog(), "recv copydata 2 wparam 1 length 188 " + hex, 0));
}

// A lobby shows the card of its own player and of the players the other
// stand-ins of this machine left in the users folder; of nobody else.
TEST_F(LobbyStandinTest, ShowsTheCardsOfThePlayersItKnows) {
    const std::vector<uint8_t> other = fixture::UserRecord({2002, 0, 0, 0, "邻座", "", 0, 0, 0}, 5);
    std::filesystem::create_directories(dir.File("users"));
    Write("users/2002.user", other);
    const int32_t pid = Start({"--seat-player", "Me", "--users-dir", dir.File("users")}, {"cards"});
    ASSERT_TRUE(WaitForLine(standinLog(), "show user 3003: no record here", 30000));
    std::string own;
    std::ifstream in(dir.File("users/1001.user"), std::ios::binary);
    own.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_EQ(own.size(), _tagUSER_DATA::kSize);
    EXPECT_EQ(own.substr(20, 3), std::string("Me\0", 3));  // the seat's name
    EXPECT_TRUE(WaitForLine(stubLog(), "record 7 " + PaddedHex({own.begin(), own.end()}), 5000));
    EXPECT_TRUE(WaitForLine(stubLog(), "record 7 " + PaddedHex(other), 5000));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

TEST_F(LobbyStandinTest, ClientEndsWithinASecondOfTheLobby) {
    const int32_t pid =
        Start({"--send", "1:" + Write("start.bin", fixture::DefaultStartData().Bytes())}, {"stay"});
    ASSERT_TRUE(WaitForLine(stubLog(), "websign sign-42", 30000));
    const uint32_t killed = plat::TickCount();
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string line;
    ASSERT_TRUE(WaitForLine(stubLog(), "lobby gone", 5000, &line));
    const uint32_t gone = uint32_t(std::strtoul(line.c_str(), nullptr, 10));
    EXPECT_LT(gone - killed, 1500u);
    EXPECT_TRUE(WaitForLine(stubLog(), "exit", 3000));
}

}  // namespace

// The advert host goes into the room of the start data and onto the lobby's
// allow-list, where the client's pane looks for it; listed once however
// often the lobby starts.
TEST_F(LobbyStandinTest, GivesTheAdvertHostAndListsIt) {
    const std::string host = "127.0.0.1:8123";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::remove(stubLog().c_str());
        const int32_t pid = Start({"--seat-player", "Me", "--advert-host", host}, {"stay"});
        std::string line;
        ASSERT_TRUE(WaitForLine(stubLog(), "record 1 ", 30000, &line));
        const std::string hex = line.substr(line.find("record 1 ") + 9);
        std::string wanted;
        BytesToHexString(reinterpret_cast<const uint8_t*>(host.data()), int32_t(host.size()),
                         wanted);
        EXPECT_EQ(hex.substr(84 * 2, wanted.size() + 2), wanted + "00");
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    // No lobby was recorded on the machine: the stand-in recorded itself.
    EXPECT_EQ(GetLobbyRootDir(), dir.path() + "/");
    uint8_t key[16];
    GetAllowListKey("", key);
    EXPECT_EQ(ReadAllowListFile(GetAdvertDomainFile(), key), std::vector<std::string>{"127.0.0.1"});
}

TEST_F(LobbyStandinTest, RefusesAnAdvertHostWithoutAPort) {
    for (const char* host : {"127.0.0.1", "127.0.0.1:x", "a b:80", ":80"}) {
        SCOPED_TRACE(host);
        const int32_t pid = Start({"--seat-player", "Me", "--advert-host", host}, {});
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    }
}

// Seating a player, the stand-in signs for that player unless told another.
TEST_F(LobbyStandinTest, SignsForTheSeatedPlayer) {
    signUserGiven = false;
    const int32_t pid = Start({"--seat-player", "Me"}, {"stay"});
    EXPECT_TRUE(WaitForLine(stubLog(), "websign sign-42", 30000));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}
