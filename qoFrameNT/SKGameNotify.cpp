// The card-game layer's notification ids; the rest go to the framework.
#include <algorithm>

#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameNotify.h"
#include "qoFrameNT/GameNotifyIds.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

// OnClockToCurrent gives this status to the game info.
constexpr uint32_t kClockToCurrentStatus = 0x101;
// The one id for which OnNotifyDone also records a code from the data.
constexpr uint32_t kGameMessageId = 229500;

// Null when there is no app object or it has no scene. Handlers ask again for each notification
// and keep no pointer, so each of them has to test the result.
CardSceneHooks* Scene() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr ? app->GetCardScene() : nullptr;
}

}  // namespace

// This layer's table is searched first, and the framework's handler runs only when no entry
// matches. The replay step comes last, after the handler has done its work.
int CSKGameNotify::OnNotifyReceived(uint32_t id, const uint8_t* data, size_t length) {
    using Handler = void (CSKGameNotify::*)(const NotifyData&);
    struct Entry {
        uint32_t id;
        Handler handler;
    };
// Turns each item of the notification list into a table row, which keeps an id and its handler
// together in one list.
#define DIGPIT_NOTIFY_ENTRY(id, name) {id, &CSKGameNotify::name},
    static constexpr Entry kHandlers[] = {DIGPIT_CARD_GAME_NOTIFICATIONS(DIGPIT_NOTIFY_ENTRY)};
#undef DIGPIT_NOTIFY_ENTRY
    int handled = 0;
    for (const Entry& entry : kHandlers) {
        if (entry.id == id) {
            (this->*entry.handler)(NotifyData(id, data, length));
            // A match counts as handled even if the handler then ignores the data, for example as
            // too short; the framework does not get a second try.
            handled = 1;
            break;
        }
    }
    if (handled == 0) {
        handled = CGameNotify::OnNotifyReceived(id, data, length);
    }
    // The replay recorder sees every notification of a recorded room.
    CGameWinApp* app = GetGameWinApp();
    // Recording needs replay mode 0 as well as the room's flag. It does not depend on the handled
    // result, so ids that nobody took are passed on too.
    if (app != nullptr && app->GetReplayMode() == 0 && app->IsRoomFlagBit17() != 0) {
        if (CardSceneHooks* scene = Scene()) {
            scene->OnNotifyForReplay(id, data, length);
        }
    }
    return handled;
}

void CSKGameNotify::OnNotifyDone(uint32_t id, const uint8_t* data, size_t length) {
    const NotifyData d(id, data, length);
    // The code is the 4-byte value at offset 8. It is stored as 0 for other ids and for a game
    // message too short to hold it.
    SetLast(id, id == kGameMessageId && d.Holds(8, 4) ? d.I32(8) : 0, length);
}

void CSKGameNotify::OnPlayerStarted(const NotifyData& data) {
    CGameWinApp* app = GetGameWinApp();
    // The chair number lies in bytes 12 to 15, so 16 bytes are needed before it is read.
    if (app == nullptr || !data.Has(16)) {
        return;
    }
    const int32_t chair = data.I32(12);
    // The smaller of the two limits applies: with 4 chairs and a larger kMaxPlayers, chairs 0 to 3
    // pass. The number comes from the data, so negative values are refused as well.
    if (chair < 0 || chair >= std::min(app->GetChairCount(), kMaxPlayers)) {
        return;
    }
    // The game info is marked before the scene is told, so a scene that reads it back finds the
    // chair started. Either one may be missing without stopping the other.
    if (CGameInfo* info = app->GetGameInfo()) {
        info->MarkChairStarted(data.Bytes(), data.Length());
    }
    if (CardSceneHooks* scene = Scene()) {
        scene->OnPlayerStarted(chair);
    }
}

// The first four bytes go to the scene as they are; no range is checked here, unlike in
// OnPlayerStarted.
void CSKGameNotify::OnPlayerOffline(const NotifyData& data) {
    CardSceneHooks* scene = Scene();
    if (scene != nullptr && data.Has(4)) {
        scene->OnPlayerOffline(data.I32(0));
    }
}

void CSKGameNotify::OnTableReset(const NotifyData&) {
    CGameWinApp* app = GetGameWinApp();
    CardSceneHooks* scene = Scene();
    // A reset that arrives while a game is being played leaves the scene as it is.
    if (app != nullptr && scene != nullptr && app->IsPlaying() == 0) {
        scene->OnWaitNextGame();
    }
}

// No length is checked here. The scene gets the raw bytes with their length and has to test them
// before reading; the same holds for the other handlers that only forward.
void CSKGameNotify::OnClockToChair(const NotifyData& data) {
    if (CardSceneHooks* scene = Scene()) {
        scene->SetClockToChair(data.Bytes(), data.Length());
    }
}

void CSKGameNotify::OnClockToCurrent(const NotifyData& data) {
    CGameWinApp* app = GetGameWinApp();
    // The status is set even when there is no scene, and before the scene moves its clock.
    if (app != nullptr) {
        if (CGameInfo* info = app->GetGameInfo()) {
            info->SetStatus(kClockToCurrentStatus);
        }
    }
    if (CardSceneHooks* scene = Scene()) {
        scene->SetClockToCurrent(data.Bytes(), data.Length());
    }
}

void CSKGameNotify::OnCardsThrown(const NotifyData& data) {
    if (CardSceneHooks* scene = Scene()) {
        scene->OnCardsThrown(data.Bytes(), data.Length());
    }
}

void CSKGameNotify::OnPlayerPass(const NotifyData& data) {
    if (CardSceneHooks* scene = Scene()) {
        scene->OnPlayerPass(data.Bytes(), data.Length());
    }
}

void CSKGameNotify::OnGameMessage(const NotifyData& data) {
    if (CardSceneHooks* scene = Scene()) {
        scene->OnGameMessage(data.Bytes(), data.Length());
    }
}

void CSKGameNotify::OnLookCardsAsk(const NotifyData& data) {
    // The setting that rejects such requests is read through CSKGameWinApp, so with any other app
    // type the cast gives null and the request is dropped.
    auto* app = dynamic_cast<CSKGameWinApp*>(GetGameWinApp());
    CardSceneHooks* scene = Scene();
    if (app == nullptr || scene == nullptr || !data.Has(4)) {
        return;
    }
    // Either the general setting or the flag of the asking user, whose id is the first field,
    // drops the request. Nothing is sent back from here.
    if (app->IsRejectLookCards() != 0 || app->GetUserRejectFlag(data.I32(0)) != 0) {
        return;
    }
    scene->OnCardViewRequest(data.Bytes(), data.Length());
}

// The reject settings are not consulted for an answer, only for a request.
void CSKGameNotify::OnLookCardsAnswer(const NotifyData& data) {
    if (CardSceneHooks* scene = Scene()) {
        scene->OnCardViewPermission(data.Bytes(), data.Length());
    }
}

void CSKGameNotify::OnShowCards(const NotifyData& data) {
    if (CardSceneHooks* scene = Scene()) {
        scene->ShowPlayerCards(data.Bytes(), data.Length());
    }
}
