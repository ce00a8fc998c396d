// Settlement of a hand on CTable: the result block, the limits that keep a
// loss within what a player holds, the house cut of each cut mode, the new
// levels and the write-back into the players. Sums are taken in 64 bits and
// every figure written back saturates at the 32-bit range.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "table/Table.h"
#include "table/TableClock.h"
#include "table/TableText.h"

namespace {

// Turns the end of a hand into a block of 32-bit words and books it into the players.
// BuildGameResults runs the whole path: FillGameResult writes old levels, changes and cuts, then
// the changes are either booked or wiped, and level names and the next stake come last because
// they read what that step left. Ranked games settle on the deposit snapshots, others on the
// seated players, so SnapshotDeposits has to run earlier in a ranked game. Cuts are added to the
// block's words, which must therefore start at zero.
constexpr int32_t kLevelNameBytes = 16;

// Rounds up for either sign. For 7 / 3 the added 2 gives 9 / 3 = 3, while -7 / 3 is cut toward
// zero by the language and gives -2, already the ceiling.
int64_t CeilDiv(int64_t numerator, int64_t denominator) {
    if (denominator <= 0) {
        return 0;
    }
    return numerator >= 0 ? (numerator + denominator - 1) / denominator : numerator / denominator;
}

// ceil(rate x measure / 10000), rate per ten thousand.
int64_t ProportionalPart(int64_t rate, int64_t measure) {
    return CeilDiv(rate * measure, 10000);
}

}  // namespace

void CTable::SetChairFlagBits(int32_t chair, int32_t bits, bool on) {
    if (InChairRange(chair)) {
        m_chairFlags[chair] = on ? (m_chairFlags[chair] | bits) : (m_chairFlags[chair] & ~bits);
    }
}

int32_t CTable::GetChairFlags(int32_t chair) const {
    return InChairRange(chair) ? m_chairFlags[chair] : 0;
}

// ---------------------------------------------------------------- sides

int32_t CTable::IsBankerSide(int32_t winner) {
    // A 0 can also mean a bad winner, no valid banker or a mode not listed below, so it does not
    // prove which side won. Mode 1 answers in the opposite sense to modes 4 and 8.
    if (!IsValidChair(winner) || !IsValidChair(m_bankerChair)) {
        return 0;
    }
    const bool sameGroup = m_chairGroups[winner] == m_chairGroups[m_bankerChair];
    switch (m_resultMode) {
        case 1:
            return sameGroup ? 1 : 0;
        case 4:
        case 8:
            return sameGroup ? 0 : 1;
        default:
            return 0;
    }
}

// Gives the share of chair in an amount that is spread over the chairs outside the group of from.
// The remainder goes to the first chair GetNextOpponent finds, so 100 over three opponents gives
// 34, 33 and 33. Group mates of from are not turned away here, so the shares add up only over
// opponents.
int32_t CTable::SplitAmount(int32_t chair, int32_t from, int32_t amount) {
    if (chair == from || !IsValidChair(from)) {
        return 0;
    }
    const int32_t group = m_chairGroups[from];
    int32_t outside = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        outside += m_chairGroups[c] != group ? 1 : 0;
    }
    if (outside == 0) {
        return 0;
    }
    int32_t share = amount / outside;
    if (chair == GetNextOpponent(from, group)) {
        share += amount % outside;
    }
    return share;
}

// ---------------------------------------------------------------- the result block

int32_t CTable::CalcScores(int32_t*, int32_t, int32_t, int32_t* scores) {
    if (scores != nullptr) {
        std::fill(scores, scores + kMaxChairs, 0);
    }
    return 1;
}

int32_t CTable::CalcScoreFactors(int32_t*, int32_t, int32_t*, int32_t*) {
    return 0;
}

void CTable::ApplyLossReliefIfOn(int32_t* block, int32_t a, int32_t* changes) {
    if (IsLossReliefOn()) {
        ApplyLossRelief(block, a, changes);
    }
}

void CTable::FillLevels(int32_t* block) {
    // In a ranked game the figures come from the snapshots, so a player who has since left is
    // still settled by what it held; otherwise an empty chair reads 0.
    const bool ranked = IsRankedGame();
    for (int32_t c = 0; c < m_chairCount; ++c) {
        int32_t score = 0;
        int32_t deposit = 0;
        if (ranked) {
            score = m_depositSnapshots[c].score;
            deposit = m_depositSnapshots[c].deposit;
        } else if (m_chairPlayers[c] != nullptr) {
            score = m_chairPlayers[c]->score;
            deposit = m_chairPlayers[c]->deposit;
        }
        block[kResultOldScores + c] = score;
        block[kResultOldDeposits + c] = deposit;
    }
}

int32_t CTable::FillGameResult(int32_t* block, int32_t a, int32_t winner) {
    if (block == nullptr) {
        return 0;
    }
    block[kResultMode] = m_resultMode;
    block[kResultFlagsWord] = 0;
    block[kResultChairCount] = m_chairCount;
    block[kResultBoutIndex] = m_gameBoutIndex;
    block[kResultBanker] = m_bankerChair;
    std::copy(m_chairGroups, m_chairGroups + kMaxChairs, block + kResultGroups);
    block[kResultBaseScore] = m_baseScore;
    block[kResultBaseDeposit] = m_baseDeposit;
    FillLevels(block);
    CalcScores(block, a, winner, block + kResultScores);
    block[kResultBankerSide] = IsBankerSide(winner);
    int32_t* scoreChanges = block + kResultScoreChanges;
    int32_t* depositChanges = block + kResultDepositChanges;
    CalcScoreFactors(block, a, scoreChanges, depositChanges);
    ApplyLossReliefIfOn(block, a, depositChanges);

    if (IsDepositGame() && m_baseDeposit != 0) {
        int32_t* cuts = block + kResultCuts;
        int64_t totalCut = 0;
        // These modes take the cut from the holdings first and limit losses by what remains. With
        // 1000 held, a cut of 50 and 950 as the limit, a loss of 1200 becomes 950, and the cut
        // brings the change to -1000, no more than was held.
        if (IsProportionalCutMode(m_stake.cutMode)) {
            int32_t remaining[kMaxChairs] = {};
            totalCut = CalcProportionalCut(block + kResultOldDeposits, remaining, a, cuts);
            ClampLosses(remaining, depositChanges);
            for (int32_t c = 0; c < m_chairCount; ++c) {
                depositChanges[c] =
                    SaturateToInt32(static_cast<int64_t>(depositChanges[c]) - cuts[c]);
            }
        } else {
            // Here losses are limited first, because the cut is worked out from the changes that
            // remain.
            ClampLosses(block + kResultOldDeposits, depositChanges);
            totalCut = CalcCutByMode(depositChanges, cuts);
        }
        CheckResultTotal(depositChanges, cuts, totalCut);
    }
    CalcNewLevels(block + kResultOldScores, scoreChanges, block + kResultNewLevels);
    block[kResultFlagsWord] |= Stub44() | Stub45();
    FillAbsentMask(block);
    return 1;
}

int32_t CTable::BuildGameResults(int32_t* block, int32_t a, int32_t winner, int32_t clearFlag,
                                 const LevelNameMap& levelMap) {
    if (block == nullptr) {
        return 0;
    }
    FillGameResult(block, a, winner);
    // Must come before the names: ClearPlayerResults puts the players' present levels back into
    // the block, and FillLevelNames looks names up by those words.
    if (clearFlag != 0) {
        ClearPlayerResults(block);
    } else {
        UpdatePlayersAfterGame(block);
    }
    FillLevelNames(block, a, levelMap);
    FillEnterInfo(block, a, winner);
    return 1;
}

int32_t CTable::CalcNewLevels(const int32_t* oldScores, const int32_t* changes, int32_t* out) {
    for (int32_t c = 0; c < m_chairCount; ++c) {
        const int32_t score = SaturateToInt32(static_cast<int64_t>(oldScores[c]) + changes[c]);
        out[c] = CalcLevelValue(score, m_levelScheme);
    }
    return 1;
}

void CTable::FillLevelNames(int32_t* block, int32_t, const LevelNameMap& levelMap) {
    if (block == nullptr || AnyChairHasType1()) {
        return;
    }
    for (int32_t c = 0; c < m_chairCount; ++c) {
        char name[kLevelNameBytes] = {};
        const auto found = levelMap.find(block[kResultNewLevels + c]);
        if (found != levelMap.end()) {
            CopyTextToField(name, found->second.c_str());
        }
        // A name fills 16 bytes, or four words, so chair 2 starts 8 words in. A level without a
        // name still overwrites its field with zero bytes.
        std::memcpy(block + kResultLevelNames + c * (kLevelNameBytes / 4), name, sizeof(name));
    }
}

int32_t CTable::FillEnterInfo(int32_t* block, int32_t, int32_t) {
    if (block != nullptr) {
        // CalcBaseDeposit reads the deposits of the seated players, so after a booked hand the
        // next stake already reflects it.
        block[kResultNextStake] = CalcBaseDeposit(m_stake.stakeBase);
    }
    return 1;
}

void CTable::FillAbsentMask(int32_t* block) {
    int32_t mask = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (!IsSeatedOnline(c)) {
            // Bit c stands for chair c: chairs 1 and 3 absent give 2 + 8 = 10.
            mask |= 1 << c;
        }
    }
    block[kResultAbsentMask] = mask;
}

// Players that IsSeatedOnline rejects keep their old figures. The rest get the block's old value
// plus its change, not an addition to their current value, so a second call with the same block
// changes nothing more.
void CTable::UpdatePlayersAfterGame(const int32_t* block) {
    if (block == nullptr) {
        return;
    }
    const bool deposits = IsDepositGame() && m_baseDeposit != 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (!IsSeatedOnline(c)) {
            continue;
        }
        TableUser* player = m_chairPlayers[c];
        player->score = SaturateToInt32(static_cast<int64_t>(block[kResultOldScores + c]) +
                                        block[kResultScoreChanges + c]);
        player->level = block[kResultNewLevels + c];
        if (deposits) {
            player->deposit =
                std::max(0, SaturateToInt32(static_cast<int64_t>(block[kResultOldDeposits + c]) +
                                            block[kResultDepositChanges + c]));
        }
    }
}

void CTable::ClearPlayerResults(int32_t* block) {
    if (block == nullptr) {
        return;
    }
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (m_chairPlayers[c] == nullptr) {
            continue;
        }
        block[kResultScoreChanges + c] = 0;
        block[kResultDepositChanges + c] = 0;
        block[kResultNewLevels + c] = m_chairPlayers[c]->level;
    }
}

// ---------------------------------------------------------------- limits and cuts

int64_t CTable::ClampLosses(const int32_t* holdings, int32_t* changes) {
    // Cuts each loss down to a limit and takes the missing amount back from the winners, in
    // proportion to what each first won. The weights keep those first wins, since changes shrinks
    // while several losers are handled.
    int64_t weightTotal = 0;
    int32_t weights[kMaxChairs] = {};
    int32_t smallestPositive = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (changes[c] > 0) {
            weights[c] = changes[c];
            weightTotal += changes[c];
        }
        // Zero and negative holdings do not count: 500, 0 and 300 give 300. If nobody holds
        // anything, the value and the limit drawn from it are 0.
        if (holdings[c] > 0 && (smallestPositive == 0 || holdings[c] < smallestPositive)) {
            smallestPositive = holdings[c];
        }
    }
    const bool ownHolding = (m_gameFlags & kGameFlagLossByOwnHolding) != 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        const int64_t limit = std::max<int64_t>(ownHolding ? holdings[c] : smallestPositive, 0);
        const int64_t loss = -static_cast<int64_t>(changes[c]);
        if (changes[c] >= 0 || loss <= limit) {
            continue;
        }
        changes[c] = SaturateToInt32(-limit);
        const int64_t shortfall = loss - limit;
        for (int32_t w = 0; w < m_chairCount; ++w) {
            if (weights[w] <= 0) {
                continue;
            }
            // With changes 600, 300 and -900 and a limit of 500, the shortfall is 400: the winners
            // give back 267 and 134 and end at 333 and 166. Rounding up keeps their wins within
            // the 500 paid; an excess would make CheckResultTotal wipe the result.
            const int64_t giveBack = CeilDiv(shortfall * weights[w], weightTotal);
            changes[w] = SaturateToInt32(std::max<int64_t>(changes[w] - giveBack, 0));
        }
    }
    return SumInts64(changes);
}

int64_t CTable::SumInts64(const int32_t* values) {
    int64_t sum = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        sum += values[c];
    }
    return sum;
}

// The mode-6 fee of one positive change.
int64_t CTable::Mode6Fee(int64_t change) {
    if (change <= 100) {
        return 0;
    }
    // Only whole hundreds are charged, so 250 counts as 2.
    const int64_t hundreds = change / 100;
    int64_t fee = static_cast<int64_t>(m_stake.feePerHundred) * hundreds;
    // The factor grows in steps: 30000 gives 2, 100000 gives 5, and above that it stays 5. With
    // feePerHundred 1, a change of 30000 costs 300 x 2 = 600, unless the limit per hundred below
    // is lower.
    if (change > 100000) {
        fee *= 5;
    } else if (change > 10000) {
        fee *= CeilDiv(change, 20000);
    }
    return std::min(fee, static_cast<int64_t>(Stub100()) * hundreds);
}

// Mode 6 charges each winner a fee, mode 1 asks a fixed amount of each player, and other modes
// take nothing. What is taken moves from changes to cuts, and its sum is returned.
int64_t CTable::CalcCutByMode(int32_t* changes, int32_t* cuts) {
    int64_t taken = 0;
    if (m_stake.cutMode == 6) {
        for (int32_t c = 0; c < m_chairCount; ++c) {
            if (changes[c] <= 0) {
                continue;
            }
            const int64_t fee = Mode6Fee(changes[c]);
            changes[c] = SaturateToInt32(changes[c] - fee);
            cuts[c] = SaturateToInt32(cuts[c] + fee);
            taken += fee;
        }
        return taken;
    }
    if (m_stake.cutMode != 1) {
        return 0;
    }
    const bool ranked = IsRankedGame();
    const int64_t amount = m_stake.cutAmount;
    int64_t debt = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        int64_t holding = 0;
        if (ranked) {
            if (m_depositSnapshots[c].userId <= 0) {
                continue;
            }
            holding = m_depositSnapshots[c].deposit;
        } else {
            if (m_chairPlayers[c] == nullptr) {
                continue;
            }
            holding = m_chairPlayers[c]->deposit;
        }
        // Nobody pays more than the hand leaves it: holding 100, change -95 and amount 20 give 5
        // paid and 15 of debt. std::clamp needs amount to be at least 0.
        const int64_t paid = std::clamp<int64_t>(holding + changes[c], 0, amount);
        changes[c] = SaturateToInt32(changes[c] - paid);
        cuts[c] = SaturateToInt32(cuts[c] + paid);
        taken += paid;
        debt += amount - paid;
    }
    // Winners cover the debt in chair order, each up to what it still has won. If the wins run
    // out, the total taken stays short of the full amount.
    for (int32_t c = 0; c < m_chairCount && debt > 0; ++c) {
        if (changes[c] <= 0) {
            continue;
        }
        const int64_t paid = std::min<int64_t>(changes[c], debt);
        changes[c] = SaturateToInt32(changes[c] - paid);
        cuts[c] = SaturateToInt32(cuts[c] + paid);
        taken += paid;
        debt -= paid;
    }
    return taken;
}

int64_t CTable::CalcProportionalCut(const int32_t* holdings, int32_t* remaining, int32_t,
                                    int32_t* cuts) {
    std::copy(holdings, holdings + m_chairCount, remaining);
    const int64_t rate = m_stake.proportionalRate;
    const int64_t threshold = m_stake.proportionalThreshold;
    int64_t smallestPositive = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (holdings[c] > 0 && (smallestPositive == 0 || holdings[c] < smallestPositive)) {
            smallestPositive = holdings[c];
        }
    }
    const bool ranked = IsRankedGame();
    int64_t total = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        const int64_t holding = std::max<int32_t>(holdings[c], 0);
        int64_t paid = 0;
        switch (m_stake.cutMode) {
            case 7:
                paid = std::min<int64_t>(m_stake.cutAmount, holding);
                break;
            // The smallest positive holding sets the fee for the table, and when it is below the
            // threshold nobody pays. At rate 100 with holdings 5000 and 2000, each pays 20; mode 9
            // would charge 50 and 20.
            case 8:
                if (smallestPositive >= threshold &&
                    (!ranked ||
                     (m_depositSnapshots[c].userId > 0 && m_depositSnapshots[c].deposit > 0))) {
                    paid = std::min(holding, ProportionalPart(rate, smallestPositive));
                }
                break;
            case 9:
                if (holding >= threshold) {
                    paid = std::min(holding, ProportionalPart(rate, holding));
                }
                break;
            default:
                return 0;
        }
        paid = std::max<int64_t>(paid, 0);
        remaining[c] = SaturateToInt32(holdings[c] - paid);
        cuts[c] = SaturateToInt32(cuts[c] + paid);
        total += paid;
    }
    return total;
}

int32_t CTable::CheckResultTotal(int32_t* changes, int32_t* cuts, int64_t totalCut) {
    // A positive total means that winners and the house would get more than the losers pay, so the
    // whole result is wiped. A negative total is accepted, since rounding up can leave a little
    // over.
    if (totalCut + SumInts64(changes) <= 0) {
        return 1;
    }
    std::fill(changes, changes + m_chairCount, 0);
    std::fill(cuts, cuts + m_chairCount, 0);
    return 0;
}

int32_t CTable::ClampNonNegative(int32_t a, int32_t* p) {
    // Raises the value at p until its sum with a is 0: a of 30 turns -50 into -30. Returning 0
    // tells that the value was changed.
    if (static_cast<int64_t>(a) + *p < 0) {
        *p = SaturateToInt32(-static_cast<int64_t>(a));
        return 0;
    }
    return 1;
}

int32_t CTable::CheckPairTotal(int32_t* p, int32_t* q) {
    if (static_cast<int64_t>(*p) + *q > 0) {
        *p = 0;
        *q = 0;
        return 0;
    }
    return 1;
}

// Works out one chair by the rules of modes 6 and 1, but sets cut instead of adding to it and
// passes no debt to other chairs. In other modes the fee is 0.
int32_t CTable::CalcFeeMode6(int32_t holding, int32_t* change, int32_t* cut) {
    int64_t fee = 0;
    if (m_stake.cutMode == 6 && *change > 0) {
        fee = Mode6Fee(*change);
    } else if (m_stake.cutMode == 1) {
        fee = std::clamp<int64_t>(static_cast<int64_t>(holding) + *change, 0, m_stake.cutAmount);
    }
    *change = SaturateToInt32(*change - fee);
    *cut = SaturateToInt32(fee);
    return *cut;
}

int32_t CTable::CalcCutMode7(int32_t holding, int32_t* remaining, int32_t, int32_t* cut) {
    int64_t paid = 0;
    const int64_t held = std::max(holding, 0);
    if (m_stake.cutMode == 7) {
        paid = held >= m_stake.cutAmount ? m_stake.cutAmount : held;
    } else if (m_stake.cutMode == 8 || m_stake.cutMode == 9) {
        int64_t measure = held;
        // Mode 8 measures the smallest positive snapshot deposit, so the snapshots must be taken
        // before; with none, the measure is 0.
        if (m_stake.cutMode == 8) {
            measure = 0;
            for (int32_t c = 0; c < m_chairCount; ++c) {
                const int32_t d = m_depositSnapshots[c].deposit;
                if (d > 0 && (measure == 0 || d < measure)) {
                    measure = d;
                }
            }
        }
        if (measure >= m_stake.proportionalThreshold) {
            paid = std::min(held, ProportionalPart(m_stake.proportionalRate, measure));
        }
    }
    paid = std::max<int64_t>(paid, 0);
    *remaining = SaturateToInt32(holding - paid);
    *cut = SaturateToInt32(paid);
    return *cut;
}

// ---------------------------------------------------------------- stake helpers

int32_t CTable::CalcTimeCost(int32_t* seconds, int32_t* minutes) {
    if (m_stake.timeCostLimit <= 0) {
        m_stake.timeCostLimit = 60000;
    }
    if (m_gameStartTick == 0) {
        *seconds = 0;
        *minutes = 0;
        return 0;
    }
    int64_t elapsed = TickSpan(m_gameStartTick, TableTick()) / 1000;
    // An overlong span counts as 0, not as the limit, and still returns 1: with a limit of 60000,
    // a span of 60001 seconds reports 0.
    if (elapsed > m_stake.timeCostLimit) {
        elapsed = 0;
    }
    *seconds = static_cast<int32_t>(elapsed);
    *minutes = static_cast<int32_t>(elapsed / 60);
    return 1;
}

int32_t CTable::CalcDepositChange(int32_t chair, int32_t points, int32_t* fee) {
    if (!IsValidChair(chair) || m_chairPlayers[chair] == nullptr) {
        return 0;
    }
    int64_t amount = static_cast<int64_t>(points) * m_baseDeposit;
    const int64_t deposit = m_chairPlayers[chair]->deposit;
    // A loss is limited by the deposit, then by lossCap: -30 points at base deposit 100 make
    // -3000, a deposit of 2500 makes that -2500, and a lossCap of 2000 makes it -2000.
    if (amount < 0 && -amount > deposit) {
        amount = -deposit;
    }
    if (m_stake.lossCap != 0 && amount < 0 && -amount > m_stake.lossCap) {
        amount = -static_cast<int64_t>(m_stake.lossCap);
    }
    if (fee != nullptr) {
        // The fee takes the opposite sign of amount: with feePercent 5, a loss of 2000 gives 100.
        // It stays unwritten when the chair is bad or empty.
        const float part = static_cast<float>(m_stake.feePercent) / 100.0f;
        *fee = SaturateToInt32(static_cast<int64_t>(-(part * static_cast<float>(amount))));
    }
    return SaturateToInt32(amount);
}
