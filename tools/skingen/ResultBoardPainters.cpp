// The game's own boards: the hand-result box with its column headings and
// the light settings board whose labels are drawn in black.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/skingen/Painters.h"
#include "tools/skingen/Palette.h"
#include "tools/skingen/Shapes.h"
#include "tools/skingen/TextArt.h"

namespace skingen {

using namespace palette;

namespace {

// Cuts at each bar and keeps empty parts, so positions stay meaningful: "a||b" gives "a", "" and
// "b". Empty text gives one empty part, so the result always has a first element.
std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The test allows start to equal the size, so text ending in a bar still yields its last,
    // empty part; substr accepts that position.
    while (start <= text.size()) {
        const size_t bar = text.find('|', start);
        parts.push_back(
            text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    return parts;
}

// Shared base of both boards. It fills the whole canvas less a 5 pixel margin, which is the room
// the shadow spreads into, so callers must draw their captions afterwards.
void Board(Canvas& c, const Rgba& top, const Rgba& bottom, const Rgba& edge) {
    const float w = float(c.Width()), h = float(c.Height());
    const float margin = 5;
    const auto body = shape::RoundRect(margin, margin, w - margin, h - margin, 10);
    c.Shadow(body, margin, 0, margin * 0.4f, Rgba{0, 0, 0, 0.5f});
    c.Fill(body, [&](float, float y) { return Mix(top, bottom, y / h); });
    c.Stroke(body, 1.5f, edge);
    c.Stroke(shape::Inset(body, 3.0f), 1.0f, Hex(0xE9C46A, 0.35f));
}

TextLook Heading(int size) {
    TextLook look;
    look.size = size;
    look.weight = 700;
    look.top = Hex(0xFFF6D8);
    look.bottom = kGold;
    look.outline = 1.0f;
    look.outlineColour = Rgba{0.05f, 0.1f, 0.05f, 0.8f};
    return look;
}

}  // namespace

// Captions and lines sit at fixed pixel positions, so a change of the picture's size in the table
// needs the numbers here checked too.
Frames PaintResultBox(const PictureSpec& spec) {
    // text: "title|heading@x|heading@x|..." with the headings' centres.
    Canvas c(spec.width, spec.height);
    Board(c, Hex(0x1F4D2E, 0.96f), Hex(0x0E2C19, 0.96f), kPanelEdge);
    const std::vector<std::string> parts = SplitBars(spec.text);
    if (!parts.empty()) {
        DrawCaption(c, parts[0], float(spec.width) / 2, 24, Heading(20));
    }
    TextLook small = Heading(14);
    small.top = Hex(0xF1E3B3);
    for (size_t i = 1; i < parts.size(); ++i) {
        // A part without a position is skipped, not drawn at a default place.
        const size_t at = parts[i].find('@');
        if (at == std::string::npos) {
            continue;
        }
        // The position is in pixels of the picture: "玩家@90" centres its heading on x = 90. A
        // number must follow the sign, because stoi throws when it finds none.
        const float x = float(std::stoi(parts[i].substr(at + 1)));
        DrawCaption(c, parts[i].substr(0, at), x, 56, small);
    }
    // The heading rule and faint lines between the three rows.
    for (int x = 16; x < spec.width - 16; ++x) {
        c.Blend(x, 68, Hex(0xE9C46A, 0.55f), 1);
        for (int row = 1; row < 3; ++row) {
            // Rows are 52 pixels apart with the first centred on 95, so the lines fall halfway
            // between centres, at y = 121 and 173.
            c.Blend(x, 95 + 52 * row - 26, Hex(0xE9C46A, 0.18f), 1);
        }
    }
    for (int y = 72; y < spec.height - 60; ++y) {
        c.Blend(400, y, Hex(0xE9C46A, 0.3f), 1);
    }
    return {c};
}

Frames PaintLightBoard(const PictureSpec& spec) {
    Canvas c(spec.width, spec.height);
    Board(c, Hex(0xF6EFD9), Hex(0xE3D5AE), kGoldDark);
    // Empty text leaves out the caption and its rule together. The pointer is read directly, so it
    // must not be null.
    if (*spec.text) {
        TextLook look = Heading(16);
        // The shared heading look is pale with a dark outline, made for dark boards; here the
        // letters turn brown and lose the outline.
        look.top = Hex(0x5A3A22);
        look.bottom = Hex(0x2E1C10);
        look.outline = 0;
        DrawCaption(c, spec.text, float(spec.width) / 2, 22, look);
        for (int x = 14; x < spec.width - 14; ++x) {
            c.Blend(x, 36, Hex(0x9A7327, 0.5f), 1);
        }
    }
    return {c};
}

}  // namespace skingen
