// The dig-pit table scene: the card-game scene with the game's own objects
// (the bid, black-dig and double buttons, the bottom cards and their frame,
// the card counter, the settings board, the info box, the wait prompts), the
// phase of the running hand, and the game's behaviour in the card-game
// scene's hooks. The game frame makes it as its "MainGame" child.
//
// Files: MyGame.cpp (creation, layout, commands, settings), MyGameRebuild.cpp
// (a running hand rebuilt from the table state), MyGameBidding.cpp (the black
// dig, bids and doubles), MyGamePlay.cpp (deal, clock, throws and passes),
// MyGameHand.cpp (hints, selection and sorting of the own hand).
// The arithmetic behind them is in ScenePhase.h, HandRebuild.h,
// DealAndClock.h, ThrowRules.h, ThrowSounds.h, ChoiceMarkers.h,
// SceneLayout.h and ChatLines.h. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Geometry.h"
#include "game/AutoPlay.h"
#include "game/GameRecords.h"
#include "game/GameSceneHooks.h"
#include "game/GameSettings.h"
#include "game/HandRebuild.h"
#include "game/HintCycle.h"
#include "game/OwnHand.h"
#include "game/TurnView.h"
#include "gameframe/SKMainGame.h"

class CGameInfoEx;
class CMyPlayer;

namespace Lumarex {
class BITObject;
class CMyCard;
class CQoCardMaster;
class CGameSetBoard;
class CGameInfoBox;
class CGameResultBox;
class CModuleErWeiMa;
class PlaneObject;
}  // namespace Lumarex

// The dig-pit scene's own commands.
enum DigPitCommandId : uint32_t {
    DP_CMD_SETTINGS = 80000084,
    DP_CMD_CARD_MASTER = 80000158,
    DP_CMD_SORT_TOGGLE = 80000159,
    DP_CMD_BLACK_DIG = 80000161,
    DP_CMD_GIVE_UP = 80000162,
    DP_CMD_RESULT_TIMEOUT = 80000163,
    DP_CMD_DOUBLE = 80000164,
    DP_CMD_SUPER_DOUBLE = 80000165,
    DP_CMD_NO_DOUBLE = 80000166,
};

inline constexpr int32_t kDigPitCardSprites = 52;
inline constexpr int32_t kDigPitChairs = 3;
inline constexpr uint32_t kDigPitAutoPlayTickLimit = 3;
// Test settings of the game ini's [Test] section, so a client plays whole
// hands by itself: AutoPlayAtStart switches automatic play on at every hand
// start; AutoStartHands=N presses start (and closes the result box) while
// fewer than N hand results have arrived.
inline constexpr const char* kAutoPlayAtStartKey = "AutoPlayAtStart";
inline constexpr const char* kAutoStartHandsKey = "AutoStartHands";
inline constexpr uint32_t kAutoStartDelayMs = 500;
inline constexpr uint32_t kAutoCloseResultMs = 1500;

class CMyGame : public CSKMainGame, public DigPitSceneHooks {
public:
    CMyGame();
    ~CMyGame() override;

    // ---- engine hooks and the card-game scene's slots ----
    int OnAdded() override;
    int OnEvent(Lumarex::GameEvent* event) override;
    void OnLayout(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void SetClientRect(const RasterRect& rect) override;
    void ArrangeTable() override;
    void OnGameOver() override;
    void RefreshGameView() override;
    SkLastThrow* GetLastThrow() override;
    int32_t* GetSeatRecord(int32_t chair) override { return GetChairRecord(chair); }
    int32_t GetCardSpriteCount() override { return kDigPitCardSprites; }
    void OnEnterTableIdle() override;
    void CreatePlayers(int32_t count) override;
    void CreateCards() override;
    void CreateButtons() override;
    void CreateClock() override;
    void CreateBackground() override;
    void OnStartGame() override;
    void OnThrow() override;
    void OnPass() override;
    void OnClockTick() override;
    void OnCommand85() override;
    void OnRoundStart() override;
    void OnCardsThrown(const Lumarex::ThrowNotice& notice) override;
    void OnPlayerPass(const Lumarex::PassNotice& notice) override;
    void ShowPlayerCards(const Lumarex::ShowCardsNotice& notice) override;
    void SetClockToChair(const Lumarex::BidNotice& notice) override;
    void ResetRound() override;
    void ShowStartButton() override;
    void StartDeal() override;
    void OnEvent111() override;
    void OnCardsDealt() override;
    void ShowWaitSolo() override;
    void ShowPassLabel(int32_t chair, uint32_t kind) override;
    void LayoutPlayerBoards(int32_t chair, int32_t count) override;
    void ShowTimedTip() override;
    void OnTurnChange(int32_t flag) override;
    void OnMyTurn() override;
    void HideTurnButtons() override;
    void DoAutoPlay() override;
    void ShowGameInfoBox() override;
    void OnResultOk() override;
    void OnOwnTurnTick() override;
    void UpdateThrowButton() override;
    uint32_t ValidateAndThrow(const int32_t* ids, int32_t count) override;
    // The game's own searches on the dig-pit rules table (HandSearch.h).
    int AnalyseHand(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                    _tagCARDS_UNIT beat, _tagCARDS_UNIT& out, int32_t kinds, int32_t flag) override;
    int AnalyseHand2(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                     _tagCARDS_UNIT beat, _tagCARDS_UNIT& out, int32_t kinds,
                     int32_t flag) override;
    int IsNextChair(int32_t chair) override;
    // The game's own hand handling (MyGameHand.cpp): hints, the completion
    // of a choice, the drag selection, the lead fallback and the sort modes.
    void OnHint() override;
    int SelectHintCards() override;
    void NextHint() override;
    int AutoSelectCombination() override;
    void ApplyDragSelection() override;
    void FindBestRank() override;
    void SortHandCards(int32_t mode) override;
    void SelectCardBackSize(int32_t width, int32_t height) override;
    void MoveClockToChair(int32_t chair, int32_t seconds) override;

    // ---- what the game's notifications call (DigPitSceneHooks) ----
    void OnHandStartText() override;
    void OnBlackDigStart(const BlackDigState& state) override;
    void OnBlackDigResult(const uint8_t* data, size_t length) override;
    void OnAuctionResult(const uint8_t* data, size_t length) override;
    void OnDoubleResult(const uint8_t* data, size_t length) override;
    void OnDoubleFinished(const uint8_t* data, size_t length) override;
    void OnDoublePhase() override;
    void OnEnterTablePlaying() override;
    void OnHandOver(const uint8_t* data, size_t length) override;
    void OnQRCode(const uint8_t* data, size_t length) override;

    // ---- the dig-pit scene's own operations ----
    int32_t* GetChairRecord(int32_t chair);
    CGameInfoEx* GetGameInfoEx();
    virtual void CreateCardMaster();
    virtual void ToggleCardMaster();
    virtual void OnNoBidRedeal();
    virtual void CountBomb(const Lumarex::ThrowNotice& notice);
    virtual void PlayThrowSound(bool tableWasClear, const Lumarex::ThrowNotice& notice);
    virtual void PlayThrowEffect(int32_t chair, int32_t type, int32_t count);
    virtual void PlayThrowEffect2(const Lumarex::ThrowNotice& notice);
    virtual void SkipDoublePhase();
    virtual void ResetChairRecords();
    virtual void OnSortToggle();

    // 7.111: the phases before play.
    virtual void ShowBidButtons(bool on);
    virtual void ShowDoubleButtons();
    virtual void ShowBlackDigWait();
    virtual void ShowDoubleWait();
    virtual void HideBlackDigWait();
    virtual void HideDoubleWait();
    virtual void ShowBidMarker(int32_t chair, bool passed, int32_t points, bool animated);
    virtual void ShowBlackDigMarker(int32_t chair, bool chosen, bool animated);
    virtual void ShowDoubleMarker(int32_t chair, bool chosen, bool superDouble, bool animated);
    virtual void ClearBidMarkers();
    // Each board's marker goes unless its clock ticks still hold it.
    void ReleaseMarkers();
    virtual void OnBlackDig();
    virtual void OnNoBlackDig();
    // A bid (or no bid) answers its turn, whatever its request's fate.
    void OnBidButton(int32_t flag, int32_t value) override;
    virtual void OnDouble();
    virtual void OnSuperDouble();
    virtual void OnNoDouble();

    // ---- what the game layer and the tests read ----
    int32_t GetPhase() const { return phase_; }
    bool IsTurnAnswered() const { return turnAnswered_; }
    void SetPhase(int32_t phase) { phase_ = phase; }
    int32_t IsBankerKnown() const override { return bankerKnown_; }
    bool IsLargeMode() const { return largeMode_; }
    int32_t GetDealStep() const { return dealStep_; }
    CMyPlayer* GetMyBoard(int32_t view);
    Lumarex::CMyCard* GetMyCard(int32_t index);
    Lumarex::CMyCard* GetBottomCard(int32_t index);
    Lumarex::PlaneObject* GetBottomFrame() { return bottomFrame_; }
    Lumarex::CQoStandButton* GetBidButton(int32_t index);
    Lumarex::CQoStandButton* GetBlackDigButton() { return blackDigButton_; }
    Lumarex::CQoStandButton* GetGiveUpButton() { return giveUpButton_; }
    Lumarex::CQoStandButton* GetDoubleButton() { return doubleButton_; }
    Lumarex::CQoStandButton* GetSuperDoubleButton() { return superDoubleButton_; }
    Lumarex::CQoStandButton* GetNoDoubleButton() { return noDoubleButton_; }
    Lumarex::CQoStandButton* GetSortToggleButton() { return sortToggleButton_; }
    Lumarex::CQoStandButton* GetSideHintButton() { return sideHintButton_; }
    Lumarex::CQoStandButton* GetCardMasterButton() { return cardMasterButton_; }
    Lumarex::CQoCardMaster* GetCardMaster() { return cardMaster_; }
    Lumarex::CGameSetBoard* GetSetBoard() { return setBoard_; }
    Lumarex::BITObject* GetBlackDigWait() { return blackDigWait_; }
    Lumarex::BITObject* GetDoubleWait() { return doubleWait_; }
    Lumarex::BITObject* GetSlogan() { return slogan_; }
    int32_t GetSortModeValue() const { return sortMode_; }
    int32_t GetPrevSortMode() const { return prevSortMode_; }
    bool IsAutoPlayAtStart() const { return autoPlayAtStart_; }
    int32_t GetHandsSeen() const { return handsSeen_; }

protected:
    // The application's view of the own seat.
    bool IsLooker();
    int32_t OwnChair();
    bool IsOwnTurn();
    // The game connection ended (outside replays and stand-alone runs).
    bool ConnectionGone();
    uint32_t Status();
    GameTableState* StartData();
    _tagGAME_TABLE_INFO* TableInfo();
    CMyPlayer* BoardOfChair(int32_t chair);
    bool IsFemale(int32_t chair);
    void PlayVoice(const std::string& word, int32_t chair, bool gendered);
    void PlaySound(const std::string& name);
    void ChatLine(const std::string& text);
    std::string NameOfChair(int32_t chair);
    void FlashWindow();
    bool ButtonUsable(Lumarex::CQoStandButton* button);
    void ShowButton(Lumarex::CQoStandButton* button, bool enabled);
    void HideButton(Lumarex::CQoStandButton* button);
    void MoveButton(Lumarex::CQoStandButton* button, int32_t x, int32_t y);
    void LayoutTurnButtons();
    void LayoutDoubleButtons();
    void LayoutBidButtons();
    void LayoutPrompts();
    Lumarex::BITObject* MakePrompt(const char* picture);
    void ShowPrompt(Lumarex::BITObject* prompt);
    void HidePrompt(Lumarex::BITObject* prompt);
    Lumarex::IntPoint MarkerPointOf(int32_t chair, bool undoOnNarrowScreen);
    void ShowMarker(int32_t chair, const char* picture, bool animated, bool undoOnNarrowScreen);
    void ShowBottomCards(const int32_t* ids, bool faceUp);
    void JoinBottomCardsToBanker(int32_t banker, const int32_t* bottom);
    void ApplyRebuiltCard(int32_t index, const RebuiltCard& card);
    void EndDoublePhase(int32_t currentChair);
    TurnView MakeTurnView();
    std::vector<int32_t> RaisedOwnCards();
    void RefreshCardMasterAfterDeal();
    bool ScreenIsNarrow();
    int32_t ScreenWidth();
    void SetAutoPlayOnForTest();
    bool AutoStartPending() const { return autoStartHands_ > 0 && handsSeen_ < autoStartHands_; }
    void OnCardHover(Lumarex::GameEvent* event);
    // A new child object added to the scene; null when the engine refused it.
    template <class T>
    T* MakeChild() {
        T* object = new T();
        AddObject(object);
        if (!object->IsAttached()) {
            delete object;
            return nullptr;
        }
        return object;
    }
    Lumarex::CGameSetBoard* CreateSetBoard();
    // The game's settings: the application's, else the scene's own copy.
    GameSettings& Settings();
    void SaveSettings();
    void SetResultWord194(int32_t value);
    void ClearHintIndex() { ClearHintUnits(); }
    void SetAutoPlayLook(bool on);
    OwnHand CopyOwnHand();
    // Raised flags and drag marks back to the sprites; with `timed`, a marked
    // card that goes up takes the time of its raise.
    void CopyRaisedBack(const OwnHand& hand, bool timed = false);
    // The scene's two hint units as the hint logic's buffers: the last unit
    // of the search that may split groups, and the last whole-group unit.
    HintBuffers SceneHints() const;
    void KeepHints(const HintBuffers& hints);
    uint32_t SendThrowRequest(const _tagCARDS_UNIT& unit, int32_t nextChair);
    uint32_t SendPassRequest(int32_t tableChair);
    void PlayEffectAnimation(const char* picture, Lumarex::IntPoint point);

    Lumarex::CGameSetBoard* setBoard_ = nullptr;
    Lumarex::CQoCardMaster* cardMaster_ = nullptr;
    Lumarex::CQoStandButton* cardMasterButton_ = nullptr;
    std::array<Lumarex::CQoStandButton*, 4> bidButtons_{};
    std::array<Lumarex::CMyCard*, 4> bottomCards_{};
    Lumarex::PlaneObject* bottomFrame_ = nullptr;
    Lumarex::CQoStandButton* sortToggleButton_ = nullptr;
    Lumarex::CQoStandButton* sideHintButton_ = nullptr;
    Lumarex::CGameInfoBox* infoBoxBoard_ = nullptr;
    Lumarex::CGameResultBox* resultBox_ = nullptr;
    Lumarex::CQoStandButton* blackDigButton_ = nullptr;
    Lumarex::CQoStandButton* giveUpButton_ = nullptr;
    Lumarex::CQoStandButton* doubleButton_ = nullptr;
    Lumarex::CQoStandButton* superDoubleButton_ = nullptr;
    Lumarex::CQoStandButton* noDoubleButton_ = nullptr;
    Lumarex::BITObject* slogan_ = nullptr;
    Lumarex::BITObject* blackDigWait_ = nullptr;
    Lumarex::BITObject* doubleWait_ = nullptr;
    Lumarex::CModuleErWeiMa* qrModule_ = nullptr;
    bool cardViewGranted_ = false;
    bool superDoubleTipSet_ = false;
    int32_t bankerKnown_ = 0;
    int32_t phase_ = kPhaseBlackDig;
    // A throw, pass or decision of the own player went out in the current
    // turn: the clock, automatic play and the timed pass do not answer the
    // same turn again while the server's report of it is on its way.
    bool turnAnswered_ = false;
    // Marks the turn answered after a throw or pass request: when the server
    // took it, and also when the request got no answer (the server may hold
    // it and report the move when it wakes, or the connection is gone). Only
    // the server's refusal leaves the turn open.
    void NoteTurnRequest(uint32_t result);

    int32_t dealStep_ = 0;
    int32_t extraCounter_ = 0;
    bool largeMode_ = false;
    bool musicStarted_ = false;
    GameSettings ownSettings_;
    bool ownSettingsLoaded_ = false;
    bool autoPlayAtStart_ = false;
    int32_t autoStartHands_ = 0;
    int32_t handsSeen_ = 0;
    // The table's last thrower and unit, as the card-game scene reads them.
    SkLastThrow lastThrow_;
};
