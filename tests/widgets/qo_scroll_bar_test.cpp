/*
 * Checks the scroll bar's arithmetic between scroll position and thumb place, its drag and track
 * presses, its end buttons and its skins. MakeBar centres a bar on a fixed point and names the
 * recording owner as its receiver; tests set a range, drive the pointer, and compare the thumb's
 * edges with the values the owner hears. The worked numbers mostly use a track of 100, a view of
 * 50 and a content of 200, which give a thumb of 25 and a travel of 75 pixels for positions 0 to
 * 150.
 */
#include "widgets/QoScrollBar.h"

#include <gtest/gtest.h>

#include "widgets/WidgetFixtures.h"
#include "widgets/WidgetSupport.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

class ScrollBarTest : public WidgetTest {
protected:
    // A vertical 16 x 100 track centred on (300, 150): from y 100 to 200.
    CQoScrollBar* MakeBar() {
        auto* bar = Add<CQoScrollBar>();
        bar->Create(owner->GetId(), 16, 100, true, 7);
        bar->MoveTo(300, 150);
        bar->Show();
        bar->Update();
        return bar;
    }
    // Values of the newest event: position, view and content, in that order. At least one event
    // must have been heard, because back() on an empty container is undefined.
    const std::vector<double>& LastValues() { return owner->Heard_().back().values; }
};

TEST_F(ScrollBarTest, TheThumbShowsTheViewAgainstTheContent) {
    CQoScrollBar* bar = MakeBar();
    EXPECT_EQ(bar->GetExtra(), 7);
    struct Case {
        double position, view, content, minimum;
        double length, top, keptPosition;
    };
    // The length is track x view / content, raised to the minimum and then cut to the track: 100 x
    // 50 / 200 = 25, while 100 x 1 / 1000 = 0.1 becomes 15. With no content beyond the view, the
    // position drops to 0.
    const Case cases[] = {
        {0, 50, 200, 15, 25, 101, 0},      // the top stays one pixel inside
        {75, 50, 200, 15, 25, 137.5, 75},  // 100 + 75 x 75 / 150
        {150, 50, 200, 15, 25, 175, 150},  // at the end
        {0, 1, 1000, 15, 15, 101, 0},      // never shorter than the minimum
        {30, 200, 200, 15, 100, 100, 0},   // view = content: the whole track
        {30, 300, 200, 15, 100, 100, 0},   // view beyond the content
        {10, 50, 200, 150, 100, 100, 10},  // a minimum beyond the track
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.view << " " << c.content);
        // The minimum goes in before the range, so that the thumb laid out by SetRange already
        // respects it.
        bar->SetMinThumbLength(c.minimum);
        bar->SetRange(c.position, c.view, c.content, 0);
        EXPECT_EQ(bar->GetThumbLength(), c.length);
        EXPECT_DOUBLE_EQ(bar->GetThumb()->GetTop(), c.top);
        EXPECT_LE(bar->GetThumb()->GetBottom(), 200);
        EXPECT_EQ(bar->GetPosition(), c.keptPosition);
    }
    // Content 0 changes nothing.
    bar->SetMinThumbLength(15);
    bar->SetRange(0, 50, 200, 4);
    // The call is ignored as a whole: the step stays 4 instead of becoming 8, and the thumb keeps
    // its length.
    bar->SetRange(10, 10, 0, 8);
    EXPECT_EQ(bar->GetThumbLength(), 25);
    EXPECT_EQ(bar->GetStep(), 4);
}

TEST_F(ScrollBarTest, DraggingPastTheEndAndPressingNearItStopAtTheLastPosition) {
    CQoScrollBar* bar = MakeBar();
    bar->SetRange(0, 50, 200, 10);
    MoveMouse(300, 113);
    Press(300, 113);
    MoveMouse(300, 160, 1);
    ASSERT_FALSE(owner->Heard_().empty());
    EXPECT_EQ(owner->Heard_().back().code, LUMAREX_EVENT_SCROLL_POS);
    // The thumb's top was 101 and the pointer moved 47 down, so the top is 148, and 48 pixels of
    // travel x 150 / 75 give position 96.
    EXPECT_DOUBLE_EQ(LastValues()[0], (101 + 47 - 100) * 150.0 / 75);
    // The pointer is now 86 below the press, which would put the top at 187; it is held at 175,
    // the last position.
    MoveMouse(300, 199, 1);
    EXPECT_EQ(LastValues(), (std::vector<double>{150, 50, 200}));
    EXPECT_EQ(bar->GetThumb()->GetBottom(), 200);
    Release(300, 199);

    // Back to position 0, so the thumb covers 101 to 126 again. Left at the end it would lie under
    // y 198, and the click would land on the thumb instead of the track.
    bar->SetRange(0, 50, 200, 10);
    owner->Clear();
    ClickAt(300, 198);  // on the track below the thumb
    ASSERT_EQ(owner->Count(LUMAREX_EVENT_SCROLL_POS), 1u);
    // A track press scales by the whole content, not by the travel: 98 x 200 / 100 = 196, limited
    // to 150.
    EXPECT_EQ(LastValues(), (std::vector<double>{150, 50, 200}));
    ClickAt(300, 150);
    EXPECT_EQ(LastValues()[0], 100);  // 50 x 200 / 100
}

TEST_F(ScrollBarTest, AZeroRangeDragKeepsThePositionAtZero) {
    CQoScrollBar* bar = MakeBar();
    bar->SetRange(0, 200, 200, 10);
    MoveMouse(300, 150);
    Press(300, 150);
    // The thumb fills the track, so there is no travel to divide by; the drag still reports, with
    // position 0.
    MoveMouse(300, 170, 1);
    ASSERT_EQ(owner->Count(LUMAREX_EVENT_SCROLL_POS), 1u);
    EXPECT_EQ(LastValues(), (std::vector<double>{0, 200, 200}));
    EXPECT_EQ(bar->GetThumb()->GetTop(), 100);
}

TEST_F(ScrollBarTest, EndButtonsSitAtTheTrackEndsAndScrollTheOwner) {
    AddPicture("up", 16, 20, {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00});
    AddPicture("down", 16, 20, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000});
    CQoScrollBar* bar = MakeBar();
    bar->SetRange(0, 50, 200, 10);
    bar->CreateUpButton(Picture("up"));
    bar->CreateDownButton(Picture("down"));
    bar->CreateLeftButton(Picture("up"));  // not on a vertical bar
    ASSERT_NE(bar->GetFirstButton(), nullptr);
    EXPECT_EQ(bar->GetFirstButton()->GetBottom(), 100);
    EXPECT_EQ(bar->GetSecondButton()->GetTop(), 200);
    // The track of 100 plus two buttons of 20. They cover y 80 to 100 and 200 to 220, hence the
    // clicks at 90 and 210.
    EXPECT_EQ(bar->GetTotalLength(), 140);
    EXPECT_EQ(ShownAt(300, 90), 0x00FF00u);
    ClickAt(300, 90);
    ClickAt(300, 210);
    EXPECT_EQ(owner->Codes(), (Codes{LUMAREX_EVENT_SCROLL_UP, LUMAREX_EVENT_SCROLL_DOWN}));

    // Scaled to a total of 180, the track is 140 long and the range is applied again.
    bar->ScaleTo(16, 180);
    EXPECT_EQ(bar->GetTrack()->GetHeight(), 140);
    // 140 x 50 / 200 = 35.
    EXPECT_EQ(bar->GetThumbLength(), 35);
    EXPECT_EQ(bar->GetSecondButton()->GetTop(), bar->GetTrack()->GetBottom());
    // The two buttons alone take up the 40.
    bar->ScaleTo(16, 40);  // no room for a track: nothing changes
    EXPECT_EQ(bar->GetTrack()->GetHeight(), 140);
}

TEST_F(ScrollBarTest, SkinsDrawTheTrackAndTheThumbStates) {
    AddPicture("track", 16, 30, {0x303030});
    AddPicture("thumb", 12, 30, {0x0000FF, 0x00FFFF, 0xFFFFFF});
    CQoScrollBar* bar = MakeBar();
    bar->SetTrackSkin(Picture("track"));
    bar->SetThumbSkin(Picture("thumb"));
    bar->SetRange(0, 50, 200, 10);
    EXPECT_EQ(bar->GetThumb()->GetWidth(), 12);
    // y 190 is below the thumb, which ends at 126, so the track's skin shows there.
    EXPECT_EQ(ShownAt(300, 190), 0x303030u);
    EXPECT_TRUE(Near(ShownAt(300, 113), 0x0000FF));
    MoveMouse(300, 113);
    EXPECT_TRUE(Near(ShownAt(300, 113), 0x00FFFF));
    Press(300, 113);
    EXPECT_TRUE(Near(ShownAt(300, 113), 0xFFFFFF));
    Release(300, 113);
    EXPECT_TRUE(Near(ShownAt(300, 113), 0x00FFFF));
    MoveMouse(100, 100);
    EXPECT_TRUE(Near(ShownAt(300, 113), 0x0000FF));
}

}  // namespace
