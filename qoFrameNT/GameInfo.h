// The game's view of its per-hand state, as the notification handlers and
// the close rules need it. The game implements it over its table state;
// the framework keeps only the force-quit request count and time.
#pragma once

#include <cstddef>
#include <cstdint>

class CGameInfo {
public:
    virtual ~CGameInfo() = default;

    virtual int IsGameStarted() = 0;
    virtual int32_t GetReservedValue() = 0;
    virtual int IsChairStarted(int32_t chair) = 0;
    virtual uint32_t GetStatus() = 0;
    virtual void SetStatus(uint32_t status) = 0;
    virtual int32_t GetGameNumber() = 0;
    virtual int32_t GetBaseSilver() = 0;
    virtual int32_t GetBaseScore() = 0;
    virtual int32_t GetCurrentChair() = 0;
    virtual int32_t GetBankerChair() = 0;
    virtual void ResetGameState() = 0;
    virtual void SetCurrentChair(int32_t chair) = 0;
    // A player pressed start (the notification's data; chair at byte 12).
    virtual void MarkChairStarted(const uint8_t* data, size_t length) = 0;
    virtual void Reset() {
        forceQuitCount_ = 0;
        forceQuitTime_ = 0;
    }

    int32_t GetForceQuitCount() const { return forceQuitCount_; }
    void SetForceQuitCount(int32_t count) { forceQuitCount_ = count; }
    // TickCount of the last force-quit request; 0 when none is pending.
    uint32_t GetForceQuitTime() const { return forceQuitTime_; }
    void SetForceQuitTime(uint32_t tick) { forceQuitTime_ = tick; }

private:
    int32_t forceQuitCount_ = 0;
    uint32_t forceQuitTime_ = 0;
};
