// Fuzz target: a ".zorep" file of hostile bytes loaded by both kinds of
// replay and played to its end. Loading must refuse the file or keep a
// replay whose every delivered event lies inside the loaded data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gameframe/LumarexReplay.h"
#include "platform/Paths.h"
#include "qoFrameNT/GameNotify.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

Lumarex::CLumarexReplay* g_replay = nullptr;

class BoundsNotify : public CGameNotify {
public:
    int OnNotifyReceived(uint32_t, const uint8_t* data, size_t length) override {
        const uint8_t* begin = g_replay->GetBuffer();
        const uint8_t* end = begin + g_replay->Data().GetSize();
        if (length > 0 && (data < begin || data > end || size_t(end - data) < length)) {
            std::abort();
        }
        return 1;
    }
};

class FuzzApp : public CSKGameWinApp {
public:
    FuzzApp() : CSKGameWinApp("dume", 21250, 3, 0) {}
    int32_t GetChairCount() override { return 3; }
    CGameNotify* GetGameNotify() override { return &notify; }
    BoundsNotify notify;
};

void Run(Lumarex::CLumarexReplay& replay, const uint8_t* data, size_t size) {
    g_replay = &replay;
    if (replay.Load(data, uint32_t(size)) == 1) {
        replay.SeekTo(replay.GetEventCount() + 1);
        replay.StepBackOne();
        replay.SeekToTime(replay.GetLastEventTime() / 2);
        if (replay.GetEventsPlayed() > replay.GetEventCount()) {
            std::abort();
        }
    }
    g_replay = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::SetProgramFolder("/nonexistent/digpit-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzApp app;  // the one application, as in the program
    Lumarex::CGameReplay game;
    Run(game, data, size);
    Lumarex::CMatchReplay match;
    Run(match, data, size);
    return 0;
}
