// The dig-pit scene's objects, creation, layout, commands and settings.
#include "game/MyGame.h"

#include <algorithm>

#include "engine/AppMainWindow.h"
#include "engine/BITObject.h"
#include "engine/MusicModule.h"
#include "engine/PlaneObject.h"
#include "game/GameInfoBox.h"
#include "game/GameInfoEx.h"
#include "game/GameResultBox.h"
#include "game/GameSetBoard.h"
#include "game/ModuleErWeiMa.h"
#include "game/MyCard.h"
#include "game/MyPlayer.h"
#include "game/QoCardMaster.h"
#include "game/SceneLayout.h"
#include "gameframe/CardGeometry.h"
#include "platform/Ini.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameWinApp.h"
#include "widgets/QoDigit.h"
#include "widgets/QoStandButton.h"

using namespace Lumarex;

namespace {

// The Z values give the stacking plan of the scene: the background lies far below zero, the clock
// a little above the button value, and the prompts and the settings board far higher again.
constexpr double kButtonZ = 10000;
constexpr double kClockZ = 10500;
constexpr double kBackgroundZ = -999990;
constexpr double kSetBoardZ = 80000;
constexpr double kPromptZ = 52000;
constexpr uint32_t kFollowAll = 0x1bc0eb;
constexpr uint32_t kTransparent = 0xff00ff;
// The data of the start command the test setting AutoStartHands posts.
constexpr uintptr_t kAutomaticPress = 1;
// The music module's loop count: 1 plays a sound once, 0 for ever.
constexpr int32_t kPlayOnce = 1;

// A null object counts as not visible, so objects that were not created can be passed without a
// check first.
bool Visible(PObject* object) {
    return object != nullptr && object->IsShown();
}

// Engine properties the scene writes for the boards and the chat.
constexpr uint32_t kPropPlateHeight = 50016;
constexpr uint32_t kPropOwnNameColour = 50013;
constexpr uint32_t kPropOtherNameColour = 50014;
constexpr uint32_t kPropOtherTextColour = 50015;
constexpr uint32_t kPropOwnBackWidth = 50018;
constexpr uint32_t kPropOwnBackHeight = 50019;
constexpr uint32_t kPropSideBackWidth = 50020;
constexpr uint32_t kPropSideBackHeight = 50021;

}  // namespace

CMyGame::CMyGame() {
    chairCount_ = kDigPitChairs;
    autoPlayTickLimit_ = kDigPitAutoPlayTickLimit;
}

CMyGame::~CMyGame() = default;

// ---- what the scene reads of the application ----

CGameInfoEx* CMyGame::GetGameInfoEx() {
    // The cast gives null both when there is no game info and when it is of another class, so
    // callers have one null test for the two cases.
    return dynamic_cast<CGameInfoEx*>(GetGameInfo());
}

// Without an application the scene counts as a looker. IsOwnTurn relies on this: it asks IsLooker
// first, so the -1 that OwnChair gives without an application is not compared with the current
// chair.
bool CMyGame::IsLooker() {
    CGameWinApp* app = GetGameWinApp();
    return app == nullptr || app->IsLookOn() != 0;
}

int32_t CMyGame::OwnChair() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr ? app->GetChairNO() : -1;
}

bool CMyGame::IsOwnTurn() {
    CGameInfoEx* info = GetGameInfoEx();
    return !IsLooker() && info != nullptr && info->GetCurrentChair() == OwnChair();
}

// Replays and stand-alone runs have no connection to lose, so they report false, as does an
// application that has no connection object yet. The answer is true just when a connection object
// exists and says it is not connected.
bool CMyGame::ConnectionGone() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || app->GetReplayMode() != 0 || app->GetStandAloneMode() != 0) {
        return false;
    }
    CGameConnect* connect = app->GetGameConnect();
    return connect != nullptr && connect->IsConnected() == 0;
}

// Without game info this gives 0, a status with no flag set, so the phase tests made with a bit
// mask all fail.
uint32_t CMyGame::Status() {
    CGameInfoEx* info = GetGameInfoEx();
    return info != nullptr ? info->GetStatus() : 0;
}

GameTableState* CMyGame::StartData() {
    CGameInfoEx* info = GetGameInfoEx();
    return info != nullptr ? info->GetStartData() : nullptr;
}

_tagGAME_TABLE_INFO* CMyGame::TableInfo() {
    CGameInfoEx* info = GetGameInfoEx();
    return info != nullptr ? info->GetTableInfo() : nullptr;
}

// The result points at the time word inside the live table state, not at a copy, so a write
// through it changes the table. Null comes back for a chair outside the range or when there is no
// table state.
int32_t* CMyGame::GetChairRecord(int32_t chair) {
    _tagGAME_TABLE_INFO* table = TableInfo();
    if (table == nullptr || !IsChairIndex(chair)) {
        return nullptr;
    }
    return &table->chairs[chair].nTimeWord;
}

// Each call refreshes the copy and returns the same member, so a pointer kept from an earlier call
// sees the newer values. Without table state the copy keeps what it last held, and the result is
// not null in either case.
SkLastThrow* CMyGame::GetLastThrow() {
    // The table state is the one record of the unit on the table; the
    // card-game scene reads a copy.
    if (_tagGAME_TABLE_INFO* table = TableInfo()) {
        lastThrow_.chair = table->nLastThrowChair;
        lastThrow_.unit = table->unitOnTable;
    }
    return &lastThrow_;
}

// Boards are stored by view, the place on the screen, while the server's data speaks of chairs.
// Use BoardOfChair for a chair number; it checks the range before it converts, and it too gives
// null when the slot is empty.
CMyPlayer* CMyGame::GetMyBoard(int32_t view) {
    return dynamic_cast<CMyPlayer*>(GetBoard(view));
}

CMyPlayer* CMyGame::BoardOfChair(int32_t chair) {
    if (!IsChairIndex(chair)) {
        return nullptr;
    }
    return GetMyBoard(ChairToView(chair));
}

CMyCard* CMyGame::GetMyCard(int32_t index) {
    return dynamic_cast<CMyCard*>(GetCardSprite(index));
}

CMyCard* CMyGame::GetBottomCard(int32_t index) {
    return index >= 0 && index < kBottomCards ? bottomCards_[size_t(index)] : nullptr;
}

CQoStandButton* CMyGame::GetBidButton(int32_t index) {
    return index >= 0 && index < 4 ? bidButtons_[size_t(index)] : nullptr;
}

// The application's record wins whenever it offers one, and the lookup is repeated at each call.
// Otherwise the scene's own copy is used, which is read from the game ini at most once, so later
// changes in the scene are not overwritten by a second load.
GameSettings& CMyGame::Settings() {
    auto* hooks = dynamic_cast<DigPitAppHooks*>(GetGameWinApp());
    if (hooks != nullptr) {
        if (GameSettings* settings = hooks->GetGameSettings()) {
            return *settings;
        }
    }
    if (!ownSettingsLoaded_) {
        ownSettingsLoaded_ = true;
        if (CGameWinApp* app = GetGameWinApp()) {
            ownSettings_ = LoadGameSettings(app->GetGameIniFile());
        }
    }
    return ownSettings_;
}

// The choice of record mirrors Settings(): what that method handed out is what gets written.
// Change the two together, or edits made in one record would be saved from the other.
void CMyGame::SaveSettings() {
    auto* hooks = dynamic_cast<DigPitAppHooks*>(GetGameWinApp());
    if (hooks != nullptr && hooks->GetGameSettings() != nullptr) {
        hooks->SaveGameSettings();
        return;
    }
    if (CGameWinApp* app = GetGameWinApp()) {
        SaveGameSettings(ownSettings_, app->GetGameIniFile());
    }
}

// The save callback captures the scene, so the board must not call it after the scene is gone.
// When the engine refuses the object, nothing else holds it, so it is deleted here and the caller
// gets null.
CGameSetBoard* CMyGame::CreateSetBoard() {
    auto* board = new CGameSetBoard(Settings(), [this] { SaveSettings(); });
    AddObject(board);
    if (!board->IsAttached()) {
        delete board;
        return nullptr;
    }
    board->Hide();
    board->Update();
    return board;
}

int32_t CMyGame::ScreenWidth() {
    return GetScreenWidth();
}

// The limit is inclusive: a screen 800 wide is narrow, one 801 wide is not.
bool CMyGame::ScreenIsNarrow() {
    return ScreenWidth() <= 800;
}

std::string CMyGame::NameOfChair(int32_t chair) {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr && IsChairIndex(chair) ? app->GetPlayerNameByChair(chair) : std::string();
}

// An unknown chair or a user without a record gives false, so PlayVoice falls back to the word
// without a prefix.
bool CMyGame::IsFemale(int32_t chair) {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr || !IsChairIndex(chair)) {
        return false;
    }
    const _tagUSER_DATA* user = app->FindUserRecord(app->GetUserIDByChair(chair));
    return user != nullptr && user->gender() != 0;
}

void CMyGame::PlaySound(const std::string& name) {
    if (!name.empty()) {
        CClassSenior::PlaySound(name.c_str(), kPlayOnce, nullptr);
    }
}

// The prefix picks another sound name: the word "pass" becomes "female_pass" for a female player
// when gendered is set, and stays "pass" otherwise.
void CMyGame::PlayVoice(const std::string& word, int32_t chair, bool gendered) {
    if (word.empty()) {
        return;
    }
    PlaySound(gendered && IsFemale(chair) ? std::string("female_") + word : word);
}

void CMyGame::ChatLine(const std::string& text) {
    if (CGameWinApp* app = GetGameWinApp()) {
        app->ShowChatLine(text);
    }
}

void CMyGame::FlashWindow() {
    if (CGameWinApp* app = GetGameWinApp()) {
        (void)app;
        FlashMainWindow();
    }
}

// ---- buttons ----

bool CMyGame::ButtonUsable(CQoStandButton* button) {
    return button != nullptr && button->IsShown() && button->IsInputEnabled();
}

// Showing and enabling are separate: with enabled false the button is on the screen but takes no
// input, and ButtonUsable then reports false.
void CMyGame::ShowButton(CQoStandButton* button, bool enabled) {
    if (button == nullptr) {
        return;
    }
    button->Show();
    button->Enable(enabled);
    button->Update();
}

void CMyGame::HideButton(CQoStandButton* button) {
    if (button == nullptr) {
        return;
    }
    button->Hide();
    button->Update();
}

// Moving does not change visibility, so the layout can place hidden buttons ahead of time and they
// appear in the right spot when shown.
void CMyGame::MoveButton(CQoStandButton* button, int32_t x, int32_t y) {
    if (button == nullptr) {
        return;
    }
    button->MoveTo(x, y);
    button->Update();
}

// ---- creation ----

int CMyGame::OnAdded() {
    // The order matters. CreateButtons must run before the slogan is hung on the start button, and
    // the settings are applied last because OnCommand85 looks at the hint and automatic-play
    // buttons.
    CreateClock();
    CreateBackground();
    mouseCatcher_ = CreateMouseCatcher();
    CreatePlayers(kDigPitChairs);
    CreateCards();
    CreateButtons();
    if (startButton_ != nullptr) {
        slogan_ = CreateBITObject(GetPicture("slogan"));
        if (slogan_ != nullptr) {
            // Positions are centres, so both half widths are added to leave a gap of 20. With a
            // button 120 wide at x 400 and a slogan 200 wide, x is 400 + 60 + 100 + 20 = 580. The
            // slogan then becomes the button's child, and the layout code moves the button alone.
            const double x =
                startButton_->GetX() + startButton_->GetWidth() / 2 + slogan_->GetWidth() / 2 + 20;
            slogan_->MoveTo(x, startButton_->GetY());
            slogan_->SetZ(startButton_->GetZ());
            startButton_->AddChild(slogan_, kFollowAll);
        }
    }
    CGameWinApp* app = GetGameWinApp();
    // The card counter and its button exist just in rooms with this flag. In other rooms both
    // pointers stay null, which is why their users test for null.
    if (app != nullptr && app->IsRoomFlagBit18() != 0) {
        CreateCardMaster();
    }
    CreateReplay();
    CGameInfoEx* info = GetGameInfoEx();
    // A scene made while a hand is already running skips the reset, which would otherwise treat
    // the table as being between hands.
    if (info == nullptr || info->IsGameStarted() == 0) {
        ResetRound();
    }
    qrModule_ = new Lumarex::CModuleErWeiMa();
    AddObject(qrModule_);
    if (!qrModule_->IsAttached()) {
        delete qrModule_;
        qrModule_ = nullptr;
    }
    handCursor_ = plat::CursorShape::kHand;
    arrowCursor_ = plat::CursorShape::kArrow;
    sortMode_ = SK_SORT_BIG_FIRST;
    prevSortMode_ = SK_SORT_BIG_FIRST;
    // Both test settings default to 0, so an ini without these keys leaves automatic play and
    // automatic starts off.
    if (app != nullptr) {
        autoPlayAtStart_ =
            plat::IniGetInt("Test", kAutoPlayAtStartKey, 0, app->GetGameIniFile()) != 0;
        autoStartHands_ = plat::IniGetInt("Test", kAutoStartHandsKey, 0, app->GetGameIniFile());
    }
    OnCommand85();
    return 0;
}

void CMyGame::CreateClock() {
    clockDigits_ = AddNew<CQoDigit>();
    if (clockDigits_ != nullptr) {
        clockDigits_->CreateDigits(
            UsesLargeButtonSkins(ScreenWidth()) ? "放大版_时钟数字" : "digiti_Clock", 2);
        clockDigits_->SetZ(kClockZ);
        clockDigits_->SetLayer(10500);
    }
}

void CMyGame::CreateBackground() {
    // The base class makes the background picture, so its depth can be set just after that call.
    // The settings board is created here too and stays hidden until its command arrives.
    CSKMainGame::CreateBackground();
    if (background_ != nullptr) {
        background_->SetZ(kBackgroundZ);
    }
    setBoard_ = CreateSetBoard();
}

void CMyGame::CreatePlayers(int32_t count) {
    chairCount_ = count;
    // The loop runs over chairs but fills boards_ by view. A chair whose view has no slot, or
    // whose board the engine refuses, is skipped and leaves the slot as it was, so board lookups
    // can give null.
    for (int32_t chair = 0; chair < count && chair < kDigPitChairs; ++chair) {
        const int32_t view = ChairToView(chair);
        if (view < 0 || view >= kSkBoardSlots) {
            continue;
        }
        auto* board = MakeChild<CMyPlayer>();
        if (board == nullptr) {
            continue;
        }
        board->DrawNameBoard(view);
        boards_[size_t(view)] = board;
    }
}

void CMyGame::CreateCards() {
    // Sprite i belongs in slot i even when an earlier one was refused; that slot stays empty
    // rather than shifting the rest, so code that walks the sprites must test each for null.
    for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
        auto* card = MakeChild<CMyCard>();
        if (card == nullptr) {
            continue;
        }
        card->Hide();
        card->Update();
        cards_[size_t(i)] = card;
    }
    const PictureInfo frame = GetPicture("底牌背景框_bg");
    // A picture that reports no size still gets a canvas of 1 by 1, so the frame object can exist.
    // OnLayout resizes it once a picture with a real size is available.
    bottomFrame_ = CreatePlane(frame.srcWidth > 0 ? frame.srcWidth : 1,
                               frame.srcHeight > 0 ? frame.srcHeight : 1, kTransparent);
    if (bottomFrame_ != nullptr) {
        bottomFrame_->SetZ(-0.01);
        bottomFrame_->DrawPicture(frame, 0, 0, -1, -1, 0.0, 1.0);
        bottomFrame_->Hide();
        bottomFrame_->Update();
    }
    // The loop variable is a reference so that the new sprite lands in the array itself. These
    // sprites are separate from the 52 hand sprites, and GetMyCard does not reach them.
    for (CMyCard*& card : bottomCards_) {
        card = MakeChild<CMyCard>();
        if (card != nullptr) {
            card->Hide();
            card->Update();
        }
    }
}

void CMyGame::CreateButtons() {
    // The button skins are picked once, from the width of the screen. This is not the same as
    // largeMode_, which follows the width of the client area at each resize and picks the pass tip
    // and the bottom frame.
    const bool large = UsesLargeButtonSkins(ScreenWidth());
    // Each button is created hidden at 0, 0, since OnLayout gives it its place and the phase code
    // shows it. The result is null when creation failed, and the show, hide and move helpers
    // accept that.
    auto make = [&](const char* normal, const char* enlarged, uint32_t command, bool sounds) {
        CQoStandButton* button =
            CreateButton(large ? enlarged : normal, command, nullptr, true, 0, 0);
        if (button != nullptr && !sounds) {
            button->SetSound(kSoundEnter, "");
            button->SetSound(kSoundPress, "");
        }
        if (button != nullptr) {
            button->SetLayer(10000);
            button->Hide();
            button->Update();
        }
        return button;
    };
    startButton_ = make("放大版_开始按钮", "放大版_开始按钮", SK_EVT_START_GAME, true);
    sortToggleButton_ = make("排序24_49", "排序24_49", DP_CMD_SORT_TOGGLE, true);
    // This button and hintButton_ send the same command. The setting likeReMaind decides which one
    // the player gets: the one in the turn row when it is set, this one at the side when it is
    // not.
    sideHintButton_ = make("提示24_49", "提示24_49", SK_CMD_HINT, true);
    autoPlayButton_ = make("btn_AutoPlay", "btn_AutoPlay", SK_CMD_AUTO_PLAY, true);
    askCardViewButton_ = make("btn_AskCardView", "btn_AskCardView", SK_CMD_ASK_CARD_VIEW, false);
    blackDigButton_ = make("按钮_黑挖", "按钮_黑挖", DP_CMD_BLACK_DIG, true);
    giveUpButton_ = make("按钮_放弃", "按钮_放弃", DP_CMD_GIVE_UP, true);
    throwButton_ = make("btnThrow", "放大版_按钮_出牌", SK_CMD_THROW, true);
    passButton_ = make("btnPass", "放大版_按钮__不出", SK_CMD_PASS, true);
    hintButton_ = make("btnRemaind", "放大版_按钮__提示", SK_CMD_HINT, true);
    // Slot j holds the bid of j + 1 points for j from 0 to 2, and slot 3 holds the refusal to bid.
    // BidButtonX places them by the same index.
    bidButtons_[0] = make("叫庄1分", "放大版_按钮__1分", SK_CMD_BID_1, true);
    bidButtons_[1] = make("叫庄2分", "放大版_按钮__2分", SK_CMD_BID_2, true);
    bidButtons_[2] = make("叫庄3分", "放大版_按钮__3分", SK_CMD_BID_3, true);
    bidButtons_[3] = make("不叫庄", "放大版_按钮__不叫", SK_CMD_BID_4, true);
    doubleButton_ = make("放大版_加倍按钮", "放大版_加倍按钮", DP_CMD_DOUBLE, true);
    superDoubleButton_ =
        make("放大版_超级加倍按钮", "放大版_超级加倍按钮", DP_CMD_SUPER_DOUBLE, true);
    noDoubleButton_ = make("放大版_不加倍按钮", "放大版_不加倍按钮", DP_CMD_NO_DOUBLE, true);
}

void CMyGame::CreateCardMaster() {
    cardMasterButton_ = CreateButton("btn_Cardmaster", DP_CMD_CARD_MASTER, "记牌器", true, 0, 0);
    if (cardMasterButton_ != nullptr) {
        cardMasterButton_->SetSound(kSoundEnter, "");
        cardMasterButton_->SetSound(kSoundPress, "");
        cardMasterButton_->Hide();
        cardMasterButton_->Update();
    }
    cardMaster_ = MakeChild<CQoCardMaster>();
    if (cardMaster_ != nullptr) {
        cardMaster_->Hide();
        cardMaster_->Update();
    }
}

// ---- resize and layout ----

void CMyGame::SetClientRect(const RasterRect& rect) {
    // The mode is set, and told to the application, before the base class takes the rectangle, so
    // that a layout started from there already picks the pictures for the new width.
    largeMode_ = IsLargeModeWidth(rect.right - rect.left);
    if (auto* hooks = dynamic_cast<DigPitAppHooks*>(GetGameWinApp())) {
        hooks->SetLargeMode(largeMode_);
    }
    CGameBase::SetClientRect(rect);
}

void CMyGame::SelectCardBackSize(int32_t width, int32_t /*height*/) {
    // Sizes and colours are published as engine properties. OnLayout reads the plate and own-card
    // heights back to find the turn-button row, so this must run before that step.
    SetIntProperty(kPropPlateHeight, GetPicture("PlayerBoardSmall").srcHeight);
    SetIntProperty(kPropOwnNameColour, 0x408000);
    SetIntProperty(kPropOtherNameColour, 0xf67130);
    SetIntProperty(kPropOtherTextColour, 0x404040);
    const CardPictureNames& names = CardPictures(SelectCardSizeClass(width));
    const PictureInfo own = GetPicture(names.ownBack);
    const PictureInfo side = GetPicture(names.sideBack);
    SetIntProperty(kPropOwnBackWidth, own.srcWidth);
    SetIntProperty(kPropOwnBackHeight, own.srcHeight);
    SetIntProperty(kPropSideBackWidth, side.srcWidth);
    SetIntProperty(kPropSideBackHeight, side.srcHeight);
}

void CMyGame::OnLayout(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Later steps use the results of earlier ones: card and plate sizes come before the boards,
    // boards before the hands, and the height of the turn-button row before everything that reads
    // the throw button's Y. Moving a step up makes it work with values from the previous window
    // size.
    const int32_t width = right - left;
    const int32_t height = bottom - top;
    const int32_t mid = left + width / 2;
    // 1. The pass tip and the bottom frame take the pictures of the mode.
    if (infoBoxBoard_ != nullptr && infoBoxBoard_->IsShown()) {
        // The shown box is rebuilt first because step 8 works out its position from its width and
        // height.
        ShowGameInfoBox();
    }
    if (passTip_ != nullptr) {
        // A resize takes the tip down. Its pending events are stopped first, so that a timer from
        // the old showing does not act on it later.
        StopObjectEvents(passTip_->GetId());
        passTip_->SetPicture(GetPicture(largeMode_ ? "放大版_没有牌能大过上家" : "过牌提示"), true);
        passTip_->Hide();
        passTip_->Update();
    }
    if (bottomFrame_ != nullptr) {
        const PictureInfo frame = GetPicture(largeMode_ ? "放大版_三张牌框" : "底牌背景框_bg");
        // A picture without a size leaves the frame's old canvas and drawing in place instead of
        // shrinking it to nothing.
        if (frame.srcWidth > 0 && frame.srcHeight > 0) {
            bottomFrame_->ResizeCanvas(frame.srcWidth, frame.srcHeight);
            bottomFrame_->Clear();
            bottomFrame_->DrawPicture(frame, 0, 0, -1, -1, 0.0, 1.0);
        }
    }
    // 2. Board and card-back sizes.
    SelectCardBackSize(width, height);
    // 3. Background and set board centred.
    if (background_ != nullptr) {
        // The emblem keeps clear of the area's edges where the screen is small.
        const PictureInfo emblem = GetPicture("bit_BkgPattern");
        if (emblem.srcWidth > 0 && emblem.srcHeight > 0) {
            // The emblem keeps its proportions, leaves 40 in each direction and is not enlarged. A
            // 600 by 500 emblem in a 440 by 400 area gives 400/600 = 0.67 and 360/500 = 0.72; the
            // smaller wins, so it is drawn about 400 by 333. In an area 40 wide or less the ratio
            // would be zero or negative, so the floor of 0.1 keeps the size positive.
            const double fit = std::min(
                {1.0, (width - 40.0) / emblem.srcWidth, (height - 40.0) / emblem.srcHeight});
            background_->ScaleTo(emblem.srcWidth * std::max(fit, 0.1),
                                 emblem.srcHeight * std::max(fit, 0.1));
        }
        background_->MoveTo(mid, top + height / 2);
        background_->Update();
    }
    if (setBoard_ != nullptr) {
        setBoard_->MoveTo(mid, top + height / 2);
        setBoard_->Update();
    }
    // 4. Cards, boards and hands.
    for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
        if (CMyCard* card = GetMyCard(i)) {
            // The size class is chosen before the skin is applied, since the skin has to match the
            // new size. The bottom cards follow the same order, but take their skins after the
            // hands are laid out.
            card->SelectSizeClass();
            card->ApplySkin();
        }
    }
    for (CMyCard* card : bottomCards_) {
        if (card != nullptr) {
            card->SelectSizeClass();
        }
    }
    for (int32_t view = 0; view < kDigPitChairs; ++view) {
        if (CGamePlayer* board = GetBoard(view)) {
            board->LayoutBoard();
        }
    }
    for (int32_t chair = 0; chair < kDigPitChairs; ++chair) {
        LayoutHand(chair);
    }
    for (CMyCard* card : bottomCards_) {
        if (card != nullptr) {
            card->ApplySkin();
        }
    }
    // 5. The start button.
    const int32_t plateHeight = GetPicture("PlayerBoardSmall").srcHeight;
    if (startButton_ != nullptr) {
        // When the detail at 0 is shown, the button moves right and stands above the player plate.
        // In an area 600 high with a plate of 100 that is 600 - 100 - 135 = 365 below the top,
        // against 450 in the other case.
        if (IsDetailShownAt(0) != 0) {
            startButton_->MoveTo(mid + 127, top + height - plateHeight - 135);
        } else {
            startButton_->MoveTo(mid, top + height * 3 / 4);
        }
        startButton_->Update();
    }
    // 6. The turn-button row and the side buttons.
    const int32_t passHeight = passButton_ != nullptr ? int32_t(passButton_->GetHeight()) : 0;
    const int32_t row = TurnRowY(top, height, GetIntProperty(kPropOwnBackHeight),
                                 GetIntProperty(kPropPlateHeight), passHeight);
    // Just Y is set here and X is kept. LayoutTurnButtons and LayoutBidButtons take their row from
    // the throw button's Y, so they must run after this loop. The double buttons are handled in
    // the same two steps further down.
    for (CQoStandButton* button : {throwButton_, passButton_, hintButton_}) {
        if (button != nullptr) {
            button->MoveTo(button->GetX(), row);
        }
    }
    LayoutTurnButtons();
    // The side buttons are counted from the right edge. In an area 1000 wide starting at 0, their
    // x values are 971, 915, 859 and 823.
    MoveButton(autoPlayButton_, left + width - 29, top + height - 17);
    MoveButton(sortToggleButton_, left + width - 85, top + height - 17);
    MoveButton(sideHintButton_, left + width - 141, top + height - 18);
    MoveButton(cardMasterButton_, left + width - 177, top + height - 17);
    MoveButton(askCardViewButton_, left + 41, top + height - 18);
    // 7. The clock at the current chair's anchor for the phase.
    if (clockDigits_ != nullptr) {
        CGameInfoEx* info = GetGameInfoEx();
        const _tagGAME_TABLE_INFO* table = TableInfo();
        if (info != nullptr && table != nullptr) {
            const ClockPlace place =
                ClockPlaceFor(Status(), info->GetCurrentChair(), table->nLastThrowChair);
            // The clock goes to the board at view 0 or to the board of the chosen chair. When that
            // board does not exist, the clock stays where it was.
            CGamePlayer* board = place.ownBoard ? GetBoard(0) : BoardOfChair(place.chair);
            if (board != nullptr) {
                IntPoint point;
                board->GetAnchorPoint(point, place.kind);
                clockDigits_->MoveTo(point.x, point.y);
                clockDigits_->Update();
            }
        }
    }
    // 8. Pass tip, info box, result box, card counter, wait-solo prompt.
    const int32_t throwY = throwButton_ != nullptr ? int32_t(throwButton_->GetY()) : row;
    if (passTip_ != nullptr) {
        passTip_->MoveTo(mid, throwY + 30);
        passTip_->Update();
    }
    if (infoBoxBoard_ != nullptr) {
        const int32_t shift = largeMode_ ? 10 : 0;
        // Half the box's size is added because positions are centres, which puts its corner at the
        // area's corner. In large mode a box of 200 by 80 has its centre at 110, 50 from the
        // corner, a margin of 10.
        infoBoxBoard_->MoveTo(left + infoBoxBoard_->GetWidth() / 2 + shift,
                              top + infoBoxBoard_->GetHeight() / 2 + shift);
        infoBoxBoard_->Update();
    }
    if (resultBox_ != nullptr) {
        resultBox_->MoveTo(mid, top + height / 2);
        resultBox_->Update();
    }
    if (cardMaster_ != nullptr) {
        cardMaster_->PlaceAll();
    }
    if (waitPicture_ != nullptr) {
        waitPicture_->MoveTo(mid, top + height / 2);
        waitPicture_->Update();
    }
    // 9. Bid, black-dig and double buttons, the bottom frame, the prompts.
    LayoutBidButtons();
    if (bottomFrame_ != nullptr) {
        bottomFrame_->MoveTo(mid, top + 100);
        bottomFrame_->Update();
    }
    MoveButton(blackDigButton_, mid - 40, row);
    MoveButton(giveUpButton_, mid + 40, row);
    for (CQoStandButton* button : {doubleButton_, superDoubleButton_, noDoubleButton_}) {
        if (button != nullptr) {
            button->MoveTo(button->GetX(), row);
        }
    }
    LayoutDoubleButtons();
    LayoutPrompts();
    if (qrModule_ != nullptr) {
        qrModule_->Layout();
    }
    InvalidateAll();
}

void CMyGame::LayoutBidButtons() {
    RasterRect client;
    GetClientRect(&client);
    const int32_t mid = client.left + (client.right - client.left) / 2;
    const int32_t row = throwButton_ != nullptr ? int32_t(throwButton_->GetY()) : 0;
    for (int32_t j = 0; j < 4; ++j) {
        MoveButton(bidButtons_[size_t(j)], BidButtonX(mid, j), row);
    }
}

void CMyGame::LayoutTurnButtons() {
    // Nothing moves until the pass and throw buttons and the first card sprite exist, so a call
    // during creation does no harm.
    if (passButton_ == nullptr || throwButton_ == nullptr || GetMyCard(0) == nullptr) {
        return;
    }
    RasterRect client;
    GetClientRect(&client);
    const int32_t mid = client.left + (client.right - client.left) / 2;
    const bool likeRemaind = (Settings().likeReMaind != 0);
    const TurnRow row = LayoutTurnRow(mid, passButton_->IsShown(), likeRemaind);
    const double y = throwButton_->GetY();
    MoveButton(throwButton_, row.throwX, int32_t(y));
    // The positions for pass and hint are optional: an empty one means the button has no place in
    // this row. Pass is then left alone. Hint is hidden just when likeReMaind is off, since the
    // side button does its job in that case.
    if (row.passX) {
        MoveButton(passButton_, *row.passX, int32_t(y));
    }
    if (hintButton_ != nullptr) {
        if (row.hintX) {
            MoveButton(hintButton_, *row.hintX, int32_t(y));
        } else if (!likeRemaind) {
            HideButton(hintButton_);
        }
    }
}

void CMyGame::LayoutPrompts() {
    RasterRect client;
    GetClientRect(&client);
    const int32_t x = client.left + (client.right - client.left) / 2;
    // The two wait prompts share one place in the centre, 30 lower on a narrow screen.
    const int32_t y = client.top + (client.bottom - client.top) / 2 + (ScreenIsNarrow() ? 30 : 0);
    for (BITObject* prompt : {blackDigWait_, doubleWait_}) {
        if (prompt != nullptr) {
            prompt->MoveTo(x, y);
            prompt->Update();
        }
    }
}

// ---- commands ----

int CMyGame::OnEvent(GameEvent* event) {
    // A result of 1 means the event was dealt with here. The start command and codes this scene
    // does not know go on to the card-game scene, whose result is returned.
    switch (event->code) {
        case DP_CMD_SETTINGS:
            if (setBoard_ != nullptr) {
                if (setBoard_->IsShown()) {
                    setBoard_->Hide();
                } else {
                    // The board is refreshed before it is shown, so it opens with the current
                    // settings even when they changed while it was hidden.
                    setBoard_->SetZ(kSetBoardZ);
                    setBoard_->Refresh();
                    setBoard_->Show();
                }
                setBoard_->Update();
            }
            return 1;
        case SK_CMD_TABLE_CLICK:
            // A click on the table matters just while automatic play is on; otherwise it is
            // swallowed and does not reach the base class.
            if (autoPlay_ != 0) {
                OnTableClick(event);
            }
            return 1;
        case SK_CMD_CARD_ENTER:
        case SK_CMD_CARD_LEAVE:
            OnCardHover(event);
            return 1;
        case SK_CMD_BID_1:
        case SK_CMD_BID_2:
        case SK_CMD_BID_3:
        case SK_CMD_BID_4:
            // The bid buttons go before the command is carried out, so a quick second click cannot
            // send another bid for the same turn.
            ShowBidButtons(false);
            OnButtonCommand(event->code);
            return 1;
        case SK_EVT_START_GAME:
            // An automatic press that comes after the table moved on does nothing.
            if (event->data == kAutomaticPress && !Visible(startButton_)) {
                return 1;
            }
            return CSKMainGame::OnEvent(event);
        case DP_CMD_CARD_MASTER:
            ToggleCardMaster();
            return 1;
        case DP_CMD_SORT_TOGGLE:
            OnSortToggle();
            return 1;
        case DP_CMD_BLACK_DIG:
            OnBlackDig();
            return 1;
        case DP_CMD_GIVE_UP:
            OnNoBlackDig();
            return 1;
        case DP_CMD_RESULT_TIMEOUT:
            OnResultOk();
            return 1;
        case DP_CMD_DOUBLE:
            OnDouble();
            return 1;
        case DP_CMD_SUPER_DOUBLE:
            OnSuperDouble();
            return 1;
        case DP_CMD_NO_DOUBLE:
            OnNoDouble();
            return 1;
        default:
            return CSKMainGame::OnEvent(event);
    }
}

void CMyGame::OnCardHover(GameEvent* event) {
    // The card sprites give themselves as the event's data.
    auto* sprite = dynamic_cast<CMyCard*>(reinterpret_cast<CGameCard*>(event->data));
    // The event's number is first turned back into the CGameCard pointer it was made from and then
    // cast down, because a direct reinterpretation as CMyCard could give a wrong address. The
    // sprite must still be alive when the event arrives.
    if (sprite == nullptr) {
        return;
    }
    const bool ownInHand =
        sprite->GetState() == Lumarex::kCardInHand && sprite->GetOwnerView() == 0;
    // Leaving is handled before the test for an own hand card. A card can be played between enter
    // and leave, and its mark and the hand cursor must still be taken away.
    if (event->code == SK_CMD_CARD_LEAVE) {
        SetCursor(arrowCursor_);
        sprite->SetHoverMark(false);
        sprite->ApplySkin();
        return;
    }
    if (!ownInHand) {
        return;
    }
    SetCursor(handCursor_);
    if (sprite->HasHoverMark()) {
        return;
    }
    // At most one card carries the mark. Clearing the others here covers a leave event that did
    // not come.
    for (int32_t i = 0; i < kDigPitCardSprites; ++i) {
        CMyCard* other = GetMyCard(i);
        if (other != nullptr && other != sprite && other->HasHoverMark()) {
            other->SetHoverMark(false);
            other->ApplySkin();
        }
    }
    // A card that was raised a moment ago gets no mark yet. With a raise time of 1000, a hover at
    // 1250 leaves it unmarked, and one at 1301 marks it. The skin is applied again in both cases.
    if (GetTime() - sprite->GetRaiseTime() > 300) {
        sprite->SetHoverMark(true);
    }
    sprite->ApplySkin();
}

void CMyGame::OnSortToggle() {
    // The old mode is saved before it is replaced. The stored hint units are dropped because the
    // order of the hand changes, and the next hint then starts from the beginning.
    prevSortMode_ = sortMode_;
    sortMode_ = ToggledSortMode(sortMode_);
    ClearHintIndex();
    SortHandCards(sortMode_);
    PlaySound("snd_sort");
}

void CMyGame::ToggleCardMaster() {
    if (cardMaster_ == nullptr) {
        return;
    }
    if (cardMaster_->IsShown()) {
        cardMaster_->Hide();
        cardMaster_->Update();
        return;
    }
    RasterRect client;
    GetClientRect(&client);
    const double buttonHeight = cardMasterButton_ != nullptr ? cardMasterButton_->GetHeight() : 0;
    // The panel is placed anew each time it opens, in the bottom right corner above its button.
    // With a client corner at 1000, 700, a button 30 high and a panel of 300 by 200, its centre is
    // at 850, 570.
    cardMaster_->MoveTo(client.right - cardMaster_->GetWidth() / 2,
                        client.bottom - buttonHeight - cardMaster_->GetHeight() / 2);
    cardMaster_->Draw();
    cardMaster_->Show();
    cardMaster_->Update();
}

void CMyGame::ArrangeTable() {
    CSKMainGame::ArrangeTable();
    if (cardMaster_ != nullptr) {
        cardMaster_->RefreshMenuNames();
    }
}

void CMyGame::OnCommand85() {
    MusicModule* music = GetMusicModule();
    const bool effects = (Settings().soundEffect != 0);
    if (music != nullptr) {
        // The module ends up muted exactly when sound effects are off, whatever the music setting
        // says. The mute is lifted around starting or freeing the music and put back afterwards,
        // so an early return added between these lines would leave it in the wrong state.
        music->SetMute(effects ? 0 : 1);
        if ((Settings().music != 0)) {
            if (!effects) {
                music->SetMute(0);
            }
            // The flag keeps a second run of this command from starting the music on top of
            // itself. It is set from the result of the start, so a failed start is tried again
            // next time.
            if (!musicStarted_) {
                musicStarted_ = CClassSenior::PlaySound("default", 10000, nullptr) != 0;
            }
            if (!effects) {
                music->SetMute(1);
            }
        } else {
            if (!effects) {
                music->SetMute(0);
            }
            FreeSound("default");
            musicStarted_ = false;
            if (!effects) {
                music->SetMute(1);
            }
        }
    }
    // The hint buttons are switched over just while the automatic-play button is shown, which
    // OnTurnChange does during the throwing phase. At other times the new setting takes effect
    // when the buttons are next shown.
    if (autoPlayButton_ == nullptr || !autoPlayButton_->IsShown()) {
        return;
    }
    if ((Settings().likeReMaind != 0)) {
        HideButton(sideHintButton_);
        if (passButton_ != nullptr && passButton_->IsShown()) {
            ShowButton(hintButton_, true);
            LayoutTurnButtons();
        }
    } else {
        ShowButton(sideHintButton_, true);
        // LayoutTurnButtons hides the hint button in the turn row, or moves it if the row still
        // has a place for it.
        if (hintButton_ != nullptr && hintButton_->IsShown()) {
            LayoutTurnButtons();
        }
    }
}

void CMyGame::OnTurnChange(int32_t flag) {
    // A replay shows the table as it was played: no table buttons.
    if (CGameWinApp* app = GetGameWinApp(); app != nullptr && app->GetReplayMode() != 0) {
        return;
    }
    const uint32_t status = Status();
    // A looker gets the button that asks to see cards and none of the player's buttons. It is
    // hidden during the black dig and shown in the other phases, whatever the flag says.
    if (IsLooker()) {
        if ((status & kStatusBlackDig) != 0) {
            HideButton(askCardViewButton_);
        } else {
            ShowButton(askCardViewButton_, true);
        }
        return;
    }
    // A nonzero flag brings up the side buttons and zero takes them down. Automatic play is
    // offered just while cards are being thrown, and the side hint button just when hints are not
    // in the turn row.
    if (flag != 0) {
        if ((status & kStatusThrowing) != 0) {
            ShowButton(autoPlayButton_, true);
        }
        ShowButton(sortToggleButton_, true);
        if (!(Settings().likeReMaind != 0)) {
            ShowButton(sideHintButton_, true);
        }
        if (cardMasterButton_ != nullptr) {
            ShowButton(cardMasterButton_, true);
        }
        return;
    }
    HideButton(sortToggleButton_);
    HideButton(sideHintButton_);
    HideButton(autoPlayButton_);
    HideButton(cardMasterButton_);
}

// ---- the table flow ----

void CMyGame::OnEnterTableIdle() {
    CGameWinApp* app = GetGameWinApp();
    CGameInfoEx* info = GetGameInfoEx();
    if (app == nullptr) {
        return;
    }
    const int32_t chairs = app->GetChairCount();
    // Occupied chairs are bound to their boards even without game info; just the ready mark
    // depends on it. The second bound keeps a larger chair count from the application within the
    // scene's three chairs.
    for (int32_t chair = 0; chair < chairs && chair < kDigPitChairs; ++chair) {
        if (app->IsChairOccupied(chair) == 0) {
            continue;
        }
        BindBoard(chair);
        if (CGamePlayer* board = GetBoard(ChairToView(chair))) {
            if (info != nullptr && info->IsChairStarted(chair) != 0) {
                board->ShowReady();
            }
        }
    }
    // In rooms with this setting, and with no enter flag, a player who is not yet playing sees the
    // wait picture instead of the start button. Lookers get neither.
    if (app->IsRoomConfigBit1() != 0 && app->GetEnterFlag() == 0) {
        if (app->IsLookOn() == 0 && app->IsPlaying() == 0) {
            ShowWaitSolo();
        }
    } else if (app->IsLookOn() == 0) {
        ShowStartButton();
    }
    app->RefreshAdvertBar();
}

void CMyGame::OnStartGame() {
    auto* hooks = dynamic_cast<DigPitAppHooks*>(GetGameWinApp());
    // When a player has left, the press does not start anything: the button is hidden and the base
    // class is not called.
    if (hooks != nullptr && hooks->GetPlayerLeft() != 0) {
        HideButton(startButton_);
        return;
    }
    bankerKnown_ = 0;
    CSKMainGame::OnStartGame();
}

void CMyGame::ShowStartButton() {
    if (startButton_ == nullptr) {
        return;
    }
    RasterRect client;
    GetClientRect(&client);
    const int32_t width = client.right - client.left;
    const int32_t height = client.bottom - client.top;
    if (IsDetailShownAt(0) != 0) {
        startButton_->MoveTo(client.left + width / 2 + 125,
                             client.top + height - GetPicture("PlayerBoardSmall").srcHeight - 135);
    } else {
        startButton_->MoveTo(client.left + width / 2, client.top + height * 3 / 4);
    }
    ShowButton(startButton_, true);
    StartIdleTimer();
    // The delayed press carries kAutomaticPress, so OnEvent can drop it if the button has gone in
    // the meantime. With AutoStartHands=3 it is posted while 0, 1 or 2 results have been seen, and
    // the third result ends the series.
    if (AutoStartPending()) {
        GameEvent start = MakeGameEvent(GetId(), SK_EVT_START_GAME);
        start.data = kAutomaticPress;
        AnimWait(kAutoStartDelayMs, &start);
    }
}

void CMyGame::ShowWaitSolo() {
    CGameWinApp* app = GetGameWinApp();
    if (app != nullptr && app->IsPlaying() != 0) {
        return;
    }
    // The picture is made on first use and kept. If creation fails the pointer stays null, and the
    // next call tries again.
    if (waitPicture_ == nullptr) {
        waitPicture_ = CreateBITObject(GetPicture("waitsolo"));
        if (waitPicture_ == nullptr) {
            return;
        }
        waitPicture_->SetZ(kPromptZ);
    }
    RasterRect client;
    GetClientRect(&client);
    waitPicture_->MoveTo(client.left + (client.right - client.left) / 2,
                         client.top + (client.bottom - client.top) / 2);
    // Events still pending on the picture from an earlier use are stopped, so that they do not act
    // on it after it is shown again.
    StopObjectEvents(waitPicture_->GetId());
    waitPicture_->Show();
    waitPicture_->Update();
}

void CMyGame::OnQRCode(const uint8_t* data, size_t length) {
    // The module is null when the engine refused it at creation; the data is then dropped.
    if (qrModule_ != nullptr) {
        qrModule_->OnQRCode(data, length);
    }
}
