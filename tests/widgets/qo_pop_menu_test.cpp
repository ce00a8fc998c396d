/*
 * Checks the popup menu's layout, hiding, item clicks and item states by reading widget geometry,
 * screen pixels and the codes the owner hears. MakeMenu puts a menu at a fixed spot, and the tests
 * aim their clicks and pixel probes at coordinates worked out from that placement. Changing the
 * item size or the centre there therefore moves the expected numbers in the tests.
 */
#include "widgets/QoPopMenu.h"

#include <gtest/gtest.h>

#include "widgets/WidgetFixtures.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

constexpr uint32_t kCopy = 80000401, kPaste = 80000402, kCut = 80000403;

class PopMenuTest : public WidgetTest {
protected:
    // Items of 100 x 20; with three the menu is 104 x 64 around (200, 150):
    // left 148, top 118; items centred at y 130, 150, 170.
    CQoPopMenu* MakeMenu(int items) {
        auto* menu = Add<CQoPopMenu>();
        menu->Create(100, 20, 12, 0xFFFFFF);
        menu->MoveTo(200, 150);
        // Both arrays are indexed by the item number, so a count above three would read past their
        // ends.
        const uint32_t codes[] = {kCopy, kPaste, kCut};
        const char* captions[] = {"Copy", "Paste", "Cut"};
        for (int i = 0; i < items; ++i) {
            const GameEvent click = MakeGameEvent(owner->GetId(), codes[i]);
            menu->AddItem(captions[i], &click, 0);
        }
        menu->Show();
        menu->Update();
        return menu;
    }
};

TEST_F(PopMenuTest, ItemsAreStackedInsideTheMarginAndABorder) {
    CQoPopMenu* menu = MakeMenu(3);
    EXPECT_EQ(menu->GetHeight(), 64);
    EXPECT_EQ(menu->GetWidth(), 104);
    EXPECT_EQ(menu->GetItem(0)->GetY(), 118 + 10 + 2);
    EXPECT_EQ(menu->GetItem(2)->GetY(), 170);
    EXPECT_EQ(menu->GetItem(1)->GetX(), 148 + 50 + 2);
    EXPECT_EQ(menu->GetItem(3), nullptr);
    EXPECT_EQ(menu->FindItem("Paste"), menu->GetItem(1));
    EXPECT_EQ(menu->FindItem("Paint"), nullptr);
    // Black border, white margin, then the item (white, no border at rest).
    EXPECT_EQ(ShownAt(148, 118), 0x000000u);
    EXPECT_EQ(ShownAt(149, 119), 0xFFFFFFu);
    EXPECT_TRUE(Near(ShownAt(150, 120), 0xFFFFFF));
}

TEST_F(PopMenuTest, AMenuWithoutItemsHides) {
    CQoPopMenu* menu = MakeMenu(0);
    // The menu was shown with no items in it; after a layout pass it must not stay on the screen.
    menu->Layout();
    EXPECT_FALSE(menu->IsShown());
}

TEST_F(PopMenuTest, AnItemClickReachesItsReceiverAndAClickElsewhereHidesTheMenu) {
    CQoPopMenu* menu = MakeMenu(3);
    // The hiding depends on the focus, so the menu gets it first. The later click at (20, 20) lies
    // left of 148 and above 118, outside the menu.
    menu->SetFocusObject(menu->GetId());
    ClickAt(200, 150);
    EXPECT_EQ(owner->Codes(), (Codes{kPaste}));
    EXPECT_TRUE(menu->IsShown());  // the focus stayed inside the menu
    ClickAt(20, 20);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_FALSE(menu->GetItem(0)->IsShown());
    EXPECT_EQ(ShownAt(200, 150), 0u);
}

TEST_F(PopMenuTest, ItemsAreEnabledByTheirEventAndLookTheirState) {
    CQoPopMenu* menu = MakeMenu(3);
    CQoPopButton* cut = menu->GetItem(2);
    // The item is found by its event's receiver and code, not by its index.
    menu->EnableItem(owner->GetId(), kCut, false);
    EXPECT_FALSE(cut->IsInputEnabled());
    EXPECT_TRUE(menu->GetItem(0)->IsInputEnabled());
    EXPECT_DOUBLE_EQ(cut->GetAlpha(), 0.3);
    ClickAt(200, 170);
    EXPECT_TRUE(owner->Codes().empty());
    menu->EnableItem(owner->GetId(), kCut, true);
    EXPECT_DOUBLE_EQ(cut->GetAlpha(), 1.0);
    // Hovered: a border in the hover colour.
    MoveMouse(200, 130);
    // (150, 120) is the top left pixel of item 0: the menu's corner (148, 118) plus one pixel of
    // border and one of margin.
    EXPECT_TRUE(Near(ShownAt(150, 120), 0xBB5B6C));
    // Pressed: the hover look inverted.
    Press(200, 130);
    // Inverting 0xBB5B6C gives 0x44A493.
    EXPECT_TRUE(Near(ShownAt(150, 120), 0xBB5B6C ^ 0xFFFFFF));
}

}  // namespace
