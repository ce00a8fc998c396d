// Random bytes from the kernel's source, and random UUIDs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Fills `buffer` from the kernel's random source; false only when the kernel
// cannot give them (the buffer is then left as it was).
bool RandomBytes(void* buffer, size_t size);

// A new random (version 4) UUID in its 16 bytes of binary form.
void NewUuid(uint8_t out[16]);

}  // namespace plat
