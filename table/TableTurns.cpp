// The life of a hand on CTable: admission, banker and first chair, the turn
// with its time limit, time-outs, the start countdown, bouts and laps.
// Ticks are compared as unsigned differences, so the 32-bit wrap is harmless.
#include <algorithm>

#include "comm/RandomId.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "table/Table.h"
#include "table/TableClock.h"

namespace {

constexpr uint32_t kStuckMarginMs = 10000;
constexpr uint32_t kIdleStuckMs = 120000;
constexpr uint32_t kStaleStatusMs = 60000;
constexpr int kAdmitLeaveGrace = 5;  // start admission word enabling the leave grace
constexpr int32_t kMaxTotalBouts = 10000;
constexpr int32_t kDefaultKickTime = 120;

uint32_t SinceTick(uint32_t tick) {
    return TickSpan(tick, TableTick());
}

// seconds x 1000 as a span; negative seconds count as none.
uint64_t SecondsToMs(int32_t seconds) {
    // Widened before multiplying: 5,000,000 seconds is 5,000,000,000 ms, more than 32 bits hold.
    return seconds > 0 ? static_cast<uint64_t>(seconds) * 1000u : 0u;
}

}  // namespace

// ---------------------------------------------------------------- admission

// The refusal of a start: the code, with the chair it concerns when there is one.
int32_t CTable::RefuseStart(int32_t* outChair, int32_t code, int32_t chair) {
    // A refusal that concerns no single chair passes -1, and the caller's word then keeps its old
    // value.
    if (outChair != nullptr && chair >= 0) {
        *outChair = chair;
    }
    return code;
}

// Who must be present, and the admission flags over every chair or over the
// seated ones. 0 when admitted so far.
int32_t CTable::CheckStartPresence(int32_t* outChair, int32_t minimumPresent) {
    // When this is true, one empty chair refuses the start. Otherwise empty chairs are allowed, as
    // long as minimumPresent seated players carry the present flag.
    const bool everyChairCounts = !IsRankedGame() || AnyChairHasType2();
    if (everyChairCounts) {
        for (int32_t c = 0; c < m_chairCount; ++c) {
            if (m_chairPlayers[c] == nullptr) {
                return RefuseStart(outChair, kStartRefusedChairs, c);
            }
        }
    } else {
        int32_t present = 0;
        for (int32_t c = 0; c < m_chairCount; ++c) {
            present += m_chairPlayers[c] != nullptr && (m_chairFlags[c] & kChairPresent) != 0;
        }
        if (present < minimumPresent) {
            return RefuseStart(outChair, kStartRefusedChairs, -1);
        }
    }
    const bool seatedOnly = !everyChairCounts;
    // Word 1 of these decides later in CheckStartGame whether deposits are checked. IsInLeaveGrace
    // reads word 5, which is not set here.
    m_startAdmission[0] = AllChairsHaveUserFlag(0x2, seatedOnly) ? 1 : 0;
    m_startAdmission[1] = AllChairsHaveUserFlag(0x4, seatedOnly) ? 1 : 0;
    m_startAdmission[2] = AllChairsHaveUserFlag(0x4000, seatedOnly) ? 1 : 0;
    return 0;
}

// A seated, not offline player below the minimum deposit.
int32_t CTable::CheckStartDeposits(int32_t* outChair, int32_t minimumDeposit) {
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (IsSeatedOnline(c) && m_chairPlayers[c]->deposit < minimumDeposit) {
            return RefuseStart(outChair, kStartRefusedDeposit, c);
        }
    }
    return 0;
}

// Score bounds, then one more hand for every seated player, refused or not.
int32_t CTable::CheckStartScores(int32_t* outChair, int32_t minimumScore, int32_t maximumScore,
                                 int32_t maximumHands) {
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (!IsSeatedOnline(c)) {
            continue;
        }
        if (m_chairPlayers[c]->score < minimumScore) {
            return RefuseStart(outChair, kStartRefusedScoreLow, c);
        }
        if (m_chairPlayers[c]->score > maximumScore) {
            return RefuseStart(outChair, kStartRefusedScoreHigh, c);
        }
    }
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (m_chairPlayers[c] != nullptr) {
            ++m_chairPlayers[c]->handsPlayed;
        }
    }
    for (int32_t c = 0; c < m_chairCount; ++c) {
        // The count was raised just above, so this hand is included: with maximumHands 10, a
        // player at 9 goes to 10 and passes, one at 10 goes to 11 and is refused.
        if (IsSeatedOnline(c) && m_chairPlayers[c]->handsPlayed > maximumHands) {
            return RefuseStart(outChair, kStartRefusedHands, c);
        }
    }
    return 0;
}

// Runs the start as a chain of checks and returns 1 once the hand has begun. The helpers report a
// refusal as a non-zero code, since 0 is read as admitted. What earlier steps wrote stays after a
// later refusal, such as the stake settings, the stopped countdown and the offline marks.
int32_t CTable::CheckStartGame(int32_t* outChair, int32_t startTime, int32_t startArgument,
                               int32_t stakeBase, int32_t minimumDeposit, int32_t feePerHundred,
                               int32_t lossCap, int32_t feePercent, int32_t winLimit,
                               int32_t cutMode, int32_t cutAmount, int32_t stakeCap,
                               int32_t timeCostLimit, int32_t baseScoreArgument,
                               int32_t minimumScore, int32_t maximumScore, int32_t maximumHands,
                               int32_t maximumGameBoutIndex, int32_t minimumPresent,
                               int32_t proportionalRate, int32_t proportionalThreshold) {
    // 1, 2. Who must be present; the admission flags.
    if (const int32_t refused = CheckStartPresence(outChair, minimumPresent)) {
        return refused;
    }

    // 3. Stake settings; the countdown ends; presence of the chairs.
    m_stake = {stakeBase,        minimumDeposit,
               feePerHundred,    lossCap,
               feePercent,       winLimit,
               cutMode,          cutAmount,
               stakeCap,         timeCostLimit,
               minimumScore,     maximumScore,
               proportionalRate, proportionalThreshold};
    StopCountdown();
    // Goes before the deposit and score checks, because it renews the offline marks of the players
    // they look at.
    ResetPlayersForNewGame();

    // 4. A deposit game needs each present player to hold the minimum.
    if (m_startAdmission[1] != 0 && (m_gameFlags & kGameFlagFixedBaseDeposit) == 0) {
        // Without admission word 1, or with the fixed-base flag, m_baseDeposit keeps its former
        // value and no deposit is compared.
        m_baseDeposit = CalcBaseDeposit(stakeBase);
        if (const int32_t refused = CheckStartDeposits(outChair, minimumDeposit)) {
            return refused;
        }
    }

    // 5, 6. Score bounds and hands played.
    if (const int32_t refused =
            CheckStartScores(outChair, minimumScore, maximumScore, maximumHands)) {
        return refused;
    }

    // 7. Hands per table.
    if (m_gameBoutIndex >= maximumGameBoutIndex) {
        // The index is compared before it is raised, so a limit of 10 admits indexes 0 to 9, ten
        // hands in all.
        return RefuseStart(outChair, kStartRefusedBouts, -1);
    }

    // 8. Admitted.
    ++lap_bout_count;
    // Raised before the hand is set up, because GetBoutIndex and GetLapIndex below take the value
    // 1 as the sign of the first hand.
    ++m_gameBoutIndex;
    m_gameStartTick = TableTick();
    m_baseScore = GetBaseScore(baseScoreArgument);
    m_startArgument = startArgument;
    m_startTime = startTime;
    m_startTimeCopy = startTime;

    // 9. The hand begins.
    SnapshotDeposits(0);
    CreateGameData();
    NoOp28();
    // Must come before StartFromBanker, which gives the turn to the chair stored here.
    ChooseBanker();
    Stub26();
    SetPlaying();
    StartFromBanker();
    AssignSoloGroups();
    // Called for its side effect, the result being dropped: on the first hand it sets the bout
    // number to 1.
    GetBoutIndex();
    MakeRandomIdIfEmpty(m_gameIdText);

    // 10. Match hands.
    if (IsMatchTable() != 0) {
        // Also called for its effect: the first hand of a match puts the lap count at 1.
        GetLapIndex();
        MakeReplayFilePath();
    }
    return 1;
}

// Clears the offline mark of each seated player. Where empty chairs are allowed, it then marks
// again those without the present flag. The absence counter holds starts missed in a row: two
// missed and one attended give 1, 2, 0.
void CTable::ResetPlayersForNewGame() {
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (m_chairPlayers[c] != nullptr) {
            m_chairPlayers[c]->offline = 0;
        }
    }
    if (!IsRankedGame() || AnyChairHasType2()) {
        return;
    }
    for (int32_t c = 0; c < m_chairCount; ++c) {
        if (m_chairPlayers[c] == nullptr) {
            continue;
        }
        if ((m_chairFlags[c] & kChairPresent) != 0) {
            m_absenceCounters[c] = 0;
        } else {
            m_chairPlayers[c]->offline = 1;
            ++m_absenceCounters[c];
        }
    }
}

int32_t CTable::StartGame(TableUser* starter, int32_t b) {
    m_bankerChair = ChooseBankerChair(starter, b);
    Stub54();
    GetBoutNumber();
    m_starter = GetUserIdOf(starter);
    Reset(0);
    return 1;
}

// Differs from StartGame in one step: NextBout may close a finished lap first, where StartGame
// just reads the bout number.
int32_t CTable::StartGameEx(TableUser* starter, int32_t b) {
    m_bankerChair = ChooseBankerChair(starter, b);
    Stub54();
    NextBout();
    m_starter = GetUserIdOf(starter);
    Reset(0);
    return 1;
}

int32_t CTable::ChooseBanker() {
    m_bankerChair = ChooseFirstChair();
    return m_bankerChair;
}

int32_t CTable::ChooseFirstChair() {
    return RandomBelow(m_chairCount);
}

// Neither the starter nor the second argument influences this draw.
int32_t CTable::ChooseBankerChair(TableUser*, int32_t) {
    return RandomBelow(m_chairCount);
}

int32_t CTable::StartFromBanker() {
    SetCurrentChair(m_bankerChair);
    return m_currentChair;
}

// ---------------------------------------------------------------- turns

int32_t CTable::GetCurrentChair() {
    return m_currentChair;
}

// The turn that ends now is added to the thinking total of its chair.
void CTable::CountThinkingTime(uint32_t now) {
    // A start tick of 0 means that no turn has been timed yet, and chair -1 has no total to add
    // to.
    if (IsValidChair(m_currentChair) && m_turnStartTick != 0) {
        m_thinkingTotals[m_currentChair] += TickSpan(m_turnStartTick, now);
    }
}

int32_t CTable::SetCurrentChairTimed(int32_t chair, int32_t seconds) {
    if (!IsValidChair(chair)) {
        return -1;
    }
    const uint32_t now = TableTick();
    // Has to precede the assignments below, since it reads the outgoing chair and its start tick.
    CountThinkingTime(now);
    m_currentChair = chair;
    m_actionTick = now;
    m_turnStartTick = now;
    // IsChairTimeout measures from this tick. SetCurrentChair does not renew it.
    m_chairTurnTicks[chair] = now;
    // One second is added to the limit: 20 seconds become 21,000 ms, and zero or negative seconds
    // still leave 1,000 ms. Very large values stop at UINT32_MAX instead of wrapping to a short
    // limit.
    m_turnLimit =
        static_cast<uint32_t>(std::min<uint64_t>(SecondsToMs(seconds) + 1000u, UINT32_MAX));
    return chair;
}

int32_t CTable::SetCurrentChair(int32_t chair) {
    // Naming the current chair again leaves its clock running, whereas SetCurrentChairTimed
    // restarts the clock even for the same chair.
    if (chair == m_currentChair) {
        return chair;
    }
    // Here -1 is accepted and means that nobody has the turn. m_turnLimit is left alone, so the
    // new turn is judged by the limit set last.
    if (chair != -1 && !IsValidChair(chair)) {
        return -1;
    }
    const uint32_t now = TableTick();
    CountThinkingTime(now);
    m_currentChair = chair;
    m_actionTick = now;
    m_turnStartTick = now;
    return chair;
}

// Renews the tick that GetChairOrTimeout measures from, without restarting the turn itself.
uint32_t CTable::StampActionTime() {
    m_actionTick = TableTick();
    return m_actionTick;
}

int32_t CTable::GetPrevChair(int32_t chair) {
    // The chair count is added first because the remainder of a negative number is negative in
    // C++: with 4 chairs, chair 0 gives (0 + 4 - 1) % 4 = 3.
    return (chair + m_chairCount - 1) % m_chairCount;
}

int32_t CTable::GetNextChair(int32_t chair) {
    return (chair + 1) % m_chairCount;
}

// Not a plain read like GetBoutNumber: while the game index is 1, each call sets the bout number
// back to 1.
int32_t CTable::GetBoutIndex() {
    if (m_gameBoutIndex == 1) {
        m_boutNumber = 1;
    }
    return m_boutNumber;
}

int32_t CTable::GetBoutNumber() {
    return m_boutNumber;
}

bool CTable::IsBoutIndexZero() {
    return m_gameBoutIndex == 0;
}

// ---------------------------------------------------------------- time-outs

bool CTable::IsTurnTimeout() {
    return SinceTick(m_turnStartTick) >= m_turnLimit;
}

bool CTable::IsChairTimeout(int32_t chair) {
    if (!IsValidChair(chair)) {
        return false;
    }
    // The flag counts as a time-out whatever the clock says. The clock must pass the limit, while
    // IsTurnTimeout is already true on reaching it.
    return (m_chairFlags[chair] & kChairTimedOut) != 0 ||
           SinceTick(m_chairTurnTicks[chair]) > m_turnLimit;
}

bool CTable::IsTableStuck() {
    if (IsPlaying()) {
        // Computed in 64 bits so that doubling a large limit cannot wrap. A limit of 21,000 ms
        // makes the table stuck after 52,000 ms.
        return SinceTick(m_turnStartTick) >= 2ull * m_turnLimit + kStuckMarginMs;
    }
    return SinceTick(m_statusTick) > kIdleStuckMs;
}

bool CTable::IsStatusStale() {
    return m_roomSettings.words[kRoomWordStaleCheck] != 0 &&
           SinceTick(m_statusTick) > kStaleStatusMs;
}

int32_t CTable::GetChairOrTimeout(int32_t chair, int32_t seconds) {
    // The chair asked about stands while the last action is recent enough. With 20 seconds, chair
    // 0 to move and chair 2 asking, the answer is 2 at 20,000 ms and 0 at 20,001 ms.
    if (chair == m_currentChair || SinceTick(m_actionTick) <= SecondsToMs(seconds)) {
        return chair;
    }
    return m_currentChair;
}

bool CTable::IsInLeaveGrace(int32_t chair, int32_t seconds) {
    // Applies only before the table's first hand. A leave tick of 0 means no leave is recorded,
    // and the chair is validated before it is used as an index.
    return !IsPlaying() && m_gameBoutIndex == 0 && m_startAdmission[kAdmitLeaveGrace] != 0 &&
           IsValidChair(chair) && m_leaveTicks[chair] != 0 &&
           SinceTick(m_leaveTicks[chair]) < SecondsToMs(seconds);
}

bool CTable::IsWithinSecondsOfStart(int32_t seconds) {
    // Zero or negative seconds never match.
    return seconds != 0 && SinceTick(m_gameStartTick) < SecondsToMs(seconds);
}

// ---------------------------------------------------------------- start countdown

bool CTable::IsCountingDown() {
    return CanStartGame() && IsCountdownEnabled() && m_countdownStart != 0;
}

int32_t CTable::StartCountdown(int32_t on, int32_t seconds) {
    if (!IsCountdownEnabled()) {
        return 0;
    }
    if (on != 0) {
        // A running countdown is not restarted, so repeated requests cannot prolong it. Stopping,
        // by contrast, returns 1 even when nothing was running.
        if (m_countdownStart != 0 || seconds <= 0) {
            return 0;
        }
        m_countdownSeconds = seconds;
        m_countdownStart = TableTick();
    } else {
        StopCountdown();
    }
    return 1;
}

int32_t CTable::GetCountdownSeconds() {
    return m_countdownSeconds;
}

int32_t CTable::GetCountdownLeft(uint32_t now) {
    if (!IsCountingDown()) {
        return 0;
    }
    // The first second counts as elapsed at once. A countdown of 10 gives 9 at 300 ms, 1 at 9,500
    // ms and 2 from 10,000 ms on, so 0 is left to mean that no countdown is running.
    const int64_t elapsed = std::max<int64_t>(TickSpan(m_countdownStart, now) / 1000, 1);
    const int64_t left = m_countdownSeconds - elapsed;
    return left <= 0 ? 2 : static_cast<int32_t>(left);
}

void CTable::StopCountdown() {
    // A start tick of 0 is the mark of no countdown, which IsCountingDown and StartCountdown test.
    m_countdownStart = 0;
    m_countdownSeconds = 0;
}

// ---------------------------------------------------------------- between hands

bool CTable::CanStartGame() {
    if (IsHoldFlag() || IsPlaying()) {
        return false;
    }
    if (IsMatchTable() == 0) {
        return true;
    }
    // From here on the table is a match table. Waiting or confirming under rule bit 0 blocks the
    // start even when the match is over.
    if (IsMatchRuleBit0() && (IsWaiting() || IsConfirming())) {
        return false;
    }
    return IsMatchOver();
}

bool CTable::IsFreshTable() {
    return lap_bout_count == 0 && lap_count == 0 && m_gameBoutIndex == 0 &&
           m_extraMatchCounter == 0 && !IsHoldFlag() &&
           !(IsMatchRuleBit0() && (IsWaiting() || IsConfirming()));
}

// ---------------------------------------------------------------- bouts and laps

void CTable::SetTotalBouts(int32_t bouts) {
    // Treats the whole total as a single lap. With as_lap at 0, IsMatchOver compares the game
    // index with this total and ignores laps.
    bout_per_round = bouts;
    m_boutsPerLap = bouts;
    total_lap = 1;
    as_lap = 0;
}

void CTable::SetLaps(int32_t laps, int32_t boutsPerLap) {
    total_lap = laps;
    m_boutsPerLap = boutsPerLap;
    as_lap = 1;
    // Multiplied in 64 bits, then capped: 4 laps of 4 give 16, 200 laps of 100 give 10,000. The
    // cap does not shorten the laps, which are what IsMatchOver counts in lap mode.
    bout_per_round = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(laps) * boutsPerLap, kMaxTotalBouts));
}

int32_t CTable::IsLapMode() {
    return as_lap;
}

bool CTable::IsLapFinished() {
    return lap_bout_count >= m_boutsPerLap;
}

int32_t CTable::NextBout() {
    // A full lap is closed when the next bout starts, not when its last one ends. With 4 bouts per
    // lap, the count stays at 4 between hands, and IsMatchOver relies on that to see the final lap
    // finished.
    if (IsLapFinished()) {
        ++lap_count;
        lap_bout_count = 0;
    }
    return GetBoutNumber();
}

int32_t CTable::GetLapIndex() {
    if (m_gameBoutIndex == 1) {
        lap_count = 1;
    }
    return lap_count;
}

bool CTable::IsMatchOver() {
    if (m_voteResult == 1) {
        return true;
    }
    if (as_lap != 0) {
        // With 2 laps of 4, the match is over at lap 2 with 4 bouts counted, or at lap 3 if
        // NextBout has already moved on.
        return lap_count > total_lap || (lap_count == total_lap && IsLapFinished());
    }
    return m_gameBoutIndex >= bout_per_round;
}

// ---------------------------------------------------------------- kick time

std::string CTable::SoloIniPath() {
    const std::string program = plat::ProgramFileName();
    // The first four characters of the program's name pick the file: Abcdefg.exe reads
    // Abcdsvr.ini.
    return plat::JoinPath(plat::ProgramFolder(), program.substr(0, 4) + "svr.ini");
}

int32_t CTable::GetKickTime() {
    return plat::IniGetInt("SoloAlone", "KickTime", kDefaultKickTime, SoloIniPath());
}
