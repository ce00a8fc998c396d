/*
 * Turns the argument list into ServerOptions, walking it from left to right. Two match flags stand
 * alone; every other option takes the argument after it as its value, which is range-checked
 * before the walk goes on. Values are stored as they are read, so a repeated option overrides the
 * earlier one (closed rooms add up instead), and a failed parse can leave `options` partly
 * changed.
 */
#include "tools/dume-server/ServerOptions.h"

#include <charconv>
#include <climits>

const char kServerUsage[] =
    "usage: dume-server [--settings FILE] [--port P] [--seed N] [--bot-wait-ms T] [--bot-think-ms "
    "T]\n"
    "                   [--bot-chat-ms T] [--turn-seconds S] [--log FILE] [--room-silver MIN:MAX]\n"
    "                   [--safe-box-silver N] [--safe-box-password DIGITS]\n"
    "                   [--daily-take-limit N] [--monthly-take-limit N] [--gift-silver N]\n"
    "                   [--closed-safe-box-room R]... [--activity-pages http://127.0.0.1:P]\n"
    "                   [--match [--match-players N] [--match-countdown S] [--match-rounds R]\n"
    "                            [--match-hands H] [--match-sign-up-on-enter]]\n";

namespace {

// Accepts plain decimal digits only: from_chars takes no blanks or plus sign, and none but signed
// types may carry a minus. The end check refuses "12x", and a number beyond 64 bits fails by its
// status. The cast comes after the range test, so `highest` must fit Number or the value would be
// cut. On failure `value` is unchanged.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value, uint64_t lowest, uint64_t highest) {
    uint64_t parsed = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || status != std::errc() || end != text.data() + text.size() ||
        parsed < lowest || parsed > highest) {
        return false;
    }
    value = static_cast<Number>(parsed);
    return true;
}

// "MIN:MAX", each 0 (no limit) to 2147483647; a maximum below the minimum
// is refused.
bool ParseSilverLimits(const std::string& text, int32_t& minimum, int32_t& maximum) {
    // "1000:5000" sets both limits and "1000:0" only a minimum. A second colon falls into the
    // maximum's text and fails there. The minimum may already be stored when the maximum is
    // refused.
    const size_t colon = text.find(':');
    if (colon == std::string::npos || !ParseNumber(text.substr(0, colon), minimum, 0, INT32_MAX) ||
        !ParseNumber(text.substr(colon + 1), maximum, 0, INT32_MAX)) {
        return false;
    }
    return maximum == 0 || maximum >= minimum;
}

// ExpectedPasswordNumber subtracts '0' from each character, so it relies on digits alone getting
// through here.
bool IsProtectionPassword(const std::string& text) {
    return text.size() >= 8 && text.size() <= 16 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// Safe-box amounts: up to 10^15 (beyond any 32-bit word, within 64 bits).
constexpr uint64_t kLargestAmount = 1000000000000000ull;

}  // namespace

bool ParseServerOptions(const std::vector<std::string>& args, ServerOptions& options,
                        std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Asking for sign-up on enter turns the match on as well. The |= keeps that flag set when
        // a plain --match follows it.
        if (name == "--match" || name == "--match-sign-up-on-enter") {
            options.match = true;
            options.matchSignUpOnEnter |= name == "--match-sign-up-on-enter";
            continue;
        }
        // A last argument without a value ends here before its name is looked up, so even an
        // unknown "--x" is reported as needing a value.
        if (i + 1 >= args.size()) {
            error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unexpected " + name;
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--log --match" logs to
        // a file named "--match".
        const std::string& value = args[++i];
        bool ok = true;
        if (name == "--settings") {
            options.settingsPath = value;
            ok = !value.empty();
        } else if (name == "--port") {
            ok = ParseNumber(value, options.port, 0, 65535);
        } else if (name == "--seed") {
            ok = ParseNumber(value, options.seed, 0, UINT32_MAX);
        } else if (name == "--bot-wait-ms") {
            ok = ParseNumber(value, options.botWaitMs, 0, 3600000);
        } else if (name == "--bot-think-ms") {
            ok = ParseNumber(value, options.botThinkMs, 0, 60000);
        } else if (name == "--bot-chat-ms") {
            ok = ParseNumber(value, options.botChatMs, 0, 3600000);
        } else if (name == "--turn-seconds") {
            ok = ParseNumber(value, options.turnSeconds, 1, 999);
        } else if (name == "--match-players") {
            // Tables seat three, so 8 is within the range but refused (8 % 3 = 2), while 9 passes.
            ok = ParseNumber(value, options.matchPlayers, 3, 99) && options.matchPlayers % 3 == 0;
        } else if (name == "--match-countdown") {
            ok = ParseNumber(value, options.matchCountdown, 1, 86400);
        } else if (name == "--match-rounds") {
            ok = ParseNumber(value, options.matchRounds, 1, 9);
        } else if (name == "--match-hands") {
            ok = ParseNumber(value, options.matchHands, 1, 20);
        } else if (name == "--room-silver") {
            ok = ParseSilverLimits(value, options.minimumSilver, options.maximumSilver);
        } else if (name == "--safe-box-silver") {
            ok = ParseNumber(value, options.safeBox.openingBalance, 0, kLargestAmount);
        } else if (name == "--safe-box-password") {
            options.safeBox.password = value;
            ok = IsProtectionPassword(value);
            // Returns at once, because the shared message at the loop's end would print the
            // password.
            if (!ok) {
                // The value itself is not repeated.
                error = "--safe-box-password needs 8 to 16 digits";
                return false;
            }
        } else if (name == "--daily-take-limit") {
            ok = ParseNumber(value, options.safeBox.dailyTakeLimit, 0, kLargestAmount);
        } else if (name == "--monthly-take-limit") {
            ok = ParseNumber(value, options.safeBox.monthlyTakeLimit, 0, kLargestAmount);
        } else if (name == "--gift-silver") {
            ok = ParseNumber(value, options.safeBox.giftSilver, 0, INT32_MAX);
        } else if (name == "--closed-safe-box-room") {
            int32_t room = 0;
            ok = ParseNumber(value, room, 0, INT32_MAX);
            options.safeBox.closedRooms.push_back(room);
        } else if (name == "--activity-pages") {
            // The page host's base, to which the pages' own paths are added.
            options.activityPagesBase = value;
            ok = value.rfind("http://", 0) == 0 && value.size() > 7 &&
                 value.find_first_of("/?#|! ", 7) == std::string::npos;
        } else if (name == "--log") {
            options.logPath = value;
            ok = !value.empty();
        } else {
            error = "unknown option " + name;
            return false;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return false;
        }
    }
    return true;
}
