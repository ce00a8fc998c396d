/*
 * Works out the stake multiple of a chair as one 64-bit product. ComputeMultiple picks the base
 * from the bid or the black dig, multiplies it by the bottom-card multiple and by the factor from
 * ComputeDoubleFactor, then doubles it once per bomb and once per spring. Result and configuration
 * words are read through WordAt, so a short span counts as 0 and is never read past its end. No
 * state is kept between calls.
 */
#include "game/HandMultiple.h"

#include <limits>

namespace {

constexpr int32_t kSpringsWord = 177;
constexpr int32_t kFinalFactorWord = 191;
constexpr int32_t kBottomMultipleWord = 194;
constexpr int32_t kBlackDigTaken = 2;
constexpr int64_t kBlackDigBase = 4;

int32_t WordAt(std::span<const int32_t> words, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < words.size() ? words[index] : 0;
}

int64_t Saturate(bool negative) {
    return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int64_t Times(int64_t a, int64_t b) {
    int64_t product = 0;
    // On overflow the builtin leaves a wrapped product, so it is dropped and the limit with the
    // sign of the true product is returned.
    if (__builtin_mul_overflow(a, b, &product)) {
        return Saturate((a < 0) != (b < 0));
    }
    return product;
}

int64_t Plus(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // A sum overflows only when both operands have the same sign, so the sign of a alone picks
        // the limit.
        return Saturate(a < 0);
    }
    return sum;
}

// value x 2^exponent; nothing for an exponent of 0 or less.
int64_t TimesPowerOfTwo(int64_t value, int32_t exponent) {
    // Stopping at 0 or at a limit bounds the loop: a huge exponent from the server ends after
    // about 64 rounds.
    for (int32_t i = 0; i < exponent && value != 0; ++i) {
        if (value == std::numeric_limits<int64_t>::max() ||
            value == std::numeric_limits<int64_t>::min()) {
            break;
        }
        value = Times(value, 2);
    }
    return value;
}

// A chair's own factor: the final one of the result when given, else the
// configured one; 1 when neither is above 0, and for a chair off the table.
int64_t OwnFactor(int32_t chair, std::span<const int32_t> result,
                  std::span<const int32_t> configured) {
    // The check must come before the index is built: chair 3 would read word 194, the bottom-card
    // multiple, as a factor.
    if (chair < 0 || chair >= kDumeChairs) {
        return 1;
    }
    const int32_t final = WordAt(result, kFinalFactorWord + chair);
    if (final > 0) {
        return final;
    }
    const int32_t set = WordAt(configured, chair);
    return set > 0 ? set : 1;
}

}  // namespace

int64_t ComputeDoubleFactor(int32_t chair, std::span<const int32_t> result,
                            std::span<const int32_t> configured, int32_t banker) {
    const int64_t bankerFactor = OwnFactor(banker, result, configured);
    if (chair != banker || chair < 0 || chair >= kDumeChairs) {
        return Times(OwnFactor(chair, result, configured), bankerFactor);
    }
    // With a banker factor of 2 and others of 1 and 2, the banker gets 2 x (1 + 2) = 6, and the
    // player with 2 gets 2 x 2 = 4.
    int64_t others = 0;
    for (int32_t other = 0; other < kDumeChairs; ++other) {
        if (other != banker) {
            const int64_t factor = OwnFactor(other, result, configured);
            others = Plus(others, factor < 2 ? 1 : factor);
        }
    }
    return Times(bankerFactor, others);
}

int64_t ComputeMultiple(int32_t chair, std::span<const int32_t> result,
                        const _tagGAME_TABLE_INFO& info, std::span<const int32_t> configured) {
    if (chair < 0 || chair >= kDumeChairs) {
        return 0;
    }
    int32_t bottom = WordAt(result, kBottomMultipleWord);
    if (info.nBlackDigFactor >= bottom) {
        // The bottom-card multiple of a hand rebuilt after entering the table.
        bottom = info.nBlackDigFactor;
    }
    const int64_t base = info.state.nPhase == kBlackDigTaken ? kBlackDigBase : info.state.nBid;
    // A bottom multiple of 0 or less is left out, since multiplying by it would wipe out or turn
    // round the stake.
    int64_t multiple =
        Times(ComputeDoubleFactor(chair, result, configured, info.state.nBankerChair),
              bottom <= 0 ? base : Times(base, bottom));
    // Bid 3, bottom 2 and double factor 4 make 24; one bomb and one spring raise it to 96.
    multiple = TimesPowerOfTwo(multiple, info.nBombCount);
    return TimesPowerOfTwo(multiple, WordAt(result, kSpringsWord));
}
