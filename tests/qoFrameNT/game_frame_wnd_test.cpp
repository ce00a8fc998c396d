// The main window on the headless display: notifications of the game
// connection only, the lost connection, the close rules, the delayed close
// and the notice download.
#include <gtest/gtest.h>

#include <cstdlib>

#include "comm/PacketRecords.h"
#include "platform/Clock.h"
#include "platform/WindowMessages.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameFrameWnd.h"
#include "qoFrameNT/SceneFixture.h"
#include "tools/testpeers/GameServerPeer.h"
#include "tools/testpeers/HttpPeer.h"

namespace {

using testpeers::ServerRequest;
using testpeers::ServerSession;

// Answers each request that expects a reply. Only the table question, 201130, depends on the
// playing flag: 210030 for a running game, otherwise 10.
testpeers::ServerScript TableScript(bool playing) {
    testpeers::ServerScript script;
    script.onRequest = [playing](ServerSession& session, const ServerRequest& request) {
        if (!request.responseExpected) {
            return;
        }
        // A zero options word goes with each reply, because a 210030 answer with less than four
        // bytes is taken as not playing.
        std::vector<uint8_t> options(4, 0);
        if (request.head.id == 201130) {
            session.Respond(request.serial, playing ? 210030 : 10, options);
        } else {
            session.Respond(request.serial, 10, options);
        }
    };
    return script;
}

class FrameWndTest : public ::testing::Test {
protected:
    // Called by each test instead of SetUp, as the tests differ in the state of the table and the
    // seat. The app is seated and the connection open before the window is created, so the window
    // finds both ready.
    void Open(bool playing, const char* line = nullptr) {
        // Set before the window is created, so no real display is needed.
        setenv("DIGPIT_DISPLAY", "headless", 1);
        plat::EnsureMessageQueue();
        ASSERT_TRUE(line != nullptr ? app.Seat(line) : app.Seat());
        server = std::make_unique<testpeers::GameServerPeer>(TableScript(playing));
        app.connect = &connect;
        connect.SelectPackKey();
        connect.SetNotifyThreadId(plat::CurrentThreadId());
        int32_t failure = 0;
        ASSERT_TRUE(connect.Connect("", "127.0.0.1", server->Port(), failure));
        ASSERT_TRUE(app.CreateMainWindow());
        window = app.GetFrameWnd();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { connect.Close(); }

    // Serves the thread's messages for `ms` or until `done` answers true.
    template <typename Done>
    bool Pump(uint32_t ms, Done done) {
        const uint32_t start = plat::TickCount();
        while (!done()) {
            // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to
            // 0x10 it gives 32.
            if (plat::TickCount() - start >= ms) {
                return false;
            }
            plat::Message message;
            // The short wait brings the loop back to the condition and the clock even when no
            // message arrives.
            if (plat::GetMessage(message, 20) == plat::GetResult::kMessage) {
                plat::DispatchMessage(message);
            }
        }
        return true;
    }
    // The ids in the order of arrival, including requests that want no reply, so a test can prove
    // that nothing else was sent.
    std::vector<uint32_t> Ids() {
        std::vector<uint32_t> ids;
        for (const ServerRequest& request : server->Requests()) {
            ids.push_back(request.head.id);
        }
        return ids;
    }
    // Imitates what the connection posts for a notification. Context, packet and data are separate
    // heap blocks whose pointers travel in the message; they must outlive this call, so nothing
    // here frees them.
    void PostNotify(int32_t connectionId, uint32_t id, std::vector<uint8_t> data) {
        auto* context = new _tagMSG_CONTEXT{};
        context->connectionId = connectionId;
        auto* packet = new _tagMSG_PACKET{};
        packet->head.id = id;
        packet->length = int32_t(data.size());
        // An empty notification, such as the closed notice, still gets a valid pointer, since new
        // with size zero does not return null.
        packet->data = new uint8_t[data.size()];
        std::copy(data.begin(), data.end(), packet->data);
        ASSERT_TRUE(plat::PostMessage(window->GetSafeHwnd(), WM_SOCKET_NOTIFY,
                                      reinterpret_cast<uint64_t>(context),
                                      reinterpret_cast<int64_t>(packet)));
    }

    fixture::Folders folders;
    fixture::SceneApp app;
    CSKGameConnect connect;
    std::unique_ptr<testpeers::GameServerPeer> server;
    CGameFrameWnd* window = nullptr;
};

TEST_F(FrameWndTest, OnlyTheGameConnectionsNotificationsAreDispatched) {
    Open(false);
    // The foreign notification is posted first. By the time the second one has been handled, the
    // first has had its turn too.
    PostNotify(connect.GetConnectionId() + 1, 211200, std::vector<uint8_t>(8, 0));
    PostNotify(connect.GetConnectionId(), 211200, std::vector<uint8_t>(8, 0));
    ASSERT_TRUE(Pump(2000, [&] { return !app.subSystem.codes.empty(); }));
    // Keeps serving messages a little longer, so a late second code would make the exact
    // comparison below fail.
    Pump(100, [] { return false; });
    EXPECT_EQ(app.subSystem.codes, std::vector<uint32_t>{80000059});
    EXPECT_EQ(app.notify.LastId(), 211200u);
    EXPECT_NE(window->LastNotifyTime(), 0u);
}

TEST_F(FrameWndTest, ALostConnectionKeepsTheWindowWithTheHint) {
    Open(false);
    PostNotify(connect.GetConnectionId(), SOCKET_NOTICE_CLOSED, {});
    ASSERT_TRUE(Pump(2000, [&] { return !app.frame.calls.empty(); }));
    EXPECT_EQ(app.frame.calls.back(), "exit board 30 49 qof大哭 与服务器连接断开。");
    EXPECT_TRUE(window->IsWindowAlive());
}

TEST_F(FrameWndTest, ALookerLeavesWithoutAskingTheTable) {
    // User 2001 at chair 1, with a 1 in the field after the chair, where the players' lines have
    // 0: a looker.
    Open(true, "\"31|127.0.0.1|77|0|9|2001|5|1|1|0|dume|0|4|0|0\"");
    plat::PostMessage(window->GetSafeHwnd(), plat::kMsgClose, 0, 0);
    ASSERT_TRUE(Pump(5000, [&] { return !window->IsWindowAlive(); }));
    // The leave is the only request. Although the table is playing, 201130 was not sent, so the
    // looker is not held back by the game.
    EXPECT_EQ(Ids(), std::vector<uint32_t>{201125});
}

// Three closes in one window, each meeting a different rule. The window survives all of them, as
// none of the questions is answered with yes.
TEST_F(FrameWndTest, APlayerInAPlayingTableIsAskedFirst) {
    Open(true);
    plat::PostMessage(window->GetSafeHwnd(), plat::kMsgClose, 0, 0);
    ASSERT_TRUE(Pump(5000, [&] { return !app.frame.calls.empty(); }));
    EXPECT_TRUE(window->IsWindowAlive());
    EXPECT_EQ(app.frame.calls.back(), "force quit dialog");
    // Two requests used up: the loss of score and silver is confirmed instead.
    app.info.SetForceQuitCount(2);
    plat::PostMessage(window->GetSafeHwnd(), plat::kMsgClose, 0, 0);
    ASSERT_TRUE(Pump(5000, [&] { return app.frame.calls.size() == 2; }));
    EXPECT_EQ(app.frame.calls.back(),
              "confirm board 5 53 qof疑问 80000090 "
              "游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？");
    // A request made moments ago during a hand: the waiting line.
    app.SetPlaying();
    // Set to the current tick, so the close falls within the waiting time of the earlier request.
    app.info.SetForceQuitTime(plat::TickCount());
    plat::PostMessage(window->GetSafeHwnd(), plat::kMsgClose, 0, 0);
    ASSERT_TRUE(Pump(5000, [&] { return !app.events.empty(); }));
    // Finding the text at position 0 tests the beginning of the line only; what follows the
    // bracket is left open.
    EXPECT_EQ(app.events.back().rfind("chat  <c=2906200>已经请求退出，请耐心等候其他玩家回应(", 0),
              0u);
    // Each close asks the table again, and no leave was sent in between.
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{201130, 201130, 201130}));
    EXPECT_TRUE(window->IsWindowAlive());
}

// A player who confirmed leaving a running hand has left (the table screen
// sent the leave and told the lobby): the close it posts lets the window go
// without asking the table, the player or the server again.
TEST_F(FrameWndTest, AfterTheTableWasLeftTheCloseAsksNothing) {
    Open(true);
    // The table is still playing, so without this mark the close would end in the force quit
    // dialog, as in the test before.
    window->SetTableLeft();
    plat::PostMessage(window->GetSafeHwnd(), plat::kMsgClose, 0, 0);
    ASSERT_TRUE(Pump(5000, [&] { return !window->IsWindowAlive(); }));
    EXPECT_TRUE(app.frame.calls.empty());
    EXPECT_TRUE(Ids().empty());
}

TEST_F(FrameWndTest, AfterTheServersCloseTheDelayedCloseDoesNothing) {
    Open(false);
    // Given straight to the notification object instead of being posted. It switches the automatic
    // close off before the player's exit comes in.
    app.notify.OnNotifyReceived(211000, nullptr, 0);
    EXPECT_FALSE(window->GetAutoClose());
    std::vector<uint8_t> left(16, 0);
    // The exit still starts the timer. The rule is applied when the timer fires, so the test has
    // to wait for it to run out.
    window->OnPlayerExit(left.data(), left.size());
    EXPECT_TRUE(window->IsTimerRunning(kDelayedCloseTimer));
    ASSERT_TRUE(Pump(6000, [&] { return !window->IsTimerRunning(kDelayedCloseTimer); }));
    // A close sent by the timer would still be in the queue at this point, so the messages are
    // served once more before the window is checked.
    Pump(200, [] { return false; });
    EXPECT_TRUE(window->IsWindowAlive());
    EXPECT_TRUE(Ids().empty());
}

TEST_F(FrameWndTest, OnlyANoticeFileIsShown) {
    Open(false);
    testpeers::HttpPeerReply notice;
    notice.body = "<NOTIFY>比赛将在十分钟后开始";
    testpeers::HttpPeerReply other;
    other.body = "";
    // The path is built from the game number, the first field of the command line, so 31 and 32
    // lead to two different answers.
    testpeers::HttpPeer web({{"/notify/game/31.txt", notice}, {"/notify/game/32.txt", other}});
    app.SetWebHost("127.0.0.1:" + std::to_string(web.Port()));
    window->StartNoticeDownload();
    ASSERT_TRUE(Pump(10000, [&] { return !app.subSystem.texts.empty(); }));
    EXPECT_EQ(app.subSystem.texts.back(), "<NOTIFY>比赛将在十分钟后开始");
    EXPECT_EQ(app.subSystem.codes.back(), 80000072u);
    // An empty answer is no notice.
    app.ParseHallCommandLine("\"32|127.0.0.1|77|0|9|1001|5|2|0|0|dume|0|4|0|0\"");
    window->StartNoticeDownload();
    // Waits for the server's view, since an empty answer leaves no trace in the window. The pump
    // after it gives a text shown by mistake time to arrive.
    ASSERT_TRUE(Pump(10000, [&] { return web.Requests().size() == 2; }));
    Pump(300, [] { return false; });
    EXPECT_EQ(app.subSystem.texts.size(), 1u);
}

}  // namespace

TEST(FrameWndCreate, AnOnCreateThatRefusesLeavesNoWindow) {
    setenv("DIGPIT_DISPLAY", "headless", 1);
    plat::EnsureMessageQueue();
    // Refuses creation with -1, as a window does when it cannot set itself up. The frame must then
    // report failure and own neither a window nor a dialog bar.
    struct RefusingFrame : CGameFrameWnd {
        int OnCreate() override { return -1; }
    } refusing;
    EXPECT_FALSE(refusing.CreateFrameWindow("refused", {0, 0, 320, 200}));
    EXPECT_FALSE(refusing.IsWindowAlive());
    EXPECT_EQ(refusing.GetDialogBar(), nullptr);  // the framework's window has no bar
}
