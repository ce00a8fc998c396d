// Seeds for fuzz_replay: game and match files of no, one and several
// events, one of them with a snapshot offset.
#include <cstdio>
#include <string>
#include <vector>

#include "comm/LittleEndian.h"
#include "gameframe/ReplayFormat.h"

namespace {

// Builds replay files in memory for the game and match layouts, three of each, then adds a variant
// with a snapshot offset and writes all seven out. Records supplies the block passed along with
// the header fields: one table record followed by one record per player, zeroed except for the
// player count.
std::string Records(const replay::HeaderLayout& layout, int32_t players) {
    std::string records(size_t(layout.tableRecordSize + players * layout.playerRecordSize), '\0');
    WriteU32Le(reinterpret_cast<uint8_t*>(records.data()) + layout.playerCountOffset,
               uint32_t(players));
    return records;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    replay::HeaderFields fields;
    // These match the "dume" and 3 that the application in fuzz_replay is constructed with.
    fields.gameCode = "dume";
    fields.major = 3;
    std::vector<std::string> files;
    for (const replay::HeaderLayout* layout : {&replay::kGameLayout, &replay::kMatchLayout}) {
        files.push_back(replay::BuildReplayFile(*layout, fields, Records(*layout, 3), {}));
        files.push_back(
            replay::BuildReplayFile(*layout, fields, Records(*layout, 2), {{0, 211040, "start"}}));
        // The richest case: two events share time 10, one of them with empty data, so stepping and
        // seeking by time meet both a tie and a zero length.
        files.push_back(replay::BuildReplayFile(*layout, fields, Records(*layout, 3),
                                                {{0, 211040, std::string(40, 's')},
                                                 {10, 221170, "t"},
                                                 {10, 223100, ""},
                                                 {5000, 229500, "msg"},
                                                 {9000, 211080, "over"}}));
    }
    // A copy of the last file built, the five-event match replay, so the plain one stays among the
    // seeds. The offset written is the header size plus one table record.
    std::string snapshot = files.back();
    WriteU32Le(reinterpret_cast<uint8_t*>(snapshot.data()) + replay::kMatchLayout.snapshotOffset,
               uint32_t(replay::kMatchLayout.size + replay::kMatchLayout.tableRecordSize));
    files.push_back(snapshot);
    for (size_t n = 0; n < files.size(); ++n) {
        const std::string path = std::string(argv[1]) + "/seed_" + std::to_string(n);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(files[n].data(), 1, files[n].size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
