// The text renderer's layout and markup on a fake glyph source, whose glyphs
// mark only two pixels of their cell: the top-left (coverage 200) and the
// bottom-right (coverage 100). Over a transparent target a glyph's pixels take
// the coverage as alpha, so every drawn glyph's cell can be read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/TextPainter.h"

namespace {

using Lumarex::GlyphSource;
using Lumarex::TextPainter;
using Lumarex::TextStyle;

constexpr uint8_t kTopLeft = 200;
constexpr uint8_t kBottomRight = 100;

struct FontCall {
    std::string face;
    int size;
    int weight;
    bool italic;
    bool underline;
};

struct GlyphCall {
    std::string text;
    int cellWidth;
    FontCall font;
};

struct Log {
    std::vector<FontCall> fonts;
    std::vector<GlyphCall> glyphs;
    std::string Drawn() const {
        std::string all;
        for (const GlyphCall& g : glyphs) {
            all += g.text;
        }
        return all;
    }
};

class FakeGlyphs : public GlyphSource {
public:
    explicit FakeGlyphs(Log& log) : log_(log) {}
    void SelectFont(const char* face, int32_t size, int32_t weight, bool italic,
                    bool underline) override {
        font_ = {face, size, weight, italic, underline};
        log_.fonts.push_back(font_);
    }
    void DrawGlyph(const char* bytes, int32_t count, int32_t cellWidth,
                   const plat::PixelSurface& bitmap) override {
        log_.glyphs.push_back({std::string(bytes, size_t(count)), cellWidth, font_});
        int rows = std::min(font_.size, bitmap.height);
        int cols = std::min(cellWidth, bitmap.width);
        if (rows <= 0 || cols <= 0) {
            return;
        }
        Mark(bitmap, 0, 0, kTopLeft);
        Mark(bitmap, cols - 1, rows - 1, kBottomRight);
    }

private:
    static void Mark(const plat::PixelSurface& bitmap, int x, int y, uint8_t value) {
        uint8_t* p = bitmap.Row(y) + size_t(x) * 4;
        p[0] = p[1] = p[2] = value;
    }
    Log& log_;
    FontCall font_{};
};

struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.x << "," << p.y << ")";
}

struct Target {
    int width;
    int height;
    std::vector<uint8_t> pixels;
    Target(int w, int h)
        : width(w), height(h), pixels(size_t(std::max(w, 0)) * std::max(h, 0) * 4) {}
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
    plat::PixelSurface View() { return {pixels.data(), width, height, width}; }
    // Pixels whose alpha is `alpha`, in reading order.
    std::vector<Point> WithAlpha(uint8_t alpha) const {
        std::vector<Point> found;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (At(x, y)[3] == alpha) {
                    found.push_back({x, y});
                }
            }
        }
        return found;
    }
    std::vector<Point> Origins() const { return WithAlpha(kTopLeft); }
    std::vector<Point> Corners() const { return WithAlpha(kBottomRight); }
};

// A renderer on the fake source with a plane object's default style.
struct Fixture {
    Log log;
    TextPainter painter{std::make_unique<FakeGlyphs>(log)};
    TextStyle style{};

    explicit Fixture(int size = 10) {
        style.size = size;
        style.weight = 400;
        style.wrap = 1;
        style.alpha = 255;
    }
    // The canvas protocol: the canvas's style in, the renderer's own back.
    void Draw(Target& target, const std::string& text, int x = 0, int y = 0) {
        TextStyle own;
        painter.SaveState(own);
        painter.RestoreState(style);
        log.glyphs.clear();
        painter.DrawText(target.View(), x, y, text);
        painter.RestoreState(own);
    }
    int Measure(int width, const std::string& text) {
        TextStyle own;
        painter.SaveState(own);
        painter.RestoreState(style);
        int height = painter.MeasureText(width, text);
        painter.RestoreState(own);
        return height;
    }
    // Draws without restoring, so the style the text left can be read.
    void DrawRaw(Target& target, const std::string& text) {
        painter.RestoreState(style);
        log.glyphs.clear();
        painter.DrawText(target.View(), 0, 0, text);
    }
};

TEST(TextPainter, FreshRendererHasItsInitialStyle) {
    Log log;
    TextPainter painter(std::make_unique<FakeGlyphs>(log));
    EXPECT_EQ(painter.Style().colour, 0xFF7D327Du);
    EXPECT_EQ(painter.Style().size, 0);
    EXPECT_EQ(painter.ScriptState(), -1);
    EXPECT_TRUE(log.fonts.empty());
}

// Each case: text, target width, the glyph origins in reading order, and the
// measured height.
struct LayoutCase {
    const char* name;
    std::string text;
    int width;
    std::vector<Point> origins;
    int measured;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesGlyphsAndMeasures) {
    const LayoutCase& c = GetParam();
    Fixture f(10);
    Target target(c.width, 100);
    f.Draw(target, c.text);
    EXPECT_EQ(target.Origins(), c.origins);
    EXPECT_EQ(f.Measure(c.width, c.text), c.measured);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TextPainter, Layout, ::testing::Values(
    // Half advance (10 + 1) / 2 = 5, a double-byte character 10.
    LayoutCase{"one_line", "ab中c", 100, {{0, 0}, {5, 0}, {10, 0}, {20, 0}}, 10},
    LayoutCase{"line_feed", "ab\ncd", 100, {{0, 0}, {5, 0}, {0, 10}, {5, 10}}, 20},
    LayoutCase{"empty_last_line_measures_one", "ab\n", 100, {{0, 0}, {5, 0}}, 11},
    // Drawn lines keep the font height, measured empty lines are 1 high.
    LayoutCase{"empty_middle_line", "a\n\nb", 100, {{0, 0}, {0, 20}}, 21},
    LayoutCase{"wraps_before_wide_char", "ab中文cd", 25,
               {{0, 0}, {5, 0}, {10, 0}, {0, 10}, {10, 10}, {15, 10}}, 20},
    LayoutCase{"wraps_ascii", "abcdefg", 16,
               {{0, 0}, {5, 0}, {10, 0}, {0, 10}, {5, 10}, {10, 10}, {0, 20}}, 30},
    LayoutCase{"exact_fit_stays", "abcd", 20, {{0, 0}, {5, 0}, {10, 0}, {15, 0}}, 10},
    LayoutCase{"byte_80_is_single", "\x80\x81\x40x", 100, {{0, 0}, {5, 0}, {15, 0}}, 10},
    LayoutCase{"break_tag", "ab<break>cd", 100, {{0, 0}, {5, 0}, {0, 10}, {5, 10}}, 20},
    // A tag that leaves the pen at the right edge ends the line itself, so a
    // line feed right after it ends a second, empty one.
    LayoutCase{"tag_at_the_edge_ends_the_line", "abcd<c=1>\ne", 20,
               {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {0, 20}}, 21},
    LayoutCase{"break_then_line_feed", "ab<break>\ncd", 100, {{0, 0}, {5, 0}, {0, 20}, {5, 20}},
               21},
    LayoutCase{"rowspace_tag", "<rowspace=3>a\nb", 100, {{0, 0}, {0, 13}}, 23},
    LayoutCase{"rowspace_closes", "<rowspace=3>a\n</rowspace>b\nc", 100,
               {{0, 0}, {0, 13}, {0, 23}}, 33},
    LayoutCase{"pitch_tag", "<pitch=2>ab中c", 100, {{0, 0}, {7, 0}, {16, 0}, {28, 0}}, 10},
    LayoutCase{"pitch_not_before_line_start", "<pitch=2>ab\ncd", 100,
               {{0, 0}, {7, 0}, {0, 10}, {7, 10}}, 20},
    LayoutCase{"pitch_closes", "<pitch=5>ab</pitch>cd", 100,
               {{0, 0}, {10, 0}, {15, 0}, {20, 0}}, 10},
    LayoutCase{"rightmargin_tag", "<rightmargin=10>abcd", 25,
               {{0, 0}, {5, 0}, {10, 0}, {0, 10}}, 20},
    LayoutCase{"rightmargin_closes", "<rightmargin=10>ab</rightmargin>cd", 20,
               {{0, 0}, {5, 0}, {10, 0}, {15, 0}}, 10},
    // A left margin beyond the line's start moves the line's own start too.
    LayoutCase{"leftmargin_tag", "<leftmargin=4>abc\nd", 100,
               {{4, 0}, {9, 0}, {14, 0}, {4, 10}}, 20},
    LayoutCase{"leftmargin_closes", "<leftmargin=4>a\nb</leftmargin>\nc", 100,
               {{4, 0}, {4, 10}, {0, 20}}, 30},
    LayoutCase{"comment_tags", "a<//><//:note>b", 100, {{0, 0}, {5, 0}}, 10},
    LayoutCase{"empty_brackets_are_text", "<>", 100, {{0, 0}, {5, 0}}, 10},
    LayoutCase{"unclosed_tag_is_text", "<c=1", 100, {{0, 0}, {5, 0}, {10, 0}, {15, 0}}, 10}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TextPainter, LargerSizeOnLineSharesTheBottom) {
    Fixture f(15);
    Target target(100, 100);
    f.Draw(target, "a<size=30>b");
    // a is 15 high on a 30-high line, b 30 high; both end on row 29.
    EXPECT_EQ(target.Origins(), (std::vector<Point>{{8, 0}, {0, 15}}));
    EXPECT_EQ(target.Corners(), (std::vector<Point>{{7, 29}, {22, 29}}));
    EXPECT_EQ(f.Measure(100, "a<size=30>b"), 30);
    ASSERT_EQ(f.log.glyphs.size(), 2u);
    EXPECT_EQ(f.log.glyphs[0].cellWidth, 8);
    EXPECT_EQ(f.log.glyphs[1].cellWidth, 15);
}

TEST(TextPainter, SizeTagWrapsOntoFollowingLineAtItsSize) {
    Fixture f(10);
    Target target(20, 100);
    // Line 1: "ab" at 10 then "c" at 20 (line height 20); "d" wraps to line 2.
    f.Draw(target, "ab<size=20>cd");
    EXPECT_EQ(target.Origins(), (std::vector<Point>{{10, 0}, {0, 10}, {5, 10}, {0, 20}}));
    EXPECT_EQ(f.Measure(20, "ab<size=20>cd"), 40);
}

TEST(TextPainter, BoldUnderlineItalicSelectFonts) {
    struct Case {
        std::string text;
        int weight;
        bool italic;
        bool underline;
    };
    // clang-format off
    const Case cases[] = {
        {"<bold>x", 700, false, false},
        {"<bold=600>x", 600, false, false},
        {"<bold><underline>x", 700, false, true},
        {"<underline><italic>x", 400, true, true},
        {"<italic><bold>x", 700, false, false},  // bold drops italic
        {"<bold>a</bold>x", 400, false, false},
        {"<underline>a</underline>x", 400, false, false},
        {"<italic>a</italic>x", 400, false, false},
        {"<BOLD;Underline>x", 700, false, true},
        {"<bold=900;italic>x", 900, true, false},
        {"<bold=heavy>x", 0, false, false},  // read as atoi reads it
        // Size and face tags make the font without italic or underline.
        {"<underline><size=20>x", 400, false, false},
        {"<italic><size=20>x", 400, false, false},
        {"<underline><fontname=黑体>x", 400, false, false},
        {"<italic></size>x", 400, false, false},
        // Underline and italic tags keep each other.
        {"<italic><underline></underline>x", 400, true, false},
        {"<underline><italic></italic>x", 400, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        Fixture f;
        Target target(100, 30);
        f.Draw(target, c.text);
        ASSERT_FALSE(f.log.glyphs.empty()) << c.text;
        const FontCall& font = f.log.glyphs.back().font;
        EXPECT_EQ(font.weight, c.weight) << c.text;
        EXPECT_EQ(font.italic, c.italic) << c.text;
        EXPECT_EQ(font.underline, c.underline) << c.text;
    }
}

TEST(TextPainter, FontNameTagSelectsFaceAndRestores) {
    Fixture f;
    std::strcpy(f.style.face, "宋体");
    Target target(100, 30);
    f.Draw(target, "<fontname=\"黑体\">a</fontname>b");
    ASSERT_EQ(f.log.glyphs.size(), 2u);
    EXPECT_EQ(f.log.glyphs[0].font.face, "黑体");
    EXPECT_EQ(f.log.glyphs[1].font.face, "宋体");
}

TEST(TextPainter, SizeTagClosesToTheCallsSize) {
    Fixture f(10);
    Target target(100, 100);
    f.Draw(target, "<size=20>a</size>b");
    ASSERT_EQ(f.log.glyphs.size(), 2u);
    EXPECT_EQ(f.log.glyphs[0].font.size, 20);
    EXPECT_EQ(f.log.glyphs[1].font.size, 10);
    EXPECT_EQ(f.log.glyphs[1].cellWidth, 5);
}

// Colour of the glyph pixels drawn for the last character of each text.
TEST(TextPainter, ColourTags) {
    struct Case {
        std::string text;
        uint32_t colour;  // 0x00BBGGRR
    };
    const Case cases[] = {
        {"x", 0x000000},
        {"<c=255>x", 0x0000FF},
        {"<color=65280>x", 0x00FF00},
        {"<rgb=0,0,255>x", 0xFF0000},
        {"<rgb=257,2,3>x", 0x030201},  // each part's low byte
        {"<color=255><color=65280></color>x", 0x0000FF},
        {"<c=255>a</color>x", 0x000000},
        {"<C=255>x", 0x0000FF},
        {"<c= 255>x", 0x0000FF},    // leading spaces of a value are skipped
        {"<c=255abc>x", 0x0000FF},  // decimal, as atoi reads it
        {"<c=0xff>x", 0x000000},
        {"<c=16711680>x", 0xFF0000},
        {"<rgb=0, 0, 255>x", 0xFF0000},
        {"<c=255;c=65280></color>x", 0x0000FF},
        {"<bold;nosuch;c=255>x", 0x000000},  // the refused attribute ends the tag
    };
    for (const Case& c : cases) {
        Fixture f;
        Target target(100, 30);
        f.Draw(target, c.text);
        std::vector<Point> origins = target.Origins();
        ASSERT_FALSE(origins.empty()) << c.text;
        const uint8_t* p = target.At(origins.back().x, origins.back().y);
        uint32_t colour = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
        EXPECT_EQ(colour, c.colour) << c.text;
    }
}

TEST(TextPainter, RefusedTagsAreDrawnAsText) {
    const std::pair<std::string, std::string> cases[] = {
        {"<rgb=1,2>", "<rgb=1,2>"},    // two parts
        {"<rgb=1,2,>", "<rgb=1,2,>"},  // an empty last part is no part
        {"<size = 12>", "<size=12>"},  // spaces belong to the name (and are not drawn)
        {"<unknown>", "<unknown>"},
        {"<//comment>", "<//comment>"},  // a comment needs "//" alone or "//:"
        {"<script x>", "<scriptx>"},     // the first word ends at ':' only
        {"<bold;nosuch;c=255>x", "x"},   // refused after one applied: accepted
        {"a<<c=255>b", "a<b"},
        {"<rgb=1,2,3,4>", "<rgb=1,2,3,4>"},  // four parts
        {"<c = 255>", "<c=255>"},
        {"<script>a", "a"},
        // "#" is no escape in this markup.
        {"#ff#n#0000", "#ff#n#0000"},
    };
    for (const auto& [text, drawn] : cases) {
        Fixture f;
        Target target(400, 30);
        f.Draw(target, text);
        EXPECT_EQ(f.log.Drawn(), drawn) << text;
    }
}

TEST(TextPainter, TagOfMoreThan255BytesIsText) {
    Fixture f;
    Target target(5000, 30);
    std::string value(252, '1');  // "c=", 252 digits and ";x": 256 bytes of tag text
    std::string tag = "<c=" + value + ";x>";
    f.Draw(target, tag);
    EXPECT_EQ(f.log.Drawn(), tag);
    std::string shorter = "<c=" + std::string(253, '1') + ">";  // 255 bytes
    f.Draw(target, shorter + "y");
    EXPECT_EQ(f.log.Drawn(), "y");
}

TEST(TextPainter, ScriptTagsAreCollected) {
    Fixture f;
    Target target(100, 30);
    f.painter.ClearScripts();
    f.Draw(target, "a<Script:Run(1)>b");
    EXPECT_EQ(f.log.Drawn(), "ab");
    ASSERT_FALSE(f.painter.Scripts().empty());
    EXPECT_EQ(f.painter.Scripts().front(), "script:run(1)");
    EXPECT_EQ(f.painter.ScriptState(), 0);
    f.painter.ClearScripts();
    EXPECT_TRUE(f.painter.Scripts().empty());
    EXPECT_EQ(f.painter.ScriptState(), -1);
}

TEST(TextPainter, LineEndingAtACharacterThatNeverFitsReadsItsTagsTwice) {
    // The line is measured, then rewound and drawn: its script tag is met
    // once in each pass before the call stops at the character.
    Fixture f(16);
    Target target(10, 40);
    f.painter.ClearScripts();
    f.Draw(target, "<script:a>汉");
    EXPECT_EQ(f.painter.Scripts(), (std::vector<std::string>{"script:a", "script:a"}));
    EXPECT_TRUE(f.log.glyphs.empty());
}

TEST(TextPainter, SpaceIsDrawnOnlyWhenUnderlined) {
    Fixture f;
    Target target(100, 30);
    f.Draw(target, "a b");
    EXPECT_EQ(f.log.Drawn(), "ab");
    EXPECT_EQ(target.Origins(), (std::vector<Point>{{0, 0}, {10, 0}}));
    Target underlined(100, 30);
    f.Draw(underlined, "<underline>a b");
    EXPECT_EQ(f.log.Drawn(), "a b");
}

TEST(TextPainter, WithoutWrapTheLineIsCutAndTheStyleRestored) {
    Fixture f;
    f.style.wrap = 0;
    Target target(17, 30);
    f.DrawRaw(target, "a<c=255;pitch=0>bcdef");
    EXPECT_EQ(f.log.Drawn(), "abc");
    EXPECT_EQ(f.painter.Style().colour, 0u);
    EXPECT_EQ(f.painter.ResultHeight(), 0);
}

TEST(TextPainter, SurfaceWithAWideStrideWrapsAtItsWidthAndLeavesTheGap) {
    Fixture f;
    Target tight(20, 30);
    f.Draw(tight, "abcdef");
    Target wide(32, 30);  // a 20-pixel surface whose rows are 32 pixels apart
    f.painter.RestoreState(f.style);
    f.painter.DrawText({wide.pixels.data(), 20, 30, 32}, 0, 0, "abcdef");
    std::vector<Point> origins = wide.Origins();
    EXPECT_EQ(origins, tight.Origins());
    EXPECT_EQ(wide.Corners(), tight.Corners());
    EXPECT_EQ(origins.size(), 6u);
}

TEST(TextPainter, DrawingStopsAtTheHeightLimit) {
    Fixture f;
    Target target(10, 25);  // two 10-pixel lines fit
    f.Draw(target, "abcdefgh");
    EXPECT_EQ(f.log.Drawn(), "abcd");
    EXPECT_EQ(f.Measure(10, "abcdefgh"), 40);
}

TEST(TextPainter, RowspaceCountsTowardsTheHeightLimit) {
    Fixture f;
    f.style.rowspace = 5;
    Target exact(10, 25);  // the second line's rows 15-24 still fit
    f.Draw(exact, "abcdefgh");
    EXPECT_EQ(f.log.Drawn(), "abcd");
    Target shorter(10, 24);
    f.Draw(shorter, "abcdefgh");
    EXPECT_EQ(f.log.Drawn(), "ab");
}

TEST(TextPainter, BoldClosesToTheCallsWeight) {
    Fixture f;
    f.style.weight = 600;
    Target target(100, 30);
    f.Draw(target, "<bold=900>a</bold>x");
    ASSERT_EQ(f.log.glyphs.size(), 2u);
    EXPECT_EQ(f.log.glyphs[0].font.weight, 900);
    EXPECT_EQ(f.log.glyphs[1].font.weight, 600);
}

TEST(TextPainter, CompletedCallLeavesTheStyleAsTheTagsSetIt) {
    Fixture f;
    Target target(100, 30);
    f.DrawRaw(target, "<c=255;pitch=3>ab");
    EXPECT_EQ(f.painter.Style().colour, 255u);
    EXPECT_EQ(f.painter.Style().pitch, 3);
    EXPECT_EQ(f.painter.ResultHeight(), 10);
}

TEST(TextPainter, DrawsFromTheGivenPointAndLaterLinesFromTheLeftMargin) {
    Fixture f;
    f.style.leftMargin = 3;
    Target target(30, 40);
    f.Draw(target, "abcdef", 12, 5);
    EXPECT_EQ(target.Origins(),
              (std::vector<Point>{{12, 5}, {17, 5}, {22, 5}, {3, 15}, {8, 15}, {13, 15}}));
}

TEST(TextPainter, FirstLineStartsAtAPositiveLeftMarginBeyondTheGivenX) {
    Fixture f;
    f.style.leftMargin = 8;
    Target target(100, 30);
    f.Draw(target, "a", 3, 0);
    EXPECT_EQ(target.Origins(), (std::vector<Point>{{8, 0}}));
    f.style.leftMargin = -4;
    Target negative(100, 30);
    f.Draw(negative, "a", 3, 0);
    EXPECT_EQ(negative.Origins(), (std::vector<Point>{{3, 0}}));
}

TEST(TextPainter, GlyphsAreClippedToTheTarget) {
    Fixture f;
    Target target(12, 8);
    f.Draw(target, "ab", -3, -4);  // cells at x -3 and 2, rows -4 to 5
    EXPECT_TRUE(target.Origins().empty());
    EXPECT_EQ(target.Corners(), (std::vector<Point>{{1, 5}, {6, 5}}));
}

TEST(TextPainter, OpaqueTargetKeepsItsLargerAlphaAndItsUncoveredPixels) {
    Fixture f;
    f.style.colour = 0x0000FF;
    Target target(10, 10);
    for (size_t i = 0; i < target.pixels.size(); i += 4) {
        target.pixels[i] = target.pixels[i + 1] = target.pixels[i + 2] = 0x40;
        target.pixels[i + 3] = 0xF0;
    }
    f.Draw(target, "a");
    EXPECT_EQ(target.At(0, 0)[3], 0xF0);
    EXPECT_EQ(target.At(0, 0)[2], (255 * kTopLeft + 0x40 * (255 - kTopLeft)) >> 8);
    // The fake glyph leaves the cell's other pixels at zero coverage.
    const uint8_t* untouched = target.At(2, 2);
    EXPECT_EQ(untouched[0], 0x40);
    EXPECT_EQ(untouched[2], 0x40);
    EXPECT_EQ(untouched[3], 0xF0);
}

TEST(TextPainter, BlendsOverOpaquePixelsAndCopiesOverTransparentOnes) {
    Fixture f;
    f.style.colour = 0x0000FF;  // red
    Target target(20, 20);
    // The right half is opaque grey 0x40.
    for (int y = 0; y < 20; ++y) {
        for (int x = 10; x < 20; ++x) {
            uint8_t* p = &target.pixels[(size_t(y) * 20 + x) * 4];
            p[0] = p[1] = p[2] = 0x40;
            p[3] = 0x30;
        }
    }
    f.Draw(target, "ab<c=255>c");  // a at 0, b at 5, c at 10
    const uint8_t* copied = target.At(0, 0);
    EXPECT_EQ(copied[0], 0);
    EXPECT_EQ(copied[2], 255);
    EXPECT_EQ(copied[3], kTopLeft);
    const uint8_t* blended = target.At(10, 0);
    EXPECT_EQ(blended[0], (0 * kTopLeft + 0x40 * (255 - kTopLeft)) >> 8);
    EXPECT_EQ(blended[2], (255 * kTopLeft + 0x40 * (255 - kTopLeft)) >> 8);
    EXPECT_EQ(blended[3], kTopLeft);  // the larger alpha
}

TEST(TextPainter, AlphaScalesCoverage) {
    Fixture f;
    f.style.alpha = 128;
    Target target(20, 20);
    f.Draw(target, "a");
    EXPECT_EQ(target.At(0, 0)[3], (kTopLeft * 128) >> 8);
}

TEST(TextPainter, SizeOf300OrMoreDrawsNothing) {
    Fixture f(300);
    Target target(1000, 1000);
    f.Draw(target, "a");
    EXPECT_TRUE(f.log.glyphs.empty());
    EXPECT_EQ(f.Measure(1000, "a"), 0);
    f.style.size = 299;
    f.Draw(target, "a");
    EXPECT_EQ(f.log.glyphs.size(), 1u);
}

TEST(TextPainter, SetFontClampsAndSkipsUnchangedFonts) {
    Fixture f;
    f.painter.SetFont(400, 400, "宋体", false, false);
    EXPECT_EQ(f.painter.Style().size, 300);
    EXPECT_EQ(f.painter.Style().wideAdvance, 300);
    EXPECT_EQ(f.painter.HalfAdvance(), 150);
    size_t calls = f.log.fonts.size();
    f.painter.SetFont(300, 400, "宋体", false, false);
    EXPECT_EQ(f.log.fonts.size(), calls);
    f.painter.SetFont(20, 400, "宋体", false, false);
    f.painter.SetFont(20, 400, "宋体", false, false);
    EXPECT_EQ(f.log.fonts.size(), calls + 1);
}

TEST(TextPainter, RestoredCanvasStyleGetsTheFontsAdvance) {
    Fixture f(14);
    f.style.wideAdvance = 0;  // as a canvas's style has it
    f.painter.RestoreState(f.style);
    EXPECT_EQ(f.painter.Style().wideAdvance, 14);
    EXPECT_EQ(f.painter.HalfAdvance(), 7);
}

// Bad input: nothing is read past the text or written past the buffer (the
// sanitizers watch), and what can be drawn is drawn.
TEST(TextPainter, LoneLeadByteAtTheEndIsNotReadPast) {
    Fixture f;
    Target target(100, 30);
    const char bytes[] = {'a', 'b', '\xB0'};
    auto text = std::make_unique<char[]>(3);
    std::copy(bytes, bytes + 3, text.get());
    f.painter.RestoreState(f.style);
    f.painter.DrawText(target.View(), 0, 0, std::string_view(text.get(), 3));
    EXPECT_EQ(f.log.Drawn(), "ab");
    EXPECT_EQ(f.painter.MeasureText(100, std::string_view(text.get(), 3)), 10);
    EXPECT_EQ(f.painter.MeasureText(100, std::string_view(text.get() + 2, 1)), 1);
}

TEST(TextPainter, ZeroAndNegativeBoxesDrawNothing) {
    for (auto [width, height] : {std::pair{0, 0}, {0, 20}, {20, 0}, {-5, 20}, {20, -5}, {-3, -3}}) {
        Fixture f;
        Target target(std::max(width, 1), std::max(height, 1));
        f.painter.RestoreState(f.style);
        f.painter.DrawText({target.pixels.data(), width, height, target.width}, 0, 0, "abc中文");
        EXPECT_TRUE(target.Origins().empty()) << width << "x" << height;
        f.painter.MeasureText(width, "abc中文");
    }
}

TEST(TextPainter, CharacterWiderThanEveryLineStopsMeasuring) {
    // The line it does not fit on ends, and the call stops on the next one
    // instead of adding lines: the empty first line (1 high) plus the row
    // space, then the fresh line's 1.
    struct Case {
        int size, width, rowspace;
        const char* text;
        int height;
    };
    for (const Case& c : {Case{40, 30, 0, "中", 2}, Case{16, 0, 0, "a", 2}, Case{16, 0, 3, "a", 5},
                          Case{10, 8, 0, "a中", 11}}) {
        Fixture f(c.size);
        f.style.rowspace = c.rowspace;
        EXPECT_EQ(f.Measure(c.width, c.text), c.height) << c.text << " in " << c.width;
    }
    Fixture f(40);
    f.style.pitch = 90;  // the spacing alone overflows every line
    EXPECT_GT(f.Measure(100, "ab"), 0);
    // Fits in the width but never beside the right margin.
    Fixture margin(10);
    margin.style.rightMargin = 10;
    EXPECT_EQ(margin.Measure(14, "中"), 2);
    Target target(14, 100);
    margin.Draw(target, "中");
    EXPECT_TRUE(margin.log.glyphs.empty());
}

TEST(TextPainter, LeftMarginPushingALinesFirstCharacterOutEndsTheCall) {
    // The line is measured from x 0, then drawn from the tag's margin 15,
    // where "a" no longer fits; each new line would start the same way.
    for (int rowspace : {0, -10}) {  // -10: lines advance by nothing
        Fixture f(10);
        f.style.rowspace = rowspace;
        Target target(18, 50);
        f.DrawRaw(target, "ab<leftmargin=15>");
        EXPECT_TRUE(f.log.glyphs.empty()) << rowspace;
        EXPECT_EQ(f.painter.Style().leftMargin, 0) << rowspace;
        EXPECT_EQ(f.Measure(18, "ab<leftmargin=15>"), 10) << rowspace;
    }
    // A line that starts right of the margin still wraps back to it (below
    // the empty first line, 1 pixel high).
    Fixture f(10);
    Target target(18, 50);
    f.Draw(target, "ab", 15, 0);
    EXPECT_EQ(target.Origins(), (std::vector<Point>{{0, 1}, {5, 1}}));
}

TEST(TextPainter, HugeTagNumbersDoNotOverflow) {
    Fixture f;
    Target target(100, 100);
    f.Draw(target,
           "<pitch=2147483647>ab<leftmargin=-2147483648;rowspace=2147483647>\ncd"
           "<rightmargin=-2147483648>ef<size=-5>gh<size=99999999999>ij");
    f.Measure(100, "<pitch=-2147483648>ab<break><rowspace=-2147483648>\n\ncd");
    SUCCEED();
}

TEST(TextPainter, LongTextIsCutAtTheBoxAndMeasuredWhole) {
    Fixture f;
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += i % 3 == 0 ? "中" : "a<c=255>";
    }
    Target target(50, 50);
    f.Draw(target, text);
    EXPECT_FALSE(f.log.glyphs.empty());
    EXPECT_GT(f.Measure(50, text), 1000);
}

TEST(TextPainter, ParseTagDirectly) {
    Fixture f;
    f.painter.RestoreState(f.style);
    EXPECT_TRUE(f.painter.ParseTag("size=20", 7));
    EXPECT_EQ(f.painter.Style().size, 20);
    EXPECT_FALSE(f.painter.ParseTag("", 0));
    EXPECT_FALSE(f.painter.ParseTag("  ", 2));
    EXPECT_TRUE(f.painter.ParseTag(" ;pitch=4;;", 11));
    EXPECT_EQ(f.painter.Style().pitch, 4);
    EXPECT_TRUE(f.painter.ApplyTagAttribute("rowspace", "7"));
    EXPECT_EQ(f.painter.Style().rowspace, 7);
    EXPECT_FALSE(f.painter.ApplyTagAttribute("", ""));
}

}  // namespace
