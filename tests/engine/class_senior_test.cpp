/*
 * Exercises the calls a CLumarexGui object makes on its engine: properties, events, pictures,
 * resources, deletion and input state. The fixture registers two listeners with the object module;
 * one mostly makes the calls and the other shows their effect. Several tests also use an object
 * that was never registered, to pin down what the calls answer without an engine behind them.
 * Posted events and deferred deletions need Render calls before they show.
 */
#include "engine/ClassSenior.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/LumarexGui.h"
#include "engine/ObjectModule.h"
#include "engine/PlaneObject.h"
#include "engine/PpsCodec.h"
#include "support/HostedEngine.h"

namespace {

using namespace Lumarex;
using testing_support::HostedEngine;

class Listener : public CLumarexGui {
public:
    // Returns 3 so that a result of SendEvent can be recognised as coming from this handler; the
    // base class is not called.
    int OnEvent(GameEvent* event) override {
        codes.push_back(event->code);
        return 3;
    }
    std::vector<uint32_t> codes;
};

class FacadeTest : public testing::Test {
protected:
    FacadeTest() {
        engine.Core().InitDefaults();
        engine.Objects().AddObject(self, nullptr);
        engine.Objects().AddObject(other, nullptr);
    }
    HostedEngine engine{320, 200};
    // The fixture never deletes the listeners: the constructor hands both to the object module.
    Listener* self = new Listener();
    Listener* other = new Listener();
};

// -2 means there is no core to ask, -1 that the core has no such property.
TEST_F(FacadeTest, PropertiesAnswerMinusTwoWithoutACore) {
    CLumarexGui loose;
    EXPECT_EQ(loose.GetIntProperty(5), -2);
    EXPECT_EQ(loose.GetStringProperty(22), nullptr);
    loose.SetIntProperty(5, 1);  // nothing happens
    EXPECT_EQ(self->GetIntProperty(5), 14);
    EXPECT_EQ(self->GetIntProperty(77777), -1);
    self->SetIntProperty(77777, 9);
    // Set through one object and read through the other: the values belong to the shared core, not
    // to the object.
    EXPECT_EQ(other->GetIntProperty(77777), 9);
}

TEST_F(FacadeTest, EventsNeedARegisteredSenderATargetAndACode) {
    EXPECT_EQ(self->SendEvent(MakeGameEvent(other->GetId(), 80000001)), 3);
    EXPECT_EQ(self->SendEvent(MakeGameEvent(0, 80000001)), 0);
    EXPECT_EQ(self->SendEvent(MakeGameEvent(other->GetId(), 0)), 0);
    CLumarexGui loose;
    EXPECT_EQ(loose.SendEvent(MakeGameEvent(other->GetId(), 80000002)), 0);
    // Unlike SendEvent, this only queues the event; the log changes at the next Render.
    self->PostEvent(MakeGameEvent(other->GetId(), 80000003));
    EXPECT_EQ(other->codes, (std::vector<uint32_t>{80000001}));
    engine.Render();
    EXPECT_EQ(other->codes, (std::vector<uint32_t>{80000001, 80000003}));
}

TEST_F(FacadeTest, TheDefaultEventGoesOutOnceItsTargetIsSet) {
    self->SendDefaultEvent(0, 0);
    EXPECT_TRUE(other->codes.empty());
    // Property 16 holds the id of the default event's target; until it is set the event goes
    // nowhere.
    self->SetIntProperty(16, int32_t(other->GetId()));
    self->SendDefaultEvent(0, 0);
    EXPECT_EQ(other->codes, (std::vector<uint32_t>{LUMAREX_EVENT_FREE_DATA}));
}

TEST_F(FacadeTest, PicturesByNameAndTheScreen) {
    ImageRecord r;
    r.width = 4;
    r.height = 3;
    r.frameCount = 3;
    r.flags = IMAGE_FLAG_ALPHA;
    // 4 x 3 pixels of 4 bytes, times 3 frames: 144 bytes.
    r.pixelBytes = 4 * 3 * 4 * 3;
    r.pixels = new uint8_t[r.pixelBytes]();
    const std::vector<uint8_t> pps = EncodePpsImage(r, nullptr, PPS_TYPE_BEST_OF);
    FreeImageRecordData(r);
    auto block = std::make_unique<uint8_t[]>(pps.size());
    std::copy(pps.begin(), pps.end(), block.get());
    engine.Resources().AddMemory("chip.pps", std::move(block), uint32_t(pps.size()));

    // The resource was added as chip.pps but is asked for without the extension; frame 2 is the
    // last of the three.
    const PictureInfo chip = self->GetPicture("chip", 2);
    ASSERT_NE(chip.record, nullptr);
    EXPECT_EQ(chip.srcWidth, 4);
    EXPECT_EQ(chip.frame, 2);
    EXPECT_EQ(self->GetPicture("nothing", 0).record, nullptr);
    EXPECT_EQ(self->GetScreenWidth(), 320);
    EXPECT_EQ(self->GetScreenHeight(), 200);
    EXPECT_EQ(self->GetMinEventInterval(), 30u);
}

TEST_F(FacadeTest, ResourceBytesByNameAndAResourceFileThatCannotBeOpened) {
    auto block = std::make_unique<uint8_t[]>(3);
    std::copy_n("abc", 3, block.get());
    engine.Resources().AddMemory("notes.txt", std::move(block), 3);
    const uint8_t* data = self->GetResourceData("notes.txt");
    ASSERT_NE(data, nullptr);
    // The string is built up to a zero byte, which the three stored bytes do not contain, so the
    // returned data must be followed by one.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data)), "abc");
    EXPECT_EQ(self->GetResourceData("other.txt"), nullptr);
    EXPECT_EQ(self->AddResourceFile("/nonexistent/face.png", nullptr), 0u);
}

TEST_F(FacadeTest, DeletingHiddenFirstLeavesAtTheSecondModuleTick) {
    PlaneObject* plane = self->CreatePlane(10, 10, 0xFF00FF);
    plane->Show();
    // The id is kept because the pointer cannot be used once the object is gone.
    const uint32_t id = plane->GetId();
    self->DeleteObject(plane, true);
    EXPECT_FALSE(plane->IsShown());
    engine.Render();
    engine.Render();
    EXPECT_EQ(self->GetObject(id), nullptr);

    PlaneObject* now = self->CreatePlane(10, 10, 0xFF00FF);
    const uint32_t nowId = now->GetId();
    // With false there is no hiding and no waiting: the id is unknown as soon as the call returns.
    self->DeleteObject(now, false);
    EXPECT_EQ(self->GetObject(nowId), nullptr);
}

TEST_F(FacadeTest, FocusAndInputStateComeFromTheInputModule) {
    other->SetSelectable(true);
    self->SetFocusObject(other->GetId());
    EXPECT_EQ(self->GetInputState().focusId, int32_t(other->GetId()));
    EXPECT_EQ(self->SetGlobalListener(self->GetId()), 0u);
    // The call returns the previous listener's id, so this both checks the first call and clears
    // the listener again.
    EXPECT_EQ(self->SetGlobalListener(0), self->GetId());
}

}  // namespace
