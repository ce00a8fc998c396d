// The client side of the stand-in lobby tests: the framework's game context,
// communication thread, lobby channel and watchdog around a bare message
// window in place of the main window. It logs what reaches it and, after
// the start data, asks for the web sign, opens a page through the lobby and
// changes room (unless told to stay), then reports its state as it closes.
//   lobby_client_stub LOG [stay] COMMAND-LINE
#include <cstdio>
#include <string>
#include <vector>

#include "comm/TextHelpers.h"
#include "platform/Clock.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/HallWatchdog.h"
#include "qoFrameNT/LobbyChannel.h"

namespace {

class StubApp : public CSKGameWinApp {
public:
    StubApp() : CSKGameWinApp("dume", 21250, 3, 0) {}
    int32_t GetChairCount() override { return 3; }
};

FILE* g_log = nullptr;

void Log(const std::string& line) {
    std::fprintf(g_log, "%u %s\n", plat::TickCount(), line.c_str());
    std::fflush(g_log);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    g_log = std::fopen(argv[1], "a");
    if (g_log == nullptr) {
        return 2;
    }
    // "stay": keep running after the start data; "cards": also ask the
    // lobby for the cards of users 1001, 2002 and 3003.
    const std::string mode = argc > 3 ? argv[2] : "";
    const bool cards = mode == "cards";
    const bool stay = mode == "stay" || cards;
    StubApp app;
    if (!app.ParseCommandLine(argv[argc - 1])) {
        Log("bad command line");
        return 3;
    }
    plat::EnsureMessageQueue();
    if (!app.StartStatusThread() || !app.IsHallWindowAlive()) {
        Log("no lobby");
        return 4;
    }
    bool running = true;
    plat::WindowHandle window = plat::CreateMessageWindow(
        [&](plat::WindowHandle, uint32_t id, uint64_t, int64_t lparam) -> int64_t {
            if (id == plat::kMsgClose) {
                app.ReportStateToHall(kClientMainWindowEndpoint);
                Log("closed");
                running = false;
                return 0;
            }
            if (id != WM_COPYDATA) {
                return 0;
            }
            std::unique_ptr<HallCopyData> record(reinterpret_cast<HallCopyData*>(lparam));
            std::vector<uint8_t> plain;
            LobbyDecrypt(uint32_t(record->bytes.size()), record->bytes.data(), plain);
            std::string hex;
            BytesToHexString(plain.data(), int32_t(plain.size()), hex);
            Log("record " + std::to_string(record->kind) + " " + hex);
            if (record->kind == kHallStartData) {
                const bool ok = app.InitGameData(plain.data(), plain.size());
                Log(ok ? "start data accepted" : "start data refused");
                Log("websign " + app.GetMyWebSign());
                if (!stay) {
                    app.OpenUrlViaHall("http://lobby.example/page", 1);
                    app.SwitchRoomDown();
                }
                if (cards) {
                    for (int32_t user : {1001, 2002, 3003}) {
                        app.AskHallToShowUser(user);
                    }
                }
            }
            return 0;
        });
    app.NotifyHallWindowCreated(window);
    StartHallWatchdog(window);
    plat::Message message;
    while (running) {
        if (plat::GetMessage(message) == plat::GetResult::kQuit) {
            Log("lobby gone");
            break;
        }
        plat::DispatchMessage(message);
    }
    plat::DestroyWindow(window);
    app.StopStatusThread();
    Log("exit");
    return 0;
}
