// The table flow of the card-game scene: entering a table, players coming
// and going, the start, the hand's start and reset, game over and end, the
// rebuild of a running hand, the table buttons and the info boxes.
#include <algorithm>
#include <string>

#include "comm/LittleEndian.h"
#include "engine/BITObject.h"
#include "engine/MusicModule.h"
#include "engine/PlaneObject.h"
#include "gameframe/GameArea.h"
#include "gameframe/GameCard.h"
#include "gameframe/GamePlayer.h"
#include "gameframe/LumarexReplay.h"
#include "gameframe/QoGameFrame.h"
#include "gameframe/SKMainGame.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/LumarexPipeline.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"

using namespace Lumarex;

namespace {

// May be null, so the callers in this file test the result before they use it.
CGameWinApp* App() {
    return GetGameWinApp();
}

// Without an app this is false, as are IsPlaying and InReplay, so a caller then takes the branch
// of a seated, idle player outside a replay.
bool IsLooker() {
    CGameWinApp* app = App();
    return app != nullptr && app->IsLookOn() != 0;
}

bool IsPlaying() {
    CGameWinApp* app = App();
    return app != nullptr && app->IsPlaying() != 0;
}

bool InReplay() {
    CGameWinApp* app = App();
    return app != nullptr && app->GetReplayMode() != 0;
}

// Both bits must be set; one alone does not count. OnStartGame and OnCommand101 take their special
// path on this answer.
bool IsIdleKickRoom(CGameWinApp& app) {
    return app.IsRoomConfigBit6() != 0 && app.IsRoomConfigBit7() != 0;
}

// The score list the match ranking filled; empty outside matches.
bool HasScoreList(CGameWinApp& app) {
    return app.ScoreListCount() > 0;
}

// Accepts null, because many of the objects passed here are made late or supplied by the game.
// Update comes last, after the visibility has changed.
void ShowObject(PObject* object, bool show) {
    if (object == nullptr) {
        return;
    }
    if (show) {
        object->Show();
    } else {
        object->Hide();
    }
    object->Update();
}

// The index is the round itself, so the order matters and the table must keep its 21 entries, 0 to
// 20, in step with the bound in ChineseRoundWord.
const char* const kRoundWords[] = {"零",   "一",   "二",   "三",   "四",   "五",   "六",
                                   "七",   "八",   "九",   "十",   "十一", "十二", "十三",
                                   "十四", "十五", "十六", "十七", "十八", "十九", "二十"};

}  // namespace

void CSKMainGame::DrawPictureAt(PlaneObject& plane, const char* name, int32_t x, int32_t y) {
    plane.DrawPicture(GetPicture(name), x, y, -1, -1, 0.0, 1.0);
}

// Round 13 gives "十三"; 21 and -1 both fall outside the table and give "N", so the array is not
// read out of range.
std::string ChineseRoundWord(int32_t round) {
    return round >= 0 && round <= 20 ? kRoundWords[round] : "N";
}

// ---- boards ----

void CSKMainGame::BindBoard(int32_t chair) {
    // Boards are stored by view, not by chair, so the chair is converted first. A view outside the
    // boards gives null and the call does nothing.
    if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
        board->SetChair(chair);
    }
}

// Only adds the ready sign to chairs the game info reports as started; it hides none. Callers that
// need a clean table run OnGameOver first.
void CSKMainGame::ShowReadyOfStartedChairs() {
    CGameInfo* info = GetGameInfo();
    if (info == nullptr) {
        return;
    }
    for (int32_t chair = 0; chair < chairCount_; ++chair) {
        CGamePlayer* board = GetBoard(ChairToView(chair));
        if (board != nullptr && info->IsChairStarted(chair) != 0) {
            board->ShowReady();
        }
    }
}

void CSKMainGame::OnGameInitDone() {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    // View 0 is the own seat, so its board is bound directly, without ChairToView.
    if (CGamePlayer* own = GetBoard(0)) {
        own->SetChair(app->GetChairNO());
    }
    CSKGameWinApp* sk = GetApp();
    CLumarexReplay* replay = GetReplay();
    if (app->GetReplayMode() == 0 || replay == nullptr || sk == nullptr) {
        return;
    }
    // Reached only in replay mode with both the replay object and the game's own app present. The
    // file is loaded before the board is placed and updated.
    replay->LoadFile(sk->ReplayFilePath());
    PlaceReplayBoard();
    replay->Update();
}

void CSKMainGame::PlaceReplayBoard() {
    CLumarexReplay* replay = GetReplay();
    if (replay == nullptr) {
        return;
    }
    // The target is the middle of the client area: a rectangle from 0,0 to 1000,700 gives 500,350.
    // Dividing by 2.0 keeps the half pixel of an odd sum.
    RasterRect client;
    GetClientRect(&client);
    replay->MoveTo((client.left + client.right) / 2.0, (client.top + client.bottom) / 2.0);
}

void CSKMainGame::OnEvent30() {
    CGameWinApp* app = App();
    if (CGamePlayer* own = GetBoard(0); own != nullptr && app != nullptr) {
        own->SetChair(app->GetChairNO());
    }
}

void CSKMainGame::OnEnterTableIdle() {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    CGameInfo* info = GetGameInfo();
    for (int32_t chair = 0; chair < chairCount_; ++chair) {
        if (app->IsChairOccupied(chair) == 0) {
            continue;
        }
        // The board is bound to its chair before the ready sign is shown on it. Empty chairs were
        // skipped above and keep whatever their board showed.
        BindBoard(chair);
        CGamePlayer* board = GetBoard(ChairToView(chair));
        if (board != nullptr && info != nullptr && info->IsChairStarted(chair) != 0) {
            board->ShowReady();
        }
    }
    // With room bit 1 set and no enter flag, the player gets the wait picture and no start button;
    // otherwise the start button. A looker gets neither, and in the first case neither does
    // someone already playing.
    if (app->IsRoomConfigBit1() != 0 && app->GetEnterFlag() == 0) {
        if (!IsLooker() && !IsPlaying()) {
            ShowWaitSolo();
        }
    } else if (!IsLooker()) {
        ShowStartButton();
    }
}

void CSKMainGame::OnEnterTablePlaying() {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    // Boards are bound before RefreshGameView, which lays out hands, moves the clock and marks
    // offline players chair by chair.
    for (int32_t chair = 0; chair < chairCount_; ++chair) {
        if (app->IsChairOccupied(chair) != 0) {
            BindBoard(chair);
        }
    }
    RefreshGameView();
}

void CSKMainGame::OnEnterTableLookOn() {
    OnEnterTablePlaying();
}

void CSKMainGame::OnPlayerEnter(const _tagUSER_DATA& player) {
    BindBoard(player.chairNo());
}

void CSKMainGame::OnPlayerLeave(const _tagUSER_DATA& player) {
    // The chair is turned into its view, and only that board is cleared; the other seats and the
    // buttons stay as they are.
    if (CGamePlayer* board = GetBoard(ChairToView(player.chairNo()))) {
        board->ClearBoard();
    }
}

// Takes the table back to its state before a hand: first the game state, then the sprites, boards
// and buttons through OnGameOver, and last the boards are cleared and bound afresh by
// OnTableDataLoaded.
void CSKMainGame::ArrangeTable() {
    if (CGameInfo* info = GetGameInfo()) {
        info->ResetGameState();
    }
    OnGameOver();
    // A replay set up anew plays from its first event: no start button of
    // a hand that ended later stays; the clock starts again with its deal.
    if (InReplay()) {
        ShowObject(startButton_, false);
        HideWaitSolo();
        OnCommand53();
    }
    OnTableDataLoaded();
}

void CSKMainGame::OnTableDataLoaded() {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    const int32_t players = app->GetTablePlayerCount();
    // Binds the chairs of the whole table, occupied or not, and counts them from the app rather
    // than from chairCount_. ClearBoard runs before SetChair so that the new binding is made on an
    // emptied board.
    for (int32_t chair = 0; chair < players; ++chair) {
        if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
            board->ClearBoard();
            board->SetChair(chair);
        }
    }
    PlaySound("snd_ArrageTable", 1, nullptr);
}

void CSKMainGame::OnTableChanged() {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    // All boards are cleared first, including those whose chair is now empty, since the loop below
    // visits only occupied chairs and would leave a departed player's board standing.
    for (CGamePlayer* board : boards_) {
        if (board != nullptr) {
            board->ClearBoard();
        }
    }
    for (int32_t chair = 0; chair < chairCount_; ++chair) {
        if (app->IsChairOccupied(chair) != 0) {
            BindBoard(chair);
        }
    }
    PlaySound("snd_ArrageTable", 1, nullptr);
}

void CSKMainGame::OnEvent64(const uint8_t* data) {
    if (data == nullptr) {
        return;
    }
    // The player-state record: user id, chair, character (the framework
    // checked the record's length and chair).
    CGamePlayer* board = GetBoard(ChairToView(ReadI32Le(data + 4)));
    if (board == nullptr) {
        return;
    }
    // The second argument is 1 while idle and 0 during a hand.
    board->RefreshParts(1, IsPlaying() ? 0 : 1);
    PlaySound("Snd_msg", 1, nullptr);
    // Between hands the start button and the wait picture are placed again after the board has
    // been refreshed; during a hand they are left alone.
    if (!IsPlaying()) {
        PlaceStartButton();
        LayoutWaitSolo();
    }
}

void CSKMainGame::OnScoreListChanged() {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    // With no list, only the own board is refreshed, with zeros, and the other boards keep what
    // they show.
    if (!HasScoreList(*app)) {
        if (CGamePlayer* own = GetBoard(0)) {
            own->Refresh(0, 0);
        }
        return;
    }
    // Reads at most one entry per table player: a list of 40 at a table of 4 reads entries 0 to 3.
    // Each board still receives the full list length, 40, as its second value.
    const int32_t entries = std::min(app->ScoreListCount(), app->GetTablePlayerCount());
    for (int32_t i = 0; i < entries; ++i) {
        const WireRecord<64>& entry = app->ScoreListEntry(size_t(i));
        const int32_t chair = app->GetChairNOByUserID(entry.I32(0));
        // The first entry whose user has no chair here ends the loop, so the entries after it are
        // not looked at.
        if (chair < 0) {
            break;
        }
        if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
            board->Refresh(entry.I32(4), app->ScoreListCount());
        }
    }
}

void CSKMainGame::OnCommand52() {
    if (CGamePlayer* own = GetBoard(0)) {
        own->RefreshInfo();
    }
}

void CSKMainGame::OnCommand85() {
    CGameWinApp* app = App();
    MusicModule* music = GetMusicModule();
    if (app == nullptr || music == nullptr) {
        return;
    }
    // The setting says "on" while SetMute wants "muted", hence the inversion: any nonzero setting
    // gives 0, and zero gives 1.
    music->SetMute(app->GetSoundEffectSetting() != 0 ? 0 : 1);
}

void CSKMainGame::OnCommand101() {
    CGameWinApp* app = App();
    // Runs only where both idle-kick bits are set and room bit 1 is clear.
    if (app == nullptr || !IsIdleKickRoom(*app) || app->IsRoomConfigBit1() != 0) {
        return;
    }
    CGameConnect* connect = app->GetGameConnect();
    // The ready sign and the start button change only after the request for a new table succeeded;
    // on failure the screen stays as it was.
    if (connect == nullptr || !connect->AskNewTable()) {
        return;
    }
    if (CGamePlayer* own = GetBoard(0)) {
        own->HideReady();
    }
    ShowStartButton();
}

// ---- start ----

void CSKMainGame::OnStartGame() {
    CGameWinApp* app = App();
    ShowObject(startButton_, false);
    autoPlayTicks_ = 0;
    CGameInfo* info = GetGameInfo();
    // The old hand is cleared only if none is running, because OnGameOver would take the cards of
    // a running hand off play. The ready signs are shown after the clearing.
    if (info == nullptr || info->IsGameStarted() == 0) {
        OnGameOver();
        ShowReadyOfStartedChairs();
    }
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (connect == nullptr) {
        return;
    }
    // The app can be used without a test here: a null app gives a null connection, which has
    // already returned above.
    if (IsIdleKickRoom(*app)) {
        std::string text;
        if (!connect->StartGameAlt(text)) {
            ShowStartButton();
        }
        return;
    }
    // A failed start is final unless the stand-alone mode is 1: the player sees the message, then
    // the main window is asked to close. The close is posted, so this method returns before it is
    // handled.
    if (!connect->StartGame() && app->GetStandAloneMode() != 1) {
        std::string text;
        connect->GetReplyText(text, kReplyNotConnected);
        plat::ShowFatalMessage(app->GetGameName(), text);
        plat::PostMessage(app->GetMainWindow(), plat::kMsgClose, 0, 0);
    }
}

void CSKMainGame::ShowStartButton() {
    // Placed before it is shown, so it does not appear at an old position. The idle timer starts
    // with every showing.
    PlaceStartButton();
    ShowObject(startButton_, true);
    StartIdleTimer();
}

void CSKMainGame::OnResultOk() {
    CGameWinApp* app = App();
    ShowObject(resultBoard_, false);
    // The board is hidden in every case, but the start button follows only for a seated player who
    // is idle and not in a match.
    if (app != nullptr && !IsPlaying() && app->IsMatch() == 0 && !IsLooker()) {
        ShowStartButton();
    }
}

void CSKMainGame::OnResultContinue() {
    // During a hand or while looking on, even the result board stays as it is. In a replay the
    // board is hidden and nothing is started.
    if (IsPlaying() || IsLooker()) {
        return;
    }
    ShowObject(resultBoard_, false);
    if (InReplay()) {
        return;
    }
    // OnStartGame clears the table only when the game info reports no running hand; here it is
    // done regardless, before the start is sent.
    OnGameOver();
    ShowReadyOfStartedChairs();
    OnStartGame();
}

// Works as a toggle. The result button is set only on the way to showing the board, so its state
// is that of the moment of opening: enabled when idle, disabled during a hand.
void CSKMainGame::OnCheckResult() {
    if (resultBoard_ == nullptr) {
        return;
    }
    if (resultBoard_->IsShown()) {
        resultBoard_->Hide();
    } else {
        if (resultButton_ != nullptr) {
            resultButton_->Enable(!IsPlaying());
            resultButton_->Update();
        }
        resultBoard_->Show();
    }
    resultBoard_->Update();
}

// ---- wait picture ----

void CSKMainGame::OnWaitNextGame() {
    // The ready signs go from every board before the wait picture comes up. During a hand
    // ShowWaitSolo returns at once, yet the signs are hidden all the same.
    for (CGamePlayer* board : boards_) {
        if (board != nullptr) {
            board->HideReady();
        }
    }
    ShowWaitSolo();
}

void CSKMainGame::ShowWaitSolo() {
    if (IsPlaying()) {
        return;
    }
    // Made at the first need and kept for later calls. If creation fails the pointer stays null,
    // and the next call tries again.
    if (waitPicture_ == nullptr) {
        waitPicture_ = CreateBITObject(GetPicture("waitsolo"));
        if (waitPicture_ == nullptr) {
            return;
        }
        waitPicture_->SetZ(52000);
    }
    LayoutWaitSolo();
    AnimPlayFrames(waitPicture_, 0, -1, 0, 0, nullptr);  // loops until hidden
    ShowObject(waitPicture_, true);
}

void CSKMainGame::HideWaitSolo() {
    if (waitPicture_ == nullptr) {
        return;
    }
    // Ends the endless frame loop that ShowWaitSolo started; hiding alone would leave it running
    // for an invisible picture.
    StopObjectEvents(waitPicture_->GetId());
    ShowObject(waitPicture_, false);
}

// ---- the hand ----

void CSKMainGame::ResetRound() {
    CGameWinApp* app = App();
    // Clamped to the 8 board slots, which is also the number of status words in SkLastThrow, so
    // loops over chairCount_ stay inside both: a reported 10 becomes 8. Without an app it is 0 and
    // the chair loop below does nothing.
    chairCount_ = app != nullptr ? std::clamp(app->GetChairCount(), 0, kSkBoardSlots) : 0;
    // -1 means no drag has begun; 0 would be a valid card position. The selection count, the
    // active select command and the hints go too, as they refer to the previous hand's cards.
    dragAnchor_ = -1;
    raisedCount_ = 0;
    activeSelectCommand_ = 0;
    lastAutoPlayCancel_ = 0;
    ClearHintUnits();
    for (size_t i = 0; i < cards_.size(); ++i) {
        if (CGameCard* card = cards_[i]) {
            card->ResetCard();
            // Each sprite gets its own slot number as hand index, sprite 5 index 5, after
            // ResetCard so that the reset cannot overwrite it. The skin is applied last, from the
            // finished state.
            card->SetHandIndex(int32_t(i));
            card->ApplySkin();
        }
    }
    for (int32_t chair = 0; chair < chairCount_; ++chair) {
        if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
            board->ClearMark();
        }
        // The base class answers null here, so the record is optional. Only word 3 is cleared; the
        // clock seconds in word 0 survive the reset.
        if (int32_t* record = GetSeatRecord(chair)) {
            record[3] = 0;
        }
    }
    // The repeating clock event is stopped and its handle zeroed, so that a later reset does not
    // stop the same event twice.
    if (clockRepeat_ != 0) {
        StopEvent(clockRepeat_);
        clockRepeat_ = 0;
    }
}

// Opens a hand: announces it in the chat, resets the scene, shows the info box and only then lets
// the game deal.
void CSKMainGame::OnRoundStart() {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    for (CGamePlayer* board : boards_) {
        if (board != nullptr) {
            board->HideDetail();
        }
    }
    if (!InReplay()) {
        CGameInfo* info = GetGameInfo();
        const int32_t game = info != nullptr ? info->GetGameNumber() : 0;
        const int32_t round = app->MatchTableHead().eliminationRound();
        // The knockout line needs both a match and a round above 0: round 3 is announced as
        // "淘汰赛第三轮". Everything else gets the table and game numbers, followed by the base silver
        // in a silver room or the base score elsewhere.
        if (app->IsMatch() != 0 && round > 0) {
            app->ShowChatLine(FormatString(" <c=%d><size=16>淘汰赛第%s轮\r\n", 255,
                                           ChineseRoundWord(round).c_str()));
        } else {
            app->ShowChatLine(FormatString("\r\n<c=%d><size=16><第%d桌,第%d局>\r\n", 16711680,
                                           app->GetTableNO(), game));
            if (app->IsSilverRoom() != 0) {
                app->ShowChatLine(FormatString("\r\n<size=12>【第%d局】基础银：<c=255>%d<>两\r\n",
                                               game, info != nullptr ? info->GetBaseSilver() : 0));
            } else {
                app->ShowChatLine(FormatString("\r\n<size=12>【第%d局】基础分：<c=255>%d<>分\r\n",
                                               game, info != nullptr ? info->GetBaseScore() : 0));
            }
        }
    }
    // Must come before StartDeal: it resets every card sprite and sets chairCount_, so run later
    // it would wipe the cards just dealt.
    ResetRound();
    if (app->IsMatch() != 0) {
        ShowMatchInfoBox();
    } else {
        ShowGameInfoBox();
    }
    HideWaitSolo();
    StartDeal();
}

// Clears the picture of a hand but not the seating: boards stay bound to their chairs. Used at the
// end of a hand and also before a new start, so it has to work when no hand was played.
void CSKMainGame::OnGameOver() {
    for (CGameCard* card : cards_) {
        if (card != nullptr) {
            // The state is set before the skin is applied, since the skin is drawn for the state
            // the card is in.
            card->SetState(kCardGameOver);
            card->ApplySkin();
        }
    }
    for (CGamePlayer* board : boards_) {
        if (board != nullptr) {
            board->HideAnimation();
            board->ClearMark();
        }
    }
    ShowObject(resultBoard_, false);
    ShowObject(infoBox_, false);
    HideTurnButtons();
    // For a seated player this hides the check-result, sort and automatic-play buttons; in a
    // replay or a random room OnTurnChange returns without touching them.
    OnTurnChange(0);
    if (CQoGameFrame* frame = GetGameFrame()) {
        frame->HidePlayerPanels();
        frame->HideMatchResult();
    }
}

void CSKMainGame::OnGameEnd() {
    CGameWinApp* app = App();
    CGameInfo* info = GetGameInfo();
    // If the game info already reports a started hand, the end is ignored, so the clearing below
    // cannot wipe the new cards.
    if (app == nullptr || (info != nullptr && info->IsGameStarted() != 0)) {
        return;
    }
    if (CLumarexPipeline* pipeline = GetFrameField()) {
        pipeline->Next();
    }
    if (info != nullptr) {
        info->ResetGameState();
    }
    OnGameOver();
    if (!HasScoreList(*app)) {
        // Without a score list the other seats are emptied. The loop starts at 1 to spare the own
        // board in view 0: at a table of 4 it clears views 1, 2 and 3.
        for (int32_t view = 1; view < app->GetTablePlayerCount(); ++view) {
            if (CGamePlayer* board = GetBoard(view)) {
                board->ClearBoard();
            }
        }
    }
    if (app->IsMatch() != 0) {
        if (CGameConnect* connect = app->GetGameConnect()) {
            connect->SendRequest201221();
        }
    }
}

// Rebuilds the screen of a running hand from stored data: hands, clock, info box, sorting and
// buttons, then the offline marks.
void CSKMainGame::RefreshGameView() {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    for (CGamePlayer* board : boards_) {
        if (board != nullptr) {
            board->HideDetail();
        }
    }
    const bool looker = IsLooker();
    // Only a seated player reports as present; a looker sends nothing. The message has no payload
    // and does not wait for a reply.
    if (!looker) {
        SendGameMessage(GM_PLAYER_PRESENT, 0, nullptr, false);
    }
    for (int32_t chair = 0; chair < chairCount_; ++chair) {
        LayoutHand(chair);
    }
    ShowTimedTip();
    CGameInfo* info = GetGameInfo();
    auto* skApp = GetApp();
    // Without game info the chair is -1, and without the game's app the clock gets 20 seconds.
    MoveClockToChair(info != nullptr ? info->GetCurrentChair() : -1,
                     skApp != nullptr ? skApp->GetTurnSeconds() : 20);
    if (app->IsMatch() != 0) {
        ShowMatchInfoBox();
    } else {
        ShowGameInfoBox();
    }
    SortHandCards(SK_SORT_BIG_FIRST);
    OnTurnChange(1);
    OnMyTurn();
    const SkLastThrow* last = GetLastThrow();
    // The base class has no last-throw record, so a game that does not supply one gets no offline
    // marks here.
    if (last == nullptr) {
        return;
    }
    for (int32_t chair = 0; chair < chairCount_; ++chair) {
        // A seated player is not marked offline on the own board; a looker sees the mark on any
        // chair.
        if (!looker && chair == app->GetChairNO()) {
            continue;
        }
        CGamePlayer* board = GetBoard(ChairToView(chair));
        // 0x28 is 0x08 and 0x20 together, so either bit is enough: a status of 0x20 marks the
        // player offline, 0x10 does not.
        if (board != nullptr && (last->status[chair] & 0x28) != 0) {
            board->ShowOffline(1);
        }
    }
}

// ---- table buttons ----

void CSKMainGame::OnTurnChange(int32_t flag) {
    CGameWinApp* app = App();
    // In a replay or a random room the buttons keep the state they have, whatever the flag says.
    if (app == nullptr || InReplay() || app->IsRandomRoom() != 0) {
        return;
    }
    // A looker gets the ask-card-view button for either value of the flag and none of the player's
    // buttons.
    if (IsLooker()) {
        ShowObject(askCardViewButton_, true);
        return;
    }
    ShowObject(checkResultButton_, flag != 0);
    for (CQoStandButton* button : sortButtons_) {
        ShowObject(button, flag != 0);
    }
    ShowObject(autoPlayButton_, flag != 0);
}

// ---- info boxes ----

void CSKMainGame::ShowGameInfoBox() {
    // The plane is shared with ShowMatchInfoBox: whichever runs first creates it, in the size of
    // its own frame picture, and later calls draw on it again. A picture without a size gives 1 by
    // 1 instead of an empty plane.
    if (infoBox_ == nullptr) {
        const PictureInfo frame = GetPicture("游戏信息框");
        infoBox_ = CreatePlane(frame.srcWidth > 0 ? frame.srcWidth : 1,
                               frame.srcHeight > 0 ? frame.srcHeight : 1, 0xFF00FF);
        if (infoBox_ == nullptr) {
            return;
        }
        infoBox_->MakeTopLayer();
    }
    CGameInfo* info = GetGameInfo();
    // The plane is reused from hand to hand, so the old score is wiped before the new one is
    // drawn.
    infoBox_->Clear();
    DrawPictureAt(*infoBox_, "游戏信息框", 0, 0);
    DrawPictureAt(*infoBox_, "str_基础分", 10, 10);
    const std::string score = FormatString("%d分", info != nullptr ? info->GetBaseScore() : 0);
    infoBox_->DrawText(80, 10, score);
    DrawPictureAt(*infoBox_, "str_翻牌", 10, 40);
    DrawPictureAt(*infoBox_, "牌角", 85, 40);
    PlaceInfoBox();
    FadeInInfoBox();
}

void CSKMainGame::ShowMatchInfoBox() {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    if (infoBox_ == nullptr) {
        const PictureInfo frame = GetPicture("比赛信息框");
        infoBox_ = CreatePlane(frame.srcWidth > 0 ? frame.srcWidth : 1,
                               frame.srcHeight > 0 ? frame.srcHeight : 1, 0xFF00FF);
        if (infoBox_ == nullptr) {
            return;
        }
        infoBox_->MakeTopLayer();
    }
    infoBox_->Clear();
    DrawPictureAt(*infoBox_, "比赛信息框", 0, 0);
    infoBox_->SetTextColour(0x81C593, 1.0);
    // The text is drawn only when the own user is among the match players; otherwise the box shows
    // just its frame.
    if (app->FindMatchPlayer(app->GetUserID()) != nullptr) {
        CGameInfo* info = GetGameInfo();
        const std::string system = app->MatchTableHead().matchSystem();
        // An exact comparison with the name from the match table: any other spelling gets the
        // layout without the title.
        const bool knockout = system == "定局淘汰";
        int32_t y = 30;
        if (knockout) {
            infoBox_->SetFont(20, 400, "宋体");
            const std::string title =
                FormatString("本轮第%d局", info != nullptr ? info->GetGameNumber() : 0);
            infoBox_->DrawTextCentred(int32_t(infoBox_->GetWidth()) / 2, 25, title);
            // The title at 25 pushes the text down: the three lines stand at 40, 60 and 80 in a
            // knockout, and at 30, 50 and 70 otherwise.
            y = 40;
        }
        infoBox_->SetFont(12, 400, "宋体");
        infoBox_->SetTextSpacing(6, -1);
        const std::string lines[] = {
            FormatString("基础分  : %d分", info != nullptr ? info->GetBaseScore() : 0),
            FormatString("赛制    : %s", system.c_str()),
            FormatString("赛制说明: <color=%d>%s", 655045,
                         app->MatchTableHead().matchSystemNote().c_str()),
        };
        for (const std::string& line : lines) {
            infoBox_->DrawText(20, y, line);
            y += 20;
        }
    }
    PlaceInfoBox();
    FadeInInfoBox();
}

void CSKMainGame::FadeInInfoBox() {
    if (infoBox_ == nullptr) {
        return;
    }
    infoBox_->Show();
    if (InReplay()) {
        infoBox_->SetAlpha(1.0);
    } else {
        // The box may still be opaque from the last hand, so it is made transparent first;
        // otherwise there would be nothing to fade in.
        infoBox_->SetAlpha(0.0);
        AnimFadeTo(infoBox_, 0.1, 1.0, 0, nullptr);
    }
    infoBox_->Update();
}

// ---- character picture ----

void CSKMainGame::ShowCharacterPicture(int32_t characterId) {
    // The picture is a child of the result board and takes its place and z from it, so without a
    // board nothing is made.
    if (resultBoard_ == nullptr) {
        return;
    }
    if (characterPicture_ == nullptr) {
        characterPicture_ = CreatePlane(135, 270, 0xFF00FF);
        if (characterPicture_ == nullptr) {
            return;
        }
        characterPicture_->MoveTo(resultBoard_->GetLeft() - 67, resultBoard_->GetY());
        characterPicture_->SetZ(resultBoard_->GetZ());
        resultBoard_->AddChild(characterPicture_, 0x13C0EB);
    }
    // The previous character is wiped first. If no image path is found, the plane is still shown,
    // but blank.
    characterPicture_->Clear();
    const std::string path = GetCharacterImagePath(characterId, 3);
    if (!path.empty()) {
        DrawPictureAt(*characterPicture_, path.c_str(), 0, 0);
    }
    ShowObject(characterPicture_, true);
}

void CSKMainGame::HideCharacterPicture() {
    // The plane is only hidden and is reused by the next ShowCharacterPicture; before the first
    // one it is null and nothing happens.
    ShowObject(characterPicture_, false);
}
