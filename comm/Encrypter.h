// The AES step of the encrypt layer, also used on its own for the lobby's
// records.
#pragma once

#include <cstdint>

class CRijndael;

class CEncrypter {
public:
    virtual ~CEncrypter() = default;

    // Needs PACK_FLAG_AES in flags (else 0, outputLength untouched). Sets
    // outputLength = sourceLength - sourceLength % 16 + 16; a null target is a
    // size query. Bit 0 encrypts, bit 1 decrypts (ECB). Encryption writes
    // outputLength bytes, decryption the whole blocks of the source only; a
    // target whose capacity cannot take them is refused with 0 and nothing
    // written, as is a key the cipher cannot schedule.
    int Process(const uint8_t* key, uint32_t keyBits, const uint8_t* source, uint32_t sourceLength,
                uint8_t* target, uint32_t targetCapacity, uint32_t& outputLength, uint32_t flags);

    // The calling thread's cipher keyed with `key` (scheduled once and kept
    // among the thread's last four keys), or null for a key the cipher
    // cannot use. Valid until the thread's next call with another key.
    static CRijndael* ThreadCipher(const uint8_t* key, uint32_t keyBits);
};
