// A running hand rebuilt from the table state after a table snapshot or a
// rejoin: every card from its entry, then the phase of the status word.
#include "game/ChatLines.h"
#include "game/GameInfoEx.h"
#include "game/HandRebuild.h"
#include "game/MyCard.h"
#include "game/MyGame.h"
#include "game/MyPlayer.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoStandButton.h"

using namespace Lumarex;

namespace {

constexpr uint32_t kGameMessageRejoined = 19840325;

}  // namespace

void CMyGame::OnEnterTablePlaying() {
    CSKMainGame::OnEnterTablePlaying();  // binds the boards, then RefreshGameView
}

// The sprite is reset first, so an entry that is not placed leaves no id, owner or position of an
// earlier card behind. A placed entry is filled in completely before ApplySkin, which therefore
// runs once, on the final state, in both cases. The entry names a table chair; ChairToView turns
// it into the seat on this screen.
void CMyGame::ApplyRebuiltCard(int32_t index, const RebuiltCard& rebuilt) {
    CMyCard* card = GetMyCard(index);
    if (card == nullptr) {
        return;
    }
    card->ResetCard();
    if (rebuilt.placed) {
        card->SetCardId(rebuilt.id);
        card->SetFaceShown(rebuilt.faceUp);
        card->SetState(rebuilt.state);
        card->SetOwnerChair(rebuilt.chair);
        card->SetOwnerView(ChairToView(rebuilt.chair));
        card->SetHandIndex(rebuilt.position);
        card->SetHandCount(rebuilt.count);
    }
    card->ApplySkin();
}

// PlanRebuild makes the decisions and this method carries them out in a fixed order. It can run
// again on a scene already in use, so it also resets what an earlier state left. Without the
// application, the game info or the table nothing is touched.
void CMyGame::RefreshGameView() {
    CGameWinApp* app = GetGameWinApp();
    CGameInfoEx* info = GetGameInfoEx();
    _tagGAME_TABLE_INFO* table = TableInfo();
    if (app == nullptr || info == nullptr || table == nullptr) {
        return;
    }
    const bool looker = IsLooker();
    const RebuildPlan plan = PlanRebuild(*table, info->GetDoubleConfig(), OwnChair(), looker);
    // The seats the hand is played by, and the doubles chosen, which the
    // info box's multiple counts.
    for (int32_t chair = 0; chair < kDigPitChairs; ++chair) {
        if (plan.seated[chair]) {
            BindBoard(chair);
        }
        // A factor of zero or less leaves the stored one alone. This has to come before
        // ShowGameInfoBox, because FillResultView reads the factors back from the same config.
        if (plan.doubleFactors[chair] > 0) {
            info->DoubleConfig().nDoubleFactor[chair] = plan.doubleFactors[chair];
        }
    }
    // 1-2.
    for (int32_t view = 0; view < kDigPitChairs; ++view) {
        // GetBoard takes a view and BoardOfChair a table chair; either loop reaches the three
        // seats, but the two indexes must not be mixed.
        if (CGamePlayer* board = GetBoard(view)) {
            board->HideDetail();
        }
    }
    // A looker holds no seat, so nothing is announced for one. A negative count means the plan has
    // none, and the stored count stays.
    if (!looker) {
        SendGameMessage(kGameMessageRejoined, 0, nullptr, false);
        if (plan.forceQuitCount >= 0) {
            info->SetForceQuitCount(plan.forceQuitCount);
        }
    }
    // 3-4. The cards, the hands and the bomb counts.
    for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
        // All sprites get their new owner and index before the first LayoutHand, which would
        // otherwise arrange a mix of old and new cards.
        ApplyRebuiltCard(i, RebuildCardEntry(table->cards[i]));
    }
    for (int32_t chair = 0; chair < kDigPitChairs; ++chair) {
        LayoutHand(chair);
        if (CMyPlayer* board = BoardOfChair(chair)) {
            board->ShowBombCount(table->chairs[chair].nBombs);
        }
    }
    // 5.
    ShowTimedTip();
    SortHandCards(sortMode_);
    OnTurnChange(1);
    if (bottomFrame_ != nullptr) {
        bottomFrame_->Show();
        bottomFrame_->Update();
    }
    ShowGameInfoBox();
    // 6. By the status word.
    phase_ = plan.phase;
    // A phase without a case here gets no clock and no buttons, only the steps after the switch.
    switch (plan.phase) {
        case kPhaseBid:
            MoveClockToChair(plan.clockChair, plan.clockSeconds);
            ShowBidButtons(true);
            ShowBottomCards(nullptr, false);
            break;
        case kPhaseBlackDig:
            MoveClockToChair(plan.clockChair, plan.clockSeconds);
            if (plan.showBlackDigButtons) {
                ShowButton(blackDigButton_, true);
                ShowButton(giveUpButton_, true);
            } else {
                ShowBlackDigWait();
            }
            // The frame was shown above for every phase, so this one has to take it away again.
            if (bottomFrame_ != nullptr) {
                bottomFrame_->Hide();
                bottomFrame_->Update();
            }
            break;
        case kPhaseDouble:
        case kPhasePlay:
            SetResultWord194(plan.bottomMultiple);
            if (plan.phase == kPhaseDouble) {
                // The clock stands at the own board; chair 0 only names it.
                MoveClockToChair(0, plan.clockSeconds);
                ShowDoubleButtons();
            } else {
                MoveClockToChair(plan.clockChair, plan.clockSeconds);
                OnMyTurn();
            }
            // This comes before RefreshInfo, since the banker's board asks the scene whether the
            // banker is known when it picks its plate frame.
            bankerKnown_ = 1;
            ShowBottomCards(plan.bottomCards, true);
            if (CMyPlayer* banker = BoardOfChair(plan.banker)) {
                banker->RefreshInfo();
                banker->ShowBidShovel(false, 0);
            }
            for (int32_t chair = 0; chair < kDigPitChairs; ++chair) {
                if (CMyPlayer* board = BoardOfChair(chair)) {
                    // Every chair is passed on, not just those that doubled: 2 and 4 show an icon
                    // and other values hide it, so an old icon cannot stay.
                    board->ShowDoubleIcon(plan.doubleFactors[chair]);
                }
            }
            if (IsChairIndex(plan.banker)) {
                ChatLine(RebuildBankerLine(NameOfChair(plan.banker), plan.bidScore));
            }
            break;
    }
    // 7-8.
    for (int32_t chair = 0; chair < kDigPitChairs; ++chair) {
        if (plan.offline[chair]) {
            if (CGamePlayer* board = BoardOfChair(chair)) {
                board->ShowOffline(1);
            }
        }
    }
    app->RefreshAdvertBar();
}
