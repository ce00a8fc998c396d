#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PictureDecoder.h"
#include "support/PictureFiles.h"

namespace {

using fixtures::Bytes;
using plat::DecodedPicture;
using plat::PictureFormat;

bool Decode(const Bytes& file, PictureFormat format, DecodedPicture& out, std::string& error) {
    return plat::DecodePicture(file.data(), file.size(), format, out, error);
}

TEST(PictureDecoderTest, WbmpIsATwoColourPalettePicture) {
    // 10 x 2: type 0, fixed header 0, width, height, rows padded to bytes.
    const Bytes wbmp = {0, 0, 10, 2, 0xFF, 0xC0, 0x00, 0x40};
    DecodedPicture pic;
    std::string error;
    ASSERT_TRUE(Decode(wbmp, PictureFormat::kWbmp, pic, error)) << error;
    EXPECT_EQ(pic.width, 10);
    EXPECT_EQ(pic.height, 2);
    EXPECT_TRUE(pic.indexed);
    ASSERT_EQ(pic.pixels.size(), 20u);
    EXPECT_EQ(Bytes(pic.pixels.begin(), pic.pixels.begin() + 10), Bytes(10, 1));
    EXPECT_EQ(Bytes(pic.pixels.begin() + 10, pic.pixels.end()),
              (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(PictureDecoderTest, SizesAreCheckedBeforeAnythingIsAllocated) {
    Bytes bigGifFrame = fixtures::GifFile(2, 1, {}, {{{0, 0}, 0}});
    // The frame's own size (image descriptor after header, palette and
    // control extension) claims 60000 x 60000.
    const size_t descriptor = 13 + 768 + 8;
    ASSERT_EQ(bigGifFrame[descriptor], 0x2C);
    for (size_t at : {descriptor + 5, descriptor + 7}) {
        bigGifFrame[at] = 0x60;
        bigGifFrame[at + 1] = 0xEA;
    }
    const Bytes bigWbmp = {0, 0, 0x8F, 0xFF, 0x7F, 0x8F, 0xFF, 0x7F, 0};
    Bytes bigPng = fixtures::RgbaPng(Bytes(4, 0).data(), 1, 1);
    bigPng[16] = 0x7F;  // width 0x7F000001

    struct Case {
        const char* what;
        Bytes file;
        PictureFormat format;
    };
    const Case cases[] = {
        {"gif frame", bigGifFrame, PictureFormat::kGif},
        {"wbmp", bigWbmp, PictureFormat::kWbmp},
        {"wbmp extension header", Bytes{0, 0x80, 1, 1, 0}, PictureFormat::kWbmp},
        {"png", bigPng, PictureFormat::kPng},
        {"empty", Bytes{}, PictureFormat::kPng},
        {"metafile", Bytes{1, 2, 3}, PictureFormat::kWmf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedPicture pic;
        std::string error;
        EXPECT_FALSE(Decode(c.file, c.format, pic, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(pic.pixels.empty());
    }
    EXPECT_FALSE(plat::CanDecodePictureFormat(PictureFormat::kWmf));
}

// Damaged files that the picture library's own readers mishandled (heap
// damage, allocations sized from garbage) are refused or decoded safely.
TEST(PictureDecoderTest, DamagedFilesFoundByFuzzingAreHandledSafely) {
    // A 2 x 2 animation whose LZW streams yield more pixels than the frames hold.
    Bytes overlongFrames = fixtures::GifFile(2, 2, {}, {{{0, 0, 0, 0}, 0}, {{1, 1, 1, 1}, 0}});
    overlongFrames.pop_back();  // the trailer
    for (int k = 0; k < 2; ++k) {
        const Bytes frame = {0x21, 0xF9, 4, 4, 0, 0, 0, 0, 0x2C, 0,    0,    0,    0,    2,
                             0,    2,    0, 0, 8, 7, 0, 1, 4,    0x10, 0x10, 0x20, 0x20, 0};
        overlongFrames.insert(overlongFrames.end(), frame.begin(), frame.end());
    }
    overlongFrames.push_back(0x3B);
    // An icon directory whose entry claims a negative size.
    const Bytes icon = {0, 0, 1, 0, 1, 0, 0x54, 0xF9, 0xFF, 0xFF, 1, 0x12,
                        0, 0, 0, 0, 0, 0, 0,    0,    0,    0,    0, 0};
    // An MNG whose first chunk claims 2 GiB.
    const Bytes mng = {0x8A, 'M',  'N',  'G',  '\r', '\n', 0x1A, '\n', 0x8A, 'M', 'N', 'G',
                       '\r', '\n', 0x1A, '\n', 0,    0,    2,    0,    0,    0,   0,   0};
    DecodedPicture pic;
    std::string error;
    if (Decode(overlongFrames, PictureFormat::kGif, pic, error)) {
        EXPECT_EQ(pic.width, 2);
        EXPECT_EQ(pic.pixels.size(), size_t(pic.frameCount) * 2 * 2 * 4);
    }
    // A run-length TGA whose image id field runs past the end of the file.
    const Bytes tga = {0x16, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0x60, 0, 0x13, 0x20, 0};
    EXPECT_FALSE(Decode(tga, PictureFormat::kTga, pic, error));
    EXPECT_FALSE(Decode(icon, PictureFormat::kIco, pic, error));
    EXPECT_FALSE(Decode(mng, PictureFormat::kMng, pic, error));
    EXPECT_FALSE(plat::CanDecodePictureFormat(PictureFormat::kIco));
    EXPECT_FALSE(plat::CanDecodePictureFormat(PictureFormat::kMng));
}

}  // namespace
