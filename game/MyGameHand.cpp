// The dig-pit scene's own hand: the hint button and the automatic action's
// hint over the scene's two hint units, the completion of the player's
// choice, the drag selection, the lead fallback and the sort modes. Each runs
// the game's hand logic (HintCycle.h, SelectionCompletion.h, HandChoice.h,
// HandSort.h) on a copy of the own in-hand sprites and copies the changes
// back, so the card-game scene's mouse and button handling reach the game's
// rules and not the card-game layer's.
#include <vector>

#include "game/HandChoice.h"
#include "game/HandSort.h"
#include "game/HintCycle.h"
#include "game/MyCard.h"
#include "game/MyGame.h"
#include "game/SelectionCompletion.h"
#include "table/common/dume/RulesTable.h"

using namespace Lumarex;

namespace {

const char* const kHitCardSound = "Snd_HitCard";

}  // namespace

HintBuffers CMyGame::SceneHints() const {
    HintBuffers hints;
    hints.general = hintUnit_;
    hints.clean = groupHintUnit_;
    return hints;
}

void CMyGame::KeepHints(const HintBuffers& hints) {
    hintUnit_ = hints.general;
    groupHintUnit_ = hints.clean;
}

void CMyGame::OnHint() {
    if (IsLooker()) {
        return;
    }
    OwnHand hand = CopyOwnHand();
    HintBuffers hints = SceneHints();
    const HintOutcome outcome = ::OnHint(hand, MakeTurnView(), DumeRulesTable(), hints);
    KeepHints(hints);
    switch (outcome) {
        case HintOutcome::kNothing:
            return;
        case HintOutcome::kRaised:
            CopyRaisedBack(hand);
            UpdateThrowButton();
            PlaySound(kHitCardSound);
            return;
        case HintOutcome::kPass:
            CopyRaisedBack(hand);
            OnPass();
            return;
    }
}

int CMyGame::SelectHintCards() {
    if (IsLooker()) {
        return 0;
    }
    OwnHand hand = CopyOwnHand();
    HintBuffers hints = SceneHints();
    if (!::SelectHintCards(hand, MakeTurnView(), DumeRulesTable(), hints)) {
        return 0;
    }
    KeepHints(hints);
    CopyRaisedBack(hand);
    UpdateThrowButton();
    PlaySound(kHitCardSound);
    return 1;
}

void CMyGame::NextHint() {
    const TurnView view = MakeTurnView();
    if (IsLooker() || view.TableClear()) {
        return;
    }
    OwnHand hand = CopyOwnHand();
    HintBuffers hints = SceneHints();
    ::NextHint(hand, view, DumeRulesTable(), hints);
    KeepHints(hints);
    CopyRaisedBack(hand);
    UpdateThrowButton();
}

int CMyGame::AutoSelectCombination() {
    if (IsLooker()) {
        return 0;
    }
    OwnHand hand = CopyOwnHand();
    const int32_t changed = ::AutoSelectCombination(hand, MakeTurnView(), DumeRulesTable());
    if (changed != 0) {
        CopyRaisedBack(hand);
        UpdateThrowButton();
    }
    return changed;
}

void CMyGame::ApplyDragSelection() {
    if (IsLooker()) {
        return;
    }
    OwnHand hand = CopyOwnHand();
    ::ApplyDragSelection(hand, MakeTurnView(), DumeRulesTable());
    // Cards the drag raised keep the time of their raise (the hover look waits).
    CopyRaisedBack(hand, true);
    PlaySound(kHitCardSound);
    UpdateThrowButton();
}

void CMyGame::FindBestRank() {
    OwnHand hand = CopyOwnHand();
    ::FindBestRank(hand);
    CopyRaisedBack(hand);
}

void CMyGame::SortHandCards(int32_t mode) {
    // Every own in-hand sprite takes part, one without an id with key 0.
    std::vector<CMyCard*> sprites;
    std::vector<HandCard> cards;
    for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
        CMyCard* card = GetMyCard(i);
        if (card == nullptr || card->GetState() != Lumarex::kCardInHand ||
            card->GetOwnerView() != 0) {
            continue;
        }
        sprites.push_back(card);
        cards.push_back(HandCard{card->GetCardId(), card->GetHandIndex(), card->IsRaised(),
                                 card->HasDragMark()});
    }
    if (sprites.empty()) {
        return;
    }
    OwnHand hand(std::move(cards));
    ::SortHandCards(hand, mode);
    // The card places itself by its hand position: the hand is re-stacked
    // from its leftmost place with the own hand's step.
    for (size_t i = 0; i < sprites.size(); ++i) {
        sprites[i]->SetHandIndex(hand.Cards()[i].position);
        sprites[i]->ApplySkin();
    }
}
