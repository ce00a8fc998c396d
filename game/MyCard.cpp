/*
 * Places and draws one card sprite for the dig-pit table according to its state and its owner's
 * seat. ApplySkin is the entry: it clears what an earlier state left on the sprite, then hands
 * over to the routine for the bottom row, a hand or a thrown card, or hides the card. Those
 * routines choose the picture first, then ask a position method for the target, and set the depth
 * that decides which neighbour overlaps. Positions are worked out inside the game area and shifted
 * by its corner.
 */
#include "game/MyCard.h"

#include "game/SeatLift.h"
#include "gameframe/GamePlayer.h"
#include "gameframe/SeatView.h"

namespace Lumarex {

namespace {

constexpr int32_t kOwnHandLift = 40;
constexpr int32_t kRaiseLift = 14;
constexpr int32_t kSideHandInset = 40;
constexpr int32_t kBottomRowTop = 100;
constexpr int32_t kBottomRowGap = 6;
// The mark's centre from the card's lower-left corner.
constexpr int32_t kMarkInset = 9;

// The bottom row's pictures: the large class's, else the medium class's.
const CardPictureNames& BottomRowPictures(CardSizeClass sizeClass) {
    return CardPictures(sizeClass == kCardClassLarge ? kCardClassLarge : kCardClassMedium);
}

IntPoint Absolute(const CardArea& a, int32_t x, int32_t y) {
    return {a.l + x, a.t + y};
}

}  // namespace

CMyCard::CMyCard() = default;

CMyCard::~CMyCard() = default;

int CMyCard::CreateCard() {
    const int result = CGameCard::CreateCard();
    cardMark_ = CreateBITObject(GetPicture("cardmark", 0));
    // The mark may be missing when its sprite could not be created, so each later use tests for
    // null.
    if (cardMark_ != nullptr) {
        cardMark_->MakeTopLayer();
        cardMark_->SetZ(kCardMarkZ);
        cardMark_->Hide();
        cardMark_->Update();
    }
    return result;
}

int32_t CMyCard::SideLift(const CardArea& area) {
    return SideSeatLift(area.h, PictureSize(kPlatePicture).x);
}

// A face needs both the face-up flag and an id from 0 to 51; any other id falls back to the back
// picture.
bool CMyCard::ShowsFace() {
    return IsFaceShown() && GetCardId() >= 0 && GetCardId() < kDigPitCardIds;
}

IntPoint& CMyCard::GetHandPosition(IntPoint& out) {
    const CardArea a = GameArea();
    BITObject* body = GetCardBody();
    const double hb = body != nullptr ? body->GetHeight() : 0.0;
    const int32_t p = GetHandIndex(), n = GetHandCount();
    const int32_t s = IsFaceShown() ? GetSideStep() : kFaceDownSideStep;
    const int32_t k = SideLift(a);
    switch (GetOwnerView()) {
        case 0: {
            const int32_t g = GetHandStep(), w = GetOwnWidth();
            const int32_t y = int32_t(a.h - hb * 0.5 - kOwnHandLift);
            // Centres the whole row, whose width is g * (n - 1) + w. With step 20, 17 cards, width
            // 80 and an area 1000 wide, the row is 400 wide and the card centres run from 340 to
            // 660.
            out = Absolute(a, g * p + w / 2 + a.w / 2 - (g * (n - 1) + w) / 2,
                           IsRaised() ? y - kRaiseLift : y);
            break;
        }
        case 1:  // position 0 lowest
            // The side cards are turned a quarter, so half the body's height is their half extent
            // across the screen. With step 20 and 4 cards the vertical offsets are 40, 20, 0 and
            // -20, so higher positions stand further up.
            out =
                Absolute(a, int32_t(hb * 0.5 + kSideHandInset), (s * n) / 2 - s * p - k + a.h / 2);
            break;
        case 2:  // position 0 highest
            out = Absolute(a, int32_t(a.w - (hb * 0.5 + kSideHandInset)),
                           s * p - (s * n) / 2 - k + a.h / 2);
            break;
        default:
            out = Absolute(a, 0, 0);
            break;
    }
    return out;
}

IntPoint& CMyCard::GetTablePosition(IntPoint& out) {
    const int32_t chairs = ChairCount();
    // Four chairs use the base table's places; any count other than three or four puts the card at
    // the area's corner.
    if (chairs == 4) {
        return CGameCard::GetTablePosition(out);
    }
    const CardArea a = GameArea();
    out = Absolute(a, 0, 0);
    if (chairs != 3) {
        return out;
    }
    const int32_t g = GetHandStep(), p = GetHandIndex(), n = GetHandCount();
    const int32_t w = GetOwnWidth(), h = GetOwnHeight(), k = SideLift(a);
    switch (GetOwnerView()) {
        case 0:
            // The card with index n / 2 sits on the centre line: 5 cards at step 20 get offsets
            // from -40 to 40.
            out = Absolute(a, g * p + a.w / 2 - g * (n / 2), a.h - h / 2 - h - 100);
            break;
        case 1:  // right of the left board
            out = Absolute(a, g * p + w / 2 + h + 85, a.h / 2 - k);
            break;
        case 2:  // left of the right board
            out = Absolute(a, a.w + g * p - w / 2 - h - g * n - 85, a.h / 2 - k);
            // The row's right end stays fixed and more cards extend it leftwards, since g * n is
            // taken off before g * p is added. The left seat's row starts at a fixed place and
            // grows to the right.
            break;
        default:
            break;
    }
    return out;
}

// Serves the bottom-card row, not the cards thrown in play: ApplyBottomRow asks for it, while
// ApplyThrown uses GetTablePosition.
IntPoint& CMyCard::GetThrownPosition(IntPoint& out) {
    const CardArea a = GameArea();
    const int32_t step = PictureSize(BottomRowPictures(GetSizeClass()).ownBack).x + kBottomRowGap;
    const int32_t n = GetHandCount(), p = GetHandIndex();
    // An even count is shifted by half a step so that the gap lies on the centre line. With step
    // 60, 4 cards get offsets -90, -30, 30 and 90, and 3 cards get -60, 0 and 60.
    out = Absolute(a, a.w / 2 + (1 - n % 2) * (step / 2) - step * (n / 2 - p), kBottomRowTop);
    return out;
}

IntPoint& CMyCard::GetDeckPosition(IntPoint& out) {
    const CardArea a = GameArea();
    const int32_t p = GetHandIndex();
    const int32_t offset = GetSideWidth() / 2 + 2;
    // The second modulo keeps a negative index inside the pile's range. Halving and doubling below
    // gives two neighbouring cards the same height, so 4 and 5 both add 4.
    const int32_t inPile = ((p % kDeckPileSize) + kDeckPileSize) % kDeckPileSize;
    out = Absolute(a, a.w / 2 + (p < kDeckPileSize ? offset : -offset),
                   a.h / 2 + (inPile / 2) * 2 - 52);
    return out;
}

void CMyCard::MoveToTarget(IntPoint target) {
    SetTarget(target);
    MoveTo(target.x, target.y);
}

void CMyCard::ApplyBottomRow() {
    const CardPictureNames& names = BottomRowPictures(GetSizeClass());
    if (ShowsFace()) {
        ShowBodyPicture(names.ownFace, NormalizeCardId(GetCardId()), 0, 0);
    } else {
        ShowBodyPicture(names.ownBack, 0, 0, 0);
    }
    IntPoint target;
    MoveToTarget(GetThrownPosition(target));
    SetZ(GetHandIndex() * 10.0);
    Show();
}

void CMyCard::ApplySideHand() {
    const CardPictureNames& names = CardPictures(GetSizeClass());
    GetCardBody()->SetAngle(GetOwnerView() == 1 ? 270.0 : 90.0);
    if (ShowsFace()) {
        ShowBodyPicture(names.sideFace, NormalizeCardId(GetCardId()), GetSideWidth(),
                        GetSideHeight());
    } else {
        ShowBodyPicture(names.sideBack, 0, GetSideWidth(), GetSideHeight());
    }
    // GetHandPosition reads the body's height, so the angle, picture and size are set before the
    // position is asked for.
    IntPoint target;
    MoveToTarget(GetHandPosition(target));
    // Lower positions lie on top here: index 0 gets depth 1000 and index 5 gets 950. In the own
    // hand the order is the reverse, with 1000 and 1050.
    SetZ((100 - GetHandIndex()) * 10.0);
    Show();
}

void CMyCard::ApplyOwnHand() {
    const CardPictureNames& names = CardPictures(GetSizeClass());
    BITObject* body = GetCardBody();
    const bool face = ShowsFace();
    if (face) {
        ShowBodyPicture(names.ownFace, NormalizeCardId(GetCardId()), GetOwnWidth(), GetOwnHeight());
        if (HasDragMark() || HasHoverMark()) {
            // A drag mark wins over a hover mark when both are set. The tint and the lower alpha
            // apply only to a card that shows its face.
            SetAlpha(HasDragMark() ? 0.7 : 0.9);
            body->SetPictureParam(kCardMarkTint);
        }
    } else {
        ShowBodyPicture(names.ownBack, 0, GetOwnWidth(), GetOwnHeight());
    }
    IntPoint target;
    MoveToTarget(GetHandPosition(target));
    SetZ((GetHandIndex() + 100) * 10.0);
    if (face && bottomMark_ != 0 && cardMark_ != nullptr) {
        // The mark is placed from the card's edges, so this must come after the move to the
        // target.
        cardMark_->MoveTo(GetLeft() + kMarkInset, GetBottom() - kMarkInset);
        cardMark_->Show();
        cardMark_->Update();
    }
    Show();
}

void CMyCard::ApplyThrown() {
    const CardPictureNames& names = CardPictures(GetSizeClass());
    BITObject* body = GetCardBody();
    body->SetAlpha(1.0);
    ShowBodyPicture(names.ownFace, NormalizeCardId(GetCardId()), 0, 0);
    // Each seat gets a depth band of its own: seat 0 starts at 5240, seat 1 at 4916 and seat 2 at
    // 4592. Within a band, higher indices lie on top.
    SetZ(GetHandIndex() - GetOwnerView() * 324.0 + 5240);
    IntPoint target;
    GetTablePosition(target);
    // The target is stored even during a move, so it reflects the current layout whether or not
    // the card is placed at once.
    SetTarget(target);
    if (!IsMoving()) {  // during the throw move the animation carries it
        MoveTo(target.x, target.y);
    }
    Show();
}

void CMyCard::ApplySkin() {
    BITObject* body = GetCardBody();
    if (body == nullptr) {
        return;
    }
    // The sprite is reused across states, so alpha, angle, tint and the bottom mark are reset
    // first. Otherwise a side hand's rotation or a drag tint would remain on a card that has since
    // been thrown.
    SetAlpha(1.0);
    body->SetAngle(0.0);
    body->SetPictureParam(kCardKeyParam);
    if (cardMark_ != nullptr) {
        cardMark_->Hide();
        cardMark_->Update();
    }
    const int32_t view = GetOwnerView();
    switch (GetState()) {
        case kCardBottomRow:
            ApplyBottomRow();
            break;
        case kCardInHand:
            // A card of a chair not shown (or of a seat this table has not)
            // stays hidden.
            if (view == 0) {
                ApplyOwnHand();
            } else if (view == 1 || view == 2) {
                ApplySideHand();
            } else {
                Hide();
            }
            break;
        case kCardThrown:
            ApplyThrown();
            break;
        default:  // no visible deck; idle and game over
            Hide();
            break;
    }
    Update();
}

}  // namespace Lumarex
