// What the framework asks of the table screen above it: the game frame (the
// main window's root object) and the card-game scene. The framework only
// knows these operations; the table screen's classes implement them, and
// each does nothing here, so a client without a table screen (or a test)
// overrides only what it watches. Record pointers come with their length:
// an implementation reads no further than that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/GameEvent.h"

namespace Lumarex {
class PObject;
}

struct _tagUSER_DATA;

class GameFrameHooks {
public:
    virtual ~GameFrameHooks() = default;

    // The lobby's start data was applied (the root object's init-done step):
    // the frame passes it on to its scene and enters the table
    // (CGameWinApp::EnterGame, which is all this one does).
    virtual void OnGameInitDone();

    // Players and lookers.
    virtual void OnPlayerEnter(const _tagUSER_DATA&) {}
    virtual void OnPlayerLeave(const _tagUSER_DATA&) {}
    virtual void OnLookerEnter(const _tagUSER_DATA&) {}
    virtual void OnLookerLeave(const _tagUSER_DATA&) {}
    virtual void OnTableDataLoaded() {}
    virtual void OnTableChanged() {}
    virtual void OnAskExit(const uint8_t*, size_t) {}
    virtual void OnSilverNotice(const uint8_t*, size_t) {}
    virtual void OnUserValueChanged(const uint8_t*, size_t) {}
    virtual void OnPlayerNamesChanged(const uint8_t*, size_t) {}
    virtual void OnUserDetailReply(const uint8_t*, size_t) {}
    virtual void ShowSelectedUserCard() {}
    // The lobby asked to show a player's card (a 320-byte record).
    virtual void ShowPlayerDetailEx(const _tagUSER_DATA&) {}
    virtual bool IsUserCardShownFor(int32_t) { return false; }
    virtual void PlaceUserCardAt(int32_t /*x*/, int32_t /*y*/, int32_t /*userId*/) {}
    // A sound of the skin, by name, played once.
    virtual void PlaySoundOnce(const std::string&) {}

    // Matches. The enter-match replies: the waiting screen, or a banner (not
    // signed up and withdrawn offer the sign-up again; the others end the
    // client a while later).
    virtual void OnMatchEntered() {}
    virtual void ShowNoSignUp() {}
    virtual void ShowSelfCancel() {}
    virtual void ShowWashout() {}
    virtual void ShowMatchEnd() {}
    virtual void ShowMatchLate() {}
    virtual void ShowWaitSignUpCheck() {}
    virtual void ShowSystemRejected() {}
    virtual void ShowMatchStarted() {}
    // The match's notifications.
    virtual void ShowEliminationRound() {}
    virtual void OnMatchBegin() {}
    virtual void ShowMatchProgress(const uint8_t*, size_t) {}
    virtual void QueueMatchEnd(const uint8_t*, size_t) {}
    virtual void QueueMatchResult(const uint8_t*, size_t) {}
    virtual void ShowSystemCancel() {}
    virtual void ShowSignUpOk() {}
    virtual void ShowWithdrawn() {}
    virtual void ShowSystemBoard(const std::string& /*text*/, uint32_t /*colour*/,
                                 int32_t /*size*/) {}

    // Boards. The exit board's OK (also pressed when the countdown runs out)
    // leaves the game, its cancel closes the main window; the link board's OK
    // also opens its page.
    virtual void ShowExitBoard(const std::string& /*text*/, int32_t /*seconds*/, uint32_t /*style*/,
                               const std::string& /*face*/) {}
    virtual void ShowConfirmBoard(const std::string& /*text*/, const Lumarex::GameEvent& /*ok*/,
                                  const Lumarex::GameEvent& /*cancel*/, int32_t /*seconds*/,
                                  uint32_t /*style*/, const std::string& /*face*/) {}
    virtual void ShowLinkBoard(const std::string& /*text*/, const std::string& /*url*/,
                               int32_t /*sign*/, int32_t /*seconds*/, uint32_t /*style*/,
                               const std::string& /*face*/, const std::string& /*okPicture*/,
                               const std::string& /*cancelPicture*/) {}
    // The close rules' boards.
    virtual void ShowQuitBoard() {}
    // Slides a box the table screen made (a player's request) in from the
    // screen's corner.
    virtual void PlaceNoticeBox(Lumarex::PObject* /*box*/) {}
    virtual void ShowForceQuitDialog() {}
    // The engine object that receives the frame's events (80000090 leaves).
    virtual uint32_t GetFrameObjectId() { return 0; }
    // The resource name of a character's picture of a size type (1 small,
    // 2 medium, 3 the large detail); empty when there is none.
    virtual std::string MakeCharacterImagePath(int32_t /*characterId*/, int32_t /*type*/) {
        return {};
    }
};

// The card-game scene's operations the card-game notifications call.
class CardSceneHooks {
public:
    virtual ~CardSceneHooks() = default;

    virtual void OnPlayerStarted(int32_t /*chair*/) {}
    virtual void OnPlayerOffline(int32_t /*userId*/) {}
    virtual void OnWaitNextGame() {}
    virtual void SetClockToChair(const uint8_t*, size_t) {}
    virtual void SetClockToCurrent(const uint8_t*, size_t) {}
    virtual void OnCardsThrown(const uint8_t*, size_t) {}
    virtual void OnPlayerPass(const uint8_t*, size_t) {}
    virtual void OnGameMessage(const uint8_t*, size_t) {}
    virtual void OnCardViewRequest(const uint8_t*, size_t) {}
    virtual void OnCardViewPermission(const uint8_t*, size_t) {}
    virtual void ShowPlayerCards(const uint8_t*, size_t) {}
    // The replay recorder's copy of a notification; nonzero when recorded.
    virtual int OnNotifyForReplay(uint32_t, const uint8_t*, size_t) { return 0; }
    // The connection was lost: the hand ends on the screen.
    virtual void OnGameOver() {}
    virtual void RefreshGameView() {}
};
