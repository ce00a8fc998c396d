/*
 * Builds one seat's board from engine objects and repaints it from the application's player record
 * when the chair, turn mark or hover changes. DrawNameBoard has to come first, since it makes the
 * plate, detail, status and counter that the other methods skip while null; the animation object
 * is made on first use. SetChair then ties the seat to a player, RefreshInfo paints the plate and
 * UpdateDetail the large picture, both reading the record through PlayerRecord. Placement goes by
 * the seat view, not the chair, and happens in LayoutBoard. ClearBoard unbinds the chair and hides
 * the parts but keeps the objects for the next bind.
 */
#include "gameframe/GamePlayer.h"

#include <cstdlib>

#include "gameframe/GameArea.h"
#include "gameframe/PlayerBoardGeometry.h"
#include "platform/Clock.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameWinApp.h"

using namespace Lumarex;

namespace {

// The plate's input codes: pointer in and out, left and right press.
constexpr uint32_t kPointerIn = 19840325;
constexpr uint32_t kPointerOut = 19840326;
constexpr uint32_t kLeftPress = 19840328;
constexpr uint32_t kRightPress = 19840332;

// The status object rides on the plate: it follows its moves, turns, depth,
// updates and hiding.
constexpr uint32_t kOnPlateLink = 0x180A2;
constexpr uint32_t kPlateKey = 0xFF00FF;
constexpr double kPlateZ = 1000.0;
constexpr double kAnimationZ = 10000.0;
constexpr uint32_t kNameColour = 0xFAE5;
constexpr uint32_t kMatchScoreColour = 0xC7E0D0;
constexpr const char* kNameFace = "宋体";
// The match score's picture and its text stand 3 px above the plate's edge.
constexpr int32_t kMatchScoreLift = 3;
// In a match the name is centred on this y instead of half the plate's height, which leaves the
// lower part to the score.
constexpr int32_t kMatchNameY = 11;
// The small character picture: 80 px in, 33 px above the plate's bottom.
constexpr int32_t kSmallCharacterX = 80;
constexpr int32_t kSmallCharacterLift = 33;
constexpr int32_t kNameAnchorShift = 56;
constexpr int32_t kStatusOffsetX = 40;
constexpr int32_t kStatusOffsetY = 3;
constexpr uint32_t kBlinkInterval = 200;
// Engine properties the scene publishes: the own-hand card height and the
// plate height.
constexpr uint32_t kPropOwnCardHeight = 50019;
constexpr uint32_t kPropPlateHeight = 50016;

}  // namespace

CGamePlayer::CGamePlayer() = default;

CGamePlayer::~CGamePlayer() = default;

int CGamePlayer::OnEvent(GameEvent* event) {
    if (event != nullptr &&
        (event->code == kBoardEventPointerIn || event->code == kBoardEventPointerOut)) {
        // Set before the redraw, because RefreshInfo picks the plate frame from this mark.
        hover_ = event->code == kBoardEventPointerIn ? 1 : 0;
        RefreshInfo();
    }
    return CLumarexGui::OnEvent(event);
}

CGameWinApp* CGamePlayer::GetApp() {
    return GetGameWinApp();
}

// The plate takes the size of frame 0 and stays blank here; RefreshInfo paints it once a chair is
// bound.
void CGamePlayer::MakePlate(int32_t view) {
    seatView_ = view;
    const PictureInfo plate = GetPicture(kPlatePicture, 0);
    plate_ = CreatePlane(plate.srcWidth, plate.srcHeight, kPlateKey);
}

void CGamePlayer::MakeStatusObject() {
    status_ = CreateBITObject(GetPicture("animation_AutoPlay", 0));
    if (status_ == nullptr || plate_ == nullptr) {
        return;
    }
    // Placed relative to the plate before it is linked; from then on the link carries it along, so
    // LayoutBoard moves only the board.
    status_->MoveTo(plate_->GetLeft() + kStatusOffsetX, plate_->GetY() + kStatusOffsetY);
    status_->SetZ(plate_->GetZ() + 0.1);
    plate_->AddChild(status_, kOnPlateLink);
}

// Returns null when the board is not in the engine. Only in that case is the counter deleted here,
// so callers must not keep or free it themselves.
CQoDigit* CGamePlayer::MakeCounter(const char* digits, const char* glyph, const char* glyphPicture,
                                   double z) {
    auto* counter = new CQoDigit();
    AddObject(counter);
    if (!counter->IsAttached()) {  // this board is not in the engine
        delete counter;
        return nullptr;
    }
    counter->CreateDigits(digits, 2);
    counter->LoadGlyphs(glyph, glyphPicture);
    counter->SetSuffix(glyph);
    counter->SetZ(z);
    return counter;
}

void CGamePlayer::FinishPlate(int32_t view) {
    if (plate_ == nullptr) {
        return;
    }
    plate_->MakeTopLayer();
    plate_->SetZ(kPlateZ);
    // The rest-card counter stands on the hand it counts: over the cards,
    // as the plate is, not at the depth the plate had when it was made.
    if (counter_ != nullptr) {
        counter_->MakeTopLayer();
        counter_->SetZ(kPlateZ + 0.1);
    }
    plate_->SetTextColour(0xFFFFFF, 1.0);
    SetBody(plate_, LUMAREX_LINK_FULL_FOLLOW);
    SetName(("玩家姓名板" + std::to_string(view)).c_str());
}

// The order matters: the status object is placed from the plate, and FinishPlate comes last
// because it raises both the plate and the counter.
void CGamePlayer::DrawNameBoard(int32_t view) {
    MakePlate(view);
    if (plate_ == nullptr) {
        return;
    }
    detail_ = CreatePlane(kDetailWidth, kDetailHeight, kPlateKey);
    if (detail_ != nullptr) {
        // Lower views get the larger depth: view 0 stands 0.8 above the plate's depth, view 7 only
        // 0.1. The depth used is the one the plate was created with, as FinishPlate has not yet
        // set kPlateZ.
        detail_->SetZ(plate_->GetZ() + (8 - view) * 0.1);
        detail_->SetAngle(0.0);
    }
    MakeStatusObject();
    counter_ = MakeCounter("digit_restcard", "张", "word_zhang", plate_->GetZ() + 0.1);
    FinishPlate(view);
}

void CGamePlayer::SubscribePlate() {
    if (plate_ == nullptr) {
        return;
    }
    // The press events carry the user id of the chair bound at the time, so the old subscriptions
    // are dropped before new ones are made for the present player.
    for (uint32_t code : {kPointerIn, kPointerOut, kLeftPress, kRightPress}) {
        plate_->UnregisterEvent(code);
    }
    plate_->RegisterEvent(kPointerIn, GetId(), kBoardEventPointerIn);
    plate_->RegisterEvent(kPointerOut, GetId(), kBoardEventPointerOut);
    CGameWinApp* app = GetApp();
    GameFrameHooks* frame = app != nullptr ? app->GetGameFrame() : nullptr;
    // Pointer events come back to this board, while presses go straight to the game frame's
    // object; without an application or frame the target id is 0.
    const uint32_t frameId = frame != nullptr ? frame->GetFrameObjectId() : 0;
    const uintptr_t userId = app != nullptr ? uintptr_t(app->GetUserIDByChair(chair_)) : 0;
    plate_->RegisterEvent(kLeftPress, frameId, kFrameCommandUserCardLeft, userId);
    plate_->RegisterEvent(kRightPress, frameId, kFrameCommandUserCardRight, userId);
}

// A rejected chair returns early, leaving the earlier binding and the board's visibility as they
// were.
void CGamePlayer::SetChair(int32_t chair) {
    if (!BindChair(chair)) {
        return;
    }
    Show();
    Update();
    RefreshDetail();
}

bool CGamePlayer::BindChair(int32_t chair) {
    // A chair outside the table's records binds nothing: every later read
    // of the board indexes them by it.
    if (chair < 0 || chair >= kMaxPlayers) {
        return false;
    }
    // Stored before RefreshInfo, which finds the player's record through chair_.
    chair_ = chair;
    RefreshInfo();
    CGameWinApp* app = GetApp();
    // A negative grade means there is no rank badge to show; the same -1 stands in when there is
    // no application.
    const int32_t grade = app != nullptr ? app->GetMatchGradeByChair(chair) : -1;
    if (status_ != nullptr) {
        if (grade >= 0) {
            status_->SetPicture(GetPicture("bit_Duan", grade), true);
            status_->Show();
        } else {
            status_->Hide();
        }
        status_->Update();
    }
    if (app != nullptr && app->IsMatch() != 0) {
        std::srand(plat::TickCount());
        // Refresh is virtual; in this class it ignores both arguments and only repaints the plate.
        Refresh(0, 0);
    }
    SubscribePlate();
    return true;
}

void CGamePlayer::ClearBoard() {
    if (plate_ != nullptr) {
        plate_->UnregisterEvent(kPointerIn);
    }
    HideReady();
    HideAnimation();
    if (counter_ != nullptr) {
        counter_->Hide();
        counter_->Update();
    }
    // Without a chair PlayerRecord yields null, so RefreshInfo returns before it clears the plate.
    // The last player's drawing stays on the canvas, and hiding the board below is what takes it
    // from view.
    chair_ = -1;
    turnMark_ = 0;
    // Ends a running blink and sets the status object's alpha back to 1.0, so neither carries over
    // to the next player.
    ShowAutoPlay(0);
    Hide();
    Update();
    HideDetail();
}

// The chair stays bound, unlike in ClearBoard; the mark is reset before RefreshInfo so that the
// plate is drawn with its no-turn frame.
void CGamePlayer::ClearMark() {
    turnMark_ = 0;
    if (counter_ != nullptr) {
        counter_->Hide();
        counter_->Update();
    }
    RefreshInfo();
}

// The result points at the application's record and is looked up again for each use; null covers
// both a missing application and an unbound chair.
const _tagUSER_DATA* CGamePlayer::PlayerRecord() {
    CGameWinApp* app = GetApp();
    if (app == nullptr || chair_ < 0 || chair_ >= kMaxPlayers) {
        return nullptr;
    }
    return &app->PlayerRecord(chair_);
}

void CGamePlayer::RefreshInfo() {
    const _tagUSER_DATA* record = PlayerRecord();
    if (record == nullptr || plate_ == nullptr) {
        return;
    }
    plate_->Clear();
    const PictureInfo frame = GetPicture(kPlatePicture, PlateFrame(turnMark_ != 0, hover_ != 0));
    plate_->DrawResource(frame, 0, 0, -1, -1, 0.0, 1.0);
    const std::string character = GetCharacterImagePath(record->characterId(), 1);
    if (!character.empty()) {
        // The y is measured up from the plate's bottom: a frame 100 px high puts the picture's top
        // at 67.
        plate_->DrawResource(GetPicture(character.c_str(), 0), kSmallCharacterX,
                             frame.srcHeight - kSmallCharacterLift, -1, -1, 0.0, 1.0);
    }
    plate_->SetTextColour(kNameColour, 1.0);
    const int32_t width = plate_->GetCanvasWidth(), height = plate_->GetCanvasHeight();
    nameAnchorX_ = int32_t(width * 0.5) + kNameAnchorShift;
    plate_->SetFont(14, 400, kNameFace);
    CGameWinApp* app = GetApp();
    // No null check is needed here: PlayerRecord gave a record above, which it does only when
    // there is an application.
    if (app->IsMatch() == 0) {
        plate_->DrawTextCentred(width / 2, height / 2, record->userName());
    } else {
        plate_->DrawTextCentred(width / 2, kMatchNameY, record->userName());
        // The turn mark doubles as the frame number of this picture, so it has to stay a valid
        // frame, 0 or 1.
        const PictureInfo score = GetPicture("Player_MatchScore", turnMark_);
        // On a 200 x 60 canvas an 80 x 20 score picture lands at x 60, y 37. The text below is
        // centred at x 100, y 47, which is the middle of that picture.
        plate_->DrawResource(score, width / 2 - score.srcWidth / 2,
                             height - score.srcHeight - kMatchScoreLift, -1, -1, 0.0, 1.0);
        const int32_t points = app->MatchPlayer(chair_).I32(188);
        plate_->SetTextColour(kMatchScoreColour, 1.0);
        plate_->SetFont(12, 400, kNameFace);
        plate_->DrawTextCentred(width / 2, height - score.srcHeight / 2 - kMatchScoreLift,
                                "积分:" + std::to_string(points));
    }
    plate_->Update();
}

CardArea CGamePlayer::GameArea() {
    return GetGameAreaRect();
}

int32_t CGamePlayer::ChairCount() {
    CGameWinApp* app = GetApp();
    return app != nullptr ? app->GetChairCount() : 0;
}

int32_t CGamePlayer::PlateHeight() {
    return GetPicture(kPlatePicture, 0).srcHeight;
}

int32_t CGamePlayer::PlateWidth() {
    return GetPicture(kPlatePicture, 0).srcWidth;
}

void CGamePlayer::LayoutBoard() {
    // A seat view without a place leaves the board where it stands; the detail and the animation
    // are still laid out.
    if (const auto place = PlayerBoardPlace(seatView_, ChairCount(), GameArea(), PlateHeight())) {
        MoveTo(place->centre.x, place->centre.y);
        if (place->angle) {
            SetAngle(*place->angle);
        }
        Update();
    }
    // The detail goes first, because the animation's place is worked out from the detail's edges.
    LayoutDetail();
    LayoutAnimation();
}

void CGamePlayer::LayoutDetail() {
    if (detail_ == nullptr) {
        return;
    }
    const auto centre =
        PlayerDetailCentre(seatView_, ChairCount(), GameArea(), PlateHeight(),
                           TruncToInt(detail_->GetWidth()), TruncToInt(detail_->GetHeight()));
    if (centre) {
        detail_->MoveTo(centre->x, centre->y);
    }
    detail_->Update();
}

void CGamePlayer::LayoutAnimation() {
    if (animation_ == nullptr) {
        return;
    }
    std::optional<ShownDetail> shown;
    // The detail counts only while it is shown, so the result depends on its visibility at the
    // time of the call.
    if (IsDetailShown()) {
        shown = ShownDetail{TruncToInt(detail_->GetLeft()), TruncToInt(detail_->GetRight()),
                            TruncToInt(detail_->GetY())};
    }
    const auto centre = PlayerAnimationCentre(seatView_, ChairCount(), GameArea(), shown,
                                              TruncToInt(animation_->GetWidth()));
    if (centre) {
        animation_->MoveTo(centre->x, centre->y);
    }
    animation_->Update();
}

void CGamePlayer::SetMarkObject(int32_t value) {
    turnMark_ = value;
    RefreshInfo();
}

void CGamePlayer::ShowReady() {
    PlayAnimation("animation_Ready");
}

// Ready shares the one animation object with every other picture played there, so this hides
// whatever is on it.
void CGamePlayer::HideReady() {
    HideAnimation();
}

// The pointer is taken by reference, so an object made here is stored in the caller's own field.
// Layer and depth are set only at creation; a later call with another z changes just the picture.
// Showing and updating are left to the caller.
BITObject* CGamePlayer::ShowOnPicture(BITObject*& object, const char* name, int32_t frame,
                                      double z) {
    const PictureInfo picture = GetPicture(name, frame);
    if (object != nullptr) {
        StopObjectEvents(object->GetId());
        object->SetPicture(picture, true);
    } else {
        object = CreateBITObject(picture);
        if (object == nullptr) {
            return nullptr;
        }
        object->MakeTopLayer();
        object->SetZ(z);
    }
    return object;
}

void CGamePlayer::PlayAnimation(const char* name) {
    if (animation_ != nullptr) {
        animation_->SetPicture(GetPicture(name, 0), true);
    } else {
        animation_ = CreateBITObject(GetPicture(name, 0));
        if (animation_ == nullptr) {
            return;
        }
        animation_->MakeTopLayer();
        animation_->SetZ(kAnimationZ);
    }
    // Laid out after the picture is set, since the centre depends on the object's new width.
    LayoutAnimation();
    animation_->Show();
    animation_->Update();
}

void CGamePlayer::HideAnimation() {
    if (animation_ != nullptr) {
        animation_->Hide();
        animation_->Update();
    }
}

IntPoint& CGamePlayer::GetAnchorPoint(IntPoint& out, int32_t mode) {
    CGameWinApp* app = GetApp();
    AnchorInput in;
    in.view = seatView_;
    in.chairs = ChairCount();
    in.area = GameArea();
    in.lookOn = app != nullptr && app->IsLookOn() != 0;
    in.mode = mode;
    in.ownCardHeight = GetIntProperty(kPropOwnCardHeight);
    // The anchor uses the height the scene published, whereas LayoutBoard measures the plate
    // picture itself through PlateHeight.
    in.plateHeight = GetIntProperty(kPropPlateHeight);
    const auto point = PlayerAnchorPoint(in);
    out = point ? *point : IntPoint{in.area.l, in.area.t};
    return out;
}

void CGamePlayer::AnimateScore(int32_t /*delta*/) {}

std::string CGamePlayer::ShortenName(std::string_view source) {
    // The qualifier is needed: a plain ShortenName would find this member again and call itself
    // without end.
    return Lumarex::ShortenName(source);
}

void CGamePlayer::Refresh(int32_t /*first*/, int32_t /*second*/) {
    RefreshInfo();
}

void CGamePlayer::ShowStatusLook(int32_t flag, const char* picture, int32_t blinks) {
    if (status_ == nullptr) {
        return;
    }
    // Stops the blink of an earlier status first, so that it cannot go on changing the alpha under
    // the new look.
    StopObjectEvents(status_->GetId());
    if (flag != 0) {
        status_->SetPicture(GetPicture(picture, 0), true);
        status_->Show();
        status_->Update();
        AnimBlink(status_, 0.1, blinks, kBlinkInterval, 1.0, 0.3, nullptr);
        return;
    }
    CGameWinApp* app = GetApp();
    const int32_t grade = app != nullptr ? app->GetMatchGradeByChair(chair_) : -1;
    // A blink can be stopped while the picture is faint, so full alpha is restored before the
    // badge is shown.
    status_->SetAlpha(1.0);
    if (grade >= 0) {
        status_->SetPicture(GetPicture("bit_Duan", grade), true);
        status_->Show();
    } else {
        status_->Hide();
    }
    status_->Update();
}

void CGamePlayer::ShowAutoPlay(int32_t flag) {
    ShowStatusLook(flag, "animation_AutoPlay", -1);
}

// Offline and automatic play share one status object, so the later call replaces what the earlier
// one showed; only the offline flag is remembered.
void CGamePlayer::ShowOffline(int32_t flag) {
    offline_ = flag;
    ShowStatusLook(flag, "animation_Offline", -1);
}

int32_t CGamePlayer::IsOffline() {
    return offline_;
}

void CGamePlayer::HideStatus() {
    if (status_ != nullptr) {
        status_->Hide();
        status_->Update();
    }
}

void CGamePlayer::SetRestCardCount(int32_t n) {
    if (counter_ == nullptr) {
        return;
    }
    if (n > 0) {
        counter_->SetValue(n);
        counter_->Refresh();
    } else {
        counter_->Hide();
    }
    counter_->Update();
}

void CGamePlayer::MoveRestCardCounter(int32_t x, int32_t y) {
    if (counter_ == nullptr) {
        return;
    }
    // MoveBy takes a distance, so the target is turned into one: from (100, 50) to (130, 40) the
    // counter moves by (30, -10).
    counter_->MoveBy(x - counter_->GetX(), y - counter_->GetY());
    counter_->Show();
    counter_->Update();
}

// Only stores the view; nothing moves until LayoutBoard runs.
void CGamePlayer::SetSeatPosition(int32_t view) {
    seatView_ = view;
}

void CGamePlayer::RefreshDetail() {
    UpdateDetail();
}

void CGamePlayer::HideDetail() {
    if (detail_ != nullptr) {
        detail_->Hide();
        detail_->Update();
    }
}

bool CGamePlayer::IsDetailShown() {
    return detail_ != nullptr && detail_->IsShown();
}

void CGamePlayer::RefreshParts(int32_t info, int32_t detail) {
    if (info != 0) {
        RefreshInfo();
    }
    if (detail != 0) {
        UpdateDetail();
    }
}

void CGamePlayer::UpdateDetail() {
    const _tagUSER_DATA* record = PlayerRecord();
    // No record counts as character 0, so an unbound board takes the branch that clears and hides
    // the detail.
    const int32_t character = record != nullptr ? record->characterId() : 0;
    if (character == 0 || character == 1) {
        if (detail_ != nullptr) {
            detail_->Clear();
            HideDetail();
        }
        return;
    }
    if (detail_ == nullptr) {
        return;
    }
    detail_->Clear();
    const std::string name = GetCharacterImagePath(character, 3);
    if (!name.empty()) {
        detail_->DrawResource(GetPicture(name.c_str(), 0), 0, 0, kDetailWidth, kDetailHeight, 0.0,
                              1.0);
    }
    if (IsMirroredDetail(seatView_, ChairCount())) {
        plat::PixelSurface canvas{detail_->GetBits(), detail_->GetCanvasWidth(),
                                  detail_->GetCanvasHeight(), detail_->GetCanvasWidth()};
        // Mirroring works on the canvas pixels, so it follows the drawing and precedes Update. The
        // canvas is cleared and redrawn on each call, so a second call does not turn the picture
        // back.
        MirrorDetail(canvas);
        detail_->GetPicture()->MarkDirty();  // turned in place, behind the plane's back
    }
    detail_->Show();
    detail_->Update();
}

int32_t CGamePlayer::GetCounterHeight() {
    return counter_ != nullptr ? TruncToInt(counter_->GetHeight()) : 0;
}

int32_t CGamePlayer::GetCounterWidth() {
    return counter_ != nullptr ? TruncToInt(counter_->GetWidth()) : 0;
}
