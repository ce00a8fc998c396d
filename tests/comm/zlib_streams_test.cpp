/*
 * Checks compression in chunks into byte vectors, the CCompresser front that picks the direction
 * from flags, and the two small byte-array streams. The compress and uncompress calls return 1 on
 * success and 0 on failure. ZlibCompressBytes leaves its stream open, ending in a sync flush, so
 * ZlibUncompressBytes must accept input that never reaches an end mark as well as properly
 * finished streams.
 */
#include "comm/ZlibStreams.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "comm/Compresser.h"
#include "comm/PackFlags.h"

namespace {

std::vector<uint8_t> Text(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        // The literal has 37 characters with its closing blank, so the index wraps before it
        // reaches the terminator.
        bytes[i] = uint8_t("the pit owner takes the bottom cards "[i % 37]);
    }
    return bytes;
}

TEST(ZlibStreams, DeflateEndsEveryChunkWithASyncFlushAndNoTrailer) {
    const auto input = Text(100000);  // four input chunks
    std::vector<uint8_t> deflated;
    ASSERT_EQ(ZlibCompressBytes(input.data(), uint32_t(input.size()), deflated), 1);
    // Two header bytes and four flush bytes are the least there can be; the check also keeps end()
    // - 4 below inside the vector.
    ASSERT_GE(deflated.size(), 6u);
    EXPECT_EQ(deflated[0], 0x78);  // zlib header
    // A sync flush ends with an empty stored block: 00 00 FF FF.
    EXPECT_EQ(std::vector<uint8_t>(deflated.end() - 4, deflated.end()),
              (std::vector<uint8_t>{0, 0, 0xFF, 0xFF}));
    std::vector<uint8_t> back;
    // Success here means that running out of input after a flush counts as a proper end, although
    // inflate never reports Z_STREAM_END.
    ASSERT_EQ(ZlibUncompressBytes(deflated.data(), uint32_t(deflated.size()), back), 1);
    EXPECT_EQ(back, input);
}

TEST(ZlibStreams, InflateKeepsTheOutputOfTheCallThatEndsTheStream) {
    // A finished stream from zlib's one-shot compress: the last inflate call
    // returns Z_STREAM_END with the final bytes.
    const auto input = Text(50000);
    // In and out: compress() takes the room available and leaves the real stream length, which is
    // then passed on in place of the vector's size.
    uLongf size = compressBound(uLong(input.size()));
    std::vector<uint8_t> finished(size);
    ASSERT_EQ(compress(finished.data(), &size, input.data(), uLong(input.size())), Z_OK);
    std::vector<uint8_t> back;
    ASSERT_EQ(ZlibUncompressBytes(finished.data(), uint32_t(size), back), 1);
    EXPECT_EQ(back, input);
}

TEST(ZlibStreams, InflateRefusesDamageAndOversizedResults) {
    // The header 78 9c is valid, so the failure comes from the data: the low three bits of 0xFF
    // announce a last block of the reserved type 3.
    const uint8_t garbage[] = {0x78, 0x9c, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x12};
    std::vector<uint8_t> out;
    EXPECT_EQ(ZlibUncompressBytes(garbage, sizeof(garbage), out), 0);
    EXPECT_TRUE(out.empty());
    // 17 MB of zeros deflate to a few kilobytes; the result is refused.
    std::vector<uint8_t> zeros(kMaxInflatedSize + (1u << 20), 0);
    std::vector<uint8_t> bomb;
    ASSERT_EQ(ZlibCompressBytes(zeros.data(), uint32_t(zeros.size()), bomb), 1);
    EXPECT_LT(bomb.size(), 100000u);
    EXPECT_EQ(ZlibUncompressBytes(bomb.data(), uint32_t(bomb.size()), out), 0);
    // Exactly at the cap is fine.
    zeros.resize(kMaxInflatedSize);
    // The vector still holds the earlier stream. Getting exactly the capped size back shows that
    // compressing replaces the old content and does not append to it.
    ASSERT_EQ(ZlibCompressBytes(zeros.data(), uint32_t(zeros.size()), bomb), 1);
    EXPECT_EQ(ZlibUncompressBytes(bomb.data(), uint32_t(bomb.size()), out), 1);
    EXPECT_EQ(out.size(), kMaxInflatedSize);
}

TEST(ZlibStreams, EmptyResultsFail) {
    std::vector<uint8_t> out;
    // No input means no output, and that is reported as 0, not as an empty success.
    EXPECT_EQ(ZlibCompressBytes(nullptr, 0, out), 0);
    EXPECT_EQ(ZlibUncompressBytes(nullptr, 0, out), 0);
}

TEST(Compresser, NeedsTheZlibFlagAndADirection) {
    CCompresser compresser;
    const auto input = Text(100);
    std::vector<uint8_t> out;
    // Each call lacks one half: first the direction without the zlib flag, then the flag without a
    // direction. Neither may pass the data through unchanged and call it success.
    EXPECT_EQ(compresser.Process(input.data(), 100, out, PACK_DIRECTION_PACK), 0);
    EXPECT_EQ(compresser.Process(input.data(), 100, out, PACK_FLAG_ZLIB), 0);
    ASSERT_EQ(compresser.Process(input.data(), 100, out, PACK_FLAG_ZLIB | PACK_DIRECTION_PACK), 1);
    std::vector<uint8_t> back;
    ASSERT_EQ(compresser.Process(out.data(), uint32_t(out.size()), back,
                                 PACK_FLAG_ZLIB | PACK_DIRECTION_UNPACK),
              1);
    EXPECT_EQ(back, input);
}

TEST(ByteArrayStreams, ReaderAndWriterFollowTheStreamRules) {
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    CBAStreamReader reader(data, 5);
    uint8_t got[8];
    uint32_t n = 99;
    EXPECT_EQ(reader.Read(got, 3, &n), kStreamOk);
    EXPECT_EQ(n, 3u);
    // Two bytes are left and eight are asked for. Without a count pointer the reader cannot report
    // the shortfall, so it returns kStreamFalse, yet the two bytes are used up.
    EXPECT_EQ(reader.Read(got, 8, nullptr), kStreamFalse);  // still advances
    // At the end a read still succeeds, with a count of 0; callers must look at the count to
    // notice the end.
    EXPECT_EQ(reader.Read(got, 8, &n), kStreamOk);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(reader.Write(data, 1, &n), kStreamAccessDenied);

    std::vector<uint8_t> array;
    // The writer works on the caller's vector through the pointer, so the vector has to outlive
    // it. Each write appends, and unlike the reader's short read, a missing count pointer does not
    // change the result.
    CBAStreamWriter writer(&array);
    EXPECT_EQ(writer.Write(data, 5, &n), kStreamOk);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(writer.Write(data, 2, nullptr), kStreamOk);
    EXPECT_EQ(array, (std::vector<uint8_t>{1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(writer.Read(got, 1, &n), kStreamAccessDenied);
}

}  // namespace
