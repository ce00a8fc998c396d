// What the frame passes on to its children: the table's players and
// lookers, its data and changes, silver and value notices, names; and the
// characters' pictures the boards ask for.
#include <cstring>

#include "comm/FileUtil.h"
#include "gameframe/MainGame.h"
#include "gameframe/QoGameFrame.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"

namespace Lumarex {

// The event is a local, so the child gets a pointer that is good only until OnEvent returns. The
// same goes for record pointers packed into data by the callers below. A missing child is skipped,
// so callers need not check.
void CQoGameFrame::SendToChild(CGameBase* child, uint32_t code, uintptr_t data) {
    if (child == nullptr) {
        return;
    }
    GameEvent event = MakeGameEvent(0, code, data);
    child->OnEvent(&event);
}

// The main game hears first, then the subsystem, which alone gets a closing refresh with data 0.
// The refresh comes last so that it follows both handlers of the change.
void CQoGameFrame::SendTableEvent(uint32_t code, uintptr_t data) {
    SendToChild(mainGame_, code, data);
    SendToChild(subSystem_, code, data);
    SendToChild(subSystem_, kFrameEventRefresh, 0);
}

void CQoGameFrame::OnPlayerEnter(const _tagUSER_DATA& user) {
    SendTableEvent(kFrameEventPlayerEnter, reinterpret_cast<uintptr_t>(&user));
}

void CQoGameFrame::OnPlayerLeave(const _tagUSER_DATA& user) {
    SendTableEvent(kFrameEventPlayerLeave, reinterpret_cast<uintptr_t>(&user));
}

void CQoGameFrame::OnLookerEnter(const _tagUSER_DATA& user) {
    SendTableEvent(kFrameEventLookerEnter, reinterpret_cast<uintptr_t>(&user));
}

void CQoGameFrame::OnLookerLeave(const _tagUSER_DATA& user) {
    // The children see the looker once more; then the slot is empty.
    SendToChild(mainGame_, kFrameEventLookerLeave, reinterpret_cast<uintptr_t>(&user));
    // SendTableEvent is not used here because the slot has to be emptied between the leave event
    // and the refresh.
    SendToChild(subSystem_, kFrameEventLookerLeave, reinterpret_cast<uintptr_t>(&user));
    // The lookOn test spares a record that does not belong to a looker: if the user is found with
    // lookOn 0, the slot keeps its data.
    if (CGameWinApp* app = GetGameWinApp()) {
        if (_tagUSER_DATA* slot = app->FindUserRecord(user.userId());
            slot != nullptr && slot->lookOn() != 0) {
            *slot = _tagUSER_DATA();
        }
    }
    SendToChild(subSystem_, kFrameEventRefresh, 0);
}

void CQoGameFrame::OnTableDataLoaded() {
    SendTableEvent(kFrameEventTableLoaded, 0);
}

void CQoGameFrame::OnTableChanged() {
    SendTableEvent(kFrameEventTableChanged, 0);
}

// The length is not passed on; the children get only the address of the record.
void CQoGameFrame::OnSilverNotice(const uint8_t* record, size_t) {
    SendToChild(mainGame_, kFrameEventSilverNotice, reinterpret_cast<uintptr_t>(record));
    SendToChild(subSystem_, kFrameEventSilverNotice, reinterpret_cast<uintptr_t>(record));
}

void CQoGameFrame::OnUserValueChanged(const uint8_t* record, size_t) {
    SendToChild(subSystem_, kFrameEventUserValue, reinterpret_cast<uintptr_t>(record));
}

void CQoGameFrame::OnPlayerNamesChanged(const uint8_t* record, size_t) {
    SendToChild(subSystem_, kFrameEventNamesChanged, reinterpret_cast<uintptr_t>(record));
    SendToChild(mainGame_, kFrameEventNamesChanged, reinterpret_cast<uintptr_t>(record));
}

void CQoGameFrame::OnEnterTableIdle() {
    // The limit is loaded before the idle event goes out, so the main game handles that event with
    // it in place. A main game of another type, or none, skips this step.
    if (auto* game = dynamic_cast<CMainGame*>(mainGame_)) {
        game->LoadIdleLimit();
    }
    SendToChild(mainGame_, kFrameEventEnterIdle, 0);
    SendToChild(subSystem_, kFrameEventEnterIdle, 0);
}

void CQoGameFrame::OnEnterTablePlaying() {
    SendToChild(mainGame_, kFrameEventEnterPlaying, 0);
    SendToChild(subSystem_, kFrameEventEnterPlaying, 0);
}

void CQoGameFrame::OnEnterTableLookOn() {
    SendToChild(mainGame_, kFrameEventEnterLookOn, 0);
    SendToChild(subSystem_, kFrameEventEnterLookOn, 0);
}

// Returns a resource key, not a path. Character 7 with type 3 looks for 135x270.png in that
// character's directory, registers it as "Character7Type3.png" and returns "Character7Type3". Only
// successes are remembered, so a missing file is looked for again on the next call.
std::string CQoGameFrame::MakeCharacterImagePath(int32_t characterId, int32_t type) {
    const std::string key =
        "Character" + std::to_string(characterId) + "Type" + std::to_string(type);
    if (characterPictures_.count(key) != 0) {
        return key;
    }
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return std::string();
    }
    const char* file = type == 1 ? "32x32.png" : type == 2 ? "48x48.png" : "135x270.png";
    const std::string path = app->GetCharacterDir(characterId) + file;
    if (FileExists(path.c_str()) && AddResourceFile(path.c_str(), (key + ".png").c_str()) != 0) {
        characterPictures_.insert(key);
        return key;
    }
    // The fallback is character 0 in the same size. Its own failure returns an empty string, which
    // ends the recursion.
    return characterId != 0 ? MakeCharacterImagePath(0, type) : std::string();
}

}  // namespace Lumarex
