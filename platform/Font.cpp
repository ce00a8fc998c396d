/*
 * Renders GBK characters through FreeType into coverage masks of fixed cells and blends these into
 * pixel surfaces. Open finds or builds a Font, whose constructor opens its chain of faces and
 * works out baseline and underline; DrawText steps through the characters, and DrawChar takes each
 * mask from the font's cache or renders it. Faces are shared by the whole process while each font
 * owns its sizes, so a size has to be activated before its face loads a glyph. The helpers that
 * touch FreeType expect FreeTypeLock to be held already.
 */
#include "platform/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/FontFaces.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

// Cells beyond this are never asked for; it bounds the glyph masks.
constexpr int32_t kMaxCell = 1024;
// Rendered glyphs kept per font before the cache starts again.
constexpr size_t kMaxCachedGlyphs = 4096;
// Fonts kept open beyond those in use.
constexpr size_t kMaxOpenFonts = 64;
// The slant of a synthetic italic (tan of about 12 degrees, 16.16).
constexpr FT_Fixed kItalicShear = 0x0366A;
// A character that stands for a cell's ink when centring glyphs vertically.
constexpr char32_t kReferenceIdeograph = U'国';

// Atomic because SetGlyphCacheEnabled changes it without taking the lock.
std::atomic<bool> glyphCacheEnabled{true};

// FreeType objects are shared by every font and not thread-safe; all work on
// them happens under this lock. The objects live as long as the process.
std::mutex& FreeTypeLock() {
    // Never deleted, so a font destroyed during program exit can still lock it.
    static auto* lock = new std::mutex;
    return *lock;
}

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// Opens a file once and shares the face among fonts. A failure is stored as null too, so a bad
// file is not tried again.
FT_Face LoadFace(const FontFile& file) {
    static auto* faces = new std::map<std::pair<std::string, int>, FT_Face>;
    auto key = std::make_pair(file.path, file.index);
    auto found = faces->find(key);
    if (found != faces->end()) {
        return found->second;
    }
    FT_Face face = nullptr;
    if (Library() == nullptr || FT_New_Face(Library(), file.path.c_str(), file.index, &face) != 0) {
        face = nullptr;
    }
    faces->emplace(key, face);
    return face;
}

// Remembers misses as well: a character without a font costs one fontconfig search, not one per
// drawing.
std::optional<FontFile> CachedFileWithChar(char32_t codePoint) {
    static auto* files = new std::unordered_map<char32_t, std::optional<FontFile>>;
    auto found = files->find(codePoint);
    if (found != files->end()) {
        return found->second;
    }
    std::optional<FontFile> file = FontFileWithChar(codePoint);
    files->emplace(codePoint, file);
    return file;
}

// 0x80 itself is left out because it stands alone as the euro sign.
bool IsWideLead(uint8_t byte) {
    return byte > 0x80;
}

// A lead byte at the very end of the text counts as one byte. Non-empty text thus gives at least
// 1, which is what ends the loops in MeasureText and DrawText.
size_t CharLength(std::string_view gbk) {
    if (gbk.empty()) {
        return 0;
    }
    return IsWideLead(static_cast<uint8_t>(gbk[0])) && gbk.size() >= 2 ? 2 : 1;
}

char32_t CodePointOf(std::string_view ch) {
    if (ch.size() == 1 && static_cast<uint8_t>(ch[0]) == 0x80) {
        return U'€';  // the single byte 0x80 of the Windows code page
    }
    char32_t codePoint = 0xFFFD;
    DecodeGbkChar(ch, &codePoint);
    return codePoint;
}

// These get an empty mask without a face lookup, so a space never turns into the missing-character
// box.
bool IsBlank(char32_t codePoint) {
    return codePoint <= 0x20 || codePoint == 0x7F || codePoint == 0x3000 || codePoint == 0xA0;
}

}  // namespace

struct Font::Impl {
    struct SizedFace {
        FT_Face face = nullptr;
        FT_Size size = nullptr;
    };
    // A deque, because push_back leaves the pointers handed out by AddFace and FaceFor valid.
    std::deque<SizedFace> chain;  // the face's own files, then fallbacks
    // Masks of cell width times height coverage bytes, under the key that DrawChar builds.
    std::unordered_map<uint64_t, std::vector<uint8_t>> glyphs;
    int32_t underlineTop = 0;
    int32_t underlineRows = 0;

    // Frees the sizes only; the faces belong to LoadFace's map and serve other fonts. Must run
    // under FreeTypeLock.
    ~Impl() {
        for (SizedFace& sized : chain) {
            if (sized.size != nullptr) {
                FT_Done_Size(sized.size);
            }
        }
    }

    const SizedFace* AddFace(FT_Face face, int32_t height) {
        for (const SizedFace& sized : chain) {
            if (sized.face == face) {
                return &sized;
            }
        }
        SizedFace sized{face, nullptr};
        if (FT_New_Size(face, &sized.size) != 0) {
            return nullptr;
        }
        // FT_Set_Pixel_Sizes acts on the face's active size, so without this line it would resize
        // another font's.
        FT_Activate_Size(sized.size);
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::clamp(height, 1, kMaxCell)));
        chain.push_back(sized);
        return &chain.back();
    }

    // The face that has the character and its glyph index.
    const SizedFace* FaceFor(char32_t codePoint, int32_t height, FT_UInt& glyph) {
        // Chain order decides which face wins. Glyph index 0 is FreeType's answer for a character
        // the face lacks.
        for (const SizedFace& sized : chain) {
            glyph = FT_Get_Char_Index(sized.face, codePoint);
            if (glyph != 0) {
                return &sized;
            }
        }
        std::optional<FontFile> file = CachedFileWithChar(codePoint);
        FT_Face face = file ? LoadFace(*file) : nullptr;
        if (face == nullptr || (glyph = FT_Get_Char_Index(face, codePoint)) == 0) {
            return nullptr;
        }
        // The found face joins the chain, so later characters try it before another search of the
        // installed fonts.
        return AddFace(face, height);
    }
};

Font::Font(const FontSpec& spec) : spec_(spec), impl_(std::make_unique<Impl>()) {
    spec_.height = std::clamp(spec_.height, 0, kMaxCell);
    const int32_t h = spec_.height;
    for (const FontFile& file : FontFilesForFace(spec_.face)) {
        if (FT_Face face = LoadFace(file)) {
            if (impl_->chain.empty()) {
                family_ = file.family;
            }
            impl_->AddFace(face, h);
        }
    }
    // Used as it stands when no face could be opened: a height of 16 gives row 14.
    baseline_ = h * 7 / 8;
    if (impl_->chain.empty() || h == 0) {
        return;
    }
    FT_Face primary = impl_->chain.front().face;
    const double em = primary->units_per_EM > 0 ? primary->units_per_EM : 1000.0;
    // Centre a Chinese character's ink in the cell, as the program's faces do;
    // Latin letters then stand on the same baseline.
    const double extent = double(primary->ascender - primary->descender);
    double ascent = extent > 0 ? primary->ascender / extent : 7.0 / 8;
    FT_UInt reference = FT_Get_Char_Index(primary, kReferenceIdeograph);
    if (reference != 0 && FT_Load_Glyph(primary, reference, FT_LOAD_NO_SCALE) == 0 &&
        primary->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&primary->glyph->outline, &box);
        // Splits the space left over by the ink evenly above and below. With an em of 1000 and ink
        // from -80 to 800, the margin is 60 and the ascent 0.86, so a height of 16 puts the
        // baseline at row 14.
        ascent = (box.yMax + (em - double(box.yMax - box.yMin)) / 2) / em;
    }
    baseline_ = std::clamp(int32_t(h * ascent + 0.5), 1, h);
    impl_->underlineRows = std::clamp(int32_t(primary->underline_thickness * h / em + 0.5), 1, h);
    // The font gives the underline's middle in units below the baseline as a negative number,
    // hence the sign here and the half thickness taken off below. Position -100 of 1000 at height
    // 16 gives 2 rows; the clamp then keeps the whole line inside the cell.
    int32_t below = std::max(1, int32_t(-primary->underline_position * h / em + 0.5));
    impl_->underlineTop =
        std::clamp(baseline_ + below - impl_->underlineRows / 2, 0, h - impl_->underlineRows);
}

// Resetting here rather than leaving it to the member's own destruction keeps FT_Done_Size under
// the lock. The mutex is not recursive, so the last reference must not be dropped while this
// thread holds it.
Font::~Font() {
    std::lock_guard guard(FreeTypeLock());
    impl_.reset();
}

std::shared_ptr<Font> Font::Open(const FontSpec& spec) {
    struct Entry {
        FontSpec spec;
        std::shared_ptr<Font> font;
    };
    static auto* open = new std::vector<Entry>;
    // Fonts forgotten here close after the lock is released (their destructor
    // takes it), so this is declared before the guard.
    std::vector<std::shared_ptr<Font>> closing;
    std::lock_guard guard(FreeTypeLock());
    for (const Entry& entry : *open) {
        if (entry.spec == spec) {
            return entry.font;
        }
    }
    if (open->size() >= kMaxOpenFonts) {
        // A count of one means that only this list holds the font. When all are in use nothing is
        // dropped and the list grows past the limit.
        std::erase_if(*open, [&](Entry& entry) {
            if (entry.font.use_count() > 1) {
                return false;  // still in use
            }
            closing.push_back(std::move(entry.font));
            return true;
        });
    }
    std::shared_ptr<Font> font(new Font(spec));
    open->push_back({spec, font});
    return font;
}

// Masks already kept are not dropped; they are used again once the cache is back on.
void Font::SetGlyphCacheEnabled(bool enabled) {
    glyphCacheEnabled = enabled;
}

// A height of 13 gives 7 for a single byte and 13 for a double byte.
int32_t Font::CharAdvance(std::string_view gbk) const {
    size_t length = CharLength(gbk);
    if (length == 0) {
        return 0;
    }
    return length == 2 ? spec_.height : (spec_.height + 1) / 2;
}

// Adds up the same advances as DrawText, so layout and drawing agree.
int32_t Font::MeasureText(std::string_view gbk) const {
    int32_t width = 0;
    while (!gbk.empty()) {
        width += CharAdvance(gbk);
        gbk.remove_prefix(CharLength(gbk));
    }
    return width;
}

bool Font::HasGlyph(std::string_view gbk) const {
    size_t length = CharLength(gbk);
    if (length == 0) {
        return false;
    }
    std::lock_guard guard(FreeTypeLock());
    FT_UInt glyph = 0;
    // Although the method is const, this may add a fallback face to the chain.
    return impl_->FaceFor(CodePointOf(gbk.substr(0, length)), spec_.height, glyph) != nullptr;
}

int32_t Font::DrawText(const PixelSurface& target, int32_t x, int32_t y, std::string_view gbk,
                       uint32_t colour) const {
    while (!gbk.empty()) {
        int32_t advance = CharAdvance(gbk);
        DrawChar(target, x, y, gbk, advance, colour);
        x += advance;
        gbk.remove_prefix(CharLength(gbk));
    }
    return x;
}

namespace {

// Renders one glyph into a cell mask of cellWidth x height coverage bytes.
void RenderGlyph(FT_Face face, FT_UInt glyph, const FontSpec& spec, int32_t baseline,
                 int32_t cellWidth, std::vector<uint8_t>& mask) {
    const int32_t h = spec.height;
    const bool bold = spec.weight >= 600;
    const FT_Int32 flags = FT_LOAD_TARGET_LIGHT;
    // Loads at the face's active size, which DrawChar has just set. On the early returns the mask
    // keeps its zeros and the cell stays blank.
    if (FT_Load_Glyph(face, glyph, flags) != 0) {
        return;
    }
    // Advances are in 1/64 pixel; adding 32 rounds to the nearest, so 400 becomes 6.
    int32_t advance = int32_t((face->glyph->advance.x + 32) >> 6);
    const bool squeeze = advance > cellWidth;
    if (squeeze || spec.italic) {
        // Only outlines can be slanted or narrowed.
        FT_Matrix matrix{0x10000, 0, 0, 0x10000};
        if (squeeze) {
            // In 16.16 fixed point: an advance of 10 in a cell of 8 gives 52428, about 0.8.
            matrix.xx = FT_Fixed(int64_t{cellWidth} * 0x10000 / advance);
            advance = cellWidth;
        }
        if (spec.italic) {
            matrix.xy = kItalicShear;
        }
        FT_Set_Transform(face, &matrix, nullptr);
        FT_Error error = FT_Load_Glyph(face, glyph, flags | FT_LOAD_NO_BITMAP);
        // The transform stays on the shared face, so it is cleared before the error check;
        // otherwise later glyphs of other fonts would be distorted too.
        FT_Set_Transform(face, nullptr, nullptr);
        if (error != 0) {
            return;
        }
    }
    FT_GlyphSlot slot = face->glyph;
    bool overstrike = false;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (bold) {
            // In 1/64 pixel: a sixteenth of the height, at least 0.75 pixel. Height 16 gives 64,
            // one pixel, and from weight 800 on 96.
            FT_Pos strength = std::max<FT_Pos>(48, FT_Pos{h} * 64 / 16);
            if (spec.weight >= 800) {
                strength = strength * 3 / 2;
            }
            // Thickens sideways only, so the glyph keeps its height and its rows on the baseline.
            FT_Outline_EmboldenXY(&slot->outline, strength, 0);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            return;
        }
    } else {
        overstrike = bold;  // a drawn bitmap is made bold as GDI does: once more, a pixel right
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return;
    }
    // Centres a narrow glyph by its advance: 6 in a cell of 8 starts one column in.
    const int32_t left = std::max(0, (cellWidth - advance) / 2) + slot->bitmap_left;
    const int32_t top = baseline - slot->bitmap_top;
    for (int32_t r = 0; r < int32_t(bitmap.rows); ++r) {
        int32_t y = top + r;
        if (y < 0 || y >= h) {
            continue;
        }
        const uint8_t* row = bitmap.buffer + ptrdiff_t(r) * bitmap.pitch;
        for (int32_t c = 0; c < int32_t(bitmap.width); ++c) {
            // Monochrome rows pack eight pixels to a byte, highest bit first: column 10 is bit 5
            // of byte 1.
            uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                ? ((row[c >> 3] >> (7 - (c & 7))) & 1) * 255
                                : row[c];
            if (value == 0) {
                continue;
            }
            for (int32_t x = left + c; x <= left + c + (overstrike ? 1 : 0); ++x) {
                if (x >= 0 && x < cellWidth) {
                    uint8_t& cell = mask[size_t(y) * cellWidth + x];
                    // Taking the larger value keeps the overstruck copy from overflowing or
                    // weakening coverage already there.
                    cell = std::max(cell, value);
                }
            }
        }
    }
}

// A hollow box for a character that no installed face has.
void DrawMissingBox(int32_t cellWidth, int32_t height, int32_t baseline,
                    std::vector<uint8_t>& mask) {
    // Leaves a free column on both sides unless the cell is too narrow. A 12 by 12 cell with
    // baseline 10 gets columns 1 to 10 and rows 1 to 9.
    int32_t left = cellWidth > 4 ? 1 : 0;
    int32_t right = cellWidth > 4 ? cellWidth - 2 : cellWidth - 1;
    int32_t top = std::min(height - 1, height / 8);
    int32_t bottom = std::clamp(baseline - 1, top, height - 1);
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            if (y == top || y == bottom || x == left || x == right) {
                mask[size_t(y) * cellWidth + x] = 255;
            }
        }
    }
}

}  // namespace

void Font::DrawChar(const PixelSurface& target, int32_t x, int32_t y, std::string_view gbk,
                    int32_t cellWidth, uint32_t colour) const {
    size_t length = CharLength(gbk);
    const int32_t h = spec_.height;
    cellWidth = std::min(cellWidth, kMaxCell);
    if (length == 0 || cellWidth <= 0 || h <= 0 || target.Empty()) {
        return;
    }
    uint32_t code = static_cast<uint8_t>(gbk[0]);
    if (length == 2) {
        code = code << 8 | static_cast<uint8_t>(gbk[1]);
    }
    // Character bytes above, cell width below: bytes B9 FA at width 12 give 0xB9FA0000000C. Height
    // and style are not needed, as the cache belongs to one font.
    const uint64_t key = uint64_t{code} << 32 | uint32_t(cellWidth);

    // Held until the blending is done, because the mask may point into the cache, which another
    // thread could clear.
    std::lock_guard guard(FreeTypeLock());
    const std::vector<uint8_t>* mask = nullptr;
    std::vector<uint8_t> fresh;
    if (glyphCacheEnabled) {
        auto found = impl_->glyphs.find(key);
        if (found != impl_->glyphs.end()) {
            mask = &found->second;
        }
    }
    if (mask == nullptr) {
        fresh.assign(size_t(cellWidth) * h, 0);
        char32_t codePoint = CodePointOf(gbk.substr(0, length));
        if (!IsBlank(codePoint)) {
            FT_UInt glyph = 0;
            if (const Impl::SizedFace* sized = impl_->FaceFor(codePoint, h, glyph)) {
                // Another font may have used this shared face since, at its own size.
                FT_Activate_Size(sized->size);
                RenderGlyph(sized->face, glyph, spec_, baseline_, cellWidth, fresh);
            } else {
                DrawMissingBox(cellWidth, h, baseline_, fresh);
            }
        }
        // Outside the blank test, so underlined spaces get their line as well. It becomes part of
        // the cached mask.
        if (spec_.underline) {
            for (int32_t r = 0; r < impl_->underlineRows; ++r) {
                std::fill_n(fresh.begin() + ptrdiff_t(impl_->underlineTop + r) * cellWidth,
                            cellWidth, uint8_t{255});
            }
        }
        if (glyphCacheEnabled) {
            if (impl_->glyphs.size() >= kMaxCachedGlyphs) {
                impl_->glyphs.clear();
            }
            mask = &impl_->glyphs.emplace(key, std::move(fresh)).first->second;
        } else {
            mask = &fresh;
        }
    }

    // Blue first, matching the byte order of the pixels.
    const uint8_t ink[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    for (int32_t r = 0; r < h; ++r) {
        // Widened to 64 bits so that positions near the integer limits do not overflow before the
        // clipping test.
        int64_t ty = int64_t{y} + r;
        if (ty < 0 || ty >= target.height) {
            continue;
        }
        for (int32_t c = 0; c < cellWidth; ++c) {
            int64_t tx = int64_t{x} + c;
            uint32_t value = (*mask)[size_t(r) * cellWidth + c];
            if (value == 0 || tx < 0 || tx >= target.width) {
                continue;
            }
            uint8_t* pixel = target.Row(static_cast<int32_t>(ty)) + tx * 4;
            for (int k = 0; k < 3; ++k) {
                // Adding 127 rounds the division: ink 200 over 100 at coverage 128 gives 150.
                pixel[k] = uint8_t((ink[k] * value + pixel[k] * (255 - value) + 127) / 255);
            }
        }
    }
}

}  // namespace plat
