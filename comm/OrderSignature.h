// The signature the shop puts into an order: the lowercase hexadecimal MD5 of
// the one-line Base64 text of the order text enciphered with AES-128-CBC,
// whose initialisation vector is the key itself, with PKCS#7 padding.
#pragma once

#include <cstdint>
#include <string>

// Enciphers `length` bytes with the first 16 bytes of `key` (which must hold
// at least 16). The output is always n = length - length % 16 + 16 bytes:
// padding adds 1 to 16 bytes. A null output asks for the size (outputLength
// = n, result 0); an outputLength below n gives 0 and writes nothing;
// otherwise the output is written, outputLength = n and the result is 1.
int AesCbcEncrypt(const uint8_t* key, const uint8_t* data, uint32_t length, uint8_t* output,
                  uint32_t& outputLength);

// The MD5 digest of the text's bytes as 32 lowercase hexadecimal digits.
std::string Md5HexOfText(const std::string& text);

// Signs the text up to its first zero byte with a 16-byte key (a longer key
// signs with its first 16 bytes): always 32 lowercase hexadecimal digits,
// or an empty text for a key shorter than 16 bytes.
std::string SignOrderText(const std::string& text, const std::string& key);
