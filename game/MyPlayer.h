// The seat board of one chair at the dig-pit table: a table-screen board
// with the dig-pit's markers (the banker's bid shovel, the double icon, a
// status sprite for the choices of the black-dig, bid and double phases),
// the points where the scene puts the clock, the markers and the bomb and
// rocket animations, and its own layout: the side boards stand k pixels
// higher than the table screen places them (SeatLift.h). Its plate marks the
// banker once the banker is known, never the turn. UI thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/BITObject.h"
#include "engine/Geometry.h"
#include "engine/PlaneObject.h"
#include "gameframe/GamePlayer.h"
#include "widgets/QoDigit.h"

class CGameInfoEx;

// The score display's count has ended.
inline constexpr uint32_t kBoardEventScoreDone = 80000004;
inline constexpr double kMarkerZ = 52000.0;

class CMyPlayer : public CGamePlayer {
public:
    CMyPlayer();
    ~CMyPlayer() override;

    int OnEvent(Lumarex::GameEvent* event) override;
    void DrawNameBoard(int32_t view) override;
    void SetChair(int32_t chair) override;
    void ClearBoard() override;
    void ClearMark() override;
    // The plate with the banker's frame, the small character and the name.
    void RefreshInfo() override;
    void LayoutBoard() override;
    void LayoutAnimation() override;
    void ShowReady() override;
    // Kinds: 0 playing with a unit on the table, 1 playing with the table
    // clear, 2 bidding, 4 the black dig, 8 doubling, 9 after the own double.
    Lumarex::IntPoint& GetAnchorPoint(Lumarex::IntPoint& out, int32_t kind) override;
    // Counts the score display by delta (nothing for 0).
    void AnimateScore(int32_t delta) override;
    // Automatic play and offline blink three times, then stay.
    void ShowAutoPlay(int32_t flag) override;
    void ShowOffline(int32_t flag) override;
    // The large character picture, never mirrored on this board.
    void RefreshDetail() override;

    virtual void OnBoardHook() {}
    // 0 hides the bomb-count plane; any other count clears it.
    virtual void ShowBombCount(int32_t count);

    // Absolute points of this seat.
    Lumarex::IntPoint& GetMarkerPoint(Lumarex::IntPoint& out);
    Lumarex::IntPoint& GetBombPoint(Lumarex::IntPoint& out);
    Lumarex::IntPoint& GetRocketPoint(Lumarex::IntPoint& out);
    // (0, 0): the marker point moved 50 px towards the table's middle.
    void PlaceStatusSprite(int32_t x, int32_t y);
    // An animated marker: plays its frames once, then hides itself.
    void ShowStatusSprite(const char* name, int32_t x, int32_t y);
    // A still marker, kept until its count of clock ticks is used up.
    void ShowStatusSpriteEx(const char* name, int32_t frame, int32_t x, int32_t y);
    void HideStatusSprite();
    // One clock tick of the still marker; the step from 1 to 0 hides it.
    void ReleaseStatusSprite();
    void SetStatusCount(int32_t n) { statusCount_ = n; }
    int32_t GetStatusCount() const { return statusCount_; }
    // On the banker's board only: the shovel, looping when animated.
    void ShowBidShovel(bool animated, int32_t frame);
    void LayoutBidShovel();
    // Factor 2 or 4 shows its icon; anything else hides it.
    void ShowDoubleIcon(int32_t factor);
    void LayoutDoubleIcon();

    Lumarex::CQoDigit* GetScoreDisplay() const { return score_; }
    Lumarex::PlaneObject* GetBombPlane() const { return bombPlane_; }
    Lumarex::BITObject* GetStatusSprite() const { return statusSprite_; }
    Lumarex::BITObject* GetBidShovel() const { return shovel_; }
    Lumarex::BITObject* GetDoubleIcon() const { return doubleIcon_; }

protected:
    // What the board asks of the game: the game information, whether the
    // banker is known (the scene's flag) and large mode (the application's
    // flag; the game area wider than 1400 px without a game application).
    CGameInfoEx* GameInfo();
    virtual bool IsBankerKnown();
    virtual bool IsLargeMode();

private:
    // The lift of the side seats for the game area now.
    int32_t SideLift(const Lumarex::CardArea& area);
    // A point of the seat: the own seat, the left and the right one,
    // relative to the area (none for any other view).
    std::optional<Lumarex::IntPoint> SeatPoint(Lumarex::IntPoint own, int32_t sideInset,
                                               const Lumarex::CardArea& area);
    void HideObject(Lumarex::PObject* object);

    Lumarex::CQoDigit* score_ = nullptr;
    Lumarex::PlaneObject* bombPlane_ = nullptr;
    Lumarex::BITObject* statusSprite_ = nullptr;
    Lumarex::BITObject* shovel_ = nullptr;
    Lumarex::BITObject* doubleIcon_ = nullptr;
    int32_t statusCount_ = 0;
};
