// The card model: card ids and the six process-wide rule functions that say
// what a card is (rank, suit, face number, score, comparison value), with the
// free card functions every table and the game's scene share.
#pragma once

#include <cstdint>
#include <string>

// A card: index in one pack = id % 54 (0-51 suit * 13 + face, 52 small joker,
// 53 big joker); further packs continue at 54 and 108. -1 is no card.
using CardId = int32_t;

inline constexpr CardId kNoCard = -1;
inline constexpr int32_t kCardsPerPack = 54;
inline constexpr int32_t kRankRowSize = 16;  // rank rows are indexed by rank 0-15
inline constexpr int32_t kNoLevelRank = -1;

using CardRuleFunction = int32_t (*)(int32_t, int32_t);

// The six rule slots; slots 1-4 ignore their second argument.
struct CARD_RULE_CALLBACKS {
    CardRuleFunction getCardRank;    // card -> rank (1 = the 2 ... 13 = the A, 14/15 jokers)
    CardRuleFunction getCardSuit;    // card -> 0 D, 1 C, 2 H, 3 S, 5 joker
    CardRuleFunction getCardNumber;  // card -> face number
    CardRuleFunction getCardScore;   // card -> 5, 10 or 0
    CardRuleFunction getCardValue;   // card, level rank -> comparison value
    CardRuleFunction getRankValue;   // rank, level rank -> comparison value
};

int32_t DefaultGetCardRank(int32_t card, int32_t extra);
int32_t DefaultGetCardSuit(int32_t card, int32_t extra);
int32_t DefaultGetCardNumber(int32_t card, int32_t extra);
int32_t DefaultGetCardScore(int32_t card, int32_t extra);
int32_t DefaultGetRankValue(int32_t rank, int32_t levelRank);
// The dig-pit ranking: the card 3 (rank 2) above the 2, both above the A.
int32_t DumeGetRankValue(int32_t rank, int32_t levelRank);

int32_t GetCardValue(int32_t card, int32_t levelRank);

// The default set; the dig-pit set differs only in slot 6.
constexpr CARD_RULE_CALLBACKS DefaultCardRuleCallbacks() {
    return {DefaultGetCardRank,  DefaultGetCardSuit, DefaultGetCardNumber,
            DefaultGetCardScore, GetCardValue,       DefaultGetRankValue};
}
constexpr CARD_RULE_CALLBACKS DumeCardRuleCallbacks() {
    CARD_RULE_CALLBACKS callbacks = DefaultCardRuleCallbacks();
    callbacks.getRankValue = DumeGetRankValue;
    return callbacks;
}

// The set every rule reads. It holds the default set from program start; each
// card-game table constructed replaces all six slots, so the table built last
// decides the ranking of the whole process. Written during construction of
// the tables only, read from one thread afterwards; not locked.
const CARD_RULE_CALLBACKS& CardRuleCallbacks();
void InstallCardRuleCallbacks(const CARD_RULE_CALLBACKS& callbacks);

int32_t GetCardRank(int32_t card, int32_t extra = 0);
int32_t GetCardSuit(int32_t card, int32_t extra = 0);
int32_t GetCardNumber(int32_t card, int32_t extra = 0);
int32_t GetRankValue(int32_t rank, int32_t levelRank);
// GetCardValue (declared above, slot 5 of the default set): slot 6 applied to
// slot 1, the card's comparison value.

// Adds 1 to row[rank] for each card up to the first negative id (at most
// count); the row is not cleared. Returns the number counted.
int32_t CountCardsByRankSimple(const int32_t* cards, int32_t count, int32_t* row, int32_t extra);
void SortCardIds(int32_t* ids, int32_t count);
int32_t FillMinusOne(int32_t* values, int32_t count);  // returns -1
int32_t IsIdInArray(const int32_t* ids, int32_t count, int32_t id);
// 1 when every non-zero need at index 1 .. count-1 is met; index 0 is ignored.
int32_t CountsCoverNeeds(const int32_t* available, const int32_t* needed, int32_t count);
int32_t AllHaveBits(const int32_t* words, int32_t count, int32_t bits);
int32_t AnyHasBits(const int32_t* words, int32_t count, int32_t bits);
int32_t AllHaveBit2(const int32_t* words, int32_t count);
int32_t AllHaveBit4(const int32_t* words, int32_t count);
int32_t AllHaveBit4000(const int32_t* words, int32_t count);
int32_t SumInts(const int32_t* values, int32_t count);

// Two letters per card that is not -1: the suit from "DCHSKJ", the face
// number from "023456789XJQKALB" (D2 ... SA, J2 and J3 for the jokers).
// A letter a rule function cannot name is written as '?'.
std::string CardsToText(const int32_t* ids, int32_t count);
