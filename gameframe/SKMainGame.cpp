// The card-game scene's objects, their creation, the event dispatch and the
// seat arithmetic.
#include "gameframe/SKMainGame.h"

#include <algorithm>

#include "engine/BITObject.h"
#include "engine/Geometry.h"
#include "engine/InputState.h"
#include "engine/PlaneObject.h"
#include "gameframe/GameCard.h"
#include "gameframe/GamePlayer.h"
#include "gameframe/SeatArithmetic.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"
#include "widgets/QoToolTip.h"

using namespace Lumarex;

namespace {

// Depths of the scene's objects.
constexpr double kButtonZ = 10000;
constexpr double kClockZ = 10500;
constexpr double kBackgroundZ = -999990;
constexpr int32_t kTipWidth = 120;

// May be null. The functions below allow for that, so without an application the scene gets no
// boards and the seat arithmetic gives -1.
CGameWinApp* App() {
    return GetGameWinApp();
}

}  // namespace

// The child objects are not made here but in OnAdded, once the scene itself has been added.
CSKMainGame::CSKMainGame() {
    SetName("MainGame");
    ClearHintUnits();
}

CSKMainGame::~CSKMainGame() = default;

void CSKMainGame::ClearHintUnits() {
    ClearUnit(hintUnit_);
    ClearUnit(groupHintUnit_);
}

// Builds the children and then sets the starting state. The steps before ResetRound create the
// objects, so it finds them in place; each may still be null if its creation failed.
int CSKMainGame::OnAdded() {
    CreateClock();
    CreateBackground();
    mouseCatcher_ = CreateMouseCatcher();
    CGameWinApp* app = App();
    // Without an application the count is 0 and no boards are made.
    CreatePlayers(app != nullptr ? app->GetChairCount() : 0);
    CreateCards();
    CreateButtons();
    CGameInfo* info = GetGameInfo();
    // A scene built while a game is already running skips the reset; without game info the round
    // counts as not started.
    if (info == nullptr || info->IsGameStarted() == 0) {
        ResetRound();
    }
    handCursor_ = plat::CursorShape::kHand;
    arrowCursor_ = plat::CursorShape::kArrow;
    sortMode_ = SK_SORT_BIG_FIRST;
    prevSortMode_ = SK_SORT_BIG_FIRST;
    // The handler of SK_EVT_SOUND_SETTING, run once here without waiting for that event.
    OnCommand85();
    return 0;
}

// ---- creation ----

template <class T>
T* CSKMainGame::AddNew() {
    T* object = new T();
    AddObject(object);
    // AddObject's success shows only in IsAttached. An object that was not taken has no other
    // owner, so it is deleted here and the caller gets null, which each creator must test before
    // using it.
    if (!object->IsAttached()) {
        delete object;
        return nullptr;
    }
    return object;
}

void CSKMainGame::CreateClock() {
    clockDigits_ = AddNew<CQoDigit>();
    if (clockDigits_ != nullptr) {
        clockDigits_->CreateDigits("digiti_Clock", 2);
        clockDigits_->SetZ(kClockZ);
    }
}

void CSKMainGame::CreateBackground() {
    background_ = CreateBITObject(GetPicture("bit_BkgPattern"));
    if (background_ != nullptr) {
        background_->SetZ(kBackgroundZ);
        background_->Show();
        background_->Update();
    }
    // Neither pen is kept in a member, so the name given to it is what tells the two apart later.
    // This one also gets the signs '+' and '-' from frames 10 and 11 of its picture; the second
    // pen has no signs.
    if (CQoDigit* pen = AddNew<CQoDigit>()) {
        pen->CreateDigits("digit_Pen", 2);
        pen->AddGlyph('+', GetPicture("digit_Pen", 10));
        pen->AddGlyph('-', GetPicture("digit_Pen", 11));
        pen->SetName("DigitPen");
    }
    if (CQoDigit* pen = AddNew<CQoDigit>()) {
        pen->CreateDigits("digit_Pen2", 2);
        pen->SetName("DigitPen2");
    }
    passTip_ = CreateBITObject(GetPicture("过牌提示"));
    if (passTip_ != nullptr) {
        passTip_->Hide();
    }
}

// Returns the id of the catcher, or 0 when it could not be created; in that case no global events
// are registered and table clicks do not reach OnTableClick by this way.
uint32_t CSKMainGame::CreateMouseCatcher() {
    PObject* catcher = CreatePObject();
    if (catcher == nullptr) {
        return 0;
    }
    SetGlobalListener(catcher->GetId());
    // The right button is registered twice, so one press is meant to bring both SK_CMD_TABLE_RDOWN
    // and SK_CMD_TABLE_CLICK, while the left button brings the click alone. The events name this
    // scene as their target, not the catcher.
    RegisterGlobalEvent(LUMAREX_EVENT_RBUTTON_DOWN, MakeGameEvent(GetId(), SK_CMD_TABLE_RDOWN));
    RegisterGlobalEvent(LUMAREX_EVENT_RBUTTON_DOWN, MakeGameEvent(GetId(), SK_CMD_TABLE_CLICK));
    RegisterGlobalEvent(LUMAREX_EVENT_LBUTTON_DOWN, MakeGameEvent(GetId(), SK_CMD_TABLE_CLICK));
    return catcher->GetId();
}

void CSKMainGame::CreatePlayers(int32_t count) {
    // The clamp keeps the chair count within the slots of boards_, whatever the application
    // reports.
    chairCount_ = std::clamp(count, 0, kSkBoardSlots);
    for (int32_t chair = 0; chair < chairCount_; ++chair) {
        // A chair that is not shown gets no board (and indexes none).
        const int32_t view = ChairToView(chair);
        // A slot already filled is left alone, so a second call adds the missing boards without
        // replacing, and losing, the ones there.
        if (view < 0 || view >= kSkBoardSlots || boards_[size_t(view)] != nullptr) {
            continue;
        }
        if (auto* board = AddNew<CGamePlayer>()) {
            // Boards are filed by view, not by chair: a caller holding a chair must go through
            // ChairToView before GetBoard. The view is worked out from the own chair at this
            // moment.
            boards_[size_t(view)] = board;
            board->DrawNameBoard(view);
        }
    }
}

void CSKMainGame::CreateCards() {
    // Sprites are made once, hidden, and kept in cards_ for later use. Slots at or above the count
    // stay null, and a repeated call fills only empty slots.
    const int32_t count = std::clamp(GetCardSpriteCount(), 0, kSkCardSpriteCount);
    for (int32_t i = 0; i < count; ++i) {
        if (cards_[size_t(i)] != nullptr) {
            continue;
        }
        if (auto* card = AddNew<CGameCard>()) {
            cards_[size_t(i)] = card;
            card->Hide();
            card->Update();
        }
    }
}

// Makes a button whose click comes back to this scene as the given command, through OnEvent.
// Returns null when the scene did not take the button; a null tip means no tooltip.
CQoStandButton* CSKMainGame::CreateButton(const char* picture, uint32_t command, const char* tip,
                                          bool handCursor, uint32_t flags, uint32_t bodyFlags) {
    auto* button = AddNew<CQoStandButton>();
    if (button == nullptr) {
        return nullptr;
    }
    const GameEvent click = MakeGameEvent(GetId(), command);
    button->Create(GetPicture(picture), &click, flags, bodyFlags);
    button->SetSound(kSoundEnter, "SndTouchButton");
    button->SetSound(kSoundPress, "SndHitButton");
    button->SetZ(kButtonZ);
    button->SetUseHandCursor(handCursor);
    if (tip != nullptr) {
        SetButtonTip(button, tip);
    }
    return button;
}

void CSKMainGame::SetButtonTip(CQoStandButton* button, const char* tip) {
    MakeButtonTip(button, tip, nullptr);
}

// The tooltip belongs to the scene once added, and no pointer to it is kept here. A null look
// leaves the tooltip's own default, which is what SetButtonTip asks for.
void CSKMainGame::MakeButtonTip(CQoStandButton* button, const char* tip, const ToolTipLook* look) {
    if (button == nullptr || tip == nullptr) {
        return;
    }
    if (auto* toolTip = AddNew<CQoToolTip>()) {
        if (look != nullptr) {
            toolTip->SetLook(*look);
        }
        toolTip->Attach(tip, button, kTipWidth);
    }
}

// Any of these members may stay null after a failed creation. The start button sends an event code
// that OnEvent's switch handles, while the others send button commands meant for OnButtonCommand.
// Only the sort buttons carry tips.
void CSKMainGame::CreateButtons() {
    startButton_ = CreateButton("btn_StartGame", SK_EVT_START_GAME, nullptr, true, 0, 0);
    throwButton_ = CreateButton("btnThrow", SK_CMD_THROW, nullptr, true, 0, 0);
    passButton_ = CreateButton("btnPass", SK_CMD_PASS, nullptr, true, 0, 0);
    hintButton_ = CreateButton("btnRemaind", SK_CMD_HINT, nullptr, true, 0, 0);
    sortButtons_[kSortSingles] =
        CreateButton("btn_Sort1", SK_CMD_SELECT_SINGLES, "单张", true, 0, 0);
    sortButtons_[kSortPairs] = CreateButton("btn_Sort2", SK_CMD_SELECT_PAIRS, "对子", true, 0, 0);
    sortButtons_[kSortTriples] =
        CreateButton("btn_Sort3", SK_CMD_SELECT_TRIPLES, "三张", true, 0, 0);
    sortButtons_[kSortBombs] =
        CreateButton("btn_SortBomb", SK_CMD_SELECT_BOMBS, "炸弹", true, 0, 0);
    sortButtons_[kSortBigSmall] =
        CreateButton("btn_SortBig", SK_CMD_SORT_BIG_SMALL, "大小排序", true, 0, 0);
    sortButtons_[kSortByCount] =
        CreateButton("btn_SortType", SK_CMD_SORT_BY_COUNT, "张数排序", true, 0, 0);
    autoPlayButton_ = CreateButton("btn_AutoPlay", SK_CMD_AUTO_PLAY, nullptr, true, 0, 0);
    checkResultButton_ = CreateButton("btn_CheckResult", SK_CMD_CHECK_RESULT, nullptr, true, 0, 0);
    // The one button here created without the hand cursor.
    askCardViewButton_ =
        CreateButton("btn_AskCardView", SK_CMD_ASK_CARD_VIEW, nullptr, false, 0, 0);
}

// ---- dispatch ----

int CSKMainGame::OnEvent(GameEvent* event) {
    const uint32_t code = event->code;
    // The two range tests run before the switch, so the order of the command values matters: a new
    // code placed between the ends of a range is routed there, and a case for it in the switch
    // below would not be reached.
    if (code >= SK_CMD_CARD_LDOWN && code <= SK_CMD_CARD_MOVE_DONE) {
        OnCardMouseEvent(event);
        return 1;
    }
    if (code >= SK_CMD_THROW && code <= SK_CMD_BID_4) {
        // The result is dropped: a code in this range counts as handled even when OnButtonCommand
        // has no case for it, and the base class does not see it.
        OnButtonCommand(code);
        return 1;
    }
    // Only a reading of data that holds for the four enter and leave cases, which test it for null
    // first. In other cases data is a plain number or points to something else, so do not use
    // record there.
    const auto* record = reinterpret_cast<const _tagUSER_DATA*>(event->data);
    switch (code) {
        case SK_CMD_TIMED_PASS:
            OnCommand154();
            return 1;
        case SK_EVT_MATCH_GAME_BEGIN:
        case SK_EVT_ARRANGE_TABLE:
            ArrangeTable();
            return 1;
        case SK_EVT_START_GAME:
            OnStartGame();
            return 1;
        case SK_EVT_CARD_VIEW_ANSWER:
            // Here data and param are numbers carried in the event itself, not pointers.
            OnCardViewAnswer(int32_t(event->data), int32_t(event->param));
            return 1;
        case SK_EVT_ENTER_IDLE:
            OnEnterTableIdle();
            return 1;
        case SK_EVT_ENTER_PLAYING:
            OnEnterTablePlaying();
            return 1;
        case SK_EVT_ENTER_LOOK_ON:
            OnEnterTableLookOn();
            return 1;
        case SK_EVT_PLAYER_ENTER:
            if (record != nullptr) {
                OnPlayerEnter(*record);
            }
            return 1;
        case SK_EVT_PLAYER_LEAVE:
            if (record != nullptr) {
                OnPlayerLeave(*record);
            }
            return 1;
        case SK_EVT_LOOKER_ENTER:
            if (record != nullptr) {
                OnLookerEnter(*record);
            }
            return 1;
        case SK_EVT_LOOKER_LEAVE:
            if (record != nullptr) {
                OnLookerLeave(*record);
            }
            return 1;
        case SK_EVT_TABLE_DATA_LOADED:
            OnTableDataLoaded();
            return 1;
        case SK_EVT_TABLE_CHANGED:
            OnTableChanged();
            return 1;
        case SK_EVT_SCORE_LIST:
            OnScoreListChanged();
            return 1;
        case SK_EVT_30:
            OnEvent30();
            return 1;
        case SK_EVT_52:
            OnCommand52();
            return 1;
        case SK_EVT_53:
            OnCommand53();
            return 1;
        // Consumed without any action, so that it does not go on to CMainGame.
        case SK_EVT_84:
            return 1;
        case SK_EVT_SOUND_SETTING:
            OnCommand85();
            return 1;
        case SK_EVT_CHANGE_TABLE:
            OnCommand101();
            return 1;
        case SK_EVT_REQUEST_201302:
            SendRequest201302();
            return 1;
        case SK_EVT_111:
            OnEvent111();
            return 1;
        case SK_CMD_CLOCK_TICK:
            OnClockTick();
            return 1;
        case SK_CMD_RESULT_DRAG:
            // The data points to the distance to move, not to a new position, and is read during
            // this call only. The board may not exist when a drag arrives.
            if (resultBoard_ != nullptr && event->data != 0) {
                const auto* offset = reinterpret_cast<const IntPoint*>(event->data);
                resultBoard_->MoveBy(offset->x, offset->y);
                resultBoard_->Update();
            }
            return 1;
        case SK_CMD_GAME_END:
            OnGameEnd();
            return 1;
        case SK_CMD_TABLE_CLICK:
            OnTableClick(event);
            return 1;
        case SK_CMD_SHOW_CHARACTER:
            ShowCharacterPicture(int32_t(event->data));
            return 1;
        case SK_CMD_HIDE_CHARACTER:
            HideCharacterPicture();
            return 1;
        default:
            // Codes unknown to this scene go to the base class, whose answer is passed back.
            return CMainGame::OnEvent(event);
    }
}

// Returns 1 for a command it knows and 0 otherwise. Several commands share a handler, and the
// select commands pass their own code on to it.
int CSKMainGame::OnButtonCommand(uint32_t command) {
    switch (command) {
        case SK_CMD_THROW:
            OnThrow();
            break;
        case SK_CMD_PASS:
            OnPass();
            break;
        case SK_CMD_HINT:
            OnHint();
            break;
        case SK_CMD_ASK_CARD_VIEW:
        case SK_CMD_ASK_CARD_VIEW2:
            AskCardView();
            break;
        case SK_CMD_CHECK_RESULT:
            OnCheckResult();
            break;
        case SK_CMD_RESULT_OK:
            OnResultOk();
            break;
        case SK_CMD_RESULT_CONTINUE:
            OnResultContinue();
            break;
        case SK_CMD_SELECT_SINGLES:
            SortSingles(command);
            break;
        case SK_CMD_SELECT_PAIRS:
            SortPairs(command);
            break;
        case SK_CMD_SELECT_TRIPLES:
            SortTriples(command);
            break;
        case SK_CMD_SORT_BIG_SMALL:
            ToggleSortBigSmall();
            break;
        case SK_CMD_SELECT_BOMBS:
            SortBombs(command);
            break;
        case SK_CMD_SORT_BY_COUNT:
            SortByCount();
            break;
        case SK_CMD_SORT_BY_SUIT:
            SortByCount2();
            break;
        case SK_CMD_AUTO_PLAY:
            OnAutoPlayButton();
            break;
        case SK_CMD_CLOSE:
            if (CGameWinApp* app = App()) {
                // Posted rather than carried out on the spot, so this handler can return before
                // the window deals with the close.
                plat::PostMessage(app->GetMainWindow(), plat::kMsgClose, 0, 0);
            }
            break;
        case SK_CMD_BID_1:
        case SK_CMD_BID_2:
        case SK_CMD_BID_3:
            // Turns the command into a bid of 1 to 3: SK_CMD_BID_2 gives OnBidButton(0, 2). This
            // needs the three values to stay consecutive. The fourth button differs, passing 1 and
            // a bid of 0.
            OnBidButton(0, int32_t(command - SK_CMD_BID_1) + 1);
            break;
        case SK_CMD_BID_4:
            OnBidButton(1, 0);
            break;
        default:
            return 0;
    }
    return 1;
}

// A press on the bare table while auto-play is on acts like the auto-play button. With auto-play
// off, or without input state in param, the click is ignored.
void CSKMainGame::OnTableClick(GameEvent* event) {
    if (autoPlay_ == 0 || event->param == 0) {
        return;
    }
    const auto* input = reinterpret_cast<const InputState*>(event->param);
    // A press over an object is left to that object; otherwise a press on the auto-play button
    // itself would run OnAutoPlayButton twice.
    if (input->hoverId != 0) {
        return;
    }
    RasterRect client;
    GetClientRect(&client);
    const int32_t x = input->x;
    const int32_t y = input->y;
    // The presses come from a global event, so the position is checked against the client area.
    // Right and bottom are exclusive: in an area from 0 to 800, x = 799 counts and x = 800 does
    // not.
    if (x >= client.left && x < client.right && y >= client.top && y < client.bottom) {
        OnAutoPlayButton();
    }
}

// ---- seat arithmetic ----

int32_t CSKMainGame::ChairToView(int32_t chair) {
    // The own chair and the chair count are read afresh on each call, so a view kept from earlier
    // may no longer fit after a change of seat. The result is -1 without an application, and
    // callers must test it before indexing.
    CGameWinApp* app = App();
    return app != nullptr ? ChairToViewAt(chair, app->GetChairNO(), app->GetChairCount()) : -1;
}

int32_t CSKMainGame::ViewToChair(int32_t view) {
    CGameWinApp* app = App();
    return app != nullptr ? ViewToChairAt(view, app->GetChairNO(), app->GetChairCount()) : -1;
}

int32_t CSKMainGame::NextChair(int32_t chair) {
    CGameWinApp* app = App();
    return app != nullptr ? NextChairAt(chair, app->GetChairCount()) : -1;
}

int32_t CSKMainGame::PrevChair(int32_t chair) {
    CGameWinApp* app = App();
    return app != nullptr ? PrevChairAt(chair, app->GetChairCount()) : -1;
}

// Neighbours are defined on chairs, so the view is turned into a chair, moved one step and turned
// back. Without an application each step gives -1, and so does the whole.
int32_t CSKMainGame::NextViewOf(int32_t view) {
    return ChairToView(NextChair(ViewToChair(view)));
}

int32_t CSKMainGame::PrevViewOf(int32_t view) {
    return ChairToView(PrevChair(ViewToChair(view)));
}

int CSKMainGame::IsNextChair(int32_t chair) {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return 0;
    }
    // Compares with the chair two PrevChair steps from the own one. In a ring of three, two steps
    // back is the same chair as one step forward; in a ring of four it is the chair opposite.
    const int32_t before = PrevChair(PrevChair(app->GetChairNO()));
    // The sign test keeps a failed lookup of -1 from matching a chair argument of -1.
    return before >= 0 && chair == before ? 1 : 0;
}

CSKGameWinApp* CSKMainGame::GetApp() {
    // Null both when there is no application and when it is of another class, so callers must test
    // the result.
    return dynamic_cast<CSKGameWinApp*>(App());
}

CGamePlayer* CSKMainGame::GetBoard(int32_t view) {
    // A view of -1 from ChairToView gives null, so the two calls can be chained with a single null
    // test at the end. An empty slot gives null as well.
    return view >= 0 && view < kSkBoardSlots ? boards_[size_t(view)] : nullptr;
}

CGameCard* CSKMainGame::GetCardSprite(int32_t index) {
    // A valid index can still give null, since CreateCards may have filled fewer slots than the
    // array has.
    return index >= 0 && index < kSkCardSpriteCount ? cards_[size_t(index)] : nullptr;
}

CQoStandButton* CSKMainGame::GetSortButton(int32_t index) {
    // The index is one of the kSort constants used in CreateButtons, not a command code.
    return index >= 0 && index < kSortButtonCount ? sortButtons_[size_t(index)] : nullptr;
}
