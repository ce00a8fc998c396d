// The command line of replay-maker: OUT.zorep [--seed N] [--ms-per-step MS]
// [--chair C], each option at most once.
#pragma once

#include <optional>
#include <string>

#include "tools/replay-maker/HandReplay.h"

struct MakerOptions {
    std::string outPath;
    HandReplayOptions hand;
};

extern const char kMakerUsage[];

// Empty when an argument is unknown, repeated, missing its value or out of
// range (a seed beyond 32 bits, a chair outside the table).
std::optional<MakerOptions> ParseMakerOptions(int argc, const char* const* argv);
