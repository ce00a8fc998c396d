/*
 * Runs both ends of the lobby channel in one process: TestLobby listens as the lobby, and the app
 * connects to it through its status thread. Records from the lobby travel enciphered to the
 * client's window, where the fixture deciphers and collects them; in the other direction the tests
 * read frames from the connection and compare their words. Client calls that wait for the lobby
 * run on a different thread from the lobby's side, since one thread could not do both. The cipher,
 * its key setting and the watchdog have tests of their own.
 */
#include "qoFrameNT/LobbyChannel.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdlib>

#include <thread>

#include "GameContextFixture.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/ProcessEndpoint.h"
#include "qoFrameNT/GameCommThread.h"
#include "qoFrameNT/HallWatchdog.h"

namespace {

// The lobby's side of the channel, in the test process.
class TestLobby {
public:
    // The id is both the name to listen under and the default source of the frames sent. EXPECT is
    // used because a fatal gtest assertion cannot stand in a constructor.
    explicit TestLobby(uint32_t id) : id_(id) {
        std::string error;
        EXPECT_TRUE(listener_.Listen(id, &error)) << error;
    }
    bool Accept() {
        connection_ = listener_.Accept(5000);
        return connection_ != nullptr;
    }
    // The next frame within `timeoutMs`, or false.
    bool Next(plat::EndpointFrame& frame, uint32_t timeoutMs = 5000) {
        const uint32_t start = plat::TickCount();
        for (;;) {
            auto result = connection_->ReceiveFrame(frame);
            if (result == plat::EndpointConnection::Receive::kFrame) {
                // The ack repeats the frame's sequence number and goes back to its source. Tests
                // join their sending thread only after calling Next, so this reply must be sent
                // here, before the frame is handed over.
                if ((frame.flags & plat::kEndpointAckWanted) != 0) {
                    plat::EndpointFrame ack;
                    ack.type = plat::kEndpointAck;
                    ack.seq = frame.seq;
                    ack.source = id_;
                    ack.target = frame.source;
                    connection_->Send(ack);
                }
                return true;
            }
            // Only kNothing is worth another try; every other result ends the wait at once. The
            // unsigned subtraction stays right when the tick counter wraps.
            if (result != plat::EndpointConnection::Receive::kNothing ||
                plat::TickCount() - start > timeoutMs) {
                return false;
            }
            pollfd entry{connection_->Descriptor(), POLLIN, 0};
            // Wakes early when bytes arrive, and after 50 ms at the latest, so the time limit is
            // checked even on a silent connection.
            poll(&entry, 1, 50);
        }
    }
    // A source of 0 stands for the lobby's own id; another value makes the frame look as if it
    // came from a different endpoint.
    bool SendRecord(uint32_t kind, uint32_t target, const std::vector<uint8_t>& plain,
                    uint32_t source = 0) {
        plat::EndpointFrame frame;
        frame.type = plat::kEndpointCopyData;
        frame.source = source != 0 ? source : id_;
        frame.target = target;
        frame.message = kind;
        LobbyEncrypt(uint32_t(plain.size()), plain.data(), frame.payload);
        return connection_->Send(frame);
    }
    plat::EndpointConnection& Connection() { return *connection_; }
    void Close() { connection_.reset(); }

private:
    uint32_t id_;
    plat::EndpointListener listener_;
    std::unique_ptr<plat::EndpointConnection> connection_;
};

class LobbyChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The wait dialog is a window of the display; these tests read it headless.
        setenv("DIGPIT_DISPLAY", "headless", 1);
        // Comes before the listener and the status thread, so that both ends use the same
        // temporary folder.
        plat::SetEndpointFolder(folders.dir.File("endpoints"));
        plat::EnsureMessageQueue();
        // The lobby must be listening before StartStatusThread, which makes the client connect;
        // Accept then picks up that connection.
        lobby = std::make_unique<TestLobby>(kHallId);
        ASSERT_TRUE(app.ParseHallCommandLine(fixture::CommandLine(kHallId)));
        auto bytes = fixture::DefaultStartData().Bytes();
        ASSERT_TRUE(app.InitGameData(bytes.data(), bytes.size()));
        ASSERT_TRUE(app.StartStatusThread());
        ASSERT_TRUE(lobby->Accept());
        ASSERT_TRUE(app.GetCommThread()->LobbyAttached());
        ASSERT_TRUE(app.IsHallWindowAlive());
        window = plat::CreateMessageWindow(
            [this](plat::WindowHandle, uint32_t id, uint64_t wparam, int64_t lparam) -> int64_t {
                if (id == WM_COPYDATA) {
                    // The pointer in lparam belongs to the receiver of the message, so the
                    // unique_ptr frees it on leaving this block. Its bytes are still enciphered at
                    // this point.
                    std::unique_ptr<HallCopyData> record(reinterpret_cast<HallCopyData*>(lparam));
                    EXPECT_EQ(wparam, kHallId);
                    std::vector<uint8_t> plain;
                    LobbyDecrypt(uint32_t(record->bytes.size()), record->bytes.data(), plain);
                    received.push_back({record->kind, plain});
                } else if (id == plat::kMsgClose) {
                    closed = true;
                }
                return 0;
            });
    }
    void TearDown() override {
        // The thread stops before the window goes, so it cannot deliver a record to a destroyed
        // window.
        app.StopStatusThread();
        plat::DestroyWindow(window);
        plat::SetEndpointFolder("");
    }
    // Dispatches this thread's messages until `count` records arrived.
    bool Pump(size_t count, uint32_t timeoutMs = 3000) {
        const uint32_t start = plat::TickCount();
        plat::Message message;
        while (received.size() < count && plat::TickCount() - start < timeoutMs) {
            if (plat::GetMessage(message, 50) == plat::GetResult::kMessage) {
                plat::DispatchMessage(message);
            }
        }
        return received.size() >= count;
    }

    static constexpr uint32_t kHallId = 4242;
    fixture::Folders folders;
    fixture::TestApp app;
    std::unique_ptr<TestLobby> lobby;
    plat::WindowHandle window = 0;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> received;
    bool closed = false;
};

TEST(LobbyCipher, WholeRecordsInWholeBlocks) {
    std::vector<uint8_t> plain(320);
    for (size_t i = 0; i < plain.size(); ++i) {
        plain[i] = uint8_t(i * 7);
    }
    std::vector<uint8_t> cipher;
    // The cipher adds between 1 and 16 bytes: 320 is already a multiple of 16 and still grows by a
    // whole block to 336, while 5 becomes 16. Deciphering gives back all 336, so the reader must
    // know the real length.
    EXPECT_EQ(LobbyEncrypt(320, plain.data(), cipher), 336u);
    EXPECT_NE(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 320), plain);
    std::vector<uint8_t> back;
    ASSERT_TRUE(LobbyDecrypt(uint32_t(cipher.size()), cipher.data(), back));
    EXPECT_EQ(back.size(), 336u);
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + 320), plain);
    EXPECT_EQ(LobbyEncrypt(5, plain.data(), cipher), 16u);
}

TEST(LobbyCipher, TheKeyIsASetting) {
    fixture::Folders folders;
    std::vector<uint8_t> plain(16, 1), before, after;
    LobbyEncrypt(16, plain.data(), before);
    const std::string ini = folders.dir.File("dume.ini");
    plat::IniWriteString("Lobby", "ChannelKey", "000102030405060708090a0b0c0d0e0f", ini);
    ASSERT_TRUE(LoadLobbyChannelSettings(ini, nullptr));
    LobbyEncrypt(16, plain.data(), after);
    EXPECT_NE(before, after);
    plat::IniWriteString("Lobby", "ChannelKey", "nothex", ini);
    std::string error;
    EXPECT_FALSE(LoadLobbyChannelSettings(ini, &error));
    EXPECT_EQ(error.find("0001"), std::string::npos);  // the key is never in a message
    // The key is shared by the whole process, so it has to be put back or later tests would run
    // with this one. The same bytes must then encipher as they did at the start.
    ResetLobbyChannelSettings();
    LobbyEncrypt(16, plain.data(), after);
    EXPECT_EQ(before, after);
}

TEST_F(LobbyChannelTest, MainWindowIsAnnouncedAndRecordsReachIt) {
    app.NotifyHallWindowCreated(window);
    plat::EndpointFrame frame;
    ASSERT_TRUE(lobby->Next(frame));
    EXPECT_EQ(frame.type, plat::kEndpointPost);
    EXPECT_EQ(frame.message, WM_HALL_GAMEWND);
    EXPECT_EQ(frame.wparam, kClientMainWindowEndpoint);
    EXPECT_EQ(frame.lparam, 5);

    auto looker = fixture::UserRecord({3001, 0, 0, 1, "来客", "", 0, 0, 0}, 5);
    // Four little-endian words: 0x1092 is 4242, the hall window, then 0x03EB is 1003, the user,
    // then 5, and last the chair 1.
    std::vector<uint8_t> left = {0x92, 0x10, 0, 0, 0xEB, 3, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_TRUE(lobby->SendRecord(kHallLookerJoined, kClientMainWindowEndpoint, looker));
    ASSERT_TRUE(lobby->SendRecord(kHallUserLeft, kClientMainWindowEndpoint, left));
    ASSERT_TRUE(lobby->SendRecord(kHallDiscarded, kClientMainWindowEndpoint, {1, 2, 3}));
    ASSERT_TRUE(Pump(3));
    EXPECT_EQ(received[0].first, kHallLookerJoined);
    // The 320-byte record arrives as 336 bytes, and AddLookerRecord must accept the padding.
    EXPECT_TRUE(app.AddLookerRecord(received[0].second.data(), received[0].second.size()));
    EXPECT_EQ(app.IsLookerUser(3001), 1);
    _tagHALL_USERLEFT userLeft;
    ASSERT_TRUE(userLeft.Read(received[1].second.data(), received[1].second.size()));
    EXPECT_EQ(userLeft.hallWindow(), 4242u);
    EXPECT_EQ(userLeft.userId(), 1003);
    EXPECT_EQ(userLeft.chairNo(), 1);
    EXPECT_EQ(received[2].first, kHallDiscarded);
}

TEST_F(LobbyChannelTest, RecordsOfAnotherEndpointAreIgnored) {
    app.NotifyHallWindowCreated(window);
    plat::EndpointFrame frame;
    ASSERT_TRUE(lobby->Next(frame));
    auto looker = fixture::UserRecord({3001, 0, 0, 1, "冒充", "", 0, 0, 0}, 5);
    ASSERT_TRUE(lobby->SendRecord(kHallLookerJoined, kClientMainWindowEndpoint, looker, 999));
    // Serves as a marker: frames of one connection keep their order, so once this record has
    // arrived the one before it has been dealt with, and its absence from received means it was
    // dropped.
    ASSERT_TRUE(lobby->SendRecord(kHallDiscarded, kClientMainWindowEndpoint, {1}));
    ASSERT_TRUE(Pump(1));
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, kHallDiscarded);
    EXPECT_EQ(app.GetLobbyChannel()->RecordsIgnored(), 1);
    // Garbage on the channel is dropped too, and the channel stays.
    std::vector<uint8_t> junk(10, 0xAB);
    ASSERT_EQ(send(lobby->Connection().Descriptor(), junk.data(), junk.size(), 0), 10);
    ASSERT_TRUE(lobby->SendRecord(kHallDiscarded, kClientMainWindowEndpoint, {2}));
    ASSERT_TRUE(Pump(2));
    EXPECT_EQ(app.GetLobbyChannel()->RecordsIgnored(), 2);
}

TEST_F(LobbyChannelTest, WebSignIsAnsweredToTheWaitDialog) {
    // Runs on its own thread, because GetMyWebSign waits for the reply on the calling one.
    auto answer = [&](int32_t userId, const std::string& sign, bool answer) {
        plat::EndpointFrame frame;
        if (!lobby->Next(frame) || frame.message != WM_HALL_GETWEBSIGN) {
            return;
        }
        EXPECT_EQ(frame.wparam, kClientCommDialogEndpoint);
        if (!answer) {
            return;
        }
        std::vector<uint8_t> reply(272, 0);
        fixture::PutI32(reply, 0, userId);
        fixture::PutText(reply, 8, sign);
        // The reply carries the user id at 0, the sign at 8 and, at 268, the lparam of the request
        // it answers.
        fixture::PutI32(reply, 268, int32_t(frame.lparam));
        lobby->SendRecord(kHallWebSignReply, kClientCommDialogEndpoint, reply);
    };
    std::thread good([&] { answer(1001, "sign-abc", true); });
    EXPECT_EQ(app.GetMyWebSign(), "sign-abc");
    good.join();
    // The reply names user 7 while the app's user is 1001, so the sign is not taken and the result
    // is empty. The request still counts.
    std::thread stranger([&] { answer(7, "not-yours", true); });
    EXPECT_EQ(app.GetMyWebSign(), "");
    stranger.join();
    EXPECT_EQ(app.WebSignRequestCount(), 2u);
}

TEST_F(LobbyChannelTest, RecordsToTheLobby) {
    app.SetPlayingAtDisconnect(true);
    app.SetNeededVersion(4, 1);
    std::thread report([&] { app.ReportStateToHall(0); });
    plat::EndpointFrame frame;
    ASSERT_TRUE(lobby->Next(frame));
    report.join();
    EXPECT_EQ(frame.type, plat::kEndpointCopyData);
    EXPECT_EQ(frame.message, kHallReportPlaying);
    // Compares the whole 188-byte record, so a word written at any offset not listed here fails
    // the test too.
    std::vector<uint8_t> expected(188, 0);
    for (auto [offset, word] : std::vector<std::pair<size_t, int32_t>>{
             {4, 1001}, {8, 5}, {12, 2}, {16, 4}, {24, 1}, {28, 31}, {32, 1}, {36, 77}}) {
        fixture::PutI32(expected, offset, word);
    }
    EXPECT_EQ(frame.payload, expected);  // in the clear

    std::thread open([&] { EXPECT_EQ(app.OpenUrlViaHall("http://x/y", 3), 1); });
    ASSERT_TRUE(lobby->Next(frame));
    open.join();
    EXPECT_EQ(frame.message, kHallOpenUrl);
    std::vector<uint8_t> plain;
    ASSERT_TRUE(LobbyDecrypt(uint32_t(frame.payload.size()), frame.payload.data(), plain));
    // The record has 544 bytes, exactly 34 blocks, so padding adds one more block and makes 560.
    // Only the first 544 are compared.
    ASSERT_EQ(plain.size(), 560u);
    expected.assign(544, 0);
    for (auto [offset, word] :
         std::vector<std::pair<size_t, int32_t>>{{0, 1}, {4, 1001}, {8, 31}, {12, 77}, {16, 3}}) {
        fixture::PutI32(expected, offset, word);
    }
    fixture::PutText(expected, 20, "http://x/y");
    EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.begin() + 544), expected);
}

TEST_F(LobbyChannelTest, RoomChangeClosesTheWindowOnceTheLobbyHasIt) {
    app.NotifyHallWindowCreated(window);
    plat::EndpointFrame frame;
    ASSERT_TRUE(lobby->Next(frame));
    fixture::StartData data = fixture::DefaultStartData();
    // The own room is the only entry, so there is no neighbour to move to and the record must
    // carry -1 at offset 24.
    data.rooms = {{77, 0, 0, 0, 100}};
    auto bytes = data.Bytes();
    ASSERT_TRUE(app.InitGameData(bytes.data(), bytes.size()));
    std::thread change([&] { EXPECT_EQ(app.SwitchRoomDown(), 1); });
    ASSERT_TRUE(lobby->Next(frame));
    change.join();
    EXPECT_EQ(frame.message, kHallSwitchRoom);
    std::vector<uint8_t> plain;
    ASSERT_TRUE(LobbyDecrypt(uint32_t(frame.payload.size()), frame.payload.data(), plain));
    EXPECT_EQ(ReadI32Le(plain.data() + 24), -1);  // no fitting neighbour
    EXPECT_EQ(ReadI32Le(plain.data() + 16), 5);
    plat::Message message;
    // The close request comes as a window message, so it is seen only once dispatched here. The
    // loop gives up after 2 seconds without a message.
    while (!closed && plat::GetMessage(message, 2000) == plat::GetResult::kMessage) {
        plat::DispatchMessage(message);
    }
    EXPECT_TRUE(closed);
}

TEST_F(LobbyChannelTest, TheWatchdogEndsTheLoopOnceTheLobbyHasGone) {
    EXPECT_FALSE(HallWatchdogTick());
    ASSERT_TRUE(StartHallWatchdog(window));
    // Taken before the lobby closes, so the 1500 ms limit covers the whole time from its end to
    // the quit. The 3-second bound on the loop keeps a silent watchdog from hanging the test.
    const uint32_t start = plat::TickCount();
    lobby->Close();
    plat::Message message;
    plat::GetResult result = plat::GetResult::kTimeout;
    while (plat::TickCount() - start < 3000) {
        result = plat::GetMessage(message, 100);
        if (result == plat::GetResult::kQuit) {
            break;
        }
        if (result == plat::GetResult::kMessage) {
            plat::DispatchMessage(message);
        }
    }
    EXPECT_EQ(result, plat::GetResult::kQuit);
    EXPECT_LT(plat::TickCount() - start, 1500u);
    EXPECT_FALSE(app.IsHallWindowAlive());
    // With the lobby gone, calls that need it report failure through their results, 0 and an empty
    // text.
    EXPECT_EQ(app.OpenUrlViaHall("http://x", 0), 0);
    EXPECT_EQ(app.GetMyWebSign(), "");
}

}  // namespace
