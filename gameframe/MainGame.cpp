/*
 * Handles the framework's main-game events and the requests a table scene makes through the
 * application's connection. OnEvent switches on the event code and hands the record to a virtual
 * hook, except for the idle kick, which it deals with itself. The other methods fetch the
 * application, and where needed the connection, anew on each call and do nothing when one is
 * absent. State between calls is the replay pointer and the idle timer. Requests that show a
 * status text hold it in an inner block, so it is gone before the outcome is reported.
 */
#include "gameframe/MainGame.h"

#include <cstring>
#include <string>

#include "engine/ObjectModule.h"
#include "gameframe/LumarexReplay.h"
#include "gameframe/QoGameFrame.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/StatusText.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

// The replay board lies above the table and its boards' shadows; its waits
// never exceed the step cap, so a long pause in a hand plays in 5 s.
constexpr double kReplayDepth = 10000;
constexpr int32_t kReplayStepCap = 5000;

// Both bits must be set. LoadIdleLimit and StartIdleTimer share this test, so the limit and the
// wait follow the same rule.
bool IsIdleKickRoom(const CGameWinApp& app) {
    return app.IsRoomConfigBit6() != 0 && app.IsRoomConfigBit7() != 0;
}

using AllowanceClaim = bool (CGameConnect::*)(std::string& text, int32_t value, int32_t kind,
                                              int32_t& result);

// Either claim of the allowance, under the status text; the application is
// told how it went.
void ClaimAllowanceBy(AllowanceClaim claim, int32_t value, int32_t kind) {
    CGameWinApp* app = GetGameWinApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    // Without a connection nothing is sent, and OnAllowanceClaimed is not called either.
    if (connect == nullptr) {
        return;
    }
    std::string text;
    int32_t amount = 0;
    bool ok = false;
    {
        // The status object lives only to the end of this block, so its lifetime covers the claim
        // and is over before the application is told.
        CStatusText status(*app, "正在领取低保，请稍等......");
        ok = (connect->*claim)(text, value, kind, amount);
    }
    // Reported on failure too. The amount is then still 0 unless the claim wrote it.
    app->OnAllowanceClaimed(ok ? 1 : 0, text, value, kind, amount);
}

}  // namespace

int CMainGame::OnEvent(GameEvent* event) {
    const auto* data = reinterpret_cast<const uint8_t*>(event->data);
    switch (event->code) {
        case MG_EVT_NOTICE_TEXT:
            // The framework hands on only records that hold the text's
            // first byte.
            if (data != nullptr && data[kNoticeTextOffset] != 0) {
                OnText63(data);
            }
            break;
        case MG_EVT_CHARACTER:
            // The record goes on unchecked here and in the cases below, so an override must itself
            // allow for null data.
            OnEvent64(data);
            break;
        case MG_EVT_LOTTERY_STATE:
            OnEvent66(data);
            break;
        case MG_EVT_LOTTERY_STATE2:
            OnEvent67(data);
            break;
        case MG_EVT_LOTTERY_RESULT:
            OnEvent68(data);
            break;
        case MG_EVT_LOTTERY_BROADCAST:
            OnEvent69(data);
            break;
        case MG_EVT_SYSTEM_TEXT:
            OnEvent70(data);
            break;
        case MG_EVT_TASK_REWARD_FAILED:
            OnEvent71(data);
            break;
        case MG_EVT_IDLE_KICK:
            // The timer is told first, and also when there is no application to show the message.
            idle_.Fired();
            if (CGameWinApp* app = GetGameWinApp()) {
                app->ShowTimedMessage("由于您长时间没有开始游戏，系统请您离开游戏", 10, 48,
                                      "qof抱歉");
            }
            break;
        default:
            break;
    }
    return 1;
}

void CMainGame::CreateReplay() {
    CGameWinApp* app = GetGameWinApp();
    // A second call keeps the replay already made. Otherwise either the room flag or a replay mode
    // other than 0 is enough to make one.
    if (app == nullptr || replay_ != nullptr ||
        (app->IsRoomFlagBit17() == 0 && app->GetReplayMode() == 0)) {
        return;
    }
    CLumarexReplay* replay = nullptr;
    if (app->IsMatch() != 0) {
        replay = new CMatchReplay();
    } else {
        replay = new CGameReplay();
    }
    AddObject(replay);
    // Only an attached object may reach replay_. After a failed attach the member stays null and a
    // later call can try again.
    if (!replay->IsAttached()) {
        delete replay;  // nobody else would free it
        return;
    }
    replay_ = replay;
    replay->MakeTopLayer();
    PlaceZ(*replay, kReplayDepth);
    replay->SetStepCap(kReplayStepCap);
    // A recorder works unseen; the board is for replay mode.
    if (app->GetReplayMode() != 0) {
        replay->Show();
    } else {
        replay->Hide();
    }
    replay->Update();
}

void CMainGame::LoadIdleLimit() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    size_t capacity = 0;
    const uint8_t* reply = app->GetEnterTableBuffer(capacity);
    // The capacity goes along with the buffer so that the reader knows how many bytes it may look
    // at.
    idle_.LoadLimit(IsIdleKickRoom(*app), reply, capacity);
}

void CMainGame::StartIdleTimer() {
    CGameWinApp* app = GetGameWinApp();
    ObjectModule* module = GetObjectModule();
    if (app == nullptr || module == nullptr) {
        return;
    }
    // This object's id is passed along, and the kick is handled in OnEvent under MG_EVT_IDLE_KICK.
    idle_.Start(*module, IsIdleKickRoom(*app), GetId());
}

void CMainGame::StopIdleTimer() {
    if (ObjectModule* module = GetObjectModule()) {
        idle_.Stop(*module);
    }
}

void CMainGame::SendRequest201302() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || app->IsRoomConfigBit1() == 0) {
        return;
    }
    if (CGameConnect* connect = app->GetGameConnect()) {
        std::string text;
        connect->SendRequest201302(text);
    }
}

void CMainGame::RequestAllowanceConfig(int32_t value) {
    CGameWinApp* app = GetGameWinApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (connect == nullptr) {
        return;
    }
    std::string text;
    // Room for the call's output, dropped on return. The application gets just the success flag
    // and the text.
    uint8_t destination[124] = {};
    bool ok = false;
    {
        CStatusText status(*app, "正在获取低保配置，请稍等......");
        ok = connect->GetAllowanceConfig(text, value, destination);
    }
    app->OnAllowanceConfig(ok ? 1 : 0, text);
}

void CMainGame::ClaimAllowance(int32_t value, int32_t kind) {
    // The member pointer picks the connection's function of this name. The steps around the call
    // are the same for both claims.
    ClaimAllowanceBy(&CGameConnect::ClaimAllowance, value, kind);
}

void CMainGame::ClaimAllowance2(int32_t value, int32_t kind) {
    ClaimAllowanceBy(&CGameConnect::ClaimAllowance2, value, kind);
}

void CMainGame::ClaimSilverReward(int32_t amount) {
    CGameWinApp* app = GetGameWinApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (connect == nullptr) {
        return;
    }
    std::string text;
    bool ok = false;
    {
        CStatusText status(*app, "正在领取银子奖励，请稍等......");
        ok = connect->TransferSilver(text, amount);
    }
    // Success is silent here; a failure shows the text the transfer left, with two
    // default-constructed events for the box.
    if (!ok) {
        app->ShowConfirmBox(text, GameEvent{}, GameEvent{}, 10, 48, "qof抱歉");
    }
}

CQoGameFrame* CMainGame::GetGameFrame() {
    CGameWinApp* app = GetGameWinApp();
    // The cast gives null both for no frame and for a frame of another type, so callers must test
    // the result.
    return app != nullptr ? dynamic_cast<CQoGameFrame*>(app->GetGameFrame()) : nullptr;
}

CGameInfo* CMainGame::GetGameInfo() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr ? app->GetGameInfo() : nullptr;
}

CLumarexPipeline* CMainGame::GetFrameField() {
    CQoGameFrame* frame = GetGameFrame();
    return frame != nullptr ? frame->GetEventPipeline() : nullptr;
}

}  // namespace Lumarex
