// The seat board of one player at the card table: a name plate drawn from
// "PlayerBoardSmall" (the board's body) with the name and a small character
// picture, a status picture on the plate (rank badge, automatic play,
// offline), an animation picture (ready, pass), a rest-card counter and the
// large character picture (the detail) beside the plate. The board lays
// itself out from the game area and the table's chair count through the
// board arithmetic (PlayerBoardGeometry.h); the scene binds chairs and calls
// the operations below. A board without a seat view (-1) or without a
// chair places and draws nothing. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/BITObject.h"
#include "engine/Geometry.h"
#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "gameframe/CardGeometry.h"
#include "widgets/QoDigit.h"

class CGameWinApp;
struct _tagUSER_DATA;

// The board's own events: the plate's pointer entered or left it.
inline constexpr uint32_t kBoardEventPointerIn = 80000001;
inline constexpr uint32_t kBoardEventPointerOut = 80000002;
// To the game frame, with the chair's user id: open or close the user card.
inline constexpr uint32_t kFrameCommandUserCardLeft = 80000047;
inline constexpr uint32_t kFrameCommandUserCardRight = 80000048;

inline constexpr const char* kPlatePicture = "PlayerBoardSmall";

class CGamePlayer : public Lumarex::CLumarexGui {
public:
    CGamePlayer();
    ~CGamePlayer() override;

    // The plate's pointer in and out set the hover mark and redraw the
    // plate; every event then goes to the base handler.
    int OnEvent(Lumarex::GameEvent* event) override;

    virtual CGameWinApp* GetApp();
    // Builds the plate, the detail plane, the status object and the counter
    // for a seat view; once, after the board was added.
    virtual void DrawNameBoard(int32_t view);
    // Binds the board to a chair (-1 does nothing) and shows it.
    virtual void SetChair(int32_t chair);
    virtual void ClearBoard();
    virtual void ClearMark();
    // Redraws the plate (nothing while no chair is bound).
    virtual void RefreshInfo();
    virtual void LayoutBoard();
    virtual void LayoutAnimation();
    // The turn mark (0 or 1), then the plate redrawn.
    virtual void SetMarkObject(int32_t value);
    virtual void ShowReady();
    virtual void HideReady();
    // Shows frame 0 of the named picture on the animation object (made on
    // first use).
    virtual void PlayAnimation(const char* name);
    virtual void HideAnimation();
    // Where the turn clock stands for this seat (absolute); the area's
    // top-left corner for a view without a seat.
    virtual Lumarex::IntPoint& GetAnchorPoint(Lumarex::IntPoint& out, int32_t mode);
    virtual void AnimateScore(int32_t delta);
    // More than 9 bytes: the first 8 (7 when the eighth begins a two-byte
    // character) and "..".
    virtual std::string ShortenName(std::string_view source);
    virtual void Refresh(int32_t first, int32_t second);
    virtual void ShowAutoPlay(int32_t flag);
    virtual void ShowOffline(int32_t flag);
    virtual int32_t IsOffline();
    virtual void HideStatus();
    // n > 0 shows n on the counter; else the counter is hidden.
    virtual void SetRestCardCount(int32_t n);
    virtual void MoveRestCardCounter(int32_t x, int32_t y);
    virtual void SetSeatPosition(int32_t view);
    virtual void RefreshDetail();
    virtual void HideDetail();
    virtual bool IsDetailShown();
    virtual void RefreshParts(int32_t info, int32_t detail);
    // The large character picture, mirrored for the seats that face the
    // table from the right or the top; hidden for characters 0 and 1.
    virtual void UpdateDetail();
    virtual void LayoutDetail();

    int32_t GetCounterHeight();
    int32_t GetCounterWidth();

    int32_t GetChair() const { return chair_; }
    int32_t GetSeatView() const { return seatView_; }
    int32_t GetTurnMark() const { return turnMark_; }
    bool IsHovered() const { return hover_ != 0; }
    int32_t GetNameAnchorX() const { return nameAnchorX_; }
    Lumarex::PlaneObject* GetPlate() const { return plate_; }
    Lumarex::BITObject* GetStatusObject() const { return status_; }
    Lumarex::BITObject* GetAnimationObject() const { return animation_; }
    Lumarex::CQoDigit* GetRestCardCounter() const { return counter_; }
    Lumarex::PlaneObject* GetDetailPlane() const { return detail_; }

protected:
    // The game area and the table's chair count, from the running
    // application and its frame.
    virtual Lumarex::CardArea GameArea();
    int32_t ChairCount();
    // Hb and Wb: frame 0 of the plate picture.
    int32_t PlateHeight();
    int32_t PlateWidth();
    // The bound chair's player record; null without one.
    const _tagUSER_DATA* PlayerRecord();
    // The status object shows automatic play or offline (blinking `blinks`
    // times, -1 without end), or the rank badge or nothing.
    void ShowStatusLook(int32_t flag, const char* picture, int32_t blinks);
    // Creates and adds a rest-card or score counter under the board.
    Lumarex::CQoDigit* MakeCounter(const char* digits, const char* glyph, const char* glyphPicture,
                                   double z);
    // SetChair's binding: the chair, the plate redrawn, the rank badge, the
    // match refresh and the plate's subscriptions; false (nothing done) for
    // a chair outside the table's records.
    bool BindChair(int32_t chair);
    // The plate's pointer and press subscriptions made again for the chair.
    void SubscribePlate();
    // The plate and the status object of DrawNameBoard's first steps.
    void MakePlate(int32_t view);
    void MakeStatusObject();
    // The plate becomes the top-layer body and the board is named.
    void FinishPlate(int32_t view);

    void SetChairField(int32_t chair) { chair_ = chair; }
    void SetTurnMark(int32_t value) { turnMark_ = value; }
    void SetNameAnchorX(int32_t x) { nameAnchorX_ = x; }
    void SetOfflineFlag(int32_t flag) { offline_ = flag; }
    void SetDetailPlane(Lumarex::PlaneObject* plane) { detail_ = plane; }
    void SetRestCardCounter(Lumarex::CQoDigit* counter) { counter_ = counter; }
    // Shows one picture on a picture object, making it on first use (top
    // layer, depth z); the object's running animations stop first.
    Lumarex::BITObject* ShowOnPicture(Lumarex::BITObject*& object, const char* name, int32_t frame,
                                      double z);

private:
    int32_t turnMark_ = 0;
    int32_t chair_ = -1;
    int32_t seatView_ = -1;
    int32_t nameAnchorX_ = 0;
    Lumarex::PlaneObject* plate_ = nullptr;
    Lumarex::BITObject* status_ = nullptr;
    Lumarex::BITObject* animation_ = nullptr;
    Lumarex::CQoDigit* counter_ = nullptr;
    int32_t offline_ = 0;
    int32_t hover_ = 0;
    Lumarex::PlaneObject* detail_ = nullptr;
};
