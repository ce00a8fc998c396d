// Seeds for fuzz_lobby_records: a start data that the client accepts (its
// own record at chair 2, a looker, a room list), a match start data, a
// looker record, a web-sign answer and a channel frame, each behind the
// byte that selects its reader.
#include <cstdio>
#include <string>
#include <vector>

#include "comm/LittleEndian.h"
#include "platform/ProcessEndpoint.h"

namespace {

// Builds fixed-layout binary records by poking little-endian 32-bit values into zeroed byte
// vectors, then writes each one behind a selector byte that picks its reader. Put stores at a byte
// offset without a bounds check, so a vector must already hold offset + 4 bytes. User makes the
// 320-byte record that the start data and the looker seed share.
void Put(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    WriteU32Le(bytes.data() + offset, uint32_t(value));
}

std::vector<uint8_t> User(int32_t id, int32_t chair, int32_t lookOn) {
    std::vector<uint8_t> user(320, 0);
    Put(user, 0, id);
    Put(user, 140, 5);
    Put(user, 144, chair);
    Put(user, 148, lookOn);
    user[20] = 'u';
    return user;
}

// The selector goes to the file first and is not part of the record, so offsets in the record
// count from the second byte of the file. A file that cannot be opened is skipped silently.
void Write(const char* folder, int n, uint8_t selector, const std::vector<uint8_t>& bytes) {
    const std::string path = std::string(folder) + "/seed_" + std::to_string(n);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fputc(selector, f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    std::vector<uint8_t> start(620, 0);
    Put(start, 0, 77);
    Put(start, 320, 1);
    Put(start, 328, 2);
    Put(start, 444, 5);
    Put(start, 452, 2);
    Put(start, 456, 1);
    // The order of appending is the layout: users start at 620, 940 and 1260, levels at 1580 and
    // rooms at 1940, for 2196 bytes in all.
    for (const auto& user : {User(1001, 2, 0), User(1002, 0, 0), User(2001, 1, 1)}) {
        start.insert(start.end(), user.begin(), user.end());
    }
    std::vector<uint8_t> levels(360, 0);
    const std::string names = "a|b|c";
    std::copy(names.begin(), names.end(), levels.begin());
    start.insert(start.end(), levels.begin(), levels.end());
    // A 128-byte head, then two 64-byte rooms at 128 and 192; offset 208 is therefore byte 16 of
    // the second room.
    std::vector<uint8_t> rooms(128 + 2 * 64, 0);
    Put(rooms, 8, 2);
    Put(rooms, 128, 77);
    Put(rooms, 192, 78);
    Put(rooms, 208, 1000);
    start.insert(start.end(), rooms.begin(), rooms.end());
    Write(argv[1], 0, 0, start);

    std::vector<uint8_t> match(2548, 0);
    Put(match, 748, 1001);
    Write(argv[1], 1, 1, match);
    Write(argv[1], 2, 2, User(3001, 0, 1));
    std::vector<uint8_t> sign(272, 0);
    Put(sign, 0, 1001);
    sign[8] = 's';
    Put(sign, 268, 1);
    Write(argv[1], 3, 3, sign);
    plat::EndpointFrame frame;
    frame.type = plat::kEndpointCopyData;
    frame.payload.assign(32, 1);
    Write(argv[1], 4, 4, plat::EncodeEndpointFrame(frame));
    return 0;
}
