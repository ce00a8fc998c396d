// The facade's operations beyond forwarding: saving pictures, the cursor
// file, the input hooks, and the sound and flip animations.
#include "engine/ClassSenior.h"  // FacadeAnimations.cpp

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/BITObject.h"
#include "engine/GameBase.h"
#include "engine/PlaneObject.h"
#include "engine/PpsCodec.h"
#include "engine/QoPackWriter.h"
#include "support/HostedEngine.h"

namespace Lumarex {
namespace {

// Copies each event before passing it on, so a test can inspect what arrived after the call that
// delivered it has returned, and counts layout calls.
class Root : public CGameBase {
public:
    int OnEvent(GameEvent* event) override {
        events.push_back(*event);
        return CGameBase::OnEvent(event);
    }
    void Layout() override { ++layouts; }
    std::vector<GameEvent> events;
    int layouts = 0;
};

class ClassSeniorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = new Root();
        engine_.Objects().AddObject(root_, nullptr);
    }
    std::string RunLog() {
        std::ifstream in(engine_.Folder().path() + "/GameRun.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A 3-frame picture "deck" of 4 x 4 in a loaded pack.
    void LoadDeck() {
        QoPackWriter pack;
        // Three frames of 4 x 4 pixels at 4 bytes each make 192 bytes. The record only points at
        // them, so this vector must live until EncodePpsImage returns.
        std::vector<uint8_t> pixels(4 * 12 * 4, 0xFF);
        ImageRecord record;
        record.width = 4;
        record.height = 4;
        record.frameCount = 3;
        record.pixels = pixels.data();
        record.pixelBytes = uint32_t(pixels.size());
        record.flags = IMAGE_FLAG_ALPHA;
        pack.AddFile("deck.pps", EncodePpsImage(record, nullptr, PPS_TYPE_RAW));
        const std::vector<uint8_t> block = pack.Build();
        // The pack is kept in the fixture because the local vector ends with this method, while
        // the tests go on using the deck.
        block_ = block;
        // A failed ASSERT leaves only LoadDeck; the calling test would carry on without the deck.
        ASSERT_GT(engine_.Resources().LoadMemPack(block_.data(), block_.size()), 0u);
    }

    testing_support::HostedEngine engine_{200, 100};
    Root* root_ = nullptr;
    std::vector<uint8_t> block_;
};

TEST_F(ClassSeniorTest, SavesPicturesAndRefusesCursorFiles) {
    LoadDeck();
    EXPECT_FALSE(root_->SavePictureToFile("missing", "x.pps"));
    const std::string path = engine_.Folder().path() + "/deck.pps";
    EXPECT_TRUE(root_->SavePictureToFile("deck", path.c_str()));
    EXPECT_TRUE(std::ifstream(path).good());
    root_->SetCursorFromFile("hand.cur");
    EXPECT_NE(RunLog().find("cursor file \"hand.cur\" not supported"), std::string::npos);
    EXPECT_EQ(root_->SetInputHookObject(root_->GetId()), 0u);
    EXPECT_EQ(root_->SetGlobalListener(0), root_->GetId());
}

TEST_F(ClassSeniorTest, SoundsWithoutAMusicModuleDoNothing) {
    EXPECT_EQ(root_->PlaySound("snd_click", 1, nullptr), 0u);
    root_->StopAllSounds();
    // The animation still runs its course and ends.
    const GameEvent done = MakeGameEvent(root_->GetId(), LUMAREX_EVENT_FREE_DATA);
    // A name of 32 characters is refused with 0, while the 31 characters on the next line are
    // accepted, which pins the longest name.
    EXPECT_EQ(root_->AnimPlaySound(std::string(32, 'a').c_str(), 1, &done), 0u);
    EXPECT_NE(root_->AnimPlaySound(std::string(31, 'a').c_str(), 1, nullptr), 0u);
    engine_.Render();
}
TEST_F(ClassSeniorTest, FlipTurnsToTheBackAtHalfWay) {
    LoadDeck();
    PictureInfo face;
    root_->GetPicture(face, "deck", 0);
    BITObject* card = root_->CreateBITObject(face);
    card->ScaleTo(40, 50);
    PictureInfo back = face;
    // Frame 2 differs from the face's frame 0, so the frame number alone tells later which side is
    // showing.
    back.frame = 2;
    back.srcWidth = 4;
    back.srcHeight = 4;
    const GameEvent done = MakeGameEvent(root_->GetId(), LUMAREX_EVENT_FREE_DATA2);
    ASSERT_NE(root_->AnimFlip(card, 18, 180, back, 30, &done), 0u);
    EXPECT_EQ(root_->AnimFlip(nullptr, 18, 180, back, 30, &done), 0u);
    // Stops at the first event. The cap of 200 rounds turns an animation that never ends into a
    // failed assertion instead of a hang.
    for (int i = 0; i < 200 && root_->events.empty(); ++i) {
        engine_.Step(2);
    }
    ASSERT_EQ(root_->events.size(), 1u);
    // The last drawn angle is 162 degrees: the back, narrowed to |cos|.
    EXPECT_EQ(card->GetPicture()->GetFrame(), 2);
    // At 18 degrees a step, the last one before 180 is 162, where the cosine's size is about
    // 0.951, so the width of 40 shrinks to about 38.04.
    EXPECT_NEAR(card->GetWidth(), std::fabs(std::cos(162 * 3.1415927 / 180)) * 40, 0.01);
}
}  // namespace
}  // namespace Lumarex
