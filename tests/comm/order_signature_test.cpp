/*
 * Signs order texts and checks the stages: AES-128 in CBC mode with the key as first chaining
 * value, Base64 without line breaks, then the MD5 of that text as lowercase hex. Encrypt wraps the
 * cipher under test, and Decrypt undoes it with single-block deciphering, so the padding can be
 * seen byte by byte.
 */
#include "comm/OrderSignature.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "comm/Rijndael.h"
#include "comm/TextHelpers.h"

namespace {

const std::string kKey = "0123456789abcdef";
// Points into kKey, which must therefore stay defined above it: these objects are initialised in
// the order of their definitions.
const auto* kKeyBytes = reinterpret_cast<const uint8_t*>(kKey.data());

std::vector<uint8_t> Encrypt(const std::string& text) {
    // The first call has no output buffer: it returns 0 and leaves the needed length in size. The
    // second call writes that many bytes and returns 1.
    uint32_t size = 0;
    EXPECT_EQ(AesCbcEncrypt(kKeyBytes, reinterpret_cast<const uint8_t*>(text.data()),
                            uint32_t(text.size()), nullptr, size),
              0);
    std::vector<uint8_t> out(size);
    EXPECT_EQ(AesCbcEncrypt(kKeyBytes, reinterpret_cast<const uint8_t*>(text.data()),
                            uint32_t(text.size()), out.data(), size),
              1);
    EXPECT_EQ(size, out.size());
    return out;
}

// CBC deciphering with the key as the first chaining value.
std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& cipher) {
    CRijndael aes;
    aes.MakeKey(kKeyBytes, 128);
    std::vector<uint8_t> plain(cipher.size());
    const uint8_t* chain = kKeyBytes;
    for (size_t offset = 0; offset < cipher.size(); offset += 16) {
        aes.DecryptBlock(&cipher[offset], &plain[offset]);
        for (size_t i = 0; i < 16; ++i) {
            plain[offset + i] ^= chain[i];
        }
        // The next block is combined with this block's cipher bytes, not its plain ones; they are
        // still intact because the output is a separate vector.
        chain = &cipher[offset];
    }
    return plain;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string hex;
    BytesToHexString(bytes.data(), int32_t(bytes.size()), hex);
    return hex;
}

}  // namespace

// Reference values from an independent AES-128-CBC with PKCS#7 padding,
// key and initialisation vector both "0123456789abcdef".
TEST(AesCbcEncrypt, MatchesTheStandardCipher) {
    // Three bytes and 13 of padding make one block; the 16 bytes below fill a block and so get a
    // second one of padding.
    EXPECT_EQ(Hex(Encrypt("abc")), "a0e69686d97ad28fde5a4f3d3eeb455b");
    EXPECT_EQ(Hex(Encrypt("0123456789ABCDEF")),
              "3f9068c01d6c579565df4478b5276637ae3e33d89b8afb254b01b6f3fecc7c74");
}

TEST(AesCbcEncrypt, PaddingAlwaysAddsOneToSixteenBytes) {
    const struct {
        size_t length;
        size_t cipherLength;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}, {32, 48}};
    for (const auto& c : cases) {
        std::string text(c.length, 'x');
        std::vector<uint8_t> plain = Decrypt(Encrypt(text));
        ASSERT_EQ(plain.size(), c.cipherLength) << c.length;
        EXPECT_EQ(std::string(plain.begin(), plain.begin() + long(c.length)), text);
        // Each padding byte holds the padding's length: 15 bytes of text give one byte of 1, 16
        // give sixteen bytes of 16.
        const uint8_t pad = uint8_t(c.cipherLength - c.length);
        for (size_t i = c.length; i < plain.size(); ++i) {
            EXPECT_EQ(plain[i], pad) << c.length;
        }
    }
}

TEST(AesCbcEncrypt, ASmallBufferIsRefusedUntouched) {
    std::vector<uint8_t> out(31, 0xAA);
    // Sixteen bytes of text need 32 of output. With a buffer given, a size of 31 is refused and
    // size is not raised to the needed 32.
    uint32_t size = 31;
    const std::string text(16, 'x');
    EXPECT_EQ(AesCbcEncrypt(kKeyBytes, reinterpret_cast<const uint8_t*>(text.data()), 16,
                            out.data(), size),
              0);
    EXPECT_EQ(size, 31u);
    EXPECT_EQ(out, std::vector<uint8_t>(31, 0xAA));
}

TEST(Md5HexOfText, IsTheLowercaseDigest) {
    EXPECT_EQ(Md5HexOfText("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// Reference: md5 hex of the Base64 of the reference cipher text.
TEST(SignOrderText, IsTheDigestOfTheOneLineBase64) {
    const struct {
        const char* text;
        const char* base64;  // what is digested, for the reader
        const char* signature;
    } cases[] = {
        {"", "7Uf+4FRcP6fdBw1EuG6Y2Q==", "cad96c1d4e1a36dc073cd9ff298863ca"},
        // 32 cipher bytes: 44 characters ending in one "=".
        {"0123456789ABCDEF",
         "P5BowB1sV5Vl30R4tSdmN64+M9ibivslSwG28/7MfHQ=", "0e45c220f27d8d32ec95043f648eaf59"},
        // 48 cipher bytes: 64 characters, no "=".
        {"0123456789ABCDEF0123456789ABCDEF",
         "P5BowB1sV5Vl30R4tSdmN5rf69YLzPv7+AOTJMFpTnDnYBYuQlDrZxGLK8ArPJO1",
         "945ded30ecd70fdf82d95ab6ad3cda2b"},
        // 128 cipher bytes: 172 characters, past the 72 at which the
        // multi-line Base64 would break.
        {"AppId=1880250&GameCode=dume&GameId=250&GoodsId=7&OutOrderNo=20261226160000001&"
         "PlatformId=188&Timestamp=1766764800&UserId=12345",
         "tjz2pfhsnYYFNGTOuV1TJqA9I1UxoT5Xc9t6DsNo9oQGGziJfu9TO+S4rJNzdo/0FT+gYGUGNgM/J8CnedRIA48M"
         "BjGBr4KTUOrMG1DIPfk1xb7hDwoclXwzrJtSMM32YmsLN/3miwOuwgvw2+SvtIUa2IdO6/rgkurZdU7iYfM=",
         "02cc850c6f5d0f7d63367b199554b7d3"},
    };
    for (const auto& c : cases) {
        // Checks the table's own Base64 first: if this holds and the next line fails, the
        // difference arose in the cipher or the Base64 step.
        EXPECT_EQ(Md5HexOfText(c.base64), c.signature);
        EXPECT_EQ(SignOrderText(c.text, kKey), c.signature) << c.text;
    }
}

TEST(SignOrderText, SignsUpToTheFirstZeroByte) {
    // The length 7 is given so that the string keeps its inner zero byte and "def".
    EXPECT_EQ(SignOrderText(std::string("abc\0def", 7), kKey), SignOrderText("abc", kKey));
}

TEST(SignOrderText, UsesTheFirstSixteenKeyBytes) {
    EXPECT_EQ(SignOrderText("abc", kKey + "tail"), SignOrderText("abc", kKey));
}

// Signing with a short key would read past it; such a key signs nothing.
TEST(SignOrderText, AShortKeySignsNothing) {
    EXPECT_EQ(SignOrderText("abc", ""), "");
    // Fifteen bytes is one short of the key; the empty result cannot be taken for a signature of
    // 32 digits.
    EXPECT_EQ(SignOrderText("abc", kKey.substr(0, 15)), "");
}
