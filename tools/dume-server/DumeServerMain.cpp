// dume-server: the local game server for development and tests. Prints
// "listening on <port>" as its first line, then logs every request,
// reply and notification; ends cleanly on SIGINT or SIGTERM.
// Exit status: 0 after a signal, 1 when it cannot listen, 2 bad arguments.
#include <cstdio>

#include "comm/ConnectionSettings.h"
#include "platform/TerminationSignal.h"
#include "tools/dume-server/DumeServer.h"

int main(int argc, char** argv) {
    ServerOptions options;
    std::string error;
    if (!ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "dume-server: %s\n%s", error.c_str(), kServerUsage);
        return 2;
    }
    if (!options.settingsPath.empty() && !LoadConnectionSettings(options.settingsPath, &error)) {
        std::fprintf(stderr, "dume-server: %s\n", error.c_str());
        return 2;
    }
    ServerLog log;
    if (!log.Open(options.logPath)) {
        std::fprintf(stderr, "dume-server: cannot open the log %s\n", options.logPath.c_str());
        return 2;
    }
    DumeServer server(options, log);
    if (!server.Listen(error)) {
        std::fprintf(stderr, "dume-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on %u\n", server.Port());
    std::fflush(stdout);
    plat::WakeOnTerminationSignals(&server.StopSignal());
    server.Run();
    plat::WakeOnTerminationSignals(nullptr);
    log.Line("stopped on signal %d", plat::LastTerminationSignal());
    return 0;
}
