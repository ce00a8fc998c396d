/*
 * Turns the command line into MakerOptions, or into nullopt at the first argument it cannot
 * accept. The output path comes first and the rest is read strictly in pairs of name and value,
 * with the defaults of HandReplayOptions standing for options not given.
 */
#include "tools/replay-maker/MakerOptions.h"

#include <cstdint>
#include <cstring>

#include "tools/tableroom/NumberArgument.h"

const char kMakerUsage[] =
    "usage: replay-maker OUT.zorep [--seed N] [--ms-per-step MS] [--chair C]\n"
    "  N 0..4294967295, MS 0..60000, C 0..2";

std::optional<MakerOptions> ParseMakerOptions(int argc, const char* const* argv) {
    // Refusing a leading "--" catches a forgotten path: "--seed 5" alone does not write to a file
    // called "--seed".
    if (argc < 2 || argv[1][0] == '\0' || std::strncmp(argv[1], "--", 2) == 0) {
        return std::nullopt;
    }
    MakerOptions options;
    options.outPath = argv[1];
    bool haveSeed = false, haveStep = false, haveChair = false;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        const char* name = argv[i];
        const char* value = argv[i + 1];
        // Stays false for an unknown name and for a repeated one, whose have flag is already set.
        bool ok = false;
        if (std::strcmp(name, "--seed") == 0 && !haveSeed) {
            ok = haveSeed = ParseNumber<uint32_t>(value, 0, UINT32_MAX, options.hand.seed);
        } else if (std::strcmp(name, "--ms-per-step") == 0 && !haveStep) {
            ok = haveStep = ParseNumber<uint32_t>(value, 0, 60000, options.hand.msPerStep);
        } else if (std::strcmp(name, "--chair") == 0 && !haveChair) {
            ok = haveChair = ParseNumber<int32_t>(value, 0, 2, options.hand.chair);
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    return options;
}
