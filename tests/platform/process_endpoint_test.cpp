/*
 * Checks the local socket endpoints over which processes exchange frames, and the starting of a
 * program. Each fixture test points the endpoint folder into a fresh temporary directory, so a
 * listener opened under an id and a connection made to that id meet at a socket file there. Frames
 * go out through Send and are waited for by Receive, while the encoding is also tested alone on
 * byte buffers. The launch test stands outside the fixture and watches the file system for what
 * the program did.
 */
#include "platform/ProcessEndpoint.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ProcessLaunch.h"
#include "support/TempDir.h"

namespace {

class ProcessEndpointTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetEndpointFolder(dir.File("endpoints")); }
    void TearDown() override { plat::SetEndpointFolder(""); }

    // Asks for a frame and sleeps in poll while there is none, for at most 100 rounds of 50 ms,
    // about 5 s. A closed connection ends the loop at once with false.
    bool Receive(plat::EndpointConnection& connection, plat::EndpointFrame& frame) {
        for (int i = 0; i < 100; ++i) {
            auto result = connection.ReceiveFrame(frame);
            if (result != plat::EndpointConnection::Receive::kNothing) {
                return result == plat::EndpointConnection::Receive::kFrame;
            }
            pollfd entry{connection.Descriptor(), POLLIN, 0};
            poll(&entry, 1, 50);
        }
        return false;
    }

    testing_support::TempDir dir;
};

TEST_F(ProcessEndpointTest, FolderIsPrivateToTheUser) {
    std::string folder;
    ASSERT_TRUE(plat::PrepareEndpointFolder(folder, nullptr));
    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // Opening the folder to group and others must make the next call refuse it and give a reason,
    // even though the same call made this folder.
    chmod(folder.c_str(), 0755);
    std::string error;
    EXPECT_FALSE(plat::PrepareEndpointFolder(folder, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(plat::EndpointSocketPath("/f", 42), "/f/endpoint-42.sock");
}

TEST_F(ProcessEndpointTest, FramesTravelWholeBothWays) {
    plat::EndpointListener listener;
    ASSERT_TRUE(listener.Listen(7, nullptr));
    auto client = plat::EndpointConnection::Connect(7, nullptr);
    ASSERT_TRUE(client);
    auto server = listener.Accept(2000);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->PeerUserId(), getuid());
    EXPECT_EQ(server->PeerProcessId(), getpid());
    EXPECT_EQ(client->PeerUserId(), getuid());

    plat::EndpointFrame frame;
    frame.type = plat::kEndpointCopyData;
    frame.flags = plat::kEndpointAckWanted;
    frame.seq = 9;
    frame.source = 1;
    frame.target = 7;
    frame.message = 11;
    frame.wparam = 0x1122334455667788ull;
    frame.lparam = -5;
    // 70000 does not fit in 16 bits (the limit is 65535), so a length cut to that size would show
    // up here as a short payload.
    frame.payload.assign(70000, 0x5A);
    ASSERT_TRUE(client->Send(frame));
    plat::EndpointFrame got;
    ASSERT_TRUE(Receive(*server, got));
    EXPECT_EQ(got.type, frame.type);
    EXPECT_EQ(got.flags, frame.flags);
    EXPECT_EQ(got.seq, 9u);
    EXPECT_EQ(got.wparam, frame.wparam);
    EXPECT_EQ(got.lparam, -5);
    EXPECT_EQ(got.payload, frame.payload);

    // One byte over the limit. The server then sees kClosed and no frame, so nothing of the
    // refused one was delivered.
    frame.payload.assign(plat::kMaxEndpointPayload + 1, 0);
    EXPECT_FALSE(client->Send(frame));

    client.reset();
    EXPECT_EQ(server->ReceiveFrame(got), plat::EndpointConnection::Receive::kClosed);
}

TEST_F(ProcessEndpointTest, DecodingRefusesWhatDoesNotAddUp) {
    plat::EndpointFrame frame;
    frame.type = plat::kEndpointPost;
    frame.payload = {1, 2, 3};
    auto bytes = plat::EncodeEndpointFrame(frame);
    plat::EndpointFrame out;
    EXPECT_TRUE(plat::DecodeEndpointFrame(bytes.data(), bytes.size(), out));
    EXPECT_FALSE(plat::DecodeEndpointFrame(bytes.data(), bytes.size() - 1, out));
    auto badMagic = bytes;
    badMagic[0] ^= 1;
    EXPECT_FALSE(plat::DecodeEndpointFrame(badMagic.data(), badMagic.size(), out));
    auto badType = bytes;
    // Offset 4 lies in the type field, and 9 is a value the decoder does not accept there.
    badType[4] = 9;
    EXPECT_FALSE(plat::DecodeEndpointFrame(badType.data(), badType.size(), out));
    EXPECT_FALSE(plat::DecodeEndpointFrame(bytes.data(), 10, out));
}

TEST_F(ProcessEndpointTest, ALiveEndpointIsNotTakenOverAStaleOneIs) {
    {
        plat::EndpointListener first;
        ASSERT_TRUE(first.Listen(8, nullptr));
        plat::EndpointListener second;
        EXPECT_FALSE(second.Listen(8, nullptr));
    }
    // A socket file nobody listens on, as a process that was killed leaves it.
    std::string folder;
    ASSERT_TRUE(plat::PrepareEndpointFolder(folder, nullptr));
    // The name has to be the one EndpointSocketPath builds for id 8, otherwise Listen would find
    // nothing in its way.
    dir.Write("endpoints/endpoint-8.sock", "");
    plat::EndpointListener again;
    EXPECT_TRUE(again.Listen(8, nullptr));
    EXPECT_FALSE(plat::EndpointConnection::Connect(99, nullptr));
    EXPECT_FALSE(again.Accept(10));
}

TEST(ProcessLaunch, StartsAProgramWithItsArgumentsAsGiven) {
    testing_support::TempDir dir;
    int32_t pid = 0;
    // The argument reaches the program as one word: no shell reads it.
    ASSERT_TRUE(plat::SpawnProgram("/bin/touch", {dir.File("a b;c")}, &pid));
    EXPECT_GT(pid, 0);
    // The program runs beside the test, so its file is waited for, up to 100 times 20 ms.
    for (int i = 0; i < 100 && access(dir.File("a b;c").c_str(), F_OK) != 0; ++i) {
        usleep(20000);
    }
    EXPECT_EQ(access(dir.File("a b;c").c_str(), F_OK), 0);
    EXPECT_FALSE(plat::SpawnProgram("/nonexistent/program", {}, nullptr));
}

}  // namespace
