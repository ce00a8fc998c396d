// The rules of the running hand that the card-game scene follows on its
// turn clock: what each clock tick does, when automatic play takes a turn,
// when the automatic-play button may ask for it again, how the own turn
// answers a table it cannot beat, and how a throw is shown.
#pragma once

#include <cstdint>
#include <vector>

#include "table/CardUnits.h"

namespace skturn {

// Game-message codes.
inline constexpr uint32_t kMsgPlayerBack = 19840324;
inline constexpr uint32_t kMsgPresent = 19840325;
inline constexpr uint32_t kMsgClockExpired = 19840327;
inline constexpr uint32_t kMsgAutoPlayStart = 19840329;
inline constexpr uint32_t kMsgAutoPlayCancel = 19840330;
inline constexpr uint32_t kMsgShowCards = 19840337;

// What one tick of the turn clock does.
struct SkClockTick {
    bool countDown = false;      // the clock shows one second less
    bool ownTurnTick = false;    // automatic play counts the tick
    bool autoPlay = false;       // the first expired tick plays for the player
    bool reportExpired = false;  // the server hears the clock ran out
};
// A clock with time left counts down (and restarts the expired count); at 0
// the first expired tick plays and the 3rd, 13th, 23rd ... report; below 0
// nothing happens.
SkClockTick ClockTick(int32_t clockValue, int32_t& expiredTicks, bool autoPlayOn, bool looker);

// Automatic play's count of the own turn's ticks: true (and the count back
// at 0) when it reaches the limit.
bool CountOwnTurnTick(uint32_t& tickCount, uint32_t limit);

// The automatic-play button.
enum class SkAutoPlayRequest {
    kCancel,    // on: ask for it to be switched off
    kStart,     // off: ask for it
    kTooEarly,  // off, but cancelled less than 5 s ago: nothing is sent
};
inline constexpr uint32_t kAutoPlayRestartMs = 5000;
// `secondsLeft` is set for kTooEarly: (last cancel + 5000 - now) / 1000 + 1.
SkAutoPlayRequest AutoPlayButton(bool on, uint32_t lastCancel, uint32_t now, uint32_t& secondsLeft);

// The own turn against a table the hand cannot beat.
enum class SkNoBeat {
    kPassTip,    // the pass tip is shown
    kTimedPass,  // the turn passes by itself a second later
};
inline constexpr uint32_t kTimedPassMs = 1000;
// Three cards or fewer pass by themselves when fewer than the table's unit
// or facing a single of rank 15; otherwise the tip.
SkNoBeat PlanNoBeat(int32_t handCount, const _tagCARDS_UNIT& tableUnit);

// The timed pass of a turn: armed with the turn it belongs to, it passes
// only while that turn lasts. Every move of the turn disarms it.
class SkTimedPass {
public:
    // Arms the pass for turn `turn`, remembering its engine event.
    void Arm(uint32_t turn, uint64_t eventId = 0);
    // Forgets the pass; answers the engine event to stop (0 none).
    uint64_t Disarm();
    // Whether the pass event may pass now: armed for this very turn, the
    // own turn, and a unit on the table. Disarms it either way.
    bool Take(uint32_t turn, bool ownTurn, bool unitOnTable);
    bool Armed() const { return armed_; }

private:
    bool armed_ = false;
    uint32_t turn_ = 0;
    uint64_t eventId_ = 0;
};

// The straight kinds of another player's throw are shown highest card first
// unless the own sort mode is 4 or 6.
void OrderThrowForDisplay(_tagCARDS_UNIT& unit, int32_t sortMode);
// The sound of a thrown unit ("Snd_Throw", the bombs by size, four kings);
// null for a bomb of fewer than four cards.
const char* ThrowSoundName(int32_t type, int32_t count);

// The throw animation: each card starts 30 ms after the one before and
// covers its way in 130 ms worth of engine steps.
inline constexpr uint32_t kThrowCardDelayMs = 30;
int32_t ThrowMoveSteps(uint32_t minEventInterval);
double ThrowMoveSpeed(double fromX, double fromY, double toX, double toY, int32_t steps);

// The chairs whose thrown cards go when the clock moves from `current` back
// to `target`, stepping to the chair before each time: those stepped onto,
// the target last. At most one round of the table; a current chair outside
// the table walks nowhere but the target; none for a target outside it.
std::vector<int32_t> ChairsBackTo(int32_t current, int32_t target, int32_t chairCount);

}  // namespace skturn
