// The player's card: its lines from a player record and a match player
// record, the framework's two placements, and the card on the hosted engine
// with the skin (its buttons, the report button on other players' cards
// only, closing, a pinned card, a random-table room's rule).
#include "gameframe/UserCard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TableScreenFixture.h"
#include "engine/PlaneObject.h"
#include "gameframe/ActivityBar.h"
#include "gameframe/QoGameFrame.h"
#include "gameframe/SubSystem.h"
#include "platform/Ini.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/SceneFixture.h"
#include "support/FakeFrameHost.h"
#include "tools/testpeers/HttpPeer.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;

// Keeps the order of the lines, so an index into the result is the line's position on the card.
std::vector<std::string> Texts(const std::vector<UserCardLine>& lines) {
    std::vector<std::string> texts;
    for (const UserCardLine& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

// Fills a player record by byte offset. The fixed numbers come back in the expected texts: 12345
// at 80 is the silver, 321 at 104 the score, 90 at 108 the experience and 88 at 116 the net speed.
// The id at 0 is 7, which the frame tests rely on.
_tagUSER_DATA Player(int32_t wins, int32_t losses, int32_t draws, int32_t cuts) {
    _tagUSER_DATA user;
    user.SetI32(0, 7);
    user.SetText(20, kUserNameWidth, "阿明");
    user.SetI32(80, 12345);
    user.SetText(88, kLevelTextWidth, "高手");
    user.SetI32(104, 321);
    user.SetI32(108, 90);
    user.SetI32(112, cuts);
    user.SetI32(116, 88);
    user.SetI32(120, wins);
    user.SetI32(124, losses);
    user.SetI32(128, draws);
    return user;
}

// Three wins, one loss and no draw make four games, so the win rate is 3/4 = 75.00% and one cut
// gives 1/4 = 25.00%.
TEST(UserCardLinesTest, ASilverRoomPutsSilverAndWealthFirst) {
    const auto silver = Texts(PlayerCardLines(Player(3, 1, 0, 1), true));
    ASSERT_EQ(silver.size(), 11u);
    EXPECT_EQ(silver[0], "   银 子 ： 12345 两");
    // Only the label is compared here; the wealth title after it is left open.
    EXPECT_EQ(silver[1].rfind("财富等级 ： ", 0), 0u);
    EXPECT_EQ(silver[2], "   积 分 ： 321");
    EXPECT_EQ(silver[3], "   级 别 ： 高手");
    EXPECT_EQ(silver[4], "   经 验 ： 90");
    EXPECT_EQ(silver[5], "断 线 率 ： 25.00%");
    EXPECT_EQ(silver[6], "   网 速 ： 88");
    EXPECT_EQ(silver[10], "   胜 率 ： 75.00%");
    const auto plain = Texts(PlayerCardLines(Player(3, 1, 0, 1), false));
    // Outside a silver room the score moves up to the first line and the silver drops to the
    // third.
    EXPECT_EQ(plain[0], "   积 分 ： 321");
    EXPECT_EQ(plain[2], "   银 子 ： 12345 两");
    // Lines 18 px apart from y 70 to 250, the first two in their own colour.
    const auto lines = PlayerCardLines(Player(3, 1, 0, 1), true);
    EXPECT_EQ(lines.front().y, 70);
    EXPECT_EQ(lines.back().y, 250);
    EXPECT_EQ(lines[1].colour, kCardFirstLinesColour);
    EXPECT_EQ(lines[2].colour, kCardTextColour);
}

// With zero games neither rate may divide by the game count. The cut rate then prints 0.00%, while
// the win rate keeps its label and leaves the value blank.
TEST(UserCardLinesTest, NoGamesShowNoWinRate) {
    const auto texts = Texts(PlayerCardLines(Player(0, 0, 0, 0), true));
    EXPECT_EQ(texts[5], "断 线 率 ： 0.00%");
    EXPECT_EQ(texts[10], "   胜 率 ： ");
    // Counts a hostile record sends cannot overflow the game count.
    const auto huge = Texts(PlayerCardLines(Player(INT32_MAX, INT32_MAX, 5, 0), true));
    // The three counts add up to 4294967299, more than 32 bits hold; a wrapped sum would be 3.
    // Added in a wider type, one half still rounds to 50.00%.
    EXPECT_EQ(huge[10], "   胜 率 ： 50.00%");
    // An untouched record has no games either. The match card's texts are bare values without a
    // label, so its win rate becomes an empty string.
    MatchDetailRecord none;
    const auto match = Texts(MatchCardLines(none));
    EXPECT_EQ(match[10], "");
}

// The rate of 25.00% is 1 win in 1 + 2 + 1 games: draws count as games, and the wins, losses and
// draws of this match (2, 0, 1) stay out of it.
TEST(UserCardLinesTest, MatchCardShowsPointsAndThisMatch) {
    MatchDetailRecord r;
    r.rankPoints = 40;
    r.nextGradePoints = 100;
    r.wins = 1;
    r.losses = 2;
    r.draws = 1;
    r.matchWins = 2;
    r.matchLosses = 0;
    r.matchDraws = 1;
    const auto lines = MatchCardLines(r);
    const auto texts = Texts(lines);
    EXPECT_EQ(texts[2], "40/100");
    EXPECT_EQ(texts[10], "25.00%");
    // The match result is a single line of text in which each of the three counts has its own
    // colour tag.
    EXPECT_EQ(texts[12], "<c=255>2胜<c=65280>0负<c=1892862>1平");
    EXPECT_EQ(lines[12].x, 205);
    EXPECT_EQ(lines[12].y, 220);
}

// Each field gets a different number, so a value read from a neighbouring offset shows up as a
// mismatch.
TEST(UserCardLinesTest, MatchDetailComesFromTheMatchPlayerRecord) {
    _tagMATCH_USER player;
    player.SetI32(0, 9);
    player.SetI32(16, 4);
    player.SetText(20, kUserNameWidth, "比赛者");
    player.SetI32(96, 3);
    player.SetI32(100, 55);
    player.SetI32(108, 6);
    player.SetI32(200, 2);
    player.SetI32(264, 80);
    const MatchDetailRecord r = MakeMatchDetail(player);
    EXPECT_EQ(r.userId, 9);
    EXPECT_EQ(r.clothesId, 4);
    EXPECT_EQ(r.name, "比赛者");
    EXPECT_EQ(r.grade, 3);
    EXPECT_EQ(r.rankPoints, 55);
    EXPECT_EQ(r.nextGradePoints, 80);
    EXPECT_EQ(r.wins, 6);
    EXPECT_EQ(r.matchLosses, 2);
}

// A pointer position and the card centre expected for it. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct PlaceCase {
    const char* name;
    int32_t x, y;
    int32_t wantX, wantY;
};

class CardAtPointTest : public testing::TestWithParam<PlaceCase> {};

// The game area (4, 25)-(986, 716), a card 300 x 320, the small plate 40 high.
TEST_P(CardAtPointTest, TheCardKeepsTheMarginOnEverySide) {
    const plat::DisplayPoint at =
        PlaceCardAtPoint({4, 25, 986, 716}, {300, 320}, 40, GetParam().x, GetParam().y);
    EXPECT_EQ(at.x, GetParam().wantX);
    EXPECT_EQ(at.y, GetParam().wantY);
}

// The results are card centres, so half the card (150, 160) is added or taken away: the point
// (200, 100) gives 350 and 260. BesideTheSystemArea first gets 985 - 150 = 835, then is held at
// 796. OffTheCorner is held at 4 + 150 + 40 = 194 and 25 + 160 + 40 = 225.
INSTANTIATE_TEST_SUITE_P(
    Points, CardAtPointTest,
    testing::Values(
        // Left of the centre: to the right and below the point.
        PlaceCase{"UpperLeft", 200, 100, 350, 260},
        // Right of the centre: to the left of the point.
        PlaceCase{"UpperRight", 800, 100, 650, 260},
        // Near the bottom: pulled up to keep the margin (716 - 160 - 40).
        PlaceCase{"LowerLeft", 200, 700, 350, 516}, PlaceCase{"LowerRight", 800, 700, 650, 516},
        // At the right edge (beside the system area) it stays inside: 986 - 150 - 40.
        PlaceCase{"BesideTheSystemArea", 985, 300, 796, 460},
        // Off the top-left corner.
        PlaceCase{"OffTheCorner", -100, -100, 194, 225}),
    [](const auto& info) { return std::string(info.param.name); });

// Placement by the list keeps no 40 px margin: x is 986 - 150 = 836, so the card touches the right
// edge of the area. With the list's top at 100, y is 100 + 160 = 260; at 600 the centre would be
// 760 and is pulled up to 716 - 160 = 556.
TEST(CardByListTest, BesideTheListTopOrAThirdDown) {
    const RasterRect area{4, 25, 986, 716};
    const plat::DisplayPoint byList = PlaceCardByList(area, {300, 320}, true, 100);
    EXPECT_EQ(byList.x, 836);
    EXPECT_EQ(byList.y, 260);
    // A list low on the screen: the card's bottom stays on the game area.
    EXPECT_EQ(PlaceCardByList(area, {300, 320}, true, 600).y, 556);
    // Without a list position the centre lies a third of the area's height below its top: 25 + 230
    // = 255 in whole pixels.
    EXPECT_EQ(PlaceCardByList(area, {300, 320}, false, 0).y, 25 + 691 / 3);
}

// The framework's card on the hosted engine with the skin.
class CardApp : public CSKGameWinApp {
public:
    // A three-chair application that hands out whatever frame the fixture has put into it; until
    // then GetGameFrame returns null.
    CardApp() : CSKGameWinApp("dume", 21250, 3, 0) {}
    int32_t GetChairCount() override { return 3; }
    GameFrameHooks* GetGameFrame() override { return frame; }
    CQoGameFrame* frame = nullptr;
};

// Builds the skin, the frame and its fake window host once per test. The constructor uses EXPECT
// because the ASSERT macros return from the function and cannot be used in a constructor.
class FrameCardTest : public testing::Test {
protected:
    FrameCardTest() {
        EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("frame.qor").c_str()), 0u);
        EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("common.qor").c_str()), 0u);
        const plat::DisplayRect area{0, 0, 1280, 720};
        frame = new CQoGameFrame();
        // The host must be in place before Layout; its area has the same 1280 x 720 as the hosted
        // engine.
        frame->SetWindowHost(std::make_unique<testing_support::FakeFrameHost>(area, area));
        engine.Objects().AddObject(frame, nullptr);
        app.frame = frame;
        frame->Layout();
        engine.Render();
    }
    // Hands the event straight to the frame, as if one of its buttons had sent it, and draws one
    // frame so that the result can be checked at once.
    void Send(uint32_t code, uintptr_t data = 0) {
        GameEvent event = MakeGameEvent(frame->GetId(), code, data);
        frame->OnEvent(&event);
        engine.Render();
    }
    // The card's button that sends `code`.
    PObject* CardButton(uint32_t code) {
        // Finds the button by trying object ids up to 3999 and keeping the one that is a child of
        // the card and has the wanted click code. Before a card exists, or when no button matches,
        // the answer is null.
        for (uint32_t id = 1; id < 4000; ++id) {
            auto* b = dynamic_cast<CQoStandButton*>(engine.Objects().GetObject(id));
            if (b != nullptr && frame->GetUserCard() != nullptr &&
                frame->GetUserCard()->HasChild(b->GetId()) && b->GetClickEvent().code == code) {
                return b;
            }
        }
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the application exists before
    // the engine and outlives it.
    CardApp app;
    testing_support::HostedEngine engine{1280, 720};
    CQoGameFrame* frame = nullptr;
};

TEST_F(FrameCardTest, APlayersCardHasItsButtonsAndClosesByItsCross) {
    const _tagUSER_DATA other = Player(1, 1, 0, 0);
    frame->ShowPlayerDetailEx(other);
    // Filling the card and placing it are separate steps, and each use here takes them in this
    // order.
    frame->PlaceUserCardAt(200, 200, other.userId());
    engine.Render();
    PlaneObject* card = frame->GetUserCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->IsShown());
    // The 7 is the id that Player writes at offset 0.
    EXPECT_EQ(frame->GetSelectedUser(), 7);
    EXPECT_DOUBLE_EQ(card->GetZ(), kUserCardDepth);
    PObject* report = CardButton(kFrameCmdReport);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->IsShown());
    ASSERT_NE(CardButton(kFrameCmdBuyCharacter), nullptr);
    ASSERT_NE(CardButton(kFrameCmdCardClose), nullptr);
    // The buttons ride above the card on its row 290.
    EXPECT_NEAR(report->GetY(), card->GetTop() + 290, 0.5);
    // The buttons need a higher z than the card, or its background would cover them.
    EXPECT_GT(report->GetZ(), card->GetZ());
    Send(kFrameCmdCardClose);
    EXPECT_FALSE(card->IsShown());
    // The own card has no report button.
    _tagUSER_DATA own = other;
    // The same record under the application's own user id makes this the player's own card.
    own.SetI32(0, app.GetUserID());
    frame->ShowPlayerDetailEx(own);
    frame->PlaceUserCardAt(200, 200, own.userId());
    // The card object is reused: the pointers fetched for the first player still tell the state of
    // the second card.
    EXPECT_TRUE(card->IsShown());
    EXPECT_FALSE(report->IsShown());
}

TEST_F(FrameCardTest, APinnedCardStaysWhenThePointerLeaves) {
    _tagMATCH_USER player;
    player.SetI32(0, 9);
    player.SetText(20, kUserNameWidth, "比赛者");
    // A full-sized reply shows the card already pinned, without a placing call.
    frame->OnUserDetailReply(player.Data(), _tagMATCH_USER::kSize);
    engine.Render();
    ASSERT_NE(frame->GetUserCard(), nullptr);
    EXPECT_TRUE(frame->IsUserCardPinned());
    // A leave event must not start hiding a pinned card. Twenty frames give a fade time to show,
    // and the alpha has to stay at exactly 1.0.
    Send(kFrameCmdCardLeave);
    for (int i = 0; i < 20; ++i) {
        engine.Render();
    }
    EXPECT_TRUE(frame->GetUserCard()->IsShown());
    EXPECT_DOUBLE_EQ(frame->GetUserCard()->GetAlpha(), 1.0);
    // A right click on it unpins and hides it.
    Send(kFrameCmdCardClose);
    EXPECT_FALSE(frame->GetUserCard()->IsShown());
    EXPECT_FALSE(frame->IsUserCardPinned());
    // A short reply draws nothing new.
    frame->OnUserDetailReply(player.Data(), 100);
    EXPECT_FALSE(frame->GetUserCard()->IsShown());
}

// The card's report button with a real system area and its activity bar,
// the report service being the loopback HTTP peer.
class ReportingApp : public CardApp {
public:
    std::string GetMyWebSign() override { return "s1gn"; }
};

class ReportingFrame : public CQoGameFrame {
public:
    // The real system area brings the activity bar with it, which these tests look up by name.
    CGameBase* CreateSubSystem() override { return new CSubSystem(); }
};

// Seats three players and makes user 1001 on chair 0 the one who reports. Everything is set up
// before the frame joins the engine.
class CardReportTest : public testing::Test {
protected:
    CardReportTest() {
        EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("frame.qor").c_str()), 0u);
        EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("common.qor").c_str()), 0u);
        app.SetUserID(1001);
        app.SetChairNO(0);
        // The peer answers on the loopback address, so that host is entered under SignHosts before
        // a report is sent.
        plat::IniWriteString("WEB", "SignHosts", "127.0.0.1", app.GetGameIniFile());
        for (int32_t chair = 0; chair < 3; ++chair) {
            _tagUSER_DATA& seat = app.PlayerRecord(chair);
            // Chair 0 gets 1001 and chairs 1 and 2 get 8 and 9, the two ids reported below.
            seat.SetI32(0, chair == 0 ? 1001 : 7 + chair);
            seat.SetText(20, kUserNameWidth, "名字");
            seat.SetI32(144, chair);
        }
        const plat::DisplayRect area{0, 0, 1280, 720};
        frame = new ReportingFrame();
        frame->SetWindowHost(std::make_unique<testing_support::FakeFrameHost>(area, area));
        app.frame = frame;
        engine.Objects().AddObject(frame, nullptr);
        engine.Render();
        // The cast gives null when the bar was not built; the test asserts on it before use.
        bar = dynamic_cast<CActivityBar*>(engine.Objects().FindObjectByName(kActivityBarName));
    }
    // Opens the card of the given user and presses its report button, so the target comes from the
    // card and not from an argument of the event.
    void ReportFromTheCardOf(int32_t userId) {
        _tagUSER_DATA user = Player(1, 1, 0, 0);
        user.SetI32(0, userId);
        frame->ShowPlayerDetailEx(user);
        frame->PlaceUserCardAt(200, 200, userId);
        GameEvent event = MakeGameEvent(frame->GetId(), kFrameCmdReport);
        frame->OnEvent(&event);
        engine.Render();
    }

    // Declared first, so the folders are there when the constructor writes the ini file, and go
    // away last.
    fixture::Folders folders;
    ReportingApp app;
    testing_support::HostedEngine engine{1280, 720};
    ReportingFrame* frame = nullptr;
    CActivityBar* bar = nullptr;
};

TEST_F(CardReportTest, TheReportButtonReportsTheCardsPlayerThenOpensTheReportPage) {
    // The same request is answered with code 0 under /ok and code 3 under /no, so the page address
    // alone decides which outcome a report meets.
    testpeers::HttpPeerReply accepted{"HTTP/1.1 200 OK", {}, "{\"Code\":0}"};
    testpeers::HttpPeerReply refused{"HTTP/1.1 200 OK", {}, "{\"Code\":3}"};
    testpeers::HttpPeer peer({{"/ok/userdata", accepted}, {"/no/userdata", refused}});
    ASSERT_NE(bar, nullptr);
    // Entry 7 is the report page. The request goes to userdata in the same folder as that page,
    // which is why changing the url also switches the reply.
    app.WebPageEntries()[7] = {600, 400, peer.Url("/ok/report?")};
    ReportFromTheCardOf(9);
    EXPECT_EQ(app.GetReportTarget(), 9);
    EXPECT_EQ(app.GetReportFromLastGame(), 0);
    // The request is already counted when the helper returns. In its body the seat's name 名字
    // appears as JSON escapes.
    ASSERT_EQ(peer.Requests().size(), 1u);
    // The reported seat is flagged among the table's players.
    EXPECT_NE(peer.Requests()[0].body.find("\"flag\":1,\"nick\":\"\\u540d\\u5b57\",\"uid\":9"),
              std::string::npos)
        << peer.Requests()[0].body;
    EXPECT_TRUE(bar->WebDialog().IsOpen());
    EXPECT_EQ(bar->WebDialog().Title(), "举报");

    // Refused: no page, the refusal on a board.
    bar->WebDialog().Close();
    app.WebPageEntries()[7].url = peer.Url("/no/report?");
    // The serial is compared with its earlier value, since boards may have been shown before;
    // exactly one more must follow.
    const int32_t serial = frame->GetIntProperty(kPropBoardSerial);
    ReportFromTheCardOf(8);
    // The peer's list keeps growing, so two means one new request.
    EXPECT_EQ(peer.Requests().size(), 2u);
    EXPECT_FALSE(bar->WebDialog().IsOpen());
    EXPECT_EQ(frame->GetIntProperty(kPropBoardSerial), serial + 1);
}

}  // namespace
