// The frame's match screens on the hosted engine with the skin's pictures,
// fed as a match client is: the enter-match replies through the
// application's handlers and the match notifications through the
// framework's dispatch, with the connection to a scripted game server. The
// waiting screen and its countdown, each banner (and which close the client
// 15 s later), sign-up and give-up, the begin sequence, the round caption,
// the progress line, the match end and the result dialog; the quit board's
// OK closes once; an ordinary client shows none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/BITObject.h"
#include "engine/PlaneObject.h"
#include "gameframe/QoGameFrame.h"
#include "qoFrameNT/GameNotify.h"
#include "support/FakeFrameHost.h"
#include "widgets/LumarexPipeline.h"
#include "widgets/QoBlackboard.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;
using testing_support::FakeFrameHost;

// The own user's id goes into the enter-match reply, the first seat of the match table and the
// result record, so that all three speak of the same player.
constexpr int32_t kOwnUser = 1001;

// Writes four bytes in the machine's own byte order at a byte offset; memcpy makes an unaligned
// offset legal. The caller sizes the buffer to at least `at` + 4 bytes.
void Put(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// An application whose answers the test sets through plain fields. The frame asks it for the match
// flag, the connection and the play state, while chat lines and requests to enter the match end
// here as records.
class MatchApp : public CSKGameWinApp {
public:
    MatchApp() : CSKGameWinApp("dume", 21250, 3, 0) {}
    int32_t GetChairCount() override { return 3; }
    int IsMatch() override { return match; }
    int IsPlaying() override { return playing; }
    CGameConnect* GetGameConnect() override { return connect; }
    GameFrameHooks* GetGameFrame() override { return frame; }
    void ShowChatLine(const std::string& line) override { chat.push_back(line); }
    // Counts the request and sends nothing, so a test that wants the match entered again has to
    // play the reply itself with Entered().
    int EnterMatch() override {
        ++entered;
        return 1;
    }
    // Set before the frame is added to the engine: with 0 the frame ends up without a banner and
    // without an event pipeline.
    int match = 1;
    int playing = 0;
    int entered = 0;
    // Both pointers are borrowed from the fixture, which fills them in while it is being
    // constructed; until then they are null.
    CGameConnect* connect = nullptr;
    CQoGameFrame* frame = nullptr;
    std::vector<std::string> chat;
};

// Stands in for the game or the system area. It copies the code and the data out of each event
// during the call and keeps no pointer to the event itself.
class RecordingChild : public CGameBase {
public:
    int OnEvent(GameEvent* event) override {
        heard.push_back({event->code, event->data});
        return 1;
    }
    struct Heard {
        uint32_t code;
        uintptr_t data;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
};

// Puts recorders in place of the two children and remembers them in raw pointers. Both stay null
// until the frame has been added to the engine and has asked for its children.
class MatchFrame : public CQoGameFrame {
public:
    CGameBase* CreateMainGame() override { return game = new RecordingChild(); }
    CGameBase* CreateSubSystem() override { return area = new RecordingChild(); }
    RecordingChild* game = nullptr;
    RecordingChild* area = nullptr;
};

// Builds the whole client for each test: application, connection to the scripted server, engine
// with both skin packs, and the frame on a recorded window. Tests then drive it by replies and
// notifications, and let time pass with engine.Step, where one step is 5 ms.
class FrameMatchTest : public testing::Test {
protected:
    explicit FrameMatchTest(int match = 1) {
        // The flag comes first because the frame added further down is built for a match client or
        // for an ordinary one according to it.
        app.match = match;
        plat::EnsureMessageQueue();
        EXPECT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
        connect.SelectPackKey();
        connect.SetNotifyThreadId(plat::CurrentThreadId());
        int32_t failure = 0;
        EXPECT_TRUE(connect.Connect("", "127.0.0.1", server.Peer().Port(), failure));
        app.connect = &connect;
        // The packs are loaded before the frame is added, since the frame takes its pictures from
        // them. A count of 0 would mean that nothing was loaded.
        EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("frame.qor").c_str()), 0u);
        EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("common.qor").c_str()), 0u);
        const plat::DisplayRect area{0, 0, 1280, 720};
        frame = new MatchFrame();
        auto host = std::make_unique<FakeFrameHost>(area, area);
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. The frame
        // holds the host from then on, and the test reads its recorded calls through host_.
        host_ = host.get();
        frame->SetWindowHost(std::move(host));
        app.frame = frame;
        engine.Objects().AddObject(frame, nullptr);
        frame->Layout();
        engine.Render();
    }
    // The body of the destructor runs before any member is destroyed, so the connection is closed
    // while the server at its other end still exists.
    ~FrameMatchTest() override { connect.Close(); }

    // The enter-match reply of the own user: state, seconds to the start,
    // rank points (own and of the next grade), signed up.
    void Entered(int32_t state, int32_t seconds, int32_t signedUp = 4) {
        // Fields that are not written below stay zero in the 328-byte record.
        std::vector<uint8_t> reply(328, 0);
        Put(reply, 0, kOwnUser);
        Put(reply, 96, 3);     // grade
        Put(reply, 100, 120);  // rank points
        Put(reply, 268, state);
        Put(reply, 292, seconds);
        // With 120 points held and 200 needed, 200 - 120 = 80 points are missing; this is the
        // number the welcome line in the chat names.
        Put(reply, 296, 200);  // rank points of the next grade
        Put(reply, 304, signedUp);
        app.OnMatchEntered(reply.data(), reply.size());
    }
    // Hands the body to the dispatch in the same call, so its effects can be checked on the next
    // line. An empty body arrives with size 0.
    void Notify(uint32_t id, std::vector<uint8_t> body) {
        notify.OnNotifyReceived(id, body.data(), body.size());
    }
    // A match table of three, the own user at chair 0, in round `round`.
    void MatchTable(int32_t round) {
        // A 244-byte head is followed by one 288-byte record for each of the three chairs, which
        // start at 244, 532 and 820; the whole is 1108 bytes.
        std::vector<uint8_t> body(244 + 3 * 288, 0);
        Put(body, 0, 77);
        Put(body, 4, 1);
        Put(body, 8, 101);
        Put(body, 12, 3);
        Put(body, 224, round);
        for (int32_t chair = 0; chair < 3; ++chair) {
            // The other two chairs get the ids 5001 and 5002, which differ from the own user's.
            Put(body, 244 + 288 * size_t(chair), chair == 0 ? kOwnUser : 5000 + chair);
        }
        Notify(211150, body);
    }
    // Null counts as not shown. EXPECT_FALSE(Showing(x)) therefore also holds for an object that
    // was never made; tests that need the object assert on the pointer.
    static bool Showing(PObject* object) { return object != nullptr && object->IsShown(); }
    // Counts over the whole life of the host, as the fixture never clears the calls.
    size_t Closes() const {
        return size_t(std::count(host_->calls.begin(), host_->calls.end(), "close"));
    }
    // Drops the data and keeps the order. Callers that take back() rely on the child having heard
    // at least one event.
    std::vector<uint32_t> Codes(RecordingChild* child) const {
        std::vector<uint32_t> codes;
        for (const auto& h : child->heard) {
            codes.push_back(h.code);
        }
        return codes;
    }

    // Members are destroyed in reverse order, so the engine goes before the dispatcher, the
    // connection, the server and the application. Keep it declared after them, so that its objects
    // find these alive while it shuts down.
    fixture::Folders folders;
    MatchApp app;
    scene_fixture::ScriptedServer server;
    CSKGameConnect connect;
    CGameNotify notify;
    testing_support::HostedEngine engine{1280, 720};
    MatchFrame* frame = nullptr;
    FakeFrameHost* host_ = nullptr;
};

TEST_F(FrameMatchTest, TheWaitingScreenCountsDownAndWelcomesThePlayer) {
    ASSERT_NE(frame->GetMatchBanner(), nullptr);
    ASSERT_NE(frame->GetCountdownBoard(), nullptr);
    ASSERT_NE(frame->GetEventPipeline(), nullptr);
    // 90061 s is 86400 + 3600 + 60 + 1. The first second is taken off at once, so the text and the
    // application both start from 90060.
    Entered(100, 90061, 4);
    EXPECT_EQ(frame->GetCountdownText(), "比赛倒计时:1天1小时1分0秒");
    EXPECT_EQ(app.GetSecondsToMatchStart(), 90060);
    EXPECT_NE(frame->GetCountdownEvent(), 0u);
    EXPECT_TRUE(Showing(frame->GetCountdownBoard()));
    CQoStandButton* giveUp = frame->GetGiveUpButton();
    ASSERT_TRUE(Showing(giveUp));
    const RasterRect g = frame->GameArea();
    EXPECT_EQ(giveUp->GetLeft(), g.left);
    EXPECT_EQ(giveUp->GetBottom(), g.bottom);
    using H = RecordingChild::Heard;
    // The data of the sign-up event is the count from the reply, here 4. Both children hear these
    // two events in this order; the system area gets one more at the end.
    const std::vector<H> told = {{kFrameEventMatchEntered, 0}, {kFrameEventMatchSignUpCount, 4}};
    EXPECT_EQ(frame->game->heard, told);
    std::vector<H> area = told;
    area.push_back({kFrameEventMatchEnterDone, 0});
    EXPECT_EQ(frame->area->heard, area);
    ASSERT_EQ(app.chat.size(), 1u);
    EXPECT_NE(app.chat[0].find("<c=16711680>80段位分"), std::string::npos) << app.chat[0];
    EXPECT_NE(app.chat[0].find("<z=bit_Duan,4>"), std::string::npos);
    // 220 steps are 1.1 s, enough for one tick of the countdown and too short for a second one.
    engine.Step(1100 / 5);
    EXPECT_EQ(app.GetSecondsToMatchStart(), 90059);
    EXPECT_EQ(frame->GetCountdownText(), "比赛倒计时:1天1小时0分59秒");
}

TEST_F(FrameMatchTest, TheGiveUpButtonGoesAtSixtySecondsAndTheBoardAtTheStart) {
    // 62 becomes 61 on entry, which still leaves the give-up button shown; the tick that follows
    // reaches 60 and hides it.
    Entered(100, 62);
    EXPECT_TRUE(Showing(frame->GetGiveUpButton()));
    engine.Step(1100 / 5);
    EXPECT_EQ(app.GetSecondsToMatchStart(), 60);
    EXPECT_FALSE(Showing(frame->GetGiveUpButton()));
    Notify(211199, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(app.GetMatchState(), 500);
    // The begin notification has set the state to 500. One more tick of the countdown is allowed
    // for before the board and the timer event are expected to be gone.
    engine.Step(1100 / 5);
    EXPECT_FALSE(Showing(frame->GetCountdownBoard()));
    EXPECT_EQ(frame->GetCountdownEvent(), 0u);
}

TEST_F(FrameMatchTest, NoSecondsLeftShowsZeroAndRunsNoCountdown) {
    // Zero is not counted down to -1. The text also leaves out the days when there are none,
    // unlike the one for 90060 s.
    Entered(100, 0);
    EXPECT_EQ(frame->GetCountdownText(), "比赛倒计时:0时0分0秒");
    EXPECT_EQ(frame->GetCountdownEvent(), 0u);
    EXPECT_TRUE(Showing(frame->GetCountdownBoard()));
}

// One reply handler with what it should lead to. The handler is a pointer to member, so a single
// test body can call each of them on the application.
struct BannerCase {
    void (CGameWinApp::*reply)(const uint8_t*, size_t);
    const char* picture;
    bool closes;
    int32_t feeGap;  // the fee's distance right of the sign-up button; 0: no sign-up offered
};

// Each case gets a fixture of its own, so a banner or a close timer from one reply can't reach the
// next.
class FrameBannerTest : public FrameMatchTest, public testing::WithParamInterface<BannerCase> {};

TEST_P(FrameBannerTest, EachReplyShowsItsBannerAndTheFinalOnesCloseAfterFifteenSeconds) {
    const BannerCase& c = GetParam();
    // The application hands its descriptor out read-only. The cast lets the test fill it before
    // the reply is played, because the fee text is made from it.
    MatchDescriptor& descriptor = const_cast<MatchDescriptor&>(app.MatchDescriptorRecord());
    descriptor.SetI32(1232, 1);
    // This 500 comes back in the fee text below.
    descriptor.SetI32(1236, 500);
    (app.*c.reply)(nullptr, 0);
    EXPECT_EQ(frame->GetBannerPicture(), c.picture);
    EXPECT_TRUE(Showing(frame->GetMatchBanner()));
    CQoStandButton* signUp = frame->GetSignUpButton();
    ASSERT_NE(signUp, nullptr);
    // The gap doubles as the flag: a case with gap 0 expects the sign-up button to be hidden, and
    // the fee is not looked at.
    EXPECT_EQ(Showing(signUp), c.feeGap != 0);
    if (c.feeGap != 0) {
        EXPECT_EQ(frame->GetFeeText(), "报名费500两\r\n");
        CQoBlackboard* fee = frame->GetFeeBoard();
        ASSERT_TRUE(Showing(fee));
        EXPECT_NEAR(fee->GetLeft(), signUp->GetRight() + c.feeGap, 1);
        EXPECT_EQ(signUp->GetY(), frame->GetMatchBanner()->GetBottom() + signUp->GetHeight());
    }
    // 14.5 s and then 1 s more put the two checks on either side of the 15 s limit, at 14.5 s and
    // 15.5 s.
    engine.Step(14500 / 5);
    EXPECT_EQ(Closes(), 0u);
    engine.Step(1000 / 5);
    EXPECT_EQ(Closes(), c.closes ? 1u : 0u);
}

// The two banners that offer sign-up leave the window open; the other seven close it. The fee
// stands 10 from the button for one of the two and 5 for the other.
INSTANTIATE_TEST_SUITE_P(
    Replies, FrameBannerTest,
    testing::Values(BannerCase{&CGameWinApp::OnMatchNoSignUp, "animation_NoSignUp", false, 10},
                    BannerCase{&CGameWinApp::OnMatchSelfCancel, "bit_SelfCancel", false, 5},
                    BannerCase{&CGameWinApp::OnMatchWashout, "bit_Washout", true, 0},
                    BannerCase{&CGameWinApp::OnMatchEnded, "bit_MatchEnd", true, 0},
                    BannerCase{&CGameWinApp::OnMatchLate, "bit_MatchLate", true, 0},
                    BannerCase{&CGameWinApp::OnMatchSystemCancel, "bit_SystemCancel", true, 0},
                    BannerCase{&CGameWinApp::OnMatchWaitCheck, "bit_WaitSignUpCheck", true, 0},
                    BannerCase{&CGameWinApp::OnMatchRejected, "bit_SystemRejected", true, 0},
                    BannerCase{&CGameWinApp::OnMatchStarted, "bit_MatchStarted", true, 0}));

TEST_F(FrameMatchTest, SignUpAndGiveUpGoRoundTheServerAndEnterTheMatchAgain) {
    app.OnMatchNoSignUp(nullptr, 0);
    CQoStandButton* signUp = frame->GetSignUpButton();
    signUp->Click();
    EXPECT_EQ(server.Ids(1), (std::vector<uint32_t>{201231}));
    // The click locks the button, which keeps a second request from following at once. The 5.1 s
    // below take it past the end of the lock.
    EXPECT_FALSE(signUp->IsInputEnabled());
    engine.Step(5100 / 5);
    EXPECT_TRUE(signUp->IsInputEnabled());
    Notify(211203, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(app.entered, 1);
    EXPECT_FALSE(Showing(frame->GetMatchBanner()));
    EXPECT_FALSE(Showing(signUp));
    // The request to enter again was merely counted by MatchApp, so the reply that would follow is
    // played by hand.
    Entered(100, 30);
    frame->GetGiveUpButton()->Click();
    // The list runs from the first request of the test, so the sign-up stands before the give-up.
    EXPECT_EQ(server.Ids(2), (std::vector<uint32_t>{201231, 201232}));
    Notify(211204, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(app.entered, 2);
    EXPECT_FALSE(Showing(frame->GetCountdownBoard()));
    EXPECT_EQ(frame->GetCountdownEvent(), 0u);
}

TEST_F(FrameMatchTest, TheBeginSequenceFadesItsAnimationAsksTheServerAndLeavesTheWaitBanner) {
    Entered(100, 20);
    Notify(211199, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(Codes(frame->area).back(), kFrameEventMatchBegin);
    // The window is brought to the front once, even though the notification touches several
    // objects.
    EXPECT_EQ(std::count(host_->calls.begin(), host_->calls.end(), "raise"), 1);
    ASSERT_NE(frame->GetMatchAnimation(), nullptr);
    EXPECT_TRUE(Showing(frame->GetMatchAnimation()));
    EXPECT_FALSE(Showing(frame->GetMatchBanner()));
    EXPECT_FALSE(Showing(frame->GetGiveUpButton()));
    engine.Step(3000);  // 15 s: the animation's frames, the fade
    // The request goes out during these 15 s, and the banner that waits for a table shows
    // afterwards; right after the notification the banner was still hidden.
    EXPECT_EQ(server.Ids(1), (std::vector<uint32_t>{201221}));
    EXPECT_TRUE(Showing(frame->GetMatchBanner()));
    EXPECT_EQ(frame->GetBannerPicture(), "animation_WaitArrangeTable");
}

TEST_F(FrameMatchTest, AMatchEndDuringTheBeginStopsItSoNoBannerFollowsTheEnd) {
    Entered(100, 20);
    Notify(211199, std::vector<uint8_t>(16, 0));
    // 100 ms leave the begin sequence in its animation when the end arrives.
    engine.Step(20);
    Notify(211190, std::vector<uint8_t>(40, 0));
    EXPECT_EQ(app.GetMatchState(), 600);
    // The same 15 s in which the undisturbed begin sequence brings up its waiting banner; here
    // they must pass without it.
    engine.Step(3000);
    EXPECT_FALSE(Showing(frame->GetMatchBanner()));
    EXPECT_TRUE(Showing(frame->GetMatchAnimation()));
}

TEST_F(FrameMatchTest, EachMatchGameShowsItsRoundBrieflyAndAsksTheServerFifteenSecondsLater) {
    Entered(100, 20);
    Notify(211199, std::vector<uint8_t>(16, 0));
    // Set before the table arrives, so that the application already reports a game in play when
    // the frame handles the record.
    app.playing = 1;
    MatchTable(2);
    EXPECT_EQ(frame->GetRoundCaptionText(), "定局淘汰第2轮");
    EXPECT_TRUE(Showing(frame->GetRoundCaption()));
    EXPECT_FALSE(Showing(frame->GetMatchBanner()));
    EXPECT_EQ(Codes(frame->game).back(), kFrameEventEliminationRound);
    engine.Step(2100 / 5);
    EXPECT_FALSE(Showing(frame->GetRoundCaption()));
    // 2.1 s + 12 s = 14.1 s since the table came, still too early for the request. The last second
    // takes it to 15.1 s.
    engine.Step(12000 / 5);
    EXPECT_TRUE(server.Peer().Requests().empty());
    engine.Step(1000 / 5);
    // The begin's fade was stopped with the animation: only the round's request.
    EXPECT_EQ(server.Ids(1), std::vector<uint32_t>{201161});
    // Round 0 shows no caption; a table record cut short shows nothing.
    MatchTable(0);
    EXPECT_FALSE(Showing(frame->GetRoundCaption()));
    const size_t heard = frame->game->heard.size();
    // 244 bytes are the head alone with no chair behind it, and 0xFF throughout makes each 32-bit
    // field -1. The recorded events must not grow.
    Notify(211150, std::vector<uint8_t>(244, 0xFF));
    EXPECT_EQ(frame->game->heard.size(), heard);
}

TEST_F(FrameMatchTest, ProgressShowsAPictureOrAChatLineAndTheTablesStillPlaying) {
    // State 500 is the one the begin notification sets, so this enters a match that already runs;
    // the negative seconds put its start in the past.
    Entered(500, -5);
    std::vector<uint8_t> progress(28 + 32, 0);
    // Offset 20 holds the tables still playing and offset 24 how many ranks go on; the text starts
    // at 28. Offset 16 stays 0 here, which sends the text to the chat.
    Put(progress, 20, 2);
    Put(progress, 24, 3);
    const std::string note = "恭喜晋级";
    std::memcpy(progress.data() + 28, note.data(), note.size());
    Notify(211220, progress);
    EXPECT_EQ(app.chat.back(), " <z=zo系统通知><c=255> 恭喜晋级");
    EXPECT_EQ(frame->GetProgressText(), " 还有2桌游戏中，前3名晋级");
    EXPECT_TRUE(Showing(frame->GetProgressBoard()));
    // A picture for the banner; no tables playing leaves the board's text.
    std::vector<uint8_t> picture(28 + 32, 0);
    // 1 at offset 16 turns the text at 28 into the name of a banner picture.
    Put(picture, 16, 1);
    const std::string name = "bit_MatchEnd";
    std::memcpy(picture.data() + 28, name.data(), name.size());
    Notify(211220, picture);
    EXPECT_EQ(frame->GetBannerPicture(), "bit_MatchEnd");
    EXPECT_EQ(frame->GetProgressText(), " 还有2桌游戏中，前3名晋级");
    // Cut short, or a text without its zero up to the end.
    const size_t lines = app.chat.size();
    Notify(211220, std::vector<uint8_t>(20, 0));
    EXPECT_EQ(app.chat.size(), lines);
    // The fill also covers the head, so the three fields below are set by hand; otherwise offset
    // 16 would be nonzero and the text would be taken as a picture's name.
    std::vector<uint8_t> unended(28 + 6, 'z');
    Put(unended, 16, 0);
    Put(unended, 20, 1);
    Put(unended, 24, 0);
    Notify(211220, unended);
    EXPECT_EQ(app.chat.back(), " <z=zo系统通知><c=255> zzzzzz");
    // With 0 at offset 24 the part about the ranks that go on is left out.
    EXPECT_EQ(frame->GetProgressText(), "还有1桌游戏中");
}

TEST_F(FrameMatchTest, TheResultDialogFollowsTheEndAnimationWithTheAwardAndItsLink) {
    Entered(500, -5);
    MatchTable(2);
    std::vector<uint8_t> result(224, 0);
    Put(result, 12, kOwnUser);
    Put(result, 16, 7);
    Put(result, 20, 2);
    // The gain of 40 fits the records: 120 points from the enter reply + 40 = 160, the new total
    // written at 184. The dialog shows the gain, and the player's record takes the total.
    Put(result, 24, 40);
    Put(result, 32, 2000);
    Put(result, 36, 5);
    const std::string award = "亚军奖杯";
    std::memcpy(result.data() + 44, award.data(), award.size());
    Put(result, 180, 4);
    Put(result, 184, 160);
    Put(result, 188, 300);
    // The end comes before the result, in the order the frame has to cope with: its animation is
    // started first and the dialog is queued behind it.
    Notify(211190, std::vector<uint8_t>(40, 0));
    Notify(211191, result);
    engine.Step(10);
    EXPECT_TRUE(Showing(frame->GetMatchAnimation()));
    ASSERT_TRUE(Showing(frame->GetMatchResultDialog()));
    EXPECT_TRUE(Showing(frame->GetMatchDimPlane()));
    EXPECT_EQ(frame->GetMatchDimPlane()->GetZ(), kMatchDimDepth);
    EXPECT_EQ(frame->GetMatchResultDialog()->GetZ(), kMatchResultDepth);
    EXPECT_EQ(frame->GetMatchResultLines(),
              "\r\n  <c=65535>亚军奖杯\r\n  银两   +2000\r\n\r\n  <c=16776960>段位分   +40");
    EXPECT_EQ(app.GetMatchFinalRank(), 2);
    EXPECT_EQ(app.GetMatchResultValue(), 7);
    const _tagMATCH_USER* own = app.FindMatchPlayer(kOwnUser);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->grade(), 4);
    EXPECT_EQ(own->rankPoints(), 160);
    const std::vector<uint32_t> codes = Codes(frame->game);
    // The result is announced once on arrival, and the last event tells that the dialog is on the
    // screen.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kFrameEventMatchResult), 1);
    EXPECT_EQ(codes.back(), kFrameEventMatchResultShown);
    // A second result while the dialog is shown: kept, the dialog stays.
    Put(result, 20, 9);
    Notify(211191, result);
    engine.Step(10);
    // The application keeps rank 2 from the first result, while the frame's copy already holds the
    // 9 of the second. The game hears of the arrival, but no second event for a shown dialog.
    EXPECT_EQ(app.GetMatchFinalRank(), 2);
    EXPECT_EQ(std::memcmp(frame->GetMatchResultCopy() + 20, result.data() + 20, 4), 0);
    EXPECT_EQ(Codes(frame->game).back(), kFrameEventMatchResult);
    // The game hides it at game over; the close button closes the window.
    frame->HideMatchResult();
    EXPECT_FALSE(Showing(frame->GetMatchResultDialog()));
    EXPECT_FALSE(Showing(frame->GetMatchDimPlane()));
}

TEST_F(FrameMatchTest, AMalformedResultStillShowsTheDialogWithoutTouchingThePlayers) {
    Entered(500, -5);
    Notify(211190, {});
    // 30 bytes are far less than the 224 of a full result. The dialog then has blank lines alone,
    // and the grade stays at the 3 that the enter reply brought.
    Notify(211191, std::vector<uint8_t>(30, 0));
    engine.Step(10);
    EXPECT_TRUE(Showing(frame->GetMatchResultDialog()));
    EXPECT_EQ(frame->GetMatchResultLines(), "\r\n\r\n");
    EXPECT_EQ(app.FindMatchPlayer(kOwnUser)->grade(), 3);
}

TEST_F(FrameMatchTest, AConfirmedQuitOfARunningMatchClosesOnce) {
    Entered(500, -5);
    frame->ShowQuitBoard();
    // The OK code goes straight to the frame, as the quit board would send it, without a click on
    // the board.
    GameEvent ok = MakeGameEvent(frame->GetId(), kFrameCmdQuitMatch);
    frame->OnEvent(&ok);
    EXPECT_EQ(Closes(), 1u);
}

class OrdinaryClientTest : public FrameMatchTest {
protected:
    // Passes 0 to the fixture, so the same client is built as for the match tests but with the
    // match flag off.
    OrdinaryClientTest() : FrameMatchTest(0) {}
};

TEST_F(OrdinaryClientTest, TheMatchOperationsDoNothingWithoutTheirObjects) {
    EXPECT_EQ(frame->GetMatchBanner(), nullptr);
    EXPECT_EQ(frame->GetEventPipeline(), nullptr);
    frame->ShowNoSignUp();
    frame->ShowWashout();
    frame->OnMatchBegin();
    frame->ShowEliminationRound();
    // 64 zero bytes are longer than the 28-byte head of a progress record, so the call is not
    // short of data.
    std::vector<uint8_t> progress(64, 0);
    frame->ShowMatchProgress(progress.data(), progress.size());
    frame->QueueMatchEnd(progress.data(), progress.size());
    frame->HidePlayerPanels();
    frame->HideMatchResult();
    // 16 s go past the 15 s after which the washout banner closes a match client, so a timer
    // started here by mistake would show as a close.
    engine.Step(16000 / 5);
    EXPECT_EQ(Closes(), 0u);
    EXPECT_EQ(frame->GetMatchAnimation(), nullptr);
}

}  // namespace
