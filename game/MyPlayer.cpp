/*
 * Draws one seat's board and works out where its marks and effects stand on the table.
 * DrawNameBoard builds the plate and what hangs on it, SetChair then ties the board to a table
 * chair, and ClearBoard unties it. Positions follow from the seat view, 0 at the bottom, 1 on the
 * left and 2 on the right, and LayoutBoard computes them again for the board and its marks when
 * the area changes. The shovel, the double icon and the status sprite come into being when first
 * shown, so code that moves or hides them has to accept null.
 */
#include "game/MyPlayer.h"

#include "game/GameInfoEx.h"
#include "game/GameSceneHooks.h"
#include "game/ScenePhase.h"
#include "game/SeatLift.h"
#include "gameframe/GameArea.h"
#include "gameframe/PlayerBoardGeometry.h"
#include "qoFrameNT/GameWinApp.h"

using namespace Lumarex;

namespace {

constexpr uint32_t kOnPlateLink = 0x180A2;
constexpr uint32_t kPlaneKey = 0xFF00FF;
constexpr int32_t kBombPlaneWidth = 80;
constexpr int32_t kBombPlaneHeight = 30;
constexpr int32_t kBombPlaneShift = 110;  // right of the plate's centre
constexpr uint32_t kNameColour = 0x26DAF8;
constexpr int32_t kBankerPlateFrame = 2;
constexpr int32_t kMarkerInset = 200;
constexpr int32_t kLargeMarkerInset = 220;
constexpr int32_t kAnchorInset = 180;
constexpr int32_t kStatusShift = 50;  // towards the table's middle
constexpr uint32_t kFramesInterval = 100;
constexpr uint32_t kScoreInterval = 100;
// Engine properties the scene publishes: the own-hand card height, the
// plate height and the small card back's height.
constexpr uint32_t kPropOwnCardHeight = 50019;
constexpr uint32_t kPropPlateHeight = 50016;
constexpr uint32_t kPropSideCardHeight = 50021;

}  // namespace

CMyPlayer::CMyPlayer() = default;

CMyPlayer::~CMyPlayer() = default;

// The code comes from AnimateScore, which names this board as the receiver; the hook runs once
// more when the score has finished counting. All other events go to the base class.
int CMyPlayer::OnEvent(GameEvent* event) {
    if (event != nullptr && event->code == kBoardEventScoreDone) {
        OnBoardHook();
        return 1;
    }
    return CGamePlayer::OnEvent(event);
}

// Null when there is no application or its game info is of another type, so callers have to test
// the result.
CGameInfoEx* CMyPlayer::GameInfo() {
    CGameWinApp* app = GetApp();
    return app != nullptr ? dynamic_cast<CGameInfoEx*>(app->GetGameInfo()) : nullptr;
}

// Without a dig-pit scene the answer is no, and the plate is drawn with the ordinary frame.
bool CMyPlayer::IsBankerKnown() {
    CGameWinApp* app = GetApp();
    auto* scene = app != nullptr ? dynamic_cast<DigPitSceneHooks*>(app->GetCardScene()) : nullptr;
    return scene != nullptr && scene->IsBankerKnown() != 0;
}

bool CMyPlayer::IsLargeMode() {
    // The game application keeps the flag the scene sets at its layout;
    // without one the game area's width says the same.
    if (auto* app = dynamic_cast<DigPitAppHooks*>(GetApp())) {
        return app->IsLargeMode();
    }
    return IsLargeModeWidth(GameArea().w);
}

// How far the side seats stand above the middle of the area. Their plates are turned on end, so it
// is the plate's width that takes up height here. Callers subtract the result from y.
int32_t CMyPlayer::SideLift(const CardArea& area) {
    return SideSeatLift(area.h, PlateWidth());
}

// Accepts null so that callers can pass parts that have not been made yet. Update follows to bring
// the change to the screen.
void CMyPlayer::HideObject(PObject* object) {
    if (object != nullptr) {
        object->Hide();
        object->Update();
    }
}

// The plate has to come first: the other parts take their depth from it, and some are attached to
// it. If it cannot be made, none of the rest is.
void CMyPlayer::DrawNameBoard(int32_t view) {
    MakePlate(view);
    PlaneObject* plate = GetPlate();
    if (plate == nullptr) {
        return;
    }
    // Slightly above the plate, so the parts are not covered by it.
    const double z = plate->GetZ() + 0.1;
    bombPlane_ = CreatePlane(kBombPlaneWidth, kBombPlaneHeight, kPlaneKey);
    if (bombPlane_ != nullptr) {
        bombPlane_->SetZ(z);
        bombPlane_->MoveTo(plate->GetX() + kBombPlaneShift, GetY());
        plate->AddChild(bombPlane_, kOnPlateLink);
    }
    // The detail plane is not a child of the plate. It keeps angle 0 and so stays upright beside
    // side boards that LayoutBoard turns, and that method also has to move it separately.
    if (PlaneObject* detail = CreatePlane(kDetailWidth, kDetailHeight, kPlaneKey)) {
        detail->SetZ(z);
        detail->SetAngle(0.0);
        SetDetailPlane(detail);
    }
    CGameWinApp* app = GetApp();
    const bool match = app != nullptr && app->IsMatch() != 0;
    score_ = MakeCounter(match ? "ScoreDigitMatch" : "ScoreDigit", "分",
                         match ? "ScoreUniteMatch" : "ScoreUnite", z);
    if (score_ != nullptr) {
        plate->AddChild(score_, kOnPlateLink);
    }
    SetRestCardCounter(MakeCounter("放大版_数字_牌数", "张", "放大版_word_zhang", z));
    MakeStatusObject();
    FinishPlate(view);
}

void CMyPlayer::SetChair(int32_t chair) {
    // If the chair cannot be bound, the board keeps what it shows.
    if (!BindChair(chair)) {
        return;
    }
    if (score_ != nullptr) {
        // A count still running from the last player is stopped before the value is set, or it
        // would go on changing the new zero.
        score_->StopAnimation();
        score_->SetValue(0);
    }
    HideObject(score_);
    HideObject(bombPlane_);
    Show();
    Update();
    RefreshDetail();
}

// Empties the seat when nobody sits there. ClearMark, in contrast, keeps the chair and its player
// and removes only the marks of a hand.
void CMyPlayer::ClearBoard() {
    if (PlaneObject* plate = GetPlate()) {
        plate->UnregisterEvent(19840325);
    }
    HideObject(score_);
    HideObject(bombPlane_);
    HideObject(GetRestCardCounter());
    HideReady();
    HideAnimation();
    // A negative chair marks the board as unbound; LayoutBoard and ShowBidShovel test for it.
    SetChairField(-1);
    SetTurnMark(0);
    ShowAutoPlay(0);
    Hide();
    Update();
    HideDetail();
}

void CMyPlayer::ClearMark() {
    SetTurnMark(0);
    if (score_ != nullptr) {
        score_->SetValue(0);
    }
    HideObject(score_);
    HideObject(GetRestCardCounter());
    // Redraws the plate, which drops the banker's frame if the scene no longer knows a banker.
    RefreshInfo();
    HideReady();
    ShowBombCount(0);
    HideObject(shovel_);
    if (statusSprite_ != nullptr && statusCount_ <= 0) {  // a still marker with ticks left stays
        StopObjectEvents(statusSprite_->GetId());
        HideObject(statusSprite_);
    }
    HideObject(doubleIcon_);
}

// Paints the plate afresh from back to front: frame, character, name. The order matters because
// each is drawn over the last. With no player record or no plate it returns before Clear, so the
// old picture stays.
void CMyPlayer::RefreshInfo() {
    const _tagUSER_DATA* record = PlayerRecord();
    PlaneObject* plate = GetPlate();
    if (record == nullptr || plate == nullptr) {
        return;
    }
    plate->Clear();
    CGameInfoEx* info = GameInfo();
    const bool banker =
        IsBankerKnown() && info != nullptr && record->chairNo() == info->GetBankerChair();
    const PictureInfo frame = GetPicture(kPlatePicture, banker ? kBankerPlateFrame : 0);
    plate->DrawResource(frame, 0, 0, -1, -1, 0.0, 1.0);
    const std::string character = GetCharacterImagePath(record->characterId(), 1);
    if (!character.empty()) {
        // The character's y depends on the frame's height: a frame 60 high puts it at 27.
        plate->DrawResource(GetPicture(character.c_str(), 0), 80, frame.srcHeight - 33, -1, -1, 0.0,
                            1.0);
    }
    plate->SetTextColour(kNameColour, 1.0);
    const int32_t width = plate->GetCanvasWidth(), height = plate->GetCanvasHeight();
    // For a canvas 300 wide this gives 150 + 56 = 206. The anchor is also stored in the board, so
    // that other code can find the name.
    const int32_t anchor = int32_t(width * 0.5) + 56;
    SetNameAnchorX(anchor);
    plate->SetFont(14, 400, "宋体");
    // The name stands on its anchor, right of the character (drawn from
    // x 80), where neither it nor the status badge on the left covers it.
    plate->DrawTextCentred(anchor, int32_t(height * 0.5), record->userName());
    plate->Update();
}

// Turns a position into table coordinates for this seat. The own seat uses the given point,
// measured from the area's corner; the side seats ignore it and mirror the inset instead. In an
// area 1000 by 600 at 0,0 with inset 200 and lift 30, the left seat gets 200,270 and the right one
// 800,270. Any other view gives no point.
std::optional<IntPoint> CMyPlayer::SeatPoint(IntPoint own, int32_t sideInset, const CardArea& a) {
    const int32_t k = SideLift(a);
    switch (GetSeatView()) {
        case 0:
            return IntPoint{a.l + own.x, a.t + own.y};
        case 1:
            return IntPoint{a.l + sideInset, a.t + a.h / 2 - k};
        case 2:
            return IntPoint{a.l + a.w - sideInset, a.t + a.h / 2 - k};
        default:
            return std::nullopt;
    }
}

// Moves the detail plane and the board, then has each mark place itself. Those methods return at
// once if their object does not exist, so this may be called at any time after the plate is made.
void CMyPlayer::LayoutBoard() {
    const CardArea a = GameArea();
    const int32_t hb = PlateHeight(), k = SideLift(a);
    const int32_t view = GetSeatView();
    if (view < 0 || view > 2) {  // a chair not shown: nothing moves
        return;
    }
    if (PlaneObject* detail = GetDetailPlane()) {
        const int32_t dw = TruncToInt(detail->GetWidth()), dh = TruncToInt(detail->GetHeight());
        // The detail plane touches the plate without covering it. With an area 600 high, a plate
        // of 60 and a detail of 200, the own seat's centre is at y 440: the detail ends at 540,
        // where the plate begins. At the sides the plate's height counts as width, since it is
        // turned.
        const IntPoint centre = view == 0   ? IntPoint{a.w / 2, a.h - hb - dh / 2}
                                : view == 1 ? IntPoint{hb - 1 + dw / 2, a.h / 2 - k}
                                            : IntPoint{a.w - hb - dw / 2, a.h / 2 - k};
        detail->MoveTo(a.l + centre.x, a.t + centre.y);
        detail->Update();
    }
    if (view == 0) {
        MoveTo(a.l + a.w / 2, a.t + a.h - hb / 2);
    } else {
        SetAngle(view == 1 ? 270.0 : 90.0);
        // Half the plate's height is its distance from the edge once turned: with 60, the left
        // board stands at x 29 and the right one 30 from the far edge.
        MoveTo(a.l + (view == 1 ? hb / 2 - 1 : a.w - hb / 2), a.t + a.h / 2 - k);
    }
    Update();
    LayoutAnimation();
    LayoutBidShovel();
    LayoutDoubleIcon();
    if (statusSprite_ != nullptr) {
        PlaceStatusSprite(0, 0);
    }
    // An unbound board has no player for the hook to work on.
    if (GetChair() >= 0) {
        OnBoardHook();
    }
}

void CMyPlayer::LayoutAnimation() {
    BITObject* animation = GetAnimationObject();
    if (animation == nullptr) {
        return;
    }
    const CardArea a = GameArea();
    const int32_t inset = IsLargeMode() ? kLargeMarkerInset : kMarkerInset;
    // With the detail open, the own seat's animation moves right and above the plate to keep clear
    // of it. The large inset concerns the side seats alone.
    const IntPoint own = IsDetailShown() ? IntPoint{a.w / 2 + 127, a.h - PlateHeight() - 135}
                                         : IntPoint{a.w / 2, a.h - kMarkerInset};
    if (const auto point = SeatPoint(own, inset, a)) {
        animation->MoveTo(point->x, point->y);
    }
    animation->Update();
}

void CMyPlayer::ShowReady() {
    PlayAnimation(IsLargeMode() ? "放大版_animation_Ready" : "animation_Ready");
}

// The kind shifts only the own seat's point, to the left of the centre, because SeatPoint ignores
// that point for the side seats. In an area 1000 wide, kind 1 gives x 420. For a looker, and for
// kind 9, the point stays in the centre.
IntPoint& CMyPlayer::GetAnchorPoint(IntPoint& out, int32_t kind) {
    const CardArea a = GameArea();
    CGameWinApp* app = GetApp();
    int32_t shift = 0;
    if ((app == nullptr || app->IsLookOn() == 0) && kind != 9) {
        switch (kind) {
            case 0:
                shift = 160;
                break;
            case 1:
                shift = 80;
                break;
            case 4:
                shift = 101;
                break;
            case 8:
                shift = 250;
                break;
            default:  // 2, and any kind the scene does not use, as the bid's
                shift = 200;
                break;
        }
    }
    // Leaves the own cards, the plate and a gap of 48 below the point: with cards 96 high and a
    // plate of 60, an area of 600 gives 396.
    const int32_t y =
        a.h - GetIntProperty(kPropOwnCardHeight) - GetIntProperty(kPropPlateHeight) - 48;
    const auto point = SeatPoint({a.w / 2 - shift, y}, kAnchorInset, a);
    // A board without a visible seat falls back to the area's top left corner, so the caller gets
    // a defined point in every case.
    out = point ? *point : IntPoint{a.l, a.t};
    return out;
}

IntPoint& CMyPlayer::GetMarkerPoint(IntPoint& out) {
    const CardArea a = GameArea();
    const auto point = SeatPoint({a.w / 2, a.h - kMarkerInset}, kMarkerInset, a);
    out = point ? *point : IntPoint{a.l, a.t};
    return out;
}

IntPoint& CMyPlayer::GetBombPoint(IntPoint& out) {
    const CardArea a = GameArea();
    const int32_t hc = GetPicture("牌背面71x96", 0).srcHeight;
    // One and a half card heights plus 100 above the lower edge: with cards 96 high that is 48 +
    // 96 + 100 = 244.
    const auto point = SeatPoint({a.w / 2, a.h - hc / 2 - hc - 100}, kAnchorInset, a);
    out = point ? *point : IntPoint{a.l, a.t};
    return out;
}

IntPoint& CMyPlayer::GetRocketPoint(IntPoint& out) {
    const CardArea a = GameArea();
    const int32_t hc = GetPicture("牌背面71x96", 0).srcHeight;
    // The same sum with 220 in place of 100, so for the own seat the point is 120 higher than the
    // bomb's. At the sides both are the same point.
    const auto point = SeatPoint({a.w / 2, a.h - hc / 2 - hc - 220}, kAnchorInset, a);
    out = point ? *point : IntPoint{a.l, a.t};
    return out;
}

// A position of 0,0 stands for the seat's usual place, so a caller cannot ask for that exact
// point. The usual place is the marker point moved 50 towards the middle: the left seat's inset of
// 200 becomes 250. LayoutBoard relies on this and passes zeros, which also moves a sprite that was
// shown at a special position.
void CMyPlayer::PlaceStatusSprite(int32_t x, int32_t y) {
    if (statusSprite_ == nullptr) {
        return;
    }
    IntPoint point{x, y};
    if (x == 0 && y == 0) {
        GetMarkerPoint(point);
        switch (GetSeatView()) {
            case 0:
                point.y -= kStatusShift;
                break;
            case 1:
                point.x += kStatusShift;
                break;
            case 2:
                point.x -= kStatusShift;
                break;
            default:
                break;
        }
    }
    statusSprite_->MoveTo(point.x, point.y);
    statusSprite_->Update();
}

void CMyPlayer::ShowStatusSprite(const char* name, int32_t x, int32_t y) {
    // A count left from an earlier marker would make HideStatusSprite refuse to hide this one.
    statusCount_ = 0;
    if (ShowOnPicture(statusSprite_, name, 0, kMarkerZ) == nullptr) {
        return;
    }
    PlaceStatusSprite(x, y);
    statusSprite_->Show();
    statusSprite_->Update();
    BeginGroup();
    AnimPlayFrames(statusSprite_, 0, 1, 0, kFramesInterval, nullptr);
    // Hiding is a step of its own, so it waits until the frames have played.
    NextGroup();
    AnimShowHide(statusSprite_, false, nullptr);
    EndGroup();
}

// Shows a single still frame with no animation to end it. It stays until HideStatusSprite or
// ClearMark takes it away, and both leave it alone while statusCount_ is above zero.
void CMyPlayer::ShowStatusSpriteEx(const char* name, int32_t frame, int32_t x, int32_t y) {
    statusCount_ = 0;
    if (ShowOnPicture(statusSprite_, name, frame, kMarkerZ) == nullptr) {
        return;
    }
    PlaceStatusSprite(x, y);
    statusSprite_->Show();
    statusSprite_->Update();
}

void CMyPlayer::HideStatusSprite() {
    if (statusSprite_ != nullptr && statusCount_ <= 0) {
        // Animation steps still waiting for the sprite are dropped first, so none acts on it after
        // it is hidden.
        StopObjectEvents(statusSprite_->GetId());
        HideObject(statusSprite_);
    }
}

void CMyPlayer::ReleaseStatusSprite() {
    // Only the step from 1 to 0 hides it; the count keeps falling below.
    if (statusCount_-- == 1) {
        HideStatusSprite();
    }
}

// Does nothing unless this board's chair is the banker's, so callers may call it on every board
// and need not look for the banker.
void CMyPlayer::ShowBidShovel(bool animated, int32_t frame) {
    CGameInfoEx* info = GameInfo();
    if (info == nullptr || GetChair() < 0 || info->GetBankerChair() != GetChair()) {
        return;
    }
    const char* name = info->IsBlackDigTaken() != 0 ? "铲子_黑挖" : "铲子";
    // An animated shovel starts at frame 0 whatever frame was passed; the parameter counts only
    // for a still one.
    if (ShowOnPicture(shovel_, name, animated ? 0 : frame, kMarkerZ) == nullptr) {
        return;
    }
    LayoutBidShovel();
    shovel_->Show();
    shovel_->Update();
    if (animated) {
        AnimPlayFrames(shovel_, 0, -1, 0, kFramesInterval, nullptr);
    }
}

void CMyPlayer::LayoutBidShovel() {
    if (shovel_ == nullptr) {
        return;
    }
    const CardArea a = GameArea();
    const bool large = IsLargeMode();
    const int32_t wb = PlateWidth(), hb = PlateHeight(), k = SideLift(a);
    const int32_t p = GetIntProperty(kPropSideCardHeight);
    // Measured from the upper end of the upright plate, half its width above the lifted middle.
    // With an area 600 high, a plate 200 wide and lift 20, the small mode gives 300 - 100 - 20 +
    // 80 = 260.
    const int32_t sideY = a.h / 2 - wb / 2 - k + (large ? 60 : 80);
    switch (GetSeatView()) {
        case 0:
            shovel_->MoveTo(a.l + a.w / 2 - wb / 2 - (large ? 150 : 120), a.t + a.h - 67);
            break;
        case 1:
            // The side seats' shovel stands clear of both the turned plate and the small cards
            // beside it, so both heights are added as widths.
            shovel_->MoveTo(a.l + hb + 50 + p, a.t + sideY);
            break;
        case 2:
            shovel_->MoveTo(a.l + a.w - hb - p - 48, a.t + sideY);
            break;
        default:
            break;
    }
    shovel_->Update();
}

void CMyPlayer::ShowDoubleIcon(int32_t factor) {
    // Only 2 and 4 have a picture. Any other factor hides the icon, which also makes this the way
    // to remove it.
    const char* name = factor == 2 ? "加倍图标" : factor == 4 ? "超级加倍图标" : nullptr;
    if (name == nullptr) {
        HideObject(doubleIcon_);
        return;
    }
    if (ShowOnPicture(doubleIcon_, name, 0, kMarkerZ) == nullptr) {
        return;
    }
    LayoutDoubleIcon();
    doubleIcon_->Show();
    doubleIcon_->Update();
}

void CMyPlayer::LayoutDoubleIcon() {
    if (doubleIcon_ == nullptr) {
        return;
    }
    const CardArea a = GameArea();
    const bool large = IsLargeMode();
    const int32_t wb = PlateWidth();
    const int32_t p = GetIntProperty(kPropSideCardHeight);
    // With an area 600 high and a plate 200 wide, the large mode gives 165 and the small one 260.
    const int32_t sideY = large ? a.h / 2 - wb / 2 - 35 : a.h / 2 - wb / 2 + 60;
    switch (GetSeatView()) {
        case 0:
            doubleIcon_->MoveTo(a.l + a.w / 2 - wb / 2 - (large ? 50 : 20), a.t + a.h - 15);
            break;
        case 1:
            doubleIcon_->MoveTo(a.l + (large ? p : p + 10), a.t + sideY);
            break;
        case 2:
            doubleIcon_->MoveTo(a.l + a.w - (large ? p : p + 10), a.t + sideY);
            break;
        default:
            break;
    }
    doubleIcon_->Update();
}

void CMyPlayer::ShowBombCount(int32_t count) {
    if (bombPlane_ == nullptr) {
        return;
    }
    if (count == 0) {
        HideObject(bombPlane_);
    } else {
        bombPlane_->Clear();
    }
}

// A change of zero leaves the score as it is, shown or hidden.
void CMyPlayer::AnimateScore(int32_t delta) {
    if (delta == 0 || score_ == nullptr) {
        return;
    }
    score_->Show();
    score_->Update();
    score_->StopAnimation();
    const GameEvent done = MakeGameEvent(GetId(), kBoardEventScoreDone);
    // The target is the value now held plus the change: 100 and 23 give 123. The added 1 keeps the
    // next argument above zero for small gains, as 3 / 5 is 0 in whole numbers. The event at the
    // end comes back to OnEvent.
    score_->AnimateTo(score_->GetValue() + delta, delta / 5 + 1, kScoreInterval, &done);
    OnBoardHook();
}

void CMyPlayer::ShowAutoPlay(int32_t flag) {
    ShowStatusLook(flag, "animation_AutoPlay", 3);
}

void CMyPlayer::ShowOffline(int32_t flag) {
    // The flag is stored as well as shown, so the base class knows the state apart from the
    // picture.
    SetOfflineFlag(flag);
    ShowStatusLook(flag, "animation_Offline", 3);
}

void CMyPlayer::RefreshDetail() {
    const _tagUSER_DATA* record = PlayerRecord();
    CGameWinApp* app = GetApp();
    PlaneObject* detail = GetDetailPlane();
    const int32_t character = record != nullptr ? record->characterId() : 0;
    // A missing record counts as character 0, and neither 0 nor 1 gets a detail picture. Returning
    // here leaves the plane as it was, without clearing it.
    if (character == 0 || character == 1 || app == nullptr || app->GetGameFrame() == nullptr ||
        detail == nullptr) {
        return;
    }
    detail->Clear();
    const std::string name = GetCharacterImagePath(character, 3);
    // Without a picture path the plane is still shown, but empty, so the last player's picture
    // does not remain.
    if (!name.empty()) {
        detail->DrawResource(GetPicture(name.c_str(), 0), 0, 0, kDetailWidth, kDetailHeight, 0.0,
                             1.0);
    }
    detail->Show();
    detail->Update();
}
