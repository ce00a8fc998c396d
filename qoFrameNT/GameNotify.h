// The receiver of the game server's notifications: the id picks a virtual
// handler. Each layer handles its own ids and passes the rest to its base:
// the game's receiver first, then the card-game layer (CSKGameNotify), then
// the framework (CGameNotify). Handlers run on the UI thread inside the
// engine's core lock; they update the game context, show texts and boards
// and call the table screen.
//
// Every handler reads its record through NotifyData: a record shorter than
// what the handler reads is dropped with a WARN line, counts are checked
// against their slots, chairs against the table, and texts end with the data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qoFrameNT/NotifyData.h"

class CGameNotify {
public:
    CGameNotify() = default;
    virtual ~CGameNotify() = default;
    CGameNotify(const CGameNotify&) = delete;
    CGameNotify& operator=(const CGameNotify&) = delete;

    // Dispatch; the answer is 1 when a handler took the id.
    virtual int OnNotifyReceived(uint32_t id, const uint8_t* data, size_t length);
    virtual void OnPlayerCalled(const NotifyData& data);
    // Remembers the finished notification; the failure report names it.
    virtual void OnNotifyDone(uint32_t id, const uint8_t* data, size_t length);

    virtual void OnAdvertText(const NotifyData& data);
    virtual void OnChatFromPlayer(const NotifyData& data);
    virtual void OnPlayerValues(const NotifyData& data);
    virtual void OnServerClose(const NotifyData& data);
    virtual void OnLeaveRequest(const NotifyData& data);
    virtual void OnLeaveAnswered(const NotifyData& data);
    virtual void OnHallForward(const NotifyData& data);
    virtual void OnLookerLeft(const NotifyData& data);
    virtual void OnPlayerNotSeated(const NotifyData& data);
    virtual void OnSilverShort(const NotifyData& data);
    virtual void OnScoreShort(const NotifyData& data);
    virtual void OnScoreOverLimit(const NotifyData& data);
    virtual void OnTotalRoundsOver(const NotifyData& data);
    virtual void OnTableRoundsOver(const NotifyData& data);
    virtual void OnOutOfHours(const NotifyData& data);
    virtual void OnServerText(const NotifyData& data);
    virtual void OnTableChat(const NotifyData& data);
    virtual void OnSessionEnded(const NotifyData& data);
    virtual void OnIdleRounds(const NotifyData& data);
    virtual void OnMemberAmulet(const NotifyData& data);
    virtual void OnPlayerNames(const NotifyData& data);
    virtual void OnMainGameNotice(const NotifyData& data);
    virtual void OnPlayerEntered(const NotifyData& data);
    virtual void OnPlayerLeft(const NotifyData& data);
    virtual void OnRandomTable(const NotifyData& data);
    // What follows the players of a random table, for the game.
    virtual void OnRandomTableLoaded(const uint8_t*, size_t) {}
    virtual void OnMatchRound(const NotifyData& data);
    virtual void OnScoreList(const NotifyData& data);
    virtual void OnMessageBox(const NotifyData& data);
    virtual void OnMatchBegin(const NotifyData& data);
    virtual void OnMatchProgress(const NotifyData& data);
    virtual void OnUserDetail(const NotifyData& data);
    virtual void OnMatchOver(const NotifyData& data);
    virtual void OnMatchRank2(const NotifyData& data);
    virtual void OnEliminationFull(const NotifyData& data);
    virtual void OnGameTimeout(const NotifyData& data);
    virtual void OnMatchSystemCancel(const NotifyData& data);
    virtual void OnMatchNotify211202(const NotifyData&) {}
    virtual void OnSignUpOK(const NotifyData& data);
    virtual void OnWithdrawn(const NotifyData& data);
    virtual void OnSignUpFailed(const NotifyData& data);
    virtual void OnWithdrawFailed(const NotifyData& data);
    virtual void OnMatchCountdown(const NotifyData& data);
    virtual void OnMatchText(const NotifyData& data);
    virtual void OnPlayerScore(const NotifyData& data);
    virtual void OnPlayerSilverValue(const NotifyData& data);
    virtual void OnPlayerPointsValue(const NotifyData& data);
    virtual void OnUserValue(const NotifyData& data);
    virtual void OnUserValueEx(const NotifyData& data);
    virtual void OnNewTable(const NotifyData& data);
    virtual void OnCharacterChanged(const NotifyData& data);
    virtual void OnPlayerFlag(const NotifyData& data);
    virtual void OnLotteryState(const NotifyData& data);
    virtual void OnLotteryState2(const NotifyData& data);
    virtual void OnLotteryResult(const NotifyData& data);
    virtual void OnLotteryBroadcast(const NotifyData& data);
    virtual void OnSystemText(const NotifyData& data);
    virtual void OnTaskRewardFailed(const NotifyData& data);

    // The last finished notification: id, value, length, tick.
    uint32_t LastId() const { return last_[0]; }
    int32_t LastValue() const { return int32_t(last_[1]); }
    int32_t LastLength() const { return int32_t(last_[2]); }
    uint32_t LastTick() const { return last_[3]; }

protected:
    void SetLast(uint32_t id, int32_t value, size_t length);
    // Leaves and entries wait while a hand runs, unless the room lets
    // players come and go during one.
    bool SeatChangesFrozen() const;

private:
    uint32_t last_[4] = {};
};

// The card-game layer: starts, clocks, throws and passes, game messages and
// the card views of lookers.
class CSKGameNotify : public CGameNotify {
public:
    int OnNotifyReceived(uint32_t id, const uint8_t* data, size_t length) override;
    void OnNotifyDone(uint32_t id, const uint8_t* data, size_t length) override;

    virtual void OnPlayerStarted(const NotifyData& data);
    virtual void OnGameMessage(const NotifyData& data);
    virtual void OnPlayerOffline(const NotifyData& data);
    virtual void OnLookCardsAsk(const NotifyData& data);
    virtual void OnLookCardsAnswer(const NotifyData& data);
    virtual void OnShowCards(const NotifyData& data);
    virtual void OnPlayerPass(const NotifyData& data);
    virtual void OnCardsThrown(const NotifyData& data);
    virtual void OnClockToChair(const NotifyData& data);
    virtual void OnClockToCurrent(const NotifyData& data);
    virtual void OnTableReset(const NotifyData& data);
};

// The dispatch as the main window runs it for one notification: the engine's
// core lock around the receiver, the failure report when a handler throws,
// then OnNotifyDone.
void DispatchGameNotify(uint32_t id, const uint8_t* data, size_t length);
