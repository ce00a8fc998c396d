/*
 * Turns a finished or partial hand log into one line of JSON, built by appending to a string.
 * HandLogJson() writes the keys in a fixed order, with AppendInts() for each list and
 * HandActionKindName() for the action words.
 */
#include "tools/tableroom/HandLog.h"

namespace {

// No trailing comma: 3 and 7 give [3,7], and a count of 0 gives [].
void AppendInts(std::string& out, const int32_t* values, size_t count) {
    out += '[';
    for (size_t i = 0; i < count; ++i) {
        if (i != 0) {
            out += ',';
        }
        out += std::to_string(values[i]);
    }
    out += ']';
}

}  // namespace

const char* HandActionKindName(HandActionKind kind) {
    switch (kind) {
        case HandActionKind::kThrow:
            return "throw";
        case HandActionKind::kPass:
            return "pass";
        case HandActionKind::kBid:
            return "bid";
        case HandActionKind::kDig:
            return "dig";
        case HandActionKind::kDouble:
            return "double";
    }
    // Reached only by a value outside the enum.
    return "pass";
}

// Cuts, winner, record text and the automatic flag are left out. Nothing is escaped, since the
// strings written are fixed words.
std::string HandLogJson(const HandLog& log) {
    std::string out = "{\"hand\":" + std::to_string(log.hand) + ",\"deal\":[";
    for (int32_t c = 0; c < 3; ++c) {
        if (c != 0) {
            out += ',';
        }
        // The literal sizes here must match the arrays in HandLog.
        AppendInts(out, log.deal[c], 16);
    }
    out += "],\"bottom\":";
    AppendInts(out, log.bottom, 4);
    out += ",\"banker\":" + std::to_string(log.banker) + ",\"bid\":" + std::to_string(log.bid) +
           ",\"doubles\":";
    AppendInts(out, log.doubles, 3);
    out += ",\"actions\":[";
    for (size_t i = 0; i < log.actions.size(); ++i) {
        const HandAction& action = log.actions[i];
        if (i != 0) {
            out += ',';
        }
        out += "{\"chair\":" + std::to_string(action.chair) + ",\"kind\":\"" +
               HandActionKindName(action.kind) + "\",\"cards\":";
        // Actions other than throws have no cards and write an empty list.
        AppendInts(out, action.cards.data(), action.cards.size());
        out += ",\"type\":" + std::to_string(action.type) +
               ",\"value\":" + std::to_string(action.value) + '}';
    }
    out += "],\"scores\":";
    AppendInts(out, log.scores, 3);
    out += ",\"silver\":";
    AppendInts(out, log.silver, 3);
    out += '}';
    return out;
}
