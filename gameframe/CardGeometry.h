// The arithmetic of a card sprite: its size class from the width of the
// game area, the pictures of each class, and where a card of the deck, of a
// hand, of a seat's thrown row or of the shown row stands, with the look
// (picture, frame, turn, opacity, tint, depth) of each state. The sprite
// computes everything from here and only hands the result to its body, so
// every placement is checked without an engine.
#pragma once

#include <cstdint>

#include "engine/Geometry.h"

namespace Lumarex {

// Left, top, width and height of the game area.
struct CardArea {
    int32_t l = 0;
    int32_t t = 0;
    int32_t w = 0;
    int32_t h = 0;
};

enum CardSizeClass : int32_t {
    kCardClassNone = 0,
    kCardClassSmall = 1,   // game area up to 1000 px wide
    kCardClassMedium = 2,  // 1001 to 1400 px
    kCardClassLarge = 3,   // above 1400 px
};

enum CardSpriteState : int32_t {
    kCardInDeck = 0,
    kCardInHand = 1,
    kCardThrown = 2,
    kCardIdle = 3,      // hidden; after every reset
    kCardGameOver = 7,  // hidden too, like any other value
};

// Face pictures hold one frame per card of a 54-card pack; the ids of
// further packs reuse them.
inline constexpr int32_t kCardFrames = 54;
inline constexpr int32_t kCardIdLimit = 216;  // ids 0..215 have a face
inline constexpr int32_t kDeckPileSize = 54;
inline constexpr int32_t kFaceDownSideStep = 8;
inline constexpr uint32_t kCardKeyParam = 0xFF00FF;
inline constexpr uint32_t kCardMarkTint = 0x50FF0000;
inline constexpr const char* kDeckBackPicture = "牌背面50x68";

struct CardPictureNames {
    const char* ownBack;
    const char* ownFace;
    const char* sideBack;
    const char* sideFace;
};

CardSizeClass SelectCardSizeClass(int32_t gameAreaWidth);
// The pictures of a class; a class not chosen yet has those of class 1.
const CardPictureNames& CardPictures(CardSizeClass sizeClass);
// Distance between the cards of the own hand: 16, 20 or 22 px.
int32_t CardHandStep(CardSizeClass sizeClass);
// Distance between face-up side cards: 16 px for class 3, else 13.
int32_t CardSideStep(CardSizeClass sizeClass);
// The frame of a card's face (id mod 54); a negative id gives frame 0.
int32_t NormalizeCardId(int32_t id);
bool HasCardFace(int32_t id);

// What a card's place depends on.
struct CardPlaceInput {
    CardArea area;
    CardSizeClass sizeClass = kCardClassNone;
    int32_t ownWidth = 0;  // own-hand card size of the class
    int32_t ownHeight = 0;
    int32_t sideWidth = 0;  // side card size of the class
    int32_t sideHeight = 0;
    int32_t bodyHeight = 0;  // the body picture's current height
    int32_t position = -1;   // in its hand, thrown row or deck
    int32_t count = 0;       // cards of that hand or row
    int32_t view = -1;
    int32_t players = 3;
    bool faceShown = false;
    bool raised = false;
};

// Centre points; a view without a seat gives the area's top-left corner.
IntPoint CardDeckPosition(const CardPlaceInput& in);
IntPoint CardHandPosition(const CardPlaceInput& in);
IntPoint CardTablePosition(const CardPlaceInput& in);
IntPoint CardThrownPosition(const CardPlaceInput& in);

struct CardLookInput {
    CardPlaceInput place;
    int32_t state = kCardIdle;
    int32_t cardId = -1;
    bool dragMark = false;
    bool hoverMark = false;
    bool moving = false;  // a throw move carries it; its place is not forced
};

struct CardLook {
    bool visible = false;
    const char* picture = nullptr;  // null: the body keeps its picture
    int32_t frame = 0;
    int32_t width = 0;  // the body's size; 0 when the picture's own
    int32_t height = 0;
    double angle = 0.0;
    double alpha = 1.0;
    uint32_t pictureParam = kCardKeyParam;
    double z = 0.0;
    IntPoint target{-10000, -10000};
    bool moveToTarget = false;
};

CardLook ComputeCardLook(const CardLookInput& in);

}  // namespace Lumarex
