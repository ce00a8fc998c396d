// The running hand of the card-game scene: the turn clock and its ticks,
// the own turn, throws and passes reported by the server, automatic play
// and the game messages that switch it, offline players, the look-card
// requests and the replay feed. The rules are SkTurnRules.h's; the server's
// records arrive here already checked (SKMainGameNotify.cpp).
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "comm/LittleEndian.h"
#include "engine/BITObject.h"
#include "gameframe/GameArea.h"
#include "gameframe/GameCard.h"
#include "gameframe/GamePlayer.h"
#include "gameframe/LumarexReplay.h"
#include "gameframe/QoGameFrame.h"
#include "gameframe/SKMainGame.h"
#include "gameframe/SkRequestBodies.h"
#include "gameframe/SkRulesTable.h"
#include "gameframe/SkTurnRules.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameNotify.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/MainWindowCues.h"
#include "widgets/QoAskKanPaiDlg.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"

using namespace Lumarex;

namespace {

constexpr uint32_t kSceneStatusPlaying = 0x100;
constexpr uint32_t kClockTickMs = 1000;
constexpr uint32_t kPassLabelKind = 0x20000000;
constexpr uint32_t kAskCardViewPauseMs = 15000;
constexpr uint32_t kButtonEnabledEvent = 19840355;
constexpr uint32_t kGameMessageNotification = 229500;
// The music module's loop count: 1 plays a sound once, 0 for ever.
constexpr int32_t kPlayOnce = 1;

constexpr int32_t kStartLineColour = 8421504;
constexpr int32_t kOfflineLineColour = 4953725;
constexpr int32_t kCardViewLineColour = 2906200;
constexpr double kCardViewBoxDepth = 90000;
constexpr uint32_t kOtherNameColourProperty = 50014;

// A missing app, a missing connection and a connection of another type all give null, so callers
// have one test to make.
CSKGameConnect* ConnectionOf(CSKGameWinApp* app) {
    return app != nullptr ? dynamic_cast<CSKGameConnect*>(app->GetGameConnect()) : nullptr;
}

// The format must take the number first and the text second, or the number alone, in which case
// the text is ignored. The result is cut at 511 bytes.
std::string Format(const char* format, int32_t number, const std::string& text = {}) {
    char line[512];
    std::snprintf(line, sizeof line, format, number, text.c_str());
    return line;
}

// An unknown user gives an empty name, so the chat line still appears, without the name.
std::string NameOf(CSKGameWinApp& app, int32_t userId) {
    const _tagUSER_DATA* record = app.FindUserRecord(userId);
    return record != nullptr ? record->userName() : std::string();
}

void ShowLine(CSKGameWinApp* app, const std::string& line) {
    if (app != nullptr) {
        app->ShowChatLine(line);
    }
}

}  // namespace

// The looker test is needed because a looker's GetChairNO is the chair being watched: without it,
// the watched player's turn would count as the looker's own.
bool CSKMainGame::IsOwnTurn() {
    CSKGameWinApp* app = GetApp();
    CGameInfo* info = GetGameInfo();
    return app != nullptr && info != nullptr && app->IsLookOn() == 0 &&
           info->GetCurrentChair() == app->GetChairNO();
}

// Disarm hands back the waiting event, or 0 when nothing was armed, so calling this twice does no
// harm.
void CSKMainGame::CancelTimedPass() {
    if (const uint64_t event = timedPass_.Disarm()) {
        StopEvent(event);
    }
}

// ---- turn and clock ----

void CSKMainGame::MoveClockToChair(int32_t chair, int32_t seconds) {
    if (!IsTableChair(chair, chairCount_)) {
        return;
    }
    // The turn moves on: a pass timed for the turn before is void.
    CancelTimedPass();
    // The serial gives the turn an identity. A pass armed in turn 7 is compared with the current
    // serial in OnCommand154, so it is not played in turn 8 even if its event was already on the
    // way when it was cancelled.
    ++turnSerial_;
    CGameInfo* info = GetGameInfo();
    const bool playing = info != nullptr && (info->GetStatus() & kSceneStatusPlaying) != 0;
    if (clockDigits_ != nullptr) {
        // A negative time means the clock moves but its digits stay as they are.
        if (seconds >= 0) {
            clockDigits_->SetValue(seconds);
        }
        if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
            // Chooses the anchor beside the board: 1 for a free lead, 0 when there is a unit to
            // beat, 2 when no hand is being played.
            const int32_t mode = playing ? (TableUnit().FreeLead() ? 1 : 0) : 2;
            IntPoint anchor{};
            board->GetAnchorPoint(anchor, mode);
            clockDigits_->MoveTo(anchor.x, anchor.y);
        }
        clockDigits_->Update();
    }
    if (playing && info != nullptr) {
        // Has to run before SetCurrentChair below, because the chairs stepped over are counted
        // from the chair that still holds the turn. Afterwards both ends would be the same chair.
        for (int32_t stepped : skturn::ChairsBackTo(info->GetCurrentChair(), chair, chairCount_)) {
            ClearThrownCards(stepped);
        }
    }
    // The first number of the seat record keeps the seconds this turn began with; OnGameMessageA
    // puts them back on the clock when an offline player returns.
    if (int32_t* record = GetSeatRecord(chair)) {
        record[0] = seconds;
    }
    if (info != nullptr) {
        info->SetCurrentChair(chair);
    }
    // Bounded by the board slots as well as the chairs. Boards other than the new chair's are told
    // 0, which takes the mark off the chair that had it.
    for (int32_t c = 0; c < std::min(chairCount_, kSkBoardSlots); ++c) {
        if (CGamePlayer* board = GetBoard(ChairToView(c))) {
            board->SetMarkObject(c == chair ? 1 : 0);
        }
    }
}

// The clock moves first and the turn opens second, because OnMyTurn compares the own chair with
// the current chair that MoveClockToChair has just written.
void CSKMainGame::SetClockToCurrent() {
    CSKGameWinApp* app = GetApp();
    CGameInfo* info = GetGameInfo();
    if (app == nullptr || info == nullptr) {
        return;
    }
    MoveClockToChair(info->GetCurrentChair(), app->GetTurnSeconds());
    OnMyTurn();
}

// The clock goes to the chair before the one in the notice. The turn buttons are not opened here.
void CSKMainGame::SetClockToChair(const BidNotice& notice) {
    if (CSKGameWinApp* app = GetApp()) {
        MoveClockToChair(PrevChair(notice.chair), app->GetTurnSeconds());
    }
}

// Opens the own turn, and returns at once for a looker, in a replay or when another chair is to
// play, so callers run it after each move of the clock without asking whose turn it is. The
// buttons start disabled and are released as the state of the hand becomes known.
void CSKMainGame::OnMyTurn() {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr || app->GetReplayMode() != 0 || !IsOwnTurn()) {
        return;
    }
    FlashMainWindow();
    const skhand::SkTableUnit table = TableUnit();
    if (throwButton_ != nullptr) {
        throwButton_->Show();
        throwButton_->Enable(false);
        throwButton_->Update();
    }
    // With a free lead there is nothing to pass on or to beat, so these two buttons are hidden.
    // Otherwise they are shown but stay disabled until the search below is done.
    for (CQoStandButton* button : {passButton_, hintButton_}) {
        if (button == nullptr) {
            continue;
        }
        if (table.FreeLead()) {
            button->Hide();
        } else {
            button->Show();
        }
        button->Enable(false);
        button->Update();
    }
    UpdateThrowButton();
    // A free lead starts a new round: -1 clears the thrown cards without naming a chair, and the
    // search for a beating unit is skipped.
    if (table.FreeLead()) {
        ClearThrownCards(-1);
        return;
    }
    CardIdList ids;
    const int32_t count = GetHandCardIds(ids);
    if (count > 0) {
        int32_t found[kUnitCardSlots];
        _tagCARDS_UNIT unit;
        // A result of 0 means that no unit in the hand beats the one on the table. PlanNoBeat then
        // chooses between a pass that plays itself after a wait and a tip that leaves the pass to
        // the player.
        if (AnalyseHand(ids.data(), count, found, kUnitCardSlots, table.unit, unit,
                        skhand::kSkCardKinds, 1) == 0) {
            if (skturn::PlanNoBeat(count, table.unit) == skturn::SkNoBeat::kTimedPass) {
                const GameEvent pass = MakeGameEvent(GetId(), SK_CMD_TIMED_PASS);
                // The wait is armed together with the serial of this turn, and both are needed:
                // the event lets CancelTimedPass stop it, the serial lets OnCommand154 recognise a
                // late one.
                timedPass_.Arm(turnSerial_, AnimWait(skturn::kTimedPassMs, &pass));
            } else {
                ShowPassTip();
            }
        }
    }
    // Hints gathered against an earlier unit no longer fit this table, so the next press of the
    // hint button has to search afresh.
    ClearHintUnits();
    for (CQoStandButton* button : {passButton_, hintButton_}) {
        if (button != nullptr) {
            button->Enable(true);
        }
    }
}

void CSKMainGame::OnCommand154() {
    // The scene's own timed pass passes only in the turn it was armed for; a
    // game that arms its own wait is left to OnPass's rule (the own turn, a
    // unit on the table).
    if (!timedPass_.Armed()) {
        OnPass();
        return;
    }
    if (timedPass_.Take(turnSerial_, IsOwnTurn(), !TableUnit().FreeLead())) {
        OnPass();
    }
}

// The timed pass is cancelled along with the buttons, since a turn that has been played must not
// be passed afterwards.
void CSKMainGame::HideTurnButtons() {
    CancelTimedPass();
    for (CQoStandButton* button : {passButton_, throwButton_, hintButton_}) {
        if (button != nullptr) {
            button->Hide();
            button->Update();
        }
    }
}

void CSKMainGame::ShowPassTip() {
    if (passTip_ == nullptr) {
        return;
    }
    // A tip shown shortly before may still have its hide event waiting, which would take the new
    // tip away too early.
    StopObjectEvents(passTip_->GetId());
    passTip_->Show();
    passTip_->Update();
    // The hide belongs to the step after the frames, so the tip goes once its animation has run.
    // In one step with them it would vanish at once.
    BeginGroup();
    AnimPlayFrames(passTip_, 0, 1, 0, 0, nullptr);
    NextGroup();
    AnimShowHide(passTip_, false, nullptr);
    EndGroup();
}

// Starts the clock of a hand, with automatic play off. OnCommand53 is the counterpart that stops
// and hides it.
void CSKMainGame::ShowTimedTip() {
    // One clock at a time: a rebuild that starts it again replaces it.
    if (clockRepeat_ != 0) {
        StopEvent(clockRepeat_);
    }
    const GameEvent tick = MakeGameEvent(GetId(), SK_CMD_CLOCK_TICK);
    // The tick repeats once a second without a set end. The event is kept in clockRepeat_ because
    // stopping it is the way to end it.
    clockRepeat_ = AnimRepeat(kClockTickMs, -1, &tick);
    if (clockDigits_ != nullptr) {
        clockDigits_->Show();
        clockDigits_->Update();
    }
    DropAutoPlay();
    if (CGamePlayer* own = GetBoard(0)) {
        own->ShowAutoPlay(0);
    }
}

// Zeroing clockRepeat_ after the stop matters: ShowTimedTip takes a nonzero value for a running
// clock and would try to stop an event that has gone.
void CSKMainGame::OnCommand53() {
    if (clockRepeat_ != 0) {
        StopEvent(clockRepeat_);
        clockRepeat_ = 0;
    }
    if (clockDigits_ != nullptr) {
        clockDigits_->Hide();
        clockDigits_->Update();
    }
    DropAutoPlay();
    if (CGamePlayer* own = GetBoard(0)) {
        own->ShowAutoPlay(0);
    }
}

// ClockTick decides and this method carries out: it gets the seconds left, the expired ticks, the
// automatic play state and whether this is a looker, and answers with four independent flags. A
// missing app counts as a looker. Without clock digits the tick does nothing.
void CSKMainGame::OnClockTick() {
    if (clockDigits_ == nullptr) {
        return;
    }
    CSKGameWinApp* app = GetApp();
    const bool looker = app == nullptr || app->IsLookOn() != 0;
    const skturn::SkClockTick tick =
        skturn::ClockTick(clockDigits_->GetValue(), expiredTicks_, autoPlay_ != 0, looker);
    if (tick.countDown) {
        clockDigits_->AddValue(-1);
        clockDigits_->Update();
    }
    if (tick.ownTurnTick) {
        OnOwnTurnTick();
    }
    if (tick.autoPlay) {
        DoAutoPlay();
    }
    if (tick.reportExpired) {
        SendGameMessage(skturn::kMsgClockExpired, 0, nullptr, false);
    }
}

// ---- throws and passes ----

void CSKMainGame::OnCardsThrown(const ThrowNotice& notice) {
    // The notice is constant, so a copy is put in display order. The same order goes into the last
    // throw and into the hand index of the cards, so the two agree.
    _tagCARDS_UNIT unit = notice.unit;
    skturn::OrderThrowForDisplay(unit, sortMode_);
    // Written before the clock moves, because MoveClockToChair and OnMyTurn ask TableUnit whether
    // there is a unit to beat.
    if (SkLastThrow* last = GetLastThrow()) {
        last->chair = notice.chair;
        last->unit = unit;
    }
    HideTurnButtons();
    PlayThrowSound(unit.nType, unit.nCardCount);
    const int32_t steps = skturn::ThrowMoveSteps(GetMinEventInterval());
    const int32_t view = ChairToView(notice.chair);
    // Keeps the loop inside nCards whatever the count says: a negative count gives no cards, a
    // larger one stops at kUnitCardSlots.
    const int32_t count = std::clamp(unit.nCardCount, 0, kUnitCardSlots);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = unit.nCards[i];
        // An empty slot is skipped but keeps its index, so the cards after it hold their place in
        // the unit and their delay.
        if (id == -1) {
            continue;
        }
        CGameCard* card = FindHandCard(notice.chair, id);
        if (card == nullptr) {
            continue;
        }
        // The identity, owner, place and state are written before ApplySkin and GetTarget, so the
        // picture and the target are asked for as a thrown card and not as a card in the hand.
        card->SetCardId(id);
        card->SetOwnerView(view);
        card->SetOwnerChair(notice.chair);
        card->SetHandCount(unit.nCardCount);
        card->SetHandIndex(i);
        card->SetState(Lumarex::kCardThrown);
        card->SetMoving(true);
        card->ApplySkin();
        const IntPoint target = card->GetTarget();
        const double speed =
            skturn::ThrowMoveSpeed(card->GetX(), card->GetY(), target.x, target.y, steps);
        const GameEvent done = MakeGameEvent(card->GetId(), kCardEventMoveDone);
        BeginGroup();
        // Staggers the cards: the one at index 0 leaves at once, the one at index 3 after three
        // times kThrowCardDelayMs. The move is in the next step, so it starts when the wait is
        // over.
        AnimWait(uint32_t(i) * skturn::kThrowCardDelayMs, nullptr);
        NextGroup();
        AnimMoveTo(card, target.x, target.y, speed, 0, 0, &done);
        EndGroup();
    }
    // Runs after the loop, when the thrown cards have left the hand state, so that the remaining
    // cards are laid out without them.
    LayoutHand(notice.chair);
    CSKGameWinApp* app = GetApp();
    if (app != nullptr && notice.chair == app->GetChairNO()) {
        SortHandCards(sortMode_);
    }
    // The turn passes on last, with the table already showing the new throw. OnMyTurn then opens
    // the buttons if the next chair is the own one.
    MoveClockToChair(notice.nextChair, notice.nextSeconds);
    OnMyTurn();
}

void CSKMainGame::PlayThrowSound(int32_t type, int32_t count) {
    if (const char* sound = skturn::ThrowSoundName(type, count)) {
        PlaySound(sound, kPlayOnce, nullptr);
    }
}

void CSKMainGame::OnPlayerPass(const PassNotice& notice) {
    PlaySound("Snd_Pass", kPlayOnce, nullptr);
    HideTurnButtons();
    ShowPassLabel(notice.chair, kPassLabelKind);
    // The chair -1 is what marks an empty table; the unit itself is left in place. It has to be
    // set before MoveClockToChair, which would otherwise place the clock as for a unit still to be
    // beaten.
    if (notice.tableCleared != 0) {
        if (SkLastThrow* last = GetLastThrow()) {
            last->chair = -1;
        }
        ClearThrownCards(-1);
    }
    MoveClockToChair(notice.nextChair, notice.seconds);
    OnMyTurn();
}

// The kind is ignored: the label is an animation of the chair's own board, and without a board
// nothing is shown.
void CSKMainGame::ShowPassLabel(int32_t chair, uint32_t /*kind*/) {
    if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
        board->PlayAnimation("不出");
    }
}

void CSKMainGame::OnCardsDealt() {
    if (autoPlay_ != 0) {
        if (CGamePlayer* own = GetBoard(0)) {
            own->ShowAutoPlay(1);
        }
    }
    // The clock is started before the turn is set, so that MoveClockToChair puts the first seconds
    // on digits already showing.
    ShowTimedTip();
    CSKGameWinApp* app = GetApp();
    CGameInfo* info = GetGameInfo();
    if (app != nullptr && info != nullptr) {
        MoveClockToChair(info->GetCurrentChair(), app->GetTurnSeconds());
    }
    OnMyTurn();
    OnTurnChange(1);
    // The count of own-turn ticks that leads to automatic play starts again with the new hand.
    autoPlayTicks_ = 0;
}

// Matches give no such report. For the own chair the chat line is left out and just the ready sign
// appears.
void CSKMainGame::OnPlayerStarted(int32_t chair) {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr || app->IsMatch() != 0 || !IsTableChair(chair, chairCount_)) {
        return;
    }
    if (chair != app->GetChairNO()) {
        ShowLine(app, Format("<c=%d> %s 已经开始\r\n", kStartLineColour,
                             NameOf(*app, app->GetUserIDByChair(chair))));
    }
    if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
        board->ShowReady();
    }
}

void CSKMainGame::OnPlayerOffline(int32_t userId) {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr || app->IsPlayerUser(userId) == 0) {
        return;
    }
    const int32_t chair = app->GetChairNOByUserID(userId);
    if (!IsTableChair(chair, chairCount_)) {
        return;
    }
    // Another player, or the player a looker is watching, gets the chat line and the offline mark.
    // A report about the own seat is answered instead, with a message that this player is present.
    if (chair != app->GetChairNO() || app->IsLookOn() != 0) {
        ShowLine(app, Format(" <z=zo系统通知> <c=%d>%s掉线了!\r\n", kOfflineLineColour,
                             NameOf(*app, userId)));
        if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
            board->ShowOffline(1);
        }
        return;
    }
    SendGameMessage(skturn::kMsgPresent, 0, nullptr, false);
}

// ---- automatic play ----

void CSKMainGame::OnOwnTurnTick() {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr || app->IsLookOn() != 0 || !IsOwnTurn()) {
        return;
    }
    // HideTurnButtons hides the throw button once a turn is played, so a hidden button means there
    // is nothing left to count until the next own turn.
    if (throwButton_ != nullptr && !throwButton_->IsShown()) {
        return;
    }
    // CountOwnTurnTick changes the count through its argument and says whether the limit is
    // reached. The count is stored back before DoAutoPlay runs.
    uint32_t ticks = uint32_t(autoPlayTicks_);
    const bool play = skturn::CountOwnTurnTick(ticks, autoPlayTickLimit_);
    autoPlayTicks_ = int32_t(ticks);
    if (play) {
        DoAutoPlay();
    }
}

// Plays the turn through the same steps a player uses: raise cards, then throw or pass. The
// visible throw button is required, so a turn already played is not played twice.
void CSKMainGame::DoAutoPlay() {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr || app->IsLookOn() != 0 || !IsOwnTurn() || throwButton_ == nullptr ||
        !throwButton_->IsShown()) {
        return;
    }
    const bool wasOn = autoPlay_ != 0;
    const skhand::SkTableUnit table = TableUnit();
    // With a free lead FindBestRank picks what to raise. Cards the player had raised are lowered
    // first, or they would be thrown along with it.
    if (table.FreeLead()) {
        LowerRaisedCards();
        FindBestRank();
        UpdateThrowButton();
        OnThrow();
    } else {
        LowerRaisedCards();
        ClearHintUnits();
        NextHint();
        // The cards the hint raised decide the turn: none means pass; the whole hand is thrown,
        // whoever holds the table; otherwise a unit of the next chair is let through and one of
        // another chair is beaten. With 5 cards in hand and 2 raised, the next chair's unit gets a
        // pass; with 5 raised it gets a throw.
        const int32_t raised = CountRaisedCards();
        CardIdList ids;
        if (raised == 0) {
            OnPass();
        } else if (raised == GetHandCardIds(ids)) {
            OnThrow();
        } else if (IsNextChair(table.chair) != 0) {
            OnPass();
        } else {
            OnThrow();
        }
    }
    // A turn the clock played switches automatic play on.
    if (!wasOn) {
        OnAutoPlayButton();
    }
}

// Asks the server and changes nothing here. autoPlay_ follows when the answer comes back through
// OnGameMessageA, so a refused request leaves the button as it was.
void CSKMainGame::OnAutoPlayButton() {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr) {
        return;
    }
    const auto payload = skturn::ChairPayload(app->GetChairNO());
    uint32_t seconds = 0;
    // The time of the last cancel sets how soon automatic play may start again. In the too-early
    // case the seconds still to wait come back through the last argument.
    switch (skturn::AutoPlayButton(autoPlay_ != 0, lastAutoPlayCancel_, GetTime(), seconds)) {
        case skturn::SkAutoPlayRequest::kCancel:
            SendGameMessage(skturn::kMsgAutoPlayCancel, 4, payload.data(), false);
            break;
        case skturn::SkAutoPlayRequest::kStart:
            SendGameMessage(skturn::kMsgAutoPlayStart, 4, payload.data(), false);
            break;
        case skturn::SkAutoPlayRequest::kTooEarly:
            ShowLine(app, Format(" <z=zo系统通知> #b您还需要%d秒才能再次开启托管功能!\r\n",
                                 int32_t(seconds)));
            break;
    }
}

// Unlike the button this does not wait for an answer: the state goes off at once, even for
// lookers, replays and lost connections, which send nothing. The message has to go out before the
// reset, as its condition reads autoPlay_.
void CSKMainGame::DropAutoPlay() {
    CSKGameWinApp* app = GetApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    // Nothing is told into a connection that has gone.
    if (autoPlay_ != 0 && app != nullptr && app->IsLookOn() == 0 && app->GetReplayMode() == 0 &&
        connect != nullptr && connect->IsConnected() != 0) {
        const auto payload = skturn::ChairPayload(app->GetChairNO());
        SendGameMessage(skturn::kMsgAutoPlayCancel, 4, payload.data(), false);
    }
    SetAutoPlayState(0);
}

// Sets the state and makes the window agree with it, without telling the server. The frame
// animation is left alone during a replay.
void CSKMainGame::SetAutoPlayState(int32_t state) {
    autoPlay_ = state;
    CSKGameWinApp* app = GetApp();
    if (app != nullptr && app->GetReplayMode() == 0) {
        if (auto* frame = dynamic_cast<CQoGameFrame*>(app->GetGameFrame())) {
            frame->ShowAutoPlayAnimation(state != 0);
        }
    }
    if (autoPlayButton_ != nullptr) {
        // The button shows what a press will do, so while automatic play is on it carries the
        // cancel picture.
        autoPlayButton_->SetPicture(GetPicture(state != 0 ? "btn_CancelAutoPlay" : "btn_AutoPlay"),
                                    false);
        autoPlayButton_->Update();
    }
}

void CSKMainGame::OnAutoPlayStarted(int32_t chair) {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr || !IsTableChair(chair, chairCount_)) {
        return;
    }
    // A looker's chair number is the watched player's, so without the second test the watched
    // player's automatic play would switch on the looker's. The board below is marked in both
    // cases.
    if (chair == app->GetChairNO() && app->IsLookOn() == 0) {
        SetAutoPlayState(1);
        ShowLine(app, " <m=zo系统通知> #r游戏托管已启动,单击鼠标解除!\r\n");
    }
    if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
        board->ShowAutoPlay(1);
    }
}

void CSKMainGame::OnAutoPlayCancelled(int32_t chair) {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr || !IsTableChair(chair, chairCount_)) {
        return;
    }
    if (chair == app->GetChairNO() && app->IsLookOn() == 0) {
        // 0 means "never cancelled": a cancel at engine time 0 still counts.
        const uint32_t now = GetTime();
        lastAutoPlayCancel_ = now != 0 ? now : 1;
        // The server has already ended it, so the state is set directly; DropAutoPlay would send
        // the cancel again.
        SetAutoPlayState(0);
        ShowLine(app, " <z=zo系统通知> #b游戏托管已解除!\r\n");
    }
    if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
        board->ShowAutoPlay(0);
    }
}

// ---- look-card ----

void CSKMainGame::AskCardView() {
    CSKGameWinApp* app = GetApp();
    CGameInfo* info = GetGameInfo();
    // Just a looker has a reason to ask, and just while a hand is being played. Random rooms do
    // not offer it.
    if (app == nullptr || app->IsLookOn() == 0 || app->IsRandomRoom() != 0 || info == nullptr ||
        info->IsGameStarted() == 0) {
        return;
    }
    if (CSKGameConnect* connection = ConnectionOf(app)) {
        connection->AskLookCards();
    }
    PlaySound("SndHitButton", kPlayOnce, nullptr);
    if (askCardViewButton_ != nullptr) {
        askCardViewButton_->Enable(false);
        // An earlier wait is dropped first, as it would enable the button before the new pause is
        // over. The new event goes to the button itself and enables it again after 15 seconds.
        StopObjectEvents(askCardViewButton_->GetId());
        const GameEvent enable = MakeGameEvent(askCardViewButton_->GetId(), kButtonEnabledEvent);
        AnimWait(kAskCardViewPauseMs, &enable);
    }
    // The player being asked sits on the looker's own chair number, which is the watched chair.
    ShowLine(app, Format(" <c=%d>请求%s给我看牌\r\n", kCardViewLineColour,
                         NameOf(*app, app->GetUserIDByChair(app->GetChairNO()))));
}

void CSKMainGame::OnCardViewRequest(const uint8_t* data, size_t length) {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr || data == nullptr || length < 4) {
        return;
    }
    // The record starts with the asking user's id in four bytes, low byte first; the length test
    // above makes this read possible.
    const int32_t askingUserId = ReadI32Le(data);
    const _tagUSER_DATA* user = app->FindUserRecord(askingUserId);
    // Only a looker at this table asks to see cards, and only a looker may
    // be answered: a request naming anyone else asks nothing.
    GameFrameHooks* frame = app->GetGameFrame();
    if (user == nullptr || app->IsLookerUser(askingUserId) == 0 || frame == nullptr) {
        return;
    }
    auto* box = new CQoAskKanPaiDlg();
    AddObject(box);
    // A box that the scene did not take is still owned here and has to be deleted. An attached one
    // must not be.
    if (!box->IsAttached()) {
        delete box;
        return;
    }
    // Both buttons send the same event with the asking user's id and differ in the last value, 1
    // to allow and 0 to refuse. The id goes through uint32_t first, so a negative one is not
    // widened with ones: -1 travels as 0xFFFFFFFF.
    box->Ask(user->userName(), GetCharacterImagePath(user->characterId(), 1),
             MakeGameEvent(GetId(), SK_EVT_CARD_VIEW_ANSWER, uintptr_t(uint32_t(askingUserId)), 1),
             MakeGameEvent(GetId(), SK_EVT_CARD_VIEW_ANSWER, uintptr_t(uint32_t(askingUserId)), 0));
    box->EnableDrag(true);
    PlaceZ(*box, kCardViewBoxDepth);
    box->Update();
    PlaySound("SndHi", kPlayOnce, nullptr);
    frame->PlaceNoticeBox(box);
}

void CSKMainGame::OnCardViewAnswer(int32_t askingUserId, int32_t allow) {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr) {
        return;
    }
    if (CSKGameConnect* connection = ConnectionOf(app)) {
        connection->AnswerLookCards(askingUserId, allow);
    }
    // The owner's own client builds the permission record itself, so the chat line for the answer
    // comes from the same code that handles a report by the server.
    CardViewPermission permission;
    permission.ownerUserId = app->GetUserID();
    permission.roomId = app->GetRoomID();
    permission.tableNo = app->GetTableNO();
    permission.chair = app->GetChairNO();
    permission.askingUserId = askingUserId;
    permission.allowed = allow;
    OnCardViewPermission(permission);
}

void CSKMainGame::OnCardViewPermission(const CardViewPermission& permission) {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr) {
        return;
    }
    char line[512];
    std::snprintf(line, sizeof line, " <c=%d>%s%s%s看牌 \r\n", kCardViewLineColour,
                  NameOf(*app, permission.ownerUserId).c_str(),
                  permission.allowed != 0 ? "允许" : "禁止",
                  NameOf(*app, permission.askingUserId).c_str());
    ShowLine(app, line);
    // The rest concerns a single case: this client is the looker who asked, sits at that chair, is
    // refused and has cards open at the moment. A granted request changes no cards here; they
    // arrive through ShowPlayerCards.
    if (app->IsLookOn() == 0 || app->GetChairNO() != permission.chair ||
        app->GetUserID() != permission.askingUserId || permission.allowed != 0 ||
        IsSeeingCards() == 0) {
        return;
    }
    // Takes the smaller of the sprite count and the array size, so the index stays inside cards_.
    for (int32_t i = 0; i < std::min(GetCardSpriteCount(), kSkCardSpriteCount); ++i) {
        CGameCard* card = cards_[size_t(i)];
        if (card != nullptr && card->GetState() == Lumarex::kCardInHand &&
            card->GetOwnerChair() == permission.chair && card->IsFaceShown() &&
            card->GetCardId() >= 0 && card->GetCardId() < kCardIdLimit) {
            // Turning the card over is not enough: the id is cleared too, so the looker's client
            // no longer holds its value. IsSeeingCards then stops counting it.
            card->SetFaceShown(false);
            card->SetCardId(-1);
            card->ApplySkin();
        }
    }
}

// The cards get their ids before the hand is laid out. A looker who now sees the watched chair's
// cards has nothing more to ask, so the button goes.
void CSKMainGame::ShowPlayerCards(const ShowCardsNotice& notice) {
    SetPlayerCards(notice.chair, notice.ids, notice.count);
    LayoutHand(notice.chair);
    CSKGameWinApp* app = GetApp();
    if (app != nullptr && app->IsLookOn() != 0 && app->GetChairNO() == notice.chair &&
        askCardViewButton_ != nullptr) {
        askCardViewButton_->Hide();
        askCardViewButton_->Update();
    }
}

// One open card with a valid id in the watched hand is enough. Players get 0, even though their
// own cards are open.
int CSKMainGame::IsSeeingCards() {
    CSKGameWinApp* app = GetApp();
    if (app == nullptr || app->IsLookOn() == 0) {
        return 0;
    }
    for (int32_t i = 0; i < std::min(GetCardSpriteCount(), kSkCardSpriteCount); ++i) {
        CGameCard* card = cards_[size_t(i)];
        if (card != nullptr && card->GetState() == Lumarex::kCardInHand &&
            card->GetOwnerChair() == app->GetChairNO() && card->IsFaceShown() &&
            card->GetCardId() >= 0 && card->GetCardId() < kCardIdLimit) {
            return 1;
        }
    }
    return 0;
}

// ---- game messages ----

uint32_t CSKMainGame::SendGameMessage(uint32_t code, uint32_t length, const uint8_t* payload,
                                      bool wait) {
    CSKGameWinApp* app = GetApp();
    CSKGameConnect* connection = ConnectionOf(app);
    if (connection == nullptr) {
        return kReplyCallFailed;
    }
    // Without waiting, the result is that of the send. With waiting, it is the code of the
    // server's reply.
    if (!wait) {
        return connection->SendGameMessage(code, length, payload, false);
    }
    uint32_t replyCode = 0;
    uint32_t replyLength = length;
    const std::vector<uint8_t> reply =
        connection->SendGameMessageWait(code, replyCode, replyLength, payload);
    // The reply is passed on as an ordinary notification, so it takes the same path as a message
    // the server sends unasked. The app needs no test here, since a connection was found through
    // it.
    if (!reply.empty()) {
        if (CGameNotify* notify = app->GetGameNotify()) {
            notify->OnNotifyReceived(kGameMessageNotification, reply.data(), reply.size());
        }
    }
    return replyCode;
}

// The code decides between two groups, one whose payload names a chair and one for shown cards. A
// code in neither group is ignored.
void CSKMainGame::OnGameMessage(const GameMessageView& message) {
    if (IsGameMessageA(message.head.nCode)) {
        OnGameMessageA(message.head.nCode, message.payload, message.length);
    } else if (IsGameMessageB(message.head.nCode)) {
        OnGameMessageB(message.head.nCode, message.payload, message.length);
    }
}

void CSKMainGame::OnGameMessageA(uint32_t code, const uint8_t* payload, size_t length) {
    GameMessageView message;
    message.payload = payload;
    message.length = length;
    // ReadChairPayload must replace this -1 with a chair of the table. If it fails, the message is
    // dropped before a board is looked up.
    int32_t chair = -1;
    if (!ReadChairPayload(message, chairCount_, chair)) {
        return;
    }
    switch (code) {
        case skturn::kMsgAutoPlayStart:
            OnAutoPlayStarted(chair);
            break;
        case skturn::kMsgAutoPlayCancel:
            OnAutoPlayCancelled(chair);
            break;
        case skturn::kMsgPlayerBack: {
            CGamePlayer* board = GetBoard(ChairToView(chair));
            CSKGameWinApp* app = GetApp();
            // A player not marked offline has nothing to come back from, so a repeated message
            // shows no second line.
            if (board == nullptr || board->IsOffline() == 0 || app == nullptr) {
                return;
            }
            ShowLine(app, Format(" <z=zo系统通知> <c=%d>%s重新回到了游戏!\r\n",
                                 GetIntProperty(kOtherNameColourProperty),
                                 NameOf(*app, app->GetUserIDByChair(chair))));
            board->ShowOffline(0);
            if (clockDigits_ == nullptr) {
                return;
            }
            clockDigits_->Show();
            CGameInfo* info = GetGameInfo();
            int32_t* record = GetSeatRecord(chair);
            // If the returned player holds the turn, the clock goes back to the seconds
            // MoveClockToChair stored. A turn that began with 30 and had run down to 12 shows 30
            // again.
            if (clockDigits_->IsShown() && info != nullptr && info->GetCurrentChair() == chair &&
                record != nullptr) {
                clockDigits_->SetValue(record[0]);
            }
            clockDigits_->Update();
            break;
        }
        default:
            break;
    }
}

void CSKMainGame::OnGameMessageB(uint32_t code, const uint8_t* payload, size_t length) {
    if (code != skturn::kMsgShowCards) {
        return;
    }
    ShowCardsNotice notice;
    if (ReadShowCardsNotice(payload, length, chairCount_, notice)) {
        ShowPlayerCards(notice);
    }
}

// ---- the replay feed ----

int CSKMainGame::OnNotifyForReplay(uint32_t id, const uint8_t* data, size_t length) {
    // The answer says whether there is a replay to feed, not whether this record was kept: an id
    // the feeds do not know also gives 1.
    if (GetReplay() == nullptr) {
        return 0;
    }
    CSKGameWinApp* app = GetApp();
    if (app != nullptr && app->IsMatch() != 0) {
        FeedMatchReplay(id, data, length);
    } else {
        FeedGameReplay(id, data, length);
    }
    return 1;
}

namespace {

// The replay-saved chat line names the folder: the path up to its last
// backslash, or the whole path when that is its first character or it has
// none.
std::string ReplayFolderOf(const std::string& path) {
    // For rec\day\one the last backslash is at 7, which leaves rec\day.
    const size_t cut = path.find_last_of('\\');
    if (cut == std::string::npos || cut == 0) {
        return path;
    }
    return path.substr(0, cut);
}

}  // namespace

void CSKMainGame::FeedGameReplay(uint32_t id, const uint8_t* data, size_t length) {
    CLumarexReplay* replay = GetReplay();
    CSKGameWinApp* app = GetApp();
    if (replay == nullptr || app == nullptr) {
        return;
    }
    // Limited before the cast, since a larger length could turn negative as an int32_t.
    const int32_t n = int32_t(std::min<size_t>(length, INT32_MAX));
    switch (id) {
        case REPLAY_ID_GAME_START:
        case REPLAY_ID_TABLE_DATA:
            // The order makes the file: a fresh record, the table as it stands, then the event
            // that began it. Table data starts a record too, so one can begin without a game
            // start.
            replay->BeginRecord();
            replay->RecordTable();
            replay->RecordEvent(id, data, n);
            return;
        case REPLAY_ID_CARDS_THROWN:
        case REPLAY_ID_PASS:
        case REPLAY_ID_GAME_MESSAGE:
            // Without a record begun by one of the two ids above, throws, passes and messages have
            // no table to belong to and are left out.
            if (replay->IsRecording() != 0) {
                replay->RecordEvent(id, data, n);
            }
            return;
        case REPLAY_ID_HAND_OVER: {
            if (replay->IsRecording() == 0) {
                return;
            }
            // The final event goes in before the save, with OnBeforeReplaySave between them as the
            // last chance to add to the record.
            replay->RecordEvent(id, data, n);
            OnBeforeReplaySave();
            const std::string path = replay->Save(app->IsRoomFlagBit17() != 0);
            app->ShowChatLine(FormatString(
                " <z=zo系统通知><c=255> 游戏录像已保存到<url_text=%s,录像目录><c=255>\r\n",
                ReplayFolderOf(path).c_str()));
            return;
        }
        default:
            return;
    }
}

// The match variant begins on its own id, which writes the table but no event; the game start that
// may follow is then recorded as an event and does not begin a new record.
void CSKMainGame::FeedMatchReplay(uint32_t id, const uint8_t* data, size_t length) {
    CLumarexReplay* replay = GetReplay();
    CSKGameWinApp* app = GetApp();
    if (replay == nullptr || app == nullptr) {
        return;
    }
    const int32_t n = int32_t(std::min<size_t>(length, INT32_MAX));
    switch (id) {
        case REPLAY_ID_MATCH_GAME_START:
            replay->BeginRecord();
            replay->RecordTable();
            return;
        case REPLAY_ID_GAME_START:
        case REPLAY_ID_TABLE_INFO:
        case REPLAY_ID_GAME_MESSAGE:
            replay->RecordEvent(id, data, n);
            return;
        case REPLAY_ID_HAND_OVER:
            // The end of a hand is recorded and saved as in FeedGameReplay, but without a test for
            // a running record and without the chat line naming the folder.
            replay->RecordEvent(id, data, n);
            OnBeforeReplaySave();
            replay->Save(app->IsRoomFlagBit17() != 0);
            return;
        default:
            return;
    }
}
