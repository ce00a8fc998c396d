// A looker's request to see the player's cards: the box that asks the
// player, the answer sent to the server and the line in the chat.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "support/PictureFiles.h"
#include "widgets/QoAskKanPaiDlg.h"
#include "widgets/QoTimerDlg.h"

namespace {

using namespace Lumarex;
using scene_fixture::SceneTest;

constexpr uint32_t kAnswerRequest = 229560;
constexpr int32_t kLookerId = 2001;  // "旁观", looking at chair 1

std::vector<uint8_t> Words(std::initializer_list<int32_t> words, size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    size_t at = 0;
    for (int32_t w : words) {
        for (int i = 0; i < 4 && at + size_t(i) < size; ++i) {
            bytes[at + size_t(i)] = uint8_t(uint32_t(w) >> (8 * i));
        }
        at += 4;
    }
    return bytes;
}

class CardViewTest : public SceneTest {
protected:
    explicit CardViewTest(bool realFonts = false) : SceneTest(0, 1000, 640, realFonts) {
        scene->showsPermission = true;
    }
    void Ask(int32_t userId, size_t size = 16) {
        const std::vector<uint8_t> body = Words({userId}, size);
        scene->OnCardViewRequest(body.data(), body.size());
        engine.Step();
    }
    CQoAskKanPaiDlg* Box() {
        if (frame->placed.empty()) {
            return nullptr;
        }
        return dynamic_cast<CQoAskKanPaiDlg*>(engine.Objects().GetObject(frame->placed.back()));
    }
    // The body of the last answer, once `count` requests have arrived.
    std::vector<uint8_t> AnswerBody(size_t count) {
        EXPECT_TRUE(server.Peer().WaitForRequests(count, 5000));
        const auto requests = server.Peer().Requests();
        EXPECT_EQ(requests.size(), count);
        return requests.empty() || requests.back().head.id != kAnswerRequest
                   ? std::vector<uint8_t>()
                   : requests.back().data;
    }
};

TEST_F(CardViewTest, ALookersRequestAsksThePlayerWithHisNameAndPicture) {
    Ask(kLookerId);
    CQoAskKanPaiDlg* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(frame->placed.size(), 1u);
    EXPECT_EQ(box->GetText(), "<c=255>旁观<c=0> 请求看牌!");
    EXPECT_EQ(box->GetStyle(), 0x15u);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->GetZ(), 90000);
    ASSERT_NE(box->GetHeadObject(), nullptr);
    EXPECT_EQ(box->GetHeadObject()->GetWidth(), 32);  // the character's 32 x 32 picture
    EXPECT_EQ(box->GetOkEvent().target, scene->GetId());
    EXPECT_EQ(box->GetOkEvent().code, 80000007u);
    EXPECT_EQ(box->GetOkEvent().data, uintptr_t(kLookerId));
    EXPECT_EQ(box->GetOkEvent().param, 1u);
    EXPECT_EQ(box->GetCancelEvent().param, 0u);
}

TEST_F(CardViewTest, AgreeingOrRefusingSendsTheAnswerAndShowsTheLine) {
    const struct {
        bool agree;
        int32_t allow;
        const char* line;
    } cases[] = {{true, 1, " <c=2906200>自己允许旁观看牌 \r\n"},
                 {false, 0, " <c=2906200>自己禁止旁观看牌 \r\n"}};
    size_t sent = 0;
    for (const auto& c : cases) {
        app.chat.clear();
        Ask(kLookerId);
        CQoAskKanPaiDlg* box = Box();
        ASSERT_NE(box, nullptr);
        const uint32_t id = box->GetId();
        (c.agree ? box->GetOkButton() : box->GetCancelButton())->Click();
        engine.Step(10);
        const std::vector<uint8_t> expected =
            Words({app.GetUserID(), app.GetRoomID(), app.GetTableNO(), 2, kLookerId, c.allow}, 40);
        EXPECT_EQ(AnswerBody(++sent), expected) << c.allow;
        EXPECT_EQ(app.chat, (std::vector<std::string>{c.line}));
        EXPECT_EQ(engine.Objects().GetObject(id), nullptr);
        EXPECT_EQ(scene->reports.back(), "permission 2");
    }
}

TEST_F(CardViewTest, ARequestNamingNoLookerAsksNothing) {
    // Nobody the table knows, a player, no user at all, a body too short.
    Ask(4242);
    Ask(1002);
    Ask(0);
    Ask(kLookerId, 3);
    EXPECT_TRUE(frame->placed.empty());
    engine.Step(10);
    EXPECT_TRUE(server.Peer().Requests().empty());
}

// With the skin and the program's fonts: the box slid in beside the table,
// kept as card_view_box.png beside the test for a look.
class CardViewLookTest : public CardViewTest {
protected:
    CardViewLookTest() : CardViewTest(true) {}
};

TEST_F(CardViewLookTest, TheBoxShowsItsHeadingButtonsAndHead) {
    Ask(kLookerId);
    CQoAskKanPaiDlg* box = Box();
    ASSERT_NE(box, nullptr);
    box->MoveTo(500, 320);
    box->Update();
    engine.Step(3);
    const plat::FrameCopy shot = engine.Frame();
    ASSERT_TRUE(fixtures::WriteOpaquePng("card_view_box.png", shot.pixels.data(),
                                         uint32_t(shot.width), uint32_t(shot.height)));
    // The heading is dark on the parchment: some pixels of the text area
    // are near black.
    PlaneObject* text = box->GetExtraPlane();
    int dark = 0;
    for (int32_t y = 0; y < 14; ++y) {
        for (int32_t x = 0; x < text->GetCanvasWidth(); ++x) {
            dark += text->GetPixelAlpha(x, y) > 128;
        }
    }
    EXPECT_GT(dark, 40);
}

}  // namespace
