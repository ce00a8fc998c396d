// Card faces, backs and the card marks.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/skingen/Noise.h"
#include "tools/skingen/Painters.h"
#include "tools/skingen/Palette.h"
#include "tools/skingen/Shapes.h"
#include "tools/skingen/TextArt.h"

namespace skingen {

using namespace palette;

namespace {

// Face index 0 is the 2, 12 the ace; suits 0 D, 1 C, 2 H, 3 S.
const char* const kRankText[13] = {"2", "3",  "4", "5", "6", "7", "8",
                                   "9", "10", "J", "Q", "K", "A"};

bool IsRed(int suit) {
    return suit == 0 || suit == 2;
}

// A suit turned upside down (the lower pips of a card).
DistanceFn Flipped(DistanceFn s, float cy) {
    // Mirrors the shape across the line y = cy: with cy = 80, the point at 75 looks up 85. The
    // shape is captured by value because the returned function outlives this call.
    return [=](float x, float y) { return s(x, 2 * cy - y); };
}

DistanceFn CardShape(float w, float h) {
    // The half-pixel inset puts the edge on the centres of the outermost pixels, so its soft rim
    // stays on the canvas. The corner radius is 8.5 for a width of 100 and does not drop below 3
    // on small cards.
    return shape::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, std::max(3.0f, w * 0.085f));
}

void PaintBlankFace(Canvas& c) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Fill(CardShape(w, h), [&](float x, float y) {
        // Runs from 0 in the top-left corner to 1 in the bottom-right one; the factor below stops
        // the tint at 60 percent of the darker tone.
        const float t = (x / w + y / h) * 0.5f;
        return Mix(kCardWhite, Hex(0xEEEBE0), t * 0.6f);
    });
    c.Stroke(CardShape(w, h), 1.0f, Hex(0x8C8C84));
}

// Rank and suit in the top-left corner, and turned by half a circle in the
// bottom-right one (drawn through the raster's rotation).
void PaintIndex(Canvas& c, const std::string& rank, int suit, const Rgba& ink) {
    const float w = float(c.Width()), h = float(c.Height());
    const int size = std::max(10, int(std::lround(h * 0.19f)));
    const int left = std::max(1, int(w * 0.02f));
    const int top = std::max(2, int(h * 0.03f));
    // The corner fits the strip of a card that the hand's fan leaves in
    // sight (about a fifth of the width), so the "10" is read whole there.
    const int cellW = std::max(8, int(std::lround(w * 0.22f)) - left);
    const int cellH = int(std::lround(size * 1.05f + h * 0.13f)) + 2;
    // Rank and suit share one transparent cell, so the same picture can be drawn upright and then
    // turned without painting it twice.
    Canvas corner(cellW, cellH);
    TextLook look;
    look.face = "黑体";
    look.size = size;
    look.weight = 700;
    look.top = look.bottom = ink;
    // Replaces the size taken from the card's height with the one FitSize returns for the cell's
    // width, which matters most for the two characters of "10".
    look.size = FitSize(rank, look, cellW - 1);
    DrawCaption(corner, rank, float(cellW) / 2, float(size) / 2 + 1, look);
    // The suit's centre lies below the rank: the rank takes the first `size` rows, and the mark
    // follows 7.5 percent of the card's height further down.
    corner.Fill(shape::Suit(suit, float(cellW) / 2, float(size) + h * 0.075f + 1, h * 0.12f), ink);
    c.Draw(corner, left, top);
    // Blit wants the centre, not the corner. On a card 100 wide, left is 2 and the cell 20, so the
    // centre is at 88 and the cell covers 78 to 98, matching 2 to 22 on the other side.
    c.Blit(corner, c.Width() - left - cellW / 2, c.Height() - top - cellH / 2, cellW, cellH, 180.0);
}

// Where the pips of the 2 to the 10 stand, in the inner field (0..1).
struct Pip {
    float x, y;
};
std::vector<Pip> PipLayout(int count) {
    // Left column, middle and right column. The values are the pips' centres, so 0 and 1 lie on
    // the field's border and half of such a pip reaches beyond it.
    const float l = 0.0f, m = 0.5f, r = 1.0f;
    switch (count) {
        case 2:
            return {{m, 0}, {m, 1}};
        case 3:
            return {{m, 0}, {m, 0.5f}, {m, 1}};
        case 4:
            return {{l, 0}, {r, 0}, {l, 1}, {r, 1}};
        case 5:
            return {{l, 0}, {r, 0}, {m, 0.5f}, {l, 1}, {r, 1}};
        case 6:
            return {{l, 0}, {r, 0}, {l, 0.5f}, {r, 0.5f}, {l, 1}, {r, 1}};
        case 7:
            // The seventh pip stands between the first two rows, which makes this layout differ
            // between top and bottom.
            return {{l, 0}, {r, 0}, {m, 0.25f}, {l, 0.5f}, {r, 0.5f}, {l, 1}, {r, 1}};
        case 8:
            return {{l, 0}, {r, 0}, {m, 0.25f}, {l, 0.5f}, {r, 0.5f}, {m, 0.75f}, {l, 1}, {r, 1}};
        case 9:
            return {{l, 0},        {r, 0},        {l, 1.0f / 3}, {r, 1.0f / 3}, {m, 0.5f},
                    {l, 2.0f / 3}, {r, 2.0f / 3}, {l, 1},        {r, 1}};
        // The 10, and any count without a case of its own.
        default:
            return {{l, 0},        {r, 0},        {m, 1.0f / 6}, {l, 1.0f / 3}, {r, 1.0f / 3},
                    {l, 2.0f / 3}, {r, 2.0f / 3}, {m, 5.0f / 6}, {l, 1},        {r, 1}};
    }
}

void PaintPips(Canvas& c, int count, int suit, const Rgba& ink) {
    const float w = float(c.Width()), h = float(c.Height());
    const float x0 = w * 0.33f, x1 = w * 0.67f, y0 = h * 0.2f, y1 = h * 0.8f;
    // The 9 and the 10 have four rows in each outer column, only 0.2 of the height apart (at 20,
    // 40, 60 and 80 on a card 100 high), so their pips are smaller.
    const float size = h * (count >= 9 ? 0.15f : 0.17f);
    for (const Pip& p : PipLayout(count)) {
        const float px = x0 + (x1 - x0) * p.x, py = y0 + (y1 - y0) * p.y;
        DistanceFn s = shape::Suit(suit, px, py, size);
        // A pip exactly on the middle line stays upright; only those below it are turned. Flipping
        // about py, the pip's own centre, leaves it in its place.
        c.Fill(p.y > 0.5f ? Flipped(s, py) : s, ink);
    }
}

// The court cards: a framed field with the letter and its suit.
void PaintCourt(Canvas& c, int face, int suit, const Rgba& ink) {
    const float w = float(c.Width()), h = float(c.Height());
    // The field starts at 26 percent of the width, to the right of the corner index, which ends
    // near 22 percent.
    const float l = w * 0.26f, t = h * 0.16f, r = w * 0.74f, b = h * 0.84f;
    const Rgba field = IsRed(suit) ? Hex(0xFBE3DF) : Hex(0xE4E8F2);
    // The tint is strongest at the card's middle and grows lighter towards both the top and the
    // bottom of the field.
    c.Fill(shape::RoundRect(l, t, r, b, w * 0.05f), [&](float, float y) {
        return Mix(field, Lighter(field, 0.6f), std::fabs(y / h - 0.5f) * 2);
    });
    c.Stroke(shape::RoundRect(l, t, r, b, w * 0.05f), 1.2f, kGoldDark);
    c.Stroke(shape::RoundRect(l + 2.5f, t + 2.5f, r - 2.5f, b - 2.5f, w * 0.04f), 0.8f,
             Hex(0xC9A659, 0.8f));
    TextLook look;
    look.face = "黑体";
    look.size = int(h * 0.3f);
    look.weight = 700;
    look.top = ink;
    look.bottom = Darker(ink, 0.25f);
    look.outline = 1.0f;
    look.outlineColour = Hex(0xE9C46A, 0.9f);
    DrawCaption(c, kRankText[face], w / 2, h * 0.42f, look);
    c.Fill(shape::Suit(suit, w / 2, h * 0.66f, h * 0.16f), ink);
    // A small crown above the letter.
    const float cy = t + h * 0.07f, cw = w * 0.12f;
    // The outline starts at the bottom left and goes over the three points to the bottom right. As
    // y grows downwards, the middle point with its -0.6 is the highest.
    c.Fill(shape::Polygon({{w / 2 - cw, cy + cw * 0.5f},
                           {w / 2 - cw, cy - cw * 0.3f},
                           {w / 2 - cw * 0.5f, cy + cw * 0.1f},
                           {w / 2, cy - cw * 0.6f},
                           {w / 2 + cw * 0.5f, cy + cw * 0.1f},
                           {w / 2 + cw, cy - cw * 0.3f},
                           {w / 2 + cw, cy + cw * 0.5f}}),
           kGold);
}

void PaintJoker(Canvas& c, bool big) {
    const float w = float(c.Width()), h = float(c.Height());
    const Rgba ink = big ? kCardRed : kCardBlack;
    TextLook look;
    look.face = "黑体";
    look.size = std::max(8, int(h * 0.12f));
    look.weight = 700;
    look.top = look.bottom = ink;
    const char* letters = "JOKER";
    for (int i = 0; i < 5; ++i) {
        // The letters stand in a column, each one type size below the last.
        DrawCaption(c, std::string(1, letters[i]), w * 0.13f, h * 0.1f + float(i) * look.size,
                    look);
    }
    // The gradient is measured over the card's height, not the star's, so the star shows only the
    // middle part of it.
    c.Fill(shape::Star(w * 0.56f, h * 0.52f, w * 0.3f, w * 0.13f), [&](float, float y) {
        return big ? Mix(Hex(0xF2C14E), kCardRed, y / h) : Mix(Hex(0x8A8A8A), kCardBlack, y / h);
    });
}

}  // namespace

Frames PaintCardFaces(const PictureSpec& spec) {
    Frames frames;
    for (int id = 0; id < spec.frames; ++id) {
        Canvas c(spec.width, spec.height);
        PaintBlankFace(c);
        if (id >= 52) {
            PaintJoker(c, id == 53);
        } else {
            // Ids run suit by suit, 13 faces each: 0 is the 2 of diamonds, 12 its ace and 51 (suit
            // 3, face 12) the ace of spades. Ids from 52 on took the joker branch, where only 53
            // is the big one.
            const int suit = id / 13, face = id % 13;
            const Rgba ink = IsRed(suit) ? kCardRed : kCardBlack;
            // The index goes on every card but the jokers, before the middle is painted, so pips
            // and court fields lie over it where they meet.
            PaintIndex(c, kRankText[face], suit, ink);
            if (face >= 9 && face <= 11) {
                PaintCourt(c, face, suit, ink);
            } else if (face == 12) {
                c.Fill(shape::Suit(suit, float(spec.width) / 2, float(spec.height) / 2,
                                   float(spec.height) * 0.42f),
                       ink);
            } else if (spec.width >= 70) {
                // The face index becomes the pip count: 0 gives 2 and 8 gives 10. Higher faces
                // were handled above.
                PaintPips(c, face + 2, suit, ink);
            } else {
                // Small faces: one large mark reads better than tiny pips.
                c.Fill(shape::Suit(suit, float(spec.width) * 0.58f, float(spec.height) * 0.6f,
                                   float(spec.height) * 0.4f),
                       ink);
            }
        }
        frames.push_back(std::move(c));
    }
    return frames;
}

Frames PaintCardBack(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    const float w = float(spec.width), h = float(spec.height);
    const Rgba deep = Hex(0x7A1424), bright = Hex(0xB02238);
    c.Fill(CardShape(w, h), kCardWhite);
    c.Stroke(CardShape(w, h), 1.0f, Hex(0x8C8C84));
    const float m = std::max(3.0f, w * 0.07f);
    // Kept in a variable because the lattice fill and the gold rim must follow the same edge.
    const auto field = shape::RoundRect(m, m, w - m, h - m, std::max(2.0f, w * 0.05f));
    const float cell = std::max(5.0f, w * 0.11f);
    c.Fill(field, [&](float x, float y) {
        // A lattice of diamonds over a soft vertical gradient.
        const float u = std::fabs(std::fmod(x / cell + y / cell, 1.0f) - 0.5f);
        // The other diagonal goes negative where y exceeds x, and fmod keeps the sign: -0.5 would
        // give 1.0 and lose its line, while 99.5 gives 0. A whole number is added so that the
        // pattern does not shift.
        const float v = std::fabs(std::fmod(x / cell - y / cell + 100.0f, 1.0f) - 0.5f);
        const float line = std::min(u, v) < 0.08f ? 1.0f : 0.0f;
        Rgba base = Mix(bright, deep, y / h);
        return Mix(base, Hex(0xE9A0A8), line * 0.45f);
    });
    c.Stroke(field, 1.2f, kGold);
    const float r = w * 0.22f;
    // The gradient runs over the circle's own height, from 0 at its top to 1 at its bottom.
    c.Fill(shape::Circle(w / 2, h / 2, r),
           [&](float, float y) { return Mix(Hex(0xF6E2A8), kGold, (y - h / 2 + r) / (2 * r)); });
    c.Stroke(shape::Circle(w / 2, h / 2, r), 1.0f, kGoldDark);
    c.Fill(shape::Suit(3, w / 2, h / 2 + 0.5f, r * 1.15f), deep);
    // One frame, whatever spec.frames says.
    return {c};
}

Frames PaintCardMark(const PictureSpec& spec) {
    // The corner flag of a bottom card in the own hand.
    Canvas c(spec.width, spec.height);
    const float w = float(spec.width), h = float(spec.height);
    c.Fill(shape::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 4),
           [&](float, float y) { return Mix(Hex(0xF2C14E), Hex(0xD08A1E), y / h); });
    c.Stroke(shape::RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 4), 1.0f, Hex(0x7A4A0C));
    TextLook look;
    look.size = int(h * 0.7f);
    look.top = look.bottom = Hex(0x5A2E00);
    DrawCaption(c, spec.text, w / 2, h / 2, look);
    return {c};
}

Frames PaintCardRanks(const PictureSpec& spec) {
    // Rank labels of the card counter: frame = rank - 1 (0 = the 2 ... 12 =
    // the A, 13 and 14 the jokers).
    static const char* const names[15] = {"2",  "3", "4", "5", "6", "7",  "8", "9",
                                          "10", "J", "Q", "K", "A", "小", "大"};
    Frames frames;
    for (int i = 0; i < spec.frames; ++i) {
        Canvas c(spec.width, spec.height);
        // Frames beyond the table stay transparent, so the sheet still has the number of frames
        // asked for.
        if (i < 15) {
            TextLook look;
            look.size = FitSize(names[i], TextLook{"黑体", spec.height - 1, 700}, spec.width - 1);
            // Pale at the top and gold at the bottom, with an outline to set the label off from
            // what lies behind it.
            look.top = Hex(0xFFF3C4);
            look.bottom = kGold;
            look.outline = 1;
            DrawCaption(c, names[i], float(spec.width) / 2, float(spec.height) / 2, look);
        }
        frames.push_back(std::move(c));
    }
    return frames;
}

}  // namespace skingen
