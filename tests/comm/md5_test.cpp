/*
 * Compares MD5 digests with published values, then checks that the way a text is divided into
 * updates makes no difference. Md5Init, the Md5Update calls and Md5Final must run in this order on
 * one context, which holds the digest at the end.
 */
#include "comm/Md5.h"

#include <gtest/gtest.h>

namespace {

TEST(Md5, HoldsTheRfc1321Vectors) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {[] {
             std::string digits;
             for (int i = 0; i < 8; ++i) {
                 digits += "1234567890";
             }
             return digits;
         }(),
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetMd5HexString(c.text), c.digest) << c.text;
    }
}

TEST(Md5, PiecewiseUpdatesGiveTheSameDigest) {
    const std::string text(1000, 'q');
    const std::string whole = GetMd5HexString(text);
    // Steps just below, at and above the 64-byte block leave different remainders waiting in the
    // context; 1000 bytes are 15 blocks and 40 bytes.
    for (size_t step : {1u, 7u, 63u, 64u, 65u, 333u}) {
        Md5Context context;
        Md5Init(&context, nullptr);
        for (size_t i = 0; i < text.size(); i += step) {
            const size_t n = std::min(step, text.size() - i);
            Md5Update(&context, text.data() + i, uint32_t(n));
        }
        // 1000 bytes are 8000 bits; the second word holds what passes 32 bits, here nothing.
        EXPECT_EQ(context.bitCount[0], 8000u);
        EXPECT_EQ(context.bitCount[1], 0u);
        Md5Final(&context);
        static const char kHex[] = "0123456789abcdef";
        std::string hex;
        for (uint8_t b : context.digest) {
            hex += kHex[b >> 4];
            hex += kHex[b & 15];
        }
        EXPECT_EQ(hex, whole) << "step " << step;
    }
}

}  // namespace
