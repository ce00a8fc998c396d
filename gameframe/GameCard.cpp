/*
 * Keeps one card's state and turns it into a picture and a place on the table. The setters and
 * ResetCard only change fields; nothing shows until ApplySkin runs, which passes the fields to the
 * card arithmetic and applies the result to the body. Raise, RaiseTimed, Lower and the end of a
 * move call it themselves. SelectSizeClass has to run again, followed by ApplySkin, when the game
 * area's width changes, since the size class is stored while the area is read afresh.
 */
#include "gameframe/GameCard.h"

#include "gameframe/GameArea.h"
#include "qoFrameNT/GameWinApp.h"

namespace Lumarex {

namespace {

// Pointer input of the body and the scene command each becomes.
constexpr struct {
    uint32_t input;
    uint32_t command;
} kCardInput[] = {
    {19840328, kCardCommandLeftDown},  {19840329, kCardCommandLeftUp},
    {19840332, kCardCommandRightDown}, {19840331, kCardCommandDrag},
    {19840325, kCardCommandEnter},     {19840326, kCardCommandLeave},
};

constexpr const char* kSideBackFirstClass = "牌背面50x68";
constexpr const char* kOwnBackFirstClass = "牌背面71x96";

}  // namespace

CGameCard::CGameCard() = default;

CGameCard::~CGameCard() = default;

int CGameCard::OnAdded() {
    return CreateCard();
}

int CGameCard::CreateCard() {
    // Both sizes are read before the body is made and become 0 x 0 if a picture is missing. The
    // size class itself is left as it is until SelectSizeClass.
    const IntPoint side = PictureSize(kSideBackFirstClass);
    const IntPoint own = PictureSize(kOwnBackFirstClass);
    SetSizes(sizeClass_, own.x, own.y, side.x, side.y);
    BITObject* body = CreateBITObject(GetPicture(kOwnBackFirstClass, 0));
    if (body == nullptr) {
        return 0;
    }
    SetBody(body, LUMAREX_LINK_FULL_FOLLOW);
    // The scene must already be findable by this name: without it the card is still created and 1
    // returned, but its pointer input is subscribed to nobody. The card's address travels as the
    // event data, so the scene can tell which card was hit.
    if (PObject* scene = FindObjectByName("MainGame")) {
        for (const auto& in : kCardInput) {
            body->RegisterEvent(in.input, scene->GetId(), in.command, uintptr_t(this));
        }
    }
    return 1;
}

int CGameCard::OnEvent(GameEvent* event) {
    if (event != nullptr && event->code == kCardEventMoveDone) {
        // The mark is cleared first because ApplySkin feeds it into the card's look.
        moving_ = 0;
        ApplySkin();
        return 1;
    }
    return PObject::OnEvent(event);
}

int32_t CGameCard::NormalizeCardId(int32_t id) {
    // The qualifier picks the free function; the bare name would find this method and recurse
    // without end.
    return Lumarex::NormalizeCardId(id);
}

void CGameCard::SelectSizeClass() {
    const CardSizeClass sizeClass = SelectCardSizeClass(GameArea().w);
    const CardPictureNames& names = CardPictures(sizeClass);
    const IntPoint own = PictureSize(names.ownBack);
    const IntPoint side = PictureSize(names.sideBack);
    SetSizes(sizeClass, own.x, own.y, side.x, side.y);
    if (BITObject* body = GetCardBody()) {
        body->SetPicture(GetPicture(names.ownBack, 0), true);
    }
}

// Sizes and the last target are kept, so a reused card needs no new size class. The state becomes
// kCardIdle, unlike a new card, which starts as kCardInDeck.
void CGameCard::ResetCard() {
    ownerChair_ = ownerView_ = handIndex_ = secondIndex_ = cardId_ = ownerWord_ = -1;
    state_ = kCardIdle;
    handCount_ = 0;
    moving_ = raised_ = dragMark_ = faceShown_ = hoverMark_ = 0;
    raiseTime_ = 0;
}

int32_t CGameCard::GetHandStep() {
    return CardHandStep(sizeClass_);
}

int32_t CGameCard::GetSideStep() {
    return CardSideStep(sizeClass_);
}

int32_t CGameCard::GetCardHeight() {
    // The stored height of the own-hand back, not the height the body is scaled to at the moment.
    return ownHeight_;
}

IntPoint& CGameCard::GetDeckPosition(IntPoint& out) {
    out = CardDeckPosition(PlaceInput());
    return out;
}

IntPoint& CGameCard::GetHandPosition(IntPoint& out) {
    out = CardHandPosition(PlaceInput());
    return out;
}

IntPoint& CGameCard::GetTablePosition(IntPoint& out) {
    out = CardTablePosition(PlaceInput());
    return out;
}

IntPoint& CGameCard::GetThrownPosition(IntPoint& out) {
    out = CardThrownPosition(PlaceInput());
    return out;
}

void CGameCard::Raise() {
    raised_ = 1;
    dragMark_ = 0;
    ApplySkin();
}

void CGameCard::RaiseTimed() {
    raised_ = 1;
    // Lower leaves this time in place, so it tells when the card was last raised this way, not
    // whether it is raised now.
    raiseTime_ = GetTime();
    dragMark_ = 0;
    ApplySkin();
}

void CGameCard::Lower() {
    raised_ = 0;
    dragMark_ = 0;
    ApplySkin();
}

void CGameCard::ApplySkin() {
    BITObject* body = GetCardBody();
    if (body == nullptr) {
        return;
    }
    // Opacity, turn and picture parameter go back to their defaults first, so a card that ends up
    // hidden doesn't keep those of its former look.
    SetAlpha(1.0);
    body->SetAngle(0.0);
    body->SetPictureParam(kCardKeyParam);

    CardLookInput in;
    in.place = PlaceInput();
    in.state = state_;
    in.cardId = cardId_;
    in.dragMark = dragMark_ != 0;
    in.hoverMark = hoverMark_ != 0;
    in.moving = moving_ != 0;
    const CardLook look = ComputeCardLook(in);
    // A hidden card returns here with its picture, position and target_ unchanged.
    if (!look.visible) {
        Hide();
        Update();
        return;
    }
    ShowBodyPicture(look.picture, look.frame, look.width, look.height);
    body->SetAngle(look.angle);
    SetAlpha(look.alpha);
    body->SetPictureParam(look.pictureParam);
    SetZ(look.z);
    // The place is asked after the body has its size: hands stand by the
    // body's height.
    IntPoint target;
    switch (state_) {
        case kCardInDeck:
            GetDeckPosition(target);
            break;
        case kCardInHand:
            GetHandPosition(target);
            break;
        // Every state other than deck and hand takes the table position; GetThrownPosition is not
        // used here.
        default:
            GetTablePosition(target);
            break;
    }
    // The target is stored even when the look asks for no move, so GetTarget tells where the card
    // belongs while it stands elsewhere.
    target_ = target;
    if (look.moveToTarget) {
        MoveTo(target.x, target.y);
    }
    Show();
    Update();
}

CardArea CGameCard::GameArea() {
    return GetGameAreaRect();
}

int32_t CGameCard::ChairCount() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr ? app->GetChairCount() : 0;
}

// Built anew for each request, because the body height changes once ShowBodyPicture has run. The
// input for the look still holds the former height, the one for the position the new one.
CardPlaceInput CGameCard::PlaceInput() {
    CardPlaceInput in;
    in.area = GameArea();
    in.sizeClass = sizeClass_;
    in.ownWidth = ownWidth_;
    in.ownHeight = ownHeight_;
    in.sideWidth = sideWidth_;
    in.sideHeight = sideHeight_;
    BITObject* body = GetCardBody();
    in.bodyHeight = body != nullptr ? TruncToInt(body->GetHeight()) : 0;
    in.position = handIndex_;
    in.count = handCount_;
    in.view = ownerView_;
    in.players = ChairCount();
    in.faceShown = faceShown_ != 0;
    in.raised = raised_ != 0;
    return in;
}

void CGameCard::ShowBodyPicture(const char* name, int32_t frame, int32_t width, int32_t height) {
    BITObject* body = GetCardBody();
    if (body == nullptr || name == nullptr) {
        return;
    }
    // The picture is set before scaling because it gives the body its own size and would undo an
    // earlier scale. A width or height of 0 keeps that size.
    body->SetPicture(GetPicture(name, frame), true);
    if (width > 0 && height > 0) {
        body->ScaleTo(width, height);
    }
}

IntPoint CGameCard::PictureSize(const char* name) {
    const PictureInfo info = GetPicture(name, 0);
    if (info.record == nullptr) {
        return {};
    }
    return {info.srcWidth, info.srcHeight};
}

void CGameCard::SetSizes(CardSizeClass sizeClass, int32_t ownWidth, int32_t ownHeight,
                         int32_t sideWidth, int32_t sideHeight) {
    sizeClass_ = sizeClass;
    ownWidth_ = ownWidth;
    ownHeight_ = ownHeight;
    sideWidth_ = sideWidth;
    sideHeight_ = sideHeight;
}

}  // namespace Lumarex
