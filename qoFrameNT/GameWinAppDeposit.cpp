// The boards of a start refused for the room's silver limits.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "comm/LittleEndian.h"
#include "engine/PObject.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

// Tells the player that the silver carried is outside the room's range and offers to correct it.
// The two public methods differ in the SilverLimit they hand to AskDeposit, which reads both
// amounts from the reply and picks between a plain refusal and an offer whose OK event goes to the
// InputBar. No state is kept between calls.
constexpr uint32_t kEventCarrySilver = 80000082;
constexpr size_t kLimitsSize = 16;
constexpr int32_t kBoardSeconds = 10;
constexpr uint32_t kBoardStyleOk = 48;
constexpr uint32_t kBoardStyleOkCancel = 53;

struct SilverLimit {
    bool below = true;  // the room's minimum, else its maximum
    const char* refusal;
    const char* refusalFace;
    const char* offer;
};

constexpr SilverLimit kMinimum{true, "对不起，您的银子不够啦！", "qof没钱",
                               "本房间最少需携带银子%d两\r\n您只携带了%d两\r\n仍少了%d两,"
                               "是否从保险箱划银？"};
constexpr SilverLimit kMaximum{false, "客官，您的银子也太多了，快去存起来吧！", "qof财神",
                               "本房间最多可携带银子%d两\r\n您携带了%d两\r\n仍超了%d两,"
                               "是否将银子存入保险箱？"};

void AskDeposit(CGameWinApp& app, const SilverLimit& kind, const uint8_t* data, size_t length) {
    const Lumarex::GameEvent none;
    Lumarex::PObject* bar = app.FindSystemBar("InputBar");
    // A reply without its two words cannot say how much: only why.
    if (app.CanUseSafeBox() == 0 || bar == nullptr || data == nullptr || length < kLimitsSize) {
        app.ShowConfirmBox(kind.refusal, none, none, kBoardSeconds, kBoardStyleOk,
                           kind.refusalFace);
        return;
    }
    // Carried silver stands at 8 and the limit at 12, so the 16 bytes checked above cover both
    // reads.
    const int32_t carried = ReadI32Le(data + 8);
    const int32_t limit = ReadI32Le(data + 12);
    // Computed in 64 bits because the difference of two int32 values can overflow. With a minimum
    // of 5000 and 1200 carried the gap is 3800; the clamp below fits extreme values to %d.
    const int64_t gap = kind.below ? int64_t(limit) - carried : int64_t(carried) - limit;
    char text[256];
    std::snprintf(text, sizeof text, kind.offer, limit, carried,
                  int32_t(std::clamp<int64_t>(gap, INT32_MIN, INT32_MAX)));
    // The event carries the limit, not the gap; the uint32_t step stops a negative value from
    // being sign-extended.
    const Lumarex::GameEvent ok =
        Lumarex::MakeGameEvent(bar->GetId(), kEventCarrySilver, uintptr_t(uint32_t(limit)));
    app.ShowConfirmBox(text, ok, none, kBoardSeconds, kBoardStyleOkCancel, "qof财神");
}

}  // namespace

void CGameWinApp::AskDepositForMinimum(const uint8_t* data, size_t length) {
    AskDeposit(*this, kMinimum, data, length);
}

void CGameWinApp::AskDepositForMaximum(const uint8_t* data, size_t length) {
    AskDeposit(*this, kMaximum, data, length);
}
