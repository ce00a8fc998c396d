// The dig-pit table: the game's own rules table. It recognises the eight
// dig-pit kinds, values them, applies the bomb rule and serves the game's
// throw checks and hint finders, and keeps the hand record of one game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "table/SkTable.h"
#include "table/common/dume/GameTableInfo.h"

class CGameTable : public CSkTable {
public:
    CGameTable(int32_t roomId, int32_t tableNo, int32_t levelScheme, int32_t chairCount,
               int32_t gameFlags, int32_t extraSetting, int32_t reserved, int32_t cardTotal,
               int32_t packCount, int32_t maxChairCards, int32_t furtherCount1,
               int32_t furtherCount2, int32_t furtherCount3, int32_t furtherCount4,
               const uint8_t* optionBlock, int32_t auctionValue1, int32_t auctionValue2,
               int32_t auctionValue3, int32_t topBid, int32_t floorBid, int32_t passValue,
               CardRuleFunction getCardRank, CardRuleFunction getCardSuit,
               CardRuleFunction getCardNumber, CardRuleFunction getCardScore,
               CardRuleFunction getCardValue, CardRuleFunction getRankValue);
    ~CGameTable() override;

    int32_t Reset(int32_t full) override;

    // --- the hand record, created on first use ---
    void CreateGameData() override;
    _tagGAME_TABLE_INFO* GameData();
    int32_t GetLevelRank() override;
    int32_t SetLevelRank(int32_t levelRank) override;
    CardEntry* GetCardEntry(int32_t cardId) override;
    int32_t DealCardToChair(int32_t chair) override;
    void CountBomb(const _tagCARDS_THROW& cardsThrow) override;

    // --- the hand on the server (GameTableFlow.cpp) ---
    int32_t CheckStartGame(int32_t* outChair, int32_t startTime, int32_t startArgument,
                           int32_t stakeBase, int32_t minimumDeposit, int32_t feePerHundred,
                           int32_t lossCap, int32_t feePercent, int32_t winLimit, int32_t cutMode,
                           int32_t cutAmount, int32_t stakeCap, int32_t timeCostLimit,
                           int32_t baseScoreArgument, int32_t minimumScore, int32_t maximumScore,
                           int32_t maximumHands, int32_t maximumGameBoutIndex,
                           int32_t minimumPresent, int32_t proportionalRate,
                           int32_t proportionalThreshold) override;
    void ResetGame() override;
    int32_t SetPlaying() override;
    int32_t ChooseBanker() override;
    int32_t ChooseFirstChair() override;
    int32_t StartFromBanker() override;
    virtual int32_t AccumulateThinkTime(int32_t chair);
    // A bid of the current chair while bidding; refused (0) for a chair out
    // of turn or outside the table, a bid outside 1-3, or a second record.
    int32_t OnAuctionBanker(const _tagAUCTION_REQUEST& request, int32_t* done) override;
    virtual int32_t FindDefaultBanker();
    int32_t OnAuctionFinished() override;
    int32_t WinningBid() override { return m_bid; }
    int32_t ValidateThrow(const _tagCARDS_THROW& cardsThrow) override;
    int32_t OnCardsThrown(const _tagCARDS_THROW& cardsThrow) override;
    int32_t IsCurrentThrower(const _tagPASS_REQUEST& request) override;
    // The turn after a throw (1: the thrower's hand is empty, the hand is
    // over) and after a pass (always 1); both fill the record's later words.
    virtual int32_t NextAfterThrow(_tagCARDS_THROW& record);
    virtual int32_t NextAfterPass(_tagPASS_REQUEST& record);

    // --- the hand record ---
    int32_t* GetLastThrow();  // {last throw chair, unit on the table}
    virtual int32_t SetCardState(int32_t cardId, int32_t chair, int32_t state);
    int32_t MoveCard(int32_t from, int32_t to, int32_t cardId) override;
    int32_t GetChairCards(int32_t chair, int32_t* out, int32_t capacity) override;
    virtual int32_t GetBiggestCardOfChair(int32_t chair);
    virtual void GetTableCardOfChair(int32_t chair);
    virtual void GetFirstTableCard();
    virtual int32_t IsDeckComplete();
    int32_t IsKnownEventId(int32_t code) override;

    // --- table information and start data (GameTableInfoFill.cpp) ---
    int32_t GetTableInfoSize() override { return static_cast<int32_t>(kGameTableInfoSize); }
    int32_t GetStartDataSize() override { return static_cast<int32_t>(kGameStartDataSize); }
    void FillTableState(void* buffer, int32_t length) override;
    int32_t FillStartData(void* buffer, int32_t length, int32_t chair, int32_t noCards) override;
    int32_t FillTableInfo(void* buffer, int32_t length, int32_t chair, int32_t noCards) override;
    int32_t FillEnterGameInfo(void* buffer, int32_t length) override;

    // --- what the room decides ---
    // The deck in dealing order (52 distinct ids of this table); refused
    // (false) once a card is dealt or for a deck that is not complete.
    bool SetDeckOrder(const int32_t* ids, int32_t count);
    // The deck entries that form the bottom (all four, -1 to deal them).
    bool SetBottomIndices(const int32_t* indices);
    // A black-dig decision of the current chair in the black-dig phase.
    bool AddBlackDigDecision(int32_t chair, int32_t decision);
    // The chair that dug takes the hand blind: banker, bid 4, phase 2.
    bool TakeBlackDig(int32_t chair);
    void SetPhase(int32_t phase) { m_phase = phase; }
    void SetTableWord(int32_t word) { m_tableWord = word; }
    void SetFirstChairAfterAuction(int32_t chair);
    bool SetDoubleFactor(int32_t chair, int32_t factor);
    void SetBlackDigFactor(int32_t factor) { m_blackDigFactor = factor; }
    void SetDoubleSettings(int32_t mode, int32_t seconds, int32_t third);
    void GetDoubleSettings(int32_t* out) const;
    int32_t Bid() const { return m_bid; }
    int32_t Phase() const { return m_phase; }
    int32_t DoubleFactor(int32_t chair) const;
    int32_t BlackDigFactor() const { return m_blackDigFactor; }
    // The four bottom cards in dealing order (-1 before a deck is set).
    void GetBottomCards(int32_t* out) const;
    bool BottomTaken() const { return m_bottomTaken; }
    int32_t BlackDigCount() const { return m_blackDigCount; }

    // --- scoring (GameTableScoring.cpp) ---
    int32_t GetGameResultSize() override { return 780; }
    int32_t CalcScores(int32_t* block, int32_t a, int32_t winner, int32_t* scores) override;
    int32_t CalcScoreFactors(int32_t* block, int32_t a, int32_t* scoreChanges,
                             int32_t* depositChanges) override;
    int32_t CalcDepositChange(int32_t chair, int32_t points, int32_t* fee) override;
    int32_t FillGameResult(int32_t* block, int32_t a, int32_t winner) override;
    virtual int32_t ApplyFeeAndCompensate(int32_t* block);
    virtual int32_t CompensateWinScores(const int32_t* oldDeposits, int32_t* depositDiffs,
                                        const int32_t* winPoints, const int32_t* fees,
                                        int32_t baseDeposit);
    int32_t FillEnterInfo(int32_t* block, int32_t a, int32_t winner) override;
    void UpdatePlayersAfterGame(const int32_t* block) override;
    void ClearPlayerResults(int32_t* block) override;
    int32_t LimitMarker(int32_t chair) const;

    // --- hint search and automatic play (GameTableAutoPlay.cpp) ---
    virtual int32_t FindUnitOfTypes(const int32_t* cards, int32_t count, int32_t* outCards,
                                    int32_t outCapacity, _tagCARDS_UNIT target,
                                    _tagCARDS_UNIT& result, int32_t kindMask, int32_t ignored);
    virtual void ChooseAutoThrow(_tagCARDS_THROW& cardsThrow);
    virtual int32_t FindFollowUnit(_tagCARDS_THROW& cardsThrow);
    // A card of the grouping: id, unused, chair, group (-1 none), length.
    struct GroupRecord {
        int32_t cardId;
        int32_t unused;
        int32_t chair;
        int32_t group;
        int32_t length;
    };
    virtual void GroupHandCards(GroupRecord* records, int32_t count);
    virtual void MarkStraightRuns(GroupRecord* records, int32_t count, const int32_t* row,
                                  int32_t rowLength, int32_t kind, int32_t pass);
    virtual int32_t CountUngroupedCards(int32_t* row, const GroupRecord* records, int32_t count);
    virtual void BuildRunAvailability(const int32_t* row, int32_t kind, int32_t* availability);
    virtual int32_t ChooseLeadGroup(_tagCARDS_THROW& cardsThrow);
    virtual int32_t LeadLowestSingle(_tagCARDS_THROW& cardsThrow);
    virtual int32_t FollowStraight(_tagCARDS_THROW& cardsThrow, const _tagCARDS_UNIT& tableUnit,
                                   int32_t perRank);
    virtual int32_t FollowSameRank(_tagCARDS_THROW& cardsThrow, const _tagCARDS_UNIT& tableUnit);
    // The order number of a card for grouping and following: (id % 13) + 1,
    // the 2 and the 3 above the A (39, 40).
    static int32_t OrderNumber(int32_t cardId);

    // --- the record (GameTableRecord.cpp) ---
    void WriteRecordHeader(TableRoom* room) override;
    virtual void RecordAutoThrow(int32_t a, const _tagCARDS_THROW& cardsThrow, int32_t autoFlag);
    virtual void RecordAutoPass(int32_t a, const _tagPASS_REQUEST& pass, int32_t autoFlag);

    // --- the server ini: phase times per room ---
    std::string GetServerIniPath() const;
    void LoadTimeouts();
    // A room's own seconds for every turn (play, black dig, bid, first
    // throw), kept over the server ini's at every reset; 0 gives the ini's
    // back.
    void SetTurnSeconds(int32_t seconds);
    int32_t OperateTime() const { return m_operateTime; }
    int32_t HeiWaTime() const { return m_heiWaTime; }
    int32_t AuctionBankerTime() const { return m_auctionBankerTime; }
    int32_t FirstThrowTime() const { return m_firstThrowTime; }

    // --- rules ---
    // Every chair has user flag 8 (the room's bomb option).
    bool BombRuleHolds() const;
    int32_t GetCardType(int32_t chair, const int32_t* cards, int32_t count, _tagCARDS_UNITS& units,
                        int32_t kindMask) override;
    int32_t FindBeatingUnit(const _tagCARDS_UNIT& target, _tagCARDS_UNITS& units) override;
    // Cards per rank of a straight kind: 1, 2, 3 or 4; 0 for any other kind.
    static int32_t GetStraightKind(int32_t type);
    // The hand-grouping number of a straight kind (4-7, or 8-11 with the
    // pass flag); -1 for any other kind.
    static int32_t GetStraightGroupIndex(int32_t straightKind, uint8_t passFlag);

    int32_t IsSingleStraight(const int32_t* cards, int32_t count, int32_t valid,
                             _tagCARDS_UNITS& units) override;
    int32_t IsCoupleStraight(const int32_t* cards, int32_t count, int32_t valid,
                             _tagCARDS_UNITS& units) override;
    int32_t IsBomb(const int32_t* cards, int32_t count, int32_t valid,
                   _tagCARDS_UNITS& units) override;
    virtual int32_t IsBombStraight(const int32_t* cards, int32_t count, int32_t valid,
                                   _tagCARDS_UNITS& units);
    virtual int32_t IsTripleWithSingle(const int32_t* cards, int32_t count, int32_t valid,
                                       _tagCARDS_UNITS& units);
    virtual int32_t IsTripleSingleStraight(const int32_t* cards, int32_t count, int32_t valid,
                                           _tagCARDS_UNITS& units);
    virtual int32_t IsFourWithTwo(const int32_t* cards, int32_t count, int32_t valid,
                                  _tagCARDS_UNITS& units);
    virtual int32_t IsFourWithFour(const int32_t* cards, int32_t count, int32_t valid,
                                   _tagCARDS_UNITS& units);
    virtual int32_t IsRocket(const int32_t* cards, int32_t count, int32_t valid,
                             _tagCARDS_UNITS& units);

    int32_t GetSingleStraight(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                              int32_t wild, _tagCARDS_UNIT& unit, int32_t length) override;
    int32_t GetCoupleStraight(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                              int32_t wild, _tagCARDS_UNIT& unit, int32_t pairs) override;
    int32_t GetThreeStraight(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                             int32_t wild, _tagCARDS_UNIT& unit, int32_t threes) override;
    int32_t GetThreeCoupleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                   int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                   int32_t threes) override;
    int32_t GetBomb(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                    int32_t wild, _tagCARDS_UNIT& unit, int32_t size) override;
    virtual int32_t GetBombStraight(const int32_t* cards, int32_t count, int32_t* row,
                                    int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                    int32_t fours);
    virtual int32_t GetTripleWithSingle(const int32_t* cards, int32_t count, int32_t* row,
                                        int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit);
    virtual int32_t GetTripleSingleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                            int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                            int32_t threes);
    virtual int32_t GetFourWithTwo(const int32_t* cards, int32_t count, int32_t* row,
                                   int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit);
    virtual int32_t GetFourWithFour(const int32_t* cards, int32_t count, int32_t* row,
                                    int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit);
    virtual int32_t GetRocket(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                              int32_t wild, _tagCARDS_UNIT& unit);

private:
    // The choice of exactly `pick` of `size` entries (at most 20) with the
    // lowest sum of `values` above `threshold`; choices are visited in
    // increasing order of their bit pattern and a later one wins only with a
    // strictly lower sum. Answers the chosen mask (0: none) and its sum.
    static uint32_t CheapestChoice(const int32_t* values, int32_t size, int32_t pick,
                                   int64_t threshold, int32_t* sum);
    // Four of a rank with two singles (perAttachment 1) or two pairs (2).
    int32_t FindFourWith(const int32_t* cards, int32_t count, const int32_t* row, int32_t rowLength,
                         _tagCARDS_UNIT& unit, int32_t type, int32_t perAttachment);

    // The read the table trusts: the cards as the claimed kind, or false.
    bool OwnReading(const _tagCARDS_THROW& cardsThrow, _tagCARDS_UNIT& reading);
    int32_t ServerIniInt(const char* section, int32_t fallback) const;
    // The current chair's hand in a zeroed row by order number.
    int32_t CurrentHandByOrder(int32_t* hand, int32_t* row);
    bool ChairHandEmpty(int32_t chair);

    std::unique_ptr<_tagGAME_TABLE_INFO> m_gameData;
    bool m_bottomTaken = false;
    int32_t m_bottomCards[4] = {-1, -1, -1, -1};
    int32_t m_doubleSettings[3] = {};
    int32_t m_limitMarkers[kDumeChairs] = {};
    int32_t m_lastScores[kDumeChairs] = {};
    int32_t m_bid = 0;
    int32_t m_bottomIndices[4] = {-1, -1, -1, -1};
    int32_t m_firstChairAfterAuction = -1;
    int32_t m_phase = 0;
    int32_t m_tableWord = -1;  // set by the room, reported in the table state
    int32_t m_blackDigCount = 0;
    int32_t m_blackDigRecords[kDumeChairs][6] = {};
    int32_t m_keptChair = -1;  // the winner of the previous hand
    int32_t m_copiedWord = 0;
    int32_t m_recentResults[kMaxChairs][kRecentResults] = {};
    int32_t m_recentTotals[kMaxChairs] = {};
    int32_t m_doubleFactors[kDumeChairs] = {};
    int32_t m_blackDigFactor = 0;
    int32_t m_operateTime = 20;
    int32_t m_heiWaTime = 5;
    int32_t m_auctionBankerTime = 20;
    int32_t m_firstThrowTime = 20;
    int32_t m_roomTurnSeconds = 0;
};
