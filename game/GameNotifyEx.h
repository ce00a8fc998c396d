// The dig-pit game's notification receiver: it sees every notification
// before the card-game layer, keeps the hand's status word in step with the
// server and hands each game event to the scene. The ids it handles go no
// further (so they never reach the card-game layer's replay feed).
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/GameRecords.h"
#include "qoFrameNT/GameNotify.h"

class CGameInfoEx;
class DigPitSceneHooks;

class CGameNotifyEx : public CSKGameNotify {
public:
    int OnNotifyReceived(uint32_t id, const uint8_t* data, size_t length) override;
    void OnServerClose(const NotifyData& data) override;
    void OnRandomTableLoaded(const uint8_t* data, size_t length) override;

    virtual void OnGameStart(const NotifyData& data);
    virtual void OnBlackDigResult(const NotifyData& data);
    void OnAuctionResult(const NotifyData& data);
    void OnTableInfo(const NotifyData& data);
    void OnHandOver(const NotifyData& data);
    void OnBlackDigState(const BlackDigState& state);
    void OnDoubleFinished(const NotifyData& data);
    void OnDoubleConfig(const NotifyData& data);

private:
    void OnQRCode(const NotifyData& data);
    void OnDoubleResult(const NotifyData& data);
    void OnThrow(const NotifyData& data);
    // The status bit of the phase after the auction or a black dig.
    uint32_t PhaseAfterAuction(const CGameInfoEx& info) const;
    // Logs a notification left unread.
    void Dropped(const NotifyData& data, const char* why);
    static CGameInfoEx* Info();
    static DigPitSceneHooks* Scene();

    int32_t handsOver_ = 0;  // results received, for the per-hand log line
};
