/*
 * Supplies default pack parameters on top of the base client: a key from the settings table, its
 * bit count and the segment limit. Both setters end in the base's SetPackParams, which receives
 * the two flag words unchanged.
 */
#include "comm/DefSocketClient.h"

#include "comm/ConnectionSettings.h"

namespace {

constexpr uint32_t kDefaultKeyBits = 128;
constexpr int32_t kDefaultMaxSegment = 4000;

}  // namespace

// The key goes to the base as given; replacing null with entry 0 happens only in SetPackParams.
CDefSocketClient::CDefSocketClient(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                                   uint32_t compressFlags)
    : CSocketClient(key, keyBits, encryptFlags, compressFlags, 1, kDefaultMaxSegment) {}

int CDefSocketClient::SetPackParams(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                                    uint32_t compressFlags) {
    // The caller's keyBits is ignored here, since a table entry has 16 bytes, 16 * 8 = 128 bits.
    if (key == nullptr) {
        return CSocketClient::SetPackParams(GetPackKey(0), kDefaultKeyBits, encryptFlags,
                                            compressFlags);
    }
    return CSocketClient::SetPackParams(key, keyBits, encryptFlags, compressFlags);
}

int CDefSocketClient::SelectKey(int32_t index, uint32_t encryptFlags, uint32_t compressFlags) {
    const uint8_t* key = GetPackKey(index);
    if (key == nullptr) {
        return 0;
    }
    // The base's operation: a key from the table is never null.
    return CSocketClient::SetPackParams(key, kDefaultKeyBits, encryptFlags, compressFlags);
}
