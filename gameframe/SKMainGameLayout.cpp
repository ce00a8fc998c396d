// Where the card-game scene's objects go in the game area (the client
// rectangle: l, t, width w, height h, centre x cx; divisions are integer).
#include "engine/BITObject.h"
#include "engine/PlaneObject.h"
#include "gameframe/GameCard.h"
#include "gameframe/GamePlayer.h"
#include "gameframe/SKMainGame.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"

using namespace Lumarex;

namespace {

// Engine properties the scene writes for the cards, boards and texts.
constexpr uint32_t kPropTextColour = 50013;
constexpr uint32_t kPropReconnectColour = 50014;
constexpr uint32_t kPropTextColour2 = 50015;
constexpr uint32_t kPropBoardHeight = 50016;
constexpr uint32_t kPropBigBackWidth = 50018;
constexpr uint32_t kPropBigBackHeight = 50019;
constexpr uint32_t kPropSmallBackWidth = 50020;
constexpr uint32_t kPropSmallBackHeight = 50021;

// Steps of the turn buttons from the centre, and of the select and sort
// buttons from the right edge.
constexpr int32_t kTurnButtonStep = 80;
constexpr int32_t kTurnButtonLift = 30;
constexpr int32_t kSortButtonsY = 17;

// A null object is skipped, so OnLayout can place the whole scene without testing for objects that
// do not exist.
void Move(PObject* object, double x, double y) {
    if (object != nullptr) {
        object->MoveTo(x, y);
    }
}

}  // namespace

// Hands the current client rectangle to OnLayout, so the scene can be placed again without a size
// change being reported.
void CSKMainGame::Layout() {
    RasterRect client;
    GetClientRect(&client);
    OnLayout(client.left, client.top, client.right, client.bottom);
}

int32_t CSKMainGame::BoardPictureHeight() {
    return GetPicture(kPlatePicture).srcHeight;
}

// Both sizes are ignored: the values come from the pictures themselves and are the same for a
// small and a large window. OnLayout calls this first because it reads the board height back from
// its property further down.
void CSKMainGame::SelectCardBackSize(int32_t /*width*/, int32_t /*height*/) {
    SetIntProperty(kPropTextColour, 0x408000);
    SetIntProperty(kPropReconnectColour, 0xF67130);
    SetIntProperty(kPropTextColour2, 0x404040);
    SetIntProperty(kPropBoardHeight, BoardPictureHeight());
    const PictureInfo big = GetPicture("牌背面71x96");
    SetIntProperty(kPropBigBackWidth, big.srcWidth);
    SetIntProperty(kPropBigBackHeight, big.srcHeight);
    const PictureInfo small = GetPicture("牌背面50x68");
    SetIntProperty(kPropSmallBackWidth, small.srcWidth);
    SetIntProperty(kPropSmallBackHeight, small.srcHeight);
}

void CSKMainGame::OnLayout(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int32_t w = right - left;
    const int32_t h = bottom - top;
    const int32_t cx = left + w / 2;
    SelectCardBackSize(w, h);
    Move(background_, cx, top + h / 2);
    for (CGameCard* card : cards_) {
        if (card != nullptr) {
            card->SelectSizeClass();
            card->ApplySkin();
        }
    }
    for (int32_t chair = 0; chair < chairCount_; ++chair) {
        if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
            board->LayoutBoard();
        }
        LayoutHand(chair);
    }
    PlaceStartButton();
    LayoutWaitSolo();

    const int32_t cardHeight = cards_[0] != nullptr ? cards_[0]->GetCardHeight() : 0;
    // Replaces the picture height that SelectCardBackSize wrote with the height of the first card,
    // taken after the cards have chosen their size class. Without a first card the property
    // becomes 0.
    SetIntProperty(kPropBigBackHeight, cardHeight);
    const int32_t boardHeight = GetIntProperty(kPropBoardHeight);
    const double passHeight = passButton_ != nullptr ? passButton_->GetHeight() : 0.0;
    // The turn buttons sit above the own board and hand. With top 0, h 600, card height 96, board
    // height 100 and a pass button 31 high, 600 - 96 - 100 - 30 gives 374, less 15.5 gives 358.5,
    // and the cast cuts it to 358.
    const int32_t y =
        int32_t(double(top + h - cardHeight - boardHeight - kTurnButtonLift) - passHeight / 2);
    Move(passButton_, cx - kTurnButtonStep, y);
    Move(throwButton_, cx, y);
    Move(hintButton_, cx + kTurnButtonStep, y);

    CGameInfo* info = GetGameInfo();
    if (clockDigits_ != nullptr && info != nullptr) {
        if (CGamePlayer* board = GetBoard(ChairToView(info->GetCurrentChair()))) {
            // With no throw recorded, or one whose chair is -1, the clock takes anchor 1, the
            // place MoveClockToChair uses for a free lead. With a unit on the table it takes
            // anchor 0.
            const SkLastThrow* last = GetLastThrow();
            IntPoint anchor;
            board->GetAnchorPoint(anchor, last == nullptr || last->chair == -1 ? 1 : 0);
            clockDigits_->MoveTo(anchor.x, anchor.y);
        }
    }

    const int32_t sortY = top + h - kSortButtonsY;
    // The entries follow the index order of sortButtons_, not the order on screen. From left to
    // right the buttons stand at 167, 137, 107, 77, 47 and 17 from the right edge, so index 4 is
    // leftmost and index 3 rightmost.
    const int32_t sortX[kSortButtonCount] = {
        left + w - 107,  // singles
        left + w - 77,   // pairs
        left + w - 47,   // triples
        left + w - 17,   // bombs
        left + w - 167,  // big/small
        left + w - 137,  // by count
    };
    for (int32_t i = 0; i < kSortButtonCount; ++i) {
        Move(sortButtons_[size_t(i)], sortX[i], sortY);
    }
    Move(autoPlayButton_, left + 37, top + h - 18);
    Move(checkResultButton_, left + 107, top + h - 18);
    Move(askCardViewButton_, left + 35, top + h - 20);
    Move(passTip_, cx, y + 28);
    PlaceInfoBox();
    Move(resultBoard_, cx, top + h / 2);
    InvalidateAll();
}

void CSKMainGame::PlaceInfoBox() {
    if (infoBox_ == nullptr) {
        return;
    }
    RasterRect client;
    GetClientRect(&client);
    CGameWinApp* app = GetGameWinApp();
    // The conjunction binds before the question mark, so a missing app gets the inset of 10, like
    // a game that is no match.
    const int32_t inset = app != nullptr && app->IsMatch() != 0 ? 0 : 10;
    // MoveTo places the centre, so half the box size is added to keep the inset at its edges: a
    // box 200 wide with inset 10 is centred at left + 110.
    infoBox_->MoveTo(client.left + inset + infoBox_->GetWidth() / 2,
                     client.top + inset + infoBox_->GetHeight() / 2);
}

void CSKMainGame::PlaceStartButton() {
    if (startButton_ == nullptr) {
        return;
    }
    RasterRect client;
    GetClientRect(&client);
    const int32_t w = client.right - client.left;
    const int32_t h = client.bottom - client.top;
    const int32_t cx = client.left + w / 2;
    // While the own board shows its details the button moves right and is measured from the
    // board's top. With h 600 and a board 100 high it lies at 365 below the top, otherwise at 450.
    if (IsDetailShownAt(0) != 0) {
        startButton_->MoveTo(cx + 125, client.top + h - BoardPictureHeight() - 135);
    } else {
        startButton_->MoveTo(cx, client.top + h * 3 / 4);
    }
}

void CSKMainGame::LayoutWaitSolo() {
    if (waitPicture_ == nullptr) {
        return;
    }
    RasterRect client;
    GetClientRect(&client);
    const int32_t w = client.right - client.left;
    const int32_t h = client.bottom - client.top;
    const int32_t cx = client.left + w / 2;
    if (IsDetailShownAt(0) != 0) {
        const int32_t limit =
            client.top + h - BoardPictureHeight() - 270 - int32_t(waitPicture_->GetHeight()) / 2;
        // Takes the higher of the window's middle and the limit, so the picture keeps clear of the
        // details below. With top 0, h 600, board 100 and picture height 80 the limit is 190 and
        // beats 300; with h 1000 the limit is 590 and the middle, 500, is used.
        waitPicture_->MoveTo(cx, h / 2 >= limit - client.top ? limit : client.top + h / 2);
    } else {
        waitPicture_->MoveTo(cx, client.top + h * 3 / 4);
    }
}

// A view outside the table or without a board counts as not shown, so callers may ask before the
// boards exist.
int CSKMainGame::IsDetailShownAt(int32_t view) {
    if (view < 0 || view >= chairCount_) {
        return 0;
    }
    CGamePlayer* board = GetBoard(view);
    return board != nullptr && board->IsDetailShown() ? 1 : 0;
}
