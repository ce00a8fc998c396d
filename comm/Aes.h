// The block-cipher interface of the packet library: a key schedule and one
// 16-byte block at a time.
#pragma once

#include <cstdint>

class CAes {
public:
    virtual ~CAes() = default;
    // Returns 1 when the key schedule was made, 0 for an unsupported key length.
    virtual int MakeKey(const uint8_t* key, uint32_t keyBits) = 0;
    virtual void EncryptBlock(const uint8_t in[16], uint8_t out[16]) = 0;
    virtual void DecryptBlock(const uint8_t in[16], uint8_t out[16]) = 0;
};
