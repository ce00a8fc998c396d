// The card-game layer of the main game: the table scene of any card game on
// the client framework (the game's scene derives from it). It owns the card
// sprites, one player board per seat view, the turn, start, select, sort,
// automatic-play, check-result and ask-card-view buttons, the turn clock,
// the background, the pass tip, the info box and the wait picture; it turns
// engine, frame and its own command events into calls of its operations and
// keeps the seat arithmetic. It is the child "MainGame" of the game frame,
// and the card sprites find it by that name.
//
// The framework's notifications arrive through CardSceneHooks as records
// with their length; the scene reads each once (SceneNotices.h), refuses
// chairs the table does not have and cuts card counts, then calls the
// operation of the same name with the checked record.
//
// Files: SKMainGame.cpp (creation, buttons, event dispatch),
// SKMainGameLayout.cpp, SKMainGameFlow.cpp (the table flow),
// SKMainGameNotify.cpp (the notification boundary), SKMainGameHand.cpp (the
// own hand, its selection, sorting, hints and requests) and
// SKMainGameTurns.cpp (turns, clock, automatic play, game messages, look-card
// requests, the replay feed).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/GameEvent.h"
#include "gameframe/GameMessage.h"
#include "gameframe/MainGame.h"
#include "gameframe/SceneCommands.h"
#include "gameframe/SceneNotices.h"
#include "gameframe/SkHandSort.h"
#include "gameframe/SkTableUnit.h"
#include "gameframe/SkTurnRules.h"
#include "platform/Cursor.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "table/CardUnits.h"

class CGamePlayer;
class CSKGameWinApp;
struct _tagUSER_DATA;

namespace Lumarex {
class BITObject;
class CGameCard;
class CQoDigit;
class CQoStandButton;
class PlaneObject;
struct ToolTipLook;
}  // namespace Lumarex

// A list of card ids: 64 slots, -1 after the last.
using CardIdList = std::array<int32_t, kUnitCardSlots>;
// Card counts by rank (ranks 1 to 15; 0 unused).
using RankCounts = std::array<int32_t, 16>;

// The last-throw record the game answers: the chair of the unit on the table
// (-1 when the table is clear: a free lead), then that unit; from word 71
// (counting the chair as word 0) each chair's status word (0x8 and 0x20:
// offline).
struct SkLastThrow {
    int32_t chair = -1;
    _tagCARDS_UNIT unit{};
    int32_t reserved[2] = {};
    int32_t status[8] = {};
};
static_assert(offsetof(SkLastThrow, status) == 71 * 4);

// The round of a knockout as the hand-start line names it: "零" to "二十",
// "N" beyond.
std::string ChineseRoundWord(int32_t round);

inline constexpr int32_t kSkCardSpriteCount = 216;
inline constexpr int32_t kSkBoardSlots = 8;
// Automatic play plays the own turn at this tick under it (the game may set
// its own).
inline constexpr uint32_t kSkAutoPlayTickLimit = 2;

class CSKMainGame : public Lumarex::CMainGame, public virtual CardSceneHooks {
public:
    CSKMainGame();
    ~CSKMainGame() override;

    // ---- engine and base hooks ----
    // Builds every child object once.
    int OnAdded() override;
    int OnEvent(Lumarex::GameEvent* event) override;
    // The client rectangle to OnLayout.
    void Layout() override;
    void OnGameInitDone() override;
    void OnMatchGameBegin() override { ArrangeTable(); }
    void ArrangeTable() override;
    void OnGameOver() override;
    void RefreshGameView() override;
    void SendRequest201302() override { CMainGame::SendRequest201302(); }
    void OnEvent64(const uint8_t* data) override;
    int32_t ChairToView(int32_t chair) override;
    int32_t NextChair(int32_t chair) override;

    // ---- the notification boundary (SKMainGameNotify.cpp) ----
    // Each reads and checks its record, then calls the checked operation.
    void SetClockToChair(const uint8_t* data, size_t length) final;
    void SetClockToCurrent(const uint8_t* data, size_t length) final;
    void OnCardsThrown(const uint8_t* data, size_t length) final;
    void OnPlayerPass(const uint8_t* data, size_t length) final;
    void OnGameMessage(const uint8_t* data, size_t length) final;
    // A looker asks to see the own cards (word 0: the looker's user id).
    void OnCardViewRequest(const uint8_t* data, size_t length) override;
    void OnCardViewPermission(const uint8_t* data, size_t length) final;
    void ShowPlayerCards(const uint8_t* data, size_t length) final;
    // The framework checked the chair against the table.
    void OnPlayerStarted(int32_t chair) override;
    void OnPlayerOffline(int32_t userId) override;
    void OnWaitNextGame() override;
    int OnNotifyForReplay(uint32_t id, const uint8_t* data, size_t length) override;

    // ---- hooks the game fills ----
    virtual SkLastThrow* GetLastThrow() { return nullptr; }
    // The chair's record: word 0 the clock seconds last given to the chair,
    // word 3 cleared at every reset; at least four words; null here.
    virtual int32_t* GetSeatRecord(int32_t /*chair*/) { return nullptr; }
    virtual int32_t GetCardSpriteCount() { return kSkCardSpriteCount; }
    virtual void FeedGameReplay(uint32_t id, const uint8_t* data, size_t length);
    virtual void FeedMatchReplay(uint32_t id, const uint8_t* data, size_t length);
    virtual void OnBeforeReplaySave() {}
    // The replay board's place in the game area (replay mode).
    virtual void PlaceReplayBoard();
    virtual CSKGameWinApp* GetApp();

    // ---- table flow (SKMainGameFlow.cpp) ----
    virtual void OnEvent30();
    virtual void OnEnterTableIdle();
    virtual void OnEnterTablePlaying();
    virtual void OnEnterTableLookOn();
    virtual void OnPlayerEnter(const _tagUSER_DATA& player);
    virtual void OnPlayerLeave(const _tagUSER_DATA& player);
    virtual void OnLookerEnter(const _tagUSER_DATA& /*looker*/) {}
    virtual void OnLookerLeave(const _tagUSER_DATA& /*looker*/) {}
    virtual void OnTableDataLoaded();
    virtual void OnTableChanged();

    // ---- dispatch and creation (SKMainGame.cpp) ----
    // The card commands 80000120-80000127; 1 when handled (hand handling).
    virtual int OnCardMouseEvent(Lumarex::GameEvent* event);
    // The button commands 80000130-80000151.
    virtual int OnButtonCommand(uint32_t command);
    virtual void OnCommand154();
    virtual void CreatePlayers(int32_t count);
    virtual void CreateCards();
    // The object id of the mouse catcher.
    virtual uint32_t CreateMouseCatcher();
    virtual void CreateButtons();
    virtual void CreateClock();
    virtual void CreateBackground();
    virtual Lumarex::CQoStandButton* CreateButton(const char* picture, uint32_t command,
                                                  const char* tip, bool handCursor, uint32_t flags,
                                                  uint32_t bodyFlags);
    virtual void SetButtonTip(Lumarex::CQoStandButton* button, const char* tip);
    // SetButtonTip, on a look of the tip's own (null: the plain tip).
    void MakeButtonTip(Lumarex::CQoStandButton* button, const char* tip,
                       const Lumarex::ToolTipLook* look);
    virtual void OnStartGame();

    // ---- hand handling (SKMainGameHand.cpp) ----
    virtual void OnThrow();
    virtual void OnPass();
    virtual void OnHint();
    virtual void NextHint();
    virtual int SelectHintCards();

    // ---- turns and clock (SKMainGameTurns.cpp) ----
    virtual void OnClockTick();
    virtual void OnAutoPlayButton();
    virtual void SetAutoPlayState(int32_t state);
    // Automatic play goes off here without the server's word (a clock
    // start, the end of a hand): the table is told, so the other players
    // do not keep seeing this chair on automatic play.
    void DropAutoPlay();

    // ---- table flow ----
    virtual void OnCommand85();
    virtual void OnCheckResult();

    // ---- look-card (SKMainGameTurns.cpp) ----
    virtual void AskCardView();
    virtual void OnCardViewAnswer(int32_t askingUserId, int32_t allow);

    virtual void OnCommand101();

    // ---- select and sort buttons (SKMainGameHand.cpp) ----
    virtual void SortSingles(uint32_t command);
    virtual void SortPairs(uint32_t command);
    virtual void SortTriples(uint32_t command);
    virtual void SortBombs(uint32_t command);
    virtual void SortByCount();
    virtual void SortByCount2();
    virtual void ToggleSortBigSmall();

    // ---- the checked reports (SKMainGameTurns.cpp) ----
    virtual void OnCardViewPermission(const Lumarex::CardViewPermission& permission);
    virtual void OnGameMessage(const GameMessageView& message);
    virtual void OnGameMessageA(uint32_t code, const uint8_t* payload, size_t length);
    virtual void OnGameMessageB(uint32_t code, const uint8_t* payload, size_t length);
    virtual void OnCardsThrown(const Lumarex::ThrowNotice& notice);
    virtual void OnPlayerPass(const Lumarex::PassNotice& notice);
    virtual void ShowPlayerCards(const Lumarex::ShowCardsNotice& notice);
    virtual void SetClockToChair(const Lumarex::BidNotice& notice);
    virtual void SetClockToCurrent();
    // The result code of the request.
    virtual uint32_t SendGameMessage(uint32_t code, uint32_t length, const uint8_t* payload,
                                     bool wait);
    virtual void OnAutoPlayStarted(int32_t chair);
    virtual void OnAutoPlayCancelled(int32_t chair);

    // ---- table flow ----
    virtual void OnRoundStart();
    virtual void ResetRound();
    virtual void ShowStartButton();
    // After the start of a hand (the game deals).
    virtual void StartDeal() {}
    virtual void OnEvent111() {}
    virtual void OnCardsDealt();
    virtual void OnGameEnd();
    virtual void OnResultOk();
    virtual void OnResultContinue();
    virtual void OnScoreListChanged();
    virtual void OnCommand52();
    virtual void ShowWaitSolo();
    virtual void HideWaitSolo();
    virtual void LayoutWaitSolo();

    // ---- turns ----
    virtual void PlayThrowSound(int32_t type, int32_t count);
    virtual void ShowPassLabel(int32_t chair, uint32_t kind);

    // ---- hand placement and searches (SKMainGameHand.cpp) ----
    virtual void LayoutHand(int32_t chair);
    virtual void LayoutPlayerBoards(int32_t chair, int32_t count);
    virtual void OrderCardsByValue(int32_t chair);
    virtual void SortHandCards(int32_t mode);
    virtual void ApplyDragSelection();
    virtual void LowerRaisedCards();
    virtual void FindBestRank();
    virtual int RaiseLowestRankWithCount(int32_t n);
    virtual int32_t RaiseCardsOfRank(int32_t rank);

    // ---- turns and clock ----
    virtual void ShowTimedTip();
    virtual void OnCommand53();
    // Shows (1) or hides (0) the table buttons.
    virtual void OnTurnChange(int32_t flag);
    virtual void OnMyTurn();
    virtual void HideTurnButtons();
    virtual void DoAutoPlay();
    virtual void ShowGameInfoBox();
    virtual void ShowMatchInfoBox();
    virtual void OnOwnTurnTick();

    // ---- hand handling ----
    virtual void RaiseCardsById(const int32_t* ids, int32_t count);
    virtual void RaiseRanksWithCount(int32_t n);
    virtual int MatchUnit(const int32_t* ids, int32_t count, int32_t kind, int32_t raise);
    virtual int MatchHandUnit(int32_t kind, int32_t raise);
    // The thrown cards of a chair, or of every chair for -1, off the table.
    virtual void ClearThrownCards(int32_t chair);
    virtual int AutoSelectCombination();
    virtual void UpdateThrowButton();
    virtual void ShowPassTip();
    // 1 when a unit that beats `beat` (any unit when it is empty) was found
    // among the ids; its ids go to `outIds` (at most `outCapacity`).
    virtual int AnalyseHand(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                            _tagCARDS_UNIT beat, _tagCARDS_UNIT& out, int32_t kinds, int32_t flag);
    virtual int AnalyseHand2(const int32_t* ids, int32_t count, int32_t* outIds,
                             int32_t outCapacity, _tagCARDS_UNIT beat, _tagCARDS_UNIT& out,
                             int32_t kinds, int32_t flag);
    virtual void SetPlayerCards(int32_t chair, const int32_t* ids, int32_t count);
    // The throw request's result code; 10100 when nothing was sent.
    virtual uint32_t ValidateAndThrow(const int32_t* ids, int32_t count);
    virtual void OnBidButton(int32_t flag, int32_t value);
    virtual Lumarex::CGameCard* FindCardById(int32_t id);
    virtual Lumarex::CGameCard* FindHandCard(int32_t chair, int32_t id);
    virtual Lumarex::CGameCard* FindHandCardAt(int32_t chair, int32_t position);
    virtual int IsSeeingCards();
    // Sprites of the chair (-1: of every chair) in the state.
    virtual int32_t CountCards(int32_t chair, int32_t state);

    // ---- seat arithmetic (SKMainGame.cpp) ----
    virtual int IsNextChair(int32_t chair);

    // ---- hand lookups ----
    virtual int32_t GetRaisedCardIds(CardIdList& ids);
    virtual int32_t GetCardsWithRankCount(CardIdList& ids, int32_t n);
    virtual int32_t GetHandCardIds(CardIdList& ids);
    virtual int32_t CountHandRanks(RankCounts& counts);
    virtual int32_t CountDistinctRanks(const int32_t* ids, int32_t count);
    virtual int32_t SortIdsByValue(int32_t* ids, int32_t count);
    virtual int32_t CountRaisedCards();

    // ---- layout and seats ----
    virtual void SelectCardBackSize(int32_t width, int32_t height);
    virtual int32_t ViewToChair(int32_t view);
    virtual int32_t PrevViewOf(int32_t view);
    virtual int32_t NextViewOf(int32_t view);
    virtual int32_t PrevChair(int32_t chair);
    virtual void PlaceStartButton();
    virtual int IsDetailShownAt(int32_t view);
    virtual void MoveClockToChair(int32_t chair, int32_t seconds);

    // The layout hook: the client rectangle.
    virtual void OnLayout(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // ---- what the game layer and the tests read ----
    int32_t GetChairCount() const { return chairCount_; }
    // The board of a view; null for a view outside the boards.
    CGamePlayer* GetBoard(int32_t view);
    Lumarex::CGameCard* GetCardSprite(int32_t index);
    Lumarex::CQoStandButton* GetStartButton() { return startButton_; }
    Lumarex::CQoStandButton* GetThrowButton() { return throwButton_; }
    Lumarex::CQoStandButton* GetPassButton() { return passButton_; }
    Lumarex::CQoStandButton* GetHintButton() { return hintButton_; }
    Lumarex::CQoStandButton* GetAutoPlayButton() { return autoPlayButton_; }
    Lumarex::CQoStandButton* GetCheckResultButton() { return checkResultButton_; }
    Lumarex::CQoStandButton* GetAskCardViewButton() { return askCardViewButton_; }
    // The select and sort buttons: singles, pairs, triples, bombs,
    // big/small, by count.
    Lumarex::CQoStandButton* GetSortButton(int32_t index);
    Lumarex::CQoDigit* GetClock() { return clockDigits_; }
    Lumarex::BITObject* GetBackground() { return background_; }
    Lumarex::BITObject* GetPassTip() { return passTip_; }
    Lumarex::BITObject* GetWaitPicture() { return waitPicture_; }
    Lumarex::PlaneObject* GetInfoBox() { return infoBox_; }
    int32_t GetAutoPlayState() const { return autoPlay_; }
    int32_t GetSortMode() const { return sortMode_; }
    // The game places its result board here (any object with show, hide,
    // move and update); the scene shows, hides and moves it.
    void SetResultBoard(Lumarex::PObject* board) { resultBoard_ = board; }
    Lumarex::PObject* GetResultBoard() { return resultBoard_; }
    // The game's button kept beside the result board (enabled when idle).
    void SetResultButton(Lumarex::CQoStandButton* button) { resultButton_ = button; }

protected:
    enum SortButton : int32_t {
        kSortSingles = 0,
        kSortPairs,
        kSortTriples,
        kSortBombs,
        kSortBigSmall,
        kSortByCount,
        kSortButtonCount,
    };

    // The character picture beside the result board.
    virtual void ShowCharacterPicture(int32_t characterId);
    virtual void HideCharacterPicture();
    // Cancels automatic play on a click on the empty table (80000115).
    virtual void OnTableClick(Lumarex::GameEvent* event);
    template <class T>
    T* AddNew();
    void ClearHintUnits();
    void DrawPictureAt(Lumarex::PlaneObject& plane, const char* name, int32_t x, int32_t y);
    // The info box's corner at the game area's (a match client's) or 10 px
    // inside it, then faded in (at once in replay mode).
    void PlaceInfoBox();
    // The height of the seat board's plate picture.
    int32_t BoardPictureHeight();
    void FadeInInfoBox();
    // Binds the board of the chair's view to the chair.
    void BindBoard(int32_t chair);
    void ShowReadyOfStartedChairs();
    // The hand logic's view of the last-throw record (a free lead without
    // one), the sort buttons' common end, whether the turn is the own
    // player's, and the timed pass's cancellation (SKMainGameHand.cpp,
    // SKMainGameTurns.cpp).
    skhand::SkTableUnit TableUnit();
    void ApplySortState(const skhand::SkSortState& state);
    bool IsOwnTurn();
    void CancelTimedPass();

    plat::CursorShape handCursor_ = plat::CursorShape::kArrow;
    plat::CursorShape arrowCursor_ = plat::CursorShape::kArrow;
    std::array<Lumarex::CGameCard*, kSkCardSpriteCount> cards_{};
    Lumarex::PlaneObject* infoBox_ = nullptr;
    Lumarex::CQoDigit* infoBoxDigits_ = nullptr;
    Lumarex::BITObject* background_ = nullptr;
    int32_t chairCount_ = 0;
    std::array<CGamePlayer*, kSkBoardSlots> boards_{};
    int32_t dragAnchor_ = -1;
    int32_t raisedCount_ = 0;
    Lumarex::CQoStandButton* startButton_ = nullptr;
    int32_t autoPlay_ = 0;
    uint32_t lastAutoPlayCancel_ = 0;
    Lumarex::CQoStandButton* passButton_ = nullptr;
    Lumarex::CQoStandButton* throwButton_ = nullptr;
    Lumarex::CQoStandButton* hintButton_ = nullptr;
    Lumarex::BITObject* passTip_ = nullptr;
    Lumarex::CQoStandButton* autoPlayButton_ = nullptr;
    Lumarex::CQoStandButton* checkResultButton_ = nullptr;
    Lumarex::CQoStandButton* askCardViewButton_ = nullptr;
    std::array<Lumarex::CQoStandButton*, kSortButtonCount> sortButtons_{};
    uint32_t activeSelectCommand_ = 0;
    int32_t sortMode_ = SK_SORT_BIG_FIRST;
    int32_t prevSortMode_ = SK_SORT_BIG_FIRST;
    Lumarex::PObject* resultBoard_ = nullptr;
    Lumarex::CQoStandButton* resultButton_ = nullptr;
    Lumarex::PlaneObject* characterPicture_ = nullptr;
    uint64_t clockRepeat_ = 0;
    Lumarex::CQoDigit* clockDigits_ = nullptr;
    int32_t expiredTicks_ = 0;
    _tagCARDS_UNIT hintUnit_{};
    _tagCARDS_UNIT groupHintUnit_{};
    Lumarex::BITObject* waitPicture_ = nullptr;
    uint32_t autoPlayTickLimit_ = kSkAutoPlayTickLimit;
    int32_t autoPlayTicks_ = 0;
    uint32_t mouseCatcher_ = 0;
    // The timed pass of the own turn and the count of clock moves it is
    // bound to.
    skturn::SkTimedPass timedPass_;
    uint32_t turnSerial_ = 0;
};
