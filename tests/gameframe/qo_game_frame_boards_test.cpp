// The frame's boards on the real boxes, with a seated table and the
// connection to a scripted game server: another player's request to leave
// slides in from the corner and its answer goes out byte for byte; the
// notice boards carry the game's name as their title.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "gameframe/QoGameFrame.h"
#include "support/FakeFrameHost.h"
#include "widgets/QoAskExitDlg.h"
#include "widgets/QoTimerDlg.h"

namespace {

using namespace Lumarex;
using testing_support::FakeFrameHost;

// The request id that an answer to a leave request has to carry; LastBody returns nothing for any
// other.
constexpr uint32_t kAnswerLeave = 201213;

// Writes each number as four bytes, lowest first, and leaves the rest zero up to size: 1001
// becomes E9 03 00 00. Bytes that would pass size are dropped.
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

// Leads the code under test to the fixture's connection and frame. Both pointers are borrowed and
// stay null until the fixture sets them.
class BoardsApp : public CSKGameWinApp {
public:
    BoardsApp() : CSKGameWinApp("dume", 21250, 3, 0) {}
    int32_t GetChairCount() override { return 3; }
    CGameConnect* GetGameConnect() override { return connect; }
    GameFrameHooks* GetGameFrame() override { return frame; }
    CGameConnect* connect = nullptr;
    CQoGameFrame* frame = nullptr;
};

class FrameBoardsTest : public testing::Test {
protected:
    FrameBoardsTest() {
        // This thread is named below as the one the connection notifies, so its message queue is
        // created first.
        plat::EnsureMessageQueue();
        EXPECT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
        const auto bytes = fixture::DefaultStartData().Bytes();
        EXPECT_TRUE(app.InitGameData(bytes.data(), bytes.size()));
        connect.SelectPackKey();
        connect.SetNotifyThreadId(plat::CurrentThreadId());
        int32_t failure = 0;
        EXPECT_TRUE(connect.Connect("", "127.0.0.1", server.Peer().Port(), failure));
        app.connect = &connect;
        EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("frame.qor").c_str()), 0u);
        EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("common.qor").c_str()), 0u);
        EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack("qoface_pomo.qor").c_str()), 0u);
        const plat::DisplayRect area{0, 0, 1280, 720};
        frame = new CQoGameFrame();
        frame->SetWindowHost(std::make_unique<FakeFrameHost>(area, area));
        engine.Objects().AddObject(frame, nullptr);
        // The app has to know the frame before Layout runs, because GetGameFrame returns null
        // until then.
        app.frame = frame;
        frame->Layout();
        engine.Render();
    }
    // Closes the connection while the scripted server still exists; the members are destroyed only
    // after this body.
    ~FrameBoardsTest() override { connect.Close(); }

    // Finds boxes by trying each object id from 1 to 3999, since the frame hands out no pointer to
    // them. Results come in id order, and a box with a higher id would be missed.
    template <class Box>
    std::vector<Box*> Boxes() {
        std::vector<Box*> boxes;
        for (uint32_t id = 1; id < 4000; ++id) {
            if (auto* b = dynamic_cast<Box*>(engine.Objects().GetObject(id))) {
                boxes.push_back(b);
            }
        }
        return boxes;
    }
    void AskExit(int32_t userId, const std::string& reason) {
        // The body has 84 bytes, with the asking user's id at 0 and the reason from 20. The reason
        // may take at most 64 bytes, or the copy runs past the end; the zeros behind it close a
        // shorter one.
        std::vector<uint8_t> body = Words({userId}, 84);
        std::copy(reason.begin(), reason.end(), body.begin() + 20);
        frame->OnAskExit(body.data(), body.size());
        engine.Step();
    }
    std::vector<uint8_t> LastBody(size_t count) {
        // Waits up to five seconds for the answer to arrive. If none came, or the last request has
        // another id, the result is empty and the caller's comparison fails.
        EXPECT_TRUE(server.Peer().WaitForRequests(count, 5000));
        const auto requests = server.Peer().Requests();
        EXPECT_EQ(requests.size(), count);
        return requests.empty() || requests.back().head.id != kAnswerLeave ? std::vector<uint8_t>()
                                                                           : requests.back().data;
    }

    fixture::Folders folders;
    BoardsApp app;
    scene_fixture::ScriptedServer server;
    CSKGameConnect connect;
    testing_support::HostedEngine engine{1280, 720};
    CQoGameFrame* frame = nullptr;
};

TEST_F(FrameBoardsTest, AnExitRequestSlidesInAndItsAnswerGoesOutByteForByte) {
    AskExit(1002, "有急事");
    std::vector<CQoAskExitDlg*> boxes = Boxes<CQoAskExitDlg>();
    ASSERT_EQ(boxes.size(), 1u);
    CQoAskExitDlg* box = boxes[0];
    EXPECT_EQ(box->GetText(), "<c=255>左手<c=0> 请求退出!");
    EXPECT_EQ(box->GetReason(), "有急事");
    EXPECT_EQ(box->GetZ(), 90010 + 10 * 1);
    EXPECT_EQ(box->GetRight(), 1280 - 4);
    // The box starts with its top on the screen's lower edge, just out of view. After the steps
    // its bottom stands 4 above that edge, give or take the pixel that the slide may be off.
    EXPECT_EQ(box->GetTop(), 720);
    ASSERT_NE(box->GetHeadObject(), nullptr);
    engine.Step(400);
    EXPECT_NEAR(box->GetBottom(), 720 - 4, 1);
    box->GetOkButton()->Click();
    engine.Step(10);
    // The answer names the own user 1001, the room, the table, a 2, the asking user and, last, 1
    // for yes. Those six numbers fill 24 bytes, and the other 16 of the 40 must be zero.
    EXPECT_EQ(LastBody(1), Words({1001, app.GetRoomID(), app.GetTableNO(), 2, 1002, 1}, 40));
    EXPECT_TRUE(Boxes<CQoAskExitDlg>().empty());
}

TEST_F(FrameBoardsTest, AnUnansweredExitRequestIsRefusedWhenItsThirtySecondsRunOut) {
    AskExit(1003, "");
    ASSERT_EQ(Boxes<CQoAskExitDlg>().size(), 1u);
    CQoAskExitDlg* box = Boxes<CQoAskExitDlg>()[0];
    // 2 * 1000 / 5 = 400 steps make two seconds, and 20 more let the second tick fall due: 30 - 2
    // = 28.
    engine.Step(2 * 1000 / 5 + 20);
    EXPECT_EQ(box->GetSecondsLeft(), 28);
    // The engine's seconds run on its event ticks, a little long each.
    engine.Step(27 * 1000 / 5);
    EXPECT_GT(box->GetSecondsLeft(), 0);
    EXPECT_TRUE(server.Peer().Requests().empty());
    // Goes to about 33 s, well past the thirty, to allow for the long ticks. The answer then ends
    // in 0, a refusal, without a click.
    engine.Step(4 * 1000 / 5);
    EXPECT_EQ(LastBody(1), Words({1001, app.GetRoomID(), app.GetTableNO(), 2, 1003, 0}, 40));
}

TEST_F(FrameBoardsTest, AnExitRequestOfSomeoneTheTableDoesNotKnowShowsNothing) {
    // Covers a user who is not at the table, the id 0 and a missing body.
    AskExit(4242, "谁");
    AskExit(0, "");
    frame->OnAskExit(nullptr, 0);
    EXPECT_TRUE(Boxes<CQoAskExitDlg>().empty());
    // The serial stands at 1 after three ignored requests, so they did not each use up a number.
    EXPECT_EQ(frame->GetIntProperty(kPropBoardSerial), 1);
}

TEST_F(FrameBoardsTest, NoticeBoardsAreTitledWithTheGameNameAndShowTheirFace) {
    frame->ShowConfirmBoard("确定退出吗？", GameEvent(), GameEvent(), 5, 53, "qof疑问");
    std::vector<CQoTimerDlg*> boards = Boxes<CQoTimerDlg>();
    ASSERT_EQ(boards.size(), 1u);
    // The call passes no title, so the frame must have taken it from the app. The 53 comes back as
    // the style, and the face name gives the board its head picture.
    EXPECT_EQ(boards[0]->GetTitle(), app.GetGameName());
    EXPECT_EQ(boards[0]->GetStyle(), 53u);
    EXPECT_NE(boards[0]->GetHeadObject(), nullptr);
    EXPECT_NE(boards[0]->GetCountdownPlane(), nullptr);
    ASSERT_NE(boards[0]->GetCancelButton(), nullptr);
}

}  // namespace
