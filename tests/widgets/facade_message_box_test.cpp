// The facade's message box and details box, built through the factory the
// widget library registers with the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DialogBoxFactory.h"
#include "widgets/QoDialogBox.h"
#include "widgets/WidgetFixtures.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

// Opens message boxes and the details box through the facade and checks the parts they are made
// of, their places and the codes they send. Recording stands in for the registered factory: it
// passes each call on to the one saved in g_widgetFactory and keeps the returned parts in g_made,
// where the tests find the box opened last. SetUp saves the real factory before it installs
// Recording, and TearDown puts it back. Clicks and elapsed time are simulated, and answers are
// read from the codes the owner records.
constexpr uint32_t kOk = 80000801, kCancel = 80000802;

// The widget library's factory, with the parts of the last box it made kept
// for the test to look at.
DialogBoxFactory g_widgetFactory = nullptr;
// Holds plain pointers into the latest box, replaced by each new one. They must not be followed
// once that box may have been deleted.
DialogBoxParts g_made;

// Has the factory's own signature, because SetDialogBoxFactory takes it in place of the real one.
DialogBoxParts Recording(CClassSenior& owner, int32_t width, int32_t height, const GameEvent* ok,
                         const GameEvent* cancel, int32_t seconds) {
    g_made = g_widgetFactory(owner, width, height, ok, cancel, seconds);
    return g_made;
}

class FacadeMessageBoxTest : public WidgetTest {
protected:
    // The order matters: the library's factory is registered, then read, then replaced. Were
    // Recording installed before the read, g_widgetFactory would point to Recording itself and the
    // first box would recurse without end.
    void SetUp() override {
        RegisterDialogBoxFactory();
        g_widgetFactory = GetDialogBoxFactory();
        SetDialogBoxFactory(Recording);
        g_made = {};
    }
    void TearDown() override { SetDialogBoxFactory(g_widgetFactory); }

    // The height the box gives its text at `width` (the box's font).
    int32_t TextHeight(const std::vector<std::string>& lines, int32_t width) {
        // A throwaway plane with the box's font and margins wraps text as the box does. Every line
        // is measured separately and the heights are added up, so an empty line contributes
        // whatever MeasureText gives for it.
        PlaneObject* probe = root->CreatePlane(10, 10, 0xFF00FF);
        probe->SetFont(15, 400, "宋体");
        probe->SetTextMargins(10, 10);
        int32_t height = 0;
        for (const std::string& line : lines) {
            height += probe->MeasureText(line, width);
        }
        root->DeleteObject(probe, false);
        return height;
    }

    // These initialisers run while the fixture is constructed, so the base class must already have
    // made owner by then, not in its SetUp.
    GameEvent okEvent = MakeGameEvent(owner->GetId(), kOk);
    GameEvent cancelEvent = MakeGameEvent(owner->GetId(), kCancel);
};

TEST_F(FacadeMessageBoxTest, WithoutAFactoryNoBoxIsMade) {
    SetDialogBoxFactory(nullptr);
    // Comparing the object count shows that neither call leaves a half-built box behind when there
    // is no factory.
    const uint32_t before = engine.Objects().GetObjectCount();
    EXPECT_EQ(root->MessageBox("text", &okEvent, nullptr, 0), 0);
    root->ShowSystemDetails();
    EXPECT_EQ(engine.Objects().GetObjectCount(), before);
}

// Width 200 while the text fits, else wider by 50 until the box is no taller
// than wide or 500 wide; line feeds end lines, an empty line counts.
TEST_F(FacadeMessageBoxTest, TheBoxIsSizedToItsLines) {
    const std::string longLine(300, 'w');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A line feed at the very end closes its line and adds no empty one, whereas two in a row in
    // the middle do, so "first\n\nthird" counts as three lines.
    const std::vector<Case> cases = {
        {"short", {"short"}},
        {"first\n\nthird", {"first", "", "third"}},
        {"ends in a feed\n", {"ends in a feed"}},
        {longLine, {longLine}},
        {std::string(2000, 'm'), {std::string(2000, 'm')}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(root->MessageBox(c.text.c_str(), &okEvent, nullptr, 0), 0) << c.text;
        ASSERT_NE(g_made.plane, nullptr);
        // Works out the expected size independently of the box. Say the text is 150 high at width
        // 200: h is 220, more than 200, so w becomes 250 and the text is measured again. Equal
        // sides end the loop, and so does a width of 500, even if the box is still taller.
        int32_t w = 200;
        int32_t h = 70 + TextHeight(c.lines, w);
        while (w < h && w < 500) {
            w += 50;
            h = 70 + TextHeight(c.lines, w);
        }
        EXPECT_EQ(g_made.plane->GetCanvasWidth(), w) << c.text;
        EXPECT_EQ(g_made.plane->GetCanvasHeight(), h) << c.text;
        EXPECT_EQ(g_made.box->GetZ(), 100000.0);
        EXPECT_EQ(g_made.box->GetX(), 200);
        EXPECT_EQ(g_made.box->GetY(), 150);
    }
    // g_made still holds the last case here, the 2000 characters that need the full width.
    EXPECT_EQ(g_made.plane->GetCanvasWidth(), 500);  // the widest
}

TEST_F(FacadeMessageBoxTest, ButtonsSitInARowNearTheBottomAndOkAnswers) {
    ASSERT_NE(root->MessageBox("two buttons and a countdown", &okEvent, &cancelEvent, 5), 0);
    PlaneObject* plane = g_made.plane;
    PObject* ok = g_made.okButton;
    PObject* cancel = g_made.cancelButton;
    PlaneObject* countdown = g_made.countdown;
    ASSERT_TRUE(ok != nullptr && cancel != nullptr && countdown != nullptr);
    // GetY is the centre, so half the height reaches the bottom edge and the row lies 20 above it.
    // For a plane 120 high that is 60 - 20 = 40 below the centre.
    const double row = plane->GetY() + plane->GetCanvasHeight() / 2 - 20;
    // Each button's near edge is 10 from the plane's centre line, which leaves a gap of 20 between
    // the two.
    EXPECT_EQ(ok->GetX(), plane->GetX() - ok->GetWidth() / 2 - 10);
    EXPECT_EQ(cancel->GetX(), plane->GetX() + cancel->GetWidth() / 2 + 10);
    EXPECT_EQ(ok->GetY(), row);
    EXPECT_EQ(cancel->GetY(), row);
    EXPECT_EQ(countdown->GetX(), plane->GetRight() - 10);
    // The countdown's bottom edge rests on the top edge of the OK button, so it stands above the
    // row here.
    EXPECT_EQ(countdown->GetY(), ok->GetY() - ok->GetHeight() / 2 - countdown->GetHeight() / 2);
    RunFor(400);  // faded in
    ClickAt(int32_t(ok->GetX()), int32_t(ok->GetY()));
    RunFor(600);
    EXPECT_EQ(owner->Codes(), (Codes{kOk}));
}

TEST_F(FacadeMessageBoxTest, ALoneButtonIsCentredInTheRow) {
    struct Case {
        bool ok;
        bool cancel;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        ASSERT_NE(root->MessageBox("one button", c.ok ? &okEvent : nullptr,
                                   c.cancel ? &cancelEvent : nullptr, 3),
                  0);
        PObject* button = c.ok ? g_made.okButton : g_made.cancelButton;
        ASSERT_NE(button, nullptr);
        const double row = g_made.plane->GetY() + g_made.plane->GetCanvasHeight() / 2 - 20;
        EXPECT_EQ(button->GetX(), g_made.plane->GetX());
        EXPECT_EQ(button->GetY(), row);
        ASSERT_NE(g_made.countdown, nullptr);
        // With a lone button the countdown moves down into the button row instead of standing
        // above it.
        EXPECT_EQ(g_made.countdown->GetY(), row);
        EXPECT_EQ(g_made.countdown->GetX(),
                  c.ok ? g_made.plane->GetRight() - 10
                       : g_made.plane->GetX() + g_made.countdown->GetHeight() / 2);
    }
}

TEST_F(FacadeMessageBoxTest, TheCountdownAnswersCancel) {
    ASSERT_NE(root->MessageBox("counting", &okEvent, &cancelEvent, 2), 0);
    // Nothing is clicked: the 2-second limit runs out within these 3.5 seconds and the box sends
    // the cancel event by itself.
    RunFor(3500);
    EXPECT_EQ(owner->Codes(), (Codes{kCancel}));
}

// The box outlives neither its creator's deletion nor its answer's target
// harmfully: a click after either is safe.
TEST_F(FacadeMessageBoxTest, ABoxWhoseOwnerGoesAwayIsSafe) {
    // The first round deletes the object that opened the box, the second the object its answer is
    // addressed to.
    for (bool deleteCreator : {true, false}) {
        auto* creator = Add<CLumarexGui>();
        auto* target = Add<Recorder>();
        const GameEvent answer = MakeGameEvent(target->GetId(), kOk);
        ASSERT_NE(creator->MessageBox("owner goes", &answer, nullptr, 0), 0);
        // The position is copied now because the button may no longer exist after the deletion.
        const double x = g_made.okButton->GetX();
        const double y = g_made.okButton->GetY();
        RunFor(400);
        // The cast gives both branches of the conditional one common type.
        root->DeleteObject(deleteCreator ? static_cast<PObject*>(creator) : target, false);
        RunFor(100);
        ClickAt(int32_t(x), int32_t(y));
        RunFor(600);
        if (deleteCreator) {
            // Either outcome is accepted: the box went with its creator and sends nothing, or it
            // stayed and answers once.
            EXPECT_LE(target->Codes().size(), 1u);
            root->DeleteObject(target, false);
        } else {
            root->DeleteObject(creator, false);
        }
        RunFor(100);
    }
}

TEST_F(FacadeMessageBoxTest, DetailsBoxShowsTheFiguresOnGreen) {
    root->ShowSystemDetails();
    ASSERT_NE(g_made.box, nullptr);
    EXPECT_EQ(g_made.okButton, nullptr);
    EXPECT_EQ(g_made.cancelButton, nullptr);
    EXPECT_EQ(g_made.countdown, nullptr);
    EXPECT_EQ(g_made.plane->GetCanvasWidth(), 300);
    EXPECT_EQ(g_made.plane->GetCanvasHeight(), 200);
    EXPECT_EQ(g_made.box->GetX(), 200);
    // The colours are compared exactly, so the box has to finish fading in first.
    RunFor(400);
    // The fill (0x8000, green) off the text, and white text on it.
    EXPECT_EQ(ShownAt(200, 240), 0x008000u);
    // Counting white pixels proves that text was drawn without tying the test to the figures
    // themselves.
    EXPECT_GT(CountShown(60, 70, 200, 150, 0xFFFFFF), 50);
}

}  // namespace
