// The base of the table family CTable -> CSkTable -> CGameTable: the server
// side of one game table. It keeps the room's settings, the chairs and who
// sits on them, players and lookers-on, the status word of the hand with its
// time stamps, the turn with its time limit and the per-chair values that
// settlement, match and record code work on. A room (TableRoom) drives it;
// the client only constructs and resets tables and uses their card rules.
//
// Every operation calls the others virtually, so an override in a subclass
// takes effect inside the base's code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "comm/Buffer.h"
#include "platform/Sync.h"
#include "table/HappyCoin.h"
#include "table/ResultBlock.h"
#include "table/TableRoom.h"
#include "table/TableUser.h"

namespace AIEngine {
class Card;
}
namespace zo {
class MainTableInfo;
}
struct TableRecordValue;  // one value of a record line

inline constexpr int32_t kMaxChairs = 8;
inline constexpr int32_t kRoomSettingsWords = 61;

// Words of the room's settings block the table reads.
enum TableRoomWord : int32_t {
    kRoomWordRunning = 1,      // nonzero: the table belongs to a running room
    kRoomWordBoutIndex = 30,   // initial game bout index
    kRoomWordBaseScore = 31,   // the room's base score, used instead of the level tables
    kRoomWordStaleCheck = 34,  // nonzero: IsStatusStale is on
};

// Bits of the status word.
enum TableStatus : int32_t {
    kStatusPlaying = 0x1,
    kStatusRoomInfo = 0x2,  // room settings present; cleared when a hand starts
    kStatusBidding = 0x10,
    kStatusThrowing = 0x100,
    kStatusBreak = 0x1000,
    kStatusBlackDig = 0x2000,
    kStatusDoubling = 0x4000,
};

// Game flags given at construction.
enum TableGameFlag : int32_t {
    kGameFlagAuctionEndsWhenAllBid = 0x100000,
    kGameFlagDescendingAuction = 0x200000,
    kGameFlagFixedBaseDeposit = 0x400000,
    kGameFlagSpecialRoom = 0x1000000,
    kGameFlagWinLimit = 0x2000000,
    kGameFlagLossByOwnHolding = 0x4000000,
};

// Flags of a chair for the current hand.
enum TableChairFlag : int32_t {
    kChairReady = 0x1,
    kChairPresent = 0x2,  // present at the start; ranked games count absences without it
    kChairTimedOut = 0x8,
};

// Match flags.
enum TableMatchFlag : int32_t {
    kMatchVoting = 0x1,
    kMatchWaiting = 0x4,
    kMatchConfirming = 0x8,
    kMatchHold = 0x10,
};

// The room's settings block, copied whole from the room.
struct TableRoomSettings {
    int32_t words[kRoomSettingsWords];
};
static_assert(sizeof(TableRoomSettings) == 244);

// The stake settings of a hand, in the order CheckStartGame takes them.
struct TableStakeSettings {
    int32_t stakeBase;
    int32_t minimumDeposit;
    int32_t feePerHundred;
    int32_t lossCap;
    int32_t feePercent;
    int32_t winLimit;
    int32_t cutMode;
    int32_t cutAmount;
    int32_t stakeCap;  // the fixed base deposit with kGameFlagFixedBaseDeposit
    int32_t timeCostLimit;
    int32_t minimumScore;
    int32_t maximumScore;
    int32_t proportionalRate;  // per ten thousand
    int32_t proportionalThreshold;
};
static_assert(sizeof(TableStakeSettings) == 14 * 4);

// A player's holdings as they stood when the hand started.
struct TableDepositSnapshot {
    int32_t userId;
    int32_t userFlags;
    int32_t chair;
    int32_t lookerFlags;
    int32_t offline;
    int32_t score;
    int32_t deposit;
    int32_t level;
    int32_t playMinutes;
    int32_t handsPlayed;
    int32_t unused[8];
};
static_assert(sizeof(TableDepositSnapshot) == 18 * 4);

// Refusal codes of CheckStartGame.
enum TableStartRefusal : int32_t {
    kStartRefusedDeposit = -10001,
    kStartRefusedChairs = -10010,
    kStartRefusedScoreLow = -10100,
    kStartRefusedScoreHigh = -10200,
    kStartRefusedHands = -10300,
    kStartRefusedBouts = -10400,
};

class CTable {
public:
    CTable(int32_t roomId, int32_t tableNo, int32_t levelScheme, int32_t chairCount,
           int32_t gameFlags, int32_t extraSetting, int32_t reserved);
    virtual ~CTable();
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;

    // --- room settings, resets, seats and users ---
    virtual int32_t SetRoomInfo(const TableRoomSettings& settings);
    virtual void ClearRoomInfo();
    virtual bool HasRoomInfo();
    virtual void NoOp4() {}
    virtual int32_t Reset(int32_t full);
    virtual void ClearChair(int32_t chair);
    virtual void ResetGame();
    virtual int32_t ResetAll();
    virtual int32_t SitDown(TableUser* user);
    virtual int32_t StandUp(int32_t userId, int32_t deleteFlag);
    virtual void RemoveLooker(int32_t userId, int32_t chair);
    virtual void RemoveUser(int32_t userId, int32_t deleteFlag);
    virtual bool IsPlayer(int32_t userId);
    virtual bool IsLooker(int32_t userId);
    virtual bool IsPrivilegedLooker(int32_t userId);
    virtual bool IsFull();
    virtual bool IsEmpty();
    virtual bool IsFullInRoom();
    virtual bool IsValidChair(int32_t chair);
    virtual bool IsUserAtChair(int32_t userId, int32_t chair);
    virtual int32_t GetUserCount();
    virtual TableUser* GetPlayer(int32_t userId);
    virtual TableUser* GetLooker(int32_t userId);
    virtual int32_t GetLookerCount();

    // --- start of a hand and the blocks a server sends ---
    virtual int32_t ChooseBanker();
    virtual int32_t Stub26() { return 1; }
    virtual void CreateGameData() {}
    virtual void NoOp28() {}
    virtual int32_t CheckStartGame(int32_t* outChair, int32_t startTime, int32_t startArgument,
                                   int32_t stakeBase, int32_t minimumDeposit, int32_t feePerHundred,
                                   int32_t lossCap, int32_t feePercent, int32_t winLimit,
                                   int32_t cutMode, int32_t cutAmount, int32_t stakeCap,
                                   int32_t timeCostLimit, int32_t baseScoreArgument,
                                   int32_t minimumScore, int32_t maximumScore, int32_t maximumHands,
                                   int32_t maximumGameBoutIndex, int32_t minimumPresent,
                                   int32_t proportionalRate, int32_t proportionalThreshold);
    virtual int32_t StartGame(TableUser* starter, int32_t b);
    virtual int32_t GetEnterGameInfoSize() { return 88; }
    virtual int32_t FillEnterGameInfo(void* buffer, int32_t length);
    virtual int32_t GetTableInfoSize() { return 0; }
    virtual int32_t FillTableInfo(void* buffer, int32_t length, int32_t chair, int32_t noCards);
    virtual int32_t GetStartDataSize() { return 0; }
    virtual int32_t FillStartData(void* buffer, int32_t length, int32_t chair, int32_t noCards);
    virtual int32_t GetExtraInfoSize() { return 0; }
    virtual int32_t FillExtraInfo(void* buffer, int32_t length, int32_t chair);
    virtual int32_t Stub40() { return 0; }
    virtual void NoOp41(int32_t, int32_t, int32_t) {}
    virtual int32_t GetGameResultSize() { return 432; }
    virtual int32_t Stub44() { return 0; }
    virtual int32_t Stub45() { return 0; }
    virtual bool CanStartGame();
    virtual bool IsFreshTable();

    // --- groups (sides) ---
    virtual int32_t GetGroupCount();
    virtual int32_t GetGroupSize(int32_t group);
    virtual int32_t GetOtherGroupsSize(int32_t group);
    virtual int32_t GetNextGroupMate(int32_t chair, int32_t group);
    virtual int32_t GetNextOpponent(int32_t chair, int32_t group);
    virtual int32_t AssignSoloGroups();
    virtual int32_t Stub54() { return 0; }
    virtual bool IsSameChair(int32_t a, int32_t b) { return a == b; }

    // --- bouts and turns ---
    virtual int32_t GetBoutIndex();
    virtual int32_t GetBoutNumber();
    virtual int32_t GetCurrentChair();
    virtual int32_t SetCurrentChairTimed(int32_t chair, int32_t seconds);
    virtual int32_t SetCurrentChair(int32_t chair);
    virtual uint32_t StampActionTime();
    virtual int32_t GetPrevChair(int32_t chair);
    virtual int32_t GetNextChair(int32_t chair);
    virtual int32_t StartFromBanker();
    virtual int32_t ChooseFirstChair();
    virtual int32_t ChooseBankerChair(TableUser* starter, int32_t b);
    virtual int32_t Stub67() { return 1; }
    virtual int32_t GetFirstValue(const int32_t* values);
    virtual int32_t GetUserIdOf(const TableUser* user);

    // --- status word ---
    virtual int32_t AddStatus(int32_t bits);
    virtual int32_t OrFlags(int32_t* word, int32_t bits);
    virtual int32_t RemoveStatus(int32_t bits);
    virtual int32_t ClearFlags(int32_t* word, int32_t bits);
    virtual int32_t SetStatus(int32_t value);
    virtual int32_t SetPlaying();
    virtual int32_t SetWaiting();
    virtual int32_t SetBreak();
    virtual int32_t ClearBreak();
    virtual int32_t Stub81() { return 1; }
    virtual int32_t Stub82() { return 1; }
    virtual int32_t SetResultMode(int32_t flag);
    virtual int32_t SetResultModeTwo();
    virtual int32_t GetRoomWord1();

    // --- stake ---
    virtual int32_t GetBaseScore(int32_t given);
    virtual void SetExtraValue(int32_t value);
    virtual int32_t CalcBaseDeposit(int32_t stakeBase);
    virtual int32_t CalcLevelValue(int32_t score, int32_t scale);
    virtual int32_t CalcBaseScoreFromPlayers(const int32_t* scores);
    virtual int32_t CalcStakeFromDeposits(const int32_t* deposits, int32_t factor);
    virtual int32_t SumPerChair(const int32_t* values);
    virtual bool IsProportionalCutMode(int32_t mode) { return mode >= 7 && mode <= 9; }
    virtual int32_t Stub100() { return 5; }

    // --- chair predicates and time-outs ---
    virtual bool IsPlaying();
    virtual bool IsInLeaveGrace(int32_t chair, int32_t seconds);
    virtual int32_t GetChairOrTimeout(int32_t chair, int32_t seconds);
    virtual int32_t IsOpponentOf(int32_t a, int32_t b, int32_t score);
    virtual int32_t Negate(int32_t a) { return -a; }
    virtual bool AreOthersReady(int32_t chair);
    virtual int32_t FillReadyInfo(int32_t* out, const std::map<int32_t, std::string>& levelNames);
    virtual bool IsSpecialRoom();
    virtual bool NoChairHasFlag4();
    virtual bool IsOverLimit(const int32_t* result);
    virtual bool AnyChairHasFlag400();
    virtual bool AnyChairHasFlag80000();
    virtual bool AnyChairHasFlag200();
    virtual bool IsStatusBit2();
    virtual bool IsStatusStale();
    virtual bool AnyChairHasType1();
    virtual bool HasUsers();
    virtual bool IsTurnTimeout();
    virtual bool IsTableStuck();
    virtual bool IsChairFlag28(int32_t chair);
    virtual bool IsChairUserFlag40000000(int32_t chair);
    virtual bool IsChairFlag10(int32_t chair);
    virtual bool IsChairTimeout(int32_t chair);
    virtual int32_t IncChairCounter(int32_t chair);
    virtual bool AnyChairHasType1b();
    virtual bool IsBoutIndexZero();
    virtual int32_t Stub137() { return 1; }
    virtual int32_t GetUserValue(int32_t userId);
    virtual bool IsWithinSecondsOfStart(int32_t seconds);
    virtual int32_t SetChairFlag2(int32_t chair);

    // --- start countdown ---
    virtual bool IsCountdownEnabled() { return false; }
    virtual bool IsCountingDown();
    virtual int32_t StartCountdown(int32_t on, int32_t seconds);
    virtual int32_t GetCountdownSeconds();
    virtual int32_t GetActivePlayerCount();
    virtual int32_t GetCountdownLeft(uint32_t now);
    virtual void StopCountdown();
    virtual void ResetPlayersForNewGame();
    virtual int32_t GetPenaltyValues(int32_t chair, int32_t* penalty, int32_t* scoreChange,
                                     int32_t* depositChange);
    virtual bool AnyChairHasType40();
    virtual bool AnyChairHasType2();
    virtual bool IsRankedGame();
    virtual int32_t Stub167() { return 1; }
    virtual void SnapshotDeposits(int32_t includeOffline);
    virtual void SnapshotChairDeposit(int32_t includeOffline, int32_t chair);
    virtual bool IsLossReliefOn() { return false; }
    virtual int32_t GetKickTime();

    // --- online checks, attached objects ---
    virtual int32_t GetLockedValue();
    virtual int32_t GetOnlinePlayerCount();
    virtual bool IsChairOnline(int32_t chair);
    virtual void AddUserObject(std::unique_ptr<TableUserObject> object);
    virtual void RemoveUserObject(int32_t userId);

    // --- match, bouts and laps ---
    virtual int32_t IsMatchTable();
    virtual int32_t GetMatchOption();
    virtual bool IsMatchOptionBit0();
    virtual bool IsMatchOptionBit1();
    virtual bool IsMatchRuleBit1();
    virtual bool IsMatchOptionBit2();
    virtual bool IsMatchRuleBit0();
    virtual int32_t IsLapMode();
    virtual int32_t StartGameEx(TableUser* starter, int32_t b);
    virtual int32_t GetLapIndex();
    virtual int32_t NextBout();
    virtual void ResetMatchState();
    virtual void ResetGameData(int32_t full);
    virtual int32_t Stub206() { return 0; }
    virtual void NoOp210(int32_t, int32_t, int32_t, int32_t, int32_t) {}
    virtual int32_t Stub211() { return 1; }
    virtual bool IsMatchOver();
    virtual bool IsLapFinished();
    virtual void SetTotalBouts(int32_t bouts);
    virtual void SetLaps(int32_t laps, int32_t boutsPerLap);
    virtual void SetHoldFlag(int32_t on);
    virtual bool IsHoldFlag();
    // The tails of the hands' result blocks (the bytes after the result size).
    virtual void AppendResultExtra(const void* block, int32_t length);
    virtual void ClearResultExtra();
    virtual int32_t GetResultExtraSize();
    virtual int32_t FillResultExtra(void* out, int32_t length);
    virtual int32_t Stub222() { return 1; }
    virtual void NoOp223() {}
    virtual void NoOp224() {}
    virtual int32_t Stub225() { return 0; }
    virtual int32_t Stub226() { return 0; }
    virtual int32_t Stub227() { return 0; }
    virtual int32_t Stub228() { return 0; }
    // Happy-coin deductions (TableHappyCoin.cpp).
    virtual int32_t GetHappyCoinShare(const HappyCoinRequest& request, int32_t userId);
    virtual int32_t DeductHappyCoinForPlayers(const HappyCoinRequest& request);
    virtual void RUV_CalcNeedReturnHappyCoinPlayers(std::map<int32_t, _tagDEDUCT_HAPPYCOIN>& out);
    virtual void ApplyHappyCoinDeductions(std::map<int32_t, _tagDEDUCT_HAPPYCOIN>& out);
    virtual void RUV_ResetPreDeductHappyCoin();
    virtual void RUV_SetPreDeductHappyCoin(const _tagDEDUCT_HAPPYCOIN& entry);
    virtual void RUV_ResetNeedDeductHappyCoin();
    virtual void RUV_SetNeedDeductHappyCoin(const _tagDEDUCT_HAPPYCOIN& entry);
    int32_t SplitHappyCoinDeduction(const std::vector<int32_t>& payers, int32_t total);
    const std::map<int32_t, _tagDEDUCT_HAPPYCOIN>& PreDeducts() const { return m_preDeduct; }
    const std::map<int32_t, _tagDEDUCT_HAPPYCOIN>& NeedDeducts() const { return m_needDeduct; }
    // A new message owned by the caller.
    virtual zo::MainTableInfo* BuildMainTableInfo();
    virtual void StartVote(const int32_t* request);
    virtual void EndVote();
    virtual bool IsVoting();
    virtual bool IsVoteAgreed();
    virtual int32_t SetVote(int32_t chair, int32_t vote);
    // Names the replay file of a match hand and creates its folder:
    // <program>/Replay/archive_yyyymmdd/<match>_<room>_<table>_<bout>_<date time>.rep
    virtual void MakeReplayFilePath();
    virtual int64_t StampStartTime64();
    virtual void NoOp244() {}
    virtual int32_t GetChairValue(int32_t chair);
    virtual int32_t SetChairValue(int32_t chair, int32_t value);
    virtual void StartWaiting();
    virtual void StopWaiting();
    virtual bool IsWaiting();
    virtual void StartConfirm(int32_t value);
    virtual void StopConfirm();
    virtual bool IsConfirming();
    virtual bool IsAllConfirmed();
    virtual int32_t SetConfirm(const int32_t* record);
    virtual int32_t GetFirstUnconfirmed(int32_t* out);

    // --- maps, actions, record ---
    virtual void SetMapValue(int32_t key, int32_t value);
    virtual int32_t GetMapValue(int32_t key);
    virtual bool AnyMapValueSet();
    virtual int32_t GetActionCount();
    virtual void AddAction(const _tagTABLE_ACTION& action);
    virtual const _tagTABLE_ACTION* GetAction(int32_t index);
    virtual int32_t GetChairMapValue(int32_t key);
    virtual void SetChairMapValue(int32_t key, int32_t value);
    // The card's id and its card text, for the JSON action data.
    virtual void FillCardMessage(int32_t cardId, AIEngine::Card& card);
    virtual void SetRecordFlags(uint32_t flags);
    virtual bool IsRecording();
    virtual std::string CardsToText(const int32_t* ids, int32_t count);
    virtual std::string IntsToText(const int32_t* values, int32_t count);

    // --- settlement and results (TableSettlement.cpp, TableResultRecords.cpp) ---
    // Blocks are word arrays (ResultBlock.h); `a` and `b` are room words
    // the table does not read.
    virtual int32_t FillGameResult(int32_t* block, int32_t a, int32_t winner);
    virtual int32_t CalcScores(int32_t* block, int32_t a, int32_t winner, int32_t* scores);
    virtual int32_t IsBankerSide(int32_t winner);
    virtual int32_t CalcNewLevels(const int32_t* oldScores, const int32_t* changes, int32_t* out);
    virtual void FillLevelNames(int32_t* block, int32_t a, const LevelNameMap& levelMap);
    virtual int32_t FillEnterInfo(int32_t* block, int32_t a, int32_t winner);
    virtual int64_t ClampLosses(const int32_t* holdings, int32_t* changes);
    virtual int64_t CalcCutByMode(int32_t* changes, int32_t* cuts);
    virtual int64_t CalcProportionalCut(const int32_t* holdings, int32_t* remaining, int32_t a,
                                        int32_t* cuts);
    virtual int32_t CheckResultTotal(int32_t* changes, int32_t* cuts, int64_t totalCut);
    virtual void UpdatePlayersAfterGame(const int32_t* block);
    virtual void ClearPlayerResults(int32_t* block);
    virtual int32_t FillPlayerResults(const int32_t* block, int32_t b, int32_t* records);
    virtual int32_t CalcTimeCost(int32_t* seconds, int32_t* minutes);
    virtual int32_t CalcScoreFactors(int32_t* block, int32_t a, int32_t* scoreChanges,
                                     int32_t* depositChanges);
    virtual void ApplyLossReliefIfOn(int32_t* block, int32_t a, int32_t* changes);
    virtual void FillLevels(int32_t* block);
    virtual int32_t CalcDepositChange(int32_t chair, int32_t points, int32_t* fee);
    virtual int32_t SplitAmount(int32_t chair, int32_t from, int32_t amount);
    virtual int32_t BuildGameResults(int32_t* block, int32_t a, int32_t winner, int32_t clearFlag,
                                     const LevelNameMap& levelMap);
    virtual int32_t FillResultsHeader(const int32_t* block, int32_t b, int32_t c, int32_t code,
                                      int32_t* header, int32_t* records);
    virtual void AddPlayerScores(const int32_t* records);
    // Takes over the room's answer to the pending result; `pendingBlock`
    // becomes the pending result when given.
    virtual int32_t ApplyResultReply(const int32_t* reply, int32_t replyWords,
                                     const LevelNameMap& levelMap);
    virtual int32_t FillPlayerResult(const LeaverResultRequest& request);
    virtual int32_t FillOneResult(const int32_t* result, int32_t a, int32_t b, int32_t chair,
                                  int32_t code, int32_t* header, int32_t* record);
    virtual void AddPlayerScore(const int32_t* record);
    virtual int32_t FillPresentResults(const int32_t* block, int32_t b, int32_t c, int32_t code,
                                       int32_t* header, int32_t* records);
    virtual int32_t FillPlayerResultRecords(const int32_t* block, int32_t b, int32_t* records);
    virtual void FillAbsentMask(int32_t* block);
    virtual int32_t ClampNonNegative(int32_t a, int32_t* p);
    virtual int32_t CalcFeeMode6(int32_t holding, int32_t* change, int32_t* cut);
    virtual int32_t CalcCutMode7(int32_t holding, int32_t* remaining, int32_t a, int32_t* cut);
    virtual int32_t CheckPairTotal(int32_t* p, int32_t* q);
    // Loss relief (TableLossRelief.cpp): off in these classes.
    virtual void ApplyLossRelief(int32_t* block, int32_t a, int32_t* changes);
    virtual int32_t CalcLossRelief(int32_t loss);
    // chance, then up to three tiers and their relief percents; answers the count of values.
    virtual int32_t GetLossReliefOdds(int32_t* odds, int32_t count);
    virtual int32_t FillLossRelief(int32_t* ids, int32_t* amounts);
    virtual std::string GetSeatName(int32_t chair);
    // Extended results of a match hand (TableResultSummary.cpp): `block`
    // holds GetResultsSize bytes.
    virtual int32_t GetResultsSize();
    virtual int32_t BuildResultRecords(int32_t* block, int32_t a, int32_t winner);
    virtual void AccumulateResults(int32_t* block);
    virtual void ClearResultRecords(int32_t* block);
    virtual int32_t BuildAndDistributeResults(int32_t* block, int32_t a, int32_t winner,
                                              int32_t clearFlag);
    virtual void CopyResultRecords(int32_t* block, int32_t b, int32_t* destination);
    virtual void CopyResultSummary(int32_t* block, int32_t b, int32_t c, int32_t d,
                                   int32_t* summaryOut, int32_t* recordsOut);
    virtual int32_t GetTableInfoExSize();
    virtual int32_t FillTableInfoEx(void* out, int32_t length, int32_t chair, int32_t noCards);
    // Made-up information about other chairs (TablePlayerInfo.cpp); the list
    // holds the chair count at word 2, marks at words 3-10 and 136-byte
    // records from byte 64.
    virtual void FillPlayersInfo(int32_t viewer, int32_t* info);
    virtual void MakeDummyPlayerInfo(int32_t viewer, int32_t* record);
    virtual void FillPlayerInfoEx(int32_t viewer, int32_t* record);
    virtual void FillPlayerInfoTable(int32_t viewer, int32_t* info);
    virtual void FillCardTable(int32_t* info);
    int32_t ResultTotal(int32_t chair) const {
        return InChairRange(chair) ? m_resultTotals[chair] : 0;
    }
    // Keeps a copy of a result block until the room answers it.
    void SetPendingResult(const int32_t* block, int32_t words, int32_t chair);

    // --- game record (TableRecord.cpp) ---
    virtual void WriteRecordHeader(TableRoom* room);
    virtual void FlushRecordFile();
    virtual void SetRecordExtra(int32_t a, const uint8_t* source, int32_t b);
    virtual void WriteRecordScores(int32_t a, const int32_t* count, const int32_t* results);
    // The record lines written since the last reset.
    std::string RecordText() const { return m_recordText.str(); }
    uint32_t RecordFlags() const { return m_recordFlags; }
    // The eight forms of the line writer.
    void WriteRecord(uint32_t lineFlags, const char* key, const std::string& text);
    void WriteRecord(uint32_t lineFlags, const char* key, int32_t n, const std::string& text);
    void WriteRecord(uint32_t lineFlags, const char* key, int32_t n);
    void WriteRecord(uint32_t lineFlags, const char* key, int32_t n1, int32_t n2);
    void WriteRecord(uint32_t lineFlags, const char* key, int32_t n1, int32_t n2, int32_t n3);
    void WriteRecord(uint32_t lineFlags, const char* key, int32_t n1, int32_t n2, int32_t n3,
                     int32_t n4);
    void WriteRecord(uint32_t lineFlags, const char* key, int32_t n, const int32_t* cards,
                     int32_t count);
    void WriteRecord(uint32_t lineFlags, const char* key, int32_t n, const int32_t* cards,
                     int32_t count, int32_t m);

    // Read access for the layers above and for tests.
    int32_t RoomId() const { return m_roomId; }
    int32_t TableNo() const { return m_tableNo; }
    int32_t ChairCount() const { return m_chairCount; }
    int32_t GameFlags() const { return m_gameFlags; }
    int32_t Status() const { return m_status; }
    TableUser* ChairPlayer(int32_t chair) const;
    int32_t BankerChair() const { return m_bankerChair; }
    int32_t GameBoutIndex() const { return m_gameBoutIndex; }
    uint32_t TurnLimit() const { return m_turnLimit; }
    const char* GameIdText() const { return m_gameIdText; }
    const char* ReplayPath() const { return m_replayPath; }

    // What the room sets: the user and type flags of each chair (ignored for
    // a chair outside the table) and the match words.
    void SetChairUserFlags(int32_t chair, int32_t flags);
    int32_t GetChairUserFlags(int32_t chair) const;
    void SetChairTypeFlags(int32_t chair, int32_t flags);
    int32_t GetChairTypeFlags(int32_t chair) const;
    // The chair flags of the hand (TableChairFlag, 0x10/0x20 automatic play);
    // cleared by every reset.
    void SetChairFlagBits(int32_t chair, int32_t bits, bool on);
    int32_t GetChairFlags(int32_t chair) const;
    int32_t BaseScore() const { return m_baseScore; }
    int32_t BaseDeposit() const { return m_baseDeposit; }
    int32_t ResultMode() const { return m_resultMode; }
    bool IsDepositGame() const { return m_startAdmission[1] != 0; }
    // How the room stores a looker-on: in the user map and in the lookers-on
    // map of the chair it watches (a valid chair). Returns the looker count.
    int32_t AddLooker(TableUser* user, int32_t chair);
    void SetMatchWords(int32_t matchTable, int32_t matchId, int32_t option, int32_t optionFlags,
                       int32_t ruleFlags);
    int32_t TableOwner() const { return m_tableOwner; }
    // The solo ini: the first four characters of the program's file name
    // followed by "svr.ini", in the program's folder.
    static std::string SoloIniPath();
    bool OwnerChanged() const { return m_ownerChanged != 0; }

protected:
    // Steps of the start check that the tables share; 0 when admitted so far.
    static int32_t RefuseStart(int32_t* outChair, int32_t code, int32_t chair);
    int32_t CheckStartPresence(int32_t* outChair, int32_t minimumPresent);
    int32_t CheckStartDeposits(int32_t* outChair, int32_t minimumDeposit);
    int32_t CheckStartScores(int32_t* outChair, int32_t minimumScore, int32_t maximumScore,
                             int32_t maximumHands);
    int64_t SumInts64(const int32_t* values);  // over the chair count
    int32_t* ResultRecordsOf(int32_t* block);
    template <class Visit>
    void ForEachResultRecord(int32_t* block, Visit&& visit);
    static int32_t* PlayerInfoRecord(int32_t* info, int32_t chair);
    int32_t* KeptPlayerInfo(int32_t viewer, int32_t chair);
    void WriteRecordLine(uint32_t lineFlags, const char* key,
                         std::initializer_list<TableRecordValue> values);
    void WriteBaseRecordHeader();
    void WriteUserRecordLines(TableRoom* room, bool withSex);
    int64_t Mode6Fee(int64_t change);
    void WritePlayerRecord(const int32_t* block, int32_t chair, int32_t* record,
                           bool withResultWords);
    // The per-chair value, or 0 for a chair outside the table's arrays.
    static bool InChairRange(int32_t chair) { return chair >= 0 && chair < kMaxChairs; }
    bool AllChairsHaveUserFlag(int32_t flag, bool seatedOnly);
    bool AnyChairHasUserFlag(int32_t flag);
    bool AnyChairHasTypeFlag(int32_t flag);
    bool IsSeatedOnline(int32_t chair);  // seated and not offline
    void HandOverOwnership(const TableUser* leaver);
    void ForgetUser(int32_t userId, TableUser* user, bool deleteUser);
    void ClearHandValues();
    void ClearDepositSnapshots();
    void ZeroPlayerTables();
    void ClearLockedValue();
    void CountThinkingTime(uint32_t now);

    int32_t m_roomId;
    TableRoomSettings m_roomSettings{};
    plat::CriticalSection m_firstLock;  // never entered
    int32_t m_tableNo;
    int32_t m_levelScheme;
    int32_t m_extraValue = 0;
    int32_t m_chairCount;
    int32_t m_gameFlags;
    int32_t m_extraSetting;
    std::map<int32_t, TableUser*> m_users;  // players and lookers-on
    std::map<int32_t, TableUser*> m_lookers[kMaxChairs];
    TableUser* m_chairPlayers[kMaxChairs]{};
    int32_t m_chairValueA[kMaxChairs]{};
    int32_t m_chairUserFlags[kMaxChairs]{};  // set by the room
    int32_t m_chairTypeFlags[kMaxChairs]{};  // set by the room
    // All chairs have user flag 2, 4, 0x4000; then four further words, the
    // third of which enables the leave grace.
    int32_t m_startAdmission[7]{};
    TableStakeSettings m_stake{};
    int32_t m_lossReliefs[kMaxChairs]{};
    int32_t m_boutNumber = 0;
    int32_t m_gameBoutIndex = 0;
    int32_t m_bankerChair = 0;
    int32_t m_chairGroups[kMaxChairs]{};
    int32_t m_starter = 0;
    uint32_t m_leaveTicks[kMaxChairs]{};
    char m_gameIdText[32]{};
    int32_t m_startTime = 0;
    int32_t m_startArgument = 0;
    int32_t m_status = 0;
    uint32_t m_statusTick = 0;
    int32_t m_currentChair = -1;
    uint32_t m_actionTick = 0;
    uint32_t m_turnStartTick = 0;
    uint32_t m_gameStartTick = 0;
    int32_t m_chairValueB[kMaxChairs]{};
    uint32_t m_thinkingTotals[kMaxChairs]{};
    int32_t m_chairValueC[kMaxChairs]{};  // non-zero: ready for AreOthersReady
    uint32_t m_chairTurnTicks[kMaxChairs]{};
    int32_t m_chairCounters[kMaxChairs]{};
    int32_t m_chairValueD[kMaxChairs]{};
    int32_t m_chairFlags[kMaxChairs]{};
    int32_t m_chairValueE[kMaxChairs]{};
    int32_t m_readyMatrix[kMaxChairs][kMaxChairs]{};
    int32_t m_baseScore = 0;
    int32_t m_baseDeposit = 0;
    int32_t m_resultMode = 0;
    uint32_t m_turnLimit = 0;
    uint32_t m_resetTick = 0;
    uint32_t m_countdownStart = 0;
    int32_t m_countdownSeconds = 0;
    int32_t m_resultFlags[5]{};
    int32_t m_absenceCounters[kMaxChairs]{};
    TableDepositSnapshot m_depositSnapshots[kMaxChairs]{};
    std::vector<int32_t> m_pendingResult;  // awaiting the room's reply
    int32_t m_pendingChair = -1;
    int32_t m_pendingReserved = 0;
    std::vector<uint8_t> m_playerInfoTable;  // built on first use
    std::vector<uint8_t> m_cardNameTable;
    int32_t m_startTimeCopy = 0;
    plat::CriticalSection m_secondLock;  // the locked value and the online checks
    int32_t m_lockedValue = 0;
    int32_t m_tableOwner = 0;
    uint8_t m_ownerChanged = 0;
    std::string m_text;
    std::unordered_map<int32_t, std::unique_ptr<TableUserObject>> m_userObjects;

    // Match block.
    int32_t m_matchTable = 0;
    int32_t m_matchId = 0;
    int32_t m_resultTotals[16]{};
    int32_t bout_per_round = 6;
    int32_t m_boutsPerLap = 6;
    int32_t lap_bout_count = 0;
    int32_t total_lap = 1;
    int32_t lap_count = 0;
    int32_t as_lap = 0;
    int32_t m_matchOption = 0;
    int32_t m_matchOptionFlags = 0;
    int32_t m_matchRuleFlags = 0;
    CBuffer m_resultExtra;
    int32_t m_resultExtraCount = 0;
    int32_t m_matchFlags = 0;
    uint32_t m_voteTick = 0;
    int32_t m_voteInitiator = 0;
    int32_t m_voteKind = 0;
    int32_t m_votes[kMaxChairs]{};
    char m_voteText[64]{};
    int32_t m_voteResult = 0;
    int64_t m_replayTime = 0;
    int64_t m_startTime64 = 0;
    char m_replayPath[260]{};
    int32_t m_matchChairValues[kMaxChairs]{};
    uint32_t m_waitTick = 0;
    int32_t m_confirmValue = 0;
    int32_t m_confirmations[kMaxChairs]{};
    int32_t m_extraMatchCounter = 0;
    int32_t m_matchReserved[8]{};
    std::map<int32_t, _tagDEDUCT_HAPPYCOIN> m_preDeduct;
    std::map<int32_t, _tagDEDUCT_HAPPYCOIN> m_needDeduct;

    std::map<int32_t, int32_t> m_valueMap;
    std::map<int32_t, int32_t> m_chairMap;
    std::vector<_tagTABLE_ACTION> m_actions;
    std::ostringstream m_recordText;
    uint32_t m_recordFlags = 0;
    uint8_t m_recordExtra[2][16]{};
};
