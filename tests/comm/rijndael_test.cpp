/*
 * Checks the block cipher class against known AES results and pins the padding and refusal
 * behaviour its callers build on. The tests key CRijndael objects with the counting bytes of
 * Sequence and compare the output with bytes parsed by Hex. MakeKey comes first and returns 1 or
 * 0; the block calls then work on 16 bytes, the Ecb calls on whole buffers with the output size
 * passed back by reference.
 */
#include "comm/Rijndael.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    // The bound drops a lone last digit instead of parsing half a pair: "abc" gives the single
    // byte 0xAB.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::vector<uint8_t> Sequence(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = uint8_t(i);
    }
    return bytes;
}

TEST(Rijndael, HoldsTheAppendixCVectors) {
    const auto plain = Hex("00112233445566778899aabbccddeeff");
    const struct {
        uint32_t keyBits;
        const char* cipher;
    } cases[] = {{128, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                 {192, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                 {256, "8ea2b7ca516745bfeafc49904b496089"}};
    for (const auto& c : cases) {
        CRijndael aes;
        // 128 bits take the bytes 00 to 0f, 192 bits 00 to 17 and 256 bits 00 to 1f, so a longer
        // key begins with the shorter one.
        const auto key = Sequence(c.keyBits / 8);
        ASSERT_EQ(aes.MakeKey(key.data(), c.keyBits), 1);
        uint8_t out[16];
        aes.EncryptBlock(plain.data(), out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 16), Hex(c.cipher)) << c.keyBits;
        uint8_t back[16];
        aes.DecryptBlock(out, back);
        EXPECT_EQ(std::vector<uint8_t>(back, back + 16), plain) << c.keyBits;
    }
}

TEST(Rijndael, RefusesKeyLengthsOutsideTheStandard) {
    // Just 32 bytes exist, so 512 bits has to be refused before the key is read.
    const auto key = Sequence(32);
    for (uint32_t bits : {0u, 64u, 160u, 224u, 512u}) {
        CRijndael aes;
        EXPECT_EQ(aes.MakeKey(key.data(), bits), 0) << bits;
        EXPECT_FALSE(aes.HasKey());
    }
    CRijndael aes;
    EXPECT_EQ(aes.MakeKey(nullptr, 128), 0);
}

TEST(Rijndael, EcbSizesAndPadsAsTheEncryptLayerExpects) {
    CRijndael aes;
    const auto key = Sequence(16);
    ASSERT_EQ(aes.MakeKey(key.data(), 128), 1);
    // The output is the length rounded down to whole blocks plus one more block: 15 gives 16,
    // while 16 gives 32.
    const struct {
        uint32_t length;
        uint32_t output;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {48, 64}};
    for (const auto& c : cases) {
        const auto plain = Sequence(c.length);
        uint32_t size = 0;
        // With a null output the call just reports the size, which lets the caller allocate before
        // the second call.
        ASSERT_EQ(aes.EncryptEcb(plain.data(), c.length, nullptr, size), 1);
        EXPECT_EQ(size, c.output) << c.length;
        std::vector<uint8_t> cipher(size, 0xEE);
        ASSERT_EQ(aes.EncryptEcb(plain.data(), c.length, cipher.data(), size), 1);
        if (c.length % 16 == 0) {
            EXPECT_EQ(std::vector<uint8_t>(cipher.end() - 16, cipher.end()),
                      std::vector<uint8_t>(16, 0))
                << "the extra block is zero, not enciphered";
        }
        std::vector<uint8_t> back(size, 0xEE);
        ASSERT_EQ(aes.DecryptEcb(cipher.data(), size, back.data(), size), 1);
        EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + c.length), plain);
        if (c.length % 16 != 0) {
            EXPECT_EQ(back[c.length], 0) << "a partial block is padded with zeros";
        }
    }
}

TEST(Rijndael, DecryptEcbNeverReadsAPartialTail) {
    CRijndael aes;
    const auto key = Sequence(16);
    ASSERT_EQ(aes.MakeKey(key.data(), 128), 1);
    // 20 bytes on the heap so that the sanitizer sees any read past them.
    std::vector<uint8_t> cipher(20, 0x5A);
    uint32_t size = 0;
    // 20 bytes hold one whole block and a tail of 4; the reported size is 32 all the same.
    std::vector<uint8_t> out(aes.EcbOutputLength(20), 0);
    ASSERT_EQ(aes.DecryptEcb(cipher.data(), 20, out.data(), size), 1);
    EXPECT_EQ(size, 32u);
}

TEST(Rijndael, CopiesKeepTheKeyAndAnUnkeyedCipherRefusesToWork) {
    const auto key = Sequence(16);
    const auto plain = Hex("00112233445566778899aabbccddeeff");
    const auto expected = Hex("69c4e0d86a7b0430d8cdb78070b4c55a");
    CRijndael original;
    ASSERT_EQ(original.MakeKey(key.data(), 128), 1);
    CRijndael copy(original);
    CRijndael assigned;
    assigned = original;
    uint8_t out[16];
    for (CRijndael* aes : {&original, &copy, &assigned}) {
        aes->EncryptBlock(plain.data(), out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 16), expected);
        EXPECT_TRUE(aes->HoldsKey(key.data(), 128));
    }
    // The array has just 16 bytes, so the length must be compared before the bytes are.
    EXPECT_FALSE(original.HoldsKey(key.data(), 256));
    EXPECT_FALSE(original.HoldsKey(Sequence(17).data() + 1, 128));

    CRijndael unkeyed;
    uint32_t size = 0;
    std::vector<uint8_t> target(32, 0xEE);
    EXPECT_EQ(unkeyed.EncryptEcb(plain.data(), 16, target.data(), size), 0);
    // Here out still holds the cipher text of the loop, so the zeros show that an unkeyed cipher
    // clears its output.
    unkeyed.EncryptBlock(plain.data(), out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), std::vector<uint8_t>(16, 0));
}

TEST(Rijndael, TablesAreSafeUnderConcurrentFirstUse) {
    const auto key = Sequence(16);
    const auto plain = Hex("00112233445566778899aabbccddeeff");
    std::vector<std::thread> threads;
    // Sized before the threads start, so that no element moves while a thread writes to its own.
    std::vector<std::vector<uint8_t>> results(8);
    for (auto& result : results) {
        threads.emplace_back([&] {
            CRijndael aes;
            aes.MakeKey(key.data(), 128);
            uint8_t out[16];
            aes.EncryptBlock(plain.data(), out);
            result.assign(out, out + 16);
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(result, Hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
    }
}

}  // namespace
