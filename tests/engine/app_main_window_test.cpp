// The main window of a thread and its flashing.
#include "engine/AppMainWindow.h"

#include <gtest/gtest.h>

#include "platform/HeadlessDisplay.h"

namespace Lumarex {
namespace {

// Checks against the headless display that a flash request depends on which window has the focus.
// Two native windows stand side by side: with the focus on the main one the request leaves it
// alone, with the focus on the other the main one flashes.
TEST(AppMainWindow, FlashesOnlyWhenAnotherWindowHasTheFocus) {
    plat::HeadlessDisplay& display = *plat::GetHeadlessDisplay();
    FlashMainWindow();  // no main window: nothing
    const plat::WindowHandle main = plat::CreateMessageWindow(
        [](plat::WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
    const plat::WindowHandle other = plat::CreateMessageWindow(
        [](plat::WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
    plat::NativeWindowSpec spec;
    spec.client = {0, 0, 100, 100};
    ASSERT_TRUE(display.CreateNativeWindow(main, spec));
    ASSERT_TRUE(display.CreateNativeWindow(other, spec));
    SetAppMainWnd(main);
    EXPECT_EQ(GetAppMainWnd(), main);

    display.SetFocus(main);
    FlashMainWindow();
    EXPECT_FALSE(display.IsFlashing(main));
    display.SetFocus(other);
    FlashMainWindow();
    EXPECT_TRUE(display.IsFlashing(main));

    // Cleared before the window is destroyed, so that a later test in this process does not find a
    // handle to a window that has gone.
    SetAppMainWnd(0);
    display.DestroyNativeWindow(main);
    display.DestroyNativeWindow(other);
    plat::DestroyWindow(main);
    plat::DestroyWindow(other);
}

}  // namespace
}  // namespace Lumarex
