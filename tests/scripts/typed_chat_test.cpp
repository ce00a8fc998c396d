// A line typed by a player: three real clients at one table of the local
// server, the top one's edit box clicked and a line (ASCII and Chinese)
// typed through the X server's keyboard and sent with Enter. The other two
// are told it by the server, the sender gets its own line back, and the
// edit box is empty again. Screenshots of the sender's window before and
// after Enter are kept as typed_chat_line.png and typed_chat_sent.png.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "scripts/ChatScreen.h"
#include "scripts/ClientsFixture.h"
#include "scripts/ObjectTreeClient.h"
#include "support/XvfbServer.h"

namespace {

using runtest::Matching;
using runtest::ReadLines;

// The Unicode code points of a UTF-8 text.
std::vector<uint32_t> CodePoints(const std::string& utf8) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        uint32_t point = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += size_t(extra) + 1;
    }
    return points;
}

class TypedChatTest : public runtest::ClientsFixture {};

TEST_F(TypedChatTest, ALineTypedIntoTheEditBoxReachesTheOtherTwo) {
    ASSERT_TRUE(testsupport::StartXvfb());
    unsetenv("DIGPIT_DISPLAY");
    const std::string port = StartServer({"--bot-wait-ms", "600000"});
    ASSERT_FALSE(port.empty());
    const std::string serverLog = dir.File("server.log");
    auto seated = [&] { return Matching(ReadLines(serverLog), "seat conn").size(); };
    auto waitSeated = [&](size_t count) {
        for (uint32_t start = plat::TickCount();
             seated() < count && plat::TickCount() - start < 120000;) {
            plat::SleepMs(200);
        }
        return seated() >= count;
    };
    // The listeners first, so the speaker's window lies on top of theirs.
    for (int chair = 1; chair < 3; ++chair) {
        StartClient(chair, port, "");
    }
    ASSERT_TRUE(waitSeated(2));
    const std::string inspect = dir.File("inspect.sock");
    setenv("DIGPIT_TEST_INSPECT", inspect.c_str(), 1);
    StartClient(0, port, "");
    unsetenv("DIGPIT_TEST_INSPECT");
    ASSERT_TRUE(waitSeated(3));

    // The speaker's input bar, once its window shows the table.
    runtest::ObjectTree tree;
    const runtest::TreeObject* bar = nullptr;
    for (uint32_t start = plat::TickCount(); bar == nullptr && plat::TickCount() - start < 60000;) {
        plat::SleepMs(300);
        if (runtest::QueryObjectTree(inspect, tree)) {
            for (const runtest::TreeObject& object : tree.objects) {
                if (object.name == "InputBar" && object.OnScreen() && object.w > 200) {
                    bar = &object;
                }
            }
        }
    }
    ASSERT_NE(bar, nullptr);
    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    const Window window = user.FindWindow("dume");
    int wx = 0, wy = 0;
    ASSERT_TRUE(window != 0 && user.WindowOrigin(window, wx, wy));
    int editX = 0, editY = 0;
    runtest::EditBoxPoint(*bar, editX, editY);
    user.Click(wx + editX, wy + editY);
    plat::SleepMs(500);
    // What the user types, as the keyboard sends it.
    const std::string typed = reinterpret_cast<const char*>(u8"hi all 大家好");
    for (uint32_t point : CodePoints(typed)) {
        user.TypeCodePoint(point);
        plat::SleepMs(40);
    }
    plat::SleepMs(800);
    EXPECT_TRUE(user.SavePicture(wx, wy, tree.viewWidth, tree.viewHeight, "typed_chat_line.png"));
    user.TypeSymbol(XK_Return);

    // The server passes it to the other two and echoes it to the sender.
    auto told = [&](const char* what) { return Matching(ReadLines(serverLog), what).size(); };
    for (uint32_t start = plat::TickCount();
         (told("notify 201210") < 2 || told("notify 211200") < 1) &&
         plat::TickCount() - start < 60000;) {
        plat::SleepMs(300);
    }
    EXPECT_EQ(told("request 201211"), 1u) << "one line, sent once";
    EXPECT_EQ(told("notify 201210"), 2u);
    EXPECT_EQ(told("notify 211200"), 1u);
    plat::SleepMs(500);
    EXPECT_TRUE(user.SavePicture(wx, wy, tree.viewWidth, tree.viewHeight, "typed_chat_sent.png"));
}

}  // namespace
