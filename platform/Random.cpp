/*
 * Draws random bytes through getrandom and random UUIDs through libuuid, each built in local
 * storage before being copied out to the caller.
 */
#include "platform/Random.h"

#include <sys/random.h>
#include <uuid/uuid.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace plat {

bool RandomBytes(void* buffer, size_t size) {
    if (size == 0) {
        return true;
    }
    // Collected here first, so a failure after some bytes have arrived still leaves the caller's
    // buffer untouched.
    std::vector<unsigned char> staged(size);
    size_t filled = 0;
    while (filled < size) {
        ssize_t got = getrandom(staged.data() + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    std::memcpy(buffer, staged.data(), size);
    return true;
}

void NewUuid(uint8_t out[16]) {
    uuid_t id;
    uuid_generate_random(id);
    std::memcpy(out, id, 16);
}

}  // namespace plat
