#include "tools/replay-maker/HandReplay.h"

#include <vector>

#include "gameframe/ReplayFormat.h"
#include "platform/Version.h"
#include "qoFrameNT/GameRecords.h"
#include "tools/tableroom/DumeRoom.h"

namespace {

constexpr int32_t kChairs = 3;
constexpr int32_t kFirstUserId = 1001;  // the room's users, chair by chair
constexpr uint32_t kBombOption = 0x8;   // the room's option word A: bombs beat any unit

std::string Records(const DumeRoomSettings& settings) {
    replay::GameTableFields table;
    table.roomId = settings.roomId;
    table.tableNo = settings.tableNo;
    table.playerCount = kChairs;
    table.optionsA = kBombOption;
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
    take();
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
    for (uint32_t seed = options.seed; seed < options.seed + 100; ++seed) {
        if (!PlayOne(options, seed, settings, events)) {
            continue;
        }
        replay::HeaderFields fields;
        fields.gameCode = "dume";
        // Recorded by a client of this build.
        fields.major = plat::GetProgramVersion().major;
        fields.minor = plat::GetProgramVersion().minor;
        fields.userId = kFirstUserId + options.chair;
        fields.chair = options.chair;
        fields.start = {20261226, 200000};
        return replay::BuildReplayFile(replay::kGameLayout, fields, Records(settings), events);
    }
    return {};
}
