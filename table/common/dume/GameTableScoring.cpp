// Dig-pit scoring: the banker against the two other players, multiplied by
// the bid, by two for every bomb, by the double factors and the black-dig
// factor; the dig-pit result block; and the conversion of scores into silver
// within what each player can win or lose.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "comm/Log.h"
#include "platform/Ini.h"
#include "table/TableLog.h"
#include "table/common/dume/GameTable.h"

// Log lines of this file, at DEBUG level through the root logger.
#define DUME_LOG_DEBUG(...) \
    TableLog(TableLogSite{kLogDebug, "DuMetbl", __LINE__, __PRETTY_FUNCTION__}, __VA_ARGS__)

namespace {

// Words of the dig-pit result block after the CTable part.
constexpr int32_t kCardsLeftWord = 108;  // 20 per chair
// Offsets follow from the part before: 108 + 3 chairs of 20 cards is 168, three counts lead to 171
// and four bottom cards to 175.
constexpr int32_t kCardsLeftCountWord = 168;
constexpr int32_t kBottomWord = 171;
constexpr int32_t kNextBaseScoreWord = 175;
constexpr int32_t kBombsWord = 176;
constexpr int32_t kFurtherPowerWord = 177;
constexpr int32_t kFeeValueWord = 178;
constexpr int32_t kWinnerWord = 179;
constexpr int32_t kMarkerWord = 182;
constexpr int32_t kBidPointsWord = 185;
constexpr int32_t kChairBombsWord = 188;
constexpr int32_t kDoubleFactorWord = 191;
constexpr int32_t kBlackDigFactorWord = 194;
// One more than the last index, 194; FillGameResult clears this many words, so a block must hold
// at least 195.
constexpr int32_t kDumeResultWords = 195;
// 2 to the 30th is the largest power of two that a signed 32-bit value can hold.
constexpr int32_t kMaxPower = 30;

int32_t FactorOrOne(int32_t factor) {
    return factor == 1 || factor == 2 || factor == 4 ? factor : 1;
}

// A negative exponent gives 1, 3 gives 8, and anything above 30 gives the same as 30.
int64_t PowerOfTwo(int64_t exponent) {
    return int64_t{1} << std::clamp<int64_t>(exponent, 0, kMaxPower);
}

// Multiplies in 64 bits and answers within the 32-bit range, so callers can store the result in an
// int32_t: 50000 times 60000 gives 2147483647, not a wrapped value. An empty list gives 1.
int64_t SaturatingProduct(std::initializer_list<int64_t> factors) {
    int64_t product = 1;
    for (const int64_t f : factors) {
        if (__builtin_mul_overflow(product, f, &product)) {
            return (product < 0) ? INT32_MIN : INT32_MAX;
        }
    }
    return std::clamp<int64_t>(product, INT32_MIN, INT32_MAX);
}

}  // namespace

// The section names the setting and the room's number is the key, so each room can have its own
// value; a room without an entry gets the fallback.
int32_t CGameTable::ServerIniInt(const char* section, int32_t fallback) const {
    char key[24];
    std::snprintf(key, sizeof(key), "%ld", static_cast<long>(RoomId()));
    return plat::IniGetInt(section, key, fallback, GetServerIniPath());
}

// Each opponent settles with the banker alone, and the banker's score is the opposite of their
// sum. With bid 3 and two bombs the unit is 4 × 3 = 12; if the banker's factor is 2, the others'
// are 1 and 2 and the dig factor is 1, the amounts are 24 and 48, and a winning banker gets 72. In
// other result modes, without a valid banker or with another chair count, all scores stay 0. The
// further power is read from the block, so it must be in place before this call.
int32_t CGameTable::CalcScores(int32_t* block, int32_t, int32_t winner, int32_t* scores) {
    std::fill(scores, scores + kMaxChairs, 0);
    if (m_resultMode != 1 || !IsValidChair(m_bankerChair) || ChairCount() != kDumeChairs) {
        return 1;
    }
    _tagGAME_TABLE_INFO* data = GameData();
    const int32_t banker = m_bankerChair;
    const bool bankerWon = winner == banker;
    block[kBombsWord] = data->nBombCount;
    int32_t factors[kDumeChairs];
    for (int32_t c = 0; c < kDumeChairs; ++c) {
        factors[c] = FactorOrOne(m_doubleFactors[c]);
        block[kDoubleFactorWord + c] = factors[c];
    }
    // A stored factor counts only while the rule holds.
    const int64_t digFactor = BombRuleHolds() ? FactorOrOne(m_blackDigFactor) : 1;
    const int64_t unit = SaturatingProduct(
        {PowerOfTwo(static_cast<int64_t>(block[kBombsWord]) + block[kFurtherPowerWord]), m_bid});
    int64_t bankerScore = 0;
    for (int32_t c = 0; c < kDumeChairs; ++c) {
        if (c == banker) {
            continue;
        }
        const int64_t amount = SaturatingProduct({factors[c], factors[banker], unit, digFactor});
        scores[c] = SaturateToInt32(bankerWon ? -amount : amount);
        bankerScore += bankerWon ? amount : -amount;
        block[kBidPointsWord + c] = bankerWon ? -m_bid : m_bid;
    }
    // Two large amounts can add up to more than 32 bits hold, so the banker's total is clamped.
    // The scores then no longer cancel out, and the check below sets them all to 0.
    scores[banker] = SaturateToInt32(bankerScore);
    // The bid points are kept free of bombs and factors and sum to zero: at bid 3 a winning banker
    // has 6 and the others -3 each.
    block[kBidPointsWord + banker] = bankerWon ? 2 * m_bid : -2 * m_bid;
    int64_t sum = 0;
    for (int32_t c = 0; c < kDumeChairs; ++c) {
        sum += scores[c];
    }
    if (sum != 0) {
        WriteLogEntry(_tagLOG_SITE{kLogInfo, "DuMetbl", __LINE__},
                      "错误的记分错误，记分总和不为0!");
        std::fill(scores, scores + kMaxChairs, 0);
    }
    for (int32_t c = 0; c < kDumeChairs; ++c) {
        // Keeps sizes without signs. INT32_MIN has no positive counterpart in 32 bits, so it is
        // replaced before abs sees it.
        m_lastScores[c] = std::abs(scores[c] == INT32_MIN ? INT32_MAX : scores[c]);
    }
    return 1;
}

// Turns the scores in the block into score and silver changes: a score of -24 with base score 5
// and base deposit 100 gives -120 and -2400. With no base deposit the silver changes are not
// written, so the caller's values stay.
int32_t CGameTable::CalcScoreFactors(int32_t* block, int32_t, int32_t* scoreChanges,
                                     int32_t* depositChanges) {
    for (int32_t c = 0; c < ChairCount(); ++c) {
        const int64_t score = block[kResultScores + c];
        scoreChanges[c] = SaturatingProduct({m_baseScore, score});
        if (m_baseDeposit != 0) {
            depositChanges[c] = SaturatingProduct({score, m_baseDeposit});
        }
    }
    return 0;
}

// Scales the points by bombs and bid before the base class works out the silver: 2 points with
// three bombs and bid 2 become 2 × 8 × 2 = 32. With no bid the points go on unchanged.
int32_t CGameTable::CalcDepositChange(int32_t chair, int32_t points, int32_t* fee) {
    int64_t scaled = points;
    if (m_bid > 0) {
        scaled = SaturatingProduct({points, PowerOfTwo(GameData()->nBombCount), m_bid});
    }
    return CTable::CalcDepositChange(chair, SaturateToInt32(scaled), fee);
}

int32_t CGameTable::FillGameResult(int32_t* block, int32_t a, int32_t winner) {
    if (block == nullptr) {
        return 0;
    }
    std::fill(block, block + kDumeResultWords, 0);
    _tagGAME_TABLE_INFO* data = GameData();
    for (int32_t c = 0; c < kDumeChairs; ++c) {
        int32_t* cards = block + kCardsLeftWord + c * kDumeHandCards;
        // Unused places must read -1, since the zero from the clearing above could be taken for a
        // card id.
        FillMinusOne(cards, kDumeHandCards);
        block[kCardsLeftCountWord + c] = GetChairCards(c, cards, kDumeHandCards);
        block[kChairBombsWord + c] = data->chairs[c].nBombs;
    }
    GetBottomCards(block + kBottomWord);
    block[kBlackDigFactorWord] = m_blackDigFactor;
    block[kFeeValueWord] = ServerIniInt("feevalue", 1);
    CTable::FillGameResult(block, a, winner);
    // Only a setting of 1 turns on the limits; otherwise the silver changes stay as the base class
    // left them.
    if (ServerIniInt("Uplimit", 0) != 1) {
        return 1;
    }
    // Has to come after the base call, because it works from the old deposits and scores in the
    // block, which were cleared at the top.
    const int32_t answer = ApplyFeeAndCompensate(block);
    std::copy(std::begin(m_limitMarkers), std::end(m_limitMarkers), block + kMarkerWord);
    return answer;
}

int32_t CGameTable::ApplyFeeAndCompensate(int32_t* block) {
    const int32_t fee = ServerIniInt("feevalue", 0);
    // Every chair is charged the same fee, whether it won or lost.
    std::fill(block + kResultCuts, block + kResultCuts + kMaxChairs, fee);
    CompensateWinScores(block + kResultOldDeposits, block + kResultDepositChanges,
                        block + kResultScores, block + kResultCuts, m_baseDeposit);
    return 1;
}

// Finds one silver rate per point that every chair can afford, at most the base deposit. Take
// points 3, -1, -2, deposits 900, 500, 90, fee 10 and base deposit 100: the chairs can bear 296.7,
// 490 and 40 per point, so the rate is 40 and chair 2 is marked -1. The changes are 120, -40, -80,
// and after the fees 110, -50, -90, which is just what chair 2 had.
int32_t CGameTable::CompensateWinScores(const int32_t* oldDeposits, int32_t* depositDiffs,
                                        const int32_t* winPoints, const int32_t* fees,
                                        int32_t baseDeposit) {
    std::fill(std::begin(m_limitMarkers), std::end(m_limitMarkers), 0);
    double units[kDumeChairs];
    int32_t winners = 0;
    for (int32_t c = 0; c < kDumeChairs; ++c) {
        // The fee is set aside before the limit is worked out, because it is taken on top of the
        // win or loss at the end.
        const int64_t canWinOrLose = static_cast<int64_t>(oldDeposits[c]) - fees[c];
        DUME_LOG_DEBUG("chairNo=%d,nCanWinOrLose=%d", c, SaturateToInt32(canWinOrLose));
        winners += winPoints[c] > 0 ? 1 : 0;
        // A chair without points neither wins nor loses: it sets no limit.
        units[c] = winPoints[c] == 0 ? std::numeric_limits<double>::infinity()
                                     : static_cast<double>(canWinOrLose) /
                                           std::fabs(static_cast<double>(winPoints[c]));
        DUME_LOG_DEBUG(
            "chairNo=%d,nUnitWinOrLose=%d", c,
            std::isfinite(units[c]) ? SaturateToInt32(static_cast<int64_t>(units[c])) : INT32_MAX);
    }
    double rate = baseDeposit;
    for (const double unit : units) {
        rate = std::min(rate, unit);
    }
    // The exact comparison works because min returns one of its inputs unchanged; the rate differs
    // only if some chair's unit was lower.
    if (rate != baseDeposit) {
        for (int32_t c = 0; c < kDumeChairs; ++c) {
            // Chairs that share the lowest unit are all marked, with a small tolerance for the
            // division: 1 for a winner held back, -1 for a loser.
            if (std::fabs(units[c] - rate) < 1e-6) {
                m_limitMarkers[c] = winPoints[c] > 0 ? 1 : -1;
            }
        }
    }
    int64_t win = 0;
    int64_t lose = 0;
    for (int32_t c = 0; c < kDumeChairs; ++c) {
        // The conversion drops the fraction chair by chair, so wins and losses may no longer
        // match.
        depositDiffs[c] = SaturateToInt32(static_cast<int64_t>(winPoints[c] * rate));
        DUME_LOG_DEBUG("chairNo=%d,nDepositDiffs=%d", c, depositDiffs[c]);
        (winPoints[c] > 0 ? win : lose) += depositDiffs[c];
    }
    if (win + lose != 0) {
        DUME_LOG_DEBUG("nWinDeposit=%d,nLoseDeposit=%d", SaturateToInt32(win),
                       SaturateToInt32(lose));
        // Rebalances from the side that can have several chairs: the losers when there are fewer
        // than two winners, else the winners. At a rate of 10.75, points 3, -1, -2 first give 32,
        // -10, -21; the losers' 31 is kept and the winner's 32 becomes 31.
        const bool fewWinners = winners < 2;
        int64_t sum = 0;
        for (int32_t c = 0; c < kDumeChairs; ++c) {
            const bool side = fewWinners ? winPoints[c] < 0 : winPoints[c] > 0;
            if (side) {
                const int64_t part =
                    static_cast<int64_t>(std::floor(std::fabs(winPoints[c] * rate)));
                depositDiffs[c] = SaturateToInt32(fewWinners ? -part : part);
                sum += depositDiffs[c];
            }
        }
        for (int32_t c = 0; c < kDumeChairs; ++c) {
            const bool other = fewWinners ? winPoints[c] > 0 : winPoints[c] < 0;
            if (other) {
                // With three chairs this side is a single chair, so it can take the whole opposite
                // sum.
                depositDiffs[c] = SaturateToInt32(-sum);
            }
        }
    }
    for (int32_t c = 0; c < kDumeChairs; ++c) {
        // Fees come off after the balancing, so the final changes add up to minus the three fees
        // rather than to zero.
        depositDiffs[c] = SaturateToInt32(static_cast<int64_t>(depositDiffs[c]) - fees[c]);
        DUME_LOG_DEBUG(
            "chairNo=%d,nOldDeposit=%d,nDepositdiff=%d,nWinPoints=%d,nWinFee=%d,nBaseDeposit=%d,",
            c, oldDeposits[c], depositDiffs[c], winPoints[c], fees[c], baseDeposit);
    }
    return 1;
}

int32_t CGameTable::FillEnterInfo(int32_t* block, int32_t a, int32_t winner) {
    CTable::FillEnterInfo(block, a, winner);
    block[kNextBaseScoreWord] = GetBaseScore(0);
    m_keptChair = winner;
    const int32_t baseScore = ServerIniInt("basescore", 0);
    if (baseScore > 0) {
        // A positive room setting replaces the table's own base score for the next hand; 0 or less
        // leaves it.
        block[kNextBaseScoreWord] = baseScore;
    }
    // The fee word is set earlier, by FillGameResult or ClearPlayerResults, so this needs the same
    // block.
    if (block[kFeeValueWord] != 0) {
        block[kWinnerWord] = winner;
    }
    return 1;
}

void CGameTable::UpdatePlayersAfterGame(const int32_t* block) {
    CTable::UpdatePlayersAfterGame(block);
    const int32_t bout = m_gameBoutIndex;
    // The base class gets the block even when it is null. A bout below 1 must stop here, as it
    // would give a negative slot.
    if (block == nullptr || bout < 1) {
        return;
    }
    // The results form a ring of 30: bout 1 goes to slot 0, bout 30 to slot 29, and bout 31
    // overwrites slot 0.
    const int32_t slot = (bout - 1) % kRecentResults;
    for (int32_t c = 0; c < kDumeChairs; ++c) {
        const int32_t change =
            m_baseDeposit != 0 ? block[kResultDepositChanges + c] : block[kResultScoreChanges + c];
        m_recentResults[c][slot] = change;
        // The total runs over all hands added here; a result overwritten in the ring is not taken
        // off again.
        m_recentTotals[c] = SaturateToInt32(static_cast<int64_t>(m_recentTotals[c]) + change);
    }
}

void CGameTable::ClearPlayerResults(int32_t* block) {
    block[kFeeValueWord] = 1;
    CTable::ClearPlayerResults(block);
}

int32_t CGameTable::LimitMarker(int32_t chair) const {
    // Markers stay from the last run of CompensateWinScores; a chair outside 0 to 2 gets 0, the
    // same as one that set no limit.
    return chair >= 0 && chair < kDumeChairs ? m_limitMarkers[chair] : 0;
}
