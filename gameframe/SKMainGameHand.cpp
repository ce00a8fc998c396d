// The own hand of the card-game scene: mouse selection, raising and
// lowering, automatic completion, the throw button's rule, the select and
// sort buttons, hints, the searches over the rules table and the throw,
// pass and bid requests. The hand logic itself is pure (SkHand*.h); these
// operations copy the own in-hand sprites into it and the changes back.
#include <algorithm>
#include <vector>

#include "comm/NumberHelpers.h"
#include "engine/InputState.h"
#include "gameframe/GameCard.h"
#include "gameframe/GamePlayer.h"
#include "gameframe/SKMainGame.h"
#include "gameframe/SkHandSelection.h"
#include "gameframe/SkHandSort.h"
#include "gameframe/SkRequestBodies.h"
#include "gameframe/SkRulesTable.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoStandButton.h"

using namespace Lumarex;

namespace {

// A hovered card shows its hover look only once it has been up this long.
constexpr uint32_t kHoverAfterRaiseMs = 300;
// The music module's loop count: 1 plays a sound once, 0 for ever.
constexpr int32_t kPlayOnce = 1;

const char* const kHitCardSound = "Snd_HitCard";
const char* const kSortSound = "snd_sort";

// The own in-hand sprites in sprite order beside the hand logic's copy of
// them.
struct OwnCards {
    // Entry i of sprites and entry i of hand.Cards() are the same card. WriteOwnCards pairs them
    // by index alone, so hand logic that reordered or dropped entries would put one card's state
    // on another sprite.
    std::vector<CGameCard*> sprites;
    skhand::SkHand hand;
};

// The own parameter is whichever chair the caller asks about: the searches and layouts below pass
// other players' chairs as well. Thrown and idle sprites fail the state test, and an empty sprite
// slot fails the null test.
bool IsOwnHandCard(CGameCard* card, int32_t own) {
    return card != nullptr && card->GetState() == Lumarex::kCardInHand &&
           card->GetOwnerChair() == own;
}

// The search the hand logic runs: the scene's own (virtual) searches, so a
// game's rules apply.
class SceneSearch : public skhand::SkUnitSearch {
public:
    explicit SceneSearch(CSKMainGame& scene) : scene_(scene) {}
    int32_t AnalyseHand(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                        _tagCARDS_UNIT toBeat, _tagCARDS_UNIT& outUnit, int32_t kinds,
                        int32_t flag) override {
        return scene_.AnalyseHand(ids, count, outIds, outCapacity, toBeat, outUnit, kinds, flag);
    }
    int32_t AnalyseHand2(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                         _tagCARDS_UNIT toBeat, _tagCARDS_UNIT& outUnit, int32_t kinds,
                         int32_t flag) override {
        return scene_.AnalyseHand2(ids, count, outIds, outCapacity, toBeat, outUnit, kinds, flag);
    }

private:
    // Held by reference, so a search object must not outlive the scene; the operations below
    // create it on the stack for a single call.
    CSKMainGame& scene_;
};

// Unused slots become -1 and ids beyond the list's size are dropped. Three ids fill slots 0 to 2,
// leave -1 in the rest and return 3.
int32_t FillIds(const std::vector<int32_t>& ids, CardIdList& out) {
    out.fill(-1);
    const size_t n = std::min(ids.size(), out.size());
    std::copy(ids.begin(), ids.begin() + long(n), out.begin());
    return int32_t(n);
}

// Turns a slot array with holes into a dense list: {5, -1, 9} with count 3 gives {5, 9}. A null
// array or a count of zero or less gives an empty list, and no more than kUnitCardSlots slots are
// read.
std::vector<int32_t> IdsOf(const int32_t* ids, int32_t count) {
    std::vector<int32_t> list;
    if (ids == nullptr) {
        return list;
    }
    for (int32_t i = 0; i < std::min(count, kUnitCardSlots); ++i) {
        if (ids[i] != -1) {
            list.push_back(ids[i]);
        }
    }
    return list;
}

}  // namespace

// ---- the own hand as the hand logic sees it ----

namespace {

// Without an app the result is -1, which CountCards and ClearThrownCards take to mean all chairs,
// so check it before handing it to them.
int32_t OwnChairOf(CSKMainGame& scene) {
    CSKGameWinApp* app = scene.GetApp();
    return app != nullptr ? app->GetChairNO() : -1;
}

int32_t LevelRankOf(CSKMainGame& scene) {
    CSKGameWinApp* app = scene.GetApp();
    return app != nullptr ? app->GetGameOption() : 0;
}

// A missing app counts as looking on, so the input handlers that ask here refuse instead of acting
// without a seat.
bool IsLooker(CSKMainGame& scene) {
    CSKGameWinApp* app = scene.GetApp();
    return app == nullptr || app->IsLookOn() != 0;
}

// The result is a snapshot. Any operation that changes sprites in between has to read again before
// writing back, or WriteOwnCards would restore the older state.
OwnCards ReadOwnCards(CSKMainGame& scene) {
    OwnCards own;
    const int32_t chair = OwnChairOf(scene);
    std::vector<skhand::SkHandCard> cards;
    const int32_t count = std::min(scene.GetCardSpriteCount(), kSkCardSpriteCount);
    for (int32_t i = 0; i < count; ++i) {
        CGameCard* card = scene.GetCardSprite(i);
        if (!IsOwnHandCard(card, chair)) {
            continue;
        }
        skhand::SkHandCard copy;
        copy.id = card->GetCardId();
        copy.position = card->GetHandIndex();
        copy.raised = card->IsRaised();
        copy.marked = card->HasDragMark();
        copy.raiseTime = card->GetRaiseTime();
        cards.push_back(copy);
        // Pushed in the same pass as the copy, which is what keeps both vectors index for index
        // alike.
        own.sprites.push_back(card);
    }
    own.hand = skhand::SkHand(std::move(cards), LevelRankOf(scene));
    return own;
}

// Raised flags, marks and positions back to the sprites; only the sprites
// that changed are re-skinned.
void WriteOwnCards(OwnCards& own) {
    for (size_t i = 0; i < own.sprites.size(); ++i) {
        CGameCard* card = own.sprites[i];
        const skhand::SkHandCard& copy = own.hand.Cards()[i];
        // raiseTime is not compared or written back, so a time changed only in the copy never
        // reaches the sprite through here; ApplyDragSelection calls RaiseTimed() on the sprites
        // for that reason.
        const bool changed = card->IsRaised() != copy.raised ||
                             card->HasDragMark() != copy.marked ||
                             card->GetHandIndex() != copy.position;
        if (!changed) {
            continue;
        }
        card->SetRaised(copy.raised);
        card->SetDragMark(copy.marked);
        card->SetHandIndex(copy.position);
        card->ApplySkin();
    }
}

}  // namespace

// With no last throw the unit is cleared and the chair keeps its default. The hint and pass
// operations then ask FreeLead() on the result to learn whether there is anything to answer.
skhand::SkTableUnit CSKMainGame::TableUnit() {
    skhand::SkTableUnit table;
    ClearUnit(table.unit);
    if (SkLastThrow* last = GetLastThrow()) {
        table.chair = last->chair;
        table.unit = last->unit;
    }
    return table;
}

// ---- lookups ----

CGameCard* CSKMainGame::FindCardById(int32_t id) {
    // Owner and state do not matter here, and the first match in sprite order wins. Sprites
    // without an id carry -1, so a search for -1 can return any such card.
    for (int32_t i = 0; i < std::min(GetCardSpriteCount(), kSkCardSpriteCount); ++i) {
        if (cards_[size_t(i)] != nullptr && cards_[size_t(i)]->GetCardId() == id) {
            return cards_[size_t(i)];
        }
    }
    return nullptr;
}

// The exact id wins wherever it lies in sprite order; otherwise the chair's first in-hand card is
// returned. The result is null only when that chair has no card in hand, so a caller that needs
// the exact card must compare the id.
CGameCard* CSKMainGame::FindHandCard(int32_t chair, int32_t id) {
    CGameCard* first = nullptr;
    for (int32_t i = 0; i < std::min(GetCardSpriteCount(), kSkCardSpriteCount); ++i) {
        CGameCard* card = cards_[size_t(i)];
        if (!IsOwnHandCard(card, chair)) {
            continue;
        }
        if (card->GetCardId() == id) {
            return card;
        }
        if (first == nullptr) {
            first = card;
        }
    }
    // Other players' cards may carry no id: any card of that hand stands in.
    return first;
}

// Goes by hand position, not sprite order. A position that no card holds gives null, as when
// LayoutPlayerBoards asks for count - 1 = -1 on an empty hand.
CGameCard* CSKMainGame::FindHandCardAt(int32_t chair, int32_t position) {
    for (int32_t i = 0; i < std::min(GetCardSpriteCount(), kSkCardSpriteCount); ++i) {
        CGameCard* card = cards_[size_t(i)];
        if (IsOwnHandCard(card, chair) && card->GetHandIndex() == position) {
            return card;
        }
    }
    return nullptr;
}

// A chair of -1 counts the cards in that state for all chairs together.
int32_t CSKMainGame::CountCards(int32_t chair, int32_t state) {
    int32_t count = 0;
    for (int32_t i = 0; i < std::min(GetCardSpriteCount(), kSkCardSpriteCount); ++i) {
        CGameCard* card = cards_[size_t(i)];
        if (card != nullptr && card->GetState() == state &&
            (chair == -1 || card->GetOwnerChair() == chair)) {
            ++count;
        }
    }
    return count;
}

int32_t CSKMainGame::GetHandCardIds(CardIdList& ids) {
    return FillIds(ReadOwnCards(*this).hand.HandCardIds(), ids);
}

int32_t CSKMainGame::GetRaisedCardIds(CardIdList& ids) {
    return FillIds(ReadOwnCards(*this).hand.RaisedCardIds(), ids);
}

int32_t CSKMainGame::GetCardsWithRankCount(CardIdList& ids, int32_t n) {
    return FillIds(ReadOwnCards(*this).hand.CardsWithRankCount(n), ids);
}

int32_t CSKMainGame::CountHandRanks(RankCounts& counts) {
    return ReadOwnCards(*this).hand.CountHandRanks(counts.data());
}

int32_t CSKMainGame::CountDistinctRanks(const int32_t* ids, int32_t count) {
    return skhand::CountDistinctRanks(IdsOf(ids, count));
}

// Sorts the caller's array in place, with the count held to 0..kUnitCardSlots. SetPlayerCards uses
// the return value as the number of real ids at the front.
int32_t CSKMainGame::SortIdsByValue(int32_t* ids, int32_t count) {
    return skhand::SortIdsByValue(ids, std::clamp(count, 0, kUnitCardSlots), LevelRankOf(*this));
}

// Counted afresh from the sprites; raisedCount_ is only as recent as the last UpdateThrowButton()
// or LowerRaisedCards().
int32_t CSKMainGame::CountRaisedCards() {
    return ReadOwnCards(*this).hand.CountRaisedCards();
}

// ---- raising and lowering ----

void CSKMainGame::RaiseCardsById(const int32_t* ids, int32_t count) {
    // Only adds to the selection: cards already up are skipped and none are lowered. Callers that
    // want exactly these cards lower the hand first, and they refresh the throw button afterwards.
    for (int32_t id : IdsOf(ids, count)) {
        CGameCard* card = FindHandCard(OwnChairOf(*this), id);
        if (card != nullptr && !card->IsRaised()) {
            card->Raise();
        }
    }
}

// Resets raisedCount_ but leaves the throw button and activeSelectCommand_ alone. Callers follow
// up with UpdateThrowButton() where the button matters, and SelectByCount depends on the active
// command surviving this call.
void CSKMainGame::LowerRaisedCards() {
    const int32_t own = OwnChairOf(*this);
    for (int32_t i = 0; i < std::min(GetCardSpriteCount(), kSkCardSpriteCount); ++i) {
        CGameCard* card = cards_[size_t(i)];
        if (IsOwnHandCard(card, own) && card->IsRaised()) {
            // The moving flag is cleared before Lower(), so a card caught in mid-move is lowered
            // from a settled state.
            card->SetMoving(false);
            card->Lower();
        }
    }
    raisedCount_ = 0;
}

// Leaves the throw button as it was, unlike RaiseRanksWithCount, so the caller has to call
// UpdateThrowButton() once its selection is complete.
int32_t CSKMainGame::RaiseCardsOfRank(int32_t rank) {
    OwnCards own = ReadOwnCards(*this);
    const int32_t raised = own.hand.RaiseCardsOfRank(rank);
    WriteOwnCards(own);
    return raised;
}

// There is no LowerRaisedCards() here: SortBombs calls this for several counts in a row and lowers
// the old selection just once beforehand.
void CSKMainGame::RaiseRanksWithCount(int32_t n) {
    OwnCards own = ReadOwnCards(*this);
    own.hand.RaiseRanksWithCount(n);
    WriteOwnCards(own);
    UpdateThrowButton();
}

int CSKMainGame::RaiseLowestRankWithCount(int32_t n) {
    OwnCards own = ReadOwnCards(*this);
    const int32_t raised = own.hand.RaiseLowestRankWithCount(n);
    WriteOwnCards(own);
    return raised;
}

void CSKMainGame::FindBestRank() {
    OwnCards own = ReadOwnCards(*this);
    skhand::FindBestRank(own.hand);
    WriteOwnCards(own);
}

// ---- hand placement ----

void CSKMainGame::SetPlayerCards(int32_t chair, const int32_t* ids, int32_t count) {
    if (ids == nullptr) {
        return;
    }
    // Works on a copy because the sort happens in place and the caller's ids are const.
    std::vector<int32_t> sorted(ids, ids + std::clamp(count, 0, kUnitCardSlots));
    const int32_t valid = SortIdsByValue(sorted.data(), int32_t(sorted.size()));
    std::vector<CGameCard*> hand;
    for (int32_t i = 0; i < std::min(GetCardSpriteCount(), kSkCardSpriteCount); ++i) {
        if (IsOwnHandCard(cards_[size_t(i)], chair)) {
            hand.push_back(cards_[size_t(i)]);
        }
    }
    // All or nothing: the ids are placed only if there are as many as the chair has sprites in
    // hand. With 27 ids and 26 sprites no card is touched, so the sprites must already be in the
    // in-hand state before this call.
    if (valid == 0 || valid != int32_t(hand.size())) {
        return;
    }
    // Sprites are taken in sprite order and ids in value order, so a sprite may end up showing a
    // different card than before; its position and id are set together.
    for (int32_t i = 0; i < valid; ++i) {
        CGameCard* card = hand[size_t(i)];
        card->SetFaceShown(true);
        card->SetHandCount(valid);
        card->SetHandIndex(i);
        card->SetCardId(sorted[size_t(i)]);
        card->ApplySkin();
    }
}

void CSKMainGame::ClearThrownCards(int32_t chair) {
    for (int32_t i = 0; i < std::min(GetCardSpriteCount(), kSkCardSpriteCount); ++i) {
        CGameCard* card = cards_[size_t(i)];
        if (card != nullptr && card->GetState() == Lumarex::kCardThrown &&
            (chair == -1 || card->GetOwnerChair() == chair)) {
            card->SetState(Lumarex::kCardIdle);
            card->ApplySkin();
        }
    }
    // The boards of the same chairs are reset too. They are indexed by view, not by chair, hence
    // the conversion; a view without a board is skipped.
    for (int32_t c = 0; c < std::min(chairCount_, kSkBoardSlots); ++c) {
        if (chair != -1 && c != chair) {
            continue;
        }
        if (CGamePlayer* board = GetBoard(ChairToView(c))) {
            board->HideAnimation();
            board->HideReady();
        }
    }
}

void CSKMainGame::LayoutHand(int32_t chair) {
    std::vector<CGameCard*> hand;
    for (int32_t i = 0; i < std::min(GetCardSpriteCount(), kSkCardSpriteCount); ++i) {
        if (IsOwnHandCard(cards_[size_t(i)], chair)) {
            hand.push_back(cards_[size_t(i)]);
        }
    }
    const int32_t count = int32_t(hand.size());
    // View 0 keeps the positions its sort gave it and only has its count and skin refreshed. Hands
    // at other views are renumbered from scratch.
    if (ChairToView(chair) != 0) {
        for (int32_t i = 0; i < count; ++i) {
            hand[size_t(i)]->SetHandIndex(i);
            hand[size_t(i)]->SetHandCount(count);
            hand[size_t(i)]->ApplySkin();
        }
        // Replaces the sprite-order positions given just above with value order.
        OrderCardsByValue(chair);
    } else {
        for (CGameCard* card : hand) {
            card->SetHandCount(count);
            card->ApplySkin();
        }
    }
    // Must come after the positions are settled, because the counter is placed beside a card
    // looked up by its hand position.
    LayoutPlayerBoards(chair, count);
}

void CSKMainGame::OrderCardsByValue(int32_t chair) {
    std::vector<int32_t> order;
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < std::min(GetCardSpriteCount(), kSkCardSpriteCount); ++i) {
        CGameCard* card = cards_[size_t(i)];
        if (IsOwnHandCard(card, chair)) {
            order.push_back(i);
            // Cards without an id have no value to look up and get key 0.
            keys.push_back(
                card->GetCardId() == -1 ? 0 : GetCardValue(card->GetCardId(), LevelRankOf(*this)));
        }
    }
    // Sprite indexes and their keys are moved together, so afterwards order[0] is the index of the
    // sprite that takes hand position 0. The sprites in cards_ themselves do not move.
    SortAscendingWithPayload(order.data(), keys.data(), int32_t(order.size()));
    for (size_t position = 0; position < order.size(); ++position) {
        CGameCard* card = cards_[size_t(order[position])];
        card->SetHandIndex(int32_t(position));
        card->ApplySkin();
    }
}

void CSKMainGame::LayoutPlayerBoards(int32_t chair, int32_t count) {
    const int32_t view = ChairToView(chair);
    CGamePlayer* board = GetBoard(view);
    // View 0 and negative views have no counter to place.
    if (view <= 0 || board == nullptr) {
        return;
    }
    // Set before the card lookup, so a hand that has just become empty still gets its count of 0
    // although the counter itself stays where it was.
    board->SetRestCardCount(count);
    const bool fourSeats = chairCount_ == 4;
    CGameCard* card = nullptr;
    // Picks the end of the hand the counter sits at: position 0 for view 1 and for view 2 at a
    // four-seat table, the last position otherwise.
    if (view == 1 || (view == 2 && fourSeats)) {
        card = FindHandCardAt(chair, 0);
    } else {
        card = FindHandCardAt(chair, count - 1);
    }
    if (card == nullptr) {
        return;
    }
    const IntPoint at = card->GetTarget();
    // Here the counter goes to the right of the card, with half of each width and a gap of 5
    // between the centres. With the card at x 400, a side width of 60 and a counter width of 40 it
    // lands at 400 + 30 + 20 + 5 = 455, on the card's own y.
    if (view == 2 && fourSeats) {
        board->MoveRestCardCounter(
            at.x + card->GetSideWidth() / 2 + board->GetCounterWidth() / 2 + 5, at.y);
    } else {
        // Side cards lie turned: their width is their height on the screen.
        board->MoveRestCardCounter(
            at.x, at.y + card->GetSideWidth() / 2 + board->GetCounterHeight() / 2 + 5);
    }
}

void CSKMainGame::SortHandCards(int32_t mode) {
    OwnCards own = ReadOwnCards(*this);
    if (own.sprites.empty()) {
        return;
    }
    skhand::SortHand(own.hand, mode);
    // Each card re-skins at its new place: the hand stays centred as it was.
    for (size_t i = 0; i < own.sprites.size(); ++i) {
        // Only positions are taken from the sorted copy; raised flags and marks stay as the
        // sprites have them.
        own.sprites[i]->SetHandIndex(own.hand.Cards()[i].position);
        own.sprites[i]->ApplySkin();
    }
}

// ---- mouse ----

int CSKMainGame::OnCardMouseEvent(GameEvent* event) {
    // The handler returns 1 for an event it takes and 0 for one it leaves alone.
    if (event == nullptr) {
        return 0;
    }
    auto* card = reinterpret_cast<CGameCard*>(event->data);
    const int32_t own = OwnChairOf(*this);
    // Lookers fail this test even on the cards of the chair they watch, which shuts them out of
    // pressing, dragging and releasing alike.
    const bool ownCard = card != nullptr && IsOwnHandCard(card, own) && !IsLooker(*this);
    switch (event->code) {
        case SK_CMD_CARD_LDOWN:
            if (!ownCard) {
                return 0;
            }
            // The press marks the card at once, so a plain click is a drag over one card and the
            // release handles both in ApplyDragSelection. The anchor is the hand position the
            // range starts from.
            if (card->GetOwnerView() == 0) {
                dragAnchor_ = card->GetHandIndex();
                card->SetDragMark(true);
                card->ApplySkin();
            } else {
                dragAnchor_ = -1;
            }
            return 1;
        case SK_CMD_CARD_DRAG: {
            if (!ownCard || card->GetOwnerView() != 0) {
                return 0;
            }
            // A drag that arrives without an anchor starts at this card and marks nothing until
            // the next drag event. -1 stands for no anchor because 0 is a valid position.
            if (dragAnchor_ == -1) {
                dragAnchor_ = card->GetHandIndex();
                return 1;
            }
            const auto* input = reinterpret_cast<const InputState*>(event->param);
            // Without input data the dragged card's own target x stands in for the mouse.
            const int32_t x = input != nullptr ? input->x : card->GetTarget().x;
            OwnCards hand = ReadOwnCards(*this);
            int32_t maxPosition = 0;
            int32_t hit = -1;
            double hitZ = -1000;
            for (CGameCard* other : hand.sprites) {
                maxPosition = std::max(maxPosition, other->GetHandIndex());
                const double left = other->GetLeft();
                // Cards in a hand may overlap, so the one with the highest z under the mouse wins.
                // With lefts 100 and 130 and a width of 80, x = 140 lies in both. The right edge
                // is excluded, and y is not looked at, so the drag goes on above or below the
                // hand.
                if (left <= x && x < left + other->GetWidth() && other->GetZ() > hitZ) {
                    hitZ = other->GetZ();
                    hit = other->GetHandIndex();
                }
            }
            // The mouse is over no card's span: right of the dragged card's target the range runs
            // to the last position, otherwise to position 0. A fast drag past the end therefore
            // still takes in the outermost cards.
            if (hit == -1) {
                hit = x > card->GetTarget().x ? maxPosition : 0;
            }
            hand.hand.MarkDragRange(dragAnchor_, hit);
            WriteOwnCards(hand);
            return 1;
        }
        case SK_CMD_CARD_LUP:
            if (!ownCard) {
                return 0;
            }
            ApplyDragSelection();
            return 1;
        case SK_CMD_CARD_RDOWN:
            // No ownership test here; OnThrow itself refuses lookers, a button that takes no input
            // and an empty selection.
            OnThrow();
            return 1;
        case SK_CMD_TABLE_RDOWN: {
            const auto* input = reinterpret_cast<const InputState*>(event->param);
            // The selection is dropped only when no hover id is reported or the event carries no
            // input data.
            if (input == nullptr || input->hoverId == 0) {
                LowerRaisedCards();
                UpdateThrowButton();
            }
            return 1;
        }
        case SK_CMD_CARD_ENTER:
            if (card == nullptr || card->GetState() != Lumarex::kCardInHand ||
                card->GetOwnerView() != 0) {
                return 0;
            }
            SetCursor(handCursor_);
            // The cursor above changes for any in-hand card at view 0, but the hover look is for
            // cards of the own chair.
            if (card->GetOwnerChair() == own && !card->HasHoverMark()) {
                // Clears the mark on the other cards first, so that no two own cards show the
                // hover look even if a leave event was missed.
                for (CGameCard* other : ReadOwnCards(*this).sprites) {
                    if (other != card && other->HasHoverMark()) {
                        other->SetHoverMark(false);
                        other->ApplySkin();
                    }
                }
                // The comparison is strict: a card raised at 1000 gets no hover look when entered
                // at 1300, but does at 1301.
                if (GetTime() - card->GetRaiseTime() > kHoverAfterRaiseMs) {
                    card->SetHoverMark(true);
                }
                card->ApplySkin();
            }
            return 1;
        case SK_CMD_CARD_LEAVE:
            if (card == nullptr) {
                return 0;
            }
            SetCursor(arrowCursor_);
            card->SetHoverMark(false);
            card->ApplySkin();
            return 1;
        default:
            return 0;
    }
}

void CSKMainGame::ApplyDragSelection() {
    OwnCards own = ReadOwnCards(*this);
    // Decides on a copy which cards go up or down. The copy is not written back; the loop below
    // carries the result to the sprites through RaiseTimed() and Lower().
    const skhand::SkDragMarks marks = skhand::ApplyDragMarks(own.hand, GetTime());
    // Cards the drag raised keep the time of their raise (the hover look waits).
    for (size_t i = 0; i < own.sprites.size(); ++i) {
        CGameCard* card = own.sprites[i];
        const skhand::SkHandCard& copy = own.hand.Cards()[i];
        // Asks the sprite, not the copy, because the hand logic may have changed the marks in the
        // copy already.
        if (!card->HasDragMark()) {
            continue;
        }
        if (copy.raised) {
            card->RaiseTimed();
        } else {
            card->Lower();
        }
    }
    // A drag that lowered cards is taken as it is; completing it could raise cards the player has
    // just put down.
    if (!marks.lowered) {
        const int32_t autoSelected = AutoSelectCombination();
        // Read again, since the loop above and AutoSelectCombination() have changed the sprites
        // and the first copy is out of date.
        OwnCards after = ReadOwnCards(*this);
        SceneSearch search(*this);
        skhand::CompleteDraggedStraight(after.hand, TableUnit(), search, marks, autoSelected);
        WriteOwnCards(after);
    }
    PlaySound(kHitCardSound, kPlayOnce, nullptr);
    UpdateThrowButton();
}

int CSKMainGame::AutoSelectCombination() {
    OwnCards own = ReadOwnCards(*this);
    SceneSearch search(*this);
    const int32_t changed = skhand::AutoSelectCombination(own.hand, TableUnit(), search);
    // With nothing changed the sprites and the button stay untouched, and the 0 returned tells
    // ApplyDragSelection so.
    if (changed != 0) {
        WriteOwnCards(own);
        UpdateThrowButton();
    }
    return changed;
}

// ---- the throw button ----

void CSKMainGame::UpdateThrowButton() {
    if (IsLooker(*this)) {
        return;
    }
    const std::vector<int32_t> ids = ReadOwnCards(*this).hand.RaisedCardIds();
    raisedCount_ = int32_t(ids.size());
    // Disabled first and enabled again only if the selection passes, so the early return for an
    // empty selection leaves the button off.
    if (throwButton_ != nullptr) {
        throwButton_->Enable(false);
    }
    if (ids.empty()) {
        // With nothing raised there is no selection to toggle off, so the next press of the same
        // select button selects again.
        activeSelectCommand_ = 0;
        return;
    }
    if (skhand::SkIsThrowable(OwnChairOf(*this), ids, TableUnit()) && throwButton_ != nullptr) {
        throwButton_->Enable(true);
    }
}

// SceneSearch and MatchUnit come through this virtual call, so an override reaches hints and
// completion. The throw button and ValidateAndThrow call the skhand rules directly and do not see
// it.
int CSKMainGame::AnalyseHand(const int32_t* ids, int32_t count, int32_t* outIds,
                             int32_t outCapacity, _tagCARDS_UNIT beat, _tagCARDS_UNIT& out,
                             int32_t kinds, int32_t flag) {
    return skhand::SkAnalyseHand(ids, count, outIds, outCapacity, beat, out, kinds, flag);
}

int CSKMainGame::AnalyseHand2(const int32_t* ids, int32_t count, int32_t* outIds,
                              int32_t outCapacity, _tagCARDS_UNIT beat, _tagCARDS_UNIT& out,
                              int32_t kinds, int32_t flag) {
    return skhand::SkAnalyseHand2(ids, count, outIds, outCapacity, beat, out, kinds, flag);
}

int CSKMainGame::MatchUnit(const int32_t* ids, int32_t count, int32_t kind, int32_t raise) {
    // Happens before the search, so the old selection is gone even when no unit is found or raise
    // is 0; in those cases the throw button is not refreshed here.
    LowerRaisedCards();
    int32_t found[kUnitCardSlots];
    // RaiseCardsById is given all the slots below; the -1 in those the search leaves unused makes
    // it skip them.
    FillMinusOne(found, kUnitCardSlots);
    _tagCARDS_UNIT unit;
    const std::vector<int32_t> list = IdsOf(ids, count);
    // NoUnit() as the unit to beat: any unit of the wanted kind will do, whatever lies on the
    // table.
    if (AnalyseHand(list.data(), int32_t(list.size()), found, kUnitCardSlots, skhand::NoUnit(),
                    unit, kind, 1) == 0) {
        return 0;
    }
    if (raise != 0) {
        RaiseCardsById(found, kUnitCardSlots);
        UpdateThrowButton();
    }
    return 1;
}

int CSKMainGame::MatchHandUnit(int32_t kind, int32_t raise) {
    CardIdList ids;
    const int32_t count = GetHandCardIds(ids);
    return MatchUnit(ids.data(), count, kind, raise);
}

// ---- select and sort buttons ----

namespace {

void SelectByCount(CSKMainGame& scene, uint32_t command, uint32_t& active,
                   const std::vector<int32_t>& counts) {
    scene.PlaySound(kHitCardSound, kPlayOnce, nullptr);
    scene.LowerRaisedCards();
    // A second press of the same button only lowers the cards. active refers to the scene's
    // activeSelectCommand_, so the old command must still be there after the lowering above.
    if (command == active) {
        scene.UpdateThrowButton();
        active = 0;
        return;
    }
    for (int32_t n : counts) {
        scene.RaiseRanksWithCount(n);
    }
    // Set after the loop because RaiseRanksWithCount() ends in UpdateThrowButton(), which zeroes
    // this same variable when no card is up.
    active = command;
}

}  // namespace

void CSKMainGame::SortSingles(uint32_t command) {
    SelectByCount(*this, command, activeSelectCommand_, {1});
}

void CSKMainGame::SortPairs(uint32_t command) {
    SelectByCount(*this, command, activeSelectCommand_, {2});
}

void CSKMainGame::SortTriples(uint32_t command) {
    SelectByCount(*this, command, activeSelectCommand_, {3});
}

void CSKMainGame::SortBombs(uint32_t command) {
    if (command != activeSelectCommand_) {
        PlaySound(kHitCardSound, kPlayOnce, nullptr);
        LowerRaisedCards();
        // Must come before the loop: MatchUnit lowers all raised cards first and would undo the
        // ranks raised below. The jokers are found by a search for their unit kind, not by a rank
        // count.
        MatchHandUnit(kCardFourJokers, 1);
        for (int32_t n = 4; n <= 8; ++n) {
            RaiseRanksWithCount(n);
        }
        // Set last for the same reason as in SelectByCount: the updates inside the loop can reset
        // it.
        activeSelectCommand_ = command;
        return;
    }
    // Reached only when the command is already active, so SelectByCount takes its toggle-off
    // branch and never uses the empty list.
    SelectByCount(*this, command, activeSelectCommand_, {});
}

void CSKMainGame::ApplySortState(const skhand::SkSortState& state) {
    // Sorting ends the select toggle, so the next press of a select button selects instead of
    // lowering.
    activeSelectCommand_ = 0;
    sortMode_ = state.mode;
    prevSortMode_ = state.previous;
    SortHandCards(sortMode_);
    PlaySound(kSortSound, kPlayOnce, nullptr);
}

void CSKMainGame::SortByCount() {
    // The mode change is worked out on a copy of the two stored modes; ApplySortState stores the
    // result and sorts by it.
    skhand::SkSortState state{sortMode_, prevSortMode_};
    state.SortByCount();
    ApplySortState(state);
}

void CSKMainGame::SortByCount2() {
    skhand::SkSortState state{sortMode_, prevSortMode_};
    state.SortByCount2();
    ApplySortState(state);
}

void CSKMainGame::ToggleSortBigSmall() {
    skhand::SkSortState state{sortMode_, prevSortMode_};
    state.ToggleBigSmall();
    if (CQoStandButton* button = sortButtons_[kSortBigSmall]) {
        // Asked for after the toggle, so the picture belongs to the new state. The button may be
        // missing; the sort goes ahead without it.
        button->SetPicture(GetPicture(state.BigSmallPicture()), false);
        button->Update();
    }
    ApplySortState(state);
}

// ---- hints ----

void CSKMainGame::OnHint() {
    const skhand::SkTableUnit table = TableUnit();
    // With nothing on the table to beat there is no hint, and the current selection stays up.
    if (table.FreeLead()) {
        return;
    }
    LowerRaisedCards();
    // Tried first on each press. Only when it finds nothing does the wider search below run.
    if (SelectHintCards() != 0) {
        return;
    }
    OwnCards own = ReadOwnCards(*this);
    const std::vector<int32_t> handIds = own.hand.HandCardIds();
    SceneSearch search(*this);
    auto raiseFound = [&](const _tagCARDS_UNIT& from) {
        _tagCARDS_UNIT next;
        std::vector<int32_t> found;
        // from may be hintUnit_ itself, so the result goes into a local unit and replaces
        // hintUnit_ only after the search has finished.
        if (!skhand::SearchIds(search, false, handIds, from, skhand::kSkCardKinds, 1, next,
                               &found)) {
            return false;
        }
        hintUnit_ = next;
        RaiseCardsById(found.data(), int32_t(found.size()));
        UpdateThrowButton();
        PlaySound(kHitCardSound, kPlayOnce, nullptr);
        return true;
    };
    // A hint kept from an earlier press: the search goes on from that unit, so repeated presses
    // step through ever stronger answers.
    if (hintUnit_.nType != 0) {
        if (raiseFound(hintUnit_)) {
            return;
        }
        // The units that split groups ran out: again from the whole ones.
        ClearUnit(groupHintUnit_);
        // A whole-group unit is found again, so the splitting search is forgotten and starts over
        // once these run out.
        if (SelectHintCards() != 0) {
            ClearUnit(hintUnit_);
            return;
        }
    }
    // No hint to continue from, or both searches are exhausted: start again from the unit on the
    // table. If even that cannot be beaten the hint becomes a pass, with OnPass making its own
    // checks.
    if (!raiseFound(table.unit)) {
        OnPass();
    }
}

int CSKMainGame::SelectHintCards() {
    OwnCards own = ReadOwnCards(*this);
    SceneSearch search(*this);
    skhand::SkHintUnits hints{hintUnit_, groupHintUnit_};
    if (!skhand::SelectHintCards(own.hand, TableUnit(), search, hints)) {
        return 0;
    }
    // Only the clean unit is kept, so the next press goes on from it; hintUnit_ belongs to OnHint
    // and NextHint. When nothing is found, neither unit nor the sprites change.
    groupHintUnit_ = hints.clean;
    WriteOwnCards(own);
    UpdateThrowButton();
    PlaySound(kHitCardSound, kPlayOnce, nullptr);
    return 1;
}

void CSKMainGame::NextHint() {
    const skhand::SkTableUnit table = TableUnit();
    if (table.FreeLead()) {
        return;
    }
    LowerRaisedCards();
    OwnCards own = ReadOwnCards(*this);
    SceneSearch search(*this);
    skhand::SkHintUnits hints{hintUnit_, groupHintUnit_};
    // Takes over only the hint unit and leaves groupHintUnit_ alone. Unlike OnHint it never passes
    // when nothing is found.
    if (skhand::NextHint(own.hand, table, search, hints)) {
        hintUnit_ = hints.hint;
        WriteOwnCards(own);
    }
    // Needed on failure too, because the cards were lowered above and the button must follow.
    UpdateThrowButton();
}

// ---- requests ----

namespace {

skturn::SkSeat SeatOf(CSKGameWinApp& app) {
    // Filled by position, so the order user, room, table, chair has to match the members of
    // SkSeat.
    return {app.GetUserID(), app.GetRoomID(), app.GetTableNO(), app.GetChairNO()};
}

CSKGameConnect* ConnectionOf(CSKGameWinApp* app) {
    // Gives null for a missing app, no connection or a connection of another type, so callers need
    // just one test.
    return app != nullptr ? dynamic_cast<CSKGameConnect*>(app->GetGameConnect()) : nullptr;
}

bool TakesInput(CQoStandButton* button) {
    return button != nullptr && button->IsShown() && button->IsInputEnabled();
}

}  // namespace

void CSKMainGame::OnThrow() {
    // The right mouse button leads here as well, so the button's state is checked here and not
    // left to the button itself.
    if (IsLooker(*this) || !TakesInput(throwButton_)) {
        return;
    }
    const std::vector<int32_t> ids = ReadOwnCards(*this).hand.RaisedCardIds();
    if (ids.empty()) {
        return;
    }
    HideTurnButtons();
    ValidateAndThrow(ids.data(), int32_t(ids.size()));
}

uint32_t CSKMainGame::ValidateAndThrow(const int32_t* ids, int32_t count) {
    CSKGameWinApp* app = GetApp();
    CSKGameConnect* connection = ConnectionOf(app);
    _tagCARDS_UNIT unit;
    bool beats = false;
    if (app == nullptr ||
        !skhand::SkReadThrow(app->GetChairNO(), IdsOf(ids, count), TableUnit(), unit, beats)) {
        return kReplyCallFailed;
    }
    if (connection == nullptr) {
        return kReplyCallFailed;
    }
    const _tagCARDS_THROW record =
        skturn::BuildThrowRequest(SeatOf(*app), PrevChair(app->GetChairNO()), unit);
    std::string text;
    // Returns whatever the connection reports; text only has to live for the length of the call
    // and is dropped afterwards.
    return connection->ThrowCards(text, record);
}

void CSKMainGame::OnPass() {
    if (IsLooker(*this) || !TakesInput(passButton_)) {
        return;
    }
    // A pass only answers a unit on the table during the own turn; a stale
    // timed pass of a turn gone by sends nothing.
    CSKGameWinApp* app = GetApp();
    const skhand::SkTableUnit table = TableUnit();
    if (app == nullptr || table.FreeLead() || !IsOwnTurn()) {
        return;
    }
    // Stops the timer so that it cannot pass a second time after this one.
    CancelTimedPass();
    HideTurnButtons();
    // From here on the local state has changed whether or not a connection is found: timer
    // stopped, buttons hidden, cards down.
    LowerRaisedCards();
    if (CSKGameConnect* connection = ConnectionOf(app)) {
        // The body names the chair whose unit is being passed on, taken from the table state read
        // before anything was changed.
        const auto body = skturn::BuildPassBody(SeatOf(*app), table.chair);
        std::string text;
        connection->PassCards(text, body.data());
    }
}

void CSKMainGame::OnBidButton(int32_t flag, int32_t value) {
    // Without a connection the bid is dropped silently, and the buttons are left as they are.
    if (CSKGameConnect* connection = ConnectionOf(GetApp())) {
        connection->SendRequest221070(flag, value);
    }
}
