// What the dig-pit notifications ask of the game's scene and application.
// The scene and the game application implement these; the notification
// layer finds them through the running application (its card scene and the
// application itself), so it runs without them in tests and while the table
// screen is not up. Record pointers come with their length. The card-game
// scene is a CardSceneHooks already, so the game's scene shares that base.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/GameRecords.h"
#include "qoFrameNT/GameFrameHooks.h"

struct GameSettings;

class DigPitSceneHooks : public virtual CardSceneHooks {
public:
    // A hand starts and nobody has dug black yet.
    virtual void OnHandStartText() {}
    // The start data settled the black dig (taken or declined).
    virtual void OnBlackDigStart(const BlackDigState&) {}
    virtual void OnBlackDigResult(const uint8_t*, size_t) {}
    virtual void OnAuctionResult(const uint8_t*, size_t) {}
    virtual void OnDoubleResult(const uint8_t*, size_t) {}
    virtual void OnDoubleFinished(const uint8_t*, size_t) {}
    virtual void ShowGameInfoBox() {}
    virtual void OnDoublePhase() {}
    // A running hand's table state is about to replace the scene's round.
    virtual void ResetRound() {}
    // The table state is in place: rebuild the hand from it.
    virtual void OnEnterTablePlaying() {}
    virtual void OnHandOver(const uint8_t*, size_t) {}
    // The QR code; a scene without its QR popup drops it.
    virtual void OnQRCode(const uint8_t*, size_t) {}
    // Whether this hand's banker is known (the seat boards mark its plate).
    virtual int32_t IsBankerKnown() const { return 0; }
};

class DigPitAppHooks {
public:
    virtual ~DigPitAppHooks() = default;
    // A player left mid-hand: the start button stops sending starts.
    virtual void SetPlayerLeft() {}
    virtual void BringMainWindowToFront() {}
    // A match client's system area refreshes its match list.
    virtual void RefreshMatchList() {}
    // Whether a player's leave or forced quit ended the game.
    virtual int GetPlayerLeft() { return 0; }
    // Large mode: the scene's client area is wider than 1400 pixels.
    virtual void SetLargeMode(bool) {}
    virtual bool IsLargeMode() { return false; }
    // The game's [GAMESET] settings the application keeps (null: the scene
    // keeps its own copy from the game ini), and their saving after the
    // settings board's OK.
    virtual GameSettings* GetGameSettings() { return nullptr; }
    virtual void SaveGameSettings() {}
};
