// The records a room sends on after a hand: the results header with one
// record per player, the result of a single leaving player, and the room's
// answer that settles a pending result.
#include <algorithm>
#include <cstring>

#include "table/Table.h"
#include "table/TableText.h"

namespace {

// Level names are 16-byte fields here, both in the result block and in the records.
constexpr int32_t kNameWords = 4;

// Without a map, or for a level it does not hold, the field becomes 16 zero bytes, so old text
// never stays in it.
void CopyLevelName(int32_t* out, const LevelNameMap* levelMap, int32_t level) {
    char name[kNameWords * 4] = {};
    if (levelMap != nullptr) {
        const auto found = levelMap->find(level);
        if (found != levelMap->end()) {
            CopyTextToField(name, found->second.c_str());
        }
    }
    std::memcpy(out, name, sizeof(name));
}

}  // namespace

// The words are copied, so the caller may reuse its block. A negative count stores an empty
// result, which ApplyResultReply then treats as nothing pending.
void CTable::SetPendingResult(const int32_t* block, int32_t words, int32_t chair) {
    m_pendingResult.assign(block, block + std::max(words, 0));
    m_pendingChair = chair;
}

// One player's record from the result block; room id and code are the header's.
void CTable::WritePlayerRecord(const int32_t* block, int32_t chair, int32_t* record,
                               bool withResultWords) {
    // The chair must be occupied, as the player is read without a null test; the callers choose
    // the chairs.
    const TableUser* player = m_chairPlayers[chair];
    int32_t seconds = 0;
    int32_t minutes = 0;
    CalcTimeCost(&seconds, &minutes);
    const int32_t change = block[kResultScoreChanges + chair];
    record[kPrUserId] = player->userId;
    record[kPrTableNo] = m_tableNo;
    record[kPrChair] = chair;
    record[kPrBaseScore] = block[kResultBaseScore];
    record[kPrBaseDeposit] = block[kResultBaseDeposit];
    record[kPrOldScore] = block[kResultOldScores + chair];
    record[kPrOldDeposit] = block[kResultOldDeposits + chair];
    record[kPrMinutes] = minutes;
    record[kPrSeconds] = seconds;
    record[kPrOne] = 1;
    record[kPrZero] = 0;
    // Exactly one of win, loss and draw is 1, and the sign of the score change alone decides; the
    // deposit has no say. A change of -20 gives 0, 1, 0.
    record[kPrWin] = change > 0 ? 1 : 0;
    record[kPrLoss] = change < 0 ? 1 : 0;
    record[kPrDraw] = change == 0 ? 1 : 0;
    record[kPrScoreChange] = change;
    record[kPrDepositChange] = block[kResultDepositChanges + chair];
    record[kPrNewLevel] = block[kResultNewLevels + chair];
    // The names lie four words apart, so chair 2's name begins 8 words after the first one.
    std::copy_n(block + kResultLevelNames + chair * kNameWords, kNameWords, record + kPrLevelName);
    record[kPrCut] = block[kResultCuts + chair];
    // When these are not asked for, the two words keep whatever the caller's record held.
    if (withResultWords) {
        record[kPrResultWord1] = player->resultWord1;
        record[kPrResultWord2] = player->resultWord2;
    }
}

// This form covers the whole table: records lie at their chair's place and the header counts all
// chairs, while the return value counts the occupied ones. Four chairs with one empty give 4 in
// the header and 3 back.
int32_t CTable::FillResultsHeader(const int32_t* block, int32_t b, int32_t, int32_t code,
                                  int32_t* header, int32_t* records) {
    if (block == nullptr || header == nullptr || records == nullptr) {
        return 0;
    }
    header[kRhPlayerCount] = m_chairCount;
    header[kRhRoomId] = m_roomId;
    header[kRhCode] = code;
    header[kRhStartTick] = static_cast<int32_t>(m_gameStartTick);
    // Both conditions can hold together, which gives 3.
    header[kRhFlags] = (NoChairHasFlag4() ? 1 : 0) | (IsOverLimit(block) ? 2 : 0);
    // Room id and code go into the empty chairs' records too; their other words are not written
    // here.
    for (int32_t c = 0; c < m_chairCount; ++c) {
        records[c * kPlayerResultWords + kPrRoomId] = m_roomId;
        records[c * kPlayerResultWords + kPrCode] = code;
    }
    return FillPlayerResults(block, b, records);
}

int32_t CTable::FillPlayerResults(const int32_t* block, int32_t, int32_t* records) {
    int32_t written = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (m_chairPlayers[c] != nullptr) {
            WritePlayerRecord(block, c, records + c * kPlayerResultWords, true);
            ++written;
        }
    }
    return written;
}

// Unlike FillResultsHeader, this counts and writes only chairs that pass IsSeatedOnline, with
// their records packed from the front.
int32_t CTable::FillPresentResults(const int32_t* block, int32_t b, int32_t, int32_t code,
                                   int32_t* header, int32_t* records) {
    if (block == nullptr || header == nullptr || records == nullptr) {
        return 0;
    }
    int32_t present = 0;
    // It starts as true and one chair without the flag turns it off. With nobody present it would
    // stay true, hence the test for present > 0 in the header flags.
    bool allFlag4 = true;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (IsSeatedOnline(c)) {
            ++present;
            allFlag4 = allFlag4 && (m_chairUserFlags[c] & 0x4) != 0;
        }
    }
    header[kRhPlayerCount] = present;
    header[kRhRoomId] = m_roomId;
    header[kRhCode] = code;
    header[kRhStartTick] = static_cast<int32_t>(m_gameStartTick);
    header[kRhFlags] = (present > 0 && allFlag4 ? 1 : 0) | (m_resultFlags[0] != 0 ? 0x200 : 0);
    // The count above and FillPlayerResultRecords must use the same chair test, or these words
    // would land in other records than the ones filled next.
    for (int32_t i = 0; i < present; ++i) {
        records[i * kPlayerResultWords + kPrRoomId] = m_roomId;
        records[i * kPlayerResultWords + kPrCode] = code;
    }
    return FillPlayerResultRecords(block, b, records);
}

int32_t CTable::FillPlayerResultRecords(const int32_t* block, int32_t, int32_t* records) {
    int32_t written = 0;
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (IsSeatedOnline(c)) {
            // The place follows the number written, not the chair: with chairs 0 and 2 present,
            // chair 2 goes to the second record and only its chair word tells whose it is.
            WritePlayerRecord(block, c, records + written * kPlayerResultWords, false);
            ++written;
        }
    }
    return written;
}

// Only the playing minutes are added; score and deposit in the record are not applied.
void CTable::AddPlayerScore(const int32_t* record) {
    if (record == nullptr) {
        return;
    }
    const int32_t chair = record[kPrChair];
    // Both chair and user id must match, so a record is dropped when someone else has taken the
    // chair since.
    if (IsValidChair(chair) && m_chairPlayers[chair] != nullptr &&
        m_chairPlayers[chair]->userId == record[kPrUserId]) {
        TableUser* player = m_chairPlayers[chair];
        // The sum is made in 64 bits and then limited, so a very large total stops at the 32-bit
        // end instead of wrapping.
        player->playMinutes =
            SaturateToInt32(static_cast<int64_t>(player->playMinutes) + record[kPrMinutes]);
    }
}

// One record per chair of the table is read, so the array must have room for m_chairCount of them
// even when chairs are empty.
void CTable::AddPlayerScores(const int32_t* records) {
    for (int32_t c = 0; records != nullptr && c < m_chairCount; ++c) {
        AddPlayerScore(records + c * kPlayerResultWords);
    }
}

// Settles a player who leaves: works out the changes, applies them to the player unless keepFlag
// is set, and writes a leaver record that FillOneResult can turn into a room record.
int32_t CTable::FillPlayerResult(const LeaverResultRequest& request) {
    if (request.out == nullptr || !IsValidChair(request.chair) ||
        m_chairPlayers[request.chair] == nullptr) {
        return 0;
    }
    TableUser* player = m_chairPlayers[request.chair];
    int32_t* out = request.out;
    // Clearing everything first leaves the level name as zeros when it is skipped at the end.
    std::fill(out, out + kLeaverResultWords, 0);
    out[kLrUserId] = player->userId;
    out[kLrChair] = request.chair;
    out[kLrBoutIndex] = m_gameBoutIndex;
    out[kLrBaseScore] = m_baseScore;
    out[kLrBaseDeposit] = m_baseDeposit;
    // Score and deposit must be stored before the update further down, or the old values would
    // already contain the change.
    out[kLrOldScore] = player->score;
    out[kLrOldDeposit] = player->deposit;
    int32_t penalty = 0;
    int32_t scoreChange = 0;
    int32_t depositChange = 0;
    GetPenaltyValues(request.chair, &penalty, &scoreChange, &depositChange);
    int32_t cut = 0;
    if (IsDepositGame() && m_baseDeposit != 0) {
        // In the proportional mode the cut is worked out first, the change is clamped against what
        // remains, and then the cut is taken off: a clamped change of -50 with a cut of 5 becomes
        // -55. Otherwise the change is clamped against the full deposit and CalcFeeMode6 may
        // adjust change and cut.
        if (IsProportionalCutMode(m_stake.cutMode)) {
            int32_t remaining = 0;
            CalcCutMode7(player->deposit, &remaining, 0, &cut);
            ClampNonNegative(remaining, &depositChange);
            depositChange = SaturateToInt32(static_cast<int64_t>(depositChange) - cut);
        } else {
            ClampNonNegative(player->deposit, &depositChange);
            CalcFeeMode6(player->deposit, &depositChange, &cut);
        }
        CheckPairTotal(&depositChange, &cut);
    }
    // The level belongs to the score after the change, so the penalty must be known by now.
    int32_t level = CalcLevelValue(
        SaturateToInt32(static_cast<int64_t>(player->score) + scoreChange), m_levelScheme);
    // With keepFlag the player stays untouched and the record shows no changes and the present
    // level, but penalty and cut are still reported as worked out.
    if (request.keepFlag != 0) {
        scoreChange = 0;
        depositChange = 0;
        level = player->level;
    } else {
        player->score = SaturateToInt32(static_cast<int64_t>(player->score) + scoreChange);
        player->level = level;
        if (IsDepositGame()) {
            // The stored deposit never falls below 0, whatever the change: 30 with -50 ends at 0.
            player->deposit =
                std::max(0, SaturateToInt32(static_cast<int64_t>(player->deposit) + depositChange));
        }
    }
    out[kLrPenalty] = penalty;
    out[kLrScoreChange] = scoreChange;
    out[kLrDepositChange] = depositChange;
    out[kLrCut] = cut;
    out[kLrNewLevel] = level;
    if (!AnyChairHasType1()) {
        CopyLevelName(out + kLrLevelName, request.levelMap, level);
    }
    return 1;
}

int32_t CTable::FillOneResult(const int32_t* result, int32_t, int32_t, int32_t chair, int32_t code,
                              int32_t* header, int32_t* record) {
    if (result == nullptr || header == nullptr || record == nullptr) {
        return 0;
    }
    bool lowerFlag4 = false;
    for (int32_t c = 0; c < std::min(chair, m_chairCount); ++c) {
        lowerFlag4 = lowerFlag4 || (m_chairUserFlags[c] & 0x4) != 0;
    }
    header[kRhPlayerCount] = 1;
    header[kRhRoomId] = m_roomId;
    header[kRhCode] = code;
    header[kRhStartTick] = static_cast<int32_t>(m_gameStartTick);
    // The 0x100 bit is set in every header made here, whatever the chairs' flags are.
    header[kRhFlags] = (lowerFlag4 ? 1 : 0) | 0x100;
    int32_t seconds = 0;
    int32_t minutes = 0;
    CalcTimeCost(&seconds, &minutes);
    record[kPrUserId] = result[kLrUserId];
    record[kPrRoomId] = m_roomId;
    record[kPrTableNo] = m_tableNo;
    record[kPrChair] = result[kLrChair];
    record[kPrCode] = code;
    record[kPrBaseScore] = result[kLrBaseScore];
    record[kPrBaseDeposit] = result[kLrBaseDeposit];
    record[kPrOldScore] = result[kLrOldScore];
    record[kPrOldDeposit] = result[kLrOldDeposit];
    record[kPrMinutes] = minutes;
    record[kPrSeconds] = seconds;
    record[kPrOne] = 1;
    record[kPrZero] = 0;
    // A leaver is recorded as a loss even when the score change is 0. The win and draw words are
    // not written, so the caller should hand in a cleared record.
    record[kPrLoss] = 1;
    record[kPrScoreChange] = result[kLrScoreChange];
    record[kPrDepositChange] = result[kLrDepositChange];
    record[kPrNewLevel] = result[kLrNewLevel];
    std::copy_n(result + kLrLevelName, kNameWords, record + kPrLevelName);
    record[kPrCut] = result[kLrCut];
    return 1;
}

// Returns 0 only when no complete result is pending. A refused reply also returns 1 and leaves the
// pending block unchanged.
int32_t CTable::ApplyResultReply(const int32_t* reply, int32_t replyWords,
                                 const LevelNameMap& levelMap) {
    if (m_pendingResult.size() < static_cast<size_t>(kResultWords)) {
        return 0;
    }
    // The reply comes from outside: its count and length are checked before
    // any record is read.
    if (reply == nullptr || replyWords < kResultsHeaderWords || reply[0] != m_chairCount ||
        replyWords < kResultsHeaderWords + m_chairCount * kPlayerResultWords) {
        return 1;
    }
    int32_t* block = m_pendingResult.data();
    for (int32_t c = 0; c < m_chairCount; ++c) {
        // Records are taken by position, the first for chair 0 and so on; the chair word inside
        // them is not read.
        const int32_t* record = reply + kResultsHeaderWords + c * kPlayerResultWords;
        block[kResultOldScores + c] = record[kPrOldScore];
        block[kResultOldDeposits + c] = record[kPrOldDeposit];
        block[kResultScoreChanges + c] = record[kPrScoreChange];
        block[kResultDepositChanges + c] = record[kPrDepositChange];
        block[kResultNewLevels + c] = record[kPrNewLevel];
        block[kResultCuts + c] = record[kPrCut];
    }
    // The order matters: the reply's figures must be in the block before the players are updated
    // from it, and the levels are worked out before their names are filled in.
    UpdatePlayersAfterGame(block);
    // The bits are added to the word, so flags already set in the pending result survive.
    block[kResultFlagsWord] |= Stub44() | Stub45();
    FillEnterInfo(block, 0, m_pendingChair);
    CalcNewLevels(block + kResultOldScores, block + kResultScoreChanges, block + kResultNewLevels);
    FillLevelNames(block, 0, levelMap);
    return 1;
}
