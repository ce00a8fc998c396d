// The GTK display on a virtual X server: windows, frames on the screen,
// the user's pointer, keys and text, the clipboard, flashing, closing and
// the fatal message.
#include "platform/GtkDisplay.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Thread.h"
#include "platform/WindowMessages.h"
#include "support/XvfbServer.h"

namespace plat {
namespace {

// Each test owns one message window, whose handler records what the display sends. The XUser acts
// as the person at the screen: it moves the pointer, types, and reads pixels and window properties
// back from the X server. Since events travel through that server, tests wait for a message before
// they look at it.
class GtkDisplayTest : public ::testing::Test {
protected:
    // The server is started once for the suite, before the first SetUp asks for the GTK display.
    static void SetUpTestSuite() { ASSERT_TRUE(testsupport::StartXvfb()); }

    void SetUp() override {
        gtk_ = GetGtkDisplay();
        ASSERT_NE(gtk_, nullptr) << "display: " << plat::Display().Name();
        window_ = CreateMessageWindow([this](WindowHandle, uint32_t id, uint64_t w, int64_t l) {
            // Stores the id and both parameters; the window and the remaining field stay 0, as no
            // test reads them. The handler captures the fixture, so the window must be destroyed
            // before the fixture is.
            seen_.push_back({0, id, w, l, 0});
            return int64_t(0);
        });
        ASSERT_TRUE(user_.Ok());
    }

    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no display.
        if (gtk_ != nullptr) {
            gtk_->DestroyNativeWindow(window_);
        }
        DestroyWindow(window_);
    }

    // The default client area is 200 by 100 pixels, from (40, 30) to (240, 130). Tests take the
    // real position from Client().
    void Open(const char* title, DisplayRect client = {40, 30, 240, 130}) {
        NativeWindowSpec spec;
        spec.title = title;
        spec.client = client;
        spec.caption = false;
        ASSERT_TRUE(gtk_->CreateNativeWindow(window_, spec));
        // Shown and placed: the first paint request arrives.
        ASSERT_TRUE(WaitFor(kMsgPaint));
        gtk_->Flush();
    }

    // Serves the thread's queue until a message `id` arrived (bounded).
    bool WaitFor(uint32_t id, size_t count = 1) {
        // Counts everything recorded since `seen_` was last cleared, not since this call. A
        // message that came earlier therefore satisfies the wait at once, and callers ask for a
        // count of 2 to wait for a second one.
        const uint32_t start = TickCount();
        // The unsigned difference stays right even when the tick counter wraps round.
        while (TickCount() - start < 5000) {
            if (Count(id) >= count) {
                return true;
            }
            Message m;
            // Waits in slices of at most 50 ms, so that the overall limit is checked even when no
            // message comes. Handlers run only through this dispatch, on the test's own thread.
            if (GetMessage(m, 50) == GetResult::kMessage) {
                DispatchMessage(m);
            }
        }
        return Count(id) >= count;
    }
    size_t Count(uint32_t id) const {
        size_t n = 0;
        for (const Message& m : seen_) {
            n += m.id == id;
        }
        return n;
    }
    std::vector<Message> Of(uint32_t id) const {
        std::vector<Message> out;
        for (const Message& m : seen_) {
            if (m.id == id) {
                out.push_back(m);
            }
        }
        return out;
    }
    DisplayRect Client() const {
        DisplayRect r;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(gtk_->GetClientRect(window_, r));
        return r;
    }

    GtkDisplay* gtk_ = nullptr;
    WindowHandle window_ = 0;
    std::vector<Message> seen_;
    testsupport::XUser user_;
};

TEST_F(GtkDisplayTest, PresentedRectanglesReachTheScreen) {
    Open("present");
    const DisplayRect c = Client();
    EXPECT_EQ(c.Width(), 200);
    EXPECT_EQ(c.Height(), 100);
    EXPECT_EQ(Of(kMsgSize).front().lparam, PointLParam(200, 100));

    // Blue, green, red, alpha bytes: the left half red, the right half blue.
    std::vector<uint32_t> pixels(200 * 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // As little-endian words these are blue, green, red, alpha. The red half has alpha 0
            // and the blue half 255, yet both must appear solid: alpha plays no part in
            // presenting.
            pixels[y * 200 + x] = x < 100 ? 0x00FF0000u : 0xFF0000FFu;
        }
    }
    PixelSurface frame{reinterpret_cast<uint8_t*>(pixels.data()), 200, 100, 200};
    const DisplayRect all{0, 0, 200, 100};
    gtk_->Present(window_, frame, &all, 1);
    // The pixels are read back through the XUser, so the drawing has to reach the server before
    // the grab.
    gtk_->Flush();
    std::vector<uint32_t> screen = user_.Grab(c.left, c.top, 200, 100);
    ASSERT_EQ(screen.size(), 200u * 100u);
    // Row 50, column 10 of the grabbed area. The grab returns colours without alpha.
    EXPECT_EQ(screen[50 * 200 + 10], 0xFF0000u);
    EXPECT_EQ(screen[50 * 200 + 190], 0x0000FFu);

    // Only the dirty rectangle changes: a green square in the middle.
    for (int y = 40; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            pixels[y * 200 + x] = 0xFF00FF00u;
        }
    }
    const DisplayRect dirty{90, 40, 110, 60};
    gtk_->Present(window_, frame, &dirty, 1);
    gtk_->Flush();
    screen = user_.Grab(c.left, c.top, 200, 100);
    EXPECT_EQ(screen[50 * 200 + 100], 0x00FF00u);
    EXPECT_EQ(screen[50 * 200 + 80], 0xFF0000u);  // same row, outside the rectangle
    EXPECT_EQ(screen[50 * 200 + 120], 0x0000FFu);
}

TEST_F(GtkDisplayTest, PointerButtonsAndWheelBecomeWindowMessages) {
    Open("pointer");
    const DisplayRect c = Client();
    // The user moves in screen coordinates, while the message carries the position relative to the
    // client area.
    user_.MoveTo(c.left + 20, c.top + 15);
    ASSERT_TRUE(WaitFor(kMsgMouseMove));
    EXPECT_EQ(Of(kMsgMouseMove).back().lparam, PointLParam(20, 15));
    EXPECT_GE(Count(kMsgSetCursor), 1u);

    user_.Press(1);
    ASSERT_TRUE(WaitFor(kMsgLButtonDown));
    EXPECT_EQ(Of(kMsgLButtonDown).back().wparam & kMouseLeft, kMouseLeft);
    // A held button keeps the pointer's messages, also outside the window.
    user_.MoveTo(c.left - 10, c.top + 5);
    ASSERT_TRUE(WaitFor(kMsgMouseMove, 2));
    // Left of the window x is negative, so the packed coordinates have to keep their sign.
    EXPECT_EQ(Of(kMsgMouseMove).back().lparam, PointLParam(-10, 5));
    user_.Release(1);
    ASSERT_TRUE(WaitFor(kMsgLButtonUp));
    EXPECT_EQ(Of(kMsgLButtonUp).back().lparam, PointLParam(-10, 5));

    // X numbers its buttons: 1 is left, 3 is right, and 4 is one notch of the wheel upwards.
    user_.Click(c.left + 30, c.top + 30, 3);
    ASSERT_TRUE(WaitFor(kMsgRButtonUp));
    EXPECT_EQ(Of(kMsgRButtonDown).back().lparam, PointLParam(30, 30));

    user_.Click(c.left + 30, c.top + 30, 4);
    ASSERT_TRUE(WaitFor(kMsgMouseWheel));
    const Message wheel = Of(kMsgMouseWheel).back();
    // One notch up gives exactly one positive wheel step.
    EXPECT_EQ(WheelDelta(wheel.wparam), kWheelDelta);
    EXPECT_EQ(wheel.lparam, PointLParam(c.left + 30, c.top + 30));  // screen coordinates
}

TEST_F(GtkDisplayTest, CaptureTakesThePointerWithoutAButton) {
    Open("capture");
    const DisplayRect c = Client();
    gtk_->SetCapture(window_);
    EXPECT_EQ(gtk_->GetCapture(), window_);
    gtk_->Flush();  // the display has taken the grab
    user_.MoveTo(c.right + 50, c.bottom + 20);
    ASSERT_TRUE(WaitFor(kMsgMouseMove));
    // The pointer is outside the window with no button held, so without the capture this move
    // wouldn't be reported. For a client area of 200 by 100 the expected point is (250, 120).
    EXPECT_EQ(Of(kMsgMouseMove).back().lparam, PointLParam(c.Width() + 50, c.Height() + 20));
    gtk_->ReleaseCapture();
    EXPECT_EQ(gtk_->GetCapture(), 0u);
    // The pointer's position is in screen coordinates and can be asked for without a capture.
    const DisplayPoint p = gtk_->GetPointerPosition();
    EXPECT_EQ(p, (DisplayPoint{c.right + 50, c.bottom + 20}));
}

TEST_F(GtkDisplayTest, KeysGiveKeyCodesAndTextGivesGbkCharacters) {
    Open("keys");
    const DisplayRect c = Client();
    user_.MoveTo(c.left + 5, c.top + 5);
    // Keys go to the window that has the keyboard, so the test waits for the focus message before
    // it types.
    gtk_->SetFocus(window_);
    ASSERT_TRUE(WaitFor(kMsgSetFocus));
    EXPECT_EQ(gtk_->GetFocus(), window_);

    user_.TypeSymbol(XK_a);
    ASSERT_TRUE(WaitFor(kMsgKeyUp));
    ASSERT_TRUE(WaitFor(kMsgChar));
    // The key message names the key, 'A' for both cases, while the character message carries the
    // letter typed, 'a'.
    EXPECT_EQ(Of(kMsgKeyDown).front().wparam, uint64_t('A'));
    EXPECT_EQ(Of(kMsgChar).front().wparam, uint64_t('a'));

    user_.TypeSymbol(XK_Return);
    ASSERT_TRUE(WaitFor(kMsgKeyUp, 2));
    EXPECT_EQ(Of(kMsgKeyDown).back().wparam, kKeyReturn);
    ASSERT_TRUE(WaitFor(kMsgChar, 2));
    EXPECT_EQ(Of(kMsgChar).back().wparam, uint64_t('\r'));

    // A Chinese character through the input method: two GBK bytes.
    seen_.clear();
    user_.TypeCodePoint(0x4E2D);  // 中
    ASSERT_TRUE(WaitFor(kMsgChar, 2));
    const std::vector<Message> chars = Of(kMsgChar);
    // The lead byte comes first: 中 is D6 D0 in GBK, sent as two separate character messages.
    EXPECT_EQ(chars[0].wparam, 0xD6u);
    EXPECT_EQ(chars[1].wparam, 0xD0u);
}

TEST_F(GtkDisplayTest, TakingTheKeyboardFromThePointersFocusLosesItNever) {
    Open("keyboard");
    const DisplayRect c = Client();
    // Without a window manager the keyboard follows the pointer at first.
    XSetInputFocus(user_.Raw(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(user_.Raw(), False);
    user_.MoveTo(c.left + 5, c.top + 5);
    ASSERT_TRUE(WaitFor(kMsgSetFocus));
    ASSERT_EQ(gtk_->GetFocus(), window_);
    // The window takes the keyboard for itself, as a press into it does: the
    // server says the pointer's focus went and the window's came at once.
    seen_.clear();
    gtk_->SetFocus(window_);
    // That a message does not come can be shown only by waiting, so this loop serves the queue for
    // the full 300 ms and doesn't stop early.
    const uint32_t start = TickCount();
    while (TickCount() - start < 300) {
        Message m;
        if (GetMessage(m, 20) == GetResult::kMessage) {
            DispatchMessage(m);
        }
    }
    // The loss and the gain cancel out, so the owner must hear of no loss in between.
    EXPECT_EQ(Count(kMsgKillFocus), 0u);
    EXPECT_EQ(gtk_->GetFocus(), window_);
    // A real loss is still told.
    XSetInputFocus(user_.Raw(), None, RevertToNone, CurrentTime);
    XSync(user_.Raw(), False);
    ASSERT_TRUE(WaitFor(kMsgKillFocus));
    EXPECT_EQ(gtk_->GetFocus(), 0u);
}

TEST_F(GtkDisplayTest, CloseBoxAsksTheOwner) {
    Open("closing");
    const Window x = user_.FindWindow("closing");
    ASSERT_NE(x, 0u);
    user_.RequestClose(x);
    ASSERT_TRUE(WaitFor(kMsgClose));
    // The owner decides: the window is still there.
    EXPECT_TRUE(gtk_->HasNativeWindow(window_));
}

TEST_F(GtkDisplayTest, FlashingSetsTheUrgencyHint) {
    Open("flash");
    const Window x = user_.FindWindow("flash");
    ASSERT_NE(x, 0u);
    gtk_->FlashWindow(window_, true);
    gtk_->Flush();
    // The first check reads the display's own state, the second the hint that the X server holds
    // for a window manager to see.
    EXPECT_TRUE(gtk_->IsFlashing(window_));
    EXPECT_TRUE(user_.IsUrgent(x));
    gtk_->FlashWindow(window_, false);
    gtk_->Flush();
    EXPECT_FALSE(user_.IsUrgent(x));
}

TEST_F(GtkDisplayTest, ClipboardCarriesGbkText) {
    const std::string text = "中文 abc";
    // The text goes in and comes back as GBK bytes, with Chinese and ASCII characters mixed.
    EXPECT_TRUE(SetClipboardText(text));
    EXPECT_EQ(GetClipboardText(), text);
}

TEST_F(GtkDisplayTest, FatalMessageWaitsOnTheScreen) {
    bool returned = false;
    // ShowFatalMessage blocks until its box is closed, so it runs on a thread of its own while
    // this one plays the user.
    std::thread shower([&] {
        ShowFatalMessage("错误", "无法启动");
        returned = true;
    });
    Window box = 0;
    // Looks for the box every 50 ms, up to 100 times, about five seconds in all.
    for (int i = 0; i < 100 && box == 0; ++i) {
        SleepMs(50);
        box = user_.FindWindow("\xe9\x94\x99\xe8\xaf\xaf");  // the title in UTF-8
    }
    EXPECT_NE(box, 0u);
    EXPECT_FALSE(returned);
    // Closing the message is what lets the blocked call return; without it the join below would
    // wait for ever.
    EXPECT_TRUE(gtk_->CloseMessage());
    shower.join();
    EXPECT_TRUE(returned);
}

TEST_F(GtkDisplayTest, SizeAndDestroy) {
    Open("sizes");
    gtk_->MoveNativeWindow(window_, {60, 60, 360, 260});
    // The first size message came with the window's creation, so the move is answered by the
    // second: 360 - 60 by 260 - 60, or 300 by 200.
    ASSERT_TRUE(WaitFor(kMsgSize, 2));
    EXPECT_EQ(Of(kMsgSize).back().lparam, PointLParam(300, 200));
    // TearDown destroys the same window again, so a repeated call has to do no harm.
    gtk_->DestroyNativeWindow(window_);
    EXPECT_FALSE(gtk_->HasNativeWindow(window_));
    // Everything after the window has gone is ignored.
    std::vector<uint32_t> pixels(4, 0);
    // The frame itself is valid, two by two pixels, so the missing window is the only reason for
    // the call to do nothing.
    PixelSurface frame{reinterpret_cast<uint8_t*>(pixels.data()), 2, 2, 2};
    const DisplayRect all{0, 0, 2, 2};
    gtk_->Present(window_, frame, &all, 1);
    gtk_->SetCapture(window_);
    EXPECT_EQ(gtk_->GetCapture(), 0u);
    gtk_->Flush();
}

}  // namespace
}  // namespace plat
