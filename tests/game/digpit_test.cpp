// The program end to end on loopback: the stand-in lobby starts digpit, which
// connects to the scripted game server, checks the version, reads the web
// configuration, gets the web sign, opens its window, receives the start
// data, enters the table, sends network statistics and closes on request;
// and the start-up failures, which report to the lobby and open no window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "comm/LittleEndian.h"
#include "engine/PngDump.h"
#include "platform/Clock.h"
#include "platform/ProcessLaunch.h"
#include "platform/Thread.h"
#include "qoFrameNT/GameContextFixture.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"
#include "tools/testpeers/GameServerPeer.h"

namespace {

std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
    std::vector<uint8_t> bytes(words.size() * 4);
    size_t at = 0;
    for (int32_t word : words) {
        WriteU32Le(bytes.data() + at, uint32_t(word));
        at += 4;
    }
    return bytes;
}

// The server of a table that is not playing, answering the version check with
// the given version (the dig-pit client carries 3.0).
testpeers::ServerScript TableServer(int32_t major, int32_t minor) {
    testpeers::ServerScript script;
    script.onRequest = [major, minor](testpeers::ServerSession& session,
                                      const testpeers::ServerRequest& request) {
        if (!request.responseExpected) {
            return;
        }
        switch (request.head.id) {
            case 201001:
                session.Respond(request.serial, 10, Words({major, minor}));
                break;
            case 201308:
                session.Respond(request.serial, 10, Words({1, 0, 0, 0}));
                break;
            case 200110:
                session.Respond(request.serial, 210200, Words({0, 0, 0, 0}));
                break;
            case 201130:
                session.Respond(request.serial, 10, Words({4}));
                break;
            default:
                session.Respond(request.serial, request.head.id, request.data);
                break;
        }
    };
    return script;
}

class DigpitTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("DIGPIT_PROGRAM_DIR", dir.path().c_str(), 1);
        setenv("DIGPIT_SYSTEM_DIR", dir.path().c_str(), 1);
        setenv("DIGPIT_LOBBY_DIR", dir.path().c_str(), 1);
        setenv("DIGPIT_DISPLAY", "headless", 1);
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        setenv("XDG_DATA_HOME", (dir.path() + "/share").c_str(), 1);
        // Statistics every second instead of every minute.
        dir.Write("dume.ini", "[Test]\r\nNetStatsPeriod=1\r\n");
        const std::vector<uint8_t> start = fixture::DefaultStartData().Bytes();
        dir.Write("start.bin", std::string(start.begin(), start.end()));
        // The skin the build generated, beside the program as it is installed.
        std::filesystem::create_directory_symlink(DIGPIT_SKIN_DIR, dir.path() + "/skins");
    }

    void TearDown() override {
        if (HasFailure()) {
            std::printf("stand-in log:\n%s\nclient log:\n%s\n", dir.Read("standin.log").c_str(),
                        ClientLog().c_str());
        }
    }

    std::string CommandLine(uint16_t port) const {
        return "\"31|127.0.0.1|77|{id}|9|1001|5|2|0|0|dume|" + std::to_string(port) + "|4|0|0\"";
    }
    int32_t Start(uint16_t port) {
        const std::vector<std::string> args = {"--id",
                                               "6161",
                                               "--log",
                                               dir.File("standin.log"),
                                               "--sign",
                                               "sign-7",
                                               "--sign-user",
                                               "1001",
                                               "--send",
                                               "1:" + dir.File("start.bin"),
                                               "--command-line",
                                               CommandLine(port),
                                               "--",
                                               DIGPIT_PROGRAM};
        int32_t pid = 0;
        EXPECT_TRUE(plat::SpawnProgram(LOBBY_STANDIN, args, &pid));
        return pid;
    }
    int ExitStatus(int32_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    bool WaitForLine(const std::string& name, const std::string& text, uint32_t timeoutMs,
                     std::string* line = nullptr) {
        const uint32_t start = plat::TickCount();
        for (;;) {
            std::ifstream in(dir.File(name));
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
    // The client's daily line log in its program folder.
    std::string ClientLog() const {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Game", 0) == 0 && name.ends_with(".log")) {
                all += dir.Read(name);
            }
        }
        return all;
    }
    static std::vector<uint32_t> Ids(const testpeers::GameServerPeer& server) {
        std::vector<uint32_t> ids;
        for (const testpeers::ServerRequest& request : server.Requests()) {
            ids.push_back(request.head.id);
        }
        return ids;
    }

    testing_support::TempDir dir;
};

TEST_F(DigpitTest, StartsEntersTheTableAndClosesOnRequest) {
    testpeers::GameServerPeer server(TableServer(3, 0));
    const int32_t standin = Start(server.Port());
    std::string started;
    ASSERT_TRUE(WaitForLine("standin.log", "started client pid ", 20000, &started));
    const pid_t client = pid_t(std::atoi(started.substr(started.find("pid ") + 4).c_str()));

    // The window is announced, the start data goes out, the table is entered
    // and statistics follow once a second.
    ASSERT_TRUE(WaitForLine("standin.log", "recv post 0x9105 to 6161 wparam 1 lparam 5", 30000));
    ASSERT_TRUE(WaitForLine("standin.log", "sent 1 to 1", 5000));
    const uint32_t begin = plat::TickCount();
    bool statistics = false;
    while (!statistics && plat::TickCount() - begin < 30000) {
        for (uint32_t id : Ids(server)) {
            statistics = statistics || id == 201020;
        }
        plat::SleepMs(50);
    }
    ASSERT_TRUE(statistics);
    EXPECT_TRUE(WaitForLine("standin.log", "recv post 0x910C to 6161 wparam 2", 0));

    // Asked to close, the client asks whether the table plays, leaves,
    // reports to the lobby and ends with status 0.
    ASSERT_EQ(kill(client, SIGTERM), 0);
    ASSERT_TRUE(WaitForLine("standin.log", "client exited", 30000));
    EXPECT_EQ(ExitStatus(standin), 0);
    std::string report;
    EXPECT_TRUE(WaitForLine("standin.log", "recv copydata 2 wparam 1 length 188", 0, &report));

    const std::vector<uint32_t> ids = Ids(server);
    ASSERT_GE(ids.size(), 6u);
    EXPECT_EQ(ids[0], 201001u);
    EXPECT_EQ(ids[1], 201308u);
    EXPECT_EQ(ids[2], 200110u);
    std::vector<uint32_t> tail(ids.end() - 2, ids.end());
    EXPECT_EQ(tail, (std::vector<uint32_t>{201130, 201125}));
    // The version request carries the own version; the enter request the own user.
    const std::vector<testpeers::ServerRequest> requests = server.Requests();
    ASSERT_GE(requests[2].data.size(), 4u);
    EXPECT_EQ(ReadI32Le(requests[2].data.data()), 1001);
    EXPECT_NE(ClientLog().find("main window created"), std::string::npos);
}

// The same run on a virtual X server: a real window shows the table's felt
// in the game area under the frame's skin, and the window manager's close
// box ends the client by its close rules.
TEST_F(DigpitTest, OnAnXServerTheWindowShowsAndItsCloseBoxEndsTheClient) {
    ASSERT_TRUE(testsupport::StartXvfb());
    unsetenv("DIGPIT_DISPLAY");
    testpeers::GameServerPeer server(TableServer(3, 0));
    const int32_t standin = Start(server.Port());
    ASSERT_TRUE(WaitForLine("standin.log", "recv post 0x9105 to 6161 wparam 1 lparam 5", 30000));
    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    Window window = 0;
    std::vector<uint32_t> pixels;
    // The felt is green: its green channel well above red and blue.
    auto felt = [](uint32_t rgb) {
        const int r = int(rgb >> 16) & 0xFF, g = int(rgb >> 8) & 0xFF, b = int(rgb) & 0xFF;
        return g > r + 20 && g > b + 10;
    };
    const uint32_t begin = plat::TickCount();
    while (plat::TickCount() - begin < 20000) {
        window = user.FindWindow("dume");
        pixels = user.Grab(640, 900, 1, 1);
        if (window != 0 && pixels.size() == 1 && felt(pixels[0])) {
            break;
        }
        plat::SleepMs(50);
    }
    ASSERT_NE(window, 0u);
    ASSERT_EQ(pixels.size(), 1u);
    EXPECT_TRUE(felt(pixels[0])) << std::hex << pixels[0];
    // The frame's skin: the top bar is no felt, and the screen is kept as
    // digpit_frame.png beside the test for a look.
    plat::SleepMs(300);
    const std::vector<uint32_t> screen = user.Grab(0, 0, 1280, 1024);
    ASSERT_EQ(screen.size(), 1280u * 1024u);
    EXPECT_FALSE(felt(screen[10 * 1280 + 640]));
    std::vector<uint32_t> bgra(screen.size());
    for (size_t i = 0; i < screen.size(); ++i) {
        bgra[i] = screen[i] | 0xFF000000u;
    }
    fixtures::WritePng("digpit_frame.png", reinterpret_cast<const uint8_t*>(bgra.data()), 1280,
                       1024);
    ASSERT_TRUE(server.WaitForRequests(3, 20000));
    user.RequestClose(window);
    ASSERT_TRUE(WaitForLine("standin.log", "client exited", 30000));
    EXPECT_EQ(ExitStatus(standin), 0);
    EXPECT_TRUE(WaitForLine("standin.log", "recv copydata 2 wparam 1 length 188", 0));
    const std::vector<uint32_t> ids = Ids(server);
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(std::vector<uint32_t>(ids.end() - 2, ids.end()),
              (std::vector<uint32_t>{201130, 201125}));
}

struct FailureCase {
    const char* name;
    bool serverUp;
    int32_t major;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class DigpitFailureTest : public DigpitTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DigpitFailureTest, ReportsReasonZeroAndOpensNoWindow) {
    std::unique_ptr<testpeers::GameServerPeer> server;
    uint16_t port = 0;
    if (GetParam().serverUp) {
        server = std::make_unique<testpeers::GameServerPeer>(TableServer(GetParam().major, 0));
        port = server->Port();
    } else {
        // A port nobody listens on: a server that has just gone.
        testpeers::GameServerPeer gone;
        port = gone.Port();
    }
    const int32_t standin = Start(port);
    ASSERT_TRUE(WaitForLine("standin.log", "client exited", 60000));
    EXPECT_EQ(ExitStatus(standin), 1);
    EXPECT_TRUE(WaitForLine("standin.log", "recv copydata 2 wparam 0 length 188 00000000", 0));
    EXPECT_FALSE(WaitForLine("standin.log", "recv post 0x9105", 0));
    EXPECT_EQ(ClientLog().find("main window created"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Paths, DigpitFailureTest,
                         ::testing::Values(FailureCase{"NoServer", false, 1},
                                           FailureCase{"VersionRefused", true, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DigpitTest, WithoutTheLobbyNothingStarts) {
    testpeers::GameServerPeer server(TableServer(3, 0));
    // Endpoint 6262 has no lobby behind it.
    int32_t pid = 0;
    std::string line = CommandLine(server.Port());
    line.replace(line.find("{id}"), 4, "6262");
    ASSERT_TRUE(plat::SpawnProgram(DIGPIT_PROGRAM, {line}, &pid));
    EXPECT_EQ(ExitStatus(pid), 1);
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_EQ(ClientLog().find("main window created"), std::string::npos);
}

}  // namespace
