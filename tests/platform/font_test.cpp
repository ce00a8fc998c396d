// Fonts on the installed CJK faces (scripts/packages/fonts.txt installs them).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Font.h"

namespace {

using plat::Font;
using plat::FontSpec;
using plat::PixelSurface;

// Weight 400 is the regular cut and 700 the bold one used below. The height is also the width of a
// full cell, in pixels.
FontSpec Spec(const char* face, int height, int weight = 400, bool italic = false,
              bool underline = false) {
    FontSpec spec;
    spec.face = face;
    spec.height = height;
    spec.weight = weight;
    spec.italic = italic;
    spec.underline = underline;
    return spec;
}

// A zero-filled canvas with four bytes to a pixel and no gap between rows. Views point into
// `pixels`, so they hold only while the Surface lives and its vector isn't resized.
struct Surface {
    int width;
    int height;
    std::vector<uint8_t> pixels;
    Surface(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 4) {}
    // The last value is the stride, counted in pixels and not in bytes. Here it equals the width.
    PixelSurface View() { return {pixels.data(), width, height, width}; }
    // Sum of the red bytes: the coverage drawn in white on black.
    int Ink() const {
        int sum = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            // A pixel's bytes run blue, green, red, alpha, so red is at offset 2. White text gives
            // the same value in all three colours, which makes one of them enough.
            sum += pixels[i + 2];
        }
        return sum;
    }
    int InkInRow(int y) const {
        int sum = 0;
        for (int x = 0; x < width; ++x) {
            sum += pixels[(size_t(y) * width + x) * 4 + 2];
        }
        return sum;
    }
};

// Ink of one character drawn alone in its cell.
int CharInk(const Font& font, const std::string& ch) {
    // The surface is exactly one cell, so whatever a glyph draws beyond its cell is clipped and
    // not counted.
    Surface surface(font.CharAdvance(ch), font.Height());
    font.DrawChar(surface.View(), 0, 0, ch, font.CharAdvance(ch), 0xFFFFFF);
    return surface.Ink();
}

TEST(Font, FaceNamesMapToInstalledFaces) {
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"宋体", "AR PL UMing CN"},
        {"", "AR PL UMing CN"},            // the default face
        {"NoSuchFace", "AR PL UMing CN"},  // unknown names too
        {"黑体", "WenQuanYi Zen Hei Mono"},
        {"幼圆", "WenQuanYi Micro Hei Mono"},
    };
    // clang-format on
    for (const auto& [face, family] : cases) {
        EXPECT_EQ(Font::Open(Spec(face, 14))->Family(), family) << face;
    }
}

TEST(Font, EqualSpecsShareOneFont) {
    // The results of Open are compared as handles, not by content: equal specs must give the very
    // same font, and another weight a different one.
    EXPECT_EQ(Font::Open(Spec("宋体", 15)), Font::Open(Spec("宋体", 15)));
    EXPECT_NE(Font::Open(Spec("宋体", 15)), Font::Open(Spec("宋体", 15, 700)));
}

TEST(Font, CellsAreHalfAndFullWidth) {
    auto font12 = Font::Open(Spec("宋体", 12));
    // A full cell is as wide as the height, and a half cell is half of that, rounded up. Height 12
    // gives 6 and 12, height 13 gives 7 and 13. At odd heights two half cells (14) are therefore
    // wider than one full cell (13).
    EXPECT_EQ(font12->MeasureText("ab中"), 6 + 6 + 12);
    auto font13 = Font::Open(Spec("宋体", 13));
    EXPECT_EQ(font13->MeasureText("ab中"), 7 + 7 + 13);
    EXPECT_EQ(font13->MeasureText("a\xB0"), 14);  // a lone lead byte takes a half cell
    EXPECT_EQ(font13->CharAdvance(""), 0);
}

TEST(Font, EveryPrintableAsciiCharacterHasInk) {
    for (const char* face : {"宋体", "黑体", "幼圆"}) {
        for (int size : {12, 16, 22}) {
            auto font = Font::Open(Spec(face, size));
            // From '!' to '~'. The space is left out because it has no ink, and the end at 0x7F
            // keeps `c` inside the range of a signed char.
            for (char c = 0x21; c < 0x7F; ++c) {
                EXPECT_GT(CharInk(*font, std::string(1, c)), 0)
                    << face << " " << size << " '" << c << "'";
            }
        }
    }
}

TEST(Font, CommonChineseCharactersHaveInk) {
    const std::string text =
        "的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去"
        "斗地主底牌叫分加倍超级银子积分出牌不要炸弹王黑挖坑庄家比赛淘汰确定取消保险箱";
    for (const char* face : {"宋体", "黑体", "幼圆"}) {
        for (int size : {12, 14, 16, 22}) {
            auto font = Font::Open(Spec(face, size));
            // The text holds GBK characters of two bytes each, so the loop steps by whole
            // characters. An index is thus a byte offset, twice the character's position.
            for (size_t i = 0; i + 1 < text.size(); i += 2) {
                std::string ch = text.substr(i, 2);
                EXPECT_TRUE(font->HasGlyph(ch)) << face << " " << size << " at " << i;
                // Even 一 covers most of a row of its cell.
                EXPECT_GT(CharInk(*font, ch), size * 255 / 2) << face << " " << size << " at " << i;
            }
        }
    }
}

TEST(Font, MissingGlyphsComeFromAnotherFace) {
    auto song = Font::Open(Spec("宋体", 16));
    const std::string rare = "\x84\x5A";  // not in the Ming face, in the Hei face
    // HasGlyph also counts glyphs borrowed from another face, so true doesn't mean that the font's
    // own family has the character.
    EXPECT_TRUE(song->HasGlyph(rare));
    EXPECT_GT(CharInk(*song, rare), 0);
    // Bytes that are no GBK character still draw something, never a blank.
    EXPECT_GT(CharInk(*song, "\x81\x7F"), 0);
}

TEST(Font, SpacesAreBlankUnlessUnderlined) {
    auto plain = Font::Open(Spec("宋体", 16));
    auto underlined = Font::Open(Spec("宋体", 16, 400, false, true));
    EXPECT_EQ(CharInk(*plain, " "), 0);
    // One half cell at height 16 is 8 pixels wide. A row counts as underline only when all 8
    // pixels are fully covered, a sum of 2040.
    Surface surface(8, 16);
    underlined->DrawChar(surface.View(), 0, 0, " ", 8, 0xFFFFFF);
    int rows = 0;
    for (int y = 0; y < 16; ++y) {
        if (surface.InkInRow(y) == 8 * 255) {
            ++rows;  // the underline spans the cell
        }
    }
    EXPECT_GE(rows, 1);
    EXPECT_GT(underlined->Baseline(), 0);
}

TEST(Font, BoldAndItalicChangeTheGlyphs) {
    for (int size : {12, 20}) {
        auto regular = Font::Open(Spec("宋体", size));
        auto bold = Font::Open(Spec("宋体", size, 700));
        auto italic = Font::Open(Spec("宋体", size, 400, true));
        // Bold has to add ink. A slant may leave the amount unchanged, so italic is compared pixel
        // by pixel instead.
        EXPECT_GT(CharInk(*bold, "国"), CharInk(*regular, "国")) << size;
        Surface a(size, size), b(size, size);
        regular->DrawChar(a.View(), 0, 0, "H", size, 0xFFFFFF);
        italic->DrawChar(b.View(), 0, 0, "H", size, 0xFFFFFF);
        EXPECT_NE(a.pixels, b.pixels) << size;
    }
}

TEST(Font, DrawsInTheColourAndLeavesAlpha) {
    auto font = Font::Open(Spec("黑体", 16));
    Surface surface(16, 16);
    // The alpha bytes get a value that drawing wouldn't produce by chance, so that any write to
    // them shows.
    for (size_t i = 3; i < surface.pixels.size(); i += 4) {
        surface.pixels[i] = 77;
    }
    // Colours carry red in their low byte, 0x00BBGGRR, the reverse of the pixel read as a
    // little-endian word. Mixing up the two orders would put this ink into the blue byte.
    font->DrawText(surface.View(), 0, 0, "国", 0x0000FF);  // red
    int red = 0, other = 0;
    for (size_t i = 0; i < surface.pixels.size(); i += 4) {
        red += surface.pixels[i + 2];
        other += surface.pixels[i] + surface.pixels[i + 1];
        EXPECT_EQ(surface.pixels[i + 3], 77);
    }
    EXPECT_GT(red, 0);
    EXPECT_EQ(other, 0);
}

TEST(Font, GlyphCacheDrawsTheSamePixels) {
    auto font = Font::Open(Spec("宋体", 18, 700, false, true));
    const std::string text = "Cache 缓存 test 测试";
    // The first drawing fills the cache, the second reads from it and the third goes round it. All
    // three start from black surfaces of equal size, so the buffers can be compared whole.
    Surface cold(300, 20), warm(300, 20), uncached(300, 20);
    font->DrawText(cold.View(), 0, 0, text, 0xFFFFFF);
    font->DrawText(warm.View(), 0, 0, text, 0xFFFFFF);
    // The switch is static and acts on every font in the process, so it must be on again before
    // other tests run.
    Font::SetGlyphCacheEnabled(false);
    font->DrawText(uncached.View(), 0, 0, text, 0xFFFFFF);
    Font::SetGlyphCacheEnabled(true);
    EXPECT_EQ(cold.pixels, warm.pixels);
    EXPECT_EQ(cold.pixels, uncached.pixels);
}

TEST(Font, WideStrideDrawsTheSameRowsAndLeavesTheGap) {
    auto font = Font::Open(Spec("宋体", 16));
    // Both surfaces show 40 pixels to a row, but the wide one keeps 16 more behind them. The text
    // takes 16 + 8 + 16 + 16 = 56 pixels, so its last character would land exactly in that gap if
    // clipping used the stride in place of the width.
    Surface tight(40, 16), wide(56, 16);
    std::fill(wide.pixels.begin(), wide.pixels.end(), uint8_t{0x55});
    for (size_t y = 0; y < 16; ++y) {
        // The visible part starts black like the tight surface, while the gap keeps 0x55 as a
        // marker.
        std::fill_n(wide.pixels.begin() + ptrdiff_t(y * 56 * 4), 40 * 4, uint8_t{0});
    }
    font->DrawText(tight.View(), 0, 0, "国A中文", 0xFFFFFF);
    font->DrawText(PixelSurface{wide.pixels.data(), 40, 16, 56}, 0, 0, "国A中文", 0xFFFFFF);
    // Without this check two blank surfaces would pass as equal.
    ASSERT_GT(tight.Ink(), 0);
    for (size_t y = 0; y < 16; ++y) {
        const uint8_t* row = wide.pixels.data() + y * 56 * 4;
        EXPECT_TRUE(std::equal(row, row + 40 * 4, tight.pixels.data() + y * 40 * 4)) << y;
        EXPECT_TRUE(std::all_of(row + 40 * 4, row + 56 * 4, [](uint8_t b) { return b == 0x55; }))
            << y;
    }
}

TEST(Font, DrawingIsClippedToTheSurface) {
    auto font = Font::Open(Spec("宋体", 22));
    Surface surface(10, 10);
    // The offsets cut the text at different edges or miss the surface altogether. At height 22 the
    // text is 22 + 11 + 22 + 11 = 66 pixels wide, so from x = -100 it ends at -34. From y = -20
    // only its last two rows fall inside.
    for (auto [x, y] : {std::pair{-15, -15}, {5, 5}, {-5, 3}, {8, -20}, {100, 100}, {-100, 0}}) {
        font->DrawText(surface.View(), x, y, "国A中\xB0", 0xFFFFFF);
    }
    font->DrawText(PixelSurface{}, 0, 0, "A", 0xFFFFFF);
    // Heights of zero and below must still give a font that can be called, not a null one.
    auto empty = Font::Open(Spec("宋体", 0));
    empty->DrawText(surface.View(), 0, 0, "A", 0xFFFFFF);
    auto negative = Font::Open(Spec("宋体", -12));
    negative->DrawText(surface.View(), 0, 0, "A", 0xFFFFFF);
    // No pixel is checked here: the test passes when none of the calls crashes or writes where it
    // must not.
    SUCCEED();
}

}  // namespace
