/*
 * Builds small picture files in memory, decodes them and compares the resulting record's flags,
 * palette, delays and pixels with the source. The decoder is chosen by the hash of the extension,
 * and the record takes one of three layouts: four bytes a pixel, one palette index a pixel, or an
 * index and an alpha byte a pixel. Which one depends on the file's transparency and number of
 * frames. The last tests check refusals, which return 0 and leave the record without pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PictureDecode.h"
#include "engine/PictureFixtures.h"
#include "engine/PpsCodec.h"
#include "engine/ResourceKey.h"
#include "platform/Paths.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

namespace {

using namespace Lumarex;
using fixtures::Bytes;
using fixtures::OwnedRecord;

// Six pixels, 3 x 2, blue, green, red, alpha, top row first.
const uint8_t kPixels[] = {
    0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80, 0x00, 0x00, 0xFF, 0x00,
    0xFF, 0x00, 0x00, 0xFF, 0x01, 0x02, 0x03, 0x04, 0xAA, 0xBB, 0xCC, 0xFF,
};

// Returns 1 for a decoded picture and 0 for a refused one. The OwnedRecord is the caller's, so
// tests can look at what a refusal left in it.
int Decode(const Bytes& file, const char* ext, OwnedRecord& out) {
    return DecodeImage(file.data(), uint32_t(file.size()), HashNameRS(ext), out.record);
}

// The copy is pixelBytes long, so comparing it with the expected bytes also catches a wrong size.
Bytes PixelsOf(const ImageRecord& r) {
    return Bytes(r.pixels, r.pixels + r.pixelBytes);
}

TEST(PictureDecodeTest, RgbaPngGivesA32BitPictureWithAlpha) {
    OwnedRecord r;
    ASSERT_EQ(Decode(fixtures::RgbaPng(kPixels, 3, 2), ".png", r), 1);
    EXPECT_EQ(r.record.width, 3);
    EXPECT_EQ(r.record.height, 2);
    EXPECT_EQ(r.record.frameCount, 1);
    EXPECT_EQ(r.record.serial, 0u);
    EXPECT_EQ(r.record.flags, IMAGE_FLAG_TRANSPARENT | IMAGE_FLAG_ALPHA);
    EXPECT_EQ(r.record.frameDelays, nullptr);
    // The third pixel is red with alpha 0 and must keep its red: colours under clear pixels are
    // not wiped.
    EXPECT_EQ(PixelsOf(r.record), Bytes(std::begin(kPixels), std::end(kPixels)));
}

TEST(PictureDecodeTest, OpaqueFormatsGiveOpaque32BitPictures) {
    struct Case {
        const char* ext;
        Bytes file;
    };
    const Case cases[] = {
        {".bmp", fixtures::Bmp24(kPixels, 3, 2)},
        {".tga", fixtures::Tga32(kPixels, 3, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        OwnedRecord r;
        ASSERT_EQ(Decode(c.file, c.ext, r), 1);
        ASSERT_EQ(r.record.pixelBytes, 24u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(r.record.pixels[4 * i], kPixels[4 * i]);
            EXPECT_EQ(r.record.pixels[4 * i + 1], kPixels[4 * i + 1]);
            EXPECT_EQ(r.record.pixels[4 * i + 2], kPixels[4 * i + 2]);
            // The 24-bit BMP stores no alpha, so 255 has to be filled in. For the TGA only the
            // colours are compared.
            if (std::string(c.ext) == ".bmp") {
                EXPECT_EQ(r.record.pixels[4 * i + 3], 255);
            }
        }
    }
}

// Palette entries are stored red first, while 32-bit pixels are blue first, so comparisons between
// the two swap the ends.
const Bytes kPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};  // red, green, blue, grey
const Bytes kIndices = {0, 1, 2, 3, 2, 1};

TEST(PictureDecodeTest, PalettePngWithOneClearEntryGivesATransparentIndex) {
    OwnedRecord r;
    // The list gives alpha for entries 0 to 2, and entry 3, past its end, counts as opaque. With a
    // single fully clear entry one index is enough, so pixels stay one byte each.
    ASSERT_EQ(Decode(fixtures::PalettePng(kIndices, 3, 2, kPalette, {255, 255, 0}), ".png", r), 1);
    EXPECT_EQ(r.record.flags, IMAGE_FLAG_PALETTE | IMAGE_FLAG_TRANSPARENT);
    EXPECT_EQ(r.record.transparent, 2);
    EXPECT_EQ(r.record.paletteColours, 256) << "8-bit pictures have all 256 entries";
    EXPECT_EQ(Bytes(r.record.palette, r.record.palette + 12), kPalette);
    EXPECT_EQ(PixelsOf(r.record), kIndices);
}

TEST(PictureDecodeTest, ClearIndexThatNoPixelUsesLeavesThePictureOpaque) {
    // Entry 2 is still clear in the file, but no pixel refers to it, so the transparent flag must
    // not be set.
    const Bytes indices = {0, 1, 0, 1, 0, 1};
    OwnedRecord r;
    ASSERT_EQ(Decode(fixtures::PalettePng(indices, 3, 2, kPalette, {255, 255, 0}), ".png", r), 1);
    EXPECT_EQ(r.record.flags, IMAGE_FLAG_PALETTE);
}

TEST(PictureDecodeTest, PartlyClearPaletteGivesIndexAndAlphaPerPixel) {
    OwnedRecord r;
    // Alpha 128 cannot be expressed by one clear index, so each pixel becomes a pair of index and
    // alpha. Index 1 turns into 1, 128 and index 2 into 2, 0, which makes 12 bytes for six pixels.
    ASSERT_EQ(Decode(fixtures::PalettePng(kIndices, 3, 2, kPalette, {255, 128, 0, 255}), ".png", r),
              1);
    EXPECT_EQ(r.record.flags, IMAGE_FLAG_PALETTE | IMAGE_FLAG_ALPHA | IMAGE_FLAG_TRANSPARENT);
    EXPECT_EQ(r.record.transparent, kNoTransparentIndex);
    EXPECT_EQ(PixelsOf(r.record), (Bytes{0, 255, 1, 128, 2, 0, 3, 255, 2, 0, 1, 128}));
}

TEST(PictureDecodeTest, GifWithAClearIndexIsAPalettePicture) {
    OwnedRecord r;
    // The final 3 is the clear index. A GIF with one frame keeps its palette and one byte a pixel,
    // unlike the animated ones below.
    const Bytes gif = fixtures::GifFile(3, 2, kPalette, {{kIndices, 0}}, 3);
    ASSERT_EQ(Decode(gif, ".gif", r), 1);
    EXPECT_TRUE(r.record.flags & IMAGE_FLAG_PALETTE);
    EXPECT_TRUE(r.record.flags & IMAGE_FLAG_TRANSPARENT);
    EXPECT_EQ(r.record.transparent, 3);
    EXPECT_EQ(PixelsOf(r.record), kIndices);
    EXPECT_EQ(Bytes(r.record.palette, r.record.palette + 12), kPalette);
}

TEST(PictureDecodeTest, AnimatedGifKeepsItsFramesAndDelays) {
    const std::vector<fixtures::GifFrame> frames = {
        {{0, 0, 0, 0, 0, 0}, 10}, {{1, 1, 1, 1, 1, 1}, 0}, {{2, 2, 2, 2, 2, 2}, 25}};
    OwnedRecord r;
    ASSERT_EQ(Decode(fixtures::GifFile(3, 2, kPalette, frames), ".gif", r), 1);
    EXPECT_EQ(r.record.frameCount, 3);
    EXPECT_TRUE(r.record.flags & IMAGE_FLAG_DELAYS);
    EXPECT_FALSE(r.record.flags & IMAGE_FLAG_PALETTE);
    ASSERT_NE(r.record.frameDelays, nullptr);
    // GIF delays count hundredths of a second and the record holds milliseconds: 10 becomes 100
    // and 25 becomes 250.
    EXPECT_EQ(r.record.frameDelays[0], 100u);
    EXPECT_EQ(r.record.frameDelays[1], 40u) << "a frame without a delay is shown 40 ms";
    EXPECT_EQ(r.record.frameDelays[2], 250u);
    // With several frames the pixels are 32-bit and the frames follow one another: 3 frames of 6
    // pixels at 4 bytes are 72 bytes.
    ASSERT_EQ(r.record.pixelBytes, 3u * 6 * 4);
    // Frame k is all palette colour k.
    for (int k = 0; k < 3; ++k) {
        // A frame takes 24 bytes, and 4 * 5 more reaches its last pixel, so a frame filled only in
        // part would fail.
        const uint8_t* p = r.record.pixels + k * 24 + 4 * 5;
        EXPECT_EQ(p[2], kPalette[3 * k]);
        EXPECT_EQ(p[1], kPalette[3 * k + 1]);
        EXPECT_EQ(p[0], kPalette[3 * k + 2]);
        EXPECT_EQ(p[3], 255);
    }
}

TEST(PictureDecodeTest, AnimatedGifClearPixelsHaveNoAlpha) {
    const std::vector<fixtures::GifFrame> frames = {{{0, 3, 0, 3, 0, 3}, 10},
                                                    {{1, 1, 1, 1, 1, 1}, 10}};
    OwnedRecord r;
    ASSERT_EQ(Decode(fixtures::GifFile(3, 2, kPalette, frames, 3), ".gif", r), 1);
    EXPECT_EQ(r.record.flags & (IMAGE_FLAG_ALPHA | IMAGE_FLAG_TRANSPARENT),
              IMAGE_FLAG_ALPHA | IMAGE_FLAG_TRANSPARENT);
    EXPECT_EQ(r.record.pixels[3], 255);
    EXPECT_EQ(r.record.pixels[4 + 3], 0) << "the clear index";
    // Frame 1 starts at byte 24, and 4 + 3 is again the alpha of its second pixel, the one that
    // was clear in frame 0.
    EXPECT_EQ(r.record.pixels[24 + 4 + 3], 255) << "covered by the next frame";
}

TEST(PictureDecodeTest, PpsBlocksGoToTheirOwnCodec) {
    OwnedRecord src(fixtures::MakePicture({4, 3, 1, IMAGE_FLAG_ALPHA}));
    const Bytes block = EncodePpsImage(src.record, nullptr, PPS_TYPE_ZLIB);
    OwnedRecord r;
    ASSERT_EQ(Decode(block, ".pps", r), 1);
    EXPECT_EQ(PixelsOf(r.record), PixelsOf(src.record));

    // This block is refused because of the extra block flag, not for damage. It is stored raw, so
    // decompression cannot be the cause either.
    OwnedRecord extra(fixtures::MakePicture({4, 3, 1, IMAGE_FLAG_EXTRA_BLOCK}));
    const uint8_t block32[32] = {};
    const Bytes withExtra = EncodePpsImage(extra.record, block32, PPS_TYPE_RAW);
    OwnedRecord refused;
    EXPECT_EQ(Decode(withExtra, ".pps", refused), 0);
    EXPECT_EQ(refused.record.pixels, nullptr);
    EXPECT_EQ(DecodePps(nullptr, 0, refused.record), 0);
}

TEST(PictureDecodeTest, ExtensionsWithoutADecoderAreRefused) {
    const Bytes png = fixtures::RgbaPng(kPixels, 3, 2);
    // The bytes are a valid PNG, so only the extension can cause the refusal. ".PNG" shows that
    // upper case does not match ".png".
    for (const char* ext : {".wmf", ".xyz", ".imge", ".PNG"}) {
        SCOPED_TRACE(ext);
        OwnedRecord r;
        EXPECT_EQ(Decode(png, ext, r), 0);
        EXPECT_EQ(r.record.pixels, nullptr);
    }
}

TEST(PictureDecodeTest, DamagedPicturesAreRefusedWithTheReasonLogged) {
    testing_support::TempDir dir;
    // The refusal reasons go to GameRun.log in the program folder, so the folder must be set
    // before the first decode for the log to be found below.
    plat::SetProgramFolder(dir.path());
    Bytes cut = fixtures::RgbaPng(kPixels, 3, 2);
    // A PNG has 8 signature bytes, then 8 of chunk header and 13 of IHDR data, which makes 29.
    // Thirty bytes therefore end inside the first chunk's checksum.
    cut.resize(30);
    Bytes huge = fixtures::RgbaPng(kPixels, 3, 2);
    // The width is big-endian in bytes 16 to 19: 00 01 00 03 is 65536 + 3.
    huge[16] = 0x00, huge[17] = 0x01;  // IHDR width 65539 (the CRC is not what stops it)
    Bytes hugeGif = fixtures::GifFile(3, 2, kPalette, {{kIndices, 0}});
    // Bytes 6 to 9 hold the GIF's screen width and height, two bytes each, so both become 65535.
    hugeGif[6] = hugeGif[7] = hugeGif[8] = hugeGif[9] = 0xFF;
    const Bytes wrongFormat = fixtures::Bmp24(kPixels, 3, 2);
    struct Case {
        const char* what;
        // A reference, so the pictures above must be named locals that outlive the table.
        const Bytes& file;
        const char* ext;
    };
    const Case cases[] = {{"cut", cut, ".png"},
                          {"huge png", huge, ".png"},
                          {"huge gif", hugeGif, ".gif"},
                          {"bmp named png", wrongFormat, ".png"},
                          {"png named gif", cut, ".gif"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedRecord r;
        EXPECT_EQ(Decode(c.file, c.ext, r), 0);
        EXPECT_EQ(r.record.pixels, nullptr);
    }
    EXPECT_NE(dir.Read("GameRun.log").find("picture refused: "), std::string::npos);
    // The program folder is a global setting and would otherwise still name this test's temporary
    // folder in the tests that follow.
    plat::SetProgramFolder("");
}

}  // namespace
