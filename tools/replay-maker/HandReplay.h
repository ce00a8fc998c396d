// One seeded dig-pit hand of three bots in the in-process room, kept as the
// replay a client of one chair would have recorded: its table and players,
// then every notification that chair received, timed by the room's clock.
// The client's own feed keeps fewer ids (the game handles the phases'
// notifications itself); a fixture keeps them all, so the hand plays back
// from the deal through the bids to the last throw.
#pragma once

#include <cstdint>
#include <string>

struct HandReplayOptions {
    uint32_t seed = 1;
    uint32_t msPerStep = 700;  // how far the room's clock moves per move
    int32_t chair = 0;         // the recording chair
};

// The whole file; empty when none of the 100 seeds from `seed` on (none
// past the largest) gave a settled hand.
std::string MakeHandReplay(const HandReplayOptions& options);
