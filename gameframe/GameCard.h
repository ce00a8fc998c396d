// One card on the table: an engine object whose body is the picture of the
// card's face or back. It keeps its id, owner, place in a hand, thrown row
// or deck and its selection marks, and takes its picture, size, turn,
// opacity, depth and position from the card arithmetic (CardGeometry.h)
// whenever ApplySkin runs. The scene creates a fixed set once and reuses
// them for every hand; pointer input on a card goes to the scene as its
// card commands, with the card as data. UI thread only.
#pragma once

#include <cstdint>

#include "engine/BITObject.h"
#include "engine/Geometry.h"
#include "engine/LumarexGui.h"
#include "gameframe/CardGeometry.h"

namespace Lumarex {

// What the body's pointer input becomes for the scene ("MainGame").
inline constexpr uint32_t kCardCommandLeftDown = 80000120;
inline constexpr uint32_t kCardCommandLeftUp = 80000121;
inline constexpr uint32_t kCardCommandRightDown = 80000122;
inline constexpr uint32_t kCardCommandDrag = 80000123;
inline constexpr uint32_t kCardCommandEnter = 80000125;
inline constexpr uint32_t kCardCommandLeave = 80000126;
// The end of a throw move, sent to the card by the scene's move animation.
inline constexpr uint32_t kCardEventMoveDone = 80000127;

inline constexpr int32_t kCardTargetUnset = -10000;

class CGameCard : public CLumarexGui {
public:
    CGameCard();
    ~CGameCard() override;

    // The object-added hook: CreateCard.
    int OnAdded() override;
    // The end of the throw move clears the moving mark and places the card
    // (answers 1); everything else goes to the engine object's handler.
    int OnEvent(GameEvent* event) override;

    // Reads the side and own-hand sizes of the first class, makes the body
    // and subscribes its pointer input to the scene.
    virtual int CreateCard();
    virtual int32_t NormalizeCardId(int32_t id);
    // The size class from the game area's width; the sizes of its backs.
    virtual void SelectSizeClass();
    // Picture, size, turn, opacity, depth and place from the state.
    virtual void ApplySkin();
    // Back to idle: no owner, id or place, no marks.
    virtual void ResetCard();
    // Centre points (absolute) for the deck, the hand, the seat's thrown
    // row and the shown row.
    virtual IntPoint& GetDeckPosition(IntPoint& out);
    virtual IntPoint& GetHandPosition(IntPoint& out);
    virtual IntPoint& GetTablePosition(IntPoint& out);
    virtual int32_t GetHandStep();
    virtual int32_t GetSideStep();
    virtual int32_t GetCardHeight();
    virtual IntPoint& GetThrownPosition(IntPoint& out);
    virtual void Raise();
    // Raised, remembering the engine time.
    virtual void RaiseTimed();
    virtual void Lower();

    // The card's fields, as the scene sets and reads them.
    int32_t GetCardId() const { return cardId_; }
    void SetCardId(int32_t id) { cardId_ = id; }
    int32_t GetState() const { return state_; }
    void SetState(int32_t state) { state_ = state; }
    int32_t GetOwnerChair() const { return ownerChair_; }
    void SetOwnerChair(int32_t chair) { ownerChair_ = chair; }
    int32_t GetOwnerView() const { return ownerView_; }
    void SetOwnerView(int32_t view) { ownerView_ = view; }
    int32_t GetOwnerWord() const { return ownerWord_; }
    void SetOwnerWord(int32_t value) { ownerWord_ = value; }
    // Index in its hand, thrown row or deck (-1 none), and the count of
    // that hand or row.
    int32_t GetHandIndex() const { return handIndex_; }
    void SetHandIndex(int32_t index) { handIndex_ = index; }
    int32_t GetSecondIndex() const { return secondIndex_; }
    void SetSecondIndex(int32_t index) { secondIndex_ = index; }
    int32_t GetHandCount() const { return handCount_; }
    void SetHandCount(int32_t count) { handCount_ = count; }
    bool IsMoving() const { return moving_ != 0; }
    void SetMoving(bool on) { moving_ = on ? 1 : 0; }
    bool IsRaised() const { return raised_ != 0; }
    void SetRaised(bool on) { raised_ = on ? 1 : 0; }
    bool HasDragMark() const { return dragMark_ != 0; }
    void SetDragMark(bool on) { dragMark_ = on ? 1 : 0; }
    bool IsFaceShown() const { return faceShown_ != 0; }
    void SetFaceShown(bool on) { faceShown_ = on ? 1 : 0; }
    bool HasHoverMark() const { return hoverMark_ != 0; }
    void SetHoverMark(bool on) { hoverMark_ = on ? 1 : 0; }
    uint32_t GetRaiseTime() const { return raiseTime_; }

    CardSizeClass GetSizeClass() const { return sizeClass_; }
    int32_t GetOwnWidth() const { return ownWidth_; }
    int32_t GetOwnHeight() const { return ownHeight_; }
    int32_t GetSideWidth() const { return sideWidth_; }
    int32_t GetSideHeight() const { return sideHeight_; }
    // The centre last computed for it ({-10000, -10000} before the first).
    IntPoint GetTarget() const { return target_; }
    // The body while it is still linked to the card.
    BITObject* GetCardBody() { return dynamic_cast<BITObject*>(Body()); }

protected:
    // The game area and the table's chair count, from the running
    // application and its frame.
    virtual CardArea GameArea();
    virtual int32_t ChairCount();
    // What the card arithmetic needs of this card, for the game area now.
    CardPlaceInput PlaceInput();
    // The body shows frame `frame` of `name` (taking its size), then is
    // scaled to width x height when both are above 0.
    void ShowBodyPicture(const char* name, int32_t frame, int32_t width, int32_t height);
    void SetTarget(IntPoint target) { target_ = target; }
    // The width and height of frame 0 of a picture; 0 x 0 when it is missing.
    IntPoint PictureSize(const char* name);
    void SetSizes(CardSizeClass sizeClass, int32_t ownWidth, int32_t ownHeight, int32_t sideWidth,
                  int32_t sideHeight);

private:
    CardSizeClass sizeClass_ = kCardClassNone;
    int32_t ownWidth_ = 0;
    int32_t ownHeight_ = 0;
    int32_t sideWidth_ = 0;
    int32_t sideHeight_ = 0;
    int32_t handIndex_ = -1;
    int32_t secondIndex_ = -1;
    int32_t handCount_ = 0;
    IntPoint target_{kCardTargetUnset, kCardTargetUnset};
    int32_t cardId_ = -1;
    int32_t state_ = kCardInDeck;
    int32_t ownerChair_ = -1;
    int32_t ownerView_ = -1;
    int32_t ownerWord_ = -1;
    int32_t moving_ = 0;
    int32_t raised_ = 1;  // a new card counts as raised until its first reset
    int32_t dragMark_ = 0;
    int32_t faceShown_ = 0;
    int32_t hoverMark_ = 0;
    uint32_t raiseTime_ = 0;
};

}  // namespace Lumarex
