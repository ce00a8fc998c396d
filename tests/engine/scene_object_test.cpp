/*
 * Exercises scene objects from their default state through limits, parent links, hit tests and
 * picture frames, plus the pixel and geometry helpers. An operation on a parent reaches a child
 * according to the flags on their link, so the link tests change the parent and read the result
 * from the child. Only the last test starts an engine; the others use plain locals or call free
 * functions. A test that links locals unlinks them before they go out of scope. Tests that build
 * an image record by hand also release its data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/BITObject.h"
#include "engine/Geometry.h"
#include "engine/ObjectModule.h"
#include "engine/PObject.h"
#include "support/EngineHarness.h"

namespace {

using namespace Lumarex;
using testing_support::EngineHarness;

// An object made without the engine's object module has id 0 and sits far off at -100000 on both
// axes until it is placed.
TEST(SceneObject, NewObjectIsParkedAndHidden) {
    PObject o;
    EXPECT_EQ(o.GetX(), -100000.0);
    EXPECT_EQ(o.GetY(), -100000.0);
    EXPECT_EQ(o.GetAlpha(), 1.0);
    EXPECT_EQ(o.GetLayer(), 0u);
    EXPECT_FALSE(o.IsShown());
    EXPECT_EQ(o.GetId(), 0u);
    EXPECT_EQ(o.GetName(), nullptr);
    EXPECT_EQ(o.GetType(), kTypePObject);
    EXPECT_EQ(BITObject().GetType(), kTypeBITObject);
    ObjectGeometry g;
    o.GetGeometry(g);
    // Pins the struct's size; the follow-mask test below compares whole ObjectGeometry values byte
    // by byte.
    EXPECT_EQ(sizeof g, 88u);
}

TEST(SceneObject, DepthAndLayerLimits) {
    PObject o;
    o.SetZ(999987);
    // 999987 + 5 would be 999992, but the depth stops at 999989.
    o.AddZ(5);
    EXPECT_EQ(o.GetZ(), 999989.0);
    o.SetLayer(2000000);
    EXPECT_EQ(o.GetLayer(), 1000000u);
    PObject child, grandchild;
    o.AddChild(&child, 0);
    child.AddChild(&grandchild, 0);
    // The top layer passes down the whole tree, even through links made with flags 0, so no follow
    // flag is needed for it.
    o.MakeTopLayer();
    for (PObject* p : {&o, &child, &grandchild}) {
        EXPECT_EQ(p->GetLayer(), kTopLayer);
        EXPECT_TRUE(p->GetFlags() & LUMAREX_OBJ_TOP_LAYER);
    }
    // A child linked later under a top-layer parent becomes top-layer too.
    PObject late;
    o.AddChild(&late, 0);
    EXPECT_EQ(late.GetLayer(), kTopLayer);
    o.RemoveAllChildren();
    child.RemoveAllChildren();
}

TEST(SceneObject, NameKeepsTheOldOneForEmptyText) {
    PObject o;
    o.SetName("牌桌");
    o.SetName("");
    o.SetName(nullptr);
    EXPECT_STREQ(o.GetName(), "牌桌");
}

// Which children follow which operation of the parent: each row links one
// child with one flag and checks that exactly the operation it names reaches it.
TEST(SceneObject, FollowMasksReachExactlyTheirChildren) {
    struct Case {
        const char* what;
        uint32_t flag;
    };
    const Case cases[] = {
        {"move", LUMAREX_LINK_MOVE}, {"scale", LUMAREX_LINK_SCALE}, {"alpha", LUMAREX_LINK_ALPHA},
        {"hide", LUMAREX_LINK_HIDE}, {"show", LUMAREX_LINK_SHOW},   {"z", LUMAREX_LINK_Z},
        {"size", LUMAREX_LINK_SIZE}, {"angle", LUMAREX_LINK_ANGLE}, {"input", LUMAREX_LINK_INPUT},
        {"clip", LUMAREX_LINK_CLIP},
    };
    // Ten flags against ten operations give 100 pairs, and the child may change only in the ten
    // where link and operation match. Fresh objects for each pair keep one operation's effect out
    // of the next.
    for (const Case& with : cases) {
        for (const Case& op : cases) {
            SCOPED_TRACE(std::string(op.what) + " on a child linked for " + with.what);
            PObject parent;
            PObject child;
            parent.MoveTo(100, 100);
            parent.ScaleTo(20, 10);
            child.MoveTo(50, 50);
            child.ScaleTo(4, 4);
            // Shown first, so that a parent's Hide has something to change.
            child.Show();
            // Linked only after both objects are placed and sized, so the parent's own setup
            // cannot reach the child.
            parent.AddChild(&child, with.flag);
            ObjectGeometry before;
            child.GetGeometry(before);
            if (op.flag == LUMAREX_LINK_MOVE)
                parent.MoveBy(3, 4);
            if (op.flag == LUMAREX_LINK_SCALE)
                parent.ScaleBy(2, 3);
            if (op.flag == LUMAREX_LINK_ALPHA)
                parent.SetAlpha(0.5);
            if (op.flag == LUMAREX_LINK_HIDE)
                parent.Hide();
            // The child must be hidden for Show to have a visible effect. Hiding it by hand alters
            // its geometry, so the snapshot is corrected to match; otherwise every link type would
            // count as changed.
            if (op.flag == LUMAREX_LINK_SHOW) {
                child.Hide();
                before.shown = 0;
                parent.Show();
            }
            if (op.flag == LUMAREX_LINK_Z)
                parent.AddZ(7);
            if (op.flag == LUMAREX_LINK_SIZE)
                parent.SetSize(9, 9);
            if (op.flag == LUMAREX_LINK_ANGLE)
                parent.RotateBy(90);
            if (op.flag == LUMAREX_LINK_INPUT)
                parent.EnableInput(true);
            if (op.flag == LUMAREX_LINK_CLIP)
                parent.SetClipRect(1, 2, 3, 4);
            ObjectGeometry after;
            child.GetGeometry(after);
            // Comparing the whole struct also catches an operation that leaks into a field it
            // should leave alone, such as a turn moving a child linked only for movement.
            const bool changed = std::memcmp(&before, &after, sizeof before) != 0;
            EXPECT_EQ(changed, with.flag == op.flag);
            parent.RemoveAllChildren();
        }
    }
}

TEST(SceneObject, FollowedOperationsCarryTheirValues) {
    PObject parent, child;
    parent.MoveTo(100, 100);
    parent.ScaleTo(50, 25);
    child.MoveTo(110, 100);
    child.ScaleTo(10, 10);
    parent.AddChild(&child, LUMAREX_LINK_FULL_FOLLOW);
    parent.MoveBy(5, -5);
    EXPECT_EQ(child.GetX(), 115);
    EXPECT_EQ(child.GetY(), 95);
    // The child grows by the parent's ratio, not to its size: 50 x 25 to 100 x 50 is a factor of
    // 2, so 10 x 10 becomes 20 x 20. Its position stays at (115, 95).
    parent.ScaleTo(100, 50);
    EXPECT_EQ(child.GetWidth(), 20);
    EXPECT_EQ(child.GetHeight(), 20);
    // A parent of width 0 hands its new size on as it is.
    PObject flat, follower;
    flat.AddChild(&follower, LUMAREX_LINK_SCALE);
    follower.ScaleTo(10, 10);
    flat.ScaleTo(100, 50);
    EXPECT_EQ(follower.GetWidth(), 100);
    EXPECT_EQ(follower.GetHeight(), 50);
    // A turn of the parent carries the child round its centre.
    parent.RotateBy(90);
    // The parent's centre is (105, 95) and the child lies 10 to its right; a turn of 90 takes that
    // offset from (10, 0) to (0, -10), which gives (105, 85). The child's own angle turns along.
    EXPECT_EQ(child.GetAngle(), 90);
    EXPECT_NEAR(child.GetX(), 105, 1e-3);
    EXPECT_NEAR(child.GetY(), 85, 1e-3);
    parent.RemoveAllChildren();
    flat.RemoveAllChildren();
}

TEST(SceneObject, HideRemembersShownChildrenOnly) {
    PObject parent, shown, hidden;
    shown.Show();
    parent.AddChild(&shown, LUMAREX_LINK_SHOW_HIDE);
    parent.AddChild(&hidden, LUMAREX_LINK_SHOW_HIDE);
    parent.Show();
    parent.Hide();
    EXPECT_FALSE(shown.IsShown());
    // Hide records in the parent's link entry that this child was visible, and the next Show
    // brings it back. Index 0 is the child linked first.
    EXPECT_EQ(parent.GetLinkFlags(0) & LUMAREX_LINK_HIDDEN_MARK, LUMAREX_LINK_HIDDEN_MARK);
    parent.Show();
    EXPECT_TRUE(shown.IsShown());
    EXPECT_FALSE(hidden.IsShown()) << "hidden before the parent's Hide, hidden after its Show";
    parent.RemoveAllChildren();
}

TEST(SceneObject, AddChildTwiceOnlyChangesTheFlags) {
    PObject parent, child;
    // The result is 1 only for a new link. Replacing the flags of an existing link gives 0, just
    // like a refused null, self or ancestor, so 0 alone does not mean that nothing changed.
    EXPECT_EQ(parent.AddChild(&child, LUMAREX_LINK_MOVE), 1);
    EXPECT_EQ(parent.AddChild(&child, LUMAREX_LINK_SCALE), 0);
    EXPECT_EQ(parent.ChildCount(), 1u);
    parent.MoveBy(5, 5);
    EXPECT_EQ(child.GetX(), -100000.0) << "the move flag was replaced";
    EXPECT_EQ(parent.AddChild(nullptr, 0), 0);
    EXPECT_EQ(parent.AddChild(&parent, 0), 0);
    EXPECT_EQ(child.AddChild(&parent, 0), 0) << "an ancestor would make a loop";
    EXPECT_EQ(child.GetParent(), &parent);
    // Linking it elsewhere takes it from the first parent.
    PObject other;
    other.AddChild(&child, 0);
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(child.GetParent(), &other);
    other.RemoveAllChildren();
}

TEST(SceneObject, HitTestOfTurnedObjectsAndClips) {
    PObject o;
    o.MoveTo(100, 100);
    o.ScaleTo(20, 10);
    struct Case {
        double angle;
        double x, y;
        bool hit;
    };
    // Unturned, the 20 x 10 object covers x from 90 up to but not including 110, and y from 95 up
    // to but not including 105. Turned by 90 it is 10 wide and 20 high, so (100, 109) hits and
    // (110, 100) misses.
    const Case cases[] = {
        {0, 100, 100, true},  {0, 90, 95, true},    {0, 110, 100, false},  {0, 89, 100, false},
        {0, 100, 105, false}, {90, 100, 109, true}, {90, 110, 100, false}, {90, 104, 100, true},
    };
    for (const Case& c : cases) {
        o.SetAngle(c.angle);
        EXPECT_EQ(o.HitTest(c.x, c.y), c.hit) << c.angle << " " << c.x << "," << c.y;
    }
    // The local edges: y equal to the height hits, x equal to the width misses.
    PObject turned;
    // The far y edge depends on the angle: the unturned object above misses at (100, 105), while
    // here a point at local y equal to the height hits.
    turned.MoveTo(0.5, 0.5);
    turned.ScaleTo(10, 10);
    turned.SetAngle(180);
    EXPECT_TRUE(turned.HitTest(0, -5)) << "local y = height";
    EXPECT_FALSE(turned.HitTest(-5, 0)) << "local x = width";
    EXPECT_TRUE(turned.HitTest(-4, 0));
    // A clip rectangle also clips hits.
    o.SetAngle(0);
    o.SetClipRect(95, 95, 105, 105);
    EXPECT_TRUE(o.HitTest(100, 100));
    // x 92 is inside the object, which begins at 90, but left of the clip's edge at 95.
    EXPECT_FALSE(o.HitTest(92, 100));
}

// A 2 x 1 picture: left pixel opaque, right one clear.
struct TwoPixelPicture {
    TwoPixelPicture() {
        record.width = 2;
        record.height = 1;
        record.frameCount = 1;
        record.flags = IMAGE_FLAG_ALPHA;
        record.pixelBytes = 8;
        record.pixels = new uint8_t[8]{10, 20, 30, 255, 0, 0, 0, 0};
        record.serial = 7;
        info.serial = 7;
        // Points at the sibling member, so the picture info is usable only while this struct
        // lives.
        info.record = &record;
        info.srcWidth = 2;
        info.srcHeight = 1;
    }
    ~TwoPixelPicture() { FreeImageRecordData(record); }
    ImageRecord record;
    PictureInfo info;
};

TEST(SceneObject, AlphaHitTestAsksThePicture) {
    // Declared before the object, so it is destroyed after it and the record outlives its user.
    TwoPixelPicture pic;
    BITObject o;
    o.SetPicture(pic.info, true);
    o.MoveTo(50, 50);
    o.ScaleTo(20, 10);  // each picture pixel is 10 x 10 on screen
    o.OrFlags(LUMAREX_OBJ_ALPHA_HIT);
    // The object spans x 40 to 60: 42 falls on the opaque left pixel, 55 on the clear right one.
    // Without the flag the rectangle alone decides.
    EXPECT_TRUE(o.HitTest(42, 50));
    EXPECT_FALSE(o.HitTest(55, 50));
    o.ClearFlags(LUMAREX_OBJ_ALPHA_HIT);
    EXPECT_TRUE(o.HitTest(55, 50));
    EXPECT_TRUE(o.GetPicture()->IsValid());
    // Validity rests on the serial in the info matching the record's. The pixel reads below do not
    // depend on it and still return the record's data.
    pic.record.serial = 8;  // freed and reused
    EXPECT_FALSE(o.GetPicture()->IsValid());
    // The bytes 10, 20, 30 are 0x0A, 0x14, 0x1E: the first byte lands highest and alpha is left
    // out.
    EXPECT_EQ(o.GetPicture()->GetPixelColor(0, 0), 0x0A141Eu);
    EXPECT_EQ(o.GetPicture()->GetAlphaAt(1, 0), 0);
    EXPECT_EQ(o.GetPicture()->GetPixelColor(5, 0), 0u) << "outside the frame";
}

TEST(SceneObject, FrameDelaysAndTimes) {
    ImageRecord record;
    record.width = 1;
    record.height = 1;
    record.frameCount = 3;
    record.pixelBytes = 12;
    record.pixels = new uint8_t[12]();
    record.frameDelays = new uint32_t[3]{100, 200, 300};
    record.flags = IMAGE_FLAG_DELAYS;
    PictureInfo info;
    info.record = &record;
    info.srcWidth = info.srcHeight = 1;
    BITObject o;
    o.SetPicture(info, true);
    CMavPic& pic = *o.GetPicture();
    // Frame numbers wrap both ways over the three frames: 4 becomes 1 and -1 becomes 2.
    EXPECT_EQ(pic.GetFrameDelay(4), 200u);
    EXPECT_EQ(pic.GetFrameDelay(-1), 300u);
    // The end frame is excluded and the range wraps: frames 2 and 0 give 300 + 100. Equal ends
    // give 0, not a full round.
    EXPECT_EQ(o.GetDelaySum(2, 1), 400u);
    EXPECT_EQ(o.GetDelaySum(0, 3), 600u);
    EXPECT_EQ(o.GetDelaySum(1, 1), 0u);
    EXPECT_EQ(o.GetTotalDuration(), 600u);
    // One round lasts 600, so 650 leaves 50, which is within the first delay counted from the
    // start frame given as second argument.
    o.FrameAtTime(650, 0);
    EXPECT_EQ(o.GetFrame(), 0);
    o.FrameAtTime(650, 1);
    EXPECT_EQ(o.GetFrame(), 1);
    // 5 wraps to frame 2, and the delay returned is that of the frame now current.
    EXPECT_EQ(o.SetFrame(5), 300u);
    EXPECT_EQ(o.GetFrame(), 2);
    // The mark is set in the record itself, which the test created with only the delay flag.
    EXPECT_TRUE(record.flags & IMAGE_FLAG_CHANGED);
    EXPECT_EQ(o.NextFrame(), 100u);
    EXPECT_EQ(o.GetFrame(), 0);
    FreeImageRecordData(record);
}

TEST(SceneObject, SheetFramesAreAddressedByColumnAndRow) {
    // Four 1 x 1 frames, two per sheet row; each pixel's blue byte is its frame.
    ImageRecord sheet;
    sheet.width = 1;
    sheet.height = 1;
    sheet.frameCount = 4;
    sheet.framesPerRow = 2;
    sheet.pixelBytes = 16;
    sheet.pixels = new uint8_t[16]{0, 0, 0, 255, 1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 0, 0};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(FramePixel(sheet, f, 0, 0)[0], f);
    }
    EXPECT_EQ(FramePixel(sheet, 4, 0, 0), nullptr);
    // The extracted frame has pixels of its own, so both records are freed separately.
    ImageRecord one = ExtractSheetFrame(sheet, 2);
    EXPECT_EQ(one.frameCount, 1);
    EXPECT_EQ(one.framesPerRow, 1);
    ASSERT_NE(one.pixels, nullptr);
    EXPECT_EQ(one.pixels[0], 2);
    FreeImageRecordData(one);
    FreeImageRecordData(sheet);
}

TEST(SceneObject, RotatePointRoundsAndTurnsBothWays) {
    EXPECT_EQ(RotatePoint(10, 0, 0, 0, 0, 1).x, 10);
    // The last argument picks the direction: 1 takes (10, 0) to (0, -10), and 0 brings it back.
    const IntPoint a = RotatePoint(10, 0, 0, 0, 90, 1);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, -10);
    const IntPoint b = RotatePoint(a.x, a.y, 0, 0, 90, 0);
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, 0);
    // 1 is a true crossing, 2 a contact where one segment's end lies on the other, 0 no contact.
    EXPECT_EQ(SegmentsIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}), 1);
    EXPECT_EQ(SegmentsIntersect({0, 0}, {10, 0}, {5, 0}, {5, 5}), 2);
    EXPECT_EQ(SegmentsIntersect({0, 0}, {10, 0}, {0, 1}, {10, 1}), 0);
}

// Owned children go with their parent; others are only unlinked. Deleting
// through the engine or with plain delete leaves nothing behind (ASan).
TEST(SceneObject, DeletingAParentTakesItsOwnedChildren) {
    EngineHarness engine;
    ObjectModule& m = engine.Objects();
    PObject* parent = m.CreatePObject(nullptr);
    PObject* owned = m.CreatePObject(nullptr);
    PObject* linked = m.CreatePObject(nullptr);
    parent->AddChild(owned, LUMAREX_LINK_OWNED);
    parent->AddChild(linked, LUMAREX_LINK_MOVE);
    // Ids are read before the deletion, since the owned child's pointer is no longer usable
    // afterwards while its id can still be looked up.
    const uint32_t ownedId = owned->GetId();
    const uint32_t linkedId = linked->GetId();
    m.DeleteObject(parent->GetId());
    EXPECT_EQ(m.GetObject(ownedId), nullptr);
    ASSERT_EQ(m.GetObject(linkedId), linked);
    EXPECT_EQ(linked->GetParent(), nullptr);
    // An object deleted by hand leaves the module's books too.
    delete linked;
    EXPECT_EQ(m.GetObject(linkedId), nullptr);
    EXPECT_EQ(m.GetObjectCount(), 0u);
}

}  // namespace
