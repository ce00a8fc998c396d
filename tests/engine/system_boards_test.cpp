// The notice board, the diagnostic note and the drop shadow.
#include <gtest/gtest.h>

#include "engine/BITObject.h"
#include "engine/GameBase.h"
#include "engine/PlaneObject.h"
#include "support/HostedEngine.h"

namespace Lumarex {
namespace {

class Root : public CGameBase {
public:
    // Notes each event code, then lets the base class handle the event and decide the result.
    int OnEvent(GameEvent* event) override {
        codes.push_back(event->code);
        return CGameBase::OnEvent(event);
    }
    std::vector<uint32_t> codes;
};

struct BoardsTest : ::testing::Test {
    void SetUp() override {
        root = new Root();
        engine.Objects().AddObject(root, nullptr);
    }
    // Engine frames until the condition holds (bounded).
    template <class F>
    bool StepUntil(F done, int frames = 2000) {
        // The condition is tested before each frame, so one that already holds costs no step. A
        // false result means the frame limit ran out.
        for (int i = 0; i < frames && !done(); ++i) {
            engine.Step();
        }
        return done();
    }
    testing_support::HostedEngine engine{800, 600};
    Root* root = nullptr;
};

TEST_F(BoardsTest, NoticeBoardSizeAndTimedHide) {
    const std::string text(40, 'a');
    root->PrintSystemBoard(text.c_str(), 3);
    auto* board = static_cast<PlaneObject*>(root->GetSystemBoard());
    ASSERT_NE(board, nullptr);
    // 40 characters at half of 15 make 300, plus 20 gives a width of 320.
    EXPECT_EQ(board->GetCanvasWidth(), 15 * 40 / 2 + 20);
    EXPECT_TRUE(board->IsShown());
    EXPECT_TRUE(StepUntil([&] { return !board->IsShown(); }, 1000));
    root->PrintSystemBoard(nullptr, 0);  // previous content, shown again
    EXPECT_TRUE(board->IsShown());
    root->HideSystemBoard();
    EXPECT_FALSE(board->IsShown());
}

TEST_F(BoardsTest, SystemNoteKeepsOneRefreshEvent) {
    root->ShowSystemNote(true);
    // A repeated call must not add a second refresh event, or the count below would be 2.
    root->ShowSystemNote(true);
    engine.Render();
    // The note's refresh plus nothing else.
    EXPECT_EQ(engine.Objects().CountActiveEvents(), 1u);
    root->ShowSystemNote(false);
    engine.Render();
    EXPECT_EQ(engine.Objects().CountActiveEvents(), 0u);
}

TEST_F(BoardsTest, OutlineBlursTheAlphaByABox) {
    PlaneObject* picture = root->CreatePlane(10, 10, 0x00ff00);
    picture->Clear();
    picture->MoveTo(100, 100);
    PlaneObject* shadow = root->CreateOutline(picture);
    ASSERT_NE(shadow, nullptr);
    // One pixel is added on each side of the 10 x 10 picture.
    EXPECT_EQ(shadow->GetCanvasWidth(), 12);
    // The 3 x 3 box averages only cells inside the canvas. At the corner that is four cells, one
    // of them covered: 255 / 4 = 63. At (1, 1) it is nine cells with four covered: 4 * 255 / 9 =
    // 113. Further in, all nine are covered.
    EXPECT_EQ(shadow->GetPixelAlpha(0, 0), 63);
    EXPECT_EQ(shadow->GetPixelAlpha(11, 11), 63);
    EXPECT_EQ(shadow->GetPixelAlpha(1, 1), 113);
    EXPECT_EQ(shadow->GetPixelAlpha(5, 5), 255);
    EXPECT_EQ(shadow->GetPixel(5, 5) & 0xffffff, 0u);
    // The picture's left edge is 100 - 5 = 95, which puts the shadow's x at 102.
    EXPECT_EQ(shadow->GetX(), picture->GetLeft() + 5 + 2);
    EXPECT_TRUE(picture->HasChild(shadow->GetId()));
}

}  // namespace
}  // namespace Lumarex
