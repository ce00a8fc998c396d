// One way for every screen to show chat lines, boards and status texts, and
// the events that tell the system area's bars to refresh. Each operation does
// nothing when its target object does not exist.
#include <cstring>

#include "engine/PObject.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

// Passes texts and refresh requests from the application to the objects that show them. Chat lines
// and bar refreshes travel as scene events through SendSceneEvent, with the bars looked up by name
// under the subsystem on every call, while boards go straight to the frame hooks. The allowance
// callbacks sit on top of both routes. No lookup result is stored, so a bar created or removed
// later needs no bookkeeping here.
constexpr uint32_t kEventChatLine = 80000057;
constexpr uint32_t kEventRefreshUserList = 80000055;
constexpr uint32_t kEventResetLookOn = 80000056;
constexpr uint32_t kEventRefreshAdvert = 80000054;

}  // namespace

// The event lives on this stack frame and OnEvent is called directly, so a receiver must not keep
// the pointer. A result of 0 can mean a missing object or the object's own answer.
int CGameWinApp::SendSceneEvent(Lumarex::PObject* object, uint32_t code, uintptr_t data) {
    if (object == nullptr) {
        return 0;
    }
    Lumarex::GameEvent event = Lumarex::MakeGameEvent(object->GetId(), code, data);
    return object->OnEvent(&event);
}

void CGameWinApp::SendToMainGameAndSubSystem(uint32_t code, uintptr_t data) {
    SendSceneEvent(GetMainGame(), code, data);
    SendSceneEvent(GetSubSystem(), code, data);
}

Lumarex::PObject* CGameWinApp::FindSystemBar(const char* name) {
    Lumarex::PObject* subSystem = GetSubSystem();
    if (subSystem == nullptr) {
        return nullptr;
    }
    // Searches direct children, and the first whose name matches exactly, case included, wins. The
    // null tests come first because strcmp needs two valid strings.
    for (size_t i = 0; i < subSystem->ChildCount(); ++i) {
        Lumarex::PObject* child = subSystem->ChildAt(i);
        if (child != nullptr && child->GetName() != nullptr &&
            std::strcmp(child->GetName(), name) == 0) {
            return child;
        }
    }
    return nullptr;
}

void CGameWinApp::ShowChatLine(const std::string& text) {
    // The text travels as a raw pointer that is good for the length of this call; a receiver that
    // wants it later has to copy it.
    SendSceneEvent(GetSubSystem(), kEventChatLine, uintptr_t(text.c_str()));
}

void CGameWinApp::OnAllowanceConfig(int32_t success, const std::string& text) {
    // Success is silent here; a failure falls back to a fixed line when no text came with it.
    if (success == 0) {
        ShowChatLine(FormatString(" <z=zo系统通知> <c=255>%s\r\n",
                                  text.empty() ? "获取低保活动配置失败!" : text.c_str()));
    }
}

void CGameWinApp::OnAllowanceClaimed(int32_t success, const std::string& text, int32_t /*value*/,
                                     int32_t /*kind*/, int32_t amount) {
    if (success != 0) {
        ShowConfirmBox(FormatString("已赠送银子%d两到%s中!", amount, "游戏"), {}, {}, 10, 52,
                       "qof财神");
        return;
    }
    ShowChatLine(FormatString(" <z=zo系统通知> <c=255>%s\r\n",
                              text.empty() ? "领取银子失败!" : text.c_str()));
}

void CGameWinApp::ShowTimedMessage(const std::string& text, int32_t seconds, uint32_t style,
                                   const std::string& face) {
    if (GameFrameHooks* frame = GetGameFrame()) {
        frame->ShowExitBoard(text, seconds, style, face);
    }
}

void CGameWinApp::ShowConfirmBox(const std::string& text, const Lumarex::GameEvent& ok,
                                 const Lumarex::GameEvent& cancel, int32_t seconds, uint32_t style,
                                 const std::string& face) {
    if (GameFrameHooks* frame = GetGameFrame()) {
        frame->ShowConfirmBoard(text, ok, cancel, seconds, style, face);
    }
}

void CGameWinApp::ShowMessageBoxEx(const std::string& text, const std::string& url, int32_t sign,
                                   int32_t seconds, uint32_t style, const std::string& face,
                                   const std::string& okPicture, const std::string& cancelPicture) {
    if (GameFrameHooks* frame = GetGameFrame()) {
        frame->ShowLinkBoard(text, url, sign, seconds, style, face, okPicture, cancelPicture);
    }
}

void CGameWinApp::RefreshUserList() {
    // A missing bar comes back as nullptr, which SendSceneEvent accepts, so no test is needed
    // here.
    SendSceneEvent(FindSystemBar("UserListBar"), kEventRefreshUserList, 0);
}

void CGameWinApp::ResetLookOnPermissions() {
    SendSceneEvent(FindSystemBar("UserListBar"), kEventResetLookOn, 0);
}

void CGameWinApp::RefreshAdvertBar() {
    SendSceneEvent(FindSystemBar("AdvertBar"), kEventRefreshAdvert, 0);
}

void CGameWinApp::CloseConnection() {
    if (CGameConnect* connect = GetGameConnect()) {
        connect->Close();
    }
}

// The report goes out before Close because it is made on the connection that Close ends.
void CGameWinApp::ReportUserLeft() {
    if (CGameConnect* connect = GetGameConnect()) {
        connect->ReportUserLeft(GetUserID(), GetChairNO());
        connect->Close();
    }
}
