// The list window and its cells on the hosted engine: where the cells stand,
// how a picture is fitted into its square, the hover light and the number's
// colour, and reordering by dragging with the pointer as the user does it.
#include "widgets/LumarexWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BITObject.h"
#include "engine/ImageRecord.h"
#include "widgets/ChatBoxFixtures.h"
#include "widgets/GridWidget.h"

namespace {

using namespace Lumarex;
using namespace chat_box_fixtures;

class LumarexWindowTest : public ChatBoxTest {
protected:
    LumarexWindowTest() {
        AddPicture("small", 30, 30, {0x2020C0});
        AddPicture("wide", 80, 40, {0x20C020});
        AddPicture("button", 50, 24, {0xC02020});
    }

    // A 300 x 200 window centred at (200, 150) holding `labels` as cells.
    CLumarexWindow* MakeWindow(const std::vector<std::string>& labels) {
        auto* window = Add<CLumarexWindow>();
        window->MoveTo(200, 150);
        window->CreateWindow(300, 200, false);
        window->Show();
        for (const std::string& label : labels) {
            auto* cell = new CLumarexTarget();
            window->AddObject(cell);
            cell->Create(Picture("small"), label, false, 1);
            window->AddTarget(cell, false);
        }
        window->RefreshAll();
        window->Update();
        engine.Render();
        return window;
    }

    static std::vector<std::string> Order(CLumarexWindow& window) {
        std::vector<std::string> labels;
        for (CLumarexTarget* t = window.GetFirstTarget(); t != nullptr;
             t = window.GetNextTarget(t)) {
            labels.push_back(t->GetLabelText());
        }
        return labels;
    }

    // The screen point of a cell's item at (fx, fy) of its width and height.
    static std::pair<int32_t, int32_t> PointIn(CLumarexWindow& window, CLumarexTarget* target,
                                               double fx, double fy) {
        ChatItem* item = window.FindTargetNode(target);
        PlaneObject* text = window.GetTextPlane();
        return {int32_t(text->GetLeft() + item->x + item->width * fx - window.GetScrollX()),
                int32_t(text->GetTop() + item->y + item->height * fy - window.GetScrollY())};
    }

    // Press on `from`, move in steps to `to`, release there.
    void Drag(std::pair<int32_t, int32_t> from, std::pair<int32_t, int32_t> to) {
        MoveMouse(from.first, from.second);
        Press(from.first, from.second);
        for (int step = 1; step <= 4; ++step) {
            MoveMouse(from.first + (to.first - from.first) * step / 4,
                      from.second + (to.second - from.second) * step / 4);
        }
        Release(to.first, to.second);
    }

    static std::vector<uint8_t> CanvasBytes(PlaneObject* plane) {
        const ImageRecord* canvas = plane->Canvas();
        return canvas != nullptr
                   ? std::vector<uint8_t>(canvas->pixels, canvas->pixels + canvas->pixelBytes)
                   : std::vector<uint8_t>{};
    }

    CLumarexTarget* Nth(CLumarexWindow& window, int n) {
        CLumarexTarget* t = window.GetFirstTarget();
        while (n-- > 0 && t != nullptr) {
            t = window.GetNextTarget(t);
        }
        return t;
    }
};

TEST_F(LumarexWindowTest, CellsStandInRowsTwiceTheItemSpacingApart) {
    CLumarexWindow* window = MakeWindow({"a", "b", "c", "d", "e"});
    // Cell: (40 + 30) x (1 line of 12 + 40 + 10); an inline object keeps
    // twice the item spacing (10) after it, so three fit a 300-pixel row.
    CLumarexTarget* first = window->GetFirstTarget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCell()->GetWidth(), 70);
    EXPECT_EQ(first->GetCell()->GetHeight(), 62);
    std::vector<Placed> placed = Positions(*window);
    ASSERT_EQ(placed.size(), 5u);
    EXPECT_EQ(placed[0], (Placed{0, 0, 70, 62}));
    EXPECT_EQ(placed[1].x, 90);
    EXPECT_EQ(placed[2].x, 180);
    EXPECT_EQ(placed[3].x, 0);
    EXPECT_GE(placed[3].y, 62);
    EXPECT_EQ(placed[4].x, 90);
}

TEST_F(LumarexWindowTest, APictureIsShrunkToItsSquareButNeverEnlarged) {
    struct Case {
        const char* picture;
        double width, height;
    };
    const Case cases[] = {{"small", 30, 30}, {"wide", 40, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        auto* cell = Add<CLumarexTarget>();
        cell->Create(Picture(c.picture), "x", false, 1);
        ASSERT_NE(cell->GetPictureObject(), nullptr);
        EXPECT_DOUBLE_EQ(cell->GetPictureObject()->GetWidth(), c.width);
        EXPECT_DOUBLE_EQ(cell->GetPictureObject()->GetHeight(), c.height);
        // Centred across the cell, its centre 25 pixels below the cell's top.
        EXPECT_DOUBLE_EQ(cell->GetPictureObject()->GetX(), cell->GetCell()->GetX());
        EXPECT_DOUBLE_EQ(cell->GetPictureObject()->GetY(), cell->GetCell()->GetTop() + 25);
    }
    // A wide cell: the picture in a square at the left, the label beside it.
    auto* wide = Add<CLumarexTarget>();
    wide->CreateWide(Picture("wide"), "名字", 6, false);
    EXPECT_TRUE(wide->IsWide());
    EXPECT_EQ(wide->GetCell()->GetWidth(), 40 + 36 + 10);
    EXPECT_EQ(wide->GetCell()->GetHeight(), 50);
    EXPECT_DOUBLE_EQ(wide->GetPictureObject()->GetX(), wide->GetCell()->GetLeft() + 25);
    EXPECT_DOUBLE_EQ(wide->GetLabelPlane()->GetLeft(), wide->GetCell()->GetLeft() + 50);
}

TEST_F(LumarexWindowTest, HoverLightsTheCellAndTheNumberTakesTheOppositeColour) {
    CLumarexWindow* window = MakeWindow({"a", "b"});
    CLumarexTarget* first = window->GetFirstTarget();
    first->SetCount(7);
    first->SetState(0);
    EXPECT_EQ(first->GetCell()->GetFillColour(), kTargetTransparent);
    EXPECT_EQ(first->GetCell()->GetTextColour(), 0x00FF00u);

    const auto [x, y] = PointIn(*window, first, 0.5, 0.2);
    MoveMouse(x, y);
    EXPECT_EQ(window->GetHoveredTarget(), first);
    EXPECT_EQ(first->GetState(), kTargetHighlighted);
    EXPECT_EQ(first->GetCell()->GetFillColour(), 0xFFFFFFu);
    EXPECT_EQ(first->GetCell()->GetTextColour(), 0x000000u);
    EXPECT_DOUBLE_EQ(first->GetCell()->GetAlpha(), 0.4);

    MoveMouse(390, 290);  // off every cell
    EXPECT_EQ(first->GetState(), 0u);
    EXPECT_EQ(window->GetHoveredTarget(), first);  // hover is only forgotten by a drop
    EXPECT_DOUBLE_EQ(first->GetCell()->GetAlpha(), 1.0);
}

TEST_F(LumarexWindowTest, SetNameKeepsTheLabelOnScreen) {
    CLumarexWindow* window = MakeWindow({"i"});
    CLumarexTarget* cell = window->GetFirstTarget();
    PlaneObject* label = cell->GetLabelPlane();
    constexpr uint32_t kRed = 0x0000FF;
    const auto redInLabel = [&] {
        return CountShown(int32_t(label->GetLeft()), int32_t(label->GetTop()),
                          int32_t(label->GetRight()), int32_t(label->GetBottom()), kRed);
    };
    cell->SetLabel("i", kRed, kTargetTransparent);
    const int before = redInLabel();
    EXPECT_GT(before, 0);
    cell->SetName("WWWW");
    EXPECT_EQ(cell->GetLabelText(), "WWWW");
    EXPECT_EQ(redInLabel(), before);
    cell->SetLabel("WWWW", kRed, kTargetTransparent);
    EXPECT_GT(redInLabel(), before);
}

TEST_F(LumarexWindowTest, DraggingACellMovesItWhereTheMarkerStands) {
    struct Case {
        const char* name;
        int from;   // the dragged cell
        int onto;   // the cell dropped on
        double fx;  // where across it
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"onto the right half of the last: to the end", 0, 3, 0.95, {"b", "c", "d", "a"}},
        {"onto the left half of the first: to the front", 3, 0, 0.1, {"d", "a", "b", "c"}},
        {"onto itself: nothing changes", 1, 1, 0.5, {"a", "b", "c", "d"}},
        {"before the cell under the left half", 0, 2, 0.1, {"b", "a", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLumarexWindow* window = MakeWindow({"a", "b", "c", "d"});
        CLumarexTarget* dragged = Nth(*window, c.from);
        CLumarexTarget* onto = Nth(*window, c.onto);
        const auto from = PointIn(*window, dragged, 0.5, 0.3);
        // The drop point: the cell's left edge goes where the pointer is
        // less half a cell, so aim that far right of the wanted point.
        auto to = PointIn(*window, onto, c.fx, 0.3);
        to.first += int32_t(dragged->GetWidth() / 2);
        MoveMouse(from.first, from.second);
        Press(from.first, from.second);
        MoveMouse((from.first + to.first) / 2, to.second);
        MoveMouse(to.first, to.second);
        EXPECT_TRUE(window->IsDragging());
        EXPECT_TRUE(window->GetDragPlane()->IsShown());
        EXPECT_TRUE(window->GetMarker()->IsShown());
        Release(to.first, to.second);
        EXPECT_EQ(Order(*window), c.order);
        EXPECT_FALSE(window->IsDragging());
        EXPECT_FALSE(window->GetDragPlane()->IsShown());
        window->Clear();
        MoveMouse(395, 295);
    }
}

TEST_F(LumarexWindowTest, DroppingOutsideEveryCellKeepsTheOrder) {
    CLumarexWindow* window = MakeWindow({"a", "b", "c", "d", "e"});
    CLumarexTarget* first = window->GetFirstTarget();
    const auto from = PointIn(*window, first, 0.5, 0.3);
    // The gap right of the last cell of the first row: not the last line.
    const auto gap = PointIn(*window, Nth(*window, 2), 1.0, 0.3);
    MoveMouse(from.first, from.second);
    Press(from.first, from.second);
    MoveMouse(gap.first + 30, gap.second);
    EXPECT_EQ(window->GetDrop(), CLumarexWindow::Drop::kNone);
    Release(gap.first + 30, gap.second);
    EXPECT_EQ(Order(*window), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(LumarexWindowTest, EventsOfRemovedCellsAreIgnored) {
    CLumarexWindow* window = MakeWindow({"a", "b"});
    CLumarexTarget* first = window->GetFirstTarget();
    const uint32_t id = first->GetId();
    const auto [x, y] = PointIn(*window, first, 0.5, 0.3);
    MoveMouse(x, y);
    window->RemoveTarget(first);
    EXPECT_EQ(window->GetHoveredTarget(), nullptr);
    EXPECT_EQ(Order(*window), (std::vector<std::string>{"b"}));
    for (uint32_t code : {kTargetEnter, kTargetLeave, kTargetDrag, kTargetDrop}) {
        GameEvent event = MakeGameEvent(window->GetId(), code, id);
        EXPECT_EQ(window->OnEvent(&event), 1);
    }
    EXPECT_EQ(window->GetHoveredTarget(), nullptr);
    // An event with code 0 to a cell is swallowed.
    GameEvent none = MakeGameEvent(window->GetFirstTarget()->GetId(), 0);
    EXPECT_EQ(window->GetFirstTarget()->OnEvent(&none), 1);
}

TEST_F(LumarexWindowTest, GridCellsAreTheirPictureAndLightWithABlueBorder) {
    auto* grid = Add<CGridWidget>();
    grid->MoveTo(200, 150);
    grid->CreateWindow(120, 60, false);
    grid->Show();
    EXPECT_EQ(grid->GetDragPlane()->GetWidth(), 121);
    EXPECT_EQ(grid->GetDragPlane()->GetHeight(), 61);
    for (int i = 0; i < 3; ++i) {
        auto* element = new CGridElement();
        grid->AddObject(element);
        element->CreateElement(Picture("button"), false);
        grid->AddTarget(element, false);
    }
    grid->RefreshAll();
    grid->Update();
    std::vector<Placed> placed = Positions(*grid);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0], (Placed{0, 0, 50, 24}));
    EXPECT_EQ(placed[1].x, 54);  // twice the spacing of 2 apart
    EXPECT_EQ(placed[2].x, 0);   // 108 + 50 is wider than the view
    EXPECT_GT(placed[2].y, 0);

    auto* first = dynamic_cast<CGridElement*>(grid->GetFirstTarget());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLabelPlane(), nullptr);
    first->SetState(kTargetHighlighted);
    engine.Render();
    PlaneObject* cell = first->GetCell();
    const int32_t left = int32_t(cell->GetLeft());
    const int32_t top = int32_t(cell->GetTop());
    // The border (2 pixels of 0x0061FF) and a white veil over the picture.
    // The lit cell lies at alpha 0.4 over the picture (0xC02020).
    const uint32_t border = ShownAt(left + 20, top + 1);
    EXPECT_TRUE(Near(border, 0x733A79, 6)) << std::hex << border;
    const uint32_t veiled = ShownAt(left + 20, top + 12);
    EXPECT_TRUE(Near(veiled, 0xD97979, 6)) << std::hex << veiled;
    first->SetState(0);
    EXPECT_TRUE(Near(ShownAt(left + 20, top + 12), 0xC02020))
        << std::hex << ShownAt(left + 20, top + 12);
}

}  // namespace
