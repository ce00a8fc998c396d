// A request channel for tests, off unless a test names it: a Unix stream
// socket at a path, served on the calling thread's wait (the thread's
// message loop), so the answers are made on that thread between its
// messages. Each request is one line; its answer is written whole before the
// next request of that connection is read. Nothing is served when no path
// is given, and the channel never reads more than a short line.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace plat {

// The socket path of the engine's test channel: DIGPIT_TEST_INSPECT, empty
// when it is not set.
std::string TestInspectPath();

class TestChannel {
public:
    using Answer = std::function<std::string(const std::string& request)>;

    TestChannel() = default;
    ~TestChannel();
    TestChannel(const TestChannel&) = delete;
    TestChannel& operator=(const TestChannel&) = delete;

    // Listens at `path` (an old socket there is replaced) and serves on the
    // calling thread; false with the reason when it cannot.
    bool Open(const std::string& path, Answer answer, std::string* error);
    // Stops serving, closes every connection and removes the socket file.
    void Close();
    bool IsOpen() const { return listener_ >= 0; }

private:
    void OnListener();
    void OnConnection(int descriptor);
    void Drop(int descriptor);

    int listener_ = -1;
    std::string path_;
    Answer answer_;
    std::map<int, std::string> pending_;  // connection -> unfinished request
};

}  // namespace plat
