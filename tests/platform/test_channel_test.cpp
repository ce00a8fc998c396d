// The test channel: requests of one line answered on the serving thread's
// wait, several connections, long requests refused, the socket file gone
// after Close.
#include "platform/TestChannel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "support/TempDir.h"

namespace {

// Returns a connected socket that the caller closes, or -1. The 10 s receive limit keeps
// ReadAnswer from hanging on a channel that never answers.
int Connect(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return fd;
}

// Everything until "end\n" or the connection's end.
std::string ReadAnswer(int fd) {
    std::string text;
    char buffer[512];
    // Looks at all the text so far, not just the last piece, so an end mark split over two reads
    // is still found.
    while (!text.ends_with("end\n")) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // 0 is the end of the connection and -1 an error or the time limit; in each case the text
        // so far is returned.
        if (n <= 0) {
            break;
        }
        text.append(buffer, size_t(n));
    }
    return text;
}

// Serves the channel on this thread while `client` runs on another.
void ServeWhile(const std::function<void()>& client) {
    std::atomic<bool> done{false};
    std::thread thread([&] {
        client();
        // A failed ASSERT returns only from the client function, so this line still runs and ends
        // the serving loop.
        done = true;
    });
    const uint32_t start = plat::TickCount();
    plat::Message message;
    // The channel is served from inside GetMessage, so this thread has to keep waiting there.
    // Slices of 20 ms let it notice that the client is done, and after 20 s it stops serving; the
    // client's reads then end by their own limit.
    while (!done && plat::TickCount() - start < 20000) {
        plat::GetMessage(message, 20);
    }
    thread.join();
}

TEST(TestChannel, AnswersEachLineOnTheServingThread) {
    testing_support::TempDir dir;
    const std::string path = dir.File("inspect.sock");
    plat::TestChannel channel;
    const auto serving = std::this_thread::get_id();
    bool onServingThread = true;
    std::string error;
    ASSERT_TRUE(channel.Open(
        path,
        [&](const std::string& request) {
            // Once false it stays false, so a single request answered on another thread is
            // remembered.
            onServingThread = onServingThread && std::this_thread::get_id() == serving;
            return "got " + request + "\nend\n";
        },
        &error))
        << error;
    std::string first, second, other;
    ServeWhile([&] {
        // Both connections stay open while the requests alternate between them, so an answer sent
        // to the wrong one would be noticed.
        const int a = Connect(path);
        const int b = Connect(path);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        // The carriage return belongs to the line end: the handler is expected to see "tree"
        // without it.
        ASSERT_EQ(write(a, "tree\r\n", 6), 6);
        first = ReadAnswer(a);
        ASSERT_EQ(write(b, "one\n", 4), 4);
        other = ReadAnswer(b);
        // A request in two pieces is one line.
        ASSERT_EQ(write(a, "tr", 2), 2);
        ASSERT_EQ(write(a, "ee\n", 3), 3);
        second = ReadAnswer(a);
        close(a);
        close(b);
    });
    EXPECT_EQ(first, "got tree\nend\n");
    EXPECT_EQ(other, "got one\nend\n");
    EXPECT_EQ(second, "got tree\nend\n");
    EXPECT_TRUE(onServingThread);
    channel.Close();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TestChannel, ALineLongerThanARequestEndsTheConnection) {
    testing_support::TempDir dir;
    const std::string path = dir.File("inspect.sock");
    plat::TestChannel channel;
    int asked = 0;
    ASSERT_TRUE(channel.Open(
        path, [&](const std::string&) { return ++asked, std::string("end\n"); }, nullptr));
    // A starting value other than the expected one, so the empty answer shows that ReadAnswer
    // really ran.
    std::string answer = "unread";
    ServeWhile([&] {
        const int fd = Connect(path);
        ASSERT_GE(fd, 0);
        // 4096 bytes without a line end never make a request. The channel has to drop the
        // connection, and the handler is not asked.
        const std::string flood(4096, 'x');
        ASSERT_EQ(write(fd, flood.data(), flood.size()), ssize_t(flood.size()));
        answer = ReadAnswer(fd);
        close(fd);
    });
    EXPECT_EQ(answer, "");
    EXPECT_EQ(asked, 0);
}

TEST(TestChannel, NoPathNoChannel) {
    plat::TestChannel channel;
    std::string error;
    EXPECT_FALSE(channel.Open(
        "", [](const std::string&) { return std::string(); }, &error));
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_FALSE(error.empty());
}

}  // namespace
