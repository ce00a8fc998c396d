/*
 * Runs the communication thread of a test app and checks its wait dialog and its passing on of
 * socket packets. The fixture starts the thread before each test and stops it afterwards. Texts,
 * skin and packets are posted to that thread, so results arrive later and the tests poll for them.
 * What the dialog shows is read as pixels from the headless display, while packets come back
 * through a message window that the test thread has to pump itself.
 */
#include "qoFrameNT/GameCommThread.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <atomic>
#include <set>
#include <thread>

#include "GameContextFixture.h"
#include "comm/PacketRecords.h"
#include "platform/Clock.h"
#include "platform/HeadlessDisplay.h"
#include "platform/Ini.h"
#include "qoFrameNT/GameCommDlg.h"
#include "qoFrameNT/GameConnect.h"
#include "tools/testpeers/GameServerPeer.h"

namespace {

class GameCommThreadTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body but not TearDown, so StopStatusThread must cope
    // with a thread that was never started.
    void SetUp() override {
        // The wait dialog is a window of the display; these tests read it headless.
        setenv("DIGPIT_DISPLAY", "headless", 1);
        display = plat::GetHeadlessDisplay();
        ASSERT_NE(display, nullptr) << "the tests run on the headless display";
        plat::EnsureMessageQueue();
        ASSERT_TRUE(app.StartStatusThread());
        // The dialog belongs to the thread, so this pointer must not be used after
        // StopStatusThread.
        dialog = app.GetCommThread()->Dialog();
        ASSERT_NE(dialog, nullptr);
    }
    // Also runs after the test that has already stopped the thread, so a second stop must be
    // harmless.
    void TearDown() override { app.StopStatusThread(); }

    // Polls the condition for up to `timeoutMs`.
    static bool WaitFor(const std::function<bool()>& condition, uint32_t timeoutMs = 3000) {
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32.
        const uint32_t start = plat::TickCount();
        // The condition runs on the calling thread and is checked before the first sleep, so one
        // that already holds returns at once. It may have side effects, as the packet test's
        // message pump does.
        while (!condition()) {
            if (plat::TickCount() - start > timeoutMs) {
                return false;
            }
            plat::SleepMs(10);
        }
        return true;
    }
    bool Visible() { return display->IsVisible(dialog->Window()); }
    // x counts from the left edge of the bar; the row is fixed two pixels below its top.
    uint32_t BarPixel(int x) {
        return display->Frame(dialog->Window())
            .Pixel(kCommDlgBarRect.left + x, kCommDlgBarRect.top + 2);
    }

    fixture::Folders folders;
    fixture::TestApp app;
    plat::HeadlessDisplay* display = nullptr;
    CGameCommDlg* dialog = nullptr;
};

TEST_F(GameCommThreadTest, StatusTextShowsTheDialogWithTextAndBar) {
    EXPECT_FALSE(Visible());
    app.ShowStatusText("正在连接游戏服务器......", 0);
    // The window can be visible before its first painting, so a coloured bar pixel is awaited as
    // well before the frame is copied.
    ASSERT_TRUE(WaitFor([&] { return Visible() && BarPixel(2) != 0; }));
    plat::FrameCopy frame = display->Frame(dialog->Window());
    EXPECT_EQ(frame.width, kCommDlgWidth);
    EXPECT_EQ(frame.height, kCommDlgHeight);
    // The face colour around the controls, dark text pixels inside the text
    // control, and the bar's second colour behind its segments.
    EXPECT_EQ(frame.Pixel(2, 2), 0xFFF0F0F0u);
    int dark = 0;
    for (int y = kCommDlgTextRect.top; y < kCommDlgTextRect.bottom; ++y) {
        for (int x = kCommDlgTextRect.left; x < kCommDlgTextRect.right; ++x) {
            // Looks only at the lowest colour byte. The face colour has 0xF0 there and is not
            // counted, so the sum grows with text pixels alone.
            dark += (frame.Pixel(x, y) & 0xFF) < 0x80 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 40);
    std::set<uint32_t> segments;
    // Samples two pixels into each sixth of the bar. More than two different values are required,
    // so a bar in one or two colours fails.
    for (int i = 0; i < 6; ++i) {
        segments.insert(BarPixel(i * kCommDlgBarRect.Width() / 6 + 2));
    }
    EXPECT_GT(segments.size(), 2u);

    app.PostStatusText("", false);
    EXPECT_TRUE(WaitFor([&] { return !Visible(); }));
}

// Three texts in a row: one with a second's limit, one without that must not cancel the running
// timer, and one shown after the timer has fired, which must stay.
TEST_F(GameCommThreadTest, TimedTextHidesAndAnUntimedOneKeepsTheTimer) {
    app.ShowStatusText("玩家已经退出", 1);
    ASSERT_TRUE(WaitFor([&] { return Visible(); }));
    app.ShowStatusText("另一句", 0);
    EXPECT_TRUE(WaitFor([&] { return !Visible(); }, 4000));
    app.ShowStatusText("第三句", 0);
    ASSERT_TRUE(WaitFor([&] { return Visible(); }));
    // Longer than the one second of the first text, so a timer that kept repeating would have
    // hidden the dialog by now.
    plat::SleepMs(1300);
    EXPECT_TRUE(Visible());
}

TEST_F(GameCommThreadTest, DialogAnimatesWhileTheUiThreadIsBlockedInARequest) {
    testpeers::ServerScript script;
    script.onRequest = [](testpeers::ServerSession& session,
                          const testpeers::ServerRequest& request) {
        // Holds the reply back for 1500 ms, which is the time the bar has to show its animation.
        plat::SleepMs(1500);
        session.Respond(request.serial, 10, {1, 0, 0, 0});
    };
    testpeers::GameServerPeer server(script);
    CGameConnect connect;
    connect.SelectPackKey();
    // Points the connection's notices at the communication thread, before connecting.
    connect.SetNotifyThreadId(app.GetCommThread()->ThreadId());
    int32_t failure = 0;
    ASSERT_TRUE(connect.Connect("", "127.0.0.1", server.Port(), failure));

    app.ShowStatusText("请稍候......", 0);
    ASSERT_TRUE(WaitFor([&] { return Visible(); }));
    // Atomic because the two threads share it. The set needs no lock: the watcher alone fills it,
    // and it is read only after join.
    std::atomic<bool> blocked{true};
    std::set<uint32_t> seen;
    std::thread watcher([&] {
        while (blocked) {
            seen.insert(BarPixel(2));
            plat::SleepMs(50);
        }
    });
    std::string text;
    uint32_t length = 0;
    uint32_t code = 0;
    std::vector<uint8_t> reply;
    // The UI thread waits here for the reply, painting nothing itself.
    EXPECT_TRUE(connect.ProcessRequest(text, 201140, length, nullptr, code, reply, true));
    // Has to come before join, or the watcher would loop for ever.
    blocked = false;
    watcher.join();
    // At one sample every 50 ms the wait gives up to about 30 samples. A bar that stood still
    // would give a single colour.
    EXPECT_GE(seen.size(), 4u) << "the bar's first segment changed colour while blocked";
    connect.Close();
}

// Six packets are posted, the first before a target window is set; the other five must arrive in
// the order they were sent.
TEST_F(GameCommThreadTest, SocketPacketsReachTheTargetWindowInOrder) {
    std::vector<uint32_t> ids;
    plat::WindowHandle window = plat::CreateMessageWindow(
        [&](plat::WindowHandle, uint32_t id, uint64_t wparam, int64_t lparam) -> int64_t {
            if (id == WM_SOCKET_NOTIFY) {
                auto* packet = reinterpret_cast<_tagMSG_PACKET*>(lparam);
                ids.push_back(packet->head.id);
                // Context and packet belong to the window once the message reaches it, so they are
                // released here after the id is read.
                FreeSocketNotify(reinterpret_cast<_tagMSG_CONTEXT*>(wparam), packet);
            }
            return 0;
        });
    // Everything is allocated on the heap because ownership passes with the message and outlives
    // this call. The assertion needs a lambda returning void, and a failure leaves only the
    // lambda, not the test.
    auto post = [&](uint32_t id) {
        auto* context = new _tagMSG_CONTEXT{};
        auto* packet = new _tagMSG_PACKET{};
        packet->head.id = id;
        packet->length = 3;
        packet->data = new uint8_t[3]{1, 2, 3};
        ASSERT_TRUE(plat::PostThreadMessage(app.GetCommThread()->ThreadId(), WM_SOCKET_NOTIFY,
                                            reinterpret_cast<uint64_t>(context),
                                            reinterpret_cast<int64_t>(packet)));
    };
    post(1);  // no target yet: freed on the communication thread
    app.NotifyHallWindowCreated(window);
    for (uint32_t id = 2; id <= 6; ++id) {
        post(id);
    }
    // The window was created on this thread, so its procedure runs only when messages are
    // dispatched here. Without this pump ids would stay empty until the time runs out.
    ASSERT_TRUE(WaitFor([&] {
        plat::Message message;
        while (plat::PeekMessage(message)) {
            plat::DispatchMessage(message);
        }
        return ids.size() == 5;
    }));
    EXPECT_EQ(ids, (std::vector<uint32_t>{2, 3, 4, 5, 6}));
    // The window procedure refers to ids, so the window is destroyed while ids still exists.
    plat::DestroyWindow(window);
}

TEST_F(GameCommThreadTest, StopsWithinASecondAndFreesWhatWasQueued) {
    // The 30-second limit rules out that the dialog goes away by its own timer during the test.
    app.ShowStatusText("再见", 30);
    ASSERT_TRUE(WaitFor([&] { return Visible(); }));
    // The handle is copied first, as the dialog can't be asked for it once the thread has stopped.
    const plat::WindowHandle window = dialog->Window();
    const uint32_t start = plat::TickCount();
    app.StopStatusThread();
    EXPECT_LT(plat::TickCount() - start, 1000u);
    EXPECT_EQ(app.GetCommThread(), nullptr);
    EXPECT_FALSE(display->HasNativeWindow(window));
    // Nothing left to post to: texts are dropped at the sender.
    app.ShowStatusText("无人接收", 0);
}

TEST_F(GameCommThreadTest, SkinPictureAndBarColoursFromTheSkinIni) {
    // A 2 x 2 BMP in red (24-bit rows of 6 bytes padded to 8), then the bar's colours.
    std::vector<uint8_t> bmp(70, 0);
    // Header fields of the BMP: 70 bytes in total, pixels from byte 54, an info header of 40
    // bytes, 2 by 2 pixels, one plane, 24 bits and 16 bytes of pixel data.
    bmp[0] = 'B';
    bmp[1] = 'M';
    fixture::PutI32(bmp, 2, 70);
    fixture::PutI32(bmp, 10, 54);
    fixture::PutI32(bmp, 14, 40);
    fixture::PutI32(bmp, 18, 2);
    fixture::PutI32(bmp, 22, 2);
    bmp[26] = 1;
    bmp[28] = 24;
    fixture::PutI32(bmp, 34, 16);
    for (size_t row = 0; row < 2; ++row) {
        // Pixels are stored blue, green, red, so red is the third byte of each: offsets 2 and 5 in
        // a row.
        bmp[54 + 8 * row + 2] = 255;
        bmp[54 + 8 * row + 5] = 255;
    }
    folders.dir.Write("back.bmp", std::string(bmp.begin(), bmp.end()));
    const std::string ini = folders.dir.File("skin.ini");
    plat::IniWriteString("BitmapResource", "CommDlgBK", "back.bmp", ini);
    plat::IniWriteString("CommColors", "WaitBarfg", "10 20 30", ini);
    // Both colours are equal, so the pixel tested at the end doesn't depend on how far the
    // animation has moved.
    plat::IniWriteString("CommColors", "WaitBarbg", "10 20 30", ini);
    // The message is handled later on another thread, so it carries its own heap copy, which the
    // receiver takes over. The parentheses zero the array, leaving two zero bytes after the path.
    char* copy = new char[ini.size() + 2]();
    std::copy(ini.begin(), ini.end(), copy);
    plat::PostMessage(dialog->Window(), WM_COMMDLG_SETSKIN, reinterpret_cast<uint64_t>(copy), 0);
    app.ShowStatusText("", 0);
    // The picture covers only coordinates 0 and 1, so red at (2, 2) shows that it fills more than
    // its own size.
    ASSERT_TRUE(WaitFor(
        [&] { return Visible() && display->Frame(dialog->Window()).Pixel(2, 2) == 0xFFFF0000u; }));
    // The decimal values 10, 20 and 30 from the ini are 0A, 14 and 1E in hex.
    EXPECT_EQ(BarPixel(2), 0xFF0A141Eu);
}

}  // namespace
