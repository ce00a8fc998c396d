/*
 * Checks the skinned dialog: how the transparent hole of a skin picture divides it into nine
 * regions, how those borders and a client size give the dialog's outer size, and how the title and
 * client planes sit on it. The first tests call the region functions directly; the others build a
 * dialog with MakeDialog and read its geometry and pixels. Rectangles are left, top, right, bottom
 * with the last two exclusive, so a width is right minus left.
 */
#include "widgets/QoStandDlg.h"

#include <gtest/gtest.h>

#include "widgets/NoticeBoxFixtures.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

class StandDlgTest : public NoticeBoxTest {
protected:
    // cw and ch are the size of the client area, not of the dialog; the skin's borders are added
    // around them.
    CQoStandDlg* MakeDialog(uint32_t colour, int32_t cw, int32_t ch) {
        auto* dlg = Add<CQoStandDlg>();
        dlg->CreateColored(Picture("系统信息框模板", 0), colour, cw, ch);
        dlg->MoveTo(200, 150);
        dlg->Show();
        dlg->Update();
        return dlg;
    }
};

TEST_F(StandDlgTest, TheHoleOfTheSkinGivesItsBordersAndTheClientSizeTheDialogsRegions) {
    const DlgRegions skin = FindSkinRegions(Picture("系统信息框模板", 0));
    EXPECT_EQ(skin[kDlgTopLeft], (DlgRect{0, 0, kEdge, kTitleBand}));
    EXPECT_EQ(skin[kDlgCentre], (DlgRect{kEdge, kTitleBand, 120 - kEdge, 90 - kEdge}));
    EXPECT_EQ(skin[kDlgBottomRight], (DlgRect{120 - kEdge, 90 - kEdge, 120, 90}));
    DlgRect outer;
    // Borders of the skin keep their size and only the middle stretches: the width is 5 + 200 + 5
    // = 210, the height 30 + 100 + 5 = 135. The outer rectangle comes back through the last
    // argument.
    const DlgRegions dialog = DialogRegions(skin, 200, 100, outer);
    EXPECT_EQ(outer, (DlgRect{0, 0, 210, 135}));
    EXPECT_EQ(dialog[kDlgTop], (DlgRect{5, 0, 205, 30}));
    EXPECT_EQ(dialog[kDlgCentre], (DlgRect{5, 30, 205, 130}));
    EXPECT_EQ(dialog[kDlgBottomRight], (DlgRect{205, 130, 210, 135}));
}

TEST_F(StandDlgTest, ASkinWithoutAHoleSplitsAtItsMiddleWithAnEmptyCentre) {
    AddPicture("solid", 40, 20, {0x808080});
    const DlgRegions skin = FindSkinRegions(Picture("solid"));
    // With no hole to measure, the borders meet at half of 40 x 20, that is at (20, 10).
    EXPECT_EQ(skin[kDlgTopLeft], (DlgRect{0, 0, 20, 10}));
    EXPECT_EQ(skin[kDlgCentre].Width(), 0);
    EXPECT_EQ(skin[kDlgCentre].Height(), 0);
    EXPECT_EQ(skin[kDlgBottomRight], (DlgRect{20, 10, 40, 20}));
    // No picture at all: nine empty regions, no crash.
    const DlgRegions none = FindSkinRegions(PictureInfo());
    EXPECT_EQ(none[kDlgCentre].Width(), 0);
}

TEST_F(StandDlgTest, TheDialogIsTheOuterSizeWithTheTitleBandOverTheTopRegion) {
    CQoStandDlg* dlg = MakeDialog(0xFF00FF, 200, 100);
    EXPECT_EQ(dlg->GetWidth(), 210);
    EXPECT_EQ(dlg->GetHeight(), 135);
    PlaneObject* title = dlg->GetTitlePlane();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetWidth(), 200);
    EXPECT_EQ(title->GetHeight(), 30);
    EXPECT_EQ(title->GetLeft(), dlg->GetLeft() + 5);
    EXPECT_EQ(title->GetTop(), dlg->GetTop());
    EXPECT_GT(title->GetZ(), dlg->GetZ());
}

TEST_F(StandDlgTest, TheKeyColourLeavesTheClientAreaClearAndAnotherColourFillsIt) {
    const struct {
        uint32_t colour;
        bool filled;
    } cases[] = {{0xFF00FF, false}, {0x3070D0, true}};
    for (const auto& c : cases) {
        CQoStandDlg* dlg = MakeDialog(c.colour, 200, 100);
        // 80 below the top is inside the client area, which runs from 30 to 130.
        const int32_t x = int32_t(dlg->GetX()), y = int32_t(dlg->GetTop()) + 80;
        EXPECT_EQ(Near(ShownAt(x, y), c.colour), c.filled) << std::hex << c.colour;
        // The border is the skin's everywhere.
        EXPECT_TRUE(Near(ShownAt(int32_t(dlg->GetLeft()) + 2, y), kSkinColour & 0xFFFFFF));
        // Both cases put their dialog in the same place, so the first is taken off before the
        // second is sampled.
        dlg->Hide();
        dlg->Update();
    }
}

TEST_F(StandDlgTest, ANewSkinKeepsTheOuterSizeAndTheClientSizeFollowsItsBorders) {
    CQoStandDlg* dlg = MakeDialog(0x3070D0, 200, 100);
    AddPainted("thin", 60, 60, 1, [](int32_t, int32_t x, int32_t y) -> uint32_t {
        const bool hole = x >= 2 && x < 58 && y >= 10 && y < 58;
        // The hole is where the top byte, the alpha, is 0; it leaves borders of 2 at the left,
        // right and bottom and 10 at the top.
        return hole ? 0 : 0xFF000000;
    });
    dlg->SetSkin(Picture("thin"));
    EXPECT_EQ(dlg->GetOuterRect(), (DlgRect{0, 0, 210, 135}));
    // The outer 210 x 135 less the new borders: right 210 - 2 = 208, bottom 135 - 2 = 133.
    EXPECT_EQ(dlg->GetContentRect(), (DlgRect{2, 10, 208, 133}));
    EXPECT_EQ(dlg->GetWidth(), 210);
}

TEST_F(StandDlgTest, TheClientPlaneIsMadeOverTheClientAreaAndReplacedByAGivenOne) {
    CQoStandDlg* dlg = MakeDialog(0xFF00FF, 200, 100);
    PlaneObject* client = dlg->GetExtraPlane();
    ASSERT_NE(client, nullptr);
    // Asking again returns the same plane rather than making another.
    EXPECT_EQ(dlg->GetExtraPlane(), client);
    EXPECT_EQ(client->GetWidth(), 200);
    EXPECT_EQ(client->GetHeight(), 100);
    EXPECT_EQ(client->GetLeft(), dlg->GetLeft() + 5);
    EXPECT_EQ(client->GetTop(), dlg->GetTop() + 30);
    // The id is kept because the plane is destroyed by the replacement, after which the pointer
    // must not be used.
    const uint32_t oldId = client->GetId();
    PlaneObject* given = dlg->CreatePlane(50, 20, 0xFF00FF);
    dlg->SetExtraPlane(given);
    EXPECT_EQ(dlg->GetExtraPlane(), given);
    EXPECT_EQ(engine.Objects().GetObject(oldId), nullptr);
    EXPECT_GT(given->GetZ(), dlg->GetZ());
    // The given plane was never shown by the test; SetExtraPlane makes it visible and lifts it
    // above the dialog.
    EXPECT_TRUE(given->IsVisible());
}

}  // namespace
