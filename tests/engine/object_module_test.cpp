/*
 * Drives the object module through a test engine: objects are created, moved, hidden or deleted,
 * and the tests read back the drawing order, hit tests, dirty rectangles and the render batches
 * sent out. A change of place, depth or visibility takes effect with the object's Update(), which
 * also marks the area it touches as dirty. The next module tick turns the dirty area into a batch
 * and empties it. Most tests about drawing therefore tick once and clear the batches first, so
 * that only the change under test is left. Objects live in world coordinates, while hit tests and
 * batches use window coordinates, which start at the view's left and top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/AppMainWindow.h"
#include "engine/BITObject.h"
#include "engine/Geometry.h"
#include "engine/ObjectModule.h"
#include "engine/PlaneObject.h"
#include "support/EngineHarness.h"

namespace {

using namespace Lumarex;
using testing_support::EngineHarness;

// A shown, input-enabled plane of w x h centred on (x, y).
PlaneObject* Place(ObjectModule& m, double x, double y, int w = 20, int h = 20) {
    PlaneObject* p = m.CreatePlaneObject(w, h, 0xFFFFFF, nullptr);
    p->MoveTo(x, y);
    p->Show();
    p->EnableInput(true);
    // Comes last, so that position and visibility are already in the render list when the caller
    // gets the plane. It also leaves a dirty area behind, which many tests flush with a tick.
    p->Update();
    return p;
}

// Used inside EXPECT_TRUE and not through EXPECT_EQ, whose templates look for operators in the
// rectangle's own namespace and would not find this one.
bool operator==(const RasterRect& a, const RasterRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ObjectModule, IdsAndDepthsFollowRegistration) {
    EngineHarness engine;
    ObjectModule& m = engine.Objects();
    PlaneObject* a = Place(m, 100, 100);
    PlaneObject* b = Place(m, 105, 100);
    EXPECT_EQ(b->GetId(), a->GetId() + 1);
    // The starting depth is the id minus 10000, so each new object lies one above the one before.
    EXPECT_EQ(a->GetZ(), a->GetId() - 10000.0);
    EXPECT_EQ(b->GetZ(), a->GetZ() + 1);
    // Both planes cover x 102: a spans 90 to 110 and b 95 to 115. The hit is thus decided by depth
    // alone.
    EXPECT_EQ(m.HitTest(102, 100), b) << "the later one lies above";
    EXPECT_EQ(m.RenderIndexOf(a->GetId()), 0);
    EXPECT_EQ(m.RenderIndexOf(b->GetId()), 1);
    // Equal layer and z: the lower id is drawn first and wins the hit.
    b->SetZ(a->GetZ());
    b->Update();
    EXPECT_EQ(m.HitTest(102, 100), a);
    EXPECT_EQ(m.RenderIndexOf(a->GetId()), 0);
    EXPECT_EQ(m.IsRenderListSorted(), 1);
    // Creating the plane has already registered it. A second registration is refused with 0.
    EXPECT_EQ(m.AddObject(a, nullptr), 0) << "registered once only";
}

TEST(ObjectModule, TopLayerWinsWhateverTheDepth) {
    EngineHarness engine;
    ObjectModule& m = engine.Objects();
    PlaneObject* top = Place(m, 100, 100);
    PlaneObject* high = Place(m, 100, 100);
    top->MakeTopLayer();
    top->Update();
    // Far above any starting depth, yet the top layer still wins, because layers are compared
    // before z.
    high->SetZ(999000);
    high->Update();
    EXPECT_EQ(m.HitTest(100, 100), top);
    EXPECT_EQ(m.RenderIndexOf(top->GetId()), 1) << "drawn last";
    // Objects that take no input, are disabled or are not drawn are passed over.
    top->EnableInput(false);
    EXPECT_EQ(m.HitTest(100, 100), high);
    // The input and disabled settings count at once, so no Update() follows them. Hide() further
    // down changes the render list and does need one.
    high->OrFlags(LUMAREX_OBJ_DISABLED);
    EXPECT_EQ(m.HitTest(100, 100), nullptr);
    high->ClearFlags(LUMAREX_OBJ_DISABLED);
    high->Hide();
    high->Update();
    EXPECT_EQ(m.RenderIndexOf(high->GetId()), -1);
    EXPECT_EQ(m.HitTest(100, 100), nullptr);
    // In layer 0 an object must lie above the hit threshold.
    high->Show();
    high->SetZ(-5);
    high->Update();
    // The object lies at -5: with a threshold of 0 it is too low to be hit, with -10 it is above
    // and is found.
    m.SetHitZThreshold(0);
    EXPECT_EQ(m.HitTest(100, 100), nullptr);
    m.SetHitZThreshold(-10);
    EXPECT_EQ(m.HitTest(100, 100), high);
}

// With an odd view width the centre and the left edge agree: the view's
// left is centre - (w + 1) / 2, and render items and hit tests both use it.
TEST(ObjectModule, OddWidthViewAgreesInRenderAndHitTest) {
    // Width 801 gives a left edge of 400 - 401 = -1, width 800 gives 400 - 400 = 0, and width 1
    // gives 0 - 1 = -1. The odd widths are the ones where different rounding would shift by a
    // pixel.
    for (int width : {801, 800, 1}) {
        SCOPED_TRACE(width);
        EngineHarness engine(width, 601);
        ObjectModule& m = engine.Objects();
        RasterRect view;
        m.GetViewRect(view);
        EXPECT_EQ(view.left, width / 2 - (width + 1) / 2);
        EXPECT_EQ(view.right - view.left, width);
        PlaneObject* p = Place(m, 0, 0, 10, 10);
        engine.NextModuleTick();
        ASSERT_FALSE(engine.Batches().empty());
        const RenderItem& item = engine.LastBatch().items.at(0);
        // The object's centre is at world x 0, so at width 801 it is drawn at window x 1. The hit
        // test must turn that 1 back into world 0.
        EXPECT_EQ(item.geometry.x, 0.0 - view.left);
        // The item's window position hits the object.
        EXPECT_EQ(m.HitTest(int32_t(item.geometry.x), int32_t(item.geometry.y)), p);
    }
}

TEST(ObjectModule, DirtyRectanglesMerge) {
    struct Case {
        const char* what;
        std::vector<RasterRect> added;
        std::vector<RasterRect> kept;
    };
    // A merged rectangle may cover clean ground: {0,0,10,10} and {0,20,10,30} become {0,0,10,30},
    // which takes in the untouched rows 10 to 20.
    const Case cases[] = {
        {"same columns merge", {{0, 0, 10, 10}, {0, 20, 10, 30}}, {{0, 0, 10, 30}}},
        {"apart stay two", {{0, 0, 10, 10}, {20, 20, 30, 30}}, {{0, 0, 10, 10}, {20, 20, 30, 30}}},
        {"covered one goes", {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
        {"covering one replaces", {{2, 2, 5, 5}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {"outside the view is ignored", {{-50, -50, -40, -40}}, {}},
        {"the first is cut to the view", {{-5, -5, 10, 10}}, {{0, 0, 10, 10}}},
        {"an empty one inside the view is ignored", {{50, 50, 50, 50}}, {}},
        {"an empty one beside a full one leaves it alone",
         {{0, 0, 10, 10}, {40, 0, 40, 10}},
         {{0, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 100 x 100 view starts at (0, 0), so the world bounds of the objects and the kept
        // rectangles can be compared without a shift.
        EngineHarness engine(100, 100);
        ObjectModule& m = engine.Objects();
        // Uses up what is dirty from the start, so the list holds only what the case adds.
        engine.NextModuleTick();
        engine.ClearBatches();
        // Dirty areas through objects of exactly those bounds (angle 0, even sizes).
        std::vector<PObject*> objects;
        for (const RasterRect& r : c.added) {
            PObject* o = m.CreatePObject(nullptr);
            // Turns a rectangle into size and centre: {0,20,10,30} becomes 10 x 10 at (5, 25).
            // Update() then adds exactly these bounds.
            o->ScaleTo(r.right - r.left, r.bottom - r.top);
            o->MoveTo((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
            o->Update();
        }
        // An assertion and not an expectation, since the loop below indexes both lists. The order
        // of the rectangles is compared too.
        ASSERT_EQ(m.DirtyRects().size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_TRUE(m.DirtyRects()[i] == c.kept[i]) << i;
        }
    }
}

TEST(ObjectModule, UpdatesDirtyWhereTheObjectWasAndIs) {
    EngineHarness engine;
    ObjectModule& m = engine.Objects();
    PlaneObject* p = Place(m, 100, 100, 10, 10);
    engine.NextModuleTick();
    engine.ClearBatches();
    // A change of frame or pixels only: the current bounds.
    p->Update();
    ASSERT_EQ(m.DirtyRects().size(), 1u);
    // A plane 10 wide centred on 100 reaches from 95 to 105.
    EXPECT_TRUE(m.DirtyRects()[0] == (RasterRect{95, 95, 105, 105}));
    engine.NextModuleTick();
    // A move: old and new bounds.
    p->MoveTo(200, 100);
    p->Update();
    ASSERT_EQ(m.DirtyRects().size(), 1u) << "same rows: one rectangle";
    // The old bounds end at 105 and the new ones start at 195. The rows are the same, so both
    // become one rectangle from 95 to 205.
    EXPECT_TRUE(m.DirtyRects()[0] == (RasterRect{95, 95, 205, 105}));
    engine.NextModuleTick();
    const testing_support::BatchRecord& batch = engine.LastBatch();
    ASSERT_EQ(batch.rects.size(), 1u);
    ASSERT_EQ(batch.items.size(), 1u);
    EXPECT_EQ(batch.items[0].picture, p->GetPicture());
    // The tick has used up the dirty area. If it stayed, the same region would be drawn again at
    // each tick.
    EXPECT_TRUE(m.DirtyRects().empty());
    // Nothing dirty: nothing is sent.
    engine.ClearBatches();
    engine.Step(6);
    EXPECT_TRUE(engine.Batches().empty());
}

TEST(ObjectModule, BatchHoldsOnlyObjectsMeetingTheDirtyArea) {
    EngineHarness engine;
    ObjectModule& m = engine.Objects();
    PlaneObject* a = Place(m, 100, 100, 10, 10);
    // Reaches from 395 to 405, far from the first plane, so it must be missing from the batch
    // although it is visible.
    Place(m, 400, 400, 10, 10);
    engine.NextModuleTick();
    engine.ClearBatches();
    // Nothing has changed, but Update() still marks the plane's own bounds dirty.
    a->Update();
    engine.NextModuleTick();
    ASSERT_EQ(engine.Batches().size(), 1u);
    ASSERT_EQ(engine.LastBatch().items.size(), 1u);
    EXPECT_EQ(engine.LastBatch().items[0].picture, a->GetPicture());
    // A turned object meets by its turned outline.
    a->SetAngle(45);
    a->Update();
    m.SetFullRedraw(1);
    engine.NextModuleTick();
    EXPECT_EQ(engine.LastBatch().items.size(), 2u) << "full redraw: every picture";
    // A full redraw replaces the dirty rectangles by the whole 800 x 600 view, which is why the
    // distant plane now belongs to the batch.
    EXPECT_TRUE(engine.LastBatch().rects[0] == (RasterRect{0, 0, 800, 600}));
}

TEST(ObjectModule, MinimisedWindowHoldsTheDirtyAreaBack) {
    EngineHarness engine;
    ObjectModule& m = engine.Objects();
    engine.NextModuleTick();
    engine.ClearBatches();
    SetAppMainWnd(42);
    SetAppMainWndIconic(true);
    PlaneObject* p = Place(m, 100, 100, 10, 10);
    // While the window is minimised, ticks send nothing but must keep the dirty area, or the
    // changes made meanwhile would never be drawn.
    engine.Step(6);
    EXPECT_TRUE(engine.Batches().empty());
    p->MoveTo(300, 100);
    p->Update();
    SetAppMainWndIconic(false);
    engine.NextModuleTick();
    ASSERT_EQ(engine.Batches().size(), 1u);
    // Collected over the whole time: the first place, 95 to 105, and the last, 295 to 305, in one
    // rectangle.
    EXPECT_TRUE(engine.LastBatch().rects[0] == (RasterRect{95, 95, 305, 105}));
    // The main window is global state, so it is put back for the tests that follow.
    SetAppMainWnd(0);
}

TEST(ObjectModule, DeletingClearsWhereItWasAndStopsItsAnimations) {
    EngineHarness engine;
    ObjectModule& m = engine.Objects();
    PlaneObject* p = Place(m, 100, 100, 10, 10);
    // Copied out first, because p must not be used once the object is deleted.
    const uint32_t id = p->GetId();
    engine.NextModuleTick();
    engine.ClearBatches();
    m.DeleteObject(id);
    EXPECT_EQ(m.GetObject(id), nullptr);
    // Deleting marks the last bounds dirty by itself. The next batch then has an area but no
    // items, so the spot is redrawn without the object.
    ASSERT_EQ(m.DirtyRects().size(), 1u);
    engine.NextModuleTick();
    EXPECT_TRUE(engine.LastBatch().items.empty());
    // Unknown ids are safe everywhere.
    m.DeleteObject(id);
    m.DeleteObject(12345);
    GameEvent e = MakeGameEvent(id, 80000001);
    EXPECT_EQ(m.SendEvent(&e), 0);
    EXPECT_EQ(m.SendHandleEvent(&e), 0);
    EXPECT_EQ(m.FindSelectableAncestor(id), 0u);
}

TEST(ObjectModule, NamesSelectableAncestorsAndMessages) {
    EngineHarness engine;
    ObjectModule& m = engine.Objects();
    PObject* a = m.CreatePObject(nullptr);
    PObject* b = m.CreatePObject(nullptr);
    PObject* c = m.CreatePObject(nullptr);
    a->SetName("ChatBox");
    b->SetName("ChatBox");
    // Both carry the name, and the one created first is returned. The next line shows that case
    // matters.
    EXPECT_EQ(m.FindObjectByName("ChatBox"), a);
    EXPECT_EQ(m.FindObjectByName("chatbox"), nullptr);
    a->AddChild(b, 0);
    b->AddChild(c, 0);
    // Only the outermost of the chain a, b, c is selectable, so the search from c has to climb
    // past b.
    a->SetSelectable(true);
    EXPECT_EQ(m.FindSelectableAncestor(c->GetId()), a->GetId());
    EXPECT_FALSE(engine.Core().SendMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_UPDATE_OBJECT,
                                           MessageData(c), 0))
        << "handled, yet never reported so";
    // The depths are ids minus 10000, all negative. The 0 is therefore the lowest answer the
    // function gives here, not the depth of an object.
    EXPECT_EQ(m.MaxZOfLayer(0), 0.0) << "all three lie below 0";
    // Goes one above the highest depth in the layer, here 0 + 1.
    c->BringToTop();
    EXPECT_EQ(c->GetZ(), 1.0);
}

TEST(ObjectModule, CreatorsOwnerIsPassedOn) {
    EngineHarness engine;
    ObjectModule& m = engine.Objects();
    PObject* owner = m.CreatePObject(nullptr);
    PObject* creator = m.CreatePObject(nullptr);
    creator->SetOwner(owner);
    PObject* made = m.CreatePObject(creator);
    // The new object gets the creator's owner, not the creator itself.
    EXPECT_EQ(made->GetOwner(), owner);
}

TEST(ObjectModule, ViewCentreMovesTheView) {
    EngineHarness engine(200, 100);
    ObjectModule& m = engine.Objects();
    PlaneObject* p = Place(m, 150, 50, 10, 10);
    m.SetViewCentre(200, 50);
    RasterRect view;
    m.GetViewRect(view);
    // The view is 200 x 100, so a centre of (200, 50) puts its left at 200 - 100 = 100 and its top
    // at 50 - 50 = 0.
    EXPECT_TRUE(view == (RasterRect{100, 0, 300, 100}));
    EXPECT_EQ(m.HitTest(50, 50), p) << "window x 50 is world x 150";
    p->MoveTo(-100, 50);
    p->Update();
    // Being shown is not enough for a render index. World x -100 lies left of the view's edge at
    // 100, so the plane drops out of the list.
    EXPECT_EQ(m.RenderIndexOf(p->GetId()), -1) << "outside the view";
}

}  // namespace

namespace {

// The batch holds exactly the drawn objects that meet one of its rectangles,
// in drawing order, however the module finds them: checked against a plain
// walk over every object for scattered, turned and large objects moving about.
TEST(ObjectModule, BatchItemsAreExactlyTheObjectsMeetingTheDirtyArea) {
    EngineHarness engine(640, 480);
    ObjectModule& m = engine.Objects();
    std::vector<PlaneObject*> planes;
    // A fixed seed, so repeated runs of one build see the same scene and a failing round can be
    // reproduced.
    uint32_t seed = 7;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after short periods, so they are shifted out.
        // The result lies between 0 and range - 1, and range must not be 0.
        return int((seed >> 8) % uint32_t(range));
    };
    for (int i = 0; i < 120; ++i) {
        // Every fortieth plane is 700 wide, more than the 640 of the view, so its centre can be
        // far from an area it covers. The others are 4 to 43 wide.
        const int side = i % 40 == 0 ? 700 : 4 + next(40);
        PlaneObject* p = Place(m, next(700) - 30, next(540) - 30, side, side / 2 + 1);
        if (i % 7 == 0) {
            p->SetAngle(next(360));
            p->Update();
        }
        p->SetLayer(uint32_t(next(3)));
        // The layer affects the drawing order, so the plane is updated again before its render
        // index is used.
        p->Update();
        planes.push_back(p);
    }
    RasterRect view;
    m.GetViewRect(view);
    for (int round = 0; round < 40; ++round) {
        engine.NextModuleTick();
        engine.ClearBatches();
        // One to six changes a round, possibly to the same plane twice. The third also turns its
        // plane, so it happens only in rounds that reach k = 2.
        for (int k = 0; k < 1 + round % 6; ++k) {
            PlaneObject* p = planes[size_t(next(int(planes.size())))];
            p->MoveBy(next(61) - 30, next(61) - 30);
            if (k == 2) {
                p->SetAngle(next(90));
            }
            p->Update();
        }
        engine.NextModuleTick();
        ASSERT_LE(engine.Batches().size(), 1u);
        if (engine.Batches().empty()) {
            continue;  // everything it touched lies outside the view
        }
        const testing_support::BatchRecord& batch = engine.LastBatch();
        std::vector<const CMavPic*> want;
        for (PlaneObject* p : planes) {
            // A negative index means that the plane is not drawn, as when it lies wholly outside
            // the view. Such a plane may not be expected.
            if (m.RenderIndexOf(p->GetId()) < 0) {
                continue;
            }
            ObjectGeometry g;
            p->GetGeometry(g);
            for (const RasterRect& r : batch.rects) {
                // Batch rectangles are in window coordinates and geometry is in world coordinates,
                // so the view's origin is added before they are compared.
                const RasterRect world{r.left + view.left, r.top + view.top, r.right + view.left,
                                       r.bottom + view.top};
                // Tests the turned outline and not its bounding box, so a plane whose empty corner
                // alone meets the area is not wanted.
                if (RectHitsRotatedRect(world, g)) {
                    want.push_back(p->GetPicture());
                    // One meeting rectangle is enough. Without the break a plane touching two of
                    // them would be expected twice.
                    break;
                }
            }
        }
        std::vector<std::pair<int32_t, const CMavPic*>> ordered;
        for (const CMavPic* pic : want) {
            for (PlaneObject* p : planes) {
                if (p->GetPicture() == pic) {
                    ordered.push_back({m.RenderIndexOf(p->GetId()), pic});
                }
            }
        }
        // Pairs compare by render index first, which puts the pictures into drawing order.
        std::sort(ordered.begin(), ordered.end());
        std::vector<const CMavPic*> got;
        for (const RenderItem& item : batch.items) {
            got.push_back(item.picture);
        }
        std::vector<const CMavPic*> expected;
        for (const auto& [index, pic] : ordered) {
            expected.push_back(pic);
        }
        // Comparing the whole lists catches a missing picture, an extra one and a wrong order
        // alike.
        EXPECT_EQ(got, expected) << "round " << round;
    }
}

}  // namespace
