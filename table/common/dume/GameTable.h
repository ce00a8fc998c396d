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

    // --- the server ini: phase times per room ---
    std::string GetServerIniPath() const;
    void LoadTimeouts();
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

    std::unique_ptr<_tagGAME_TABLE_INFO> m_gameData;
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
};
