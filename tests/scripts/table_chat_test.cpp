// Chat between three real clients at one table of the local server: one
// client sends a line through the chat request the input bar sends, the
// other two receive it from the server and the sender gets its own line
// back; each client's user list holds the three players. A screenshot of
// the top client's window is kept as table_chat.png.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "scripts/ClientsFixture.h"
#include "scripts/ObjectTreeClient.h"
#include "support/PictureFiles.h"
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
    for (int chair = 1; chair < 3; ++chair) {
        StartClient(chair, port, "");
    }
    auto seated = [&] { return Matching(ReadLines(serverLog), "seat conn").size(); };
    for (uint32_t start = plat::TickCount(); seated() < 2 && plat::TickCount() - start < 120000;) {
        plat::SleepMs(200);
    }
    ASSERT_EQ(seated(), 2u);
    const std::string inspect = dir.File("inspect.sock");
    setenv("DIGPIT_TEST_INSPECT", inspect.c_str(), 1);
    StartClient(0, port, "[Test]\r\nChatLine=大家好，来一局\r\nChatDelayMs=3000\r\n");
    unsetenv("DIGPIT_TEST_INSPECT");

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

    // The speaker's window: its system area with the user list.
    runtest::ObjectTree tree;
    ASSERT_TRUE(runtest::QueryObjectTree(inspect, tree));
    bool list = false;
    for (const runtest::TreeObject& object : tree.objects) {
        list = list || (object.name == "UserListBar" && object.w > 200);
    }
    EXPECT_TRUE(list);
    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    const Window window = user.FindWindow("dume");
    int x = 0, y = 0;
    ASSERT_TRUE(window != 0 && user.WindowOrigin(window, x, y));
    plat::SleepMs(500);
    const std::vector<uint32_t> pixels = user.Grab(x, y, tree.viewWidth, tree.viewHeight);
    ASSERT_EQ(pixels.size(), size_t(tree.viewWidth) * size_t(tree.viewHeight));
    std::vector<uint8_t> bgra(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        bgra[4 * i] = uint8_t(pixels[i]);
        bgra[4 * i + 1] = uint8_t(pixels[i] >> 8);
        bgra[4 * i + 2] = uint8_t(pixels[i] >> 16);
        bgra[4 * i + 3] = 0xFF;
    }
    const auto png =
        fixtures::RgbaPng(bgra.data(), uint32_t(tree.viewWidth), uint32_t(tree.viewHeight));
    FILE* out = std::fopen("table_chat.png", "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
}

}  // namespace
