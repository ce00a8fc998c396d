// The match list bar ("MatchListBar") of a match client's system area, in
// place of the advert bar and the user list: the match's name, a line of
// match information (the sign-up count before the start, then the game
// number and the running match clock), the own character picture, the own
// rank and the players left as counting digit boards, and the ranking list.
// UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/LumarexGui.h"
#include "gameframe/SystemBars.h"

namespace Lumarex {

class BITObject;
class CQoDigit;
class CQoMatchList;
class PlaneObject;

inline constexpr uint32_t kMatchBarClockTick = 80000001;
// The system area's events the bar takes.
inline constexpr uint32_t kMatchBarRebuild = 80000022;
inline constexpr uint32_t kMatchBarStartClock = 80000025;
inline constexpr uint32_t kMatchBarStopClock = 80000026;
inline constexpr uint32_t kMatchBarSignUpCount = 80000028;
// To the system area: the own user's details are asked for (data: user id).
inline constexpr uint32_t kMatchBarAskDetail = 19840401;

class CMatchListBar : public CLumarexGui, public SystemBar {
public:
    CMatchListBar() = default;

    // Names itself and builds its parts; without "SystemMatchListBar" the
    // engine's error sink is told and the bar stays empty.
    int OnAdded() override;
    int OnEvent(GameEvent* event) override;

    void LayoutBar() override;
    // The ranking list and the boards from the application's ranking.
    virtual void ShowMatchListBlock();
    virtual void ShowRank();
    virtual void ShowTitle();
    virtual void ShowOwnAvatar();
    virtual void StartClock();
    virtual void StopClock();
    // A match already running (the seconds-to-start word negative): the
    // clock goes on from the time it has run.
    virtual void SyncClock();
    virtual void ShowMatchClock();
    virtual void ShowSignUpCount(int32_t count);

    // The title's font size for a name of `bytes` on a plane `width` wide:
    // 2 x 16 when 16 per byte fits into width - 30, else 2 x the share of
    // each byte, never below 2 (a narrow plane gives no negative size).
    static int32_t TitleFontSize(int32_t width, size_t bytes);
    // " <rgb=...>总第 ... 局   比赛进行:..." for the clock's seconds; with no
    // games-played count (no own record) the line without the game number.
    static std::string ClockText(uint32_t seconds, int32_t gamesPlayed, bool haveRecord);
    static std::string SignUpText(int32_t count);

    CQoMatchList* GetRankingList() { return list_; }
    CQoDigit* GetRankBoard() { return rankBoard_; }
    CQoDigit* GetRestBoard() { return restBoard_; }
    BITObject* GetDivision() { return division_; }
    PlaneObject* GetTitlePlane() { return title_; }
    PlaneObject* GetInfoPlane() { return info_; }
    PlaneObject* GetAvatarPlane() { return avatar_; }
    uint32_t GetClockSeconds() const { return clockSeconds_; }
    uint64_t GetClockEvent() const { return clockEvent_; }
    const std::string& GetInfoText() const { return infoText_; }
    int32_t GetTitleSize() const { return titleSize_; }

private:
    void DrawInfo(const std::string& text);
    // The ranking entry of the own user, or null.
    const uint8_t* OwnEntry() const;

    // The ranking rows and their menu.
    void CreateRankingList();
    void FillRankingList();

    CQoMatchList* list_ = nullptr;
    CQoDigit* rankBoard_ = nullptr;
    CQoDigit* restBoard_ = nullptr;
    BITObject* division_ = nullptr;
    PlaneObject* avatar_ = nullptr;
    PlaneObject* title_ = nullptr;
    PlaneObject* info_ = nullptr;
    uint64_t clockEvent_ = 0;
    uint32_t clockSeconds_ = 0;
    std::string infoText_;
    int32_t titleSize_ = 0;
};

}  // namespace Lumarex
