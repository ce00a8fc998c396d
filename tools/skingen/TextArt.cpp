/*
 * Measures GBK text and paints it into a canvas by way of a coverage mask. The font draws once
 * into a private canvas, and the coverage read back from it is blended as shadow, then outline,
 * then gradient fill, so that each layer covers the one before. Measuring and drawing open the
 * font from the same look, which keeps a fitted size valid for the caption drawn with it.
 */
#include "tools/skingen/TextArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Font.h"

namespace skingen {

namespace {

std::shared_ptr<plat::Font> FontOf(const TextLook& look) {
    return plat::Font::Open(plat::FontSpec{look.face, look.size, look.weight});
}

}  // namespace

int TextWidth(const std::string& gbk, const TextLook& look) {
    return FontOf(look)->MeasureText(gbk);
}

// Steps down one size at a time, measuring again each time, on its own copy of the look. It stops
// at 8 even if the text is still too wide, and a starting size of 8 or less comes back unchanged.
int FitSize(const std::string& gbk, TextLook look, int width) {
    while (look.size > 8 && TextWidth(gbk, look) > width) {
        --look.size;
    }
    return look.size;
}

std::vector<std::string> SplitCharacters(const std::string& gbk) {
    std::vector<std::string> out;
    for (size_t i = 0; i < gbk.size();) {
        // The cast matters where plain char is signed: lead bytes would be negative and never
        // reach 0x81. A lead byte at the very end counts as a single, so B0 A1 41 splits into B0
        // A1 and 41.
        const size_t n = (uint8_t(gbk[i]) >= 0x81 && i + 1 < gbk.size()) ? 2 : 1;
        out.push_back(gbk.substr(i, n));
        i += n;
    }
    return out;
}

void DrawCaption(Canvas& canvas, const std::string& gbk, float cx, float cy, const TextLook& look) {
    const auto font = FontOf(look);
    // Room around the text for the outline and the shadow's blur. An outline of 1.2 gives 2 + 2 =
    // 4 pixels; the shadow offset plus its one-pixel spread has to fit in here too.
    const int pad = int(std::ceil(look.outline)) + 2;
    const int w = font->MeasureText(gbk) + 2 * pad;
    const int h = look.size + 2 * pad;
    // White glyphs on black: the red byte is the coverage.
    Canvas mask(w, h);
    mask.Clear({0, 0, 0, 1});
    font->DrawText(mask.Surface(), pad, pad, gbk, 0xFFFFFF);
    std::vector<float> cover(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            cover[size_t(y) * w + x] = mask.Get(x, y).r;
        }
    }
    // Reads outside the mask count as empty, so the neighbourhood loops below need no edge cases.
    auto coverAt = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : cover[size_t(y) * w + x];
    };
    const int left = int(std::lround(cx - float(w) / 2));
    const int top = int(std::lround(cy - float(h) / 2));
    if (look.shadow > 0) {
        Canvas soft(w, h);
        const int off = int(std::lround(look.shadow));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // A 3 x 3 spread of the coverage, moved by the offset.
                float sum = 0;
                for (int j = -1; j <= 1; ++j) {
                    for (int i = -1; i <= 1; ++i) {
                        sum += coverAt(x - off + i, y - off + j);
                    }
                }
                soft.Blend(x, y, look.shadowColour, sum / 9.0f);
            }
        }
        canvas.Draw(soft, left, top);
    }
    if (look.outline > 0) {
        const int r = int(std::ceil(look.outline));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float best = 0;
                for (int j = -r; j <= r; ++j) {
                    for (int i = -r; i <= r; ++i) {
                        const float d = std::sqrt(float(i * i + j * j));
                        if (d <= look.outline + 0.5f) {
                            // The strongest neighbour wins instead of a sum, so close strokes do
                            // not thicken the outline. For an outline of 1.2, a neighbour at
                            // distance 1 counts 0.7, a diagonal one about 0.29, and one at
                            // distance 2 is out of reach.
                            const float fade = std::clamp(look.outline + 0.5f - d, 0.0f, 1.0f);
                            best = std::max(best, coverAt(x + i, y + j) * fade);
                        }
                    }
                }
                canvas.Blend(left + x, top + y, look.outlineColour, best);
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        // The gradient spans the glyph rows without the padding: at size 16, the row 8 below the
        // padding mixes top and bottom equally.
        const float t = std::clamp(float(y - pad) / float(std::max(1, look.size)), 0.0f, 1.0f);
        const Rgba fill = Mix(look.top, look.bottom, t);
        for (int x = 0; x < w; ++x) {
            canvas.Blend(left + x, top + y, fill, coverAt(x, y));
        }
    }
}

}  // namespace skingen
