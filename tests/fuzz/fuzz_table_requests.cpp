// Fuzz target: a chair's requests to the table's server side on hostile
// bytes. Byte 0 picks the seed of a hand, byte 1 how many bot moves come
// first, byte 2 the kind of request; the rest is its record (a throw through
// its wire reader). A refused request must leave the hand as it was; an
// accepted one is played on to the end of the hand.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/tableroom/DumeRoom.h"

namespace {

std::vector<uint8_t> Snapshot(DumeRoom& room) {
    std::vector<uint8_t> state;
    for (int32_t c = 0; c < 3; ++c) {
        const RoomNotification info = room.TableInfoFor(c);
        state.insert(state.end(), info.bytes.begin(), info.bytes.end());
    }
    CGameTable& table = room.Table();
    const int32_t words[] = {table.Status(), table.GetCurrentChair(), table.BidCount(),
                             table.BlackDigCount(),
                             static_cast<int32_t>(room.LastHand().actions.size())};
    const auto* bytes = reinterpret_cast<const uint8_t*>(words);
    state.insert(state.end(), bytes, bytes + sizeof(words));
    return state;
}

template <class Record>
Record RecordFrom(const uint8_t* data, size_t size) {
    Record record{};
    std::memcpy(&record, data, std::min(size, sizeof(record)));
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 4096) {
        return 0;
    }
    DumeRoomSettings settings;
    settings.recordFlags = 3;
    DumeRoom room(settings, data[0]);
    if (!room.StartHand()) {
        return 0;
    }
    for (int32_t i = 0; i < data[1] && room.HandRunning(); ++i) {
        room.Step();
    }
    if (!room.HandRunning()) {
        return 0;
    }
    const std::vector<uint8_t> before = Snapshot(room);
    const uint8_t* body = data + 3;
    const size_t bodySize = size - 3;
    bool taken = false;
    switch (data[2] % 5) {
        case 0: {
            _tagCARDS_THROW cardsThrow;
            if (!ReadCardsThrow(body, bodySize, cardsThrow)) {
                return 0;
            }
            taken = room.RequestThrow(cardsThrow);
            break;
        }
        case 1:
            taken = room.RequestPass(RecordFrom<_tagPASS_REQUEST>(body, bodySize));
            break;
        case 2:
            taken = room.RequestBid(RecordFrom<_tagAUCTION_REQUEST>(body, bodySize));
            break;
        case 3: {
            const auto words = RecordFrom<std::array<int32_t, 2>>(body, bodySize);
            taken = room.RequestBlackDig(words[0], words[1]);
            break;
        }
        default: {
            const auto words = RecordFrom<std::array<int32_t, 2>>(body, bodySize);
            taken = room.RequestDouble(words[0], words[1]);
            break;
        }
    }
    if (!taken && Snapshot(room) != before) {
        std::abort();  // a refused request changed the hand
    }
    for (int32_t i = 0; i < 1000 && room.HandRunning(); ++i) {
        room.Step();
    }
    return 0;
}
