/*
 * Plays seeded hands in an in-process room until one settles, then packs what one chair was told
 * into a replay file. MakeHandReplay walks the seeds and gives each to PlayOne, which steps the
 * room and fills the event list. Records builds the table and player records from the same
 * settings the hand was played with, and BuildReplayFile joins both under a header.
 */
#include "tools/replay-maker/HandReplay.h"

#include <cstdint>
#include <vector>

#include "gameframe/ReplayFormat.h"
#include "qoFrameNT/GameRecords.h"
#include "table/common/dume/DumeVersion.h"
#include "tools/tableroom/DumeRoom.h"

namespace {

constexpr int32_t kChairs = 3;
constexpr int32_t kFirstUserId = 1001;  // the room's users, chair by chair
// The room's option word A: a silver room (bit 2, as the table record's
// silver flag says) where bombs beat any unit (bit 3).
constexpr uint32_t kSilverRoomOption = 0x4;
constexpr uint32_t kBombOption = 0x8;
constexpr uint32_t kSeedTries = 100;

// The table record comes first, then the players in chair order, appended as raw bytes with
// nothing between them.
std::string Records(const DumeRoomSettings& settings) {
    replay::GameTableFields table;
    table.roomId = settings.roomId;
    table.tableNo = settings.tableNo;
    table.playerCount = kChairs;
    table.optionsA = kSilverRoomOption | kBombOption;
    table.silverRoom = 1;
    table.baseSilver = settings.stakeBase;
    const auto t = replay::BuildGameTableRecord(table);
    std::string records(t.begin(), t.end());
    const char* names[kChairs] = {"东家", "南家", "西家"};
    for (int32_t chair = 0; chair < kChairs; ++chair) {
        _tagUSER_DATA user;
        user.SetI32(0, kFirstUserId + chair);
        user.SetText(20, kUserNameWidth, names[chair]);
        user.SetText(52, kRemarkWidth, "录像");
        user.SetText(88, kLevelTextWidth, "新手");
        user.SetI32(76, chair + 1);  // a character of the skin's
        user.SetI32(80, settings.initialDeposit);
        user.SetI32(144, chair);
        const auto p = replay::BuildGamePlayerRecord(user);
        records.append(p.begin(), p.end());
    }
    return records;
}

// The hand of one seed, or nothing when it ended unsettled.
bool PlayOne(const HandReplayOptions& options, uint32_t seed, const DumeRoomSettings& settings,
             std::vector<replay::RecordedEvent>& events) {
    DumeRoom room(settings, seed);
    events.clear();
    // Event times are kept relative to this reading: a notification taken when the clock has moved
    // on by 1400 is stored with 1400.
    const uint32_t start = room.Clock()->Tick();
    auto take = [&] {
        for (const RoomNotification& n : room.TakeNotifications()) {
            if (n.chair == kEveryChair || n.chair == options.chair) {
                events.push_back({room.Clock()->Tick() - start, uint32_t(n.id),
                                  std::string(n.bytes.begin(), n.bytes.end())});
            }
        }
    };
    if (!room.StartHand()) {
        return false;
    }
    // Drained before the first step, so that what StartHand queued is not stamped with the time of
    // a later move.
    take();
    // The cap ends a hand that never stops running; whether it counts is still decided by the
    // finished flag below.
    for (int32_t steps = 0; room.HandRunning() && steps < 1000; ++steps) {
        if (!room.Step()) {
            break;
        }
        take();
    }
    return room.LastHand().finished;
}

}  // namespace

std::string MakeHandReplay(const HandReplayOptions& options) {
    if (options.chair < 0 || options.chair >= kChairs) {
        return {};
    }
    DumeRoomSettings settings;
    settings.recordFlags = 0;
    settings.msPerAction = options.msPerStep;
    std::vector<replay::RecordedEvent> events;
    // Counted apart from the seed, so the seeds near the top do not wrap.
    for (uint32_t tries = 0; tries < kSeedTries && options.seed + uint64_t(tries) <= UINT32_MAX;
         ++tries) {
        // Cannot wrap: from seed 4294967290 the loop runs for tries 0 to 5 and then ends.
        const uint32_t seed = options.seed + tries;
        if (!PlayOne(options, seed, settings, events)) {
            continue;
        }
        replay::HeaderFields fields;
        fields.gameCode = "dume";
        // Recorded by the dig-pit client.
        fields.major = kDumeClientMajorVersion;
        fields.minor = kDumeClientMinorVersion;
        // Same rule as in Records, so the header names one of the recorded players: chair 2 is
        // user 1003.
        fields.userId = kFirstUserId + options.chair;
        fields.chair = options.chair;
        // Fixed rather than read from the system clock, so the header does not change from run to
        // run.
        fields.start = {20261226, 200000};
        return replay::BuildReplayFile(replay::kGameLayout, fields, Records(settings), events);
    }
    return {};
}
