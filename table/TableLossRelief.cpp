// Loss relief (a random part of a loss given back to eligible players) and
// the seat names that stand in for players' names.
#include <algorithm>

#include "table/Table.h"
#include "table/TableClock.h"

namespace {

constexpr int32_t kReliefChance = 55;
// The weights add up to 100, so a roll of 0 to 99 always lands in a tier. Each weight belongs to
// the percentage at the same index below.
constexpr int32_t kReliefTiers[] = {84, 12, 4, 0};
constexpr int32_t kReliefPercents[] = {10, 50, 100, 0};

}  // namespace

// Lays the odds out as the chance at 0, four tier weights at 1 to 4 and their percentages at 5 to
// 8. A buffer shorter than 9 receives just the chance; the result is the number of values written.
int32_t CTable::GetLossReliefOdds(int32_t* odds, int32_t count) {
    if (odds == nullptr || count <= 0) {
        return 0;
    }
    odds[0] = kReliefChance;
    if (count < 9) {
        return 1;
    }
    std::copy(std::begin(kReliefTiers), std::end(kReliefTiers), odds + 1);
    std::copy(std::begin(kReliefPercents), std::end(kReliefPercents), odds + 5);
    return 9;
}

int32_t CTable::CalcLossRelief(int32_t loss) {
    if (loss >= 0) {
        return loss;
    }
    int32_t odds[9] = {};
    GetLossReliefOdds(odds, 9);
    // Rolls up to and including odds[0] go on to the tiers; with 55, a roll of 56 or more leaves
    // the loss as it is.
    if (NextTableRandom() % 100 > odds[0]) {
        return loss;
    }
    const int32_t roll = NextTableRandom() % 100;
    int32_t percent = 0;
    int32_t bound = 0;
    for (int32_t tier = 0; tier < 4; ++tier) {
        // The bounds grow to 84, 96 and 100, so a roll of 90 passes the first tier and takes 50
        // percent from the second.
        bound += odds[1 + tier];
        if (roll < bound) {
            percent = odds[5 + tier];
            break;
        }
    }
    const int64_t relief = -static_cast<int64_t>(loss) * percent / 100;
    // At least 1 is given back. At 10 percent a loss of -30 becomes -27, while -5 has a relief of
    // 0 and becomes -4.
    return SaturateToInt32(relief < 2 ? static_cast<int64_t>(loss) + 1 : loss + relief);
}

void CTable::ApplyLossRelief(int32_t*, int32_t, int32_t* changes) {
    // Cleared even when changes is null, so FillLossRelief cannot report amounts from an earlier
    // call.
    std::fill(std::begin(m_lossReliefs), std::end(m_lossReliefs), 0);
    if (changes == nullptr) {
        return;
    }
    // Seeded once for the whole table; the chairs then draw from one sequence in chair order.
    SeedTableRandom(TableTick());
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (!IsSeatedOnline(c) || (m_chairPlayers[c]->userFlags & kUserFlagLossRelief) == 0 ||
            changes[c] >= 0) {
            continue;
        }
        const int32_t relieved = CalcLossRelief(changes[c]);
        m_lossReliefs[c] = SaturateToInt32(static_cast<int64_t>(relieved) - changes[c]);
        changes[c] = relieved;
    }
}

// Reports what the last ApplyLossRelief stored, packed without gaps for skipped chairs. Each array
// given needs room for m_chairCount entries. The result tells whether anything was listed, not how
// many.
int32_t CTable::FillLossRelief(int32_t* ids, int32_t* amounts) {
    int32_t listed = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        const TableUser* player = m_chairPlayers[c];
        if (player == nullptr || (player->userFlags & kUserFlagLossRelief) == 0 ||
            m_lossReliefs[c] <= 0) {
            continue;
        }
        if (ids != nullptr) {
            ids[listed] = player->userId;
        }
        if (amounts != nullptr) {
            amounts[listed] = m_lossReliefs[c];
        }
        ++listed;
    }
    return listed > 0 ? 1 : 0;
}

std::string CTable::GetSeatName(int32_t chair) {
    static const char* const kSeats[] = {"【甲】", "【乙】", "【丙】", "【丁】",
                                         "【戊】", "【己】", "【庚】", "【辛】"};
    std::string name = "游戏玩家";
    // A chair outside the range gets the general name without a seat mark.
    if (chair >= 0 && chair < kMaxChairs) {
        name += kSeats[chair];
    }
    return name;
}
