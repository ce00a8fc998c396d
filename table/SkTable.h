// The card-game table: the table core plus the card data of a game and the
// unit machinery (counting by rank, recognition, comparison, the finders and
// the validation of a throw).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "table/CardPool.h"
#include "table/CardRules.h"
#include "table/CardUnits.h"
#include "table/Table.h"
#include "table/TableRequests.h"

// One card of a hand record: where the card is and in which throw.
struct CardEntry {
    int32_t nCardId;
    int32_t nRankIndex;  // row index of the card's rank
    int32_t nSuit;
    int32_t nReserved;
    int32_t nState;  // CardState
    int32_t nChair;
    int32_t nPosition;    // position in its throw
    int32_t nThrowCount;  // cards in its throw (or its holder's cards left)
};
static_assert(sizeof(CardEntry) == 32);

enum CardState : int32_t {
    kCardNotDealt = 0,
    kCardInHand = 1,
    kCardOnTable = 2,
    kCardPlayed = 3,
};

inline constexpr int32_t kBidRecordCount = 32;
inline constexpr int32_t kSmallJokerRank = 14;
inline constexpr int32_t kBigJokerRank = 15;
inline constexpr int32_t kNotFound = -1;  // no rank, start or card found
// The longest throw a check accepts: a whole hand of the largest size.
inline constexpr int32_t kMaxThrowCards = 20;

// A bid: chair, pass word (0 = a bid), bid, four unused words.
struct BidRecord {
    int32_t chair;
    int32_t pass;
    int32_t bid;
    int32_t unused[4];
};

// A straight kind: n consecutive ranks holding perRank cards each.
struct StraightShape {
    int32_t type;
    int32_t perRank;
    int32_t fewest;        // fewest ranks in the straight
    int32_t firstStart;    // lowest start rank
    int32_t rankLimit;     // start ranks run up to rankLimit - n
    int32_t lengthFactor;  // value = lengthFactor * n + fixedBase + value of the start
    int32_t fixedBase;
    bool levelValued;  // the start's value under the level rank, else plain
};

class CSkTable : public CTable {
public:
    CSkTable(int32_t roomId, int32_t tableNo, int32_t levelScheme, int32_t chairCount,
             int32_t gameFlags, int32_t extraSetting, int32_t reserved, int32_t cardTotal,
             int32_t packCount, int32_t maxChairCards, int32_t furtherCount1, int32_t furtherCount2,
             int32_t furtherCount3, int32_t furtherCount4, const uint8_t* optionBlock,
             int32_t auctionValue1, int32_t auctionValue2, int32_t auctionValue3, int32_t topBid,
             int32_t floorBid, int32_t passValue, CardRuleFunction getCardRank,
             CardRuleFunction getCardSuit, CardRuleFunction getCardNumber,
             CardRuleFunction getCardScore, CardRuleFunction getCardValue,
             CardRuleFunction getRankValue);
    ~CSkTable() override;

    int32_t Reset(int32_t full) override;

    // The rule set this table answers with: the one it was built with, even
    // after another table has installed a different set process-wide.
    const CARD_RULE_CALLBACKS& Rules() const { return m_rules; }
    int32_t GetCardTotal() const { return m_cardTotal; }
    // Bit 0x1 counts wild cards apart from their rank.
    void SetGameFlags(int32_t flags) { m_gameFlags = flags; }
    std::string CardsToText(const int32_t* ids, int32_t count) override;

    // --- bidding and the hooks of a hand (SkTableHooks.cpp) ---
    // Records a bid and decides the banker once the bidding is over: 0 when
    // refused (bid records full, a chair outside the table), else 1; sets
    // *finished to 1 when the bidding ended.
    virtual int32_t OnAuctionBanker(const _tagAUCTION_REQUEST& request, int32_t* finished);
    virtual int32_t OnAuctionFinished();
    virtual int32_t Stub302() { return 1; }
    // The bid that won the hand.
    virtual int32_t WinningBid() { return m_auctionValue; }
    int32_t ChooseFirstChair() override;
    int32_t ChooseBankerChair(TableUser* starter, int32_t b) override;
    int32_t SetPlaying() override;
    int32_t SetWaiting() override;
    virtual int32_t EnterPlayStatus();
    // Applies a validated throw; the card-game table only marks the play.
    virtual int32_t OnCardsThrown(const _tagCARDS_THROW& cardsThrow);
    // Whether the requesting chair may pass now.
    virtual int32_t IsCurrentThrower(const _tagPASS_REQUEST& request);
    virtual int32_t GetSecondPrevChair(int32_t chair);
    virtual int32_t IsKnownEventId(int32_t code);
    int32_t FillTableInfo(void* buffer, int32_t length, int32_t chair, int32_t noCards) override;
    int32_t FillStartData(void* buffer, int32_t length, int32_t chair, int32_t noCards) override;
    virtual void FillTableState(void* buffer, int32_t length);
    int32_t GetEnterGameInfoSize() override { return 1096; }
    int32_t FillEnterGameInfo(void* buffer, int32_t length) override;
    int32_t GetGameResultSize() override { return 456; }
    virtual int32_t MoveCard(int32_t from, int32_t to, int32_t cardId);
    // The ids of the chair's hand, at most `capacity`; none in this table.
    virtual int32_t GetChairCards(int32_t chair, int32_t* out, int32_t capacity);
    int32_t BidCount() const { return m_bidCount; }

    // --- action notices and the record (SkTableRecord.cpp) ---
    void WriteRecordHeader(TableRoom* room) override;
    virtual void NotifyAuction(TableRoom* room, const _tagAUCTION_REQUEST& request);
    virtual void NotifyAutoAuction(TableRoom* room, const _tagAUCTION_REQUEST& request);
    virtual void NotifyBanker(TableRoom* room);
    virtual void NotifyThrow(TableRoom* room, const _tagCARDS_THROW& cardsThrow);
    virtual void NotifyPass(TableRoom* room, const _tagPASS_REQUEST& pass);
    virtual void NotifyAutoThrow(TableRoom* room, const _tagCARDS_THROW& cardsThrow);
    virtual void NotifyAutoPass(TableRoom* room, const _tagPASS_REQUEST& pass);
    // Kind 1: card letters of the list; kind 2: its ids joined by ","; else empty.
    std::string ValueListToText(int32_t kind, const int32_t* values, int32_t count);

    // --- hand data hooks (the dig-pit table keeps a hand record) ---
    virtual int32_t DealCardToChair(int32_t chair);
    virtual CardEntry* GetCardEntry(int32_t cardId);
    virtual int32_t IsCardInHand(int32_t chair, const int32_t* cards, int32_t count);
    virtual void CountBomb(const _tagCARDS_THROW& cardsThrow);
    virtual int32_t SetLevelRank(int32_t levelRank);
    virtual int32_t GetLevelRank();
    int32_t GetHandCount(int32_t chair) const;
    // The chair's cards by rank; null for a chair outside the table.
    int32_t* RankRowOf(int32_t chair);

    // --- counting and recognition ---
    // Entries among the first `count` that are card ids of this table.
    int32_t GetCardCount(const int32_t* cards, int32_t count) const;
    virtual int32_t CountCardsByRank(const int32_t* cards, int32_t count, int32_t* row,
                                     int32_t rowLength, int32_t* wildCount);
    virtual int32_t IsWildCard(int32_t cardId);
    virtual int32_t IsWildRank(int32_t rank);
    virtual int32_t CountWildRanks(const int32_t* row, int32_t rowLength, int32_t exceptedRank);
    int32_t IsCardIdUnique(const int32_t* cards, int32_t count) const;

    // Adds every reading of the cards among the kinds of `kindMask` to
    // `units` (zeroed by the caller); 1 when there is at least one.
    virtual int32_t GetCardType(int32_t chair, const int32_t* cards, int32_t count,
                                _tagCARDS_UNITS& units, int32_t kindMask);
    // 1 when `second` beats `first`.
    int32_t IsBiggerUnit(const _tagCARDS_UNIT& first, const _tagCARDS_UNIT& second) const;
    int32_t SelectBestUnit(_tagCARDS_UNITS& units) const;
    virtual int32_t FindBeatingUnit(const _tagCARDS_UNIT& target, _tagCARDS_UNITS& units);
    virtual int32_t ValidateThrow(const _tagCARDS_THROW& cardsThrow);

    // --- recognisers: each adds one candidate of its kind ---
    virtual int32_t IsSingle(const int32_t* cards, int32_t count, int32_t valid,
                             _tagCARDS_UNITS& units);
    virtual int32_t IsCouple(const int32_t* cards, int32_t count, int32_t valid,
                             _tagCARDS_UNITS& units);
    virtual int32_t IsThree(const int32_t* cards, int32_t count, int32_t valid,
                            _tagCARDS_UNITS& units);
    virtual int32_t IsBomb(const int32_t* cards, int32_t count, int32_t valid,
                           _tagCARDS_UNITS& units);
    virtual int32_t IsType8000(const int32_t* cards, int32_t count, int32_t valid,
                               _tagCARDS_UNITS& units);
    virtual int32_t IsThreeCouple(const int32_t* cards, int32_t count, int32_t valid,
                                  _tagCARDS_UNITS& units);
    virtual int32_t IsSingleStraight(const int32_t* cards, int32_t count, int32_t valid,
                                     _tagCARDS_UNITS& units);
    virtual int32_t IsCoupleStraight(const int32_t* cards, int32_t count, int32_t valid,
                                     _tagCARDS_UNITS& units);
    virtual int32_t IsThreeStraight(const int32_t* cards, int32_t count, int32_t valid,
                                    _tagCARDS_UNITS& units);
    virtual int32_t IsThreeCoupleStraight(const int32_t* cards, int32_t count, int32_t valid,
                                          _tagCARDS_UNITS& units);
    virtual int32_t IsStraightFlush(const int32_t* cards, int32_t count, int32_t valid,
                                    _tagCARDS_UNITS& units);
    virtual int32_t IsFourKings(const int32_t* cards, int32_t count, int32_t valid,
                                _tagCARDS_UNITS& units);
    virtual int32_t IsType10000000(const int32_t* cards, int32_t count, int32_t valid,
                                   _tagCARDS_UNITS& units);

    // --- finders: the lowest unit of a kind above the given unit ---
    // Arguments: the cards searched, their rank row (16 entries) and wild
    // count, and the given unit, which receives the unit found.
    virtual int32_t GetSingle(const int32_t* cards, int32_t count, _tagCARDS_UNIT& unit);
    virtual int32_t GetCouple(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                              int32_t wild, _tagCARDS_UNIT& unit);
    virtual int32_t GetThree(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                             int32_t wild, _tagCARDS_UNIT& unit);
    virtual int32_t GetBomb(const int32_t* cards, int32_t count, int32_t* row, int32_t rowLength,
                            int32_t wild, _tagCARDS_UNIT& unit, int32_t size);
    virtual int32_t GetType8000(const int32_t* cards, int32_t count, int32_t* row,
                                int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                int32_t size);
    virtual int32_t GetThreeCouple(const int32_t* cards, int32_t count, int32_t* row,
                                   int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit);
    virtual int32_t GetSingleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                      int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                      int32_t length);
    virtual int32_t GetCoupleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                      int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                      int32_t pairs);
    virtual int32_t GetThreeStraight(const int32_t* cards, int32_t count, int32_t* row,
                                     int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                     int32_t threes);
    virtual int32_t GetThreeCoupleStraight(const int32_t* cards, int32_t count, int32_t* row,
                                           int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                           int32_t threes);
    virtual int32_t GetStraightFlush(const int32_t* cards, int32_t count, int32_t* row,
                                     int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit,
                                     int32_t length);
    virtual int32_t GetFourKings(const int32_t* cards, int32_t count, int32_t* row,
                                 int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit);

    // --- rank-row searches shared by the finders ---
    virtual int32_t FindRankToBeatEx(const int32_t* row, int32_t length, int32_t need, int32_t wild,
                                     int32_t minimum);
    virtual int32_t FindMainAndKicker(int32_t* row, int32_t length, int32_t mainNeed,
                                      int32_t kickerNeed, int32_t wild, int32_t minimum,
                                      int32_t* mainRank, int32_t* kickerRank);
    virtual int32_t FindHighestRankOf(const int32_t* row, int32_t length, int32_t need,
                                      int32_t wild);
    virtual int32_t TakeHighestRankOf(int32_t* row, int32_t length, int32_t need, int32_t* wild);
    virtual int32_t FindLowestRankAbove(const int32_t* row, int32_t length, int32_t value);
    // Moves up to n cards of the rank (and suit unless -1) from the source
    // to the destination's first free slot; returns the number moved.
    virtual int32_t PickCards(int32_t* destination, int32_t destinationLength, int32_t* source,
                              int32_t sourceLength, int32_t rank, int32_t n, int32_t suit);

protected:
    // Hands one action to the room (when there is one).
    void SendAction(TableRoom* room, int32_t chair, int32_t type, std::string data, int32_t flag);
    void SendAuction(TableRoom* room, const _tagAUCTION_REQUEST& request, bool isAuto);
    void SendThrow(TableRoom* room, const _tagCARDS_THROW& cardsThrow, bool isAuto);
    void SendPass(TableRoom* room, const _tagPASS_REQUEST& pass, bool isAuto);
    void WriteThrowLine(const char* key, const _tagCARDS_THROW& cardsThrow);

    // Runs the recogniser of one kind of this table's set (nothing for any
    // other kind); the recognisers are virtual, so a game's own readings apply.
    void RecogniseKind(int32_t kind, const int32_t* cards, int32_t count, int32_t valid,
                       _tagCARDS_UNITS& units);

    int32_t RankOf(int32_t cardId) const { return m_rules.getCardRank(cardId, 0); }
    int32_t SuitOf(int32_t cardId) const { return m_rules.getCardSuit(cardId, 0); }
    int32_t RankValue(int32_t rank, int32_t levelRank) const {
        return m_rules.getRankValue(rank, levelRank);
    }
    int32_t PlainValue(int32_t rank) const { return RankValue(rank, kNoLevelRank); }
    bool IsValidCardId(int32_t cardId) const { return cardId >= 0 && cardId < m_cardTotal; }

    // A thrown card list a check may read: a count of 1 to 20, that many ids
    // of this table with no hole and none twice, -1 in every later slot, and
    // one kind claimed.
    bool IsSoundThrowList(const _tagCARDS_UNIT& unit) const;
    // The table's own reading of the thrown cards as the claimed kind; true
    // when it matches the claim in kind, value and beat mask, so a caller's
    // mask or value is never taken on trust.
    bool ReadsAsClaimed(int32_t chair, const _tagCARDS_UNIT& claimed, _tagCARDS_UNIT& reading);

    // The recogniser steps every kind shares: room for one more candidate, a
    // cleared slot, the set counted by rank, then `find` (repeated to reach
    // the highest reading when asked). `accept` may still refuse the unit.
    template <class Find, class Accept>
    int32_t Recognise(const int32_t* cards, int32_t count, _tagCARDS_UNITS& units, bool repeat,
                      Find&& find, Accept&& accept);
    template <class Find>
    int32_t Recognise(const int32_t* cards, int32_t count, _tagCARDS_UNITS& units, bool repeat,
                      Find&& find) {
        return Recognise(cards, count, units, repeat, find,
                         [](const _tagCARDS_UNIT&) { return true; });
    }

    // A found unit: its head, every card slot -1; the cards follow with
    // TakeCards from a copy of the searched cards.
    static void StartUnit(_tagCARDS_UNIT& unit, int32_t type, int32_t beatMask, int32_t value,
                          int32_t cardCount);
    void TakeCards(_tagCARDS_UNIT& unit, CardPool& pool, int32_t rank, int32_t n,
                   int32_t suit = -1) {
        PickCards(unit.nCards, kUnitCardSlots, pool.data(), pool.size(), rank, n, suit);
    }

    // Candidate 0 takes over candidate `index`'s reading and becomes the
    // only one; all candidates of one recognition cover the same cards, so
    // its card count stays.
    static void KeepCandidate(_tagCARDS_UNITS& units, int32_t index);
    static int32_t CandidateCount(const _tagCARDS_UNITS& units) {
        return units.nCount < 0 ? 0 : std::min(units.nCount, kMaxUnitCandidates);
    }
    static int32_t RowCount(const int32_t* row, int32_t rowLength, int32_t rank) {
        return rank >= 0 && rank < rowLength ? row[rank] : 0;
    }

    // Finds `need` cards of the lowest rank above the minimum (see
    // FindRankToBeatEx) and writes them as a unit of the given kind.
    int32_t TakeOneRank(const int32_t* cards, int32_t count, const int32_t* row, int32_t rowLength,
                        int32_t wild, _tagCARDS_UNIT& unit, int32_t need, int32_t type,
                        int32_t beatMask, int32_t minimum);

    // The lowest-valued start above the minimum whose gaps the wild cards
    // fill (first start on ties); -1 when none. `value` receives its value.
    int32_t LowestRun(const int32_t* row, int32_t rowLength, int32_t wild, int32_t n,
                      const StraightShape& shape, int32_t minimum, int32_t* value);
    // The finder of a straight kind: minimum from a given unit of the same
    // kind and length (another length fails), then LowestRun.
    int32_t FindStraightOf(const int32_t* cards, int32_t count, const int32_t* row,
                           int32_t rowLength, int32_t wild, _tagCARDS_UNIT& unit, int32_t n,
                           const StraightShape& shape);

    int32_t m_cardTotal;
    int32_t m_packCount;
    int32_t m_maxChairCards;
    int32_t m_furtherCounts[4];
    uint8_t m_optionBlock[64] = {};
    int32_t m_auctionValues[6];
    int32_t m_bidCount = 0;
    BidRecord m_bidRecords[kBidRecordCount] = {};
    int32_t m_auctionValue = 0;
    int32_t m_rankRows[kMaxChairs][kRankRowSize] = {};
    uint8_t m_handBlock[128] = {};
    int32_t m_handBlockWord = 0;

private:
    CARD_RULE_CALLBACKS m_rules;
};

template <class Find, class Accept>
int32_t CSkTable::Recognise(const int32_t* cards, int32_t count, _tagCARDS_UNITS& units,
                            bool repeat, Find&& find, Accept&& accept) {
    if (count <= 0 || units.nCount < 0 || units.nCount >= kMaxUnitCandidates) {
        return 0;
    }
    _tagCARDS_UNIT& slot = units.units[units.nCount];
    ClearUnit(slot);
    int32_t row[kRankRowSize] = {};
    int32_t wild = 0;
    CountCardsByRank(cards, count, row, kRankRowSize, &wild);
    if (!find(row, wild, slot)) {
        return 0;
    }
    // Each further call asks for a reading above the last one.
    while (repeat && find(row, wild, slot)) {
    }
    if (!accept(slot)) {
        return 0;
    }
    ++units.nCount;
    return 1;
}
