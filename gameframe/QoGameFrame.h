// The table screen's root object: the window's skin (top bar with the title
// and caption buttons, borders, the table's felt, halo and corners), the two
// children it lays out side by side (the main game "MainGame" and the system
// area "SubSystem") with the divider bar between them, the borderless
// window's fitting to the work area, its title-bar drag, the boards the
// application asks for, the quit and leave rules, and the auto-play notice.
// The game derives its own frame from it.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gameframe/FrameEvents.h"
#include "gameframe/FrameMetrics.h"
#include "gameframe/UserCard.h"
#include "platform/FrameWindowHost.h"
#include "qoFrameNT/FrameRootObject.h"
#include "widgets/WynSplitterBar.h"

namespace Lumarex {

class SystemAdvertBar;

class BITObject;
class CLumarexPipeline;
class CQoBlackboard;
class CQoDigit;
class CQoStandButton;
class PlaneObject;
struct EventGroup;

// The engine properties the frame writes for the system area.
enum : uint32_t {
    kPropTabRowHeight = 50007,
    kPropHeaderRowHeight = 50008,
    kPropUserRowHeight = 50009,
    kPropColumnWidth = 50010,
    kPropScrollSkinHeight = 50011,
    kPropBoardSerial = 50012,
    kPropOwnNameColour = 50013,
    kPropOtherNameColour = 50014,
    kPropOtherTextColour = 50015,  // written by the scene
};

// The fill of a skin plane whose picture is missing (red 34, green 177, blue 76).
inline constexpr uint32_t kFrameFallbackColour = 5026082;
inline constexpr double kTopBarDepth = 100100;
inline constexpr double kSideBorderDepth = 100000;
inline constexpr double kBottomBorderDepth = 100001;
inline constexpr double kAutoPlayDepth = 52000;
inline constexpr double kUserCardDepth = 70000;
inline constexpr double kMatchAnimationDepth = 52000;
// Above the hand's result box (60000), which the last hand leaves open.
inline constexpr double kMatchResultDepth = 60010;
inline constexpr double kMatchDimDepth = 50000;
// Seconds a closing match banner stays before the window closes.
inline constexpr int32_t kMatchBannerSeconds = 15;

class CQoGameFrame : public FrameRootObject, public SplitterBarHost {
public:
    CQoGameFrame();

    // Names itself "GameFrame", loads the skin packs and builds the skin,
    // the background and the game's widgets.
    int OnAdded() override;
    int OnEvent(GameEvent* event) override;
    void Layout() override;
    // The main game's and the system area's own start, then the table is entered.
    void OnGameInitDone() override;

    virtual void InitFrameMetrics();
    virtual void GetSkinPacks() {}
    virtual void CreateTableBackground();
    virtual void DrawFrame();
    virtual void CreateLeftBorder();
    virtual void CreateRightBorder();
    virtual void CreateBottomBorder();
    virtual void CreateDivider();
    virtual void CreateFrameSkin();
    // The system area and the main game, from the two factories below.
    virtual void CreateGameWidgets();
    virtual void AttachMainGame(CGameBase* game);
    virtual void AttachSubSystem(CGameBase* area);
    // The children the frame makes: the game gives its own scene; the
    // system area is an empty object of the width the layout asks.
    virtual CGameBase* CreateMainGame();
    virtual CGameBase* CreateSubSystem();
    int32_t GetSystemAreaWidth() override;

    // Quit and leave.
    virtual void OnQuitRequest();
    virtual void LeaveGame();
    virtual void OnUserCardCommand(int32_t /*userId*/) {}

    // The player's card. A portrait was pressed at (x, y): in a random-table
    // room a seated player sees only his own; a match client draws the match
    // player's card, any other asks for the card (ShowUserCard).
    virtual void ShowUserCardOfPlayer(int32_t userId, int32_t x, int32_t y);
    // Stand-alone: drawn from the user's record at the pointer; otherwise
    // the lobby shows its own card of the user.
    virtual void ShowUserCard(int32_t userId, bool hideFirst);
    // Fades the card out, for the selected user only.
    virtual void HideUserCardAnimated(int32_t userId);
    void ShowSelectedUserCard() override;
    // Asks the server for the selected user's detail while the card shows.
    virtual void RequestUserDetail();
    void OnUserDetailReply(const uint8_t* record, size_t length) override;
    virtual void ShowPlayerDetail(const MatchDetailRecord& record);
    void ShowPlayerDetailEx(const _tagUSER_DATA& user) override;
    bool IsUserCardShownFor(int32_t userId) override;
    // The card's centre for a point, inside the main game by the small
    // plate's height on every side.
    void PlaceUserCardAt(int32_t x, int32_t y, int32_t userId) override;
    // Beside the user list; a pinned card ignores the pointer's comings and goings.
    virtual void PlaceUserCardByList(int32_t userId, bool pinned);
    // The shop page of a character, and the shop's home, from [WEB] ShopHost.
    virtual void OpenShopPage(int32_t clothesId);
    virtual void OpenShopHome();
    PlaneObject* GetUserCard() { return userCard_; }
    int32_t GetSelectedUser() const { return selectedUser_; }
    int32_t GetSelectedClothes() const { return selectedClothes_; }
    bool IsUserCardPinned() const { return cardPinned_; }

    // The window.
    virtual void ToggleFitWindow();
    virtual void MinimizeFrameWindow();
    virtual void MoveFrameWindow();
    virtual void BeginFrameDrag(int32_t x, int32_t y);
    virtual void EndFrameDrag();
    virtual bool IsFrameFillingWorkArea();
    virtual void OnSettingsButton();
    // The caption's help button has no page here: it says so in the log.
    virtual void OnHelpButton();
    // The card's report button: the selected player is reported through
    // the activity bar, whose report page then opens.
    virtual void OpenActivityPage();
    virtual int32_t GetNormalWidth();
    virtual int32_t GetNormalHeight();
    virtual void ShowAutoPlayAnimation(bool on);

    // Boards (GameFrameHooks).
    void ShowConfirmBoard(const std::string& text, const GameEvent& ok, const GameEvent& cancel,
                          int32_t seconds, uint32_t style, const std::string& face) override;
    void ShowExitBoard(const std::string& text, int32_t seconds, uint32_t style,
                       const std::string& face) override;
    void ShowLinkBoard(const std::string& text, const std::string& url, int32_t sign,
                       int32_t seconds, uint32_t style, const std::string& face,
                       const std::string& okPicture, const std::string& cancelPicture) override;
    void ShowSystemBoard(const std::string& text, uint32_t colour, int32_t size) override;
    void ShowQuitBoard() override;
    void ShowForceQuitDialog() override;
    void OnAskExit(const uint8_t* request, size_t length) override;
    void PlaySoundOnce(const std::string& name) override;
    // "Character<id>Type<type>": the picture file of the character's folder
    // for the size type (1 32 x 32, 2 48 x 48, else 135 x 270) registered
    // under that name; a missing file falls back to character 0, and
    // without that the name is empty.
    std::string MakeCharacterImagePath(int32_t characterId, int32_t type) override;
    // Table and player news: the main game first, then the system area,
    // which refreshes itself after each.
    void OnPlayerEnter(const _tagUSER_DATA& user) override;
    void OnPlayerLeave(const _tagUSER_DATA& user) override;
    void OnLookerEnter(const _tagUSER_DATA& user) override;
    void OnLookerLeave(const _tagUSER_DATA& user) override;
    void OnTableDataLoaded() override;
    void OnTableChanged() override;
    void OnSilverNotice(const uint8_t* record, size_t length) override;
    void OnUserValueChanged(const uint8_t* record, size_t length) override;
    void OnPlayerNamesChanged(const uint8_t* record, size_t length) override;
    // The enter-table reply: an idle table (the main game reloads its idle
    // kick limit first), a running hand as a player, or as a looker.
    virtual void OnEnterTableIdle();
    virtual void OnEnterTablePlaying();
    virtual void OnEnterTableLookOn();
    uint32_t GetFrameObjectId() override { return GetId(); }
    // Slides a box in from the bottom-right corner, above the boards before it.
    void PlaceNoticeBox(PObject* box) override;

    // Match screens (QoGameFrameMatch.cpp); each does nothing without the
    // objects it needs, so they are harmless in an ordinary client.
    void OnMatchEntered() override;
    void ShowNoSignUp() override;
    void ShowSelfCancel() override;
    void ShowWashout() override;
    void ShowMatchEnd() override;
    void ShowMatchLate() override;
    void ShowSystemCancel() override;
    void ShowWaitSignUpCheck() override;
    void ShowSystemRejected() override;
    void ShowMatchStarted() override;
    void ShowSignUpOk() override;
    void ShowWithdrawn() override;
    void OnMatchBegin() override;
    void ShowEliminationRound() override;
    void ShowMatchProgress(const uint8_t* record, size_t length) override;
    void QueueMatchEnd(const uint8_t* record, size_t length) override;
    void QueueMatchResult(const uint8_t* record, size_t length) override;
    virtual void OnSignUpButton();
    virtual void OnGiveUpButton();
    virtual void ShowMatchWelcome();
    virtual void OnRoundCaptionDone();
    virtual void OnMatchEnd();
    virtual void ShowMatchResult(const uint8_t* record, size_t length);
    // The game hides these when a hand is over.
    virtual void HideMatchResult();
    virtual void HidePlayerPanels();
    virtual void OpenAwardLink();
    virtual void OpenExchangeLink();
    // The quit board's OK: the user leaves the running match; the window
    // closes without asking again.
    virtual void QuitRunningMatch();

    BITObject* GetMatchBanner() { return banner_; }
    BITObject* GetMatchAnimation() { return matchAnimation_; }
    CQoStandButton* GetSignUpButton() { return signUpButton_; }
    CQoStandButton* GetGiveUpButton() { return giveUpButton_; }
    CQoBlackboard* GetCountdownBoard() { return countdownBoard_; }
    CQoBlackboard* GetFeeBoard() { return feeBoard_; }
    CQoBlackboard* GetRoundCaption() { return roundCaption_; }
    CQoBlackboard* GetProgressBoard() { return progressBoard_; }
    PlaneObject* GetMatchResultDialog() { return resultDialog_; }
    PlaneObject* GetMatchResultText() { return resultText_; }
    PlaneObject* GetMatchDimPlane() { return dimPlane_; }
    CLumarexPipeline* GetEventPipeline() { return pipeline_; }
    uint64_t GetCountdownEvent() const { return countdownEvent_; }
    const uint8_t* GetMatchResultCopy() const { return matchResult_; }
    // The last texts the boards were given (what a player reads on them).
    const std::string& GetCountdownText() const { return countdownText_; }
    const std::string& GetFeeText() const { return feeText_; }
    const std::string& GetProgressText() const { return progressText_; }
    const std::string& GetRoundCaptionText() const { return roundCaptionText_; }
    const std::string& GetMatchResultLines() const { return resultLines_; }
    const std::string& GetBannerPicture() const { return bannerPicture_; }
    void SetBannerSeconds(int32_t seconds) { bannerSeconds_ = seconds; }

    // SplitterBarHost.
    void SetSystemAreaVisibleWidth(int32_t width) override { systemAreaVisibleWidth_ = width; }
    void LayoutScreen() override { Layout(); }

    // The window operations; the display's window of the application's
    // main window unless a test gives its own.
    void SetWindowHost(std::unique_ptr<plat::FrameWindowHost> host) { host_ = std::move(host); }
    plat::FrameWindowHost* WindowHost();

    CGameBase* GetMainGame() { return mainGame_; }
    CGameBase* GetSubSystem() { return subSystem_; }
    CWynSplitterBar* GetDivider() { return divider_; }
    PlaneObject* GetTopBar() { return topBar_; }
    PlaneObject* GetTitlePlane() { return titlePlane_; }
    CQoStandButton* GetFitButton() { return fitButton_; }
    BITObject* GetAutoPlayAnimation() { return autoPlay_; }
    int32_t GetFitState() const { return fitState_; }
    int32_t GetFitted() const { return fitted_; }
    int32_t GetSystemAreaWidthValue() const { return systemAreaWidth_; }
    int32_t GetSystemAreaVisibleWidth() const { return systemAreaVisibleWidth_; }
    plat::DisplayPoint GetRestoredPosition() const { return restored_; }
    plat::DisplayPoint GetDragAnchor() const { return dragAnchor_; }
    // Both system-area widths at once.
    void SetSystemAreaWidths(int32_t width) {
        systemAreaWidth_ = width;
        systemAreaVisibleWidth_ = width;
    }
    int32_t GetTopBarHeight();
    // The main game's client rectangle; the frame's own without one.
    RasterRect GameArea();
    // The system area's advert bar, or null.
    SystemAdvertBar* AdvertBar();
    // A board was put up: the advert bar's web pane hides while covered.
    void WatchAdvertCovers();

protected:
    // The card plane and its buttons, made by the first detail drawn (a
    // match card also follows the pointer in and out).
    bool EnsureUserCard(bool forMatch);
    void HideUserCard();
    // No user selected, no card shown.
    void DropUserCard();
    // The report button shows on other players' cards only.
    void ShowReportButtonFor(int32_t userId);
    // A new serial for a board (property 50012).
    int32_t NextBoardSerial();
    // The work area's width; 0 without a window host.
    int32_t WorkAreaWidth();
    // Folds the divider away on a narrow work area.
    void FoldDividerOnNarrowWorkArea();
    CQoStandButton* MakeCaptionButton(const char* picture, uint32_t code);
    PlaneObject* MakeSkinPlane(const char* picture, int32_t width, int32_t height);

    // The match-waiting objects of a match client, after the skin.
    void CreateMatchObjects();
    void PlaceMatchObjects(const RasterRect& area);
    void HideMatchWaitUI();
    void PlayMatchAnimation(const char* name);
    void StartMatchCountdown();
    void TickMatchCountdown();
    // The banner with the picture, looping; a closing banner ends the
    // client after the banner seconds.
    void ShowBanner(const char* picture, bool closing);
    // The sign-up button under the banner and the fee beside it.
    void OfferSignUp(int32_t feeGap);
    void StopCountdown();
    // The lobby is told, the communication thread stopped and the window
    // asked to close without the close rules asking again.
    void CloseAfterLeaving();
    // A button off for 5 s after its request.
    void PauseButton(CQoStandButton* button);
    // The match event in flight is done: the pipeline hands on the next.
    bool OnMatchCommand(GameEvent* event);

private:
    void DrawCardBack(int32_t clothesId);
    void DrawCardLines(const std::vector<UserCardLine>& lines);
    void ShowCardAt(plat::DisplayPoint centre, int32_t userId);
    bool IsPointerOverCard();
    // The card's events; 0 when the event is not one of them.
    int OnUserCardEvent(GameEvent* event);
    std::string ShopHost();
    void OnForceQuitOk(GameEvent* event);
    // The event at once to the child (target 0 as the framework sends them).
    void SendToChild(CGameBase* child, uint32_t code, uintptr_t data);
    void SendTableEvent(uint32_t code, uintptr_t data);

    std::unique_ptr<plat::FrameWindowHost> host_;
    int32_t fitState_ = 1;
    plat::DisplayPoint restored_{100, 100};
    plat::DisplayPoint dragAnchor_{-1, -1};
    int32_t systemAreaWidth_ = 0;
    int32_t systemAreaVisibleWidth_ = 0;
    CGameBase* mainGame_ = nullptr;
    CGameBase* subSystem_ = nullptr;
    PlaneObject* topBar_ = nullptr;
    PlaneObject* leftBorder_ = nullptr;
    PlaneObject* rightBorder_ = nullptr;
    PlaneObject* bottomBorder_ = nullptr;
    PlaneObject* titlePlane_ = nullptr;
    int32_t defaultTopHeight_ = kTopBarDefaultHeight;
    int32_t defaultSideWidth_ = kBorderDefaultWidth;
    int32_t defaultBottomHeight_ = kBorderDefaultWidth;
    CQoStandButton* closeButton_ = nullptr;
    CQoStandButton* fitButton_ = nullptr;
    CQoStandButton* minButton_ = nullptr;
    CQoStandButton* setButton_ = nullptr;
    CQoStandButton* helpButton_ = nullptr;
    CQoStandButton* shopButton_ = nullptr;
    CWynSplitterBar* divider_ = nullptr;
    BITObject* autoPlay_ = nullptr;
    PlaneObject* quitBoard_ = nullptr;
    PlaneObject* systemBoard_ = nullptr;
    uint32_t forceQuitBoxId_ = 0;  // the open force-quit box, found by id
    int32_t fitted_ = 1;
    std::set<std::string> characterPictures_;  // names registered so far
    PlaneObject* userCard_ = nullptr;
    CQoStandButton* reportButton_ = nullptr;  // the card's report button
    int32_t selectedUser_ = -1;
    int32_t selectedClothes_ = -1;
    bool cardPinned_ = false;

    // Match screens.
    CLumarexPipeline* pipeline_ = nullptr;
    BITObject* matchAnimation_ = nullptr;
    BITObject* banner_ = nullptr;
    CQoStandButton* signUpButton_ = nullptr;
    CQoStandButton* giveUpButton_ = nullptr;
    EventGroup* bannerGroup_ = nullptr;
    int32_t bannerSeconds_ = kMatchBannerSeconds;
    CQoBlackboard* feeBoard_ = nullptr;
    CQoBlackboard* countdownBoard_ = nullptr;
    CQoBlackboard* roundCaption_ = nullptr;
    CQoBlackboard* progressBoard_ = nullptr;
    uint64_t countdownEvent_ = 0;
    uint8_t matchResult_[172] = {};
    PlaneObject* dimPlane_ = nullptr;
    PlaneObject* resultDialog_ = nullptr;
    CQoDigit* rankDigits_ = nullptr;
    PlaneObject* resultText_ = nullptr;
    CQoStandButton* resultButtons_[2] = {};  // close, and award or exchange
    std::string countdownText_;
    std::string feeText_;
    std::string progressText_;
    std::string roundCaptionText_;
    std::string resultLines_;
    std::string bannerPicture_;  // the banner's last picture
};

}  // namespace Lumarex
