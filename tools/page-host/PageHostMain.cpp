// page-host: the local page host for development runs. Serves the advert
// page and the activity pages on 127.0.0.1 only; prints "listening on
// <port>" as its first line, logs one line per request (never a query) and
// ends on SIGINT or SIGTERM.
//
//   page-host [--port P] [--log FILE]
//
// Exit status: 0 after a signal, 1 when it cannot listen, 2 bad arguments.
#include <poll.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/Clock.h"
#include "platform/Socket.h"
#include "platform/TerminationSignal.h"
#include "tools/page-host/PageHost.h"

namespace {

constexpr char kUsage[] = "usage: page-host [--port P] [--log FILE]\n";

bool ParsePort(const std::string& text, uint16_t& port) {
    unsigned value = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size() ||
        value > 65535) {
        return false;
    }
    port = uint16_t(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    uint16_t port = 0;
    std::string logPath;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool hasValue = i + 1 < argc;
        if (name == "--port" && hasValue && ParsePort(argv[i + 1], port)) {
            ++i;
        } else if (name == "--log" && hasValue && argv[i + 1][0] != '\0') {
            logPath = argv[++i];
        } else {
            std::fprintf(stderr, "page-host: bad argument %s\n%s", name.c_str(), kUsage);
            return 2;
        }
    }
    FILE* log = logPath.empty() ? stderr : std::fopen(logPath.c_str(), "a");
    if (log == nullptr) {
        std::fprintf(stderr, "page-host: cannot open the log %s\n", logPath.c_str());
        return 2;
    }
    std::mutex logMutex;
    auto line = [&](const std::string& text) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fprintf(log, "%u %s\n", plat::TickCount(), text.c_str());
        std::fflush(log);
    };

    plat::WakeSignal stop;
    plat::WakeOnTerminationSignals(&stop);
    int status = 0;
    {
        localpages::PageHost host(port, line);
        if (host.Port() == 0) {
            std::fprintf(stderr, "page-host: cannot listen on 127.0.0.1:%u\n", port);
            status = 1;
        } else {
            std::printf("listening on %u\n", host.Port());
            std::fflush(stdout);
            pollfd wait{stop.PollHandle(), POLLIN, 0};
            while (!stop.IsSet() && (poll(&wait, 1, -1) >= 0 || errno == EINTR)) {
            }
            line("stopped on signal " + std::to_string(plat::LastTerminationSignal()));
        }
    }
    plat::WakeOnTerminationSignals(nullptr);
    if (log != stderr) {
        std::fclose(log);
    }
    return status;
}
