#include "tools/dume-sim/SimOptions.h"

#include <charconv>
#include <cstring>

namespace {

template <class T>
bool ParseNumber(const char* text, T minimum, T maximum, T& out) {
    const char* end = text + std::strlen(text);
    T value{};
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || text == end || value < minimum || value > maximum) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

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
    if (!haveSeed || !haveHands) {
        return std::nullopt;
    }
    return options;
}
