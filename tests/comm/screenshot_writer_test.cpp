/*
 * Checks the JPEG writer by writing into a temporary folder and decoding the result again with
 * libjpeg. Decode turns a file into RGB rows and the few header values the tests ask for, and
 * ExpectNear compares single pixels within a tolerance. WriteRgbJpegFile is given packed RGB rows
 * with the bottom row first, CaptureScreenToJpeg a BGRA surface with the top row first and a
 * stride. Both must give an upright picture, and both must leave no file behind when there is
 * nothing to draw.
 */
#include "comm/ScreenshotWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <jpeglib.h>

#include "support/TempDir.h"

using testing_support::TempDir;

namespace {

// The defaults fail the checks: if the file cannot be opened, Decode returns a picture of no size
// that claims to be progressive.
struct Decoded {
    int width = 0, height = 0, components = 0;
    bool progressive = true;
    int lumaQuant0 = 0;  // first entry of the luminance table
    std::vector<uint8_t> rgb;

    const uint8_t* At(int x, int y) const {
        // Nothing checks the range, so callers assert the size first. In a picture 16 wide, (8, 2)
        // is at byte (2 * 16 + 8) * 3 = 120.
        return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    }
};

Decoded Decode(const std::string& path) {
    Decoded out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return out;
    }
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // The error manager must be in place before the decoder is created. Its standard handler exits
    // the process on a fatal error, so a broken file ends the run instead of coming back as a
    // Decoded.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    out.progressive = info.progressive_mode;
    out.lumaQuant0 = info.quant_tbl_ptrs[0] != nullptr ? info.quant_tbl_ptrs[0]->quantval[0] : 0;
    // Has to stand between reading the header, which sets the default, and starting the decoder,
    // which uses it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.components = info.num_components;
    out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &out.rgb[size_t(info.output_scanline) * size_t(out.width) * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return out;
}

// JPEG is lossy; solid areas come back within a few steps.
void ExpectNear(const uint8_t* got, uint8_t r, uint8_t g, uint8_t b, const char* where) {
    EXPECT_NEAR(got[0], r, 12) << where;
    EXPECT_NEAR(got[1], g, 12) << where;
    EXPECT_NEAR(got[2], b, 12) << where;
}

// 16 x 16 rows given bottom row first: the first 8 rows blue, the rest red.
std::vector<uint8_t> BottomUpBlueUnderRed() {
    std::vector<uint8_t> rgb(16 * 16 * 3);
    for (size_t y = 0; y < 16; ++y) {
        for (size_t x = 0; x < 16; ++x) {
            uint8_t* p = &rgb[(y * 16 + x) * 3];
            // Green is not written and keeps the zero the vector starts with.
            p[0] = y < 8 ? 0 : 255;
            p[2] = y < 8 ? 255 : 0;
        }
    }
    return rgb;
}

}  // namespace

TEST(WriteRgbJpegFile, NoPixelsWriteNothing) {
    TempDir temp;
    std::vector<uint8_t> rgb(12);
    EXPECT_FALSE(WriteRgbJpegFile(temp.File("a.jpg").c_str(), nullptr, 2, 2, 75));
    EXPECT_FALSE(WriteRgbJpegFile(temp.File("b.jpg").c_str(), rgb.data(), 0, 2, 75));
    EXPECT_FALSE(WriteRgbJpegFile(temp.File("c.jpg").c_str(), rgb.data(), 2, -1, 75));
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

TEST(WriteRgbJpegFile, AFileThatCannotBeCreatedIsReported) {
    TempDir temp;
    std::string path = temp.File("missing/shot.jpg");
    std::vector<uint8_t> rgb = BottomUpBlueUnderRed();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteRgbJpegFile(path.c_str(), rgb.data(), 16, 16, 75));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("JpegFile :\nCan't open " + path + "\n"),
              std::string::npos);
}

// The encoder's errors end the write, not the program.
TEST(WriteRgbJpegFile, AFullDiskFailsTheWrite) {
    std::vector<uint8_t> rgb = BottomUpBlueUnderRed();
    testing::internal::CaptureStderr();
    // This Linux device opens normally but fails writes for lack of space, so the error comes up
    // after the file is open.
    EXPECT_FALSE(WriteRgbJpegFile("/dev/full", rgb.data(), 16, 16, 75));
    testing::internal::GetCapturedStderr();
}

TEST(WriteRgbJpegFile, TheBottomUpBufferBecomesAnUprightPicture) {
    TempDir temp;
    std::vector<uint8_t> rgb = BottomUpBlueUnderRed();
    ASSERT_TRUE(WriteRgbJpegFile(temp.File("shot.jpg").c_str(), rgb.data(), 16, 16, 75));
    Decoded picture = Decode(temp.File("shot.jpg"));
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 16);
    EXPECT_EQ(picture.components, 3);
    EXPECT_FALSE(picture.progressive);
    // Rows 2 and 13 lie well inside the two halves, away from the blur at the border. Row 2 is red
    // although the buffer begins with blue.
    ExpectNear(picture.At(8, 2), 255, 0, 0, "top");
    ExpectNear(picture.At(8, 13), 0, 0, 255, "bottom");
}

// The luminance table's first entry is 16 scaled by the quality; baseline
// tables stop at 255, where quality 1 alone would give 800.
TEST(WriteRgbJpegFile, TheQualityScalesBaselineTables) {
    TempDir temp;
    std::vector<uint8_t> rgb = BottomUpBlueUnderRed();
    // libjpeg scales by 200 - 2q percent from quality 50 up and by 5000 / q percent below: 75
    // gives 50 percent and 8, 10 gives 500 percent and 80. Quality 100 would give 0 and is raised
    // to 1.
    const struct {
        int quality, quant0;
    } cases[] = {{75, 8}, {100, 1}, {50, 16}, {10, 80}, {1, 255}};
    for (const auto& c : cases) {
        std::string path = temp.File("q" + std::to_string(c.quality) + ".jpg");
        ASSERT_TRUE(WriteRgbJpegFile(path.c_str(), rgb.data(), 16, 16, c.quality));
        EXPECT_EQ(Decode(path).lumaQuant0, c.quant0) << c.quality;
    }
}

TEST(CaptureScreenToJpeg, WritesTheSurfaceUprightInItsColours) {
    // 32 x 32 with a padded stride; the quadrants red, green / blue, white.
    constexpr int kSize = 32, kStride = 40;
    // The stride counts pixels: each row has 8 more after the visible 32. Their 0x5A filler would
    // show up as grey if it were taken for picture.
    std::vector<uint8_t> bgra(size_t(kStride) * kSize * 4, 0x5A);
    plat::PixelSurface screen{bgra.data(), kSize, kSize, kStride};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = screen.Row(y) + x * 4;
            bool right = x >= 16, low = y >= 16;
            uint8_t r = (!low) ? (right ? 0 : 255) : (right ? 255 : 0);
            uint8_t g = (!low) ? (right ? 255 : 0) : (right ? 255 : 0);
            uint8_t b = low ? 255 : 0;
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = uint8_t(x * 7);  // alpha plays no part
        }
    }
    TempDir temp;
    ASSERT_TRUE(CaptureScreenToJpeg(screen, temp.File("screen.jpg").c_str(), 75));
    Decoded picture = Decode(temp.File("screen.jpg"));
    ASSERT_EQ(picture.width, kSize);
    ASSERT_EQ(picture.height, kSize);
    ExpectNear(picture.At(6, 6), 255, 0, 0, "top left");
    ExpectNear(picture.At(26, 6), 0, 255, 0, "top right");
    ExpectNear(picture.At(6, 26), 0, 0, 255, "bottom left");
    ExpectNear(picture.At(26, 26), 255, 255, 255, "bottom right");
}

TEST(CaptureScreenToJpeg, AnEmptySurfaceWritesNothing) {
    TempDir temp;
    EXPECT_FALSE(CaptureScreenToJpeg(plat::PixelSurface{}, temp.File("none.jpg").c_str(), 75));
    EXPECT_FALSE(std::filesystem::exists(temp.File("none.jpg")));
}
