// AES (FIPS-197) with 128-, 192- and 256-bit keys, ECB mode only; CBC where
// needed is built by the caller on EncryptBlock.
#pragma once

#include <cstdint>

#include "comm/Aes.h"

class CRijndael : public CAes {
public:
    CRijndael() = default;

    // Nk = (keyBits + 31) / 32 key words are read; only Nk of 4, 6 or 8 make a
    // schedule (any other length returns 0 and leaves the cipher unkeyed).
    int MakeKey(const uint8_t* key, uint32_t keyBits) override;
    void EncryptBlock(const uint8_t in[16], uint8_t out[16]) override;
    void DecryptBlock(const uint8_t in[16], uint8_t out[16]) override;

    // Output size of both ECB calls for `length` input bytes: one block more
    // than the whole blocks of the input.
    static uint32_t EcbOutputLength(uint32_t length) { return length - length % 16 + 16; }

    // Sets outputLength = EcbOutputLength(length); with a null target that is
    // all. Otherwise encrypts every block; a last partial block is padded with
    // zeros, and when length is a multiple of 16 the last 16 bytes of the
    // output are zero and carry no data. The target holds outputLength bytes.
    int EncryptEcb(const uint8_t* source, uint32_t length, uint8_t* target, uint32_t& outputLength);
    // Deciphers the whole blocks of the source only (a partial tail is never
    // read); the target holds outputLength bytes.
    int DecryptEcb(const uint8_t* source, uint32_t length, uint8_t* target, uint32_t& outputLength);

    bool HasKey() const { return rounds_ != 0; }

private:
    // The decryption schedule is derived when first needed: a packet that is
    // only enciphered (every packet sent) skips it.
    void MakeDecryptKeys();

    int rounds_ = 0;             // Nk + 6, 0 until a key is made
    uint32_t encKeys_[60] = {};  // (rounds + 1) * 4 words
    uint32_t decKeys_[60] = {};  // for the equivalent inverse cipher
    bool decryptKeysReady_ = false;
};
