// The root object of the main window until the table screen exists: the
// table's felt over the whole view; it enters the table once the start data
// is in and writes what it is asked to show (boards, players) to the line
// log, so a run can be followed there.
#pragma once

#include "qoFrameNT/FrameRootObject.h"

namespace Lumarex {
class PlaneObject;
}

// The felt's colour (0x00BBGGRR).
inline constexpr uint32_t kStubFeltColour = 0x2E6B1F;

class StubRootScene : public FrameRootObject {
public:
    int OnAdded() override;
    void Layout() override;
    void OnPlayerEnter(const _tagUSER_DATA& user) override;
    void OnPlayerLeave(const _tagUSER_DATA& user) override;
    void ShowExitBoard(const std::string& text, int32_t seconds, uint32_t style,
                       const std::string& face) override;
    void ShowConfirmBoard(const std::string& text, const Lumarex::GameEvent& ok,
                          const Lumarex::GameEvent& cancel, int32_t seconds, uint32_t style,
                          const std::string& face) override;
    void ShowSystemBoard(const std::string& text, uint32_t colour, int32_t size) override;

private:
    Lumarex::PlaneObject* felt_ = nullptr;
};

// The stub game info: the hand's status word, the current chair and the
// chairs that pressed start.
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
