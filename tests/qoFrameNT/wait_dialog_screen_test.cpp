// The wait dialog on a virtual X server: what the screen shows while the UI
// thread is blocked in a request.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "GameContextFixture.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/GtkDisplay.h"
#include "platform/Thread.h"
#include "qoFrameNT/GameCommDlg.h"
#include "qoFrameNT/GameCommThread.h"
#include "qoFrameNT/GameConnect.h"
#include "support/XvfbServer.h"
#include "tools/testpeers/GameServerPeer.h"

namespace {

// Runs the application's status thread, which owns the dialog, against a virtual X server, and
// reads the result back from the screen as a separate X client.
class WaitDialogScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(testsupport::StartXvfb()); }

    void SetUp() override {
        ASSERT_NE(plat::GetGtkDisplay(), nullptr) << "display: " << plat::Display().Name();
        ASSERT_TRUE(user.Ok());
        plat::EnsureMessageQueue();
        ASSERT_TRUE(app.StartStatusThread());
    }
    void TearDown() override { app.StopStatusThread(); }

    // The dialog's pixels on the screen (0x00RRGGBB), once it is shown there.
    std::vector<uint32_t> Screen() {
        plat::DisplayRect rect;
        // Without a client rectangle there is nothing to grab, and the empty result tells the
        // callers that the dialog is not up yet.
        if (!plat::Display().GetClientRect(app.GetCommThread()->Dialog()->Window(), rect)) {
            return {};
        }
        return user.Grab(rect.left, rect.top, rect.Width(), rect.Height());
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        // An empty grab reads as 0, which differs from the dialog's background, so callers need no
        // check of their own. Rows are kCommDlgWidth pixels long.
        return pixels.empty() ? 0 : pixels[size_t(y) * kCommDlgWidth + size_t(x)];
    }

    fixture::Folders folders;
    fixture::TestApp app;
    testsupport::XUser user;
};

TEST_F(WaitDialogScreenTest, ShowsAndAnimatesWhileTheUiThreadWaitsForAReply) {
    testpeers::ServerScript script;
    script.onRequest = [](testpeers::ServerSession& session,
                          const testpeers::ServerRequest& request) {
        // The late reply keeps the UI thread inside ProcessRequest for about two seconds, long
        // enough for some two dozen grabs 80 ms apart.
        plat::SleepMs(2000);
        session.Respond(request.serial, 10, {1, 0, 0, 0});
    };
    testpeers::GameServerPeer server(script);
    CGameConnect connect;
    connect.SelectPackKey();
    connect.SetNotifyThreadId(app.GetCommThread()->ThreadId());
    int32_t failure = 0;
    ASSERT_TRUE(connect.Connect("", "127.0.0.1", server.Port(), failure));

    app.ShowStatusText("正在连接游戏服务器......", 0);
    std::atomic<bool> blocked{true};
    std::set<uint32_t> barColours;
    std::vector<uint32_t> shot;
    // The test's own thread is about to block, so a second thread has to watch the screen.
    std::thread camera([&] {
        while (blocked) {
            std::vector<uint32_t> pixels = Screen();
            // The pixel near the corner shows the dialog's background only while the dialog is up;
            // other grabs are dropped. The set then collects the colours that pass one fixed point
            // of the bar.
            if (At(pixels, 2, 2) == 0xF0F0F0) {
                barColours.insert(At(pixels, kCommDlgBarRect.left + 2, kCommDlgBarRect.top + 3));
                shot = pixels;
            }
            plat::SleepMs(80);
        }
    });
    std::string text;
    uint32_t length = 0;
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    EXPECT_TRUE(connect.ProcessRequest(text, 201140, length, nullptr, code, reply, true));
    blocked = false;
    // barColours and shot are plain objects written by the camera thread, so they may be read only
    // after the join.
    camera.join();
    connect.Close();

    ASSERT_EQ(shot.size(), size_t(kCommDlgWidth) * kCommDlgHeight) << "the dialog never showed";
    EXPECT_GE(barColours.size(), 4u) << "the bar turned while the UI thread was blocked";
    int dark = 0;
    for (int y = kCommDlgTextRect.top; y < kCommDlgTextRect.bottom; ++y) {
        for (int x = kCommDlgTextRect.left; x < kCommDlgTextRect.right; ++x) {
            // Only the low byte, blue, is compared: below 0x80 the pixel counts as text on the
            // light background.
            dark += (At(shot, x, y) & 0xFF) < 0x80 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 40) << "the status text is on the screen";

    app.PostStatusText("", false);
    const uint32_t start = plat::TickCount();
    // Hiding is done by the other thread after the post, so the screen is polled for up to 3
    // seconds.
    while (At(Screen(), 2, 2) == 0xF0F0F0 && plat::TickCount() - start < 3000) {
        plat::SleepMs(50);
    }
    EXPECT_NE(At(Screen(), 2, 2), 0xF0F0F0u) << "hidden again";
}

}  // namespace
