/*
 * Decides what a running turn does on clock ticks, button presses and unbeatable tables, and works
 * out how a throw is ordered, moved and heard. The functions keep no state of their own: tick
 * counters come in by reference and belong to the caller, who must pass the same variable each
 * time. SkTimedPass is the exception, holding one pending pass between Arm and Take or Disarm.
 */
#include "gameframe/SkTurnRules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "comm/NumberHelpers.h"
#include "table/CardRules.h"

namespace skturn {

SkClockTick ClockTick(int32_t clockValue, int32_t& expiredTicks, bool autoPlayOn, bool looker) {
    SkClockTick tick;
    if (clockValue > 0) {
        expiredTicks = 0;
        tick.countDown = true;
        tick.ownTurnTick = autoPlayOn && !looker;
        return tick;
    }
    if (clockValue < 0) {
        return tick;
    }
    // Read before the increment below, so it holds for the first tick at 0 and fails until a tick
    // with time left resets the count.
    tick.autoPlay = expiredTicks == 0;
    // Stopping at INT32_MAX avoids signed overflow; that value ends in 7, so a count stuck there
    // reports nothing.
    if (expiredTicks < INT32_MAX) {
        ++expiredTicks;
    }
    tick.reportExpired = expiredTicks > 0 && expiredTicks % 10 == 3;
    return tick;
}

bool CountOwnTurnTick(uint32_t& tickCount, uint32_t limit) {
    ++tickCount;
    if (tickCount >= limit) {
        tickCount = 0;
        return true;
    }
    return false;
}

SkAutoPlayRequest AutoPlayButton(bool on, uint32_t lastCancel, uint32_t now,
                                 uint32_t& secondsLeft) {
    if (on) {
        return SkAutoPlayRequest::kCancel;
    }
    // A last cancel of 0 means there is no wait. The unsigned difference survives a wrap of the
    // clock. Cancelled at 10000 and pressed at 12500, the rest is 2500 ms, shown as 2500 / 1000 +
    // 1 = 3 seconds.
    if (lastCancel != 0 && now - lastCancel < kAutoPlayRestartMs) {
        secondsLeft = (lastCancel + kAutoPlayRestartMs - now) / 1000 + 1;
        return SkAutoPlayRequest::kTooEarly;
    }
    return SkAutoPlayRequest::kStart;
}

SkNoBeat PlanNoBeat(int32_t handCount, const _tagCARDS_UNIT& tableUnit) {
    if (handCount > 3) {
        return SkNoBeat::kPassTip;
    }
    // The empty-slot test must come before the rank lookup, which needs a real card id.
    const bool topSingle = tableUnit.nType == kCardSingle && tableUnit.nCards[0] != kNoCard &&
                           GetCardRank(tableUnit.nCards[0]) == 15;
    if (handCount < tableUnit.nCardCount || topSingle) {
        return SkNoBeat::kTimedPass;
    }
    return SkNoBeat::kPassTip;
}

void SkTimedPass::Arm(uint32_t turn, uint64_t eventId) {
    armed_ = true;
    turn_ = turn;
    eventId_ = eventId;
}

uint64_t SkTimedPass::Disarm() {
    // Read before the fields are cleared; a pass that is not armed gives 0, so a second call has
    // no event to hand back.
    const uint64_t eventId = armed_ ? eventId_ : 0;
    armed_ = false;
    eventId_ = 0;
    return eventId;
}

bool SkTimedPass::Take(uint32_t turn, bool ownTurn, bool unitOnTable) {
    // Compared before clearing, so an event left over from an earlier turn fails here even when
    // the other conditions hold.
    const bool live = armed_ && turn == turn_;
    armed_ = false;
    eventId_ = 0;
    return live && ownTurn && unitOnTable;
}

void OrderThrowForDisplay(_tagCARDS_UNIT& unit, int32_t sortMode) {
    const int32_t straightKinds =
        kCardStraight | kCardPairStraight | kCardThreeStraight | kCardThreePairStraight;
    if ((unit.nType & straightKinds) == 0 || unit.nType == 0 || sortMode == 4 || sortMode == 6) {
        return;
    }
    const int32_t count = std::clamp(unit.nCardCount, 0, kUnitCardSlots);
    std::vector<int32_t> keys(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = unit.nCards[i];
        // Value decides first and suit breaks ties: value 13 with suit 3 gives 133, below value 14
        // with suit 2 at 142. INT32_MIN sends empty slots to the end.
        keys[size_t(i)] = id == kNoCard ? INT32_MIN : GetCardValue(id, 0) * 10 + GetCardSuit(id);
    }
    SortDescendingWithPayload(unit.nCards, keys.data(), count);
}

const char* ThrowSoundName(int32_t type, int32_t count) {
    if (type == kCardBomb) {
        if (count >= 7) {
            return "Snd_Bomb78";
        }
        switch (count) {
            case 4:
                return "Snd_Bomb4";
            case 5:
                return "Snd_Bomb5";
            case 6:
                return "Snd_Bomb6";
            default:
                return nullptr;
        }
    }
    if (type == kCardFourJokers) {
        return "Snd_4King";
    }
    return "Snd_Throw";
}

int32_t ThrowMoveSteps(uint32_t minEventInterval) {
    const uint32_t interval = minEventInterval == 0 ? 1 : minEventInterval;
    // An interval of 16 ms gives 130 / 16 = 8 steps; one above 130 ms would give 0 and is raised
    // to 1.
    return std::max<int32_t>(1, int32_t(130 / interval));
}

double ThrowMoveSpeed(double fromX, double fromY, double toX, double toY, int32_t steps) {
    // Distance per step: 300 across and 400 down in 8 steps is 500 / 8 = 62.5.
    return std::hypot(toX - fromX, toY - fromY) / double(std::max(steps, 1));
}

std::vector<int32_t> ChairsBackTo(int32_t current, int32_t target, int32_t chairCount) {
    constexpr int32_t kMaxChairs = 8;
    const int32_t n = std::min(chairCount, kMaxChairs);
    std::vector<int32_t> chairs;
    if (target < 0 || target >= n) {
        return chairs;
    }
    if (current < 0 || current >= n) {
        chairs.push_back(target);
        return chairs;
    }
    int32_t chair = current;
    for (int32_t step = 0; step < n; ++step) {
        // Adding n keeps the remainder from going negative: with four chairs, 0 steps to 3. The
        // target is tested after the step, so from 1 to 3 the result is 0, 3, while from 1 to 1 it
        // is the whole round 0, 3, 2, 1.
        chair = (chair + n - 1) % n;
        chairs.push_back(chair);
        if (chair == target) {
            break;
        }
    }
    return chairs;
}

}  // namespace skturn
