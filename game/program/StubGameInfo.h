// The game info until the game's own exists: the hand's status word, the
// current chair and the chairs that pressed start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qoFrameNT/GameInfo.h"

class StubGameInfo : public CGameInfo {
public:
    int IsGameStarted() override { return (status_ & 1u) != 0 ? 1 : 0; }
    int32_t GetReservedValue() override { return 0; }
    int IsChairStarted(int32_t chair) override;
    uint32_t GetStatus() override { return status_; }
    void SetStatus(uint32_t status) override { status_ = status; }
    int32_t GetGameNumber() override { return 0; }
    int32_t GetBaseSilver() override { return 0; }
    int32_t GetBaseScore() override { return 0; }
    int32_t GetCurrentChair() override { return currentChair_; }
    int32_t GetBankerChair() override { return -1; }
    void ResetGameState() override;
    void SetCurrentChair(int32_t chair) override { currentChair_ = chair; }
    void MarkChairStarted(const uint8_t* data, size_t length) override;

private:
    uint32_t status_ = 0;
    int32_t currentChair_ = -1;
    uint32_t startedChairs_ = 0;
};
