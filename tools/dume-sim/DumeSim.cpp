// dume-sim: three bots play M seeded dig-pit hands in an in-process room;
// each hand is printed as text or, with --json, as one JSON object a line.
#include <cstdio>
#include <string>

#include "table/CardRules.h"
#include "tools/dume-sim/SimOptions.h"
#include "tools/tableroom/DumeRoom.h"

namespace {

std::string CardText(const int32_t* ids, size_t count) {
    return CardsToText(ids, static_cast<int32_t>(count));
}

void PrintText(const HandLog& log) {
    std::printf("hand %d: banker %d, bid %d, doubles %d %d %d\n", log.hand, log.banker, log.bid,
                log.doubles[0], log.doubles[1], log.doubles[2]);
    for (int32_t c = 0; c < 3; ++c) {
        std::printf("  deal %d: %s\n", c, CardText(log.deal[c], 16).c_str());
    }
    std::printf("  bottom: %s\n", CardText(log.bottom, 4).c_str());
    for (const HandAction& action : log.actions) {
        std::printf("  %d %s", action.chair, HandActionKindName(action.kind));
        if (action.kind == HandActionKind::kThrow) {
            std::printf(" %s type 0x%x value %d",
                        CardText(action.cards.data(), action.cards.size()).c_str(), action.type,
                        action.value);
        } else if (action.kind != HandActionKind::kPass) {
            std::printf(" %d", action.value);
        }
        std::printf("\n");
    }
    std::printf("  scores %d %d %d, silver %d %d %d\n", log.scores[0], log.scores[1], log.scores[2],
                log.silver[0], log.silver[1], log.silver[2]);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<SimOptions> options = ParseSimOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "%s\n", kSimUsage);
        return 2;
    }
    DumeRoomSettings settings;
    settings.recordFlags = 0;  // the sim prints hands; it keeps no record lines
    DumeRoom room(settings, options->seed);
    int32_t unsettledInARow = 0;
    for (int64_t played = 0; played < options->hands;) {
        int32_t refusal = 0;
        const HandLog* log = room.PlayHand(&refusal);
        if (log == nullptr) {
            // A hand no chair could own ends unsettled and is not counted.
            if (refusal == 0 && ++unsettledInARow < 100) {
                continue;
            }
            std::fprintf(stderr, "dume-sim: the table refused to start a hand (%d)\n", refusal);
            return 1;
        }
        unsettledInARow = 0;
        if (options->json) {
            std::printf("%s\n", HandLogJson(*log).c_str());
        } else {
            PrintText(*log);
        }
        ++played;
    }
    return 0;
}
