// One hand played through the display as a person plays it: the test sees
// the client only through screenshots of the virtual X server and the
// object tree the client's engine answers on its test channel, and acts
// only through the X server's pointer: start, give up the black dig, bid,
// double, pick a card, throw (hint or pass when the card cannot go), until
// the result box shows. Its screenshot is kept as played_hand_result.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "scripts/ObjectTreeClient.h"
#include "scripts/RunFixture.h"
#include "scripts/ScreenPicture.h"
#include "support/XvfbServer.h"

namespace {

// The window is titled with the game's name that scripts/run gives, 挖坑 (UTF-8).
constexpr char kWindowTitle[] = "\xe6\x8c\x96\xe5\x9d\x91";

using runtest::ObjectTree;
using runtest::PictureKeys;
using runtest::TreeObject;

// The skin pictures of the table's buttons (normal and enlarged skins).
struct Buttons {
    std::vector<uint32_t> start = PictureKeys({"放大版_开始按钮", "btn_StartGame"});
    std::vector<uint32_t> giveUp = PictureKeys({"按钮_放弃"});
    std::vector<uint32_t> bid = PictureKeys({"叫庄3分", "放大版_按钮__3分", "叫庄2分",
                                             "放大版_按钮__2分", "叫庄1分", "放大版_按钮__1分"});
    std::vector<uint32_t> noBid = PictureKeys({"不叫庄", "放大版_按钮__不叫"});
    std::vector<uint32_t> doubling = PictureKeys({"放大版_加倍按钮"});
    std::vector<uint32_t> noDouble = PictureKeys({"放大版_不加倍按钮"});
    std::vector<uint32_t> throwCards = PictureKeys({"btnThrow", "放大版_按钮_出牌"});
    std::vector<uint32_t> pass = PictureKeys({"btnPass", "放大版_按钮__不出"});
    std::vector<uint32_t> hint = PictureKeys({"btnRemaind", "放大版_按钮__提示", "提示24_49"});
    std::vector<uint32_t> faces = PictureKeys({"牌正面71x96", "牌正面82x110", "牌正面98x132"});
    std::vector<uint32_t> result = PictureKeys({"结果框继续游戏", "结果框确定", "结算框关闭"});
};

bool Usable(const TreeObject* button) {
    return button != nullptr && button->input && !button->disabled && button->frame != 3;
}

// The own hand: face-up cards of the bottom row, left to right.
std::vector<TreeObject> OwnHand(const ObjectTree& tree, const Buttons& skin) {
    std::vector<TreeObject> cards;
    for (const TreeObject& object : tree.objects) {
        if (object.OnScreen() &&
            std::find(skin.faces.begin(), skin.faces.end(), object.picture) != skin.faces.end()) {
            cards.push_back(object);
        }
    }
    int bottom = 0;
    for (const TreeObject& card : cards) {
        bottom = std::max(bottom, card.y);
    }
    std::erase_if(cards, [bottom](const TreeObject& card) { return card.y < bottom - 60; });
    std::sort(cards.begin(), cards.end(),
              [](const TreeObject& a, const TreeObject& b) { return a.x < b.x; });
    return cards;
}

class PlayedHandTest : public runtest::RunFixture {
protected:
    // A click where the object is, through the X server.
    void ClickOn(const TreeObject& object) {
        user_->Click(originX_ + object.x, originY_ + object.y);
        plat::SleepMs(150);
        user_->MoveTo(originX_ + 5, originY_ + 5);
    }
    void Keep(const std::string& file, int x, int y, int w, int h) {
        ASSERT_TRUE(runtest::KeepScreenPicture(*user_, x, y, w, h, file));
    }

    std::unique_ptr<testsupport::XUser> user_;
    int originX_ = 0;
    int originY_ = 0;
};

TEST_F(PlayedHandTest, BidDoubleCardAndThrowThroughTheScreenReachTheResultBox) {
    ASSERT_TRUE(testsupport::StartXvfb());
    const std::string inspect = dir.File("inspect.sock");
    setenv("DIGPIT_TEST_INSPECT", inspect.c_str(), 1);
    setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
    Launch({}, true);

    user_ = std::make_unique<testsupport::XUser>();
    ASSERT_TRUE(user_->Ok());
    Window window = 0;
    for (uint32_t start = plat::TickCount(); window == 0 && plat::TickCount() - start < 120000;) {
        window = user_->FindWindow(kWindowTitle);
        plat::SleepMs(100);
    }
    ASSERT_NE(window, 0u);

    const Buttons skin;
    std::set<std::string> done;
    int turnStep = 0;
    int waiting = 0;
    uint32_t clickedCard = 0;
    ObjectTree tree;
    const TreeObject* resultButton = nullptr;
    const uint32_t start = plat::TickCount();
    while (plat::TickCount() - start < 240000) {
        plat::SleepMs(300);
        if (!user_->WindowOrigin(window, originX_, originY_) ||
            !runtest::QueryObjectTree(inspect, tree)) {
            continue;
        }
        if ((resultButton = tree.Showing(skin.result)) != nullptr) {
            break;
        }
        const TreeObject* button = nullptr;
        if (Usable(button = tree.Showing(skin.start))) {
            ClickOn(*button);
            done.insert("start");
        } else if (Usable(button = tree.Showing(skin.giveUp))) {
            ClickOn(*button);
            done.insert("give up");
        } else if (Usable(button = tree.Showing(skin.bid))) {
            ClickOn(*button);
            done.insert("bid");
        } else if (Usable(button = tree.Showing(skin.noBid)) && tree.Showing(skin.bid) == nullptr) {
            ClickOn(*button);
            done.insert("no bid");
        } else if (Usable(button = tree.Showing(skin.doubling))) {
            ClickOn(*button);
            done.insert("double");
        } else if (tree.Showing(skin.throwCards) != nullptr) {
            // The own turn: a card first, then throw; a card that cannot go
            // is put back and the hint chooses, else pass.
            const TreeObject* throwButton = tree.Showing(skin.throwCards);
            const auto hand = OwnHand(tree, skin);
            if (turnStep == 0 && done.count("card") == 0 && !hand.empty()) {
                ClickOn(hand.back());
                clickedCard = hand.back().id;
                done.insert("card");
                turnStep = 1;
            } else if (turnStep != 0 && turnStep != 3 && Usable(throwButton)) {
                ClickOn(*throwButton);
                done.insert("throw");
                turnStep = 3;
                waiting = 0;
            } else if (turnStep == 1 || turnStep == 0) {
                // The card picked first goes back down before the hint.
                for (const TreeObject& card : hand) {
                    if (turnStep == 1 && card.id == clickedCard) {
                        ClickOn(card);
                    }
                }
                if (const TreeObject* hint = tree.Showing(skin.hint); Usable(hint)) {
                    ClickOn(*hint);
                }
                turnStep = 2;
            } else if (turnStep == 2) {
                if (const TreeObject* pass = tree.Showing(skin.pass); Usable(pass)) {
                    ClickOn(*pass);
                    done.insert("pass");
                }
                turnStep = 3;
                waiting = 0;
            } else if (++waiting > 10) {
                turnStep = 2;  // the turn is still ours: the hint again
            }
        } else {
            turnStep = 0;
        }
    }
    ASSERT_NE(resultButton, nullptr) << "no result box; done: " << done.size();
    // The bid and double rows come only when the hand offers them to this
    // seat (a bot's black dig or three-point bid ends the auction first);
    // the loop presses each one offered. Every hand has a card and a throw.
    for (const char* step : {"start", "card", "throw"}) {
        EXPECT_EQ(done.count(step), 1u) << step;
    }

    // The result box on the screen: kept, and it is not the bare felt.
    plat::SleepMs(500);
    ASSERT_TRUE(runtest::QueryObjectTree(inspect, tree));
    ASSERT_NE(tree.Showing(skin.result), nullptr);
    Keep("played_hand_result.png", originX_, originY_, tree.viewWidth, tree.viewHeight);
    const auto box = user_->Grab(originX_ + tree.viewWidth / 2 - 100,
                                 originY_ + tree.viewHeight / 2 - 60, 200, 120);
    EXPECT_GT(std::set<uint32_t>(box.begin(), box.end()).size(), 8u);

    // Closing the window ends the three processes.
    user_->RequestClose(window);
    EXPECT_EQ(WaitLauncher(90000), 0);
}

}  // namespace
