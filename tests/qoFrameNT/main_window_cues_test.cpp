/*
 * Checks the flash and wait-cursor helpers on a headless display with two windows, one of them
 * registered as the application's main window. The tests move the focus or the registration, call
 * a helper, and read the result back from the display. SetUp has to register the main window
 * before a helper runs, and TearDown clears that registration before the windows are destroyed.
 */
#include "qoFrameNT/MainWindowCues.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/AppMainWindow.h"
#include "platform/HeadlessDisplay.h"

namespace {

class MainWindowCuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("DIGPIT_DISPLAY", "headless", 1);
        display = plat::GetHeadlessDisplay();
        ASSERT_NE(display, nullptr);
        main = plat::CreateMessageWindow(
            [](plat::WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
        other = plat::CreateMessageWindow(
            [](plat::WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
        plat::NativeWindowSpec spec;
        spec.client = {0, 0, 200, 100};
        ASSERT_TRUE(display->CreateNativeWindow(main, spec));
        spec.client = {300, 0, 400, 100};
        ASSERT_TRUE(display->CreateNativeWindow(other, spec));
        Lumarex::SetAppMainWnd(main);
    }
    void TearDown() override {
        Lumarex::SetAppMainWnd(0);
        display->DestroyNativeWindow(main);
        display->DestroyNativeWindow(other);
        plat::DestroyWindow(main);
        plat::DestroyWindow(other);
    }

    plat::HeadlessDisplay* display = nullptr;
    plat::WindowHandle main = 0;
    plat::WindowHandle other = 0;
};

TEST_F(MainWindowCuesTest, FlashesOnlyFromBehind) {
    display->SetFocus(main);
    FlashMainWindow();
    EXPECT_FALSE(display->IsFlashing(main));
    // With the focus on the other window the same call now has an effect, so focus alone decides
    // the result.
    display->SetFocus(other);
    FlashMainWindow();
    EXPECT_TRUE(display->IsFlashing(main));
}

TEST_F(MainWindowCuesTest, WaitCursorForTheLifeOfTheObject) {
    {
        CWaitCursor wait;
        // The cursor is compared inside the braces because leaving them destroys the object, which
        // puts the arrow back.
        EXPECT_EQ(display->WindowCursor(main), plat::CursorShape::kWait);
    }
    EXPECT_EQ(display->WindowCursor(main), plat::CursorShape::kArrow);
    Lumarex::SetAppMainWnd(0);
    CWaitCursor none;  // no main window: nothing to change
    EXPECT_EQ(display->WindowCursor(main), plat::CursorShape::kArrow);
}

}  // namespace
