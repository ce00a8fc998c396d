/*
 * Checks how a packed buffer is cut into pieces with a length in front of each, and how they are
 * joined again. SplitSegments empties its source into the target, DecomposeSegments walks the
 * lengths and appends the contents, and both return the number of pieces. PieceLengths and
 * ReferencePieces read and build the layout independently of the tested code. The tests also pin
 * when the split reuses the source's memory, and what is logged for a bad piece.
 */
#include "comm/Segments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "comm/LittleEndian.h"
#include "comm/Log.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

std::vector<uint32_t> PieceLengths(const CBuffer& pieces) {
    std::vector<uint32_t> lengths;
    // An empty piece still moves on by the 4 bytes of its length, so the loop ends. Lengths are
    // not checked against the rest, which suits buffers made by SplitSegments.
    for (uint32_t offset = 0; offset + 4 <= pieces.GetSize();) {
        lengths.push_back(ReadU32Le(pieces.GetData(offset)));
        offset += 4 + lengths.back();
    }
    return lengths;
}

TEST(Segments, SplitsIntoFullPiecesAndAShorterLast) {
    const struct {
        uint32_t size;
        std::vector<uint32_t> pieces;
    } cases[] = {{0, {}},
                 {1, {1}},
                 {4000, {4000}},
                 {4001, {4000, 1}},
                 {8000, {4000, 4000}},
                 {9999, {4000, 4000, 1999}}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(c.size);
        for (uint32_t i = 0; i < c.size; ++i) {
            bytes[i] = uint8_t(i);
        }
        CBuffer packed, pieces, joined;
        packed.Append(bytes.data(), c.size);
        // An empty buffer gives 0 as well, the same result as a refused step, so the count alone
        // does not tell the two apart.
        EXPECT_EQ(SplitSegments(packed, pieces, 4000), int32_t(c.pieces.size())) << c.size;
        EXPECT_EQ(packed.GetSize(), 0u);
        EXPECT_EQ(PieceLengths(pieces), c.pieces) << c.size;
        EXPECT_EQ(DecomposeSegments(pieces, joined, 4000), int32_t(c.pieces.size()));
        EXPECT_EQ(std::vector<uint8_t>(joined.GetData(), joined.GetData() + joined.GetSize()),
                  bytes);
    }
}

TEST(Segments, RefusesWorkAreasItDoesNotHave) {
    CBuffer packed, pieces;
    packed.Append("abc", 3);
    EXPECT_EQ(SplitSegments(packed, pieces, 4001), 0);
    EXPECT_EQ(SplitSegments(packed, pieces, 0), 0);
    EXPECT_EQ(packed.GetSize(), 3u) << "nothing moved";
}

// The layout written the plain way: [u32 length][piece] for every piece.
std::vector<uint8_t> ReferencePieces(const std::vector<uint8_t>& bytes, uint32_t step) {
    std::vector<uint8_t> out;
    for (size_t offset = 0; offset < bytes.size(); offset += step) {
        // The last piece takes what is left: 100 bytes by 7 are 14 pieces of 7 and one of 2.
        const uint32_t n = uint32_t(std::min<size_t>(step, bytes.size() - offset));
        uint8_t length[4];
        WriteU32Le(length, n);
        out.insert(out.end(), length, length + 4);
        out.insert(out.end(), bytes.begin() + offset, bytes.begin() + offset + n);
    }
    return out;
}

TEST(Segments, PiecesAreLaidOutInThePackedBlock) {
    const struct {
        uint32_t size;
        int32_t step;
        uint32_t headroom;  // room in front of the packed bytes
        uint32_t behind;    // room after them
    } cases[] = {
        {1, 4000, 4, 0},       {4000, 4000, 4, 0},    {4001, 4000, 4, 4},
        {4144, 4000, 44, 60},  {65600, 4000, 44, 68}, {65600, 4000, 0, 0},
        {100, 7, 4, 0},        {100, 7, 0, 200},      {3, 1, 2, 1},
        {9999, 4000, 4, 8},    {66556, 4000, 4, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(c.size);
        for (uint32_t i = 0; i < c.size; ++i) {
            bytes[i] = uint8_t(i * 7 + 3);
        }
        CBuffer packed, pieces;
        packed.ClearWithHeadroom(c.headroom, c.size + c.behind);
        packed.Append(bytes.data(), c.size);
        const uint8_t* first = packed.GetData();
        // Rounds up without a sum that could overflow: 9999 by 4000 is 9998 / 4000 + 1 = 3. It
        // needs at least one byte, as 0 - 1 would wrap.
        const uint32_t count = (c.size - 1) / uint32_t(c.step) + 1;
        EXPECT_EQ(SplitSegments(packed, pieces, c.step), int32_t(count)) << c.size;
        EXPECT_EQ(packed.GetSize(), 0u);
        EXPECT_EQ(std::vector<uint8_t>(pieces.GetData(), pieces.GetData() + pieces.GetSize()),
                  ReferencePieces(bytes, uint32_t(c.step)))
            << c.size << " by " << c.step;
        // A block without the room grows by the lengths, not to twice its size.
        EXPECT_LE(pieces.GetCapacity(),
                  std::max<uint32_t>(1024, c.headroom + c.size + c.behind) + 4 * count + 1024)
            << c.size;
        // Splitting in place needs 4 bytes in front for the first length and 4 behind for each
        // further one, as the later pieces move back to make room. 4001 by 4000 has two pieces and
        // just enough with 4 and 4.
        if (c.headroom >= 4 && c.behind >= 4 * (count - 1)) {
            // Nothing was copied into another block, and the first piece stayed.
            EXPECT_EQ(pieces.GetData(4), first) << c.size;
        }
        // The emptied buffer is used again as packing uses it.
        packed.Append(bytes.data(), c.size);
        CBuffer again;
        EXPECT_EQ(SplitSegments(packed, again, c.step), int32_t(count));
        EXPECT_EQ(again.GetSize(), pieces.GetSize());
    }
}

// The log goes to the program folder, so that is set to a temporary folder before the log opens,
// and the log closes before the folder is reset.
class DecomposeLog : public testing::Test {
protected:
    void SetUp() override {
        plat::SetProgramFolder(dir_.path());
        JorLogInit("Wire", 0);
    }
    void TearDown() override {
        JorLogTerm();
        plat::SetProgramFolder("");
    }
    // Takes the first file it meets, which relies on the log being the only one in the folder.
    std::string Log() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            return dir_.Read(entry.path().filename().string());
        }
        return "";
    }
    testing_support::TempDir dir_;
};

// Writes the claimed length in front of the actual number of bytes, so the two can disagree: {20,
// 19} is one byte short.
std::vector<uint8_t> Pieces(std::initializer_list<std::pair<uint32_t, uint32_t>> pieces) {
    std::vector<uint8_t> bytes;
    for (auto [claimed, actual] : pieces) {
        uint8_t length[4];
        WriteU32Le(length, claimed);
        bytes.insert(bytes.end(), length, length + 4);
        bytes.insert(bytes.end(), actual, 0x42);
    }
    return bytes;
}

TEST_F(DecomposeLog, BadPiecesAreLoggedAndFail) {
    const struct {
        std::vector<uint8_t> pieces;
        int32_t result;
        const char* logged;
    } cases[] = {
        {Pieces({{10, 10}, {4001, 4001}}), 0, "[jorpack:55] packet length error! len = 4001\r\n"},
        {Pieces({{10, 10}, {20, 19}}), 0, "[jorpack:64] packet decompose error! len = 20\r\n"},
        {Pieces({{0xFFFFFFFF, 1}}), 0, "[jorpack:55] packet length error! len = -1\r\n"},
        {Pieces({{0x80000000, 3}}), 0, "[jorpack:55] packet length error! len = -2147483648\r\n"},
        {Pieces({{0, 0}, {3, 3}}), 2, ""},  // an empty piece is a piece
    };
    for (const auto& c : cases) {
        CBuffer joined;
        EXPECT_EQ(DecomposeSegments(c.pieces.data(), uint32_t(c.pieces.size()), joined, 4000),
                  c.result);
        // Even a good piece ahead of the bad one, as in the first two cases, is not left in the
        // output.
        if (c.result == 0) {
            EXPECT_EQ(joined.GetSize(), 0u);
        }
        const std::string log = Log();
        // The log grows from case to case, so just its end is compared.
        if (*c.logged) {
            ASSERT_GE(log.size(), strlen(c.logged));
            EXPECT_EQ(log.substr(log.size() - strlen(c.logged)), c.logged);
            EXPECT_NE(log.find("[INFO]"), std::string::npos);
        }
    }
    // Read as a length, the bytes 1, 2, 3, 4 would be 0x04030201, far above 4000; the result of 1
    // shows that they are not taken for one.
    auto trailing = Pieces({{5, 5}});
    trailing.insert(trailing.end(), {1, 2, 3, 4});  // 1 to 4 trailing bytes are ignored
    CBuffer joined;
    EXPECT_EQ(DecomposeSegments(trailing.data(), uint32_t(trailing.size()), joined, 4000), 1);
    EXPECT_EQ(joined.GetSize(), 5u);
}

}  // namespace
