// scripts/run: the local server, the stand-in lobby and the client in a
// window, seated with two bots; closing the window ends all three. Its
// refusals: bad arguments and no screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "scripts/ObjectTreeClient.h"
#include "scripts/RunFixture.h"
#include "support/XvfbServer.h"

namespace {

// The window is titled with the game's name that scripts/run gives, 挖坑 (UTF-8).
constexpr char kWindowTitle[] = "\xe6\x8c\x96\xe5\x9d\x91";

using runtest::Matching;
using runtest::ProcessGone;
using runtest::ReadLines;

class RunTest : public runtest::RunFixture {
protected:
    // The page host's pid, the launcher's "pages H".
    pid_t PagesPid() {
        const std::string pids = dir.Read("run/pids");
        const size_t at = pids.find("pages ");
        return at == std::string::npos ? 0 : pid_t(std::atoi(pids.c_str() + at + 6));
    }
};

TEST_F(RunTest, SeatsTheClientWithTwoBotsAndTheCloseBoxEndsAllThree) {
    ASSERT_TRUE(testsupport::StartXvfb());
    setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
    Launch({"--name", "测试"}, true);

    // The client entered (user 10001 seated), the two other chairs went to
    // bots.
    const std::string serverLog = RunFile("server.log");
    ASSERT_TRUE(WaitForLine(serverLog, "seat conn", 120000));
    ASSERT_TRUE(WaitForLine(serverLog, "bot table 1 chair 1", 30000));
    ASSERT_TRUE(WaitForLine(serverLog, "bot table 1 chair 2", 30000));
    const auto seats = Matching(ReadLines(serverLog), "seat conn");
    ASSERT_EQ(seats.size(), 1u);
    EXPECT_NE(seats[0].find("user 10001 table 1 chair 0"), std::string::npos) << seats[0];
    pid_t server = 0, lobby = 0, client = 0;
    ASSERT_TRUE(ReadPids(server, lobby, client, 5000));
    EXPECT_GT(server, 0);
    // The page host beside them serves the advert pane its page.
    const pid_t pages = PagesPid();
    EXPECT_GT(pages, 0);
    EXPECT_TRUE(
        WaitForLine(RunFile("pages.log"), "GET /advert/window/31/qo.htm unsigned 200", 60000));

    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    Window window = 0;
    for (uint32_t start = plat::TickCount(); window == 0 && plat::TickCount() - start < 30000;) {
        window = user.FindWindow(kWindowTitle);
        plat::SleepMs(50);
    }
    ASSERT_NE(window, 0u);
    user.RequestClose(window);

    // The client leaves the table and ends, then the lobby, then the server.
    EXPECT_EQ(WaitLauncher(60000), 0);
    EXPECT_TRUE(ProcessGone(client));
    EXPECT_TRUE(ProcessGone(lobby));
    EXPECT_TRUE(ProcessGone(server));
    EXPECT_TRUE(ProcessGone(pages));
    EXPECT_FALSE(Matching(ReadLines(serverLog), "request 201125").empty());
    EXPECT_FALSE(Matching(ReadLines(serverLog), "stopped on signal 15").empty());
    EXPECT_FALSE(Matching(ReadLines(RunFile("lobby.log")), "client exited 0").empty());
}

// What the display-driven tests read beside the screen: the client's engine
// answers its object tree on the test channel the environment names, and
// the tree matches what the screen shows.
// Without the advert page the client makes no web view: no web process
// starts and the page host is never asked for the advert.
TEST_F(RunTest, WithoutTheAdvertPageNoWebProcessStarts) {
    ASSERT_TRUE(testsupport::StartXvfb());
    setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
    Launch({"--no-advert"}, true);
    const std::string serverLog = RunFile("server.log");
    ASSERT_TRUE(WaitForLine(serverLog, "bot table 1 chair 2", 120000));
    pid_t server = 0, lobby = 0, client = 0;
    ASSERT_TRUE(ReadPids(server, lobby, client, 5000));
    // The table is up: time enough for a pane to have asked for its page.
    plat::SleepMs(3000);
    EXPECT_TRUE(ReadLines(RunFile("pages.log")).empty());
    const std::string children =
        "/proc/" + std::to_string(client) + "/task/" + std::to_string(client) + "/children";
    std::ifstream in(children);
    std::string child;
    while (in >> child) {
        std::ifstream comm("/proc/" + child + "/comm");
        std::string name;
        std::getline(comm, name);
        EXPECT_EQ(name.rfind("WebKit", 0), std::string::npos) << name;
    }
}

TEST_F(RunTest, TheClientAnswersItsObjectTreeOnTheTestChannel) {
    ASSERT_TRUE(testsupport::StartXvfb());
    const std::string inspect = dir.File("inspect.sock");
    setenv("DIGPIT_TEST_INSPECT", inspect.c_str(), 1);
    setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
    Launch({}, true);
    ASSERT_TRUE(WaitForLine(RunFile("server.log"), "seat conn", 120000));

    runtest::ObjectTree tree;
    bool answered = false;
    for (uint32_t start = plat::TickCount(); !answered && plat::TickCount() - start < 30000;) {
        answered = runtest::QueryObjectTree(inspect, tree);
        plat::SleepMs(100);
    }
    ASSERT_TRUE(answered);
    EXPECT_GT(tree.viewWidth, 0);
    EXPECT_GT(tree.viewHeight, 0);
    ASSERT_FALSE(tree.objects.empty());
    // Every object has an id of its own, and every parent is one of them.
    std::set<uint32_t> ids;
    for (const runtest::TreeObject& object : tree.objects) {
        EXPECT_TRUE(ids.insert(object.id).second) << object.id;
    }
    for (const runtest::TreeObject& object : tree.objects) {
        EXPECT_TRUE(object.parent == 0 || ids.count(object.parent) == 1) << object.parent;
    }
    // The screen shows where the tree says something is shown: the pixel
    // at the centre of the largest shown object in the view is the
    // window's, not the X server's black. (Scenes park objects they keep
    // for later far outside the view.)
    const runtest::TreeObject* largest = nullptr;
    for (const runtest::TreeObject& object : tree.objects) {
        const bool inView = object.x >= 0 && object.y >= 0 && object.x < tree.viewWidth &&
                            object.y < tree.viewHeight;
        if (object.OnScreen() && inView &&
            (largest == nullptr || object.w * object.h > largest->w * largest->h)) {
            largest = &object;
        }
    }
    ASSERT_NE(largest, nullptr);
    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    const Window window = user.FindWindow(kWindowTitle);
    ASSERT_NE(window, 0u);
    int x = 0, y = 0;
    ASSERT_TRUE(user.WindowOrigin(window, x, y));
    const auto pixel = user.Grab(x + largest->x, y + largest->y, 1, 1);
    ASSERT_EQ(pixel.size(), 1u);
    EXPECT_NE(pixel[0], 0u);
    // The frame times since the channel opened: the frames that drew the
    // table (an engine with nothing to do runs none).
    unsigned long frames = 0;
    EXPECT_EQ(
        std::sscanf(runtest::AskTestChannel(inspect, "frames").c_str(), "frames %lu", &frames), 1);
    EXPECT_GE(frames, 1u);
    user.RequestClose(window);
    EXPECT_EQ(WaitLauncher(60000), 0);
    EXPECT_FALSE(std::filesystem::exists(inspect));
}

// A server of the developer's own: the lobby names it on the client's
// command line, and the launcher leaves it running.
TEST_F(RunTest, JoinsAGivenServerAndLeavesItRunning) {
    ASSERT_TRUE(testsupport::StartXvfb());
    setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
    const std::string serverLog = dir.File("own-server.log");
    const std::string serverOut = dir.File("own-server.out");
    const pid_t server = fork();
    if (server == 0) {
        setpgid(0, 0);
        if (!freopen(serverOut.c_str(), "w", stdout)) {
            _exit(126);
        }
        execl(DUME_SERVER, DUME_SERVER, "--port", "0", "--bot-wait-ms", "600000", "--log",
              serverLog.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    struct EndServer {
        pid_t pid;
        ~EndServer() {
            kill(pid, SIGTERM);
            if (WaitExit(pid, 10000) < 0) {
                kill(pid, SIGKILL);
                WaitExit(pid, 5000);
            }
        }
    } endServer{server};
    std::string listening;
    ASSERT_TRUE(WaitForLine(serverOut, "listening on ", 20000, &listening));
    const std::string port = listening.substr(listening.find("on ") + 3);

    Launch({"--server", "127.0.0.1:" + port}, true);
    ASSERT_TRUE(WaitForLine(serverLog, "seat conn", 120000));
    EXPECT_EQ(dir.Read("run/server.log"), "");
    pid_t ownServer = 0, lobby = 0, client = 0;
    ASSERT_TRUE(ReadPids(ownServer, lobby, client, 5000));
    EXPECT_EQ(ownServer, 0);

    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    Window window = 0;
    for (uint32_t start = plat::TickCount(); window == 0 && plat::TickCount() - start < 30000;) {
        window = user.FindWindow(kWindowTitle);
        plat::SleepMs(50);
    }
    ASSERT_NE(window, 0u);
    user.RequestClose(window);
    EXPECT_EQ(WaitLauncher(60000), 0);
    EXPECT_TRUE(ProcessGone(client));
    EXPECT_FALSE(ProcessGone(server));
    EXPECT_TRUE(WaitForLine(serverLog, "request 201125", 5000));
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    bool display;
    const char* says;
    friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class RunRefusalTest : public runtest::RunFixture,
                       public ::testing::WithParamInterface<RefusalCase> {};

// Refused before anything is built or started: status 2 and the reason.
TEST_P(RunRefusalTest, ExitsTwoAndSaysWhy) {
    const RefusalCase& c = GetParam();
    if (c.display) {
        setenv("DISPLAY", ":4242", 1);
    }
    Launch(c.args, c.display);
    EXPECT_EQ(WaitLauncher(30000), 2);
    EXPECT_NE(dir.Read("stderr").find(c.says), std::string::npos) << dir.Read("stderr");
    EXPECT_EQ(dir.Read("stdout"), "");
    EXPECT_FALSE(std::filesystem::exists(RunFile("server.log")));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RunRefusalTest,
    ::testing::Values(RefusalCase{"NoScreen", {}, false, "no display"},
                      RefusalCase{"UnknownArgument", {"--fast"}, true, "unknown argument --fast"},
                      RefusalCase{"ServerWithoutPort", {"--server", "example"}, true, "HOST:PORT"},
                      RefusalCase{"ServerPortTooLarge", {"--server", "h:70000"}, true, "HOST:PORT"},
                      RefusalCase{"NoHands", {"--auto", "--hands", "0"}, true, "--hands"},
                      RefusalCase{"HandsNotANumber", {"--auto", "--hands", "x"}, true, "--hands"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
