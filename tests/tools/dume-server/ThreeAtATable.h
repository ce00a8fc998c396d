// The set-up of the tests that play hands at one table: the server's
// options (a fixed deal, bots that wait long unless told otherwise) and
// three scripted clients entered at table 1, each with its player.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/tools/dume-server/ScriptedPlayer.h"
#include "tests/tools/dume-server/ServerRunner.h"

inline constexpr uint32_t kHandWaitMs = 30000;

inline ServerOptions TableOptions(uint32_t botWaitMs = 600000, uint32_t seed = 7) {
    ServerOptions options;
    options.botWaitMs = botWaitMs;
    options.seed = seed;
    return options;
}

// Three clients at table 1, entered and ready to play.
struct ThreeAtATable {
    explicit ThreeAtATable(ServerRunner& server)
        : clients{ScriptedClient(server.Port(), 1001, 0), ScriptedClient(server.Port(), 1002, 1),
                  ScriptedClient(server.Port(), 1003, 2)},
          players{ScriptedPlayer(clients[0]), ScriptedPlayer(clients[1]),
                  ScriptedPlayer(clients[2])} {
        for (ScriptedClient& client : clients) {
            entered = client.Connect() && client.Enter().code == 210200 && entered;
        }
    }
    std::vector<ScriptedPlayer*> All() { return {&players[0], &players[1], &players[2]}; }
    // Plays until the last chair has its dealt cards.
    bool Dealt() {
        return PlayUntil(
            All(), [&] { return clients[2].Find(221170) != nullptr; }, kHandWaitMs);
    }

    bool entered = true;
    ScriptedClient clients[3];
    ScriptedPlayer players[3];
};
