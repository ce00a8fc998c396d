/*
 * Checks how a CLumarexGui passes calls on to the object set as its body, and how it answers for
 * itself when it has none. Each test works on a Shell that the fixture has already added to the
 * engine's object module, gives it plane objects as bodies under different link flags, and
 * compares what the shell reports with what the body holds. Calls written with PObject:: go round
 * the forwarding and look at the shell's own state.
 */
#include "engine/LumarexGui.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ObjectModule.h"
#include "engine/PlaneObject.h"
#include "support/EngineHarness.h"

namespace {

using namespace Lumarex;
using testing_support::EngineHarness;

class Shell : public CLumarexGui {
public:
    int OnEvent(GameEvent* event) override {
        // Copies the event, so a test can still read it once the call that delivered it has
        // returned.
        heard.push_back(*event);
        // The enable test expects this same 7 from Enable, which shows that the handler's answer
        // is passed back.
        return 7;
    }
    std::vector<GameEvent> heard;
};

class GuiTest : public testing::Test {
protected:
    GuiTest() { engine.Objects().AddObject(shell, nullptr); }
    PlaneObject* Plane(int32_t w, int32_t h) {
        return engine.Objects().CreatePlaneObject(w, h, 0xFFFFFF, nullptr);
    }
    EngineHarness engine;
    // Created before the constructor body runs, which then hands it to the object module.
    Shell* shell = new Shell();
};

TEST_F(GuiTest, WithoutABodyTheShellAnswersForItself) {
    shell->SetSize(30, 10);
    shell->MoveTo(50, 60);
    EXPECT_EQ(shell->GetBody(), shell);
    EXPECT_EQ(shell->GetX(), 50);
    EXPECT_EQ(shell->GetWidth(), 30);
    EXPECT_EQ(shell->GetType(), 4);
    shell->OrFlags(LUMAREX_OBJ_SELECTABLE);
    EXPECT_TRUE(shell->GetFlags() & LUMAREX_OBJ_SELECTABLE);
}

TEST_F(GuiTest, GettersFollowTheBodyByTheLinkItHas) {
    PlaneObject* body = Plane(40, 20);
    body->MoveTo(100, 80);
    shell->SetBody(body, LUMAREX_LINK_FULL_FOLLOW);
    EXPECT_EQ(shell->GetBody(), body);
    EXPECT_TRUE(shell->PObject::GetFlags() & LUMAREX_OBJ_DISABLED);
    EXPECT_EQ(shell->GetLinkFlags(body->GetId()),
              LUMAREX_LINK_FULL_FOLLOW | LUMAREX_LINK_SUBSCRIPTIONS);
    // The shell took the body's place: moves and depth land exactly.
    shell->MoveTo(10, 20);
    shell->SetZ(5.5);
    EXPECT_EQ(body->GetX(), 10);
    EXPECT_EQ(body->GetY(), 20);
    EXPECT_EQ(body->GetZ(), 5.5);
    // The position is the centre: 10 less half of the body's width of 40 gives -10.
    EXPECT_EQ(shell->GetLeft(), -10);
    EXPECT_TRUE(shell->HitTest(10, 20));

    // Linked for moves only: the position is the body's, the size the shell's.
    Shell* other = new Shell();
    engine.Objects().AddObject(other, nullptr);
    PlaneObject* small = Plane(8, 8);
    other->SetBody(small, LUMAREX_LINK_MOVE);
    other->PObject::SetSize(50, 50);
    other->MoveTo(300, 300);
    EXPECT_EQ(other->GetX(), 300);
    EXPECT_EQ(other->GetWidth(), 50);
    // Both sources meet here: the body's x of 300 less half of the shell's own width of 50.
    EXPECT_EQ(other->GetLeft(), 275);
}

TEST_F(GuiTest, StructuralCallsGoToTheBodyAndASecondBodyReplacesTheFirst) {
    PlaneObject* first = Plane(10, 10);
    PlaneObject* second = Plane(10, 10);
    PlaneObject* part = Plane(4, 4);
    shell->SetBody(first, LUMAREX_LINK_FULL_FOLLOW);
    shell->AddChild(part, 0x8000);
    EXPECT_TRUE(first->HasChild(part->GetId()));
    EXPECT_EQ(shell->GetLinkFlags(part->GetId()), 0x8000u);
    shell->EnableInput(true);
    EXPECT_TRUE(first->IsInputEnabled());
    shell->SetBody(second, LUMAREX_LINK_FULL_FOLLOW);
    EXPECT_FALSE(shell->HasChild(first->GetId()));
    EXPECT_TRUE(shell->HasChild(second->GetId()));
    // The part hangs on the first body, so it does not add to the shell's count.
    EXPECT_EQ(shell->ChildCount(), 1u);
}

TEST_F(GuiTest, EnableSwitchesTheBodyAndTellsTheShellAtOnce) {
    PlaneObject* body = Plane(10, 10);
    shell->SetBody(body, LUMAREX_LINK_FULL_FOLLOW);
    body->EnableInput(true);
    // No tick runs between this call and the checks, so the event must arrive inside Enable
    // itself.
    EXPECT_EQ(shell->Enable(false), 7);
    EXPECT_FALSE(body->IsInputEnabled());
    ASSERT_EQ(shell->heard.size(), 1u);
    EXPECT_EQ(shell->heard[0].code, LUMAREX_EVENT_DISABLED);
    EXPECT_EQ(shell->heard[0].target, shell->GetId());
    shell->Enable(true);
    EXPECT_EQ(shell->heard.back().code, LUMAREX_EVENT_ENABLED);
    EXPECT_TRUE(body->IsInputEnabled());
}

TEST_F(GuiTest, ABodyDeletedOnItsOwnIsForgotten) {
    PlaneObject* body = Plane(10, 10);
    shell->SetBody(body, LUMAREX_LINK_MOVE);
    engine.Objects().DeleteObject(body->GetId());
    EXPECT_EQ(shell->GetBody(), shell);
    shell->EnableInput(true);
    EXPECT_TRUE(shell->PObject::IsInputEnabled());
}

}  // namespace
