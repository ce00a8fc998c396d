/*
 * Serves line requests over a Unix stream socket through descriptor callbacks. Open registers the
 * listener, OnListener accepts connections and registers them, and OnConnection collects bytes in
 * pending_ until a line is whole, then passes it to the answer function and writes the result
 * back. Drop ends one connection and Close ends them all, so pending_ must list the open
 * connections.
 */
#include "platform/TestChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/MessageQueue.h"

namespace plat {
namespace {

// A request is a word or two; anything longer is not a test's.
constexpr size_t kMaxRequest = 256;
// A reader that stops reading costs the thread at most this per answer.
constexpr int kWriteWaitMs = 2000;
constexpr int kBacklog = 4;

// Writes all of it, waiting a bounded time whenever the socket is full.
bool WriteAll(int descriptor, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = send(descriptor, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // The socket is non-blocking, so a full send buffer shows up as EAGAIN; poll then waits
        // until there is room again.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd entry{descriptor, POLLOUT, 0};
            if (poll(&entry, 1, kWriteWaitMs) <= 0) {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

std::string TestInspectPath() {
    const char* path = std::getenv("DIGPIT_TEST_INSPECT");
    return path != nullptr ? std::string(path) : std::string();
}

TestChannel::~TestChannel() {
    Close();
}

bool TestChannel::Open(const std::string& path, Answer answer, std::string* error) {
    Close();
    sockaddr_un address{};
    // The path and its terminating zero must fit sun_path; with the 108 bytes Linux gives it, 107
    // characters pass and 108 are refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        if (error != nullptr) {
            *error = "the socket path is empty or too long";
        }
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        return false;
    }
    // bind fails with EADDRINUSE when the path exists, so a socket file left by an earlier run has
    // to go first.
    unlink(path.c_str());
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, kBacklog) != 0 ||
        !RegisterDescriptor(listener, kReadable, [this](int, uint32_t) { OnListener(); })) {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        close(listener);
        return false;
    }
    listener_ = listener;
    path_ = path;
    answer_ = std::move(answer);
    return true;
}

void TestChannel::Close() {
    while (!pending_.empty()) {
        Drop(pending_.begin()->first);
    }
    // Only an open listener has its file removed, and the -1 makes a second Close, such as the
    // destructor's, do nothing here.
    if (listener_ >= 0) {
        UnregisterDescriptor(listener_);
        close(listener_);
        unlink(path_.c_str());
        listener_ = -1;
    }
}

void TestChannel::OnListener() {
    for (;;) {
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            return;
        }
        // Creates an empty request, which also puts the connection where Close will find it.
        pending_[connection];
        RegisterDescriptor(connection, kReadable,
                           [this](int descriptor, uint32_t) { OnConnection(descriptor); });
    }
}

void TestChannel::OnConnection(int descriptor) {
    char buffer[kMaxRequest];
    const ssize_t n = recv(descriptor, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;
    }
    if (n <= 0) {
        return Drop(descriptor);
    }
    std::string& request = pending_[descriptor];
    request.append(buffer, size_t(n));
    size_t end;
    // One read may hold several requests or part of one: from "a\nb\nc", a and b are answered and
    // c waits for its newline.
    while ((end = request.find('\n')) != std::string::npos) {
        std::string line = request.substr(0, end);
        request.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!WriteAll(descriptor, answer_ ? answer_(line) : std::string())) {
            return Drop(descriptor);
        }
    }
    // Only the unfinished rest counts here: 256 bytes may wait for a newline, 257 end the
    // connection.
    if (request.size() > kMaxRequest) {
        Drop(descriptor);
    }
}

void TestChannel::Drop(int descriptor) {
    // Unregistered before the close, because the kernel may give the same number to the next
    // descriptor opened.
    UnregisterDescriptor(descriptor);
    close(descriptor);
    pending_.erase(descriptor);
}

}  // namespace plat
