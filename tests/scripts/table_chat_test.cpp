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

#include "scripts/ClientsFixture.h"
#include "scripts/ObjectTreeClient.h"
#include "scripts/ScreenPicture.h"
#include "support/XvfbServer.h"

namespace {

using runtest::Matching;
using runtest::ReadLines;

// The lines of a client's daily logs that hold `text`.
std::vector<std::string> ClientLogLines(const std::string& programDir, const std::string& text) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(programDir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Game", 0) == 0 && name.ends_with(".log")) {
            for (const std::string& line : Matching(ReadLines(entry.path().string()), text)) {
                found.push_back(line);
            }
        }
    }
    return found;
}

// The game's name colours in chat (0x00RRGGBB as the screen holds them):
// another player's and the own ("我说").
constexpr uint32_t kOtherNamePixel = 0x3071F6;
constexpr uint32_t kOwnNamePixel = 0x008040;

struct ChatColours {
    bool otherName = false;
    bool ownName = false;
};

// Near a colour: the screen's pixels may be a step off in a channel.
bool Near(uint32_t pixel, uint32_t colour) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((pixel >> shift) & 0xFF), b = int((colour >> shift) & 0xFF);
        if (std::abs(a - b) > 8) {
            return false;
        }
    }
    return true;
}

// Which name colours a rectangle of a window's pixels holds (a few pixels
// each, so a stray one does not count).
ChatColours ColoursIn(const std::vector<uint32_t>& pixels, int width, int left, int top, int w,
                      int h) {
    int other = 0, own = 0;
    const int height = int(pixels.size()) / std::max(width, 1);
    for (int y = std::max(top, 0); y < std::min(top + h, height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + w, width); ++x) {
            const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
            other += Near(pixel, kOtherNamePixel) ? 1 : 0;
            own += Near(pixel, kOwnNamePixel) ? 1 : 0;
        }
    }
    return {other >= 5, own >= 5};
}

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
        const ChatColours found = ColoursIn(pixels, width, chatBox->x - chatBox->w / 2,
                                            chatBox->y - chatBox->h / 2, chatBox->w, chatBox->h);
        listeners += found.otherName && !found.ownName ? 1 : 0;
        speakers += found.ownName && !found.otherName ? 1 : 0;
    }
    EXPECT_EQ(listeners, 2) << "the two others show the speaker's line";
    EXPECT_EQ(speakers, 1) << "the speaker shows its own line";
}

}  // namespace
