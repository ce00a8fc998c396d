// The command line of dume-sim: --seed N --hands M [--json].
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct SimOptions {
    uint32_t seed = 0;
    int64_t hands = 0;
    bool json = false;
};

inline constexpr const char* kSimUsage = "usage: dume-sim --seed N --hands M [--json]";

// Nothing for a command line that is not exactly the options above with
// whole numbers (seed 0-4294967295, hands 1-100000000).
std::optional<SimOptions> ParseSimOptions(int argc, const char* const* argv);
