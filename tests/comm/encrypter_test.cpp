/*
 * Checks CEncrypter::Process, which returns 1 when it has done the work and 0 when it refuses,
 * against flags, key lengths, buffer capacities and changing keys. Flags choose both the cipher
 * and the direction, and the size needed for enciphered output comes back through a reference. The
 * last test takes its expected bytes from CRijndael directly, then compares Process with them
 * first on one thread and then on four at once.
 */
#include "comm/Encrypter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "comm/PackFlags.h"
#include "comm/Rijndael.h"

namespace {

const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr uint32_t kEncrypt = PACK_FLAG_AES | PACK_DIRECTION_PACK;
constexpr uint32_t kDecrypt = PACK_FLAG_AES | PACK_DIRECTION_UNPACK;

TEST(Encrypter, SizeQueryAndFlags) {
    CEncrypter encrypter;
    uint32_t size = 7;
    EXPECT_EQ(encrypter.Process(kKey, 128, nullptr, 64, nullptr, 0, size, PACK_DIRECTION_PACK), 0);
    EXPECT_EQ(size, 7u) << "untouched without the AES flag";
    // Null buffers with capacity 0 make this a size query. The 64 bytes already fill four 16-byte
    // blocks, yet one more block is added, so the answer is 80.
    EXPECT_EQ(encrypter.Process(kKey, 128, nullptr, 64, nullptr, 0, size, kEncrypt), 1);
    EXPECT_EQ(size, 80u);
    std::vector<uint8_t> record(64, 9), out(80);
    EXPECT_EQ(encrypter.Process(kKey, 128, record.data(), 64, out.data(), 80, size, PACK_FLAG_AES),
              0)
        << "neither direction";
    EXPECT_EQ(encrypter.Process(kKey, 64, record.data(), 64, out.data(), 80, size, kEncrypt), 0)
        << "a key length the cipher cannot schedule";
}

TEST(Encrypter, NeverWritesPastTheCapacityItIsGiven) {
    CEncrypter encrypter;
    // A 64-byte lobby record enciphered in place: the extra block does not fit.
    std::vector<uint8_t> record(64, 0x11);
    uint32_t size = 0;
    EXPECT_EQ(encrypter.Process(kKey, 128, record.data(), 64, record.data(), 64, size, kEncrypt),
              0);
    EXPECT_EQ(record, std::vector<uint8_t>(64, 0x11)) << "nothing written";
    // With room for it, it works; deciphering needs only the whole blocks.
    std::vector<uint8_t> cipher(80);
    ASSERT_EQ(encrypter.Process(kKey, 128, record.data(), 64, cipher.data(), 80, size, kEncrypt),
              1);
    std::vector<uint8_t> plain(64);
    // Only the first 64 of the 80 cipher bytes go in. Each block deciphers on its own, so these
    // four give back the whole record and need no room for the fifth.
    ASSERT_EQ(encrypter.Process(kKey, 128, cipher.data(), 64, plain.data(), 64, size, kDecrypt), 1);
    // The size is not the count of plain bytes written: 64 input bytes still stand for 80 here.
    EXPECT_EQ(size, 80u);
    EXPECT_EQ(plain, record);
    EXPECT_EQ(encrypter.Process(kKey, 128, cipher.data(), 64, plain.data(), 63, size, kDecrypt), 0);
}

// Keys scheduled once are kept per thread; more keys in turn than are kept
// must still each encipher with their own.
TEST(Encrypter, KeysTakenInTurnEachEncipherWithTheirOwn) {
    CEncrypter encrypter;
    const std::vector<uint8_t> record(100, 0x42);
    std::vector<std::vector<uint8_t>> expected;
    // 100 bytes round up to seven blocks, hence the 112-byte buffers.
    for (uint8_t k = 0; k < 6; ++k) {
        std::vector<uint8_t> key(16, k);
        CRijndael aes;
        ASSERT_EQ(aes.MakeKey(key.data(), 128), 1);
        std::vector<uint8_t> cipher(112);
        uint32_t size = 0;
        ASSERT_EQ(aes.EncryptEcb(record.data(), 100, cipher.data(), size), 1);
        expected.push_back(cipher);
    }
    auto check = [&] {
        for (int round = 0; round < 3; ++round) {
            for (uint8_t k = 0; k < 6; ++k) {
                const std::vector<uint8_t> key(16, k);
                std::vector<uint8_t> cipher(112);
                uint32_t size = 0;
                if (encrypter.Process(key.data(), 128, record.data(), 100, cipher.data(), 112, size,
                                      kEncrypt) != 1 ||
                    cipher != expected[k]) {
                    return false;
                }
                std::vector<uint8_t> plain(112);
                // The deciphered 112 bytes end in 12 bytes of filling, so only the first 100 are
                // compared with the record.
                if (encrypter.Process(key.data(), 128, cipher.data(), 112, plain.data(), 112, size,
                                      kDecrypt) != 1 ||
                    !std::equal(record.begin(), record.end(), plain.begin())) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(check());
    bool results[4] = {};
    std::vector<std::thread> threads;
    for (bool& result : results) {
        // The loop variable is a reference, so each thread writes its own array element. The array
        // must outlive the joins below.
        threads.emplace_back([&] { result = check(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (bool result : results) {
        EXPECT_TRUE(result);
    }
}

}  // namespace
