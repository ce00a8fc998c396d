// Random bytes, UUIDs and hardware addresses: the raw material of the
// machine identity.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "platform/Network.h"
#include "platform/Random.h"

TEST(Random, FillsTheWholeBufferAndDiffersEachTime) {
    // Both buffers start as zeros, so a call that reports success without writing would leave them
    // equal.
    std::array<uint8_t, 64> a{}, b{};
    ASSERT_TRUE(plat::RandomBytes(a.data(), a.size()));
    ASSERT_TRUE(plat::RandomBytes(b.data(), b.size()));
    EXPECT_NE(a, b);
    EXPECT_FALSE(std::all_of(a.begin(), a.end(), [](uint8_t x) { return x == 0; }));
    // Asking for nothing succeeds, even without a buffer.
    EXPECT_TRUE(plat::RandomBytes(nullptr, 0));
}

TEST(Random, UuidsAreVersionFourAndUnique) {
    std::set<std::array<uint8_t, 16>> seen;
    for (int i = 0; i < 100; ++i) {
        std::array<uint8_t, 16> id;
        plat::NewUuid(id.data());
        // The upper half of byte 6 holds the version; the top two bits of byte 8 must be 10, so
        // that byte lies between 0x80 and 0xBF.
        EXPECT_EQ(id[6] >> 4, 4);
        EXPECT_EQ(id[8] & 0xC0, 0x80);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Network, EthernetAddressesAreNeverZeroOrLoopback) {
    // An empty list passes too: a machine need not have an Ethernet adapter.
    for (const plat::HardwareAddress& address : plat::EthernetAddresses()) {
        EXPECT_FALSE(std::all_of(address.begin(), address.end(), [](uint8_t x) { return x == 0; }));
    }
}
