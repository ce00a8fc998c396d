/*
 * Plays the user against a headless display: pointer moves, button presses, keys, typed text and
 * wheel turns go in, and the messages they leave in the window's queue are compared with the
 * expected ones. A test makes its windows through the fixture, gives the input, then drains the
 * queue; nothing is dispatched on the way, so the queue itself is the record. Focus, capture and
 * stacking order belong to the display and not to a test, which is why the fixture destroys its
 * windows and resets both focus and capture at the end. The last test leaves the fixture's windows
 * aside and lets a second thread own the window, to show input crossing from one thread to
 * another.
 */
#include "platform/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/WindowMessages.h"

using namespace plat;

namespace {

// The window is left out, since Take has already filtered by it. The defaulted equality lets whole
// vectors be compared, so a missing, extra or misplaced message fails a test just as a wrong
// parameter does.
struct Posted {
    uint32_t id;
    uint64_t wparam;
    int64_t lparam;
    friend bool operator==(const Posted&, const Posted&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Posted.
// std::hex stays set on the stream, so all three numbers print in hex and a negative lparam shows
// as its two's complement.
void PrintTo(const Posted& p, std::ostream* os) {
    *os << "{0x" << std::hex << p.id << ", 0x" << p.wparam << ", 0x" << p.lparam << "}";
}

// A native window on the calling thread, and what its queue received.
class DisplayTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `display`
    // without checking it again.
    void SetUp() override {
        display = GetHeadlessDisplay();
        ASSERT_NE(display, nullptr) << "tests run without a screen";
    }
    // The native window goes before the message window it was made for. Focus and capture are
    // cleared last, so that a test which ends with either one set does not steer the input of the
    // next.
    void TearDown() override {
        for (WindowHandle w : made) {
            display->DestroyNativeWindow(w);
            DestroyWindow(w);
        }
        display->SetFocus(0);
        display->ReleaseCapture();
    }

    WindowHandle Make(DisplayRect client, bool doubleClicks = false) {
        // Take reads the queue without dispatching, so this handler has nothing to do and exists
        // because a window needs one.
        const WindowHandle w = CreateMessageWindow(
            [](WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
        NativeWindowSpec spec;
        spec.title = "t";
        spec.client = client;
        spec.doubleClicks = doubleClicks;
        // An ASSERT macro returns without a value and cannot be used in a function that returns
        // one, hence EXPECT here. The window is recorded either way, and TearDown destroys it.
        EXPECT_TRUE(display->CreateNativeWindow(w, spec));
        made.push_back(w);
        return w;
    }

    // The messages queued for `window`, pointer and key messages only unless
    // `all`.
    std::vector<Posted> Take(WindowHandle window, bool all = false) {
        // Empties the whole queue of the thread: messages of other windows are removed too and
        // lost. A test with two windows must therefore take first from the one whose messages it
        // wants; after Take(a), nothing queued earlier for b is left.
        std::vector<Posted> got;
        Message m;
        while (PeekMessage(m, true)) {
            // Key, character and pointer ids lie in one range from kMsgKeyDown to kMsgMouseWheel.
            // The two focus messages lie outside it and are named one by one; size and paint
            // messages pass only with `all`.
            if (m.window == window && (all || (m.id >= kMsgKeyDown && m.id <= kMsgMouseWheel) ||
                                       m.id == kMsgSetFocus || m.id == kMsgKillFocus)) {
                got.push_back({m.id, m.wparam, m.lparam});
            }
        }
        return got;
    }

    HeadlessDisplay* display = nullptr;
    std::vector<WindowHandle> made;
};

TEST_F(DisplayTest, ANewWindowHearsItsSizeAndIsAskedForAFrame) {
    const WindowHandle w = Make({100, 50, 420, 290});
    // The rectangle holds edges, not a size: 420 - 100 = 320 wide and 290 - 50 = 240 high. The
    // size must come before the paint, so that the owner knows its new size when it draws.
    EXPECT_EQ(Take(w, true), (std::vector<Posted>{{kMsgSize, kSizeRestored, PointLParam(320, 240)},
                                                  {kMsgPaint, 0, 0}}));
    DisplayRect client;
    ASSERT_TRUE(display->GetClientRect(w, client));
    EXPECT_EQ(client, (DisplayRect{100, 50, 420, 290}));
    // Same 320 by 240 at another place. Only the second move below, to 200 by 100, changes the
    // size and brings a new pair of messages.
    display->MoveNativeWindow(w, {0, 0, 320, 240});
    EXPECT_TRUE(Take(w, true).empty()) << "a move without a new size says nothing";
    display->MoveNativeWindow(w, {0, 0, 200, 100});
    EXPECT_EQ(Take(w, true), (std::vector<Posted>{{kMsgSize, kSizeRestored, PointLParam(200, 100)},
                                                  {kMsgPaint, 0, 0}}));
    EXPECT_FALSE(display->CreateNativeWindow(w, {})) << "one native window per window";
}

TEST_F(DisplayTest, PresentCopiesOnlyTheRectanglesCutToTheWindow) {
    const WindowHandle w = Make({0, 0, 8, 4});
    // 10 * 6 * 4 = 240 bytes, fewer than 256, so the counter never wraps and no two bytes of the
    // frame are equal. A pixel copied from the wrong place cannot pass by chance.
    std::vector<uint8_t> pixels(10 * 6 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = uint8_t(i);
    }
    const PixelSurface frame{pixels.data(), 10, 6, 10};
    // The window is 8 by 4 and smaller than the frame. The first rectangle fits, the second is cut
    // from {6, -4, 20, 2} to {6, 0, 8, 2}, and the third starts at row 5, below the last row 3, so
    // nothing of it is left and it is not reported.
    const DisplayRect rects[] = {{1, 1, 3, 2}, {6, -4, 20, 2}, {5, 5, 9, 9}};
    display->Present(w, frame, rects, 3);
    EXPECT_EQ(display->TakePresentedRects(w),
              (std::vector<DisplayRect>{{1, 1, 3, 2}, {6, 0, 8, 2}}));
    const FrameCopy shown = display->Frame(w);
    ASSERT_EQ(shown.width, 8);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The union of the two rectangles that survived the cut. Pixels outside it were never
            // presented and must still read 0.
            const bool inside = (y == 1 && x >= 1 && x < 3) || (y < 2 && x >= 6);
            // Rows of the frame are 10 pixels long although the window shows 8, hence the 10. For
            // x = 6, y = 1 the offset is 16 * 4 = 64, the bytes are 0x40 to 0x43, and with the
            // lowest byte first the pixel reads 0x43424140.
            const uint32_t i = uint32_t(y * 10 + x) * 4;
            const uint32_t want = inside ? (i & 0xFF) | ((i + 1) & 0xFF) << 8 |
                                               ((i + 2) & 0xFF) << 16 | ((i + 3) & 0xFF) << 24
                                         : 0;
            EXPECT_EQ(shown.Pixel(x, y), want) << x << "," << y;
        }
    }
    // Taking the rectangles also clears them, so a second call finds none until the next Present.
    EXPECT_TRUE(display->TakePresentedRects(w).empty());
}

TEST_F(DisplayTest, AClickIsAPressAndARelease) {
    const WindowHandle w = Make({10, 10, 110, 110});
    Take(w);
    // Moving to the very spot of the press first keeps the press from adding a move of its own.
    // The wparam tells what is held after the event: left and shift on the press, nothing on the
    // release.
    display->MovePointer(w, 5, 6);
    display->PressButton(w, MouseButton::kLeft, 5, 6, kMouseShift);
    display->ReleaseButton(w, MouseButton::kLeft, 5, 6);
    EXPECT_EQ(Take(w),
              (std::vector<Posted>{{kMsgMouseMove, 0, PointLParam(5, 6)},
                                   {kMsgLButtonDown, kMouseLeft | kMouseShift, PointLParam(5, 6)},
                                   {kMsgLButtonUp, 0, PointLParam(5, 6)}}));
    // The pointer position is kept in screen coordinates: the client corner at 10, 10 plus the
    // point 5, 6.
    EXPECT_EQ(display->GetPointerPosition(), (DisplayPoint{15, 16}));
}

TEST_F(DisplayTest, PointerOutsideReachesTheWindowOnlyWithAButtonHeldOrTheCapture) {
    const WindowHandle w = Make({10, 10, 110, 110});
    Take(w);
    // No button and no capture: a point left of the client area is not the window's, and nothing
    // is queued.
    display->MovePointer(w, -5, 3);
    EXPECT_TRUE(Take(w).empty());
    display->PressButton(w, MouseButton::kRight, 50, 50);
    // While the button pressed inside is held, the window goes on hearing moves and the release
    // outside. Once it is up, the next move to -6, 200 is lost again, which is why the expected
    // list ends with the release.
    display->MovePointer(w, -5, 200);
    display->ReleaseButton(w, MouseButton::kRight, -5, 200);
    display->MovePointer(w, -6, 200);
    // The press came with the pointer inside: a move there first.
    EXPECT_EQ(Take(w), (std::vector<Posted>{{kMsgMouseMove, 0, PointLParam(50, 50)},
                                            {kMsgRButtonDown, kMouseRight, PointLParam(50, 50)},
                                            {kMsgMouseMove, kMouseRight, PointLParam(-5, 200)},
                                            {kMsgRButtonUp, 0, PointLParam(-5, 200)}}));
    // With the capture set, an outside move arrives without any button held, so its wparam is 0.
    display->SetCapture(w);
    display->MovePointer(w, -7, -8);
    EXPECT_EQ(Take(w), (std::vector<Posted>{{kMsgMouseMove, 0, PointLParam(-7, -8)}}));
    // Outside points have negative coordinates, so packing and unpacking must keep the sign of
    // each half.
    EXPECT_EQ(LParamX(PointLParam(-7, -8)), -7);
    EXPECT_EQ(LParamY(PointLParam(-7, -8)), -8);
}

TEST_F(DisplayTest, DoubleClicksNeedTheWindowsWishTimeAndPlace) {
    // The first press is always at time 1000 and x = 20. A second at 1400 is in time, while one at
    // 1500, exactly 500 ms later, is already too late; two pixels of distance still count and
    // three do not.
    struct Case {
        const char* what;
        bool doubleClicks;
        uint32_t secondTime;
        int32_t secondX;
        uint32_t secondMessage;
    };
    const Case cases[] = {
        {"quick, same place", true, 1400, 20, kMsgLButtonDblClk},
        {"quick, two pixels off", true, 1400, 22, kMsgLButtonDblClk},
        {"three pixels off", true, 1400, 23, kMsgLButtonDown},
        {"500 ms later", true, 1500, 20, kMsgLButtonDown},
        {"window without double clicks", false, 1400, 20, kMsgLButtonDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Windows of earlier cases stay open until TearDown, but the newest lies on top and gets
        // the input.
        const WindowHandle w = Make({0, 0, 100, 100}, c.doubleClicks);
        Take(w);
        display->MovePointer(w, 20, 20);
        display->PressButton(w, MouseButton::kLeft, 20, 20, 0, 1000);
        display->ReleaseButton(w, MouseButton::kLeft, 20, 20);
        display->MovePointer(w, c.secondX, 20);
        display->PressButton(w, MouseButton::kLeft, c.secondX, 20, 0, c.secondTime);
        display->ReleaseButton(w, MouseButton::kLeft, c.secondX, 20);
        const std::vector<Posted> got = Take(w);
        // Move, press, release, move, second press, release: index 4 is the second press. The
        // count holds for the cases where x stays 20 as well, so an explicit move is reported even
        // when the pointer does not change place.
        ASSERT_EQ(got.size(), 6u);
        EXPECT_EQ(got[4].id, c.secondMessage);
    }
    const WindowHandle w = Make({0, 0, 100, 100}, true);
    display->MovePointer(w, 20, 20);
    Take(w);
    // All three presses are close enough in time and place to pair with the one before. The second
    // becomes the double click and uses up the first, so the third is a plain press; without moves
    // between them it is again at index 4.
    for (uint32_t t : {1000u, 1100u, 1200u}) {
        display->PressButton(w, MouseButton::kLeft, 20, 20, 0, t);
        display->ReleaseButton(w, MouseButton::kLeft, 20, 20);
    }
    const std::vector<Posted> got = Take(w);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[4].id, kMsgLButtonDown) << "a third press starts a new pair";
}

// Windows tells its window where the pointer went before a press or
// release there; the owner finds what lies under a press from the moves.
TEST_F(DisplayTest, APressOrReleaseAwayFromTheLastMoveComesAfterAMoveThere) {
    const WindowHandle w = Make({0, 0, 100, 100}, true);
    display->MovePointer(w, 20, 20);
    Take(w);
    display->PressButton(w, MouseButton::kLeft, 20, 20, 0, 1000);
    display->ReleaseButton(w, MouseButton::kLeft, 20, 20);
    EXPECT_EQ(Take(w).size(), 2u) << "the pointer stood there";
    // The press comes 100 ms after the first, but 20 pixels away, so it is no double click. The
    // inserted move carries shift without the left button, the state just before the press; the
    // release adds no move, as the pointer is already there.
    display->PressButton(w, MouseButton::kLeft, 40, 20, kMouseShift, 1100);
    display->ReleaseButton(w, MouseButton::kLeft, 40, 20);
    EXPECT_EQ(Take(w),
              (std::vector<Posted>{{kMsgMouseMove, kMouseShift, PointLParam(40, 20)},
                                   {kMsgLButtonDown, kMouseLeft | kMouseShift, PointLParam(40, 20)},
                                   {kMsgLButtonUp, 0, PointLParam(40, 20)}}));
}

TEST_F(DisplayTest, KeysTextAndWheelGoToTheFocusWindow) {
    const WindowHandle a = Make({0, 0, 100, 100});
    const WindowHandle b = Make({200, 0, 300, 100});
    Take(a);
    display->PressKey('A');  // no focus: nowhere
    display->SetFocus(a);
    display->PressKey(kKeyLeft, 0x4B);
    // A second press without a release is a repeat. In the expected KeyLParam values the third
    // argument turns true because the key was already down, and the last one is true only for the
    // release.
    display->PressKey(kKeyLeft, 0x4B);
    display->ReleaseKey(kKeyLeft, 0x4B);
    // The literal is split because a hex escape takes in every hex digit that follows: "\x8Ca"
    // would be read as one number. The three UTF-8 bytes of the character arrive as two GBK bytes,
    // 0xC5 and 0xC6, in a message each.
    display->TypeText(
        "\xE7\x89\x8C"
        "a");  // "牌" and a letter
    display->TurnWheel(a, 7, 8, -kWheelDelta);
    // Moving the focus tells the old window last of all. The new window's own focus message is in
    // the queue too, but Take(a) drops it.
    display->SetFocus(b);
    EXPECT_EQ(Take(a),
              (std::vector<Posted>{
                  {kMsgSetFocus, 0, 0},
                  {kMsgKeyDown, kKeyLeft, KeyLParam(1, 0x4B, false, false)},
                  {kMsgKeyDown, kKeyLeft, KeyLParam(1, 0x4B, true, false)},
                  {kMsgKeyUp, kKeyLeft, KeyLParam(1, 0x4B, true, true)},
                  {kMsgChar, 0xC5, 1},
                  {kMsgChar, 0xC6, 1},
                  {kMsgChar, 'a', 1},
                  {kMsgMouseWheel, uint64_t(uint16_t(-kWheelDelta)) << 16, PointLParam(7, 8)},
                  {kMsgKillFocus, 0, 0},
              }));
    // The turn is stored as 16 unsigned bits in the upper half of the low word, and reading it
    // back must give the negative number again.
    EXPECT_EQ(WheelDelta(uint64_t(uint16_t(-kWheelDelta)) << 16), -kWheelDelta);
    EXPECT_EQ(display->GetFocus(), b);
}

TEST_F(DisplayTest, TypedTextNeverLeavesALoneHighByte) {
    const WindowHandle a = Make({0, 0, 100, 100});
    display->SetFocus(a);
    Take(a);
    display->TypeText(
        "\x7F"
        "\xE2\x82\xAC"
        "x"
        "\xE7\x89\x8C");  // DEL, the euro sign, x, 牌
    // DEL and the euro sign together leave a single '?'. A reader of GBK pairs a high byte with
    // the one after it, so a lone high byte here would swallow the x.
    EXPECT_EQ(Take(a), (std::vector<Posted>{
                           {kMsgChar, '?', 1},
                           {kMsgChar, 'x', 1},
                           {kMsgChar, 0xC5, 1},
                           {kMsgChar, 0xC6, 1},
                       }));
}

TEST_F(DisplayTest, StateFrontFlashAndCaret) {
    const WindowHandle low = Make({0, 0, 100, 100});
    const WindowHandle high = Make({0, 0, 100, 100});
    Take(low, true);
    Take(high, true);
    // The two windows cover the same area, so a move given in the coordinates of the lower one
    // lands on the upper one.
    display->MovePointer(low, 10, 10);
    EXPECT_EQ(Take(high).size(), 1u) << "the newer window lies on top";
    display->FlashWindow(low, true);
    EXPECT_TRUE(display->IsFlashing(low));
    // Raising the window does three things at once: it ends the flashing, gives it the focus and
    // puts it on top, so that the next move reaches it.
    display->BringToFront(low);
    EXPECT_FALSE(display->IsFlashing(low));
    EXPECT_EQ(display->GetFocus(), low);
    display->MovePointer(low, 11, 10);
    EXPECT_EQ(Take(low).size(), 2u) << "focus, then the move";
    display->SetWindowState(low, WindowState::kMinimized);
    // Taken with `all`, so the list also proves what does not come: no paint with the minimizing,
    // and none with the restoring below, which reports the old 100 by 100 again.
    EXPECT_EQ(Take(low, true),
              (std::vector<Posted>{{kMsgSize, kSizeMinimized, PointLParam(0, 0)}}));
    EXPECT_EQ(display->GetWindowState(low), WindowState::kMinimized);
    display->SetWindowState(low, WindowState::kNormal);
    EXPECT_EQ(Take(low, true),
              (std::vector<Posted>{{kMsgSize, kSizeRestored, PointLParam(100, 100)}}));
    display->SetTextCaret(low, {5, 6, 7, 20});
    EXPECT_EQ(display->TextCaret(low), (DisplayRect{5, 6, 7, 20}));
}

TEST_F(DisplayTest, CursorShapeAndDisplayCount) {
    const WindowHandle w = Make({0, 0, 10, 10});
    EXPECT_EQ(display->WindowCursor(w), CursorShape::kArrow);
    display->SetWindowCursor(w, CursorShape::kHand);
    EXPECT_EQ(display->WindowCursor(w), CursorShape::kHand);
    // The count is compared with its starting value, not with a fixed number, and the two calls
    // cancel out, so the display is left as it was found. ShowCursor returns the count after the
    // change.
    const int start = display->CursorCount();
    EXPECT_EQ(display->ShowCursor(false), start - 1);
    EXPECT_EQ(display->ShowCursor(true), start);
}

TEST_F(DisplayTest, InputReachesTheOwnerThreadsQueue) {
    // Shared by the two threads. `window` doubles as the signal that the owner is ready.
    std::atomic<WindowHandle> window{0};
    std::atomic<int> clicks{0};
    std::atomic<bool> done{false};
    std::thread owner([&] {
        const WindowHandle w =
            CreateMessageWindow([&](WindowHandle, uint32_t id, uint64_t, int64_t) {
                if (id == kMsgLButtonUp) {
                    ++clicks;
                    // The handler runs on the owner thread, so the quit ends that thread's loop
                    // and not one on the test thread.
                    PostQuitMessage(0);
                }
                return int64_t(0);
            });
        NativeWindowSpec spec;
        spec.client = {0, 0, 50, 50};
        display->CreateNativeWindow(w, spec);
        // Set only after the native window exists, since the test thread presses the button as
        // soon as it sees a handle.
        window = w;
        Message m;
        // The time limit bounds the wait: if the release never arrives, the loop ends after 5
        // seconds and the test fails on the click count instead of hanging.
        while (GetMessage(m, 5000) == GetResult::kMessage) {
            DispatchMessage(m);
        }
        display->DestroyNativeWindow(w);
        DestroyWindow(w);
        done = true;
    });
    while (window == 0) {
        std::this_thread::yield();
    }
    display->PressButton(window, MouseButton::kLeft, 1, 1);
    display->ReleaseButton(window, MouseButton::kLeft, 1, 1);
    // The owner's lambda and handler refer to locals of this test, so the thread must be over
    // before they go.
    owner.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
