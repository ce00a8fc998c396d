// The demo scene on the headless display: the felt, the card, the button,
// the message box the button opens and the typed line.
#include <gtest/gtest.h>

#include "EngineDemoFixture.h"
#include "engine/BITObject.h"
#include "platform/HeadlessDisplay.h"

namespace {

using testing_support::DemoFixture;

TEST(EngineDemo, TheStillSceneShowsFeltCardAndButton) {
    DemoFixture demo;
    ASSERT_TRUE(demo.Open(640, 400));
    demo.Serve(150);
    plat::HeadlessDisplay& display = *plat::GetHeadlessDisplay();
    const plat::FrameCopy frame = display.Frame(demo.Window().GetSafeHwnd());
    auto rgb = [&](int x, int y) { return frame.Pixel(x, y) & 0xFFFFFF; };
    EXPECT_TRUE(testing_support::IsFelt(rgb(5, 5))) << std::hex << rgb(5, 5);
    EXPECT_TRUE(testing_support::IsFelt(rgb(600, 200)));
    // The card at a quarter of the width: white paper.
    EXPECT_TRUE(testing_support::IsWhite(rgb(160 - 20, 200 + 25))) << std::hex << rgb(140, 225);
    // The button at the bottom middle is not felt.
    EXPECT_FALSE(testing_support::IsFelt(rgb(320, 340)));
    // What the display shows is the paint module's finished frame.
    EXPECT_EQ(rgb(140, 225), demo.FramePixel(140, 225));
}

TEST(EngineDemo, TheButtonOpensAMessageBoxAndTypingShows) {
    DemoFixture demo;
    ASSERT_TRUE(demo.Open(640, 400));
    demo.Serve(100);
    plat::HeadlessDisplay& display = *plat::GetHeadlessDisplay();
    const plat::WindowHandle window = demo.Window().GetSafeHwnd();
    display.MovePointer(window, 320, 340);
    display.PressButton(window, plat::MouseButton::kLeft, 320, 340);
    display.ReleaseButton(window, plat::MouseButton::kLeft, 320, 340);
    ASSERT_TRUE(demo.ServeUntil([&] { return demo.Scene().Clicks() == 1; }));
    display.TypeText(
        "\xe4\xb8\xad"
        "a");  // UTF-8, as the toolkit commits it
    ASSERT_TRUE(demo.ServeUntil([&] { return demo.Scene().Typed() == "中a"; }));
    // The box is up in the middle: its fill colour, not felt.
    demo.Serve(400);
    const plat::FrameCopy frame = display.Frame(window);
    EXPECT_FALSE(testing_support::IsFelt(frame.Pixel(320, 190) & 0xFFFFFF));
}

}  // namespace
