/*
 * Holds the rules common to card-game tables: counting cards, reading a set of cards as units,
 * comparing units and checking a throw. GetCardType runs the recognisers the caller's mask asks
 * for and gathers candidates in a _tagCARDS_UNITS, which SelectBestUnit or FindBeatingUnit then
 * narrows to one in slot 0. ValidateThrow reads a claimed throw again with the same recognisers
 * and compares the outcome. Several methods give only neutral answers here, such as no wild cards
 * and no card entries, and the shared logic builds on those answers.
 */
#include "table/SkTable.h"

#include <algorithm>
#include <cstring>

namespace {

// Recognition order of the card-game kinds; bits outside it are ignored.
constexpr int32_t kRecognitionOrder[] = {
    kCardSingle,   kCardPair,          kCardThree,         kCardThreeWithPair,
    kCardStraight, kCardPairStraight,  kCardThreeStraight, kCardThreePairStraight,
    kCardBomb,     kCardStraightFlush, kCardSixToEight,    kCardFourJokers,
    kCardAnySet,
};

// A type is in a beat mask when all of its bits are.
bool InMask(int32_t beatMask, int32_t type) {
    // An empty type of 0 is in every mask, so in IsBiggerUnit a unit of any kind beats an empty
    // one.
    return (beatMask & type) == type;
}

bool IsSingleKind(int32_t type) {
    // Clearing the lowest set bit leaves 0 only for a single bit: 0x1000 & 0xFFF is 0, while 0x3 &
    // 0x2 is 2.
    return type != 0 && (type & (type - 1)) == 0;
}

}  // namespace

CSkTable::CSkTable(int32_t roomId, int32_t tableNo, int32_t levelScheme, int32_t chairCount,
                   int32_t gameFlags, int32_t extraSetting, int32_t reserved, int32_t cardTotal,
                   int32_t packCount, int32_t maxChairCards, int32_t furtherCount1,
                   int32_t furtherCount2, int32_t furtherCount3, int32_t furtherCount4,
                   const uint8_t* optionBlock, int32_t auctionValue1, int32_t auctionValue2,
                   int32_t auctionValue3, int32_t topBid, int32_t floorBid, int32_t passValue,
                   CardRuleFunction getCardRank, CardRuleFunction getCardSuit,
                   CardRuleFunction getCardNumber, CardRuleFunction getCardScore,
                   CardRuleFunction getCardValue, CardRuleFunction getRankValue)
    : CTable(roomId, tableNo, levelScheme, chairCount, gameFlags, extraSetting, reserved),
      m_cardTotal(cardTotal),
      m_packCount(packCount),
      m_maxChairCards(maxChairCards),
      m_furtherCounts{furtherCount1, furtherCount2, furtherCount3, furtherCount4},
      m_auctionValues{auctionValue1, auctionValue2, auctionValue3, topBid, floorBid, passValue} {
    // Changes the rules of the whole process, not just of this table. It has to run before the
    // copy into m_rules below, which would otherwise hold the previous set.
    InstallCardRuleCallbacks(
        {getCardRank, getCardSuit, getCardNumber, getCardScore, getCardValue, getRankValue});
    // The installed set, with any missing slot already defaulted.
    m_rules = CardRuleCallbacks();
    if (optionBlock != nullptr) {
        // The caller's block must hold at least sizeof(m_optionBlock) bytes, as no length is
        // passed.
        std::memcpy(m_optionBlock, optionBlock, sizeof(m_optionBlock));
    }
    // The qualified name fixes the call to this class's version. It relies on m_auctionValues
    // being set already, because Reset reads it.
    CSkTable::Reset(1);
}

CSkTable::~CSkTable() = default;

int32_t CSkTable::Reset(int32_t full) {
    CTable::Reset(full);
    std::memset(m_handBlock, 0, sizeof(m_handBlock));
    m_handBlockWord = 0;
    std::memset(m_rankRows, 0, sizeof(m_rankRows));
    m_bidCount = 0;
    std::memset(m_bidRecords, 0, sizeof(m_bidRecords));
    // Index 5 is the constructor's passValue, so a fresh hand starts from the figure that stands
    // for a pass.
    m_auctionValue = m_auctionValues[5];
    return m_auctionValue;
}

std::string CSkTable::CardsToText(const int32_t* ids, int32_t count) {
    // The leading :: picks the free function; without it this method would call itself.
    return ::CardsToText(ids, count);
}

int32_t CSkTable::DealCardToChair(int32_t) {
    return 0;
}

CardEntry* CSkTable::GetCardEntry(int32_t) {
    // With this answer IsCardInHand fails for every id other than -1.
    return nullptr;
}

int32_t CSkTable::IsCardInHand(int32_t chair, const int32_t* cards, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (cards[i] == kNoCard) {
            continue;
        }
        const CardEntry* entry = GetCardEntry(cards[i]);
        // Chair and state must both match, as a card that has left the hand may still name its
        // chair. Empty slots are skipped, so a list with nothing but -1 passes.
        if (entry == nullptr || entry->nChair != chair || entry->nState != kCardInHand) {
            return 0;
        }
    }
    return 1;
}

void CSkTable::CountBomb(const _tagCARDS_THROW&) {}

int32_t CSkTable::SetLevelRank(int32_t) {
    return 0;
}

int32_t CSkTable::GetLevelRank() {
    // Answers 0, not kNoLevelRank. Under the default rules ids from 0 up have ranks 1 to 15, so
    // level rank 0 raises none of them.
    return 0;
}

int32_t* CSkTable::RankRowOf(int32_t chair) {
    // The limit is kMaxChairs, the size of the array, and not the number of chairs in play.
    // Callers must expect null.
    return chair >= 0 && chair < kMaxChairs ? m_rankRows[chair] : nullptr;
}

int32_t CSkTable::GetHandCount(int32_t chair) const {
    if (chair < 0 || chair >= kMaxChairs) {
        return 0;
    }
    // The hand size is the sum of the chair's rank counts, so whatever changes a hand must keep
    // its row up to date.
    return SumInts(m_rankRows[chair], kRankRowSize);
}

int32_t CSkTable::GetCardCount(const int32_t* cards, int32_t count) const {
    int32_t valid = 0;
    for (int32_t i = 0; i < count; ++i) {
        valid += IsValidCardId(cards[i]) ? 1 : 0;
    }
    return valid;
}

int32_t CSkTable::CountCardsByRank(const int32_t* cards, int32_t count, int32_t* row,
                                   int32_t rowLength, int32_t* wildCount) {
    // A rank a rule function answers outside the row is not counted.
    auto countRank = [&](int32_t cardId) {
        // Adds to what the row already holds, so the caller clears it first when it wants fresh
        // counts.
        const int32_t rank = RankOf(cardId);
        if (rank >= 0 && rank < rowLength) {
            ++row[rank];
        }
    };
    // Wild cards are kept apart only when game flag 0x1 is set; otherwise they are counted under
    // their own rank.
    const bool wildApart = (GameFlags() & 0x1) != 0;
    int32_t valid = 0;
    int32_t wild = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!IsValidCardId(cards[i])) {
            continue;
        }
        ++valid;
        if (wildApart && IsWildCard(cards[i])) {
            ++wild;
        } else {
            countRank(cards[i]);
        }
    }
    // A set of wild cards only is read by its natural ranks.
    if (wild == valid) {
        for (int32_t i = 0; wild > 0 && i < count; ++i) {
            if (IsValidCardId(cards[i])) {
                countRank(cards[i]);
            }
        }
        wild = 0;
    }
    if (wildCount != nullptr) {
        *wildCount = wild;
    }
    // Includes wild cards and cards whose rank fell outside the row, so it can be more than the
    // row gained.
    return valid;
}

int32_t CSkTable::IsWildCard(int32_t) {
    return 0;
}

int32_t CSkTable::IsWildRank(int32_t) {
    return 0;
}

int32_t CSkTable::CountWildRanks(const int32_t* row, int32_t rowLength, int32_t exceptedRank) {
    int32_t total = 0;
    for (int32_t rank = 0; rank < rowLength; ++rank) {
        // An exceptedRank outside the row, such as -1, leaves no rank out.
        if (rank != exceptedRank && IsWildRank(rank)) {
            total += row[rank];
        }
    }
    return total;
}

int32_t CSkTable::IsCardIdUnique(const int32_t* cards, int32_t count) const {
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t j = i + 1; j < count; ++j) {
            // Two -1 slots count as a duplicate, so pass the number of cards used and not the
            // whole padded array.
            if (cards[i] == cards[j]) {
                return 0;
            }
        }
    }
    return 1;
}

int32_t CSkTable::GetCardType(int32_t, const int32_t* cards, int32_t count, _tagCARDS_UNITS& units,
                              int32_t kindMask) {
    const int32_t valid = GetCardCount(cards, count);
    // Walks the fixed order and not the order of the mask's bits, so candidates come out in the
    // same sequence each time, which settles ties later.
    for (const int32_t kind : kRecognitionOrder) {
        if ((kindMask & kind) != 0) {
            RecogniseKind(kind, cards, count, valid, units);
        }
    }
    // The set is not cleared here, so candidates left from an earlier call would also give 1;
    // clear it first.
    return units.nCount > 0 ? 1 : 0;
}

void CSkTable::RecogniseKind(int32_t kind, const int32_t* cards, int32_t count, int32_t valid,
                             _tagCARDS_UNITS& units) {
    switch (kind) {
        case kCardSingle:
            IsSingle(cards, count, valid, units);
            break;
        case kCardPair:
            IsCouple(cards, count, valid, units);
            break;
        case kCardThree:
            IsThree(cards, count, valid, units);
            break;
        case kCardThreeWithPair:
            IsThreeCouple(cards, count, valid, units);
            break;
        case kCardStraight:
            IsSingleStraight(cards, count, valid, units);
            break;
        case kCardPairStraight:
            IsCoupleStraight(cards, count, valid, units);
            break;
        case kCardThreeStraight:
            IsThreeStraight(cards, count, valid, units);
            break;
        case kCardThreePairStraight:
            IsThreeCoupleStraight(cards, count, valid, units);
            break;
        case kCardBomb:
            IsBomb(cards, count, valid, units);
            break;
        case kCardStraightFlush:
            IsStraightFlush(cards, count, valid, units);
            break;
        case kCardSixToEight:
            IsType8000(cards, count, valid, units);
            break;
        case kCardFourJokers:
            IsFourKings(cards, count, valid, units);
            break;
        case kCardAnySet:
            IsType10000000(cards, count, valid, units);
            break;
    }
}

int32_t CSkTable::IsBiggerUnit(const _tagCARDS_UNIT& first, const _tagCARDS_UNIT& second) const {
    // Asks whether second beats first. A second unit with mask 0x1767 covers a pair (0x2) and wins
    // whatever the values, but does not cover a straight flush (0x4000) and loses.
    if (!InMask(second.nBeatMask, first.nType)) {
        return 0;
    }
    if (first.nType != second.nType) {
        return 1;
    }
    // An equal value does not win. The comparison is unsigned, so a negative value would rank
    // above all positive ones.
    return static_cast<uint32_t>(second.nValue) > static_cast<uint32_t>(first.nValue) ? 1 : 0;
}

void CSkTable::KeepCandidate(_tagCARDS_UNITS& units, int32_t index) {
    _tagCARDS_UNIT& first = units.units[0];
    if (index != 0) {
        const _tagCARDS_UNIT& chosen = units.units[index];
        first.nType = chosen.nType;
        first.nBeatMask = chosen.nBeatMask;
        first.nValue = chosen.nValue;
        std::copy(std::begin(chosen.nCards), std::end(chosen.nCards), first.nCards);
    }
    // Later readers go by nCount, so the remaining slots no longer count even though their
    // contents stay.
    units.nCount = 1;
}

int32_t CSkTable::SelectBestUnit(_tagCARDS_UNITS& units) const {
    const int32_t count = CandidateCount(units);
    if (count <= 1) {
        // An empty set also answers 1, so nCount and not the result tells whether there is a
        // reading.
        return 1;
    }
    int32_t best = 0;
    for (int32_t i = 1; i < count; ++i) {
        // Each candidate meets only the best so far and must beat it, so on a tie the earlier one
        // stays. When slot 0 wins, the set is left as it stands, nCount included.
        if (IsBiggerUnit(units.units[best], units.units[i])) {
            best = i;
        }
    }
    if (best != 0) {
        KeepCandidate(units, best);
    }
    return 1;
}

int32_t CSkTable::FindBeatingUnit(const _tagCARDS_UNIT& target, _tagCARDS_UNITS& units) {
    const _tagCARDS_UNIT* current = &target;
    int32_t chosen = -1;
    for (int32_t i = 0; i < CandidateCount(units); ++i) {
        // The bar rises with each success: against a pair of value 5, candidates 7, 9 and 8 in
        // that order leave 9 chosen. When none beats the target the set is unchanged.
        if (IsBiggerUnit(*current, units.units[i])) {
            current = &units.units[i];
            chosen = i;
        }
    }
    if (chosen < 0) {
        return 0;
    }
    // Has to wait until the loop ends, because current may point into the set that this
    // overwrites.
    KeepCandidate(units, chosen);
    return 1;
}

bool CSkTable::IsSoundThrowList(const _tagCARDS_UNIT& unit) const {
    const int32_t count = unit.nCardCount;
    if (count < 1 || count > kMaxThrowCards || !IsSingleKind(unit.nType)) {
        return false;
    }
    for (int32_t i = 0; i < kUnitCardSlots; ++i) {
        // Slots after the count must be exactly -1, since ReadsAsClaimed passes on all 64 and a
        // stray id there would be read as part of the throw.
        if (i < count ? !IsValidCardId(unit.nCards[i]) : unit.nCards[i] != kNoCard) {
            return false;
        }
    }
    return IsCardIdUnique(unit.nCards, count) != 0;
}

bool CSkTable::ReadsAsClaimed(int32_t chair, const _tagCARDS_UNIT& claimed,
                              _tagCARDS_UNIT& reading) {
    _tagCARDS_UNITS units;
    ClearUnits(units);
    // Only the claimed kind is tried, and only the first candidate is compared with the claim.
    if (!GetCardType(chair, claimed.nCards, kUnitCardSlots, units, claimed.nType)) {
        return false;
    }
    // The reading is handed out before the comparison, so it may be filled even when the answer is
    // false.
    reading = units.units[0];
    return reading.nType == claimed.nType && reading.nValue == claimed.nValue &&
           reading.nBeatMask == claimed.nBeatMask;
}

int32_t CSkTable::ValidateThrow(const _tagCARDS_THROW& cardsThrow) {
    const _tagCARDS_UNIT& unit = cardsThrow.unit;
    // The card list is checked whole before anything reads it.
    if (!IsSoundThrowList(unit)) {
        return 0;
    }
    // Status bit 0x100 must be set and the thrower must be the current chair, which is settled
    // before that chair's cards are looked up.
    if ((Status() & 0x100) == 0 || cardsThrow.nChairNo != GetCurrentChair()) {
        return 0;
    }
    if (!IsCardInHand(cardsThrow.nChairNo, unit.nCards, unit.nCardCount)) {
        return 0;
    }
    _tagCARDS_UNIT reading;
    // Type, value and beat mask are worked out again from the cards, so a claim that differs in
    // any of them is refused.
    return ReadsAsClaimed(cardsThrow.nChairNo, unit, reading) ? 1 : 0;
}

void CSkTable::StartUnit(_tagCARDS_UNIT& unit, int32_t type, int32_t beatMask, int32_t value,
                         int32_t cardCount) {
    unit.nType = type;
    unit.nBeatMask = beatMask;
    unit.nValue = value;
    unit.nCardCount = cardCount;
    // ClearUnits leaves zeros in these slots, and 0 is a card id, so they are set to -1 before
    // cards are placed. Neither the cards nor the set's nCount are filled in here.
    std::fill(std::begin(unit.nCards), std::end(unit.nCards), kNoCard);
}
