// The deal, the turn clock and play: throws, passes, their displays,
// bombs, voices and effects.
#include <algorithm>

#include "engine/BITObject.h"
#include "game/AutoPlay.h"
#include "game/ChatLines.h"
#include "game/DealAndClock.h"
#include "game/GameInfoEx.h"
#include "game/GameRequest.h"
#include "game/HandSearch.h"
#include "game/MyCard.h"
#include "game/MyGame.h"
#include "game/MyPlayer.h"
#include "game/OwnHand.h"
#include "game/QoCardMaster.h"
#include "game/ServerCardIds.h"
#include "game/ThrowRules.h"
#include "game/ThrowSounds.h"
#include "gameframe/SkRequestBodies.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameWinApp.h"
#include "table/CardRules.h"
#include "table/common/dume/RulesTable.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"

using namespace Lumarex;

namespace {

constexpr uint32_t kGameMessageOffline = 19840327;
constexpr uint32_t kPassLabelKind = 0x20000000;
constexpr uint32_t kClockTickMs = 1000;
// Stands for a face-down card in the card master only; a hidden hand's sprites are looked up by -1
// instead.
constexpr int32_t kHiddenCardId = 99999999;

}  // namespace

// ---- the round ----

void CMyGame::ResetChairRecords() {
    _tagGAME_TABLE_INFO* table = TableInfo();
    if (table == nullptr) {
        return;
    }
    for (GameChairBlock& chair : table->chairs) {
        chair.nCardsLeft = 0;
        chair.nBombs = 0;
    }
    // -1 marks a clear table: OnCardsThrown tests for it to tell a lead from an answer, and
    // OnPlayerPass writes it again when the table is cleared.
    table->nLastThrowChair = -1;
    table->nLevelRank = 1;
    table->nBombCount = 0;
    table->nBlackDigFactor = 0;
}

void CMyGame::ResetRound() {
    // Puts sprites, boards, chair records and hint state back to the start of a hand. It must run
    // before StartDeal, because a deal without steps goes straight to OnCardsDealt and starts the
    // clock, which a later reset would stop again.
    chairCount_ = kDigPitChairs;
    dragAnchor_ = -1;
    dealStep_ = 0;
    raisedCount_ = 0;
    ClearHintIndex();
    extraCounter_ = 0;
    ClearHintUnits();
    for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
        if (CMyCard* card = GetMyCard(i)) {
            card->ResetCard();
            card->SetHandIndex(i);
            card->SetBottomMark(0);
            card->ApplySkin();
        }
    }
    for (int32_t i = 0; i < kBottomCards; ++i) {
        if (CMyCard* card = bottomCards_[size_t(i)]) {
            card->ResetCard();
            card->SetHandIndex(i);
        }
    }
    for (int32_t view = 0; view < kDigPitChairs; ++view) {
        if (CGamePlayer* board = GetBoard(view)) {
            board->ClearMark();
        }
    }
    ResetChairRecords();
    if (clockRepeat_ != 0) {
        StopEvent(clockRepeat_);
        clockRepeat_ = 0;
    }
    cardViewGranted_ = false;
}

void CMyGame::OnRoundStart() {
    for (int32_t view = 0; view < kDigPitChairs; ++view) {
        if (CGamePlayer* board = GetBoard(view)) {
            board->HideDetail();
            board->ShowAutoPlay(0);
        }
    }
    const GameTableState* start = StartData();
    // Whatever their names suggest, nTurnSeconds is tested here as a yes/no mark and nBlackDigTime
    // is read as a chair number, so it is range-checked before it names a player.
    if (start != nullptr && start->nTurnSeconds == 1) {
        ReleaseMarkers();
        const int32_t chair = start->nBlackDigTime;
        if (IsChairIndex(chair)) {
            ChatLine(NoBidLine(NameOfChair(chair)));
            ShowBidMarker(chair, true, 0, true);
        }
    }
    OnCommand53();
    HideTurnButtons();
    OnTurnChange(0);
    ResetRound();
    ShowGameInfoBox();
    HideWaitSolo();
    StartDeal();
    SetAutoPlayOnForTest();
}

// ---- the deal ----

void CMyGame::StartDeal() {
    if (bottomFrame_ != nullptr) {
        bottomFrame_->Show();
        bottomFrame_->Update();
    }
    ShowBottomCards(nullptr, true);
    dealStep_ = 0;
    const GameTableState* start = StartData();
    const int32_t steps = start != nullptr ? DealtCount(*start) : 0;
    // An empty deal still has to be finished, or the clock and the turn would not start. Otherwise
    // the repeat sends the SK_EVT_111 events that OnEvent111 handles.
    if (steps <= 0) {
        OnCardsDealt();
        return;
    }
    const GameEvent step = MakeGameEvent(GetId(), SK_EVT_111);
    AnimRepeat(kDealStepMs, steps, &step);
}

void CMyGame::OnEvent111() {
    // Deals one card to every chair per step; DealStepCard names the sprite, its place, its id and
    // whether it lies face up. dealStep_ counts the finished steps: with 16 steps, s runs from 0
    // to 15, and the step that brings the count to 16 calls OnCardsDealt.
    const GameTableState* start = StartData();
    if (start == nullptr) {
        return;
    }
    const int32_t steps = DealtCount(*start);
    const int32_t s = dealStep_;
    if (s >= steps) {
        return;  // a repeat that outlived its hand
    }
    if (DealStepPlaysSound(s)) {
        PlaySound("Snd_DealCard");
    }
    const int32_t players = kDigPitChairs;
    for (int32_t chair = 0; chair < players; ++chair) {
        const DealtCard dealt = DealStepCard(*start, s, chair, players, OwnChair(), IsLooker());
        CMyCard* card = GetMyCard(dealt.sprite);
        if (card == nullptr) {
            continue;
        }
        card->SetOwnerChair(chair);
        card->SetOwnerView(ChairToView(chair));
        card->SetState(Lumarex::kCardInHand);
        card->SetHandIndex(dealt.position);
        card->SetHandCount(dealt.count);
        card->SetFaceShown(dealt.faceUp);
        card->SetCardId(dealt.id);
        card->ApplySkin();
        LayoutHand(chair);
    }
    SortHandCards(sortMode_);
    dealStep_ = s + 1;
    if (dealStep_ == steps) {
        OnCardsDealt();
    }
}

void CMyGame::RefreshCardMasterAfterDeal() {
    if (cardMaster_ == nullptr) {
        return;
    }
    cardMaster_->Reset();
    for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
        CMyCard* card = GetMyCard(i);
        if (card == nullptr || card->GetState() != Lumarex::kCardInHand) {
            continue;
        }
        // For a looker, view 0 is somebody else's seat, so its cards are filed by chair like the
        // others. Face-down cards go in as kHiddenCardId, so they are counted without being named.
        if (card->GetOwnerView() == 0 && !IsLooker()) {
            cardMaster_->AddCard(card->GetCardId());
        } else {
            cardMaster_->AddPlayerCard(card->GetOwnerChair(),
                                       card->IsFaceShown() ? card->GetCardId() : kHiddenCardId);
        }
    }
    if (cardMaster_->IsShown()) {
        cardMaster_->Draw();
    }
    if (!IsLooker()) {
        ToggleCardMaster();
    }
}

void CMyGame::OnCardsDealt() {
    // Closes the deal, after the last step or an empty one. It starts the clock tick; nPhase then
    // decides whether the own turn goes to doubling or play, or is offered the bid buttons.
    CGameInfoEx* info = GetGameInfoEx();
    GameTableState* start = StartData();
    if (info == nullptr || start == nullptr) {
        return;
    }
    if (autoPlay_ != 0) {
        if (CGamePlayer* own = GetBoard(0)) {
            own->ShowAutoPlay(1);
        }
    }
    ShowTimedTip();
    const bool taken = start->nPhase == kBlackDigTaken;
    if (taken) {
        ShowBottomCards(start->nBottomCards, true);
        JoinBottomCardsToBanker(start->nBankerChair, start->nBottomCards);
        if (CMyPlayer* board = BoardOfChair(start->nBankerChair)) {
            board->ShowBidShovel(false, 0);
        }
    }
    const bool doubling = (Status() & kStatusDoubling) != 0;
    if (IsOwnTurn()) {
        if (taken) {
            ShowBidButtons(false);
            if (doubling) {
                phase_ = kPhaseDouble;
                ShowDoubleButtons();
            } else {
                phase_ = kPhasePlay;
                OnMyTurn();
            }
        } else {
            ShowBidButtons(true);
        }
    }
    MoveClockToChair(info->GetCurrentChair(),
                     doubling ? info->GetDoubleConfig().nDoubleSeconds : start->nAuctionTime);
    OnTurnChange(1);
    PlaySound("Snd_DealOver");
    autoPlayTicks_ = 0;
    RefreshCardMasterAfterDeal();
}

// ---- the clock ----

void CMyGame::MoveClockToChair(int32_t chair, int32_t seconds) {
    // Makes chair the current one: opens the turn for an answer, sets and places the digits,
    // clears the passed chairs' cards during play and marks the board. OnCardsThrown and
    // OnPlayerPass call OnMyTurn after it, since that depends on the turn set up here.
    CGameInfoEx* info = GetGameInfoEx();
    _tagGAME_TABLE_INFO* table = TableInfo();
    // The chair indexes the chair records and names the board the clock
    // stands at; doubling puts the clock at the own board with chair 0.
    if (info == nullptr || table == nullptr || !IsChairIndex(chair)) {
        return;
    }
    // The turn moves on: a pass timed for the turn before is void, and the
    // new turn has not been answered yet.
    CancelTimedPass();
    ++turnSerial_;
    turnAnswered_ = false;
    // A negative time moves the turn but leaves the digits and the automatic play count as they
    // are.
    if (seconds >= 0) {
        autoPlayTicks_ = 0;
        autoPlayTickLimit_ = kDigPitAutoPlayTickLimit;
        if (clockDigits_ != nullptr) {
            clockDigits_->SetValue(seconds);
        }
    }
    const uint32_t status = Status();
    const ClockPlace place = ClockPlaceFor(status, chair, table->nLastThrowChair);
    CGamePlayer* board = place.ownBoard ? GetBoard(0) : BoardOfChair(chair);
    if (board != nullptr && clockDigits_ != nullptr) {
        IntPoint point;
        board->GetAnchorPoint(point, place.kind);
        clockDigits_->MoveTo(point.x, point.y);
        clockDigits_->Update();
    }
    if ((status & kStatusThrowing) != 0) {
        // The walk starts at the chair the clock is leaving, so it has to read GetCurrentChair
        // before SetCurrentChair below; in the other order both ends would be the same chair.
        for (const int32_t passed : ClockWalk(info->GetCurrentChair(), chair)) {
            ClearThrownCards(passed);
            // A still "不出" of the round before would otherwise stand beside
            // the chair's next cards until the hand ends; markers still
            // counting their ticks stay.
            if (CMyPlayer* passedBoard = BoardOfChair(passed)) {
                passedBoard->HideStatusSprite();
            }
        }
    }
    table->chairs[chair].nTimeWord = seconds;
    info->SetCurrentChair(chair);
    for (int32_t c = 0; c < kDigPitChairs; ++c) {
        if (CGamePlayer* each = BoardOfChair(c)) {
            each->SetMarkObject(c == chair ? 1 : 0);
        }
    }
}

void CMyGame::ShowTimedTip() {
    // The running tick is stopped first: two repeats side by side would each take one off the
    // digits, and the clock would run at double speed.
    if (clockRepeat_ != 0) {
        StopEvent(clockRepeat_);
    }
    const GameEvent tick = MakeGameEvent(GetId(), SK_CMD_CLOCK_TICK);
    clockRepeat_ = AnimRepeat(kClockTickMs, -1, &tick);
    if (clockDigits_ != nullptr) {
        clockDigits_->Show();
        clockDigits_->Update();
    }
    SetAutoPlayLook(false);
    if (CGamePlayer* own = GetBoard(0)) {
        own->ShowAutoPlay(0);
    }
}

void CMyGame::OnClockTick() {
    // Drives the turn clock. Digits set to 2 go to 1 and 0 on two ticks; the third tick finds 0
    // and calls DoAutoPlay. With a negative value nothing is counted or played, and only the
    // status markers are released.
    CGameInfoEx* info = GetGameInfoEx();
    if (clockDigits_ == nullptr || info == nullptr) {
        return;
    }
    if (ConnectionGone()) {
        // Nothing more can reach the server: the clock, automatic play and
        // the turn buttons stop instead of sending into the closed
        // connection until the lost-connection board ends the game.
        OnCommand53();
        HideTurnButtons();
        return;
    }
    const int32_t value = clockDigits_->GetValue();
    const int32_t current = info->GetCurrentChair();
    if (value >= 1) {
        expiredTicks_ = 0;
        clockDigits_->SetValue(value - 1);
        clockDigits_->Update();
        if (autoPlay_ != 0 && !IsLooker()) {
            OnOwnTurnTick();
        }
        CGamePlayer* board = BoardOfChair(current);
        if (current != OwnChair() && board != nullptr && board->IsOffline() != 0) {
            SendGameMessage(kGameMessageOffline, 0, nullptr, false);
        }
    } else if (value == 0) {
        // One automatic answer per expiry: expiredTicks_ grows with each tick at zero and goes
        // back to 0 when a tick finds time on the clock again.
        if (expiredTicks_ == 0) {
            DoAutoPlay();
        }
        ++expiredTicks_;
        // True at 3, 13, 23 and so on: the message first goes out on the third tick at zero and
        // then every ten ticks.
        if (expiredTicks_ % 10 == 3) {
            SendGameMessage(kGameMessageOffline, 0, nullptr, false);
        }
    }
    for (int32_t view = 0; view < kDigPitChairs; ++view) {
        if (CMyPlayer* board = GetMyBoard(view)) {
            board->ReleaseStatusSprite();
        }
    }
}

void CMyGame::OnOwnTurnTick() {
    if (!IsOwnTurn()) {
        return;
    }
    // With a limit of 2 the first tick counts 1 and waits; the second reaches 2, sets the count
    // back and plays. If the turn is still open the count starts over, while an answered turn
    // makes DoAutoPlay return at once.
    ++autoPlayTicks_;
    if (autoPlayTicks_ >= int32_t(autoPlayTickLimit_)) {
        autoPlayTicks_ = 0;
        DoAutoPlay();
    }
}

// ---- the own turn ----

void CMyGame::HideTurnButtons() {
    CancelTimedPass();  // the turn is being answered
    HideButton(passButton_);
    HideButton(throwButton_);
    HideButton(hintButton_);
    if (blackDigButton_ != nullptr && blackDigButton_->IsShown()) {
        HideButton(blackDigButton_);
        HideButton(giveUpButton_);
    }
    HideButton(doubleButton_);
    HideButton(superDoubleButton_);
    HideButton(noDoubleButton_);
}

TurnView CMyGame::MakeTurnView() {
    // Takes a snapshot for the game's rule functions. It does not follow later changes, so callers
    // build a new one when they need it. Without start data or a table record the matching fields
    // keep TurnView's defaults.
    TurnView view;
    view.ownChair = OwnChair();
    if (const GameTableState* start = StartData()) {
        view.bankerChair = start->nBankerChair;
    }
    if (const _tagGAME_TABLE_INFO* table = TableInfo()) {
        view.lastThrower = table->nLastThrowChair;
        view.tableUnit = table->unitOnTable;
    }
    for (int32_t chair = 0; chair < kDigPitChairs; ++chair) {
        view.handCounts[chair] = CountCards(chair, Lumarex::kCardInHand);
    }
    if (CGameWinApp* app = GetGameWinApp()) {
        view.roomOptionA = int32_t(app->GetRoomOptions());
    }
    return view;
}

std::vector<int32_t> CMyGame::RaisedOwnCards() {
    std::vector<int32_t> ids;
    // Ids come out in sprite order, not in hand order, and the list stops at kUnitCardSlots. A
    // sprite with id -1 has no known card to send and is passed over.
    for (int32_t i = 0; i < kDigPitCardSprites && ids.size() < size_t(kUnitCardSlots); ++i) {
        CMyCard* card = GetMyCard(i);
        if (card != nullptr && card->GetState() == Lumarex::kCardInHand &&
            card->GetOwnerView() == 0 && card->IsRaised() && card->GetCardId() != -1) {
            ids.push_back(card->GetCardId());
        }
    }
    return ids;
}

void CMyGame::OnMyTurn() {
    // A replay plays the recorded turns: the own turn offers nothing.
    CGameWinApp* app = GetGameWinApp();
    if (!IsOwnTurn() || (app != nullptr && app->GetReplayMode() != 0)) {
        return;
    }
    FlashWindow();
    ShowButton(throwButton_, false);
    const TurnView view = MakeTurnView();
    // The own lead: there is nothing to beat, so pass and hint are hidden and disabled and the
    // search below is skipped.
    if (view.TableClear()) {
        HideButton(passButton_);
        HideButton(hintButton_);
        UpdateThrowButton();
        ClearThrownCards(-1);
        if (passButton_ != nullptr) {
            passButton_->Enable(false);
        }
        if (hintButton_ != nullptr) {
            hintButton_->Enable(false);
        }
        LayoutTurnButtons();
        return;
    }
    ShowButton(passButton_, true);
    ShowButton(hintButton_, true);  // the row's layout hides it without LikeReMaind
    UpdateThrowButton();
    std::vector<CardId> hand = CopyOwnHand().HandCardIds();
    // Cuts a hand longer than kDumeHandCards; the min keeps resize from padding a shorter one with
    // zero ids.
    hand.resize(std::min(hand.size(), size_t(kDumeHandCards)));
    const int32_t count = int32_t(hand.size());
    int32_t found[kUnitCardSlots];
    _tagCARDS_UNIT unit{};
    const bool beatable = AnalyseHand(hand.data(), count, found, kUnitCardSlots, view.tableUnit,
                                      unit, kDumeCardKinds, 0) != 0;
    if (!beatable) {
        if (AutoPassApplies(view, count)) {
            // Armed for this turn only: it is void once the turn moves on.
            const GameEvent pass = MakeGameEvent(GetId(), SK_CMD_TIMED_PASS);
            timedPass_.Arm(turnSerial_, AnimWait(kAutoPassDelayMs, &pass));
        }
        ShowPassTip();
    }
    ClearHintUnits();
    ShowButton(passButton_, true);
    if (hintButton_ != nullptr && hintButton_->IsShown()) {
        hintButton_->Enable(true);
    }
    LayoutTurnButtons();
}

void CMyGame::UpdateThrowButton() {
    if (IsLooker() || throwButton_ == nullptr) {
        return;
    }
    const std::vector<int32_t> raised = RaisedOwnCards();
    raisedCount_ = int32_t(raised.size());
    // Switched off first and on again only if the raised cards pass ThrowButtonEnabled, so the
    // button cannot stay on from an earlier selection.
    throwButton_->Enable(false);
    if (raised.empty()) {
        ClearHintIndex();
        throwButton_->Update();
        return;
    }
    CGameTable& rules = DumeRulesTable();
    throwButton_->Enable(ThrowButtonEnabled(rules, MakeTurnView(), raised));
    throwButton_->Update();
}

int CMyGame::AnalyseHand(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                         _tagCARDS_UNIT beat, _tagCARDS_UNIT& out, int32_t kinds, int32_t flag) {
    // The leading :: is needed: inside the class the plain name finds this member, whose
    // parameters do not fit, and name lookup stops there.
    return ::AnalyseHand(DumeRulesTable(), MakeTurnView().roomOptionA, ids, count, outIds,
                         outCapacity, beat, out, kinds, flag);
}

int CMyGame::AnalyseHand2(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                          _tagCARDS_UNIT beat, _tagCARDS_UNIT& out, int32_t kinds, int32_t flag) {
    return ::AnalyseHand2(DumeRulesTable(), MakeTurnView().roomOptionA, ids, count, outIds,
                          outCapacity, beat, out, kinds, flag);
}

void CMyGame::OnThrow() {
    if (IsLooker() || !ButtonUsable(throwButton_)) {
        return;
    }
    const std::vector<int32_t> raised = RaisedOwnCards();
    if (raised.empty()) {
        return;
    }
    HideTurnButtons();
    ValidateAndThrow(raised.data(), int32_t(raised.size()));
}

uint32_t CMyGame::ValidateAndThrow(const int32_t* ids, int32_t count) {
    // Turns loose ids into a unit the rules accept and sends it. An empty list or an unfit choice
    // returns kReplyCallFailed before NoteTurnRequest, so the turn stays open and DoAutoPlay can
    // still pass. The same code coming back from the send does close the turn.
    if (ids == nullptr || count <= 0) {
        return kReplyCallFailed;
    }
    _tagCARDS_UNIT unit{};
    CGameTable& rules = DumeRulesTable();
    if (!ChooseThrowUnit(rules, MakeTurnView(), std::vector<int32_t>(ids, ids + count), unit)) {
        return kReplyCallFailed;
    }
    const uint32_t result = SendThrowRequest(unit, FollowingChair(OwnChair()));
    NoteTurnRequest(result);
    return result;
}

void CMyGame::NoteTurnRequest(uint32_t result) {
    // Once set, the flag stays set until MoveClockToChair opens the next turn. Results other than
    // these two leave it as it was, so another answer can still be sent.
    turnAnswered_ = turnAnswered_ || result == kReplySuccess || result == kReplyCallFailed;
}

void CMyGame::OnPass() {
    // turnAnswered_ stops a second pass for the same turn, which matters because the hint button,
    // automatic play and a failed automatic throw can all end here.
    if (IsLooker() || turnAnswered_) {
        return;
    }
    HideTurnButtons();
    LowerRaisedCards();
    const _tagGAME_TABLE_INFO* table = TableInfo();
    NoteTurnRequest(SendPassRequest(table != nullptr ? table->nLastThrowChair : -1));
}

void CMyGame::DoAutoPlay() {
    // Answers the turn when the clock runs out or the own-turn count is full. The free
    // ::DoAutoPlay decides on copies of the hand and hints; the hints are stored back for every
    // outcome, the raised cards only for a throw.
    CGameInfoEx* info = GetGameInfoEx();
    if (info == nullptr || turnAnswered_) {
        return;
    }
    AutoPlayState state;
    state.looker = IsLooker();
    state.currentChair = info->GetCurrentChair();
    state.phase = phase_;
    state.bidScore = info->GetBidScore();
    state.start = StartData();
    state.doubleWaitShown = doubleWait_ != nullptr && doubleWait_->IsShown();
    state.autoPlayOn = autoPlay_ != 0;
    OwnHand hand = CopyOwnHand();
    HintBuffers hints = SceneHints();
    const AutoPlayDecision decision =
        ::DoAutoPlay(state, hand, MakeTurnView(), DumeRulesTable(), hints);
    KeepHints(hints);
    switch (decision.action) {
        case AutoAction::kNone:
            return;
        case AutoAction::kGiveUpBlackDig:
            HideBlackDigWait();
            HideTurnButtons();
            if (CGameWinApp* app = GetGameWinApp()) {
                if (auto* request = dynamic_cast<CGameRequest*>(app->GetGameConnect())) {
                    request->SendBlackDig(0);
                }
            }
            // Closed by hand, as this branch does not go through NoteTurnRequest; later ticks then
            // leave the turn alone until the clock moves on.
            turnAnswered_ = true;
            return;
        case AutoAction::kBid:
            ShowBidButtons(false);
            OnBidButton(0, decision.points);
            return;
        case AutoAction::kNoBid:
            ShowBidButtons(false);
            OnBidButton(1, 0);
            return;
        case AutoAction::kNoDouble:
            HideTurnButtons();
            ShowDoubleWait();
            if (CGameWinApp* app = GetGameWinApp()) {
                if (auto* request = dynamic_cast<CGameRequest*>(app->GetGameConnect())) {
                    request->SendDouble(0, 0);
                }
            }
            turnAnswered_ = true;
            return;
        case AutoAction::kThrow: {
            // A turn lost to the clock asks the server to switch automatic
            // play on; it is on here once the server tells the table.
            if (decision.switchAutoPlayOn && autoPlay_ == 0) {
                OnAutoPlayButton();
            }
            // The ids are read from the sprites, so the raise chosen on the copy has to reach them
            // first. Read earlier, the list would hold the player's own selection.
            CopyRaisedBack(hand);
            const std::vector<int32_t> raised = RaisedOwnCards();
            HideTurnButtons();
            // If the raised cards form no valid unit, the turn is still open and OnPass sends a
            // pass. If the send itself returned kReplyCallFailed, the turn counts as answered and
            // OnPass returns at its first check.
            if (ValidateAndThrow(raised.data(), int32_t(raised.size())) != kReplySuccess) {
                OnPass();
            }
            return;
        }
        case AutoAction::kPass:
            if (decision.switchAutoPlayOn && autoPlay_ == 0) {
                OnAutoPlayButton();
            }
            OnPass();
            return;
    }
}

// ---- throws and passes of every chair ----

void CMyGame::OnCardsThrown(const ThrowNotice& notice) {
    // Applies one chair's throw: records it on the table, turns hand sprites into thrown ones,
    // plays its sound and effect, then moves the clock. Several steps read state that later ones
    // overwrite, so the order matters.
    _tagGAME_TABLE_INFO* table = TableInfo();
    GameTableState* start = StartData();
    if (table == nullptr || start == nullptr || !IsChairIndex(notice.chair)) {
        return;
    }
    if (phase_ <= kPhaseDouble) {
        SkipDoublePhase();
    }
    _tagCARDS_UNIT unit = notice.unit;
    const int32_t count = std::clamp(unit.nCardCount, 0, kUnitCardSlots);
    const int32_t type = unit.nType;
    const bool straight = type == kCardStraight || type == kCardPairStraight ||
                          type == kCardThreeStraight || type == kCardThreePairStraight;
    if (straight && sortMode_ != SK_SORT_SMALL_FIRST && sortMode_ != SK_SORT_COUNT_DESCENDING) {
        // Highest first, value before suit: value 8 suit 1 gives 81 and stands before value 7 suit
        // 3 with 73. The factor works while suits stay below 10. The two excluded sort modes keep
        // the order as received.
        std::stable_sort(unit.nCards, unit.nCards + count, [](int32_t a, int32_t b) {
            return GetCardValue(a, 0) * 10 + GetCardSuit(a) >
                   GetCardValue(b, 0) * 10 + GetCardSuit(b);
        });
    }
    // Read before the next line names the thrower; PlayThrowSound needs to know whether this throw
    // was a lead.
    const bool tableWasClear = table->nLastThrowChair == -1;
    table->nLastThrowChair = notice.chair;
    table->unitOnTable = unit;
    HideTurnButtons();
    // Bottom marks go when the banker throws from a hand still at kDumeHandCards. The count has to
    // be taken here, before the loop below moves the thrown cards out of the hand.
    const bool seesBanker = !IsLooker() || IsSeeingCards() != 0;
    if (notice.chair == start->nBankerChair && seesBanker &&
        CountCards(notice.chair, Lumarex::kCardInHand) == kDumeHandCards) {
        for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
            CMyCard* card = GetMyCard(i);
            if (card != nullptr && card->GetOwnerChair() == notice.chair &&
                card->GetState() == Lumarex::kCardInHand) {
                card->SetBottomMark(0);
            }
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = unit.nCards[i];
        if (id == -1) {
            continue;
        }
        CMyCard* card = dynamic_cast<CMyCard*>(FindHandCard(notice.chair, id));
        if (card == nullptr) {
            // A hidden hand holds backs: any of its in-hand cards takes the id.
            card = dynamic_cast<CMyCard*>(FindHandCard(notice.chair, -1));
        }
        if (card == nullptr) {
            continue;
        }
        card->SetCardId(id);
        card->SetOwnerView(ChairToView(notice.chair));
        card->SetOwnerChair(notice.chair);
        card->SetHandCount(count);
        card->SetHandIndex(i);
        card->SetState(Lumarex::kCardThrown);
        card->SetFaceShown(true);
        card->ApplySkin();
    }
    // The notice is const, so the sorted unit travels in a copy, and sound and effect see the same
    // order as the table.
    Lumarex::ThrowNotice shown = notice;
    shown.unit = unit;
    CountBomb(shown);
    LayoutHand(notice.chair);
    if ((Settings().unLikeTip != 0)) {
        PlayThrowEffect(notice.chair, type, count);
    } else {
        PlayThrowSound(tableWasClear, shown);
        PlayThrowEffect2(shown);
    }
    // Sorting gives the cards left in the own hand new positions after the throw. A looker's seat
    // takes the other branch, as RefreshCardMasterAfterDeal filed its cards by chair too.
    if (notice.chair == OwnChair() && !IsLooker()) {
        SortHandCards(sortMode_);
    } else if (cardMaster_ != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            cardMaster_->RemoveCard(unit.nCards[i]);
            cardMaster_->AddPlayerCard(notice.chair, unit.nCards[i]);
        }
        cardMaster_->DrawPlayerBoard(notice.chair);
    }
    // The clock moves first, because it cancels any timed pass and starts a new turnSerial_. In
    // the other order a pass armed by OnMyTurn would be cancelled at once.
    MoveClockToChair(notice.nextChair, notice.nextSeconds);
    OnMyTurn();
}

void CMyGame::OnPlayerPass(const PassNotice& notice) {
    _tagGAME_TABLE_INFO* table = TableInfo();
    if (table == nullptr) {
        return;
    }
    if (!(Settings().rejectPassSound != 0)) {
        PlaySound("Snd_Pass");
    }
    HideTurnButtons();
    ShowPassLabel(notice.chair, kPassLabelKind);
    if (notice.tableCleared != 0) {
        // Set before OnMyTurn below, whose turn view copies nLastThrowChair: an own turn that
        // follows is then a lead, without pass or hint.
        table->nLastThrowChair = -1;
        ClearThrownCards(-1);
    }
    MoveClockToChair(notice.nextChair, notice.seconds);
    OnMyTurn();
}

void CMyGame::ShowPassLabel(int32_t chair, uint32_t /*kind*/) {
    CMyPlayer* board = BoardOfChair(chair);
    if (board == nullptr) {
        return;
    }
    const IntPoint point = MarkerPointOf(chair, false);
    board->ShowStatusSpriteEx(largeMode_ ? "放大版_不出" : "文字_不出", 0, point.x, point.y);
}

void CMyGame::CountBomb(const ThrowNotice& notice) {
    // The room's bomb option helps decide which types count. The chair's number and the table's
    // total go up together, and each display is refreshed after its increment.
    CGameWinApp* app = GetGameWinApp();
    _tagGAME_TABLE_INFO* table = TableInfo();
    if (app == nullptr || table == nullptr || !IsChairIndex(notice.chair)) {
        return;
    }
    const bool bombOption = (app->GetRoomOptions() & kBombRoomOption) != 0;
    if (!CountsAsBomb(notice.unit.nType, bombOption)) {
        return;
    }
    GameChairBlock& record = table->chairs[notice.chair];
    ++record.nBombs;
    if (CMyPlayer* board = BoardOfChair(notice.chair)) {
        board->ShowBombCount(record.nBombs);
    }
    ++table->nBombCount;
    ShowGameInfoBox();
}

void CMyGame::PlayThrowSound(bool tableWasClear, const ThrowNotice& notice) {
    CGameWinApp* app = GetGameWinApp();
    const bool bombOption = app != nullptr && (app->GetRoomOptions() & kBombRoomOption) != 0;
    // tableWasClear comes from the caller, since by now the table record already names this
    // thrower. An empty voice means there is no spoken line, and the plain throw sound is played.
    const std::string voice = ThrowVoice(notice.unit, tableWasClear, bombOption);
    if (voice.empty()) {
        PlaySound("Snd_Throw");
        return;
    }
    PlayVoice(voice, notice.chair, true);
}

void CMyGame::PlayThrowEffect(int32_t chair, int32_t type, int32_t /*count*/) {
    CGameWinApp* app = GetGameWinApp();
    const bool bombOption = app != nullptr && (app->GetRoomOptions() & kBombRoomOption) != 0;
    PlaySound(ThrowEffectSound(type, bombOption, IsFemale(chair)));
}

void CMyGame::PlayThrowEffect2(const ThrowNotice& notice) {
    if (!IsChairIndex(notice.chair)) {
        return;
    }
    CGameWinApp* app = GetGameWinApp();
    const bool bombOption = app != nullptr && (app->GetRoomOptions() & kBombRoomOption) != 0;
    const ThrowEffect effect =
        ThrowEffectAfterVoice(notice.unit.nType, bombOption, IsFemale(notice.chair));
    CMyPlayer* board = BoardOfChair(notice.chair);
    // The animation needs a board to take its point from; the sound below is played either way.
    if (effect.animation != nullptr && board != nullptr) {
        IntPoint point;
        if (effect.atRocketPoint) {
            board->GetRocketPoint(point);
        } else {
            board->GetBombPoint(point);
        }
        PlayEffectAnimation(effect.animation, point);
    }
    PlaySound(effect.sound);
}

void CMyGame::LayoutPlayerBoards(int32_t chair, int32_t count) {
    const int32_t view = ChairToView(chair);
    if (view != 1 && view != 2) {
        return;
    }
    CGamePlayer* board = GetBoard(view);
    if (board == nullptr) {
        return;
    }
    board->SetRestCardCount(count);
    // The counter hangs on an end card of the hand: with 16 cards, view 1 uses position 0 and view
    // 2 position 15. When no card is found the number is still updated and the counter is not
    // moved.
    CGameCard* card = FindHandCardAt(chair, view == 1 ? 0 : count - 1);
    if (card != nullptr) {
        IntPoint anchor;
        card->GetHandPosition(anchor);
        board->MoveRestCardCounter(anchor.x, anchor.y + 5);
    }
}

void CMyGame::ShowPlayerCards(const ShowCardsNotice& notice) {
    if (!IsChairIndex(notice.chair) || !CardIdsFit(notice.ids, notice.count)) {
        return;
    }
    SetPlayerCards(notice.chair, notice.ids, notice.count);
    LayoutHand(notice.chair);
    // Cards shown for the seat a looker watches mean the view was granted: the ask button goes,
    // and cardViewGranted_ holds until ResetRound clears it.
    if (IsLooker() && notice.chair == OwnChair()) {
        HideButton(askCardViewButton_);
        cardViewGranted_ = true;
        const GameTableState* start = StartData();
        if (start != nullptr && bankerKnown_ != 0) {
            ShowBottomCards(start->nBottomCards, true);
        }
    }
    PlaySound("Snd_kanpai");
}

int CMyGame::IsNextChair(int32_t chair) {
    // Gives 1 when neither the own chair nor the given one is the banker, whatever the name
    // suggests. With banker 0 and own chair 1, chair 2 gives 1 and chair 0 gives 0; the own chair
    // also gives 1.
    const GameTableState* start = StartData();
    if (start == nullptr) {
        return 0;
    }
    return OwnChair() != start->nBankerChair && chair != start->nBankerChair ? 1 : 0;
}
