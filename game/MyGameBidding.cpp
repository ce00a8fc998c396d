// The phases before play: the black dig, the bids and the doubles, with
// their buttons, markers, voices, chat lines and the super double's purchase.
#include <cstring>

#include "comm/Log.h"
#include "engine/BITObject.h"
#include "game/ChatLines.h"
#include "game/ChoiceMarkers.h"
#include "game/GameInfoEx.h"
#include "game/GameRequest.h"
#include "game/GameShop.h"
#include "game/MyCard.h"
#include "game/MyGame.h"
#include "game/MyPlayer.h"
#include "game/QoCardMaster.h"
#include "game/SceneLayout.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoStandButton.h"
#include "widgets/QoToolTip.h"

using namespace Lumarex;

namespace {

// The super double's price tip: the table's dark panel with its gold edge
// (0x00BBGGRR), so that the white text reads.
constexpr ToolTipLook kSuperDoubleTipLook{0x1F3614, 0x59A6C9, 14, 0xFFFFFF};

// Reads a 32-bit value at a byte offset, copied with memcpy because the offset need not be aligned
// for an int32_t. With 16 bytes, offset 12 reads bytes 12 to 15, while offset 13 gives 0. That 0
// looks the same as a stored zero, so the message handlers check the length before they read.
int32_t Word(const uint8_t* data, size_t length, size_t offset) {
    if (data == nullptr || offset + 4 > length) {
        return 0;
    }
    int32_t value = 0;
    std::memcpy(&value, data + offset, 4);
    return value;
}

// Gives null when there is no application or when its connection is not a CGameRequest, so callers
// test the result before they send.
CGameRequest* Request() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr ? dynamic_cast<CGameRequest*>(app->GetGameConnect()) : nullptr;
}

constexpr double kPromptZ = 52000;

}  // namespace

// ---- markers ----

IntPoint CMyGame::MarkerPointOf(int32_t chair, bool undoOnNarrowScreen) {
    // A chair without a board yields a default point. The throw button's height feeds the
    // placement, and the marker's own y stands in while that button does not exist.
    CMyPlayer* board = BoardOfChair(chair);
    if (board == nullptr) {
        return {};
    }
    IntPoint point;
    board->GetMarkerPoint(point);
    const int32_t throwY = throwButton_ != nullptr ? int32_t(throwButton_->GetY()) : point.y;
    return MarkerPlace(board->GetSeatView(), point, throwY, undoOnNarrowScreen && ScreenIsNarrow());
}

// Both the board and the picture must be present, so a look without a picture leaves the table as
// it was. The undo flag only has an effect on a narrow screen, through MarkerPointOf.
void CMyGame::ShowMarker(int32_t chair, const char* picture, bool animated,
                         bool undoOnNarrowScreen) {
    CMyPlayer* board = BoardOfChair(chair);
    if (board == nullptr || picture == nullptr) {
        return;
    }
    const IntPoint point = MarkerPointOf(chair, undoOnNarrowScreen);
    if (animated) {
        board->ShowStatusSprite(picture, point.x, point.y);
    } else {
        board->ShowStatusSpriteEx(picture, 0, point.x, point.y);
    }
}

void CMyGame::ShowBidMarker(int32_t chair, bool passed, int32_t points, bool animated) {
    if (!IsChairIndex(chair)) {
        return;
    }
    const ChoiceLook look = BidMarkerLook(passed, points, largeMode_);
    ShowMarker(chair, look.picture, animated, false);
    // The voice does not depend on the marker: it plays even if ShowMarker found no board for the
    // chair. A null voice means this choice is silent.
    if (look.voice != nullptr) {
        PlayVoice(look.voice, chair, look.femaleVoice);
    }
}

void CMyGame::ShowBlackDigMarker(int32_t chair, bool chosen, bool animated) {
    if (!IsChairIndex(chair)) {
        return;
    }
    const ChoiceLook look = BlackDigMarkerLook(chosen, largeMode_);
    ShowMarker(chair, look.picture, animated, true);
    if (look.voice != nullptr) {
        PlayVoice(look.voice, chair, false);
    }
}

void CMyGame::ShowDoubleMarker(int32_t chair, bool chosen, bool superDouble, bool animated) {
    if (!IsChairIndex(chair)) {
        return;
    }
    ShowMarker(chair, DoubleMarkerLook(chosen, superDouble).picture, animated, true);
}

// Walks the views rather than the chairs. Every seat is cleared, so no chair-to-view mapping is
// needed.
void CMyGame::ReleaseMarkers() {
    for (int32_t view = 0; view < kDigPitChairs; ++view) {
        if (CMyPlayer* board = GetMyBoard(view)) {
            board->HideStatusSprite();
        }
    }
}

void CMyGame::ClearBidMarkers() {
    for (int32_t view = 0; view < kDigPitChairs; ++view) {
        if (CMyPlayer* board = GetMyBoard(view)) {
            // Resets the count as well as hiding the sprite, which ReleaseMarkers does not do.
            board->SetStatusCount(0);
            board->HideStatusSprite();
        }
    }
}

// ---- prompts ----

BITObject* CMyGame::MakePrompt(const char* picture) {
    // The prompt starts hidden, so creating it never flashes it on screen. A failed creation
    // returns null, and as the callers keep that null in their member, the next show tries again.
    BITObject* prompt = CreateBITObject(GetPicture(picture));
    if (prompt != nullptr) {
        prompt->SetZ(kPromptZ);
        prompt->Hide();
    }
    return prompt;
}

void CMyGame::ShowPrompt(BITObject* prompt) {
    if (prompt == nullptr) {
        return;
    }
    // The position is worked out on each show, before the prompt becomes visible. Events still
    // attached to the prompt are stopped before the new frame animation starts, so repeated shows
    // do not pile up.
    LayoutPrompts();
    StopObjectEvents(prompt->GetId());
    AnimPlayFrames(prompt, 0, -1, 0, 100, nullptr);
    prompt->Show();
    prompt->Update();
}

void CMyGame::HidePrompt(BITObject* prompt) {
    if (prompt == nullptr) {
        return;
    }
    // Stops the animation started by ShowPrompt before hiding, so that it does not go on running
    // on a hidden prompt.
    StopObjectEvents(prompt->GetId());
    prompt->Hide();
    prompt->Update();
}

void CMyGame::ShowBlackDigWait() {
    CGameWinApp* app = GetGameWinApp();
    // This prompt is only for a game in progress. The picture is made on first use and then kept
    // for later hands.
    if (app == nullptr || app->IsPlaying() == 0) {
        return;
    }
    if (blackDigWait_ == nullptr) {
        blackDigWait_ = MakePrompt("waitHeiWa");
    }
    ShowPrompt(blackDigWait_);
}

// Besides informing the player, this prompt acts as state: while it is shown, ShowDoubleButtons
// returns early, so a player who has answered is not offered the choice again.
void CMyGame::ShowDoubleWait() {
    if (doubleWait_ == nullptr) {
        doubleWait_ = MakePrompt("放大版_等待玩家加倍");
    }
    ShowPrompt(doubleWait_);
}

void CMyGame::HideBlackDigWait() {
    HidePrompt(blackDigWait_);
}

void CMyGame::HideDoubleWait() {
    HidePrompt(doubleWait_);
}

// ---- the black dig ----

void CMyGame::OnHandStartText() {
    // Starts a hand from a clean table: the last hand's details, buttons and bottom frame go
    // first, then the clock is set, and only at the end does this seat get either its two buttons
    // or the waiting prompt.
    phase_ = kPhaseBlackDig;
    for (int32_t view = 0; view < kDigPitChairs; ++view) {
        if (CGamePlayer* board = GetBoard(view)) {
            board->HideDetail();
            board->ShowAutoPlay(0);
        }
    }
    if (const GameTableState* start = StartData()) {
        ChatLine(HandStartLine(start->nGameBoutIndex, start->nBaseDeposit));
    }
    OnCommand53();
    // Must come before the own-turn part below, which shows the black dig buttons again.
    HideTurnButtons();
    OnTurnChange(0);
    ResetRound();
    ShowGameInfoBox();
    HideWaitSolo();
    if (bottomFrame_ != nullptr) {
        bottomFrame_->Hide();
        bottomFrame_->Update();
    }
    ShowTimedTip();
    SetAutoPlayOnForTest();
    CGameInfoEx* info = GetGameInfoEx();
    if (info != nullptr && StartData() != nullptr) {
        MoveClockToChair(info->GetCurrentChair(), StartData()->nBlackDigTime);
    }
    // A seat that is not on turn gets the prompt and leaves here, so the window flashes only for
    // the player who has to act.
    if (!IsOwnTurn()) {
        ShowBlackDigWait();
        return;
    }
    FlashWindow();
    ShowButton(blackDigButton_, true);
    ShowButton(giveUpButton_, true);
    ShowBidButtons(false);
}

void CMyGame::OnBlackDig() {
    // A looker has no say, and an unusable button means the choice is no longer open. OnNoBlackDig
    // tests this same button, since the two are shown and hidden together.
    if (IsLooker() || !ButtonUsable(blackDigButton_)) {
        return;
    }
    HideTurnButtons();
    HideBlackDigWait();
    if (CGameRequest* request = Request()) {
        request->SendBlackDig(1);
    }
    // Marks the turn as answered, which also makes OnBidButton ignore clicks while the flag stays
    // set.
    turnAnswered_ = true;
}

void CMyGame::OnNoBlackDig() {
    if (IsLooker() || !ButtonUsable(blackDigButton_)) {
        return;
    }
    HideTurnButtons();
    if (CGameRequest* request = Request()) {
        request->SendBlackDig(0);
    }
    turnAnswered_ = true;
}

void CMyGame::OnBidButton(int32_t flag, int32_t value) {
    // The flag is tested before the base class handles the click and set after it, so a quick
    // second click cannot send a second bid.
    if (IsLooker() || turnAnswered_) {
        return;
    }
    CSKMainGame::OnBidButton(flag, value);
    turnAnswered_ = true;
}

void CMyGame::OnBlackDigResult(const uint8_t* data, size_t length) {
    CGameInfoEx* info = GetGameInfoEx();
    if (info == nullptr || length < kBlackDigChoiceNeed) {
        return;
    }
    // The chair is at byte 12 and the choice at byte 16. Only the value 1 counts as taken; any
    // other value is handled as a refusal.
    const int32_t chair = Word(data, length, 12);
    const bool taken = Word(data, length, 16) == 1;
    HideButton(blackDigButton_);
    HideButton(giveUpButton_);
    if (taken) {
        ChatLine(BlackDigTakenLine(NameOfChair(chair), kBlackDigBidScore));
        // A taken black dig fixes the score and settles the banker at once, while a refusal puts
        // the score back to 0 so that bidding starts from nothing.
        info->SetBidScore(kBlackDigBidScore);
        bankerKnown_ = 1;
    } else {
        ChatLine(BlackDigDeclinedLine(NameOfChair(chair)));
        info->SetBidScore(0);
    }
    ShowBlackDigMarker(chair, taken, false);
    // The following chair is only worked out from a valid chair, and the clock then gives it a
    // full black dig time.
    if (IsChairIndex(chair) && StartData() != nullptr) {
        MoveClockToChair(FollowingChair(chair), StartData()->nBlackDigTime);
    }
    if (IsOwnTurn()) {
        FlashWindow();
        ShowButton(blackDigButton_, true);
        ShowButton(giveUpButton_, true);
        HideBlackDigWait();
    }
}

// Closes the black dig and picks the next phase. If taken, the bids are skipped and the hand goes
// to the doubles; if declined, the bids begin. The phase is set before OnRoundStart runs.
void CMyGame::OnBlackDigStart(const BlackDigState& state) {
    CGameInfoEx* info = GetGameInfoEx();
    GameTableState* start = StartData();
    if (info == nullptr || start == nullptr) {
        return;
    }
    if (state.taken) {
        ChatLine(BlackDigTakenLine(NameOfChair(state.chair), kBlackDigBidScore));
        info->SetBidScore(kBlackDigBidScore);
        ChatLine(BankerLine(NameOfChair(state.chair), kBlackDigBidScore));
        // Old markers go before the new one is drawn further down; releasing them after that would
        // remove the new marker as well.
        ReleaseMarkers();
        bankerKnown_ = 1;
        phase_ = kPhaseDouble;
    } else {
        // On a refusal the name in the chat line comes from state.value, and the marker below goes
        // to the table's banker chair. state.chair is used only when the black dig was taken.
        ChatLine(BlackDigDeclinedLine(NameOfChair(state.value)));
        info->SetBidScore(0);
        phase_ = kPhaseBid;
    }
    SetResultWord194(start->nTurnSeconds);
    ShowBlackDigMarker(state.taken ? state.chair : start->nBankerChair, state.taken, false);
    HideBlackDigWait();
    OnRoundStart();
    // The phase alone does not open the buttons: the table status must also carry the doubling
    // bit.
    if ((Status() & kStatusDoubling) != 0) {
        MoveClockToChair(0, info->GetDoubleConfig().nDoubleSeconds);
        ShowDoubleButtons();
    }
}

// ---- the bids ----

void CMyGame::ShowBidButtons(bool on) {
    if (!on) {
        for (CQoStandButton* button : bidButtons_) {
            HideButton(button);
        }
        return;
    }
    CGameInfoEx* info = GetGameInfoEx();
    // Asking to show the buttons out of turn changes nothing; it does not hide buttons that are
    // already up. Callers hide them first with false.
    if (info == nullptr || !IsOwnTurn()) {
        return;
    }
    FlashWindow();
    const int32_t bid = info->GetBidScore();
    // Points 1 to 3 map to buttons 0 to 2, each tested against the standing bid. The fourth button
    // does not depend on the bid and is enabled on every own turn.
    for (int32_t points = 1; points <= 3; ++points) {
        ShowButton(bidButtons_[size_t(points - 1)], BidButtonEnabled(points, bid));
    }
    ShowButton(bidButtons_[3], true);
}

// Handles one bid notice: hides the buttons, reports the bid, marks the seat, moves the clock to
// the following chair and offers the buttons again if it is now this player's turn.
void CMyGame::SetClockToChair(const BidNotice& notice) {
    CGameInfoEx* info = GetGameInfoEx();
    if (info == nullptr) {
        return;
    }
    ShowBidButtons(false);
    if (notice.passed != 0) {
        ChatLine(NoBidLine(NameOfChair(notice.chair)));
    } else {
        ChatLine(BidLine(NameOfChair(notice.chair), notice.points));
        // The score must be stored before ShowBidButtons(true) below, which reads it to decide
        // which bids remain open. After a bid of 2 the three buttons are tested against 2. A pass
        // leaves the earlier score standing.
        info->SetBidScore(notice.points);
    }
    ShowBidMarker(notice.chair, notice.passed != 0, notice.points, false);
    if (StartData() != nullptr) {
        MoveClockToChair(FollowingChair(notice.chair), StartData()->nOperateTime);
    }
    if (IsOwnTurn()) {
        ShowBidButtons(true);
    }
}

void CMyGame::JoinBottomCardsToBanker(int32_t banker, const int32_t* bottom) {
    if (!IsChairIndex(banker)) {
        return;
    }
    CGameInfoEx* info = GetGameInfoEx();
    const bool ownBanker = banker == OwnChair() && !IsLooker();
    // True for the player who is the banker, and also for a looker at the banker's seat who is
    // allowed to see the cards. For everyone else the cards join the hand face down and their ids
    // are not written.
    const bool seesCards = ownBanker || (banker == OwnChair() && IsSeeingCards() != 0);
    for (int32_t i = 0; i < kBottomCards; ++i) {
        // The last kBottomCards sprites of the deck are kept for these cards, so they are
        // addressed from the end of the sprite range.
        CMyCard* card = GetMyCard(kDigPitCardSprites - kBottomCards + i);
        if (card == nullptr) {
            continue;
        }
        // Owner and state are set before the hand index is taken, because CountCards goes by chair
        // and state. The skin is applied last, once face and id are final.
        card->SetOwnerChair(banker);
        card->SetOwnerView(ChairToView(banker));
        card->SetState(Lumarex::kCardInHand);
        card->SetHandIndex(CountCards(banker, Lumarex::kCardInHand));
        card->SetFaceShown(false);
        if (seesCards) {
            card->SetBottomMark(1);
            card->SetFaceShown(true);
            card->SetCardId(bottom[i]);
        }
        card->ApplySkin();
        LayoutHand(banker);
    }
    (void)info;
    // Sorting waits until all the bottom cards have joined, and is needed only for the hand at
    // this seat.
    if (banker == OwnChair()) {
        SortHandCards(sortMode_);
    }
}

// Fills the separate bottom row, not the sprites that join the banker's hand. Face-down cards get
// the id -1, as do all cards when ids is null, so a hidden card carries no real id.
void CMyGame::ShowBottomCards(const int32_t* ids, bool faceUp) {
    for (int32_t i = 0; i < kBottomCards; ++i) {
        CMyCard* card = bottomCards_[size_t(i)];
        if (card == nullptr) {
            continue;
        }
        card->SetState(Lumarex::kCardBottomRow);
        card->SetHandIndex(i);
        card->SetHandCount(kBottomCards);
        card->SetFaceShown(faceUp);
        card->SetCardId(faceUp && ids != nullptr ? ids[i] : -1);
        card->ApplySkin();
    }
}

void CMyGame::OnAuctionResult(const uint8_t* data, size_t length) {
    CGameInfoEx* info = GetGameInfoEx();
    GameTableState* start = StartData();
    if (info == nullptr || start == nullptr || length < kAuctionResultSize) {
        return;
    }
    // Counts in 32-bit words, not bytes: word(34) is read from byte 136. The size check above
    // covers the whole record before anything is read.
    auto word = [&](size_t index) { return Word(data, length, index * 4); };
    const int32_t banker = word(0);
    const int32_t lastBidder = word(34);
    const bool lastPassed = word(35) == 1;
    // 1-2. The last bid, then the markers.
    if (lastPassed) {
        ChatLine(NoBidLine(NameOfChair(lastBidder)));
    } else {
        ChatLine(BidLine(NameOfChair(lastBidder), word(36)));
        info->SetBidScore(word(36));
    }
    // Clears the markers of earlier bids first, so that only the last bidder's marker stays on the
    // table.
    ReleaseMarkers();
    ShowBidMarker(lastBidder, lastPassed, word(36), true);
    PlaySound("Snd_Start");
    // 3-4. The banker.
    ChatLine(BankerLine(NameOfChair(banker), word(1)));
    SetResultWord194(word(38));
    bankerKnown_ = 1;
    ShowBidButtons(false);
    ShowGameInfoBox();
    // 5-6. The bottom cards, shown and joined to the banker's hand.
    const int32_t bottom[kBottomCards] = {word(2), word(3), word(4), word(5)};
    // The same ids go to two places: the bottom row, which is face up for everyone, and the
    // banker's hand, where JoinBottomCardsToBanker decides who sees them.
    ShowBottomCards(bottom, true);
    JoinBottomCardsToBanker(banker, bottom);
    // 7-8.
    if (CMyPlayer* board = BoardOfChair(banker)) {
        board->ShowBidShovel(false, 0);
    }
    // Only the banker's own client takes these ids out of cardMaster_; lookers and the other
    // players leave it unchanged.
    if (cardMaster_ != nullptr && banker == OwnChair() && !IsLooker()) {
        for (const int32_t id : bottom) {
            cardMaster_->RemoveCard(id);
        }
    }
    // 9-10.
    OnTurnChange(1);
    // Without the doubling bit the double phase is skipped and play opens at once, with the clock
    // on the current chair. With it, the clock goes to chair 0 for the length of the double phase.
    if ((Status() & kStatusDoubling) != 0) {
        phase_ = kPhaseDouble;
        MoveClockToChair(0, info->GetDoubleConfig().nDoubleSeconds);
        ShowDoubleButtons();
    } else {
        phase_ = kPhasePlay;
        MoveClockToChair(info->GetCurrentChair(), start->nOperateTime);
        OnMyTurn();
    }
}

// ---- the doubles ----

void CMyGame::LayoutDoubleButtons() {
    CGameInfoEx* info = GetGameInfoEx();
    if (info == nullptr) {
        return;
    }
    RasterRect client;
    GetClientRect(&client);
    // The row is centred on the middle of the client area: with left 100 and right 900 the centre
    // is 500. The double mode decides which buttons get a place.
    const DoubleRow row =
        LayoutDoubleRow(client.left + (client.right - client.left) / 2, info->GetDoubleMode());
    auto place = [](CQoStandButton* button, const std::optional<int32_t>& x) {
        if (button != nullptr && x) {
            button->MoveTo(*x, button->GetY());
            button->Update();
        }
    };
    place(doubleButton_, row.doubleX);
    place(superDoubleButton_, row.superX);
    place(noDoubleButton_, row.noDoubleX);
}

void CMyGame::ShowDoubleButtons() {
    CGameInfoEx* info = GetGameInfoEx();
    if (info == nullptr || IsLooker() || doubleButton_ == nullptr || noDoubleButton_ == nullptr) {
        return;
    }
    // A visible waiting prompt means this player has already answered, so the buttons must not
    // come back.
    if (doubleWait_ != nullptr && doubleWait_->IsShown()) {
        return;
    }
    if ((Status() & kStatusDoubling) == 0) {
        return;
    }
    RasterRect client;
    GetClientRect(&client);
    const DoubleRow row =
        LayoutDoubleRow(client.left + (client.right - client.left) / 2, info->GetDoubleMode());
    auto show = [&](CQoStandButton* button, const std::optional<int32_t>& x) {
        if (button == nullptr) {
            return;
        }
        // No position means that this double mode does not offer the button, so it is hidden
        // rather than left from an earlier layout.
        if (!x) {
            HideButton(button);
            return;
        }
        button->MoveTo(*x, button->GetY());
        ShowButton(button, true);
    };
    show(doubleButton_, row.doubleX);
    show(superDoubleButton_, row.superX);
    // The tip is attached once, when the super double is first offered, and shows the shop price
    // read at that moment.
    if (row.superX && superDoubleButton_ != nullptr && !superDoubleTipSet_) {
        superDoubleTipSet_ = true;
        const std::string tip =
            FormatString("消耗保险箱%d两银子", CGameShop::GetInstance().GetGoodsPriceByIndex(0));
        // White 14-point text, as the table's dark boxes carry it.
        MakeButtonTip(superDoubleButton_, tip.c_str(), &kSuperDoubleTipLook);
    }
    // Declining only makes sense when there is something to decline, so this button goes away if
    // neither double is offered.
    if (row.doubleX || row.superX) {
        show(noDoubleButton_, row.noDoubleX);
    } else {
        HideButton(noDoubleButton_);
    }
}

void CMyGame::OnDoublePhase() {
    CGameInfoEx* info = GetGameInfoEx();
    GameTableState* start = StartData();
    if (info == nullptr || start == nullptr) {
        return;
    }
    // The icons are set from the stored factors before the status test, so they also appear when
    // the doubling is already over.
    for (int32_t chair = 0; chair < kDigPitChairs; ++chair) {
        if (CMyPlayer* board = BoardOfChair(chair)) {
            board->ShowDoubleIcon(info->GetDoubleConfig().nDoubleFactor[chair]);
        }
    }
    if ((Status() & kStatusDoubling) == 0) {
        return;
    }
    phase_ = kPhaseDouble;
    // The turn seconds are taken off the full time, so the clock shows what is left: with 15
    // seconds configured and 6 in nTurnSeconds it starts at 9.
    MoveClockToChair(0, info->GetDoubleConfig().nDoubleSeconds - start->nTurnSeconds);
    ShowDoubleButtons();
}

void CMyGame::OnDouble() {
    if (IsLooker() || !ButtonUsable(doubleButton_)) {
        return;
    }
    HideTurnButtons();
    // Shown before the request is sent, so ShowDoubleButtons is already blocked when any answer
    // arrives.
    ShowDoubleWait();
    if (CGameRequest* request = Request()) {
        request->SendDouble(1, 0);
    }
}

void CMyGame::OnNoDouble() {
    if (IsLooker() || !ButtonUsable(noDoubleButton_)) {
        return;
    }
    HideTurnButtons();
    ShowDoubleWait();
    if (CGameRequest* request = Request()) {
        request->SendDouble(0, 0);
    }
}

void CMyGame::OnSuperDouble() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || IsLooker() || !ButtonUsable(superDoubleButton_)) {
        return;
    }
    CGameShop& shop = CGameShop::GetInstance();
    const int32_t goodsId = shop.GetGoodsIdByIndex(0);
    const int32_t price = shop.GetGoodsPriceByIndex(0);
    // The purchase blocks; the connection may drop or the phase end while it
    // runs, and silver is only spent while the double can still be sent.
    CGameConnect* connect = app->GetGameConnect();
    if (connect == nullptr || !connect->IsConnected()) {
        return;
    }
    int32_t result = 0;
    const bool bought =
        shop.BuyGameShopDirectItems(app->GetUserID(), 3, goodsId, price, price, result);
    // Both signs are needed for success: the call returns true and the code is 0. A refusal
    // returns before the buttons are hidden, so the player can still choose a plain double or
    // none.
    if (!bought || result != 0) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "super double purchase failed: code %d, order %s",
                      result, shop.LastOrderNo().c_str());
        // A bought order that answered a nonzero code is no order either.
        const int32_t code = bought ? 1 : result;
        ChatLine(SuperDoubleRefusedLine(code));
        app->ShowConfirmBox(SuperDoubleFailedText(code), GameEvent{}, GameEvent{}, 3, 48,
                            "qof抱歉");
        return;
    }
    // Fetched only after the blocking purchase, since the connection may have changed in the
    // meantime. The paid line appears only if the request went out; otherwise the log keeps the
    // order number as the trace of the payment.
    CGameRequest* request = Request();
    if (request != nullptr && request->SendDouble(1, 1)) {
        ChatLine(SuperDoublePaidLine(price));
    } else {
        WriteLogEntry(JORLOG_SITE(kLogWarn),
                      "super double paid (order %s) but its double request did not go out",
                      shop.LastOrderNo().c_str());
    }
    HideTurnButtons();
    ShowDoubleWait();
}

void CMyGame::OnDoubleResult(const uint8_t* data, size_t length) {
    CGameInfoEx* info = GetGameInfoEx();
    if (info == nullptr || length < kDoubleChoiceNeed) {
        return;
    }
    const int32_t chair = Word(data, length, 12);
    const bool chosen = Word(data, length, 16) != 0;
    const bool superDouble = Word(data, length, 20) == 1;
    if (chosen) {
        ChatLine(DoubleLine(NameOfChair(chair), superDouble));
        // Guards the array write below. A double stores 2 and a super double 4; a refusal leaves
        // the stored factor as it is.
        if (IsChairIndex(chair)) {
            info->DoubleConfig().nDoubleFactor[chair] = superDouble ? 4 : 2;
        }
    } else {
        ChatLine(NoDoubleLine(NameOfChair(chair)));
    }
    // Only for the player's own choice: the clock digits move to the anchor for a chosen double,
    // while other players' choices leave them in place.
    if (chair == OwnChair() && !IsLooker() && clockDigits_ != nullptr) {
        if (CGamePlayer* own = GetBoard(0)) {
            IntPoint point;
            own->GetAnchorPoint(point, kAnchorDoubleChosen);
            clockDigits_->MoveTo(point.x, point.y);
            clockDigits_->Update();
        }
    }
    ShowDoubleMarker(chair, chosen, superDouble, false);
    if (CMyPlayer* board = BoardOfChair(chair)) {
        // The count follows the clock but is at least 2: a clock at 9 gives 9, and a clock at 1 or
        // no clock gives 2. OnDoubleFinished later cuts it down to 2 at most.
        board->SetStatusCount(std::max(2, clockDigits_ != nullptr ? clockDigits_->GetValue() : 0));
    }
    ShowGameInfoBox();
}

void CMyGame::EndDoublePhase(int32_t currentChair) {
    // Makes the step into play happen once. After the first call the phase is kPhasePlay, so a
    // later call does not restart the clock or the turn.
    if (phase_ >= kPhasePlay) {
        return;
    }
    CGameInfoEx* info = GetGameInfoEx();
    GameTableState* start = StartData();
    HideTurnButtons();
    HideDoubleWait();
    if (info != nullptr && start != nullptr) {
        MoveClockToChair(currentChair, start->nOperateTime);
    }
    // Set before OnMyTurn, so that the turn opens with the play phase already in force.
    phase_ = kPhasePlay;
    ShowTimedTip();
    OnMyTurn();
    ShowGameInfoBox();
    ReleaseMarkers();
    FlashWindow();
}

void CMyGame::OnDoubleFinished(const uint8_t* data, size_t length) {
    CGameInfoEx* info = GetGameInfoEx();
    if (info == nullptr || length < kDoubleFinishNeed) {
        return;
    }
    for (int32_t chair = 0; chair < kDigPitChairs; ++chair) {
        // The factors lie at bytes 0, 4 and 8 by chair, with the current chair after them at byte
        // 12. They overwrite what OnDoubleResult stored for each single choice.
        const int32_t factor = Word(data, length, size_t(chair) * 4);
        info->DoubleConfig().nDoubleFactor[chair] = factor;
        if (CMyPlayer* board = BoardOfChair(chair)) {
            board->ShowDoubleIcon(factor);
            board->SetStatusCount(std::min(board->GetStatusCount(), 2));
        }
    }
    const int32_t current = Word(data, length, 12);
    // Stored before the phase ends, so code that asks for the current chair during OnMyTurn gets
    // the new one.
    info->SetCurrentChair(current);
    EndDoublePhase(current);
}

void CMyGame::SkipDoublePhase() {
    CGameInfoEx* info = GetGameInfoEx();
    // Relies on the phases being numbered in playing order: any phase up to the doubles can be
    // skipped from here, using the current chair already stored.
    if (info != nullptr && phase_ <= kPhaseDouble) {
        EndDoublePhase(info->GetCurrentChair());
    }
}

// ---- the no-bid redeal, which no notification triggers ----

void CMyGame::OnNoBidRedeal() {
    FlashWindow();
    OnCommand53();
    HideTurnButtons();
    OnTurnChange(0);
    CGameInfoEx* info = GetGameInfoEx();
    if (info == nullptr) {
        return;
    }
    const uint8_t* result = info->GetResultData();
    auto word = [&](size_t index) { return Word(result, kResultDataSize, index * 4); };
    const int32_t chair = word(179);
    if (IsChairIndex(chair)) {
        // Clears counts and sprites of the earlier bids before the last pass is marked, as the new
        // marker would otherwise be wiped too.
        ClearBidMarkers();
        ChatLine(NoBidLineColoured(255, NameOfChair(chair)));
        ShowBidMarker(chair, true, 0, true);
    }
    ChatLine(NoBidThreeTimesLine());
    for (int32_t c = 0; c < kDigPitChairs; ++c) {
        int32_t ids[kDumeHandCards];
        for (int32_t i = 0; i < kDumeHandCards; ++i) {
            // The hands start at word 108 and lie 20 words apart, so chair 2 begins at word 148.
            // Only kDumeHandCards words of each stretch are read.
            ids[i] = word(108 + size_t(c) * 20 + size_t(i));
        }
        SetPlayerCards(c, ids, kDumeHandCards);
        LayoutHand(c);
        if (CGamePlayer* board = BoardOfChair(c)) {
            board->HideStatus();
        }
    }
    const int32_t bottom[kBottomCards] = {word(171), word(172), word(173), word(174)};
    ShowBottomCards(bottom, true);
    PlaySound("Snd_standoff");
    // Lookers see the revealed cards but cannot start the next hand, so they get no button.
    if (!IsLooker()) {
        ShowStartButton();
    }
}
