/*
 * Walks the arguments once, left to right, and gives up with nullopt at the first that doesn't
 * fit: an unknown word, a repeated option, or --seed or --hands with no value after it.
 */
#include "tools/dume-sim/SimOptions.h"

#include "tools/tableroom/NumberArgument.h"

std::optional<SimOptions> ParseSimOptions(int argc, const char* const* argv) {
    SimOptions options;
    bool haveSeed = false;
    bool haveHands = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json" && !options.json) {
            options.json = true;
        } else if (arg == "--seed" && !haveSeed && i + 1 < argc) {
            haveSeed = ParseNumber<uint32_t>(argv[++i], 0, UINT32_MAX, options.seed);
            if (!haveSeed) {
                return std::nullopt;
            }
        } else if (arg == "--hands" && !haveHands && i + 1 < argc) {
            haveHands = ParseNumber<int64_t>(argv[++i], 1, 100000000, options.hands);
            if (!haveHands) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    // --json may be left out, these two may not: "--seed 7" alone gives nothing.
    if (!haveSeed || !haveHands) {
        return std::nullopt;
    }
    return options;
}
