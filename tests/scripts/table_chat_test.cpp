// Chat between three real clients at one table of the local server: one
// client sends a line through the chat request the input bar sends, the
// other two receive it from the server and the sender gets its own line
// back; each client's chat box shows the line (the speaker's as its own),
// and its user list holds the three players. A screenshot of each client's
// window is kept as table_chat_<n>.png.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "scripts/ChatScreen.h"
#include "scripts/ClientsFixture.h"
#include "scripts/ObjectTreeClient.h"
#include "scripts/ScreenPicture.h"
#include "support/XvfbServer.h"

namespace {

using runtest::ClientLogLines;
using runtest::Matching;
using runtest::ReadLines;

class TableChatTest : public runtest::ClientsFixture {};

TEST_F(TableChatTest, ALineFromOnePlayerReachesTheOtherTwo) {
    ASSERT_TRUE(testsupport::StartXvfb());
    unsetenv("DIGPIT_DISPLAY");
    const std::string port = StartServer({"--bot-wait-ms", "600000"});
    ASSERT_FALSE(port.empty());
    const std::string serverLog = dir.File("server.log");
    // The listeners first, then the speaker, whose line goes out once it sits.
    std::array<std::string, 3> programs;
    for (int chair = 0; chair < 3; ++chair) {
        programs[chair] = dir.File("program" + std::to_string(chair));
    }
    std::array<std::string, 3> inspect;
    for (int chair = 0; chair < 3; ++chair) {
        inspect[chair] = dir.File("inspect" + std::to_string(chair) + ".sock");
    }
    for (int chair = 1; chair < 3; ++chair) {
        StartClient(chair, port, "", {{"DIGPIT_TEST_INSPECT", inspect[chair]}});
    }
    auto seated = [&] { return Matching(ReadLines(serverLog), "seat conn").size(); };
    for (uint32_t start = plat::TickCount(); seated() < 2 && plat::TickCount() - start < 120000;) {
        plat::SleepMs(200);
    }
    ASSERT_EQ(seated(), 2u);
    StartClient(0, port, "[Test]\r\nChatLine=大家好，来一局\r\nChatDelayMs=3000\r\n",
                {{"DIGPIT_TEST_INSPECT", inspect[0]}});

    const std::string line = "大家好，来一局";
    auto heard = [&](int chair, const char* how) {
        return !ClientLogLines(programs[chair], std::string(how) + " user 20001: " + line).empty();
    };
    bool all = false;
    for (uint32_t start = plat::TickCount(); !all && plat::TickCount() - start < 120000;) {
        plat::SleepMs(300);
        all = heard(1, "chat from") && heard(2, "chat from") && heard(0, "chat echo");
    }
    EXPECT_TRUE(heard(1, "chat from"));
    EXPECT_TRUE(heard(2, "chat from"));
    EXPECT_TRUE(heard(0, "chat echo")) << "the sender sees its own line";
    EXPECT_TRUE(ClientLogLines(programs[0], "chat from user 20001").empty());

    // Each client's system area holds the user list and the chat box; the
    // three windows are alike, so the first client's chat box rectangle is
    // every window's.
    std::array<runtest::ObjectTree, 3> trees;
    const runtest::TreeObject* chatBox = nullptr;
    for (int chair = 0; chair < 3; ++chair) {
        ASSERT_TRUE(runtest::QueryObjectTree(inspect[chair], trees[chair]));
        bool list = false;
        for (const runtest::TreeObject& object : trees[chair].objects) {
            list = list || (object.name == "UserListBar" && object.w > 200);
            if (chair == 0 && object.name == "ChatBox" && object.OnScreen()) {
                chatBox = &object;
            }
        }
        EXPECT_TRUE(list) << chair;
    }
    ASSERT_NE(chatBox, nullptr);
    // Each window's chat box shows the line: in the speaker's name colour
    // for the listeners, in the own name's colour ("我说") for the speaker.
    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    const std::vector<Window> windows = user.FindWindows("dume");
    ASSERT_EQ(windows.size(), 3u);
    const int width = trees[0].viewWidth, height = trees[0].viewHeight;
    int listeners = 0, speakers = 0;
    for (size_t i = 0; i < windows.size(); ++i) {
        user.Raise(windows[i]);
        plat::SleepMs(800);
        int x = 0, y = 0;
        ASSERT_TRUE(user.WindowOrigin(windows[i], x, y));
        EXPECT_TRUE(runtest::KeepScreenPicture(user, x, y, width, height,
                                               "table_chat_" + std::to_string(i) + ".png"));
        const std::vector<uint32_t> pixels = user.Grab(x, y, width, height);
        ASSERT_EQ(pixels.size(), size_t(width) * size_t(height));
        const runtest::ChatColours found = runtest::ColoursIn(pixels, width, *chatBox);
        listeners += found.OtherName() && !found.OwnName() ? 1 : 0;
        speakers += found.OwnName() && !found.OtherName() ? 1 : 0;
    }
    EXPECT_EQ(listeners, 2) << "the two others show the speaker's line";
    EXPECT_EQ(speakers, 1) << "the speaker shows its own line";
}

}  // namespace
