/*
 * Turns order text into a signature by enciphering it, encoding the cipher bytes as Base64 and
 * hashing that text. SignOrderText calls AesCbcEncrypt twice, first to learn the padded size and
 * then to fill a buffer of that size. Nothing is kept between calls.
 */
#include "comm/OrderSignature.h"

#include <cstring>
#include <vector>

#include "comm/Base64Coding.h"
#include "comm/Md5.h"
#include "comm/Rijndael.h"

namespace {

constexpr uint32_t kBlock = 16;

}  // namespace

int AesCbcEncrypt(const uint8_t* key, const uint8_t* data, uint32_t length, uint8_t* output,
                  uint32_t& outputLength) {
    // Padding adds at most 16, so this bound keeps the sum below from wrapping.
    if (length > UINT32_MAX - kBlock) {
        return 0;
    }
    uint32_t padded = length - length % kBlock + kBlock;
    if (output == nullptr) {
        outputLength = padded;
        return 0;
    }
    if (outputLength < padded) {
        return 0;
    }
    // Every byte starts as the pad count and the copy overwrites the front: 5 bytes of text leave
    // eleven bytes of value 11.
    std::vector<uint8_t> plain(padded, static_cast<uint8_t>(padded - length));
    if (length > 0) {
        std::memcpy(plain.data(), data, length);
    }
    CRijndael cipher;
    if (!cipher.MakeKey(key, 128)) {
        return 0;
    }
    // Holds the key for the first block, then the previous cipher block, so blocks must be
    // enciphered in order.
    uint8_t chain[kBlock];
    std::memcpy(chain, key, kBlock);
    for (uint32_t offset = 0; offset < padded; offset += kBlock) {
        for (uint32_t i = 0; i < kBlock; ++i) {
            chain[i] ^= plain[offset + i];
        }
        cipher.EncryptBlock(chain, output + offset);
        std::memcpy(chain, output + offset, kBlock);
    }
    outputLength = padded;
    return 1;
}

std::string Md5HexOfText(const std::string& text) {
    return GetMd5HexString(text);
}

std::string SignOrderText(const std::string& text, const std::string& key) {
    if (key.size() < kBlock) {
        return "";
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
    auto length = static_cast<uint32_t>(std::strlen(text.c_str()));
    const auto* keyBytes = reinterpret_cast<const uint8_t*>(key.data());
    uint32_t size = 0;
    // The size query returns 0 even when it succeeds, so its result is not checked.
    AesCbcEncrypt(keyBytes, bytes, length, nullptr, size);
    std::vector<uint8_t> cipher(size);
    if (!AesCbcEncrypt(keyBytes, bytes, length, cipher.data(), size)) {
        return "";
    }
    // The one-line form is exactly the standard Base64 text of the bytes.
    std::vector<uint8_t> base64;
    CBase64Coding().EncodeBytes(cipher, base64);
    return Md5HexOfText(std::string(base64.begin(), base64.end()));
}
