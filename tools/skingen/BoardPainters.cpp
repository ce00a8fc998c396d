// Boards, bars, dialog skins and the player's name plate.
#include <algorithm>
#include <cmath>

#include "tools/skingen/Noise.h"
#include "tools/skingen/Painters.h"
#include "tools/skingen/Palette.h"
#include "tools/skingen/Shapes.h"
#include "tools/skingen/TextArt.h"

namespace skingen {

using namespace palette;

namespace {

// A soft-edged board filling the canvas less a margin for its shadow.
DistanceFn PaintBoard(Canvas& c, float margin, float radius, const Rgba& top, const Rgba& bottom) {
    const float w = float(c.Width()), h = float(c.Height());
    const auto body = shape::RoundRect(margin, margin, w - margin, h - margin, radius);
    if (margin >= 3) {
        c.Shadow(body, margin, 0, margin * 0.4f, Rgba{0, 0, 0, 0.5f});
    }
    c.Fill(body, [&](float, float y) { return Mix(top, bottom, y / h); });
    c.Stroke(body, 1.5f, kPanelEdge);
    c.Stroke(shape::Inset(body, 3.0f), 1.0f, Hex(0xE9C46A, 0.35f));
    return body;
}

TextLook TitleLook(int size) {
    TextLook look;
    look.face = "黑体";
    look.size = size;
    look.weight = 700;
    look.top = Hex(0xFFF6D8);
    look.bottom = kGold;
    look.outline = 1.0f;
    look.outlineColour = Rgba{0.05f, 0.1f, 0.05f, 0.8f};
    return look;
}

}  // namespace

Frames PaintPanel(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const float margin = std::min(6.0f, float(std::min(spec.width, spec.height)) / 10);
    const Rgba top = spec.colour ? Hex(spec.colour, 0.94f) : Hex(0x1F4D2E, 0.94f);
    PaintBoard(c, margin, 10, top, Darker(top, 0.35f));
    if (*spec.text) {
        TextLook look = TitleLook(std::min(20, spec.height / 6));
        look.size = FitSize(spec.text, look, spec.width - 40);
        const float band = margin + float(look.size) + 14;
        for (int x = int(margin) + 8; x < spec.width - int(margin) - 8; ++x) {
            c.Blend(x, int(band), Hex(0xE9C46A, 0.45f), 1);
        }
        DrawCaption(c, spec.text, float(spec.width) / 2, margin + 7 + float(look.size) / 2, look);
    }
    return {c};
}

Frames PaintColumnSlices(const PictureSpec& spec) {
    // Frames 0, 1, 2: the top, the middle (stretched) and the bottom of a
    // column stacked to any height: one board drawn three slices tall and
    // cut, so the pieces meet without a seam.
    const int sliceHeight = spec.height;
    Canvas whole(spec.width, 3 * sliceHeight);
    const Rgba top = spec.colour ? Hex(spec.colour, 0.96f) : Hex(0x1F4D2E, 0.96f);
    PaintBoard(whole, 2, 8, Lighter(top, 0.06f), Darker(top, 0.2f));
    Frames frames;
    for (int f = 0; f < 3; ++f) {
        Canvas slice(spec.width, sliceHeight);
        slice.Transform([&](int x, int y, const Rgba&) {
            // The middle slice is the board's middle row repeated.
            const int from = f == 1 ? int(1.5f * sliceHeight) : f * sliceHeight + y;
            return whole.Get(x, from);
        });
        frames.push_back(std::move(slice));
    }
    return frames;
}

Frames PaintBar(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const float h = float(spec.height);
    const Rgba top = spec.colour ? Hex(spec.colour) : Hex(0x2D6A43);
    c.Transform([&](int x, int y, const Rgba&) {
        const float t = (float(y) + 0.5f) / h;
        Rgba col = Mix(Lighter(top, 0.12f), Darker(top, 0.3f), t);
        const float grain = (Hash01(x, y, 11) - 0.5f) * 0.02f;
        col.r += grain, col.g += grain, col.b += grain;
        return col;
    });
    for (int x = 0; x < spec.width; ++x) {
        c.Blend(x, 0, Hex(0xE9C46A, 0.5f), 1);
        c.Blend(x, spec.height - 1, Hex(0x081A0E), 1);
    }
    if (*spec.text) {
        DrawCaption(c, spec.text, float(spec.width) / 2, h / 2,
                    TitleLook(std::min(14, spec.height - 6)));
    }
    return {c};
}

Frames PaintChatPaper(const PictureSpec& spec) {
    // Dark text reads on it: a warm paper with gold side edges, and for the
    // top piece (colour 0) a gold rule across its top.
    Canvas c(spec.width, spec.height);
    c.Transform([&](int x, int y, const Rgba&) {
        Rgba col = Hex(0xF4ECD6);
        const float grain = (Hash01(x, y, 23) - 0.5f) * 0.025f;
        col.r += grain, col.g += grain, col.b += grain;
        return col;
    });
    for (int y = 0; y < spec.height; ++y) {
        c.Blend(0, y, Hex(0x9C7A36), 1);
        c.Blend(1, y, Hex(0xE9D9AE), 1);
        c.Blend(spec.width - 2, y, Hex(0xE9D9AE), 1);
        c.Blend(spec.width - 1, y, Hex(0x9C7A36), 1);
    }
    if (spec.colour == 0) {
        for (int x = 0; x < spec.width; ++x) {
            c.Blend(x, 0, Hex(0x9C7A36), 1);
            c.Blend(x, 1, Hex(0xE9C46A, 0.7f), 1);
        }
    }
    return {c};
}

Frames PaintDialogSkin(const PictureSpec& spec) {
    // Frame 0: border, title band and corners around a clear hole, which
    // the dialog finds and stretches region by region; frame 1: the
    // content laid over the client area.
    const float w = float(spec.width), h = float(spec.height);
    const float titleBand = kDialogTitleBand, edge = kDialogEdge;
    Canvas skin(spec.width, spec.height);
    const auto body = shape::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 9);
    skin.Fill(body, [&](float, float y) {
        return y < titleBand ? Mix(Hex(0x3C7E52), Hex(0x1C4A2C), y / titleBand) : Hex(0x1C4A2C);
    });
    skin.Stroke(body, 1.5f, kPanelEdge);
    for (int x = int(edge); x < spec.width - int(edge); ++x) {
        skin.Blend(x, int(titleBand) - 1, Hex(0xE9C46A, 0.6f), 1);
    }
    const auto hole = shape::RoundRect(edge, titleBand, w - edge, h - edge, 0);
    skin.Transform([&](int x, int y, const Rgba& c) {
        return hole(float(x) + 0.5f, float(y) + 0.5f) < 0 ? Rgba{0, 0, 0, 0} : c;
    });
    Canvas content(spec.width, spec.height);
    content.Transform([&](int x, int y, const Rgba&) {
        const float t = float(y) / h;
        Rgba col = Mix(Hex(0xFBF6E6), Hex(0xEDE2C2), t);
        const float grain = (Hash01(x, y, 21) - 0.5f) * 0.025f;
        col.r += grain, col.g += grain, col.b += grain;
        return col;
    });
    return {skin, content};
}

Frames PaintNameplate(const PictureSpec& spec) {
    // Frame 0 at rest, 1 while it is the seat's turn (a gold rim that reads
    // from across the table), 2 under the pointer.
    Canvas rest(spec.width, spec.height);
    PaintBoard(rest, 2, 8, Hex(0x173C24, 0.9f), Hex(0x0B2213, 0.92f));
    Canvas turn(spec.width, spec.height);
    const auto body = PaintBoard(turn, 2, 8, Hex(0x3A5A1E, 0.94f), Hex(0x1C3210, 0.94f));
    turn.Stroke(body, 2.5f, kGold);
    Canvas hover(spec.width, spec.height);
    PaintBoard(hover, 2, 8, Hex(0x24583A, 0.92f), Hex(0x12341F, 0.94f));
    return {rest, turn, hover};
}

}  // namespace skingen
