// The demo in a real window on a virtual X server: the screen shows the
// frame the engine composed; a click through the X server opens the message
// box and a Chinese character typed through the input method reaches the
// scene.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineDemoFixture.h"
#include "engine/PngDump.h"
#include "platform/GtkDisplay.h"
#include "support/XvfbServer.h"

namespace {

using testing_support::DemoFixture;

struct EngineDemoWindow : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(testsupport::StartXvfb()); }
    void SetUp() override { ASSERT_NE(plat::GetGtkDisplay(), nullptr); }
};

TEST_F(EngineDemoWindow, ScreenClickAndTyping) {
    DemoFixture demo;
    ASSERT_TRUE(demo.Open(640, 400));
    demo.Serve(200);
    plat::GtkDisplay& gtk = *plat::GetGtkDisplay();
    gtk.Flush();
    plat::DisplayRect client;
    ASSERT_TRUE(gtk.GetClientRect(demo.Window().GetSafeHwnd(), client));
    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());

    // The screen holds exactly the engine's finished frame.
    const std::vector<uint32_t> screen = user.Grab(client.left, client.top, 640, 400);
    ASSERT_EQ(screen.size(), 640u * 400u);
    int differing = 0;
    for (int y = 0; y < 400; y += 7) {
        for (int x = 0; x < 640; x += 7) {
            differing += screen[size_t(y) * 640 + x] != demo.FramePixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(testing_support::IsFelt(screen[5 * 640 + 5]));
    EXPECT_TRUE(testing_support::IsWhite(screen[225 * 640 + 140]));

    user.Click(client.left + 320, client.top + 340);
    ASSERT_TRUE(demo.ServeUntil([&] { return demo.Scene().Clicks() == 1; }));
    user.TypeCodePoint(0x4E2D);  // 中
    ASSERT_TRUE(demo.ServeUntil([&] { return demo.Scene().Typed() == "中"; }));
    demo.Serve(400);
    gtk.Flush();
    const std::vector<uint32_t> after = user.Grab(client.left, client.top, 640, 400);
    EXPECT_FALSE(testing_support::IsFelt(after[190 * 640 + 320]));
    // DIGPIT_DEMO_SHOT=path.png keeps the screenshot to look at.
    if (const char* path = std::getenv("DIGPIT_DEMO_SHOT")) {
        std::vector<uint32_t> bgra(after.size());
        for (size_t i = 0; i < after.size(); ++i) {
            bgra[i] = after[i] | 0xFF000000u;
        }
        fixtures::WritePng(path, reinterpret_cast<const uint8_t*>(bgra.data()), 640, 400);
    }
}

}  // namespace
