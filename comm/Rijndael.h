// AES (FIPS-197) with 128-, 192- and 256-bit keys, ECB mode only; CBC where
// needed is built by the caller on EncryptBlock. The rounds run in libcrypto,
// which uses the processor's AES instructions where it has them and a
// constant-time path elsewhere (no table lookups indexed by secret bytes).
#pragma once

#include <cstdint>

#include "comm/Aes.h"

struct evp_cipher_ctx_st;

class CRijndael : public CAes {
public:
    CRijndael() = default;
    ~CRijndael() override;
    // A copy holds the same key and schedules it again when first used.
    CRijndael(const CRijndael& other);
    CRijndael& operator=(const CRijndael& other);

    // Nk = (keyBits + 31) / 32 key words are read; only Nk of 4, 6 or 8 make a
    // schedule (any other length returns 0 and leaves the cipher unkeyed).
    // The key is scheduled here, once; every block after reuses it.
    int MakeKey(const uint8_t* key, uint32_t keyBits) override;
    // An unkeyed cipher (or one libcrypto failed to schedule) writes zeros.
    void EncryptBlock(const uint8_t in[16], uint8_t out[16]) override;
    void DecryptBlock(const uint8_t in[16], uint8_t out[16]) override;

    // Output size of both ECB calls for `length` input bytes: one block more
    // than the whole blocks of the input.
    static uint32_t EcbOutputLength(uint32_t length) { return length - length % 16 + 16; }

    // Sets outputLength = EcbOutputLength(length); with a null target that is
    // all. Otherwise encrypts every block; a last partial block is padded with
    // zeros, and when length is a multiple of 16 the last 16 bytes of the
    // output are zero and carry no data. The target holds outputLength bytes
    // and is either the source itself or does not overlap it. Returns 0 when
    // the cipher is unkeyed.
    int EncryptEcb(const uint8_t* source, uint32_t length, uint8_t* target, uint32_t& outputLength);
    // Deciphers the whole blocks of the source only (a partial tail is never
    // read); the target holds outputLength bytes, placed as for EncryptEcb.
    int DecryptEcb(const uint8_t* source, uint32_t length, uint8_t* target, uint32_t& outputLength);
    // Enciphers `length` bytes of whole blocks (a multiple of 16) and nothing
    // more, for callers that place the blocks themselves; the target is the
    // source itself or does not overlap it. False when the cipher is unkeyed.
    bool EncryptBlocks(const uint8_t* source, uint32_t length, uint8_t* target);

    bool HasKey() const { return keyBytes_ != 0; }
    // Whether MakeKey(key, keyBits) would give this very schedule (compared
    // in constant time).
    bool HoldsKey(const uint8_t* key, uint32_t keyBits) const;

private:
    // Whole blocks through one libcrypto call; false when unkeyed or failed.
    bool Run(bool encrypt, const uint8_t* in, uint32_t length, uint8_t* out);
    // The schedule of one direction, made on its first use: a packet that is
    // only enciphered (every packet sent) never derives the decryption keys.
    evp_cipher_ctx_st* Schedule(bool encrypt);
    void Forget();

    uint32_t keyBytes_ = 0;  // 16, 24 or 32; 0 until a key is made
    uint8_t key_[32] = {};
    evp_cipher_ctx_st* encrypt_ = nullptr;
    evp_cipher_ctx_st* decrypt_ = nullptr;
};
