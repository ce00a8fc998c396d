// The phases before play on the dig-pit scene, with the scripted connection
// and the engine's clock: the black dig, the bids and the doubles give the
// expected buttons, markers, chat lines and requests; the super double pays
// at the stand-in shop before its double goes out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "comm/Log.h"
#include "game/ChatLines.h"
#include "game/GameShop.h"
#include "game/MyCard.h"
#include "game/MyGameFixture.h"
#include "game/MyPlayer.h"
#include "platform/Paths.h"
#include "tools/shop-standin/ShopStandin.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;
using mygame_fixture::MyGameTest;

// Request codes the tests use to pick messages out of what the scripted connection sent; the bid
// cases below use 221070 the same way.
constexpr uint32_t kBlackDig = 221081;
constexpr uint32_t kDouble = 406060;

// Builds a server message from little-endian 32-bit words. The index counts words, not bytes, so
// {3, 1} writes 1 at byte 12, and words not listed stay 0. Each index must stay below size / 4: a
// 36-byte record takes 0 to 8.
std::vector<uint8_t> Record(size_t size, std::initializer_list<std::pair<size_t, int32_t>> words) {
    std::vector<uint8_t> bytes(size, 0);
    for (auto [index, value] : words) {
        WriteU32Le(bytes.data() + 4 * index, uint32_t(value));
    }
    return bytes;
}

// Matches a whole chat line, so the expected text needs its markup and its closing line break as
// well.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class BiddingTest : public MyGameTest {
protected:
    // The times differ so that a clock reading tells which one was used: 15 for the black dig, 20
    // for a move. The doubling tests bring their own 10 in a config record.
    BiddingTest() {
        app.SetPlaying();
        Start().nGameBoutIndex = 3;
        Start().nBaseDeposit = 100;
        Start().nBlackDigTime = 15;
        Start().nAuctionTime = 12;
        Start().nOperateTime = 20;
    }
    // Takes a server chair and converts it to the view the board is stored under. A chair without
    // a board counts as no marker, so a true result also proves that the board exists.
    bool MarkerShown(int32_t chair) {
        CMyPlayer* board = scene->GetMyBoard(scene->ChairToView(chair));
        return board != nullptr && Visible(board->GetStatusSprite());
    }
    int32_t Clock() { return scene->GetClock()->GetValue(); }
};

TEST_F(BiddingTest, HandStartGivesTheCurrentChairTheBlackDig) {
    SetStatus(kStatusPlaying | kStatusBlackDig);
    // Chair 0 is the player's own seat in these tests, so its turn brings up the buttons; another
    // chair's turn brings up the wait prompt.
    Start().nCurrentChair = 0;
    scene->OnHandStartText();
    EXPECT_TRUE(Contains(app.chat, HandStartLine(3, 100)));
    EXPECT_EQ(scene->GetPhase(), kPhaseBlackDig);
    EXPECT_TRUE(Usable(scene->GetBlackDigButton()));
    EXPECT_TRUE(Usable(scene->GetGiveUpButton()));
    EXPECT_EQ(Clock(), 15);
    Command(DP_CMD_BLACK_DIG);
    // An assertion rather than an expectation, because the next line indexes the first request.
    // Word 4 carries the answer: 1 takes the black dig, and 0 gives it up in the next test.
    ASSERT_EQ(app.connection.Sent(kBlackDig).size(), 1u);
    EXPECT_EQ(app.connection.Sent(kBlackDig)[0].Word(4), 1);
    EXPECT_FALSE(Visible(scene->GetBlackDigButton()));
    EXPECT_FALSE(Visible(scene->GetGiveUpButton()));
    // A second press of the hidden button sends nothing.
    Command(DP_CMD_BLACK_DIG);
    Command(DP_CMD_GIVE_UP);
    EXPECT_EQ(app.connection.Sent(kBlackDig).size(), 1u);
}

TEST_F(BiddingTest, ADeclinedBlackDigPassesTheDecisionOn) {
    // The name holds markup characters on purpose. The chat line must show them as text, so each
    // is preceded by a #: <c=1>x#r becomes #<c=1#>x##r.
    Seat(1, 1001, "<c=1>x#r");
    SetStatus(kStatusPlaying | kStatusBlackDig);
    Start().nCurrentChair = 1;
    scene->OnHandStartText();
    EXPECT_FALSE(Visible(scene->GetBlackDigButton()));
    EXPECT_TRUE(Visible(scene->GetBlackDigWait()));
    // Word 3 is the chair that answered and word 4 its answer, here chair 1 declining. The turn
    // then passes to the next lower chair, 0, which swaps the wait prompt for the buttons.
    const auto result = Record(36, {{3, 1}, {4, 0}});
    scene->OnBlackDigResult(result.data(), result.size());
    EXPECT_TRUE(Contains(app.chat, " <z=zo系统通知><c=255> #<c=1#>x##r<>不黑挖\r\n"));
    EXPECT_TRUE(MarkerShown(1));
    EXPECT_EQ(app.gameInfo.GetCurrentChair(), 0);
    EXPECT_TRUE(Usable(scene->GetBlackDigButton()));
    EXPECT_FALSE(Visible(scene->GetBlackDigWait()));
    Command(DP_CMD_GIVE_UP);
    ASSERT_EQ(app.connection.Sent(kBlackDig).size(), 1u);
    EXPECT_EQ(app.connection.Sent(kBlackDig)[0].Word(4), 0);
}

TEST_F(BiddingTest, ATakenBlackDigMakesTheChairTheBanker) {
    SetStatus(kStatusPlaying | kStatusBlackDig);
    Start().nCurrentChair = 2;
    scene->OnHandStartText();
    // Chair 2 takes the dig. It was never seated by name, so the chat calls it player2. Taking the
    // dig sets the bid score to 4 and settles the banker without any bidding.
    const auto result = Record(36, {{3, 2}, {4, 1}});
    scene->OnBlackDigResult(result.data(), result.size());
    EXPECT_TRUE(Contains(app.chat, BlackDigTakenLine("player2", 4)));
    EXPECT_EQ(app.gameInfo.GetBidScore(), 4);
    EXPECT_EQ(scene->IsBankerKnown(), 1);
    EXPECT_TRUE(MarkerShown(2));
}

TEST_F(BiddingTest, BidButtonsAreEnabledAboveTheCurrentBid) {
    SetStatus(kStatusPlaying | kStatusBidding);
    Start().nCurrentChair = 0;
    // Button i bids i + 1. With 2 already bid, buttons 0 and 1 (bids 1 and 2) stay in sight but
    // disabled, since an equal bid is not enough, while buttons 2 and 3 (bids 3 and 4) can be
    // pressed.
    app.gameInfo.SetBidScore(2);
    scene->ShowBidButtons(true);
    EXPECT_TRUE(Visible(scene->GetBidButton(0)));
    EXPECT_FALSE(Usable(scene->GetBidButton(0)));
    EXPECT_FALSE(Usable(scene->GetBidButton(1)));
    EXPECT_TRUE(Usable(scene->GetBidButton(2)));
    EXPECT_TRUE(Usable(scene->GetBidButton(3)));
    Command(SK_CMD_BID_3);
    // A bid hides the whole row, including the buttons that were only disabled.
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(Visible(scene->GetBidButton(i))) << i;
    }
}

// A decision made with its button answers the turn even when its request
// goes unanswered: the clock running out does not decide the turn again.
TEST_F(BiddingTest, ADecisionWhoseRequestTimesOutIsTheTurnsOnlyAnswer) {
    const struct {
        uint32_t status;
        uint32_t command;
        uint32_t request;
    } cases[] = {{kStatusBlackDig, DP_CMD_BLACK_DIG, kBlackDig},
                 {kStatusBlackDig, DP_CMD_GIVE_UP, kBlackDig},
                 {kStatusBidding, SK_CMD_BID_3, 221070},
                 {kStatusBidding, SK_CMD_BID_4, 221070}};
    for (const auto& c : cases) {
        // All cases run on one scene and one connection, so the record of sent requests is emptied
        // to make each count start from zero.
        app.connection.sent.clear();
        app.connection.code = kReplyTimedOut;
        SetStatus(kStatusPlaying | c.status);
        Start().nCurrentChair = 0;
        // The black dig is entered through the hand start, which sets its own phase and clock. The
        // bid turn is put together by hand: phase, a clock of 12 on chair 0, then the buttons.
        if (c.status == kStatusBlackDig) {
            scene->OnHandStartText();
        } else {
            scene->SetPhase(kPhaseBid);
            scene->MoveClockToChair(0, 12);
            scene->ShowBidButtons(true);
        }
        Command(c.command);
        ASSERT_EQ(app.connection.Sent(c.request).size(), 1u) << c.command;
        // A step is 5 ms, so 4000 steps make 20 seconds, longer than both the 15 of the black dig
        // and the 12 of the bid. A second request here would mean that the expired clock had
        // decided the turn again.
        engine.Step(20 * 200);  // the clock runs out and ticks on
        EXPECT_EQ(app.connection.Sent(c.request).size(), 1u) << c.command;
    }
    app.connection.code = kReplySuccess;
}

TEST_F(BiddingTest, BidsFromTheServerMoveTheClockAndMark) {
    Seat(2, 1002, "bob");
    SetStatus(kStatusPlaying | kStatusBidding);
    Start().nCurrentChair = 2;
    // Word 1 is the bidding chair and word 3 its bid; the later pass has 1 in word 2 and no bid in
    // word 3.
    const auto bid = Record(16, {{1, 2}, {2, 0}, {3, 2}});
    static_cast<CardSceneHooks*>(scene)->SetClockToChair(bid.data(), bid.size());
    EXPECT_TRUE(Contains(app.chat, BidLine("bob", 2)));
    EXPECT_EQ(app.gameInfo.GetBidScore(), 2);
    EXPECT_TRUE(MarkerShown(2));
    EXPECT_EQ(app.gameInfo.GetCurrentChair(), 1);
    // After a bid the clock takes the operate time, 20, not the auction time of 12. It is chair
    // 1's turn, so the own bid buttons stay hidden.
    EXPECT_EQ(Clock(), 20);
    EXPECT_FALSE(Visible(scene->GetBidButton(3)));
    const auto pass = Record(16, {{1, 1}, {2, 1}, {3, 0}});
    static_cast<CardSceneHooks*>(scene)->SetClockToChair(pass.data(), pass.size());
    EXPECT_TRUE(Contains(app.chat, NoBidLine("player1")));
    // The pass carries a 0, which must not replace the standing bid of 2. When the turn reaches
    // chair 0, button 1 is therefore still disabled and button 2 is the lowest that can be
    // pressed.
    EXPECT_EQ(app.gameInfo.GetBidScore(), 2);
    EXPECT_EQ(app.gameInfo.GetCurrentChair(), 0);
    EXPECT_FALSE(Usable(scene->GetBidButton(1)));
    EXPECT_TRUE(Usable(scene->GetBidButton(2)));
    EXPECT_TRUE(Usable(scene->GetBidButton(3)));
}

class DoubleTest : public BiddingTest {
protected:
    // Word 0 is the double mode and word 1 the time for the clock. The config must be stored
    // before the phase starts, because the choice of buttons and the clock follow from it.
    void EnterDoubling(int32_t mode) {
        const auto config = Record(40, {{0, mode}, {1, 10}, {3, 1}, {4, 1}, {5, 1}});
        app.gameInfo.SetDoubleConfig(config.data(), config.size());
        SetStatus(kStatusPlaying | kStatusDoubling);
        scene->OnDoublePhase();
    }
    // The x the button row is centred on; the expected places are offsets from it.
    int32_t Mid() { return 640; }
};

TEST_F(DoubleTest, DoubleButtonsFollowTheDoubleMode) {
    // Mode 3 offers all three buttons, 135 apart: 505, 640 and 775.
    EnterDoubling(3);
    EXPECT_EQ(scene->GetPhase(), kPhaseDouble);
    EXPECT_EQ(Clock(), 10);
    EXPECT_EQ(scene->GetDoubleButton()->GetX(), Mid() - 135);
    EXPECT_EQ(scene->GetSuperDoubleButton()->GetX(), Mid());
    EXPECT_EQ(scene->GetNoDoubleButton()->GetX(), Mid() + 135);
    EXPECT_TRUE(Usable(scene->GetSuperDoubleButton()));
    // Mode 3's buttons are taken down before the scene enters mode 1, which leaves out the super
    // double and moves the no-double button to 640 + 85 = 725.
    scene->HideTurnButtons();
    EnterDoubling(1);
    EXPECT_TRUE(Usable(scene->GetDoubleButton()));
    EXPECT_FALSE(Visible(scene->GetSuperDoubleButton()));
    EXPECT_EQ(scene->GetNoDoubleButton()->GetX(), Mid() + 85);
}

// The super double's price tip: white type on the table's dark panel, not a
// white box.
TEST_F(DoubleTest, TheSuperDoublesTipShowsOnTheTablesDarkPanel) {
    EnterDoubling(3);
    CQoStandButton* button = scene->GetSuperDoubleButton();
    ASSERT_TRUE(Usable(button));
    // Resting the pointer on the button brings up the tip; the 100 steps, half a second, let its
    // fade come to an end before pixels are read.
    engine.Input().OnMouseMove(int32_t(button->GetX()), int32_t(button->GetY()), 0);
    engine.Step(100);
    const int32_t x = int32_t(button->GetX()) + 2;
    // The row just above the button, where the tip's lowest edge is expected. The row above that
    // one should already be the panel's ground.
    const int32_t bottom = int32_t(button->GetTop()) - 1;
    // Each channel as the tip has it, within what the fade leaves.
    auto shows = [&](int32_t y, uint32_t colour) {
        const uint32_t argb = engine.Frame().Pixel(x, y);
        // The frame holds red above blue and the expected colours hold blue above red, so the two
        // are swapped before comparing: 0xFFC9A659 becomes 0x59A6C9.
        const uint32_t bgr = ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
        for (int shift = 0; shift < 24; shift += 8) {
            // Each channel may be off by up to 4, so a red of 0xC9 passes from 0xC5 to 0xCD.
            if (std::abs(int((bgr >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 4) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(shows(bottom, 0x59A6C9)) << "the gold edge";
    EXPECT_TRUE(shows(bottom - 1, 0x1F3614)) << "the dark ground";
}

TEST_F(DoubleTest, ADoubleGoesOutAndTheWaitPromptShows) {
    EnterDoubling(1);
    Command(DP_CMD_DOUBLE);
    ASSERT_EQ(app.connection.Sent(kDouble).size(), 1u);
    EXPECT_EQ(app.connection.Sent(kDouble)[0].Word(4), 1);
    // Word 5 tells a plain double, 0, from a super double, 1; word 4 is 1 for both.
    EXPECT_EQ(app.connection.Sent(kDouble)[0].Word(5), 0);
    EXPECT_TRUE(Visible(scene->GetDoubleWait()));
    EXPECT_FALSE(Visible(scene->GetDoubleButton()));
    // While the prompt shows the buttons do not come back.
    scene->ShowDoubleButtons();
    EXPECT_FALSE(Visible(scene->GetDoubleButton()));
}

TEST_F(DoubleTest, ChoicesAndTheEndOfDoubling) {
    Seat(1, 1001, "ann");
    EnterDoubling(3);
    // Chair 1 (word 3) doubles (word 4) and makes it a super double (word 5), which raises its
    // factor to 4. The record after it leaves word 4 at 0, so chair 2 declines.
    const auto choice = Record(36, {{3, 1}, {4, 1}, {5, 1}});
    scene->OnDoubleResult(choice.data(), choice.size());
    EXPECT_TRUE(Contains(app.chat, DoubleLine("ann", true)));
    EXPECT_EQ(app.gameInfo.GetDoubleConfig().nDoubleFactor[1], 4);
    EXPECT_TRUE(MarkerShown(1));
    const auto none = Record(36, {{3, 2}, {4, 0}});
    scene->OnDoubleResult(none.data(), none.size());
    EXPECT_TRUE(Contains(app.chat, NoDoubleLine("player2")));
    // Word 3 names the chair that plays first. The status is switched to throwing before the
    // record is handled, as play begins with it: the clock restarts at the operate time of 20.
    const auto finished = Record(16, {{0, 1}, {1, 4}, {2, 1}, {3, 2}});
    SetStatus(kStatusPlaying | kStatusThrowing);
    scene->OnDoubleFinished(finished.data(), finished.size());
    EXPECT_EQ(scene->GetPhase(), kPhasePlay);
    EXPECT_EQ(app.gameInfo.GetCurrentChair(), 2);
    EXPECT_EQ(Clock(), 20);
    EXPECT_FALSE(Visible(scene->GetDoubleButton()));
}

class SuperDoubleTest : public DoubleTest {
protected:
    SuperDoubleTest() {
        GameShopSettings settings;
        settings.baseUrl = standin.BaseUrl();
        settings.timeouts = {300, 600};
        CGameShop::GetInstance().SetSettings(settings);
        Seat(0, 1000, "me");
        EnterDoubling(2);
    }
    ~SuperDoubleTest() override { CGameShop::GetInstance().SetSettings({}); }
    // As a member it is running before the constructor body asks for its address, and it is
    // destroyed only after the destructor body has reset the shop.
    shopstandin::ShopStandin standin;
};

TEST_F(SuperDoubleTest, APaidSuperDoubleSendsItsDouble) {
    Command(DP_CMD_SUPER_DOUBLE);
    ASSERT_EQ(standin.Orders().size(), 1u);
    EXPECT_EQ(standin.Orders()[0].problem, "");
    // The double follows the purchase without a second press, marked as a super double by the 1 in
    // word 5.
    ASSERT_EQ(app.connection.Sent(kDouble).size(), 1u);
    EXPECT_EQ(app.connection.Sent(kDouble)[0].Word(4), 1);
    EXPECT_EQ(app.connection.Sent(kDouble)[0].Word(5), 1);
    EXPECT_TRUE(Contains(app.chat, SuperDoublePaidLine(2000)));
    EXPECT_TRUE(Visible(scene->GetDoubleWait()));
}

TEST_F(SuperDoubleTest, ARefusedOrSilentShopSendsNoDoubleAndSaysWhichItWas) {
    struct Case {
        bool silent;
        const char* text;
    };
    // Refused for the balance: the safe box is short; no answer: the shop failed.
    for (const Case c :
         {Case{false, kSuperDoubleRefusedText}, Case{true, kSuperDoubleShopFailedText}}) {
        SCOPED_TRACE(c.silent);
        // Both cases share one scene, so chat and boxes are emptied to keep the first text from
        // satisfying the second case. The sent requests are not emptied: no double may have gone
        // out in either.
        app.chat.clear();
        app.boxes.clear();
        standin.SetBalance(app.GetUserID(), 10);
        standin.SetSilent(c.silent);
        Command(DP_CMD_SUPER_DOUBLE);
        EXPECT_TRUE(app.connection.Sent(kDouble).empty());
        EXPECT_TRUE(Contains(app.chat, " <z=zo系统通知><c=255>" + std::string(c.text) + "\r\n"));
        ASSERT_EQ(app.boxes.size(), 1u);
        EXPECT_EQ(app.boxes[0], std::string(c.text) + "|3|48|qof抱歉");
        // After a failure the player can try again or decline. The second case depends on this
        // too, since a press on a hidden button buys nothing.
        EXPECT_TRUE(Usable(scene->GetSuperDoubleButton()));
        EXPECT_TRUE(Visible(scene->GetNoDoubleButton()));
    }
}

// The refused purchase is logged with its result code and order number.
TEST_F(SuperDoubleTest, ARefusedPurchaseLogsItsOrderNumber) {
    JorLogInit("Game", 0x80008);
    standin.SetBalance(app.GetUserID(), 10);
    Command(DP_CMD_SUPER_DOUBLE);
    // Logging is ended before the files are read, so that the search sees the finished log.
    JorLogTerm();
    ASSERT_EQ(standin.Orders().size(), 1u);
    std::string log;
    // Every file below the program folder is read into one string, so the test does not depend on
    // the log's name or place.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(plat::ProgramFolder())) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            log.append(std::istreambuf_iterator<char>(in), {});
        }
    }
    EXPECT_NE(
        log.find("super double purchase failed: code 4, order " + standin.Orders()[0].orderNo),
        std::string::npos);
}

TEST_F(SuperDoubleTest, NothingIsBoughtWithoutAConnectionOrAButton) {
    // Tests the two conditions one at a time: first a usable button without a connection, then a
    // connection without a button. The buttons are hidden second, as otherwise the first press
    // would prove nothing about the connection.
    app.connection.connected = false;
    Command(DP_CMD_SUPER_DOUBLE);
    app.connection.connected = true;
    scene->HideTurnButtons();
    Command(DP_CMD_SUPER_DOUBLE);
    EXPECT_TRUE(standin.Orders().empty());
    EXPECT_TRUE(app.connection.Sent(kDouble).empty());
}

TEST_F(SuperDoubleTest, APaidSuperDoubleWhoseDoubleFailsShowsNoSuccess) {
    app.connection.connected = false;
    // The purchase itself needs the connection up: take it down only for
    // the double request.
    app.connection.connected = true;
    // The shop takes the order, but the double request is answered with a failure code. The paid
    // line must wait for that answer, so it does not appear although an order exists.
    app.connection.code = 1031;
    Command(DP_CMD_SUPER_DOUBLE);
    EXPECT_EQ(standin.Orders().size(), 1u);
    EXPECT_FALSE(Contains(app.chat, SuperDoublePaidLine(2000)));
}

}  // namespace
