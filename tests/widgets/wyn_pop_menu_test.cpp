/*
 * Checks a pop-up menu and a scroll bar through sizes, positions, pixels and events read back from
 * them. Most tests build a menu with MakeMenu, add items that carry a GameEvent, then compare the
 * results with numbers worked out from the menu's width, item height and text size. The last test
 * uses no menu: its bars report to an Owner object that records what arrives.
 */
#include "widgets/WynPopMenu.h"

#include <gtest/gtest.h>

#include "WidgetFixtures.h"
#include "widgets/WidgetSupport.h"
#include "widgets/WynScrollBar.h"

namespace {

using namespace Lumarex;

class WynPopMenuTest : public widget_fixtures::WidgetTest {
protected:
    // The menu is handed to the engine's object list before Create, and the tests never delete it.
    // Items come out 30 high with text of size 12, and the expected numbers below rest on both.
    CWynPopMenu* MakeMenu(int32_t width = 162) {
        auto* menu = new CWynPopMenu();
        engine.Objects().AddObject(menu, nullptr);
        menu->Create(width, 30, 12, 0xF0F0F0);
        menu->MoveTo(200, 200);
        return menu;
    }
};

TEST_F(WynPopMenuTest, ItemsStackInsideTheBorderedPlane) {
    CWynPopMenu* menu = MakeMenu();
    GameEvent click = MakeGameEvent(7, 1054);
    for (const char* caption : {"查看详细", "呼叫玩家", "复制玩家名"}) {
        ASSERT_NE(menu->AddItem(caption, &click, 0, 0, true), nullptr);
    }
    EXPECT_EQ(menu->ItemCount(), 3);
    // The border takes 2 pixels on each side, so 4 are added to the width (166) and to the height
    // of three items (94).
    EXPECT_EQ(menu->GetWidth(), 162 + 4);
    EXPECT_EQ(menu->GetHeight(), 3 * 30 + 4);
    // GetY gives the item's middle: 2 of border, 30 for the item above and 15 for half its own
    // height put it 47 below the menu's top.
    EXPECT_EQ(menu->GetItem(1)->GetY(), menu->GetTop() + 15 + 2 + 30);
    EXPECT_EQ(menu->FindItem("呼叫玩家"), menu->GetItem(1));
    EXPECT_EQ(menu->GetItem(3), nullptr);
    EXPECT_EQ(menu->FindItem("x"), nullptr);
    EXPECT_TRUE(menu->GetItem(0)->IsBold());
}

TEST_F(WynPopMenuTest, SeparatorsCaptionsAndIcons) {
    CWynPopMenu* menu = MakeMenu();
    EXPECT_FALSE(menu->SetSeparatorAfterLast()) << "no items";
    GameEvent click = MakeGameEvent(7, 1);
    CWynPopButton* item = menu->AddItem("名字", &click, 0, 0, false);
    EXPECT_TRUE(menu->SetSeparatorAfterLast());
    EXPECT_TRUE(item->HasSeparator());
    menu->CentreCaptions();
    // The two Chinese characters count as four half-width units of 6, 24 in all; half of the
    // remaining 138 is 69.
    EXPECT_EQ(item->GetTextX(), 69) << "(162 - 4 x 0.5 x 12) x 0.5";
    // Zero and negative positions leave the text where it is and return the current 69; 40 is
    // taken.
    EXPECT_EQ(item->SetTextX(0), 69);
    EXPECT_EQ(item->SetTextX(-3), 69);
    EXPECT_EQ(item->SetTextX(40), 40);
    PictureInfo icon;
    // A picture 30 high is cut to 24, while one 20 high keeps its size.
    icon.srcHeight = 30;
    item->SetIcon(icon);
    EXPECT_EQ(item->GetIconSize(), 24);
    icon.srcHeight = 20;
    item->SetIcon(icon);
    EXPECT_EQ(item->GetIconSize(), 20);
}

TEST_F(WynPopMenuTest, PressedItemWithoutPressedColourIsBlank) {
    CWynPopMenu* menu = MakeMenu();
    GameEvent click = MakeGameEvent(7, 1);
    CWynPopButton* item = menu->AddItem("复制", &click, 0, 0, false);
    item->DrawState(2);
    PlaneObject* plane = item->GetPlane();
    for (int32_t x = 0; x < plane->GetCanvasWidth(); x += 10) {
        EXPECT_EQ(plane->GetPixelAlpha(x, 15), 0) << x;
    }
    item->SetBackColours(0xF0F0F0, 0xCBDADC, 0x6000);
    item->DrawState(2);
    EXPECT_EQ(plane->GetPixel(2, 2), 0x6000u);
}

TEST_F(WynPopMenuTest, EnableItemByItsEvent) {
    CWynPopMenu* menu = MakeMenu();
    GameEvent a = MakeGameEvent(7, 1), b = MakeGameEvent(7, 2);
    CWynPopButton* first = menu->AddItem("a", &a, 0, 0, false);
    CWynPopButton* second = menu->AddItem("b", &b, 0, 0, false);
    // Both events share the first number, so only the second tells the items apart.
    menu->EnableItem(7, 2, false);
    EXPECT_TRUE(first->IsInputEnabled());
    EXPECT_FALSE(second->IsInputEnabled());
}

// The scroll bar tells its owner which of its bars moved.
class Owner : public CLumarexGui {
public:
    int OnEvent(GameEvent* event) override {
        if (event->code == LUMAREX_EVENT_SCROLL_POS) {
            params.push_back(event->param);
            // The position is copied out during the call, so no pointer into the event is kept.
            positions.push_back(reinterpret_cast<const double*>(event->data)[0]);
        }
        return 1;
    }
    std::vector<uintptr_t> params;
    std::vector<double> positions;
};

TEST_F(WynPopMenuTest, ScrollBarAnnouncesItsOrientation) {
    auto* owner = new Owner();
    engine.Objects().AddObject(owner, nullptr);
    for (bool vertical : {true, false}) {
        auto* bar = new CWynScrollBar();
        engine.Objects().AddObject(bar, nullptr);
        bar->Create(owner->GetId(), vertical ? 14 : 100, vertical ? 100 : 14, vertical, 0);
        bar->SetRange(30, 100, 250, -1);
        // The range is 250 - 100 = 150; the first argument, 30, comes back as the position.
        EXPECT_EQ(bar->GetRange(), 150);
        EXPECT_EQ(bar->GetIntPosition(), 30);
        bar->NotifyPosition();
    }
    // The vertical bar comes first and reports 1, the other 0. Exactly two entries also show that
    // SetRange announced nothing by itself.
    EXPECT_EQ(owner->params, (std::vector<uintptr_t>{1, 0}));
    EXPECT_EQ(owner->positions, (std::vector<double>{30, 30}));
}

}  // namespace
