// MD5 message digest (RFC 1321), for request signatures and the web sign.
#pragma once

#include <cstdint>
#include <string>

struct Md5Context {
    uint32_t bitCount[2];  // message length in bits, low word first
    uint32_t state[4];
    uint8_t block[64];   // bytes waiting for a full block
    uint8_t digest[16];  // filled by Md5Final
};

// A null initialState starts from the standard initial values.
void Md5Init(Md5Context* context, const uint32_t* initialState = nullptr);
void Md5Update(Md5Context* context, const void* data, uint32_t length);
void Md5Final(Md5Context* context);

// The digest of `text` as 32 lowercase hexadecimal digits.
std::string GetMd5HexString(const std::string& text);
