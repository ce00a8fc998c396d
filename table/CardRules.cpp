/*
 * Answers what a card id means and offers small array helpers beside it. One set of six function
 * pointers, shared by the process, holds the rules: the Default functions work them out from the
 * id, InstallCardRuleCallbacks replaces the set, and the plain getters forward to whatever is
 * installed. A comparison value is reached in two steps, card to rank and rank to value, so
 * replacing either slot changes GetCardValue too. Results computed before an install are not
 * redone.
 */
#include "table/CardRules.h"

#include <algorithm>

namespace {

constexpr int32_t kSmallJoker = 52;
constexpr int32_t kBigJoker = 53;
constexpr int32_t kSmallJokerRank = 14;
constexpr int32_t kBigJokerRank = 15;

// Remainder with the sign of the dividend, as the ids have always been read.
int32_t PackIndex(int32_t card) {
    // Id 60 gives 6, the same card as id 6 in the first pack; -1 stays -1.
    return card % kCardsPerPack;
}

// Constant-initialised, so tables built during static construction of other
// files find the default set and keep what they install.
constinit CARD_RULE_CALLBACKS g_callbacks = DefaultCardRuleCallbacks();

}  // namespace

int32_t DefaultGetCardRank(int32_t card, int32_t) {
    const int32_t index = PackIndex(card);
    if (index == kSmallJoker) {
        return kSmallJokerRank;
    }
    if (index == kBigJoker) {
        return kBigJokerRank;
    }
    // Index 6 gives rank 7. The id -1 ends up here as rank 0, which no id from 0 up produces.
    return index % 13 + 1;
}

int32_t DefaultGetCardSuit(int32_t card, int32_t) {
    const int32_t index = PackIndex(card);
    // The joker test must come first, because 52 / 13 would answer 4 and not the joker suit.
    return index >= kSmallJoker ? 5 : index / 13;
}

int32_t DefaultGetCardNumber(int32_t card, int32_t) {
    // Jokers are not set apart: index 52 gives 1 and 53 gives 2, the face numbers of the 2 and the
    // 3, so only the suit tells them from those cards.
    return PackIndex(card) % 13 + 1;
}

int32_t DefaultGetCardScore(int32_t card, int32_t) {
    // Reads the installed rank slot, so a table with its own rank function also changes which
    // cards score. With the default ranks, 4 is the 5, 9 the 10 and 12 the K.
    const int32_t rank = g_callbacks.getCardRank(card, 0);
    if (rank == 4) {
        return 5;
    }
    return rank == 9 || rank == 12 ? 10 : 0;
}

int32_t DefaultGetRankValue(int32_t rank, int32_t levelRank) {
    if (rank == kSmallJokerRank) {
        return 21;
    }
    if (rank == kBigJokerRank) {
        return 22;
    }
    // The level rank rises above the A and stays below both jokers: with level rank 5, rank 5
    // gives 20 while rank 13 stays 13.
    if (levelRank != kNoLevelRank && rank == levelRank) {
        return 20;
    }
    return rank;
}

int32_t DumeGetRankValue(int32_t rank, int32_t levelRank) {
    if (rank == kSmallJokerRank) {
        return 41;
    }
    if (rank == kBigJokerRank) {
        return 42;
    }
    // Tested before rank 2, so a level rank of 2 gives 39 and not 40. With level rank 1, rank 1
    // gives 39, rank 2 gives 40 and rank 13 stays 13.
    if (levelRank != kNoLevelRank && rank == levelRank) {
        return 39;
    }
    return rank == 2 ? 40 : rank;
}

const CARD_RULE_CALLBACKS& CardRuleCallbacks() {
    return g_callbacks;
}

void InstallCardRuleCallbacks(const CARD_RULE_CALLBACKS& callbacks) {
    // A missing function keeps the default one rather than leaving a slot to crash on.
    constexpr CARD_RULE_CALLBACKS defaults = DefaultCardRuleCallbacks();
    auto pick = [](CardRuleFunction given, CardRuleFunction fallback) {
        return given != nullptr ? given : fallback;
    };
    // The new set is not merged with the one before it: a null slot goes back to the default even
    // if another function was installed there.
    g_callbacks = {pick(callbacks.getCardRank, defaults.getCardRank),
                   pick(callbacks.getCardSuit, defaults.getCardSuit),
                   pick(callbacks.getCardNumber, defaults.getCardNumber),
                   pick(callbacks.getCardScore, defaults.getCardScore),
                   pick(callbacks.getCardValue, defaults.getCardValue),
                   pick(callbacks.getRankValue, defaults.getRankValue)};
}

int32_t GetCardRank(int32_t card, int32_t extra) {
    return g_callbacks.getCardRank(card, extra);
}

int32_t GetCardSuit(int32_t card, int32_t extra) {
    return g_callbacks.getCardSuit(card, extra);
}

int32_t GetCardNumber(int32_t card, int32_t extra) {
    return g_callbacks.getCardNumber(card, extra);
}

int32_t GetRankValue(int32_t rank, int32_t levelRank) {
    return g_callbacks.getRankValue(rank, levelRank);
}

int32_t GetCardValue(int32_t card, int32_t levelRank) {
    // Goes through slots 1 and 6, never slot 5: the default slot 5 is this very function, and
    // calling it here would recurse without end.
    return g_callbacks.getRankValue(g_callbacks.getCardRank(card, 0), levelRank);
}

int32_t CountCardsByRankSimple(const int32_t* cards, int32_t count, int32_t* row, int32_t extra) {
    int32_t counted = 0;
    for (int32_t i = 0; i < count && cards[i] >= 0; ++i) {
        const int32_t rank = GetCardRank(cards[i], extra);
        // A rule function could answer outside the row; such a card is not counted.
        if (rank < 0 || rank >= kRankRowSize) {
            continue;
        }
        ++row[rank];
        ++counted;
    }
    return counted;
}

void SortCardIds(int32_t* ids, int32_t count) {
    if (count > 1) {
        std::sort(ids, ids + count);
    }
}

int32_t FillMinusOne(int32_t* values, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        values[i] = -1;
    }
    return -1;
}

int32_t IsIdInArray(const int32_t* ids, int32_t count, int32_t id) {
    // A negative id is never found, so the -1 padding of a card list does not count as a match.
    if (id < 0) {
        return 0;
    }
    return std::find(ids, ids + std::max(count, 0), id) != ids + std::max(count, 0) ? 1 : 0;
}

int32_t CountsCoverNeeds(const int32_t* available, const int32_t* needed, int32_t count) {
    for (int32_t i = 1; i < count; ++i) {
        if (needed[i] != 0 && available[i] < needed[i]) {
            return 0;
        }
    }
    return 1;
}

int32_t AllHaveBits(const int32_t* words, int32_t count, int32_t bits) {
    for (int32_t i = 0; i < count; ++i) {
        // Each word must hold the whole pattern by itself. An empty list passes here, while
        // AnyHasBits answers 0 for one.
        if ((words[i] & bits) != bits) {
            return 0;
        }
    }
    return 1;
}

int32_t AnyHasBits(const int32_t* words, int32_t count, int32_t bits) {
    for (int32_t i = 0; i < count; ++i) {
        if ((words[i] & bits) == bits) {
            return 1;
        }
    }
    return 0;
}

int32_t AllHaveBit2(const int32_t* words, int32_t count) {
    return AllHaveBits(words, count, 0x2);
}

int32_t AllHaveBit4(const int32_t* words, int32_t count) {
    return AllHaveBits(words, count, 0x4);
}

int32_t AllHaveBit4000(const int32_t* words, int32_t count) {
    return AllHaveBits(words, count, 0x4000);
}

int32_t SumInts(const int32_t* values, int32_t count) {
    uint32_t sum = 0;  // wraps like the 32-bit sums the results rely on
    for (int32_t i = 0; i < count; ++i) {
        sum += static_cast<uint32_t>(values[i]);
    }
    return static_cast<int32_t>(sum);
}

std::string CardsToText(const int32_t* ids, int32_t count) {
    static constexpr char kSuitLetters[] = "DCHSKJ";
    static constexpr char kFaceLetters[] = "023456789XJQKALB";
    // The sizes passed in leave out the terminating zero, so an index just past the last letter
    // gives '?' and not a null character.
    auto letter = [](const char* letters, int32_t size, int32_t index) {
        return index >= 0 && index < size ? letters[index] : '?';
    };
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        if (ids[i] == kNoCard) {
            continue;
        }
        // With the default rules id 60 has suit 0 and face number 7, which prints as D8.
        text += letter(kSuitLetters, sizeof(kSuitLetters) - 1, GetCardSuit(ids[i]));
        text += letter(kFaceLetters, sizeof(kFaceLetters) - 1, GetCardNumber(ids[i]));
    }
    return text;
}
