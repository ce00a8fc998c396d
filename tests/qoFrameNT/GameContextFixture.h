// A test application and the lobby's start data built field by field, shared
// by the framework's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "comm/LittleEndian.h"
#include "platform/Paths.h"
#include "qoFrameNT/GameWinApp.h"
#include "support/TempDir.h"

namespace fixture {

// Answers the framework's hooks from plain members and logs some of them in events, one string per
// call, so a test can check what was called and in which order.
class TestApp : public CSKGameWinApp {
public:
    TestApp() : CSKGameWinApp("dume", 21250, 3, 0) {}
    int32_t GetChairCount() override { return 3; }
    // capacity is an output: it receives the full array size, 1096 here and 3360 for the table
    // state. The pointer leads into this object, so it is valid only while the app lives.
    uint8_t* GetEnterTableBuffer(size_t& capacity) override {
        capacity = sizeof enterTable;
        return enterTable;
    }
    uint8_t* GetTableStateBuffer(size_t& capacity) override {
        capacity = sizeof tableState;
        return tableState;
    }
    // Names CGameWinApp directly, which passes over any override in CSKGameWinApp. Because the
    // base runs first, hooks it triggers are logged ahead of "idle".
    void OnEnterTableIdle(const uint8_t* data, size_t length) override {
        CGameWinApp::OnEnterTableIdle(data, length);
        events.push_back("idle");
    }
    void AskDepositForMinimum(const uint8_t*, size_t) override { events.push_back("minimum"); }
    void StopIdleTimer() override { events.push_back("stop idle"); }
    void ShowChatLine(const std::string& line) override { events.push_back("chat " + line); }
    CGameConnect* GetGameConnect() override { return connect; }

    uint8_t enterTable[1096] = {};
    uint8_t tableState[3360] = {};
    std::vector<std::string> events;
    // Not owned. It stays null until a test sets it, and that test must keep the connection alive
    // while the app may use it.
    CGameConnect* connect = nullptr;
};

// The cast keeps the bit pattern, so -1 is stored as FF FF FF FF. The caller must leave four bytes
// from offset inside the vector, as it is never grown here.
inline void PutI32(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    WriteU32Le(bytes.data() + offset, uint32_t(value));
}
// Copies the bytes without a terminator and relies on the zero-filled buffer to end the text. A
// text must be shorter than the gap to the next field: the name at 20 has 32 bytes before the
// remark at 52.
inline void PutText(std::vector<uint8_t>& bytes, size_t offset, const std::string& text) {
    std::copy(text.begin(), text.end(), bytes.begin() + long(offset));
}

// The order of the members matters, because DefaultStartData fills them by position.
struct User {
    int32_t userId = 0;
    int32_t chair = 0;
    int32_t kind = 0;
    int32_t lookOn = 0;
    std::string name;
    std::string remark;
    uint32_t flags = 0;
    int32_t score = 0;
    int32_t silver = 0;
};

// Builds a record of 320 bytes. The table is a separate argument because StartData gives the same
// one to all its users. Offsets not written here stay zero.
inline std::vector<uint8_t> UserRecord(const User& user, int32_t table) {
    std::vector<uint8_t> record(320, 0);
    PutI32(record, 0, user.userId);
    PutI32(record, 4, int32_t(user.flags));
    PutI32(record, 8, user.kind);
    PutText(record, 20, user.name);
    PutText(record, 52, user.remark);
    PutI32(record, 80, user.silver);
    PutI32(record, 104, user.score);
    PutI32(record, 140, table);
    PutI32(record, 144, user.chair);
    PutI32(record, 148, user.lookOn);
    return record;
}

struct StartData {
    int32_t roomId = 77;
    int32_t table = 5;
    uint32_t options = 0x4;
    uint32_t configs = 0;
    int32_t roomWord = 0x55;
    int32_t value296 = 0x296;
    std::vector<User> players;
    std::vector<User> lookers;
    std::string levels = "新手|入门|熟练";
    std::vector<std::vector<int32_t>> rooms;  // {roomId, silverLo, silverHi, scoreLo, scoreHi}
    int32_t roomMode = 0;
    int32_t headCount = -1;  // the room-list head's count; -1: the real count

    // Lays out a 620-byte head, 320 bytes per player, then per looker, a 360-byte list and, if
    // there are rooms, a 128-byte head with 64 bytes per room. DefaultStartData has three players,
    // one looker and no rooms: 620 + 4 * 320 + 360 = 2260 bytes.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> data(620, 0);
        PutI32(data, 0, roomId);
        PutI32(data, 12, 12);
        PutI32(data, 16, int32_t(options));
        PutText(data, 20, "华东区");
        PutText(data, 84, "advert.example");
        PutText(data, 148, "web.example");
        PutText(data, 212, "新手房");
        PutI32(data, 292, int32_t(configs));
        PutI32(data, 296, value296);
        PutI32(data, 304, roomWord);
        PutI32(data, 320, 1);
        PutI32(data, 328, int32_t(rooms.size()));
        PutI32(data, 444, table);
        // These two counts tell how many of the records that follow are players and how many are
        // lookers, so they must agree with the loops below.
        PutI32(data, 452, int32_t(players.size()));
        PutI32(data, 456, int32_t(lookers.size()));
        for (const User& user : players) {
            auto record = UserRecord(user, table);
            data.insert(data.end(), record.begin(), record.end());
        }
        for (const User& user : lookers) {
            auto record = UserRecord(user, table);
            data.insert(data.end(), record.begin(), record.end());
        }
        std::vector<uint8_t> list(360, 0);
        PutText(list, 0, levels);
        data.insert(data.end(), list.begin(), list.end());
        if (!rooms.empty()) {
            std::vector<uint8_t> head(128, 0);
            // Only this count can be overridden; the one at 328 keeps the real number. A headCount
            // of 0 is taken as given, so a test can announce no entries and still append some.
            PutI32(head, 8, headCount >= 0 ? headCount : int32_t(rooms.size()));
            PutI32(head, 12, roomMode);
            data.insert(data.end(), head.begin(), head.end());
            for (const auto& room : rooms) {
                std::vector<uint8_t> entry(64, 0);
                // Value i goes to byte 4 * i, so the five values of a room fill bytes 0 to 19. An
                // entry has space for 16 values at most.
                for (size_t i = 0; i < room.size(); ++i) {
                    PutI32(entry, 4 * i, room[i]);
                }
                data.insert(data.end(), entry.begin(), entry.end());
            }
        }
        return data;
    }
};

// The command line of user 1001 at table 5, chair 2, in game 31.
inline std::string CommandLine(uint32_t hallId = 4242, int32_t port = 0) {
    // The quotes are part of the string. 77 and 5 repeat the default room and table of StartData,
    // and 1001 and 2 match the first player of DefaultStartData; change them together. hallId is
    // the fourth field and port the twelfth.
    return "\"31|127.0.0.1|77|" + std::to_string(hallId) + "|9|1001|5|2|0|0|dume|" +
           std::to_string(port) + "|4|0|0\"";
}

inline StartData DefaultStartData() {
    StartData data;
    // User 1001 sits at chair 2 with flags 0x1, score 120 and silver 5000. The looker has lookOn 1
    // and shares chair 1 with player 1003.
    data.players = {{1001, 2, 0, 0, "自己", "", 0x1, 120, 5000},
                    {1002, 0, 0, 0, "左手", "东家", 0x1000, 90, 300},
                    {1003, 1, 0, 0, "右手", "", 0, 10, 40}};
    data.lookers = {{2001, 1, 0, 1, "旁观", "", 0, 0, 0}};
    return data;
}

// Program, system and lobby folders in a temporary folder for one test.
class Folders {
public:
    // All three point to the same folder, so a file written through dir is found whichever of them
    // the code looks in.
    Folders() {
        plat::SetProgramFolder(dir.path());
        plat::SetSystemFolder(dir.path());
        plat::SetLobbyFolder(dir.path());
    }
    // This body runs before dir is destroyed, so the paths are reset while the temporary folder
    // object still exists.
    ~Folders() {
        plat::SetProgramFolder("");
        plat::SetSystemFolder("");
        plat::SetLobbyFolder("");
    }
    testing_support::TempDir dir;
};

}  // namespace fixture
