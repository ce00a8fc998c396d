/*
 * Builds throw, pass and chair bodies from a fixed seat and compares them with word lists written
 * out by hand. A throw goes through a record that is then written to bytes, while the other two
 * come back as finished byte arrays. No scene or connection is involved, so a failure points at
 * the layout itself.
 */
#include "gameframe/SkRequestBodies.h"

#include <gtest/gtest.h>

#include <vector>

#include "comm/LittleEndian.h"

namespace {

using namespace skturn;

std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
    std::vector<uint8_t> bytes(words.size() * 4);
    size_t i = 0;
    for (int32_t word : words) {
        WriteU32Le(bytes.data() + 4 * i++, uint32_t(word));
    }
    return bytes;
}

// The throw body starts with these four words in this order; the pass body swaps the last two.
constexpr SkSeat kSeat{1001, 77, 5, 2};

TEST(SkRequestBodies, ThrowCarriesTheTableBeforeTheChairAndEndsAfterItsCards) {
    _tagCARDS_UNIT unit;
    ClearUnit(unit);
    unit.nType = 0x2;
    unit.nBeatMask = 0x2;
    unit.nValue = 9;
    unit.nCardCount = 2;
    unit.nCards[0] = 8;
    unit.nCards[1] = 21;
    const _tagCARDS_THROW record = BuildThrowRequest(kSeat, 1, unit);
    uint8_t bytes[kCardsThrowWireSize];
    WriteCardsThrow(record, bytes);
    // 64 bytes of fixed fields plus two ids of four bytes; the buffer has room for a full unit.
    ASSERT_EQ(CardsThrowRequestSize(record), 72u);
    const std::vector<uint8_t> expected =
        Words({1001, 77, 5, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0x2, 0x2, 9, 2, 8, 21});
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 72), expected);
}

TEST(SkRequestBodies, PassCarriesTheChairBeforeTheTable) {
    const auto body = BuildPassBody(kSeat, 0);
    std::vector<uint8_t> expected = Words({1001, 77, 2, 5, 0});
    expected.resize(kPassBodySize, 0);
    EXPECT_EQ(std::vector<uint8_t>(body.begin(), body.end()), expected);
    const auto other = BuildPassBody(kSeat, 1);
    EXPECT_EQ(ReadI32Le(other.data() + 16), 1);
}

TEST(SkRequestBodies, ChairPayloadIsOneLittleEndianWord) {
    const auto payload = ChairPayload(2);
    EXPECT_EQ(std::vector<uint8_t>(payload.begin(), payload.end()),
              (std::vector<uint8_t>{2, 0, 0, 0}));
}

}  // namespace
