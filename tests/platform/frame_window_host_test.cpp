/*
 * Drives DisplayFrameHost against the headless display, so that moving, minimising, closing and
 * pointer queries can be checked without a screen. Each test gets a message window with a native
 * window of 1280 by 720 at the origin, and builds its own host from the window's handle. Requests
 * go through the host, and the outcome is read back from the host, from the display or from the
 * thread's message queue. The queue is emptied before and after each test, so messages don't carry
 * over from one to the next.
 */
#include "platform/FrameWindowHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/HeadlessDisplay.h"
#include "platform/WindowMessages.h"

using namespace plat;

namespace {

class FrameWindowHostTest : public testing::Test {
protected:
    void SetUp() override {
        display = GetHeadlessDisplay();
        ASSERT_NE(display, nullptr) << "tests run without a screen";
        // The handler does nothing: the tests look at messages while they are queued and never
        // dispatch them.
        window = CreateMessageWindow(
            [](WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
        NativeWindowSpec spec;
        spec.title = "table";
        // Without a caption the client area starts at the window's own corner, and the pointer
        // test relies on that.
        spec.caption = false;
        spec.client = {0, 0, 1280, 720};
        ASSERT_TRUE(display->CreateNativeWindow(window, spec));
        // Creating the window may queue messages of its own, which would otherwise mix with those
        // a test causes.
        Drain();
    }
    void TearDown() override {
        display->DestroyNativeWindow(window);
        DestroyWindow(window);
        Drain();
    }
    // The ids queued for the window.
    std::vector<uint32_t> Drain() {
        std::vector<uint32_t> ids;
        Message m;
        // The second argument takes each message off the queue. Messages for other windows are
        // removed too, but not reported.
        while (PeekMessage(m, true)) {
            if (m.window == window) {
                ids.push_back(m.id);
            }
        }
        return ids;
    }

    HeadlessDisplay* display = nullptr;
    WindowHandle window = 0;
};

}  // namespace

TEST_F(FrameWindowHostTest, MeasuresAndMovesTheWindow) {
    display->SetWorkArea({0, 0, 1600, 860});
    DisplayFrameHost host(window);
    EXPECT_EQ(host.WorkArea(), (DisplayRect{0, 0, 1600, 860}));
    EXPECT_EQ(host.WindowRect(), (DisplayRect{0, 0, 1280, 720}));

    host.SetWindowRect({100, 100, 900, 700});
    EXPECT_EQ(host.WindowRect(), (DisplayRect{100, 100, 900, 700}));
    host.SetWindowRect({});  // refused: it would lose the window
    EXPECT_EQ(host.WindowRect(), (DisplayRect{100, 100, 900, 700}));
}

TEST_F(FrameWindowHostTest, MinimisesAndComesBackWhenMoved) {
    DisplayFrameHost host(window);
    host.Minimize();
    EXPECT_EQ(display->GetWindowState(window), WindowState::kMinimized);
    // Giving a minimised window a rectangle also restores it; no separate call is needed.
    host.SetWindowRect({0, 0, 1600, 860});
    EXPECT_EQ(display->GetWindowState(window), WindowState::kNormal);
    EXPECT_EQ(host.WindowRect(), (DisplayRect{0, 0, 1600, 860}));
    host.Raise();
    EXPECT_EQ(display->GetFocus(), window);
    // Flashing has no result to read here, so the two calls only have to return.
    host.Flash(true);
    host.Flash(false);
}

TEST_F(FrameWindowHostTest, CloseRequestReachesTheWindowUntilItIsGone) {
    DisplayFrameHost host(window);
    Drain();
    EXPECT_TRUE(host.RequestClose());
    const std::vector<uint32_t> ids = Drain();
    EXPECT_NE(std::find(ids.begin(), ids.end(), kMsgClose), ids.end());

    // A handle that belongs to no window. The host accepts it, and its calls then report failure
    // or an empty rectangle.
    DisplayFrameHost gone(window + 1000000);
    EXPECT_FALSE(gone.RequestClose());
    EXPECT_TRUE(gone.WindowRect().Empty());
}

TEST_F(FrameWindowHostTest, PointerInScreenCoordinates) {
    display->SetWorkArea({0, 0, 1600, 860});
    DisplayFrameHost host(window);
    host.SetWindowRect({200, 100, 1000, 700});
    // The pointer is placed in client coordinates and read in screen coordinates: (200 + 30, 100 +
    // 40) = (230, 140).
    display->MovePointer(window, 30, 40);
    EXPECT_EQ(host.PointerPosition(), (DisplayPoint{230, 140}));
}
