// digpit: the client. The lobby starts it with its command line (one
// argument), or a replay file is named instead.
#include <cstdio>
#include <string>

#include "comm/ConnectionSettings.h"
#include "comm/Log.h"
#include "comm/VekAppender.h"
#include "game/GameApp.h"
#include "game/GameShop.h"
#include "platform/CloseSignal.h"
#include "platform/MessageQueue.h"
#include "platform/TextCodec.h"
#include "platform/WindowMessages.h"
#include "qoFrameNT/GameFrameWnd.h"
#include "qoFrameNT/LobbyChannel.h"
#include "table/common/dume/RulesTable.h"
#include "table/proto/MessageSchemas.h"

namespace {

int RunMessageLoop() {
    plat::Message message;
    for (;;) {
        const plat::GetResult result = plat::GetMessage(message);
        if (result == plat::GetResult::kQuit) {
            return int(message.wparam);
        }
        if (result == plat::GetResult::kMessage) {
            plat::DispatchMessage(message);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    plat::BlockCloseSignals();
    plat::EnsureMessageQueue();
    RegisterMessageSchemas();
    log4cplus::RegisterVekAppender();
    DumeRulesTable();

    CGameApp app;
    std::string error;
    if (!LoadConnectionSettings(app.GetGameIniFile(), &error) ||
        !LoadLobbyChannelSettings(app.GetGameIniFile(), &error)) {
        std::fprintf(stderr, "digpit: %s\n", error.c_str());
        return 2;
    }
    CGameShop::GetInstance().SetSettings(LoadGameShopSettings(app.GetGameIniFile()));
    // The lobby's line (its game name) or a replay file's path: UTF-8 here,
    // GBK inside the program.
    const std::string arguments = argc > 1 ? plat::Utf8ToGbk(argv[argc - 1]) : std::string();
    app.SetProcessCommandLine(arguments);
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    const plat::WindowHandle window = app.GetMainWindow();
    plat::WatchCloseSignals([window] { plat::PostMessage(window, plat::kMsgClose, 0, 0); });
    const int code = RunMessageLoop();
    app.ExitInstance();
    return code;
}
