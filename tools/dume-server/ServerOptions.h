// The command line of dume-server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table/common/dume/DumeVersion.h"
#include "tools/dume-server/ServerSafeBox.h"

struct ServerOptions {
    std::string settingsPath;    // empty: the built-in connection settings
    uint16_t port = 21250;       // the client's default game port; 0 picks a free one
    uint32_t seed = 1;           // of the deals
    uint32_t botWaitMs = 10000;  // how long a chair stays empty before a bot takes it
    int32_t turnSeconds = 20;    // seconds of a turn
    uint32_t botThinkMs = 0;     // a bot's pause before each move; 0 moves at once
    uint32_t botChatMs = 0;      // a bot's chat line at every such pause; 0 keeps them silent
    std::string logPath;         // empty: standard output
    // --match: the server runs one match (ServerMatch) instead of open tables.
    bool match = false;
    int32_t matchPlayers = 6;  // a multiple of 3, bots filling up
    int32_t matchCountdown = 20;
    int32_t matchRounds = 2;
    int32_t matchHands = 1;  // hands a table plays in each round
    bool matchSignUpOnEnter = false;
    SafeBoxSettings safeBox;
    // The silver a chair must carry to start a hand (0: no limit).
    int32_t minimumSilver = 0;
    int32_t maximumSilver = 0;
    // The local page host ("http://127.0.0.1:port") whose activity pages the
    // web configuration names; empty: no activity buttons.
    std::string activityPagesBase;
    // The version the server answers the version check with: the one the
    // dig-pit client carries, so the client is let in.
    int32_t majorVersion = kDumeClientMajorVersion;
    int32_t minorVersion = kDumeClientMinorVersion;
};

// False with the reason in `error` when the arguments are not usable.
bool ParseServerOptions(const std::vector<std::string>& args, ServerOptions& options,
                        std::string& error);

extern const char kServerUsage[];
