/*
 * Works out where a card stands and how it looks, by plain arithmetic on the input structures and
 * without keeping any state. ComputeCardLook joins the parts: it takes the picture names for the
 * size class, then by the card's state calls one of the position functions and fills in depth,
 * frame and size. Positions are card centres, and SideOfView turns a view and player count into
 * the table side that sets the direction a row runs.
 */
#include "gameframe/CardGeometry.h"

#include "gameframe/SeatView.h"

namespace Lumarex {

namespace {

// Rows in the order small, medium, large, as CardPictures picks them.
constexpr CardPictureNames kPictures[] = {
    {"牌背面71x96", "牌正面71x96", "牌背面50x68", "牌正面50x68"},
    {"牌背面82x110", "牌正面82x110", "牌背面50x68", "牌正面50x68"},
    {"牌背面98x132", "牌正面98x132", "牌背面71x96", "牌正面71x96"},
};

// How far a side hand's cards stand from the area's edge.
constexpr int32_t kSideHandInset = 48;
// How far the own hand's lower edge stands above the area's bottom.
constexpr int32_t kOwnHandLift = 40 + 8;
constexpr int32_t kRaiseLift = 10;
constexpr int32_t kThrownGap = 20;

// Face-down cards keep one step in every size class; only shown faces spread by class.
int32_t SideHandStep(const CardPlaceInput& in) {
    return in.faceShown ? CardSideStep(in.sizeClass) : kFaceDownSideStep;
}

}  // namespace

// Both limits belong to the smaller class: 1000 is small, 1001 and 1400 are medium, 1401 is large.
CardSizeClass SelectCardSizeClass(int32_t gameAreaWidth) {
    if (gameAreaWidth <= 1000) {
        return kCardClassSmall;
    }
    return gameAreaWidth <= 1400 ? kCardClassMedium : kCardClassLarge;
}

const CardPictureNames& CardPictures(CardSizeClass sizeClass) {
    switch (sizeClass) {
        case kCardClassMedium:
            return kPictures[1];
        case kCardClassLarge:
            return kPictures[2];
        default:
            return kPictures[0];
    }
}

int32_t CardHandStep(CardSizeClass sizeClass) {
    switch (sizeClass) {
        case kCardClassMedium:
            return 20;
        case kCardClassLarge:
            return 22;
        default:
            return 16;
    }
}

int32_t CardSideStep(CardSizeClass sizeClass) {
    return sizeClass == kCardClassLarge ? 16 : 13;
}

// Always gives a usable frame: negative ids become 0 and ids past the end wrap round, so
// kCardFrames + 3 gives 3. Whether the id has a face is a separate question for HasCardFace.
int32_t NormalizeCardId(int32_t id) {
    return id < 0 ? 0 : id % kCardFrames;
}

bool HasCardFace(int32_t id) {
    return id >= 0 && id < kCardIdLimit;
}

IntPoint CardDeckPosition(const CardPlaceInput& in) {
    const int32_t p = in.position;
    const int32_t offset = in.sideWidth / 2 + 2;  // two piles side by side
    const int32_t x = in.area.l + in.area.w / 2 + (p < kDeckPileSize ? offset : -offset);
    // Adding the pile size before the second remainder keeps a negative position in range: -1
    // becomes kDeckPileSize - 1.
    const int32_t inPile = ((p % kDeckPileSize) + kDeckPileSize) % kDeckPileSize;
    // The integer division pairs the cards: positions 0 and 1 share a height, 2 and 3 stand two
    // pixels lower.
    return {x, in.area.t + in.area.h / 2 + (inPile / 2) * 2 - 216};
}

IntPoint CardHandPosition(const CardPlaceInput& in) {
    const CardArea& a = in.area;
    const int32_t p = in.position, n = in.count;
    const int32_t edge = in.bodyHeight / 2 + kSideHandInset;
    const int32_t s = SideHandStep(in);
    switch (SideOfView(in.view, in.players)) {
        case SeatSide::kOwn: {
            const int32_t g = CardHandStep(in.sizeClass);
            // Centres the whole row. In an area 1000 wide from 0, three cards 71 wide at step 16
            // take 103, so their centres are 484, 500 and 516.
            const int32_t x =
                a.l + g * p + in.ownWidth / 2 + a.w / 2 - (g * (n - 1) + in.ownWidth) / 2;
            const int32_t y = a.t + a.h - in.bodyHeight / 2 - kOwnHandLift;
            return {x, in.raised ? y - kRaiseLift : y};
        }
        case SeatSide::kLeft:  // position 0 lowest
            // With step 13, four cards and an area 600 high from 0, the left side gives 326, 313,
            // 300, 287; the right side below runs the other way from 274 to 313.
            return {a.l + edge, a.t + s * n / 2 + a.h / 2 - s * p};
        case SeatSide::kRight:  // position 0 highest
            return {a.l + a.w - edge, a.t + s * p + a.h / 2 - s * n / 2};
        case SeatSide::kTop:
            return {a.l + s * n / 2 + a.w / 2 - s * p, a.t + edge};
        case SeatSide::kNone:
            break;
    }
    return {a.l, a.t};
}

IntPoint CardTablePosition(const CardPlaceInput& in) {
    const CardArea& a = in.area;
    const int32_t p = in.position, n = in.count;
    const int32_t g = CardHandStep(in.sizeClass);
    const int32_t W = in.ownWidth, H = in.ownHeight;
    if (in.players != 3 && in.players != 4) {
        return {a.l, a.t};
    }
    switch (SideOfView(in.view, in.players)) {
        case SeatSide::kLeft:  // right of the left board
            return {a.l + H + g * p + W / 2 + 85, a.t + a.h / 2};
        case SeatSide::kRight:  // left of the right board
            // The row grows to the left while its last card stays put. With step 16, W 71, H 96
            // and an area 1000 wide from 0, two cards stand at 752 and 768, and the last of five
            // is again at 768.
            return {a.l + a.w + g * p - W / 2 - H - g * n - 85, a.t + a.h / 2};
        case SeatSide::kTop:
            return {a.l + g * p + a.w / 2 - g * (n / 2), a.t + H / 2 + H + 40};
        default:  // the own seat, and any view without a seat, above the own hand
            return {a.l + a.w / 2 + g * p - g * (n / 2), a.t + a.h - H / 2 - H - 100};
    }
}

IntPoint CardThrownPosition(const CardPlaceInput& in) {
    const CardArea& a = in.area;
    const int32_t pitch = in.ownWidth + kThrownGap;
    const int32_t n = in.count;
    // An even count moves the row by half a pitch to centre it. With cards 71 wide the pitch is
    // 91, so in an area 1000 wide from 0 three cards stand at 409, 500, 591 and two at 454, 545.
    const int32_t x = a.l + a.w / 2 + (1 - n % 2) * (pitch / 2) - pitch * (n / 2 - in.position);
    return {x, a.t + a.h / 4};
}

CardLook ComputeCardLook(const CardLookInput& in) {
    const CardPlaceInput& place = in.place;
    const CardPictureNames& names = CardPictures(place.sizeClass);
    const bool face = place.faceShown && HasCardFace(in.cardId);
    CardLook look;
    switch (in.state) {
        case kCardInDeck:
            look.picture = kDeckBackPicture;
            look.target = CardDeckPosition(place);
            look.moveToTarget = true;
            look.z = -place.position;
            look.visible = true;
            break;
        case kCardInHand: {
            const SeatSide side = SideOfView(place.view, place.players);
            if (side == SeatSide::kOwn) {
                look.picture = face ? names.ownFace : names.ownBack;
                if (face) {
                    look.frame = NormalizeCardId(in.cardId);
                    // Marks apply only to the own hand's shown faces, and dragging wins over
                    // hovering.
                    if (in.dragMark || in.hoverMark) {
                        look.alpha = in.dragMark ? 0.7 : 0.9;
                        look.pictureParam = kCardMarkTint;
                    }
                }
                look.width = place.ownWidth;
                look.height = place.ownHeight;
                // Depth rises with the position here, 1000 then 1010, and falls in the other
                // hands, 1000 then 990, so the overlap runs the opposite way.
                look.z = (place.position + 100) * 10.0;
            } else {
                look.angle = SideAngle(side);
                look.picture = face ? names.sideFace : names.sideBack;
                look.frame = face ? NormalizeCardId(in.cardId) : 0;
                look.width = place.sideWidth;
                look.height = place.sideHeight;
                look.z = (100 - place.position) * 10.0;
            }
            look.target = CardHandPosition(place);
            look.moveToTarget = true;
            look.visible = true;
            break;
        }
        case kCardThrown:
            look.picture = names.ownFace;
            // The face is used here without the HasCardFace test, so a negative id shows frame 0.
            look.frame = NormalizeCardId(in.cardId);
            // Each view has its own band of 324 levels: position 3 gets 5243 for view 0 and 4919
            // for view 1. Positions under 324 keep the bands apart.
            look.z = place.position - place.view * 324.0 + 5240;
            look.target = CardTablePosition(place);
            // A card already moving still gets its target, but without the request to move there.
            look.moveToTarget = !in.moving;
            look.visible = true;
            break;
        // Any other state returns the look with its default values.
        default:
            break;
    }
    return look;
}

}  // namespace Lumarex
