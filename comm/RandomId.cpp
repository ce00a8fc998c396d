#include "comm/RandomId.h"

#include <cstring>
#include <string>

#include "comm/TextHelpers.h"
#include "platform/Random.h"

int32_t FillRandomBytes(void* destination, uint32_t count) {
    return plat::RandomBytes(destination, count) ? 1 : 0;
}

int32_t MakeRandomIdIfEmpty(char* text) {
    if (text == nullptr || text[0] != '\0') {
        return 0;
    }
    uint8_t bytes[32];
    // Never an identity of zeros: without random bytes the text stays empty.
    if (!FillRandomBytes(bytes, sizeof bytes)) {
        return 0;
    }
    std::string hex;
    BytesToHexString(bytes, sizeof bytes, hex);
    std::memcpy(text, hex.data(), 30);
    text[30] = '\0';
    return 1;
}
