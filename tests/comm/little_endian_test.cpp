// Byte order of the wire and file records, whatever the host's.
#include "comm/LittleEndian.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(LittleEndian, SixteenAndThirtyTwoBitValuesLowByteFirst) {
    uint8_t bytes[4] = {};
    WriteU16Le(bytes, 0xBEEF);
    EXPECT_EQ(bytes[0], 0xEF);
    EXPECT_EQ(bytes[1], 0xBE);
    EXPECT_EQ(ReadU16Le(bytes), 0xBEEF);

    // The highest byte is 0x89, so the top bit is set and the signed reading must come out
    // negative with the same bits.
    WriteU32Le(bytes, 0x89ABCDEFu);
    const uint8_t expected[4] = {0xEF, 0xCD, 0xAB, 0x89};
    EXPECT_TRUE(std::equal(bytes, bytes + 4, expected));
    EXPECT_EQ(ReadU32Le(bytes), 0x89ABCDEFu);
    EXPECT_EQ(ReadI32Le(bytes), int32_t(0x89ABCDEFu));
    // The bytes are EF CD AB 89, so the pair at offset 2 reads 0x89AB.
    EXPECT_EQ(ReadU16Le(bytes + 2), 0x89AB);
}
