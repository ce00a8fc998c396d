/*
 * Lays out text with inline tags and draws it on a pixel surface, or just measures its height.
 * RunLayout walks the bytes, sending tags through ParseTag to ApplyTagAttribute, which changes the
 * current style, and characters to DrawGlyph, which moves the pen. When drawing, each line is
 * walked twice, since its height must be known before its first glyph is placed; NewLine either
 * rewinds for the second walk or moves on. Style changes made by tags remain after the call, and a
 * font must be selected through SetFont for the advances to be right.
 */
#include "engine/TextPainter.h"

#include <algorithm>
#include <cstring>

#include "comm/TextHelpers.h"
#include "engine/FontGlyphSource.h"
#include "engine/RasterSurface.h"

namespace Lumarex {

namespace {

constexpr uint32_t kInitialColour = 0xFF7D327Du;
constexpr size_t kBitmapBytes = size_t{TextPainter::kMaxFontSize} * TextPainter::kMaxFontSize * 4;

// 0x80 itself counts as a single byte; a byte from 0x81 up starts a two-byte character.
bool IsWideLead(uint8_t byte) {
    return byte > 0x80;
}

// Index of the ">" that closes a tag opened at `open`, or npos: it must come
// within the next 256 bytes, before `end`, with at least one byte between.
size_t FindTagEnd(std::string_view text, size_t open, size_t end) {
    size_t last = std::min(end, open + TextPainter::kMaxTagText + 2);
    for (size_t j = open + 1; j < last; ++j) {
        if (text[j] == '>') {
            // For "<b>" opened at 0 the answer is 2. The first ">" decides, so "<>" is no tag and
            // the caller draws its "<" as a character.
            return j > open + 1 ? j : std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

void CopyFace(char (&face)[32], const char* name) {
    // strncpy writes no terminator when the name has 31 bytes or more, hence the explicit zero
    // after it.
    std::strncpy(face, name != nullptr ? name : "", sizeof face - 1);
    face[sizeof face - 1] = '\0';
}

// The first word of a tag: leading spaces skipped, up to ':' or the end.
std::string_view ReadTagWord(std::string_view tag) {
    size_t start = tag.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {};
    }
    size_t stop = tag.find(':', start);
    // Trailing spaces remain part of the word: "script:x" yields "script", while "script " does
    // not match it.
    return tag.substr(start, stop == std::string_view::npos ? stop : stop - start);
}

// Skips the bytes in `skip`, then reads up to one of `stops` or the end.
std::string ReadUntil(std::string_view tag, size_t& pos, std::string_view skip,
                      std::string_view stops) {
    // The stop byte is left unread, and the next call passes over it because it is in that call's
    // skip set.
    while (pos < tag.size() && skip.find(tag[pos]) != std::string_view::npos) {
        ++pos;
    }
    size_t start = pos;
    while (pos < tag.size() && stops.find(tag[pos]) == std::string_view::npos) {
        ++pos;
    }
    return std::string(tag.substr(start, pos - start));
}

int32_t Number(const char* value) {
    return TextToInt(value);
}

}  // namespace

TextPainter::TextPainter() : TextPainter(std::make_unique<FontGlyphSource>()) {}

TextPainter::TextPainter(std::unique_ptr<GlyphSource> glyphs) : glyphs_(std::move(glyphs)) {
    CreateSurface();
}

TextPainter::~TextPainter() {
    Release();
}

void TextPainter::CreateSurface() {
    bitmap_.assign(kBitmapBytes, 0);
    style_ = TextStyle{};
    style_.colour = kInitialColour;
    ClearScripts();
    lineStartStyle_ = TextStyle{};
}

// Clearing fontMade_ makes the next SetFont select its font again. Without the bitmap DrawGlyph
// paints nothing, though the pen still moves.
void TextPainter::Release() {
    fontMade_ = false;
    bitmap_.clear();
    bitmap_.shrink_to_fit();
}

void TextPainter::SetFont(int32_t size, int32_t weight, const char* face, bool italic,
                          bool underline) {
    if (face == nullptr) {
        face = "";
    }
    // Skips selecting a font that is already current; tags and rewinds ask for the same one again
    // and again. The face is compared over the 31 bytes that are stored.
    if (fontMade_ && size == style_.size && weight == style_.weight &&
        italic == (style_.italic != 0) && underline == (style_.underline != 0) &&
        std::strncmp(face, style_.face, sizeof style_.face - 1) == 0) {
        return;
    }
    style_.size = std::min(size, kMaxFontSize);
    style_.weight = weight;
    style_.italic = italic ? 1 : 0;
    style_.underline = underline ? 1 : 0;
    char copy[32];
    CopyFace(copy, face);  // face may be style_.face itself
    std::memcpy(style_.face, copy, sizeof copy);
    glyphs_->SelectFont(style_.face, style_.size, weight, italic, underline);
    fontMade_ = true;
    style_.wideAdvance = style_.size;
    // Rounded up, so at size 15 a single-byte character takes 8 and a two-byte one 15.
    halfAdvance_ = (style_.size + 1) / 2;
}

// Italic and underline are switched off by a change of size.
void TextPainter::SetSize(int32_t size) {
    SetFont(size, style_.weight, style_.face, false, false);
}

void TextPainter::SetColor(uint32_t colour) {
    style_.colour = colour;
}

void TextPainter::RestoreState(const TextStyle& style) {
    // SetFont has to run before the copy. It compares with the current style, so after the copy it
    // would find nothing to change and leave the glyph source on the old font.
    SetFont(style.size, style.weight, style.face, style.italic != 0, style.underline != 0);
    int32_t fontSize = style_.size;
    style_ = style;
    style_.face[sizeof style_.face - 1] = '\0';
    // The advance belongs to the font that was just made, not to the copy: a
    // canvas's style never had a font made for it and carries 0 here.
    style_.wideAdvance = fontSize;
}

void TextPainter::ClearScripts() {
    scripts_.clear();
    scriptState_ = -1;
}

void TextPainter::DrawText(const plat::PixelSurface& target, int32_t x, int32_t y,
                           std::string_view text) {
    RunLayout(target, target.width, target.height, x, y, text);
}

int32_t TextPainter::MeasureText(int32_t width, std::string_view text) {
    // The flag keeps NewLine from rewinding, so each line is walked once and nothing is drawn.
    measureOnly_ = true;
    bool ran = RunLayout({}, width, kMeasureHeight, 0, 0, text);
    measureOnly_ = false;
    if (!ran) {
        return 0;
    }
    resultHeight_ = static_cast<int32_t>(std::clamp<int64_t>(nextTop_, INT32_MIN, INT32_MAX));
    return resultHeight_;
}

bool TextPainter::RunLayout(const plat::PixelSurface& target, int32_t width, int32_t height,
                            int32_t x, int32_t y, std::string_view text) {
    // SetFont caps sizes at kMaxFontSize, and a text that starts at that cap is not laid out at
    // all; MeasureText then answers 0.
    if (style_.size >= kMaxFontSize) {
        return false;
    }
    // Closing tags return to these values. It is one copy and not a stack, so nested tags do not
    // unwind level by level.
    saved_ = style_;
    target_ = target;
    width_ = width;
    heightLimit_ = height;
    // x places the first line alone; later ones start at the left margin. With a margin of 10, x =
    // 0 starts at 10 and x = 30 at 30.
    penX_ = (style_.leftMargin > 0 && style_.leftMargin > x) ? style_.leftMargin : x;
    lineTop_ = y;
    lineHeight_ = 1;
    nextTop_ = int64_t{y} + 1;
    index_ = 0;
    StartLine();
    resultHeight_ = 0;

    size_t end = text.size();
    while (index_ < end) {
        auto byte = static_cast<uint8_t>(text[index_]);
        if (byte == '\n') {
            // On the measuring walk NewLine sets the index back to the line's start, undoing this
            // step; the drawing walk then passes the newline for good.
            ++index_;
            NewLine();
            continue;
        }
        if (byte == '<') {
            size_t close = FindTagEnd(text, index_, end);
            // A tag that is not understood falls through, and its "<" is handled as an ordinary
            // character.
            if (close != std::string_view::npos &&
                ParseTag(text.data() + index_ + 1, static_cast<int32_t>(close - index_ - 1))) {
                index_ = close + 1;
                // This is where a break tag takes effect, having put the pen on the right edge. A
                // text ending in a tag still needs its last line drawn, which the second branch
                // brings about.
                if (penX_ >= width_ - style_.rightMargin) {
                    NewLine();
                } else if (index_ >= end && LineMeasuringWhileDrawing()) {
                    NewLine();
                }
                continue;
            }
        }
        int32_t count = IsWideLead(byte) ? 2 : 1;
        if (count == 2 && index_ + 1 >= end) {
            // A lone lead byte ends the text; it is not read past.
            end = index_;
            if (LineMeasuringWhileDrawing()) {
                NewLine();
            }
            continue;
        }
        int32_t advance = count == 2 ? style_.wideAdvance : halfAdvance_;
        int64_t spacing = count == 2 ? 2 * int64_t{style_.pitch} : style_.pitch;
        // With width 100, right margin 10, no pitch and the pen at 80, an advance of 16 reaches 96
        // and passes the limit of 90, while an advance of 8 ends at 88 and fits.
        if (penX_ + spacing + advance > width_ - style_.rightMargin) {
            if (style_.wrap == 0) {
                // The part of the line that fits is drawn before the call stops.
                if (LineMeasuringWhileDrawing()) {
                    NewLine();
                    continue;
                }
                Stop();
                return true;
            }
            // nextTop_ is the bottom of the present line. At 40, with rowspace 4 and size 16, the
            // next line would end at 60, so a limit of 58 stops the call here.
            if (drawPass_ && nextTop_ + style_.rowspace + style_.size > heightLimit_) {
                Stop();
                return true;
            }
            if (penX_ == lineStartX_ && penX_ <= style_.leftMargin) {
                // Every later line would start here too, so wrapping cannot
                // make room: the line still ends (its measuring pass rewinds
                // to draw it first), and the call stops on the fresh line.
                if (NewLine()) {
                    continue;
                }
                Stop();
                return true;
            }
            if (drawPass_ && index_ == lineStartIndex_ && lineStartPen_ == style_.leftMargin) {
                // A left margin tag moved this line's start so that its first
                // character no longer fits; the next line would begin as this
                // one did and fail alike, and with a line advance of 0 or less
                // the height limit would never end the call.
                Stop();
                return true;
            }
            // True means a rewind, after which the pen belongs to the old line and must not be
            // tested. On a fresh line, a character still wider than the room ends the call.
            if (!NewLine() && penX_ + advance > width_) {
                Stop();
                return true;
            }
            continue;
        }
        // Pitch goes between characters, so the first one on a line gets none.
        if (penX_ != lineStartX_) {
            penX_ += spacing;
        }
        DrawGlyph(text.data() + index_, count, advance);
        index_ += count;
        // The last line has no newline to end it, so its drawing walk is started here.
        if (index_ >= end && LineMeasuringWhileDrawing()) {
            NewLine();
        }
    }
    resultHeight_ = static_cast<int32_t>(std::clamp<int64_t>(nextTop_, INT32_MIN, INT32_MAX));
    return true;
}

// Records what a rewind goes back to. A left margin tag may later raise lineStartX_, while
// lineStartPen_ keeps the place where the line really began.
void TextPainter::StartLine() {
    lineStartIndex_ = index_;
    lineStartX_ = penX_;
    lineStartPen_ = penX_;
    lineStartStyle_ = style_;
    drawPass_ = false;
}

// Ends the current line. While drawing, a line is first walked to measure its
// height and then walked again to draw it on that height: the end of the
// measuring walk rewinds (answering true) instead of advancing.
bool TextPainter::NewLine() {
    if (LineMeasuringWhileDrawing()) {
        // The line's height and bottom are deliberately not reset: they are the result of the
        // measuring walk, and the drawing walk places its glyphs by them.
        index_ = lineStartIndex_;
        penX_ = lineStartX_;
        drawPass_ = true;
        RestoreState(lineStartStyle_);
        return true;
    }
    // A line at 0 with height 16 and rowspace 4 puts the next one at 20.
    lineTop_ = lineTop_ + lineHeight_ + style_.rowspace;
    penX_ = style_.leftMargin;
    if (measureOnly_) {
        lineHeight_ = 1;
        nextTop_ = lineTop_ + 1;
    } else {
        lineHeight_ = style_.size;
        nextTop_ = lineTop_ + style_.size;
    }
    StartLine();
    return false;
}

void TextPainter::DrawGlyph(const char* bytes, int32_t count, int32_t advance) {
    // The tallest character decides the line. This runs on both walks, so the height is final
    // before anything is painted.
    if (style_.size > lineHeight_) {
        lineHeight_ = style_.size;
        nextTop_ = lineTop_ + style_.size;
    }
    // Every glyph stands on the line's bottom.
    int64_t top = nextTop_ - style_.size;
    // An underlined space is not blank, as its underline has to be drawn.
    bool blank = count == 1 && bytes[0] == ' ' && style_.underline == 0;
    if (drawPass_ && !blank && !target_.Empty() && !bitmap_.empty() && advance > 0 &&
        style_.size > 0) {
        int32_t cols = std::min(advance, kMaxFontSize);
        int32_t rows = std::min(style_.size, kMaxFontSize);
        glyphs_->DrawGlyph(
            bytes, count, cols,
            plat::PixelSurface{bitmap_.data(), kMaxFontSize, kMaxFontSize, kMaxFontSize});
        const uint32_t colour = style_.colour;
        const int32_t alpha = std::clamp(style_.alpha, 0, 255);
        const uint8_t text[3] = {ColourBlue(colour), ColourGreen(colour), ColourRed(colour)};
        for (int32_t r = 0; r < rows; ++r) {
            int64_t ty = top + r;
            if (ty < 0 || ty >= heightLimit_) {
                continue;
            }
            for (int32_t c = 0; c < cols; ++c) {
                int64_t tx = penX_ + c;
                if (tx < 0 || tx >= width_) {
                    continue;
                }
                const uint8_t* src = &bitmap_[(size_t(r) * kMaxFontSize + c) * 4];
                // Cells the glyph did not touch leave the target as it is.
                if ((src[0] | src[1] | src[2] | src[3]) == 0) {
                    continue;
                }
                int32_t m = src[kPixelRed];
                // Full alpha skips the scaling, because 255 * 255 >> 8 is 254 and would dim solid
                // text. Alpha 128 turns a coverage of 255 into 127.
                if (alpha != 255) {
                    m = (m * alpha) >> 8;
                }
                uint8_t* dst = target_.Row(static_cast<int32_t>(ty)) + tx * 4;
                // Over existing content the colours are mixed by coverage and the greater alpha is
                // kept. A clear pixel has no colour worth mixing, so it takes the text colour
                // whole, with the coverage as its alpha.
                if (dst[kPixelAlpha] != 0) {
                    for (int k = 0; k < 3; ++k) {
                        dst[k] = static_cast<uint8_t>((text[k] * m + dst[k] * (255 - m)) >> 8);
                    }
                    dst[kPixelAlpha] = static_cast<uint8_t>(std::max<int32_t>(m, dst[kPixelAlpha]));
                } else {
                    dst[kPixelBlue] = text[0];
                    dst[kPixelGreen] = text[1];
                    dst[kPixelRed] = text[2];
                    dst[kPixelAlpha] = static_cast<uint8_t>(m);
                }
            }
        }
        // The bitmap is shared by all glyphs, so the part just used is zeroed; otherwise the next
        // glyph would show remains of this one.
        for (int32_t r = 0; r < rows; ++r) {
            std::memset(&bitmap_[size_t(r) * kMaxFontSize * 4], 0, size_t(cols) * 4);
        }
    }
    // Moves on both walks and for undrawn characters too, so measuring and drawing break lines at
    // the same places.
    penX_ += advance;
}

// Answers whether the tag was consumed; on false the caller shows it as text. Work is done on a
// lower-cased copy, which makes attribute names independent of case.
bool TextPainter::ParseTag(const char* tag, int32_t length) {
    if (tag == nullptr || length <= 0) {
        return false;
    }
    char buffer[kMaxTagText + 1];
    size_t n = std::min<size_t>(size_t(length), kMaxTagText);
    std::memcpy(buffer, tag, n);
    buffer[n] = '\0';
    MakeLowerDbcs(buffer);
    std::string_view text(buffer);

    std::string_view word = ReadTagWord(text);
    if (word == "script") {
        scripts_.emplace_back(text);
        scriptState_ = 0;
        return true;
    }
    // A remark needs the colon: "//:draft" is swallowed, while "// draft" is one unknown word and
    // gets drawn.
    if (word == "//") {
        return true;
    }
    bool applied = false;
    size_t pos = 0;
    // "size=20;bold" yields "size" with "20", then "bold" with an empty value. A space before "="
    // becomes part of the name, so "size =20" is not recognised.
    while (pos < text.size()) {
        std::string name = ReadUntil(text, pos, " ;", "=;");
        if (name.empty() && pos >= text.size()) {
            break;
        }
        std::string value = ReadUntil(text, pos, " =", ";");
        // The first unknown attribute ends the tag, but earlier ones stay in force:
        // "size=20;foo;c=5" sets the size, ignores the colour and still counts as applied.
        if (!ApplyTagAttribute(name.c_str(), value.c_str())) {
            break;
        }
        applied = true;
    }
    return applied;
}

bool TextPainter::ApplyTagAttribute(const char* name, const char* value) {
    std::string_view key(name != nullptr ? name : "");
    if (value == nullptr) {
        value = "";
    }
    const bool noValue = value[0] == '\0';
    if (key == "color" || key == "c") {
        // Colour is saved at each change, unlike the other attributes, so "/color" returns to the
        // colour before the latest change: after red, green, blue it gives green.
        saved_.colour = style_.colour;
        SetColor(static_cast<uint32_t>(Number(value)));
    } else if (key == "rgb") {
        std::vector<std::string> parts;
        if (SplitStringByComma(value, parts) != 3) {
            return false;
        }
        saved_.colour = style_.colour;
        uint32_t r = uint32_t(Number(parts[0].c_str())) & 0xFF;
        uint32_t g = uint32_t(Number(parts[1].c_str())) & 0xFF;
        uint32_t b = uint32_t(Number(parts[2].c_str())) & 0xFF;
        // Red takes the lowest byte: "255,128,0" gives 255 + 32768 = 33023. Each part was cut to 8
        // bits, so 256 counts as 0.
        SetColor(r + g * 256 + b * 65536);
    } else if (key == "/color") {
        SetColor(saved_.colour);
    } else if (key == "size") {
        SetFont(Number(value), style_.weight, style_.face, false, false);
    } else if (key == "/size") {
        // Returns to the size at the start of the call, whatever sizes were set in between.
        SetSize(saved_.size);
    } else if (key == "fontname") {
        std::string face = StripQuotes(value);
        SetFont(style_.size, style_.weight, face.c_str(), false, false);
    } else if (key == "/fontname") {
        SetFont(style_.size, style_.weight, saved_.face, false, false);
    } else if (key == "bold") {
        // Without a value, bold means weight 700.
        SetFont(style_.size, noValue ? 700 : Number(value), style_.face, false, false);
    } else if (key == "/bold") {
        SetFont(style_.size, saved_.weight, style_.face, false, false);
    } else if (key == "underline" || key == "/underline") {
        // This tag keeps italic and the next keeps underline, whereas size, face and weight tags
        // clear both.
        SetFont(style_.size, style_.weight, style_.face, style_.italic != 0, key == "underline");
    } else if (key == "italic" || key == "/italic") {
        SetFont(style_.size, style_.weight, style_.face, key == "italic", style_.underline != 0);
    } else if (key == "rowspace") {
        style_.rowspace = Number(value);
    } else if (key == "/rowspace") {
        style_.rowspace = saved_.rowspace;
    } else if (key == "pitch") {
        style_.pitch = Number(value);
    } else if (key == "/pitch") {
        style_.pitch = saved_.pitch;
    } else if (key == "rightmargin") {
        style_.rightMargin = Number(value);
    } else if (key == "/rightmargin") {
        style_.rightMargin = saved_.rightMargin;
    } else if (key == "leftmargin") {
        style_.leftMargin = Number(value);
        // The pen is not moved now; the drawing walk starts from lineStartX_ and so begins at the
        // new margin. A smaller margin affects the following lines only.
        if (style_.leftMargin > lineStartX_) {
            lineStartX_ = style_.leftMargin;
        }
    } else if (key == "/leftmargin") {
        style_.leftMargin = saved_.leftMargin;
    } else if (key == "break") {
        // Puts the pen on the right edge, so the check RunLayout makes after each tag ends the
        // line.
        penX_ = width_ - style_.rightMargin;
    } else {
        return false;
    }
    return true;
}

}  // namespace Lumarex
