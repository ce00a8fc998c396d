// The client's own connection (its request builders and reply handling)
// against the server: what the framework does before and around a hand.
#include <gtest/gtest.h>

#include "comm/LittleEndian.h"
#include "platform/MessageQueue.h"
#include "platform/Thread.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameContextFixture.h"
#include "tests/tools/dume-server/ScriptedClient.h"
#include "tests/tools/dume-server/ServerRunner.h"
#include "tools/page-host/LocalPages.h"

namespace {

// The bots' wait of 600000 ms is ten minutes, far beyond the 3 s waits of these tests, so a chair
// stays empty unless the test itself fills it.
ServerOptions FrameworkOptions(const std::string& activityPages = {}) {
    ServerOptions options;
    options.botWaitMs = 600000;
    // The test application's version.
    options.majorVersion = 3;
    options.minorVersion = 0;
    options.activityPagesBase = activityPages;
    return options;
}

// Joins the real client connection to a server in the same process. SetUp leaves the client
// connected but not yet at a table, so a test that needs a chair calls EnterGame itself.
class ClientFramework : public ::testing::Test {
protected:
    explicit ClientFramework(const ServerOptions& options = FrameworkOptions()) : server(options) {}

    void SetUp() override {
        ASSERT_TRUE(server.Listening());
        // This thread's queue is made before its id goes to the connection, because Notification
        // reads the socket messages from the queue of the thread that runs the test.
        plat::EnsureMessageQueue();
        ASSERT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
        auto data = fixture::DefaultStartData();
        auto bytes = data.Bytes();
        ASSERT_TRUE(app.InitGameData(bytes.data(), bytes.size()));
        app.connect = &connect;
        connect.SelectPackKey();
        connect.SetNotifyThreadId(plat::CurrentThreadId());
        int32_t failure = 0;
        ASSERT_TRUE(connect.Connect("", "127.0.0.1", server.Port(), failure));
    }
    void TearDown() override { connect.Close(); }

    // The next server message of the connection with the id, within 3 s.
    std::vector<uint8_t> Notification(uint32_t id) {
        const uint32_t start = plat::TickCount();
        while (plat::TickCount() - start < 3000) {
            plat::Message message;
            // The short 20 ms wait brings the loop back to its deadline when nothing arrives.
            // Messages of other kinds are taken off the queue here and dropped.
            if (plat::GetMessage(message, 20) != plat::GetResult::kMessage ||
                message.id != WM_SOCKET_NOTIFY) {
                continue;
            }
            auto* context = reinterpret_cast<_tagMSG_CONTEXT*>(message.wparam);
            auto* packet = reinterpret_cast<_tagMSG_PACKET*>(message.lparam);
            std::vector<uint8_t> data;
            // The serial is tested first, so the packet is not looked into for a context whose
            // serial is 0.
            const bool found = context->serial != 0 && packet->head.id == id;
            if (found) {
                // The bytes are copied out before FreeSocketNotify releases the packet that holds
                // them.
                data.assign(packet->data, packet->data + packet->length);
            }
            // Packets with other ids are freed as well and cannot be found by a later call, so a
            // test has to ask for notifications in the order they arrive.
            FreeSocketNotify(context, packet);
            if (found) {
                return data;
            }
        }
        // An empty result can mean a timeout or a packet without data, so callers check the size
        // before they read.
        return {};
    }

    // Members are destroyed in reverse order: the connection goes before the application it points
    // to and before the server it talks to.
    fixture::Folders folders;
    ServerRunner server;
    fixture::TestApp app;
    CSKGameConnect connect;
};

// The server beside the local page host names its activity pages.
class ClientFrameworkWithPages : public ClientFramework {
protected:
    // The test below spells out the same base address in its expected URLs, so the two have to
    // change together.
    ClientFrameworkWithPages() : ClientFramework(FrameworkOptions("http://127.0.0.1:8123")) {}
};

}  // namespace

TEST_F(ClientFrameworkWithPages, TheWebConfigurationNamesTheLocalPagesButtons) {
    app.LoadHallButtonNames();
    std::string text;
    ASSERT_TRUE(connect.GetWebConfig(text)) << text;
    EXPECT_EQ(app.EnabledBarButtons(), (std::vector<int32_t>{0, 4, 6, 8}));
    const std::vector<localpages::ActivityPage>& pages = localpages::ActivityPages();
    ASSERT_EQ(app.WebPageEntries().size(), pages.size());
    for (const localpages::ActivityPage& page : pages) {
        // The entry is looked up by the page's button number, not by its place in the list.
        const WebPageEntry& entry = app.WebPageEntries()[page.button];
        EXPECT_EQ(entry.url, std::string("http://127.0.0.1:8123") + page.path + page.query);
        EXPECT_EQ(entry.width, 480);
        EXPECT_EQ(entry.height, 360);
    }
    // The mail page's address ends so that the client's own query follows.
    EXPECT_EQ(app.WebPageEntries()[8].url, "http://127.0.0.1:8123/activity/mail.htm?");
}

TEST_F(ClientFramework, TheWebConfigurationOfAServerWithoutPagesNamesNoButtons) {
    app.LoadHallButtonNames();
    std::string text;
    ASSERT_TRUE(connect.GetWebConfig(text)) << text;
    EXPECT_TRUE(app.EnabledBarButtons().empty());
    EXPECT_TRUE(app.WebPageEntries().empty());
}

TEST_F(ClientFramework, ChecksTheVersionReadsTheWebConfigurationAndEnters) {
    std::string text;
    int32_t neededMajor = -1;
    int32_t neededMinor = -1;
    EXPECT_TRUE(connect.CheckVersion(text, neededMajor, neededMinor)) << text;
    EXPECT_TRUE(connect.GetWebConfig(text)) << text;
    EXPECT_TRUE(connect.EnterGame(text)) << text;
    ASSERT_EQ(app.events, std::vector<std::string>{"idle"});
    EXPECT_EQ(ReadI32Le(app.enterTable + 8), 2);  // the chair the lobby gave
    // Not playing: the reply's word is the room's option word A.
    app.SetRoomOptions(0);
    // The option word was just set to 0, so the 0xC (bits 2 and 3) read afterwards must have come
    // with this reply.
    EXPECT_FALSE(connect.IsTablePlaying());
    EXPECT_EQ(app.GetRoomOptions(), 0xCu);
    EXPECT_TRUE(connect.GetTableData());
    // The counter also catches a refusal that the client's own calls did not report.
    EXPECT_EQ(server.Counters().refused, 0u);
}

TEST_F(ClientFramework, StartIsToldBackAndALeaveAtAnIdleTableIsGranted) {
    std::string text;
    ASSERT_TRUE(connect.EnterGame(text)) << text;
    // The connection under test already sits on chair 2, so this client can take chair 0 and hear
    // what the server tells the rest of the table.
    ScriptedClient other(server.Port(), 1002, 0, 5, 77);
    ASSERT_TRUE(other.Connect());
    ASSERT_EQ(other.Enter().code, 210200u);

    EXPECT_TRUE(connect.StartGame());
    const std::vector<uint8_t> started = Notification(201160);
    ASSERT_EQ(started.size(), 32u);
    // Byte 12 is the fourth 32-bit word and holds the chair that pressed start.
    EXPECT_EQ(ReadI32Le(started.data() + 12), 2);
    // This call gives no result to check; a refusal would show in the counter read at the end.
    connect.SendNetStats();
    EXPECT_TRUE(connect.SendChat("hello"));
    ASSERT_TRUE(Pump({&other}, 3000, [&] { return other.Find(201210) != nullptr; }));
    // Granted: the builder answers false (not refused).
    EXPECT_FALSE(connect.LeaveGame(text, app.GetUserID(), 0)) << text;
    // The true result above only covers the leaving side; this note shows that the other client
    // was told too.
    ASSERT_TRUE(Pump({&other}, 3000, [&] { return other.Find(211010) != nullptr; }));
    EXPECT_EQ(server.Counters().refused, 0u);
}
