// The players' characters: a standing figure for the large picture beside a
// seat board and a head-and-shoulders badge for the small pictures on the
// plate and in the lists. Each variant has its own outfit and hair; the
// figure is not symmetric (a badge on the left breast, the parting on one
// side), so a picture turned to face the table reads as turned.
#include <algorithm>
#include <cmath>

#include "tools/skingen/Painters.h"
#include "tools/skingen/Palette.h"
#include "tools/skingen/Shapes.h"

namespace skingen {

namespace {

struct Look {
    uint32_t outfit;
    uint32_t trousers;
    uint32_t hair;
    bool longHair;
};

constexpr Look kLooks[] = {
    {0x3A7BD5, 0x2B3A55, 0x2B1B12, false}, {0xC8343A, 0x3A2A2A, 0x1A1410, true},
    {0x3E9A5A, 0x2E3B2E, 0x5A3A1E, false}, {0x8A4FC8, 0x2E2A44, 0x141414, true},
    {0xE08A1E, 0x4A3420, 0x3A2414, false}, {0x2F6F8A, 0x22323A, 0x7A4A1C, true},
    {0xD45D79, 0x3C2632, 0x2A1A14, true},  {0x6F8580, 0x2A3230, 0x101010, false},
};
constexpr uint32_t kSkin = 0xF2C9A0;

const Look& LookOf(uint32_t variant) {
    return kLooks[variant % std::size(kLooks)];
}

// The standing figure on a 135 x 270 canvas.
Canvas Figure(const Look& look) {
    Canvas c(135, 270);
    const float cx = 67.5f;
    const Rgba skin = Hex(kSkin), outline = Hex(0x2A1A10, 0.55f);
    c.Fill(shape::Ellipse(cx, 258, 40, 8), Rgba{0, 0, 0, 0.28f});
    if (look.longHair) {  // hair falling behind the shoulders
        c.Fill(shape::RoundRect(cx - 27, 48, cx + 27, 118, 14), Hex(look.hair));
    }
    // Legs and shoes.
    for (float side : {-1.0f, 1.0f}) {
        const auto leg = shape::Capsule({cx + side * 13, 176}, {cx + side * 16, 246}, 17);
        c.Fill(leg, [&](float x, float) {
            return Mix(Lighter(Hex(look.trousers), 0.15f), Hex(look.trousers),
                       std::clamp((x - (cx - 30)) / 60.0f, 0.0f, 1.0f));
        });
        c.Fill(shape::Ellipse(cx + side * 19, 251, 12, 6), Hex(0x1E1612));
    }
    // Arms behind the body, hands at their ends.
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(shape::Capsule({cx + side * 31, 100}, {cx + side * 42, 168}, 14),
               Darker(Hex(look.outfit), 0.15f));
        c.Fill(shape::Circle(cx + side * 42, 172, 7), skin);
    }
    // The body: a jacket darkening downwards, its opening and collar.
    const auto body = shape::RoundRect(cx - 31, 88, cx + 31, 186, 15);
    c.Fill(body, [&](float, float y) {
        return Mix(Lighter(Hex(look.outfit), 0.18f), Darker(Hex(look.outfit), 0.2f),
                   (y - 88) / 98.0f);
    });
    c.Stroke(body, 1.2f, outline);
    c.Fill(shape::Polygon({{cx - 9, 90}, {cx + 9, 90}, {cx, 112}}), Hex(0xF4F4F4));
    c.Fill(shape::Capsule({cx, 112}, {cx, 180}, 2.0f), Darker(Hex(look.outfit), 0.35f));
    c.Fill(shape::RoundRect(cx - 31, 170, cx + 31, 176, 2), Hex(0x2A1E14));
    c.Fill(shape::Star(cx - 16, 122, 6.5f, 2.8f), palette::kGold);  // on the left breast
    // Neck, head, face.
    c.Fill(shape::RoundRect(cx - 7, 74, cx + 7, 94, 3), Darker(skin, 0.08f));
    const auto head = shape::Circle(cx, 56, 24);
    c.Fill(head, skin);
    c.Stroke(head, 1.0f, outline);
    for (float side : {-1.0f, 1.0f}) {
        c.Fill(shape::Circle(cx + side * 8.5f, 58, 2.6f), Hex(0x1A1410));
        c.Fill(shape::Circle(cx + side * 13, 66, 4), Hex(0xE88A8A, 0.35f));
    }
    c.Fill(shape::Capsule({cx - 5, 68}, {cx + 5, 68.5f}, 2.2f), Hex(0xB5523E));
    // Hair: a cap over the top of the head, parted on the figure's right.
    const auto cap =
        shape::Cut(shape::Circle(cx, 52, 27), shape::RoundRect(cx - 40, 52, cx + 40, 100, 0));
    const auto fringe = shape::Polygon({{cx - 25, 44}, {cx + 6, 36}, {cx - 14, 54}});
    c.Fill(shape::Union(cap, fringe), [&](float x, float) {
        return Mix(Lighter(Hex(look.hair), 0.25f), Hex(look.hair),
                   std::clamp((x - (cx - 27)) / 54.0f, 0.0f, 1.0f));
    });
    if (look.longHair) {
        for (float side : {-1.0f, 1.0f}) {
            c.Fill(shape::RoundRect(cx + side * 24 - 5, 46, cx + side * 24 + 5, 96, 5),
                   Hex(look.hair));
        }
    }
    return c;
}

// The head and shoulders on a round badge of the outfit's colour.
Canvas Badge(const Look& look, int width, int height) {
    Canvas c(width, height);
    const float w = float(width), h = float(height);
    const auto plate = shape::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, std::min(w, h) * 0.22f);
    c.Fill(plate, [&](float, float y) {
        return Mix(Lighter(Hex(look.outfit), 0.55f), Lighter(Hex(look.outfit), 0.2f), y / h);
    });
    const Canvas figure = Figure(look);
    Canvas bust(104, 104);  // the head and shoulders of the figure
    bust.Draw(figure, -15, -20);
    Canvas scaled(width, height);
    scaled.Blit(bust, width / 2, height / 2 + height / 16, width, height);
    // Kept inside the badge's rounded edge.
    c.Transform([&](int x, int y, const Rgba& under) {
        const Rgba over = scaled.Get(x, y);
        const float inside = std::clamp(0.5f - plate(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
        const float a = over.a * inside;
        return Rgba{under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a,
                    under.b + (over.b - under.b) * a, std::max(under.a, a)};
    });
    c.Stroke(plate, 1.0f, Hex(0x2A1A10, 0.6f));
    return c;
}

}  // namespace

Frames PaintCharacter(const PictureSpec& spec) {
    const Look& look = LookOf(spec.colour);
    if (spec.width == 135 && spec.height == 270) {
        return {Figure(look)};
    }
    return {Badge(look, spec.width, spec.height)};
}

}  // namespace skingen
