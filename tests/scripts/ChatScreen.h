// The chat of the system area as a player sees it: where the input bar's
// edit box takes a press, and which of the game's chat colours (the name
// colours, the faces' yellow) a rectangle of a window's pixels holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "scripts/ObjectTreeClient.h"
#include "scripts/ScreenClient.h"

namespace runtest {

// The edit box of the input bar ("InputBar"): the row below the system
// buttons, left of its buttons. A point of the client's view.
inline void EditBoxPoint(const TreeObject& bar, int& x, int& y) {
    x = bar.x - bar.w / 2 + 60;
    y = bar.y - bar.h / 2 + 44;
}

// The game's name colours in chat (0x00RRGGBB as the screen holds them):
// another player's and the own ("我说").
constexpr uint32_t kOtherNamePixel = 0x3071F6;
constexpr uint32_t kOwnNamePixel = 0x008040;

// Near a colour: the screen's pixels may be a step off in a channel.
inline bool NearPixel(uint32_t pixel, uint32_t colour) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((pixel >> shift) & 0xFF), b = int((colour >> shift) & 0xFF);
        if (std::abs(a - b) > 8) {
            return false;
        }
    }
    return true;
}

// The warm yellow of a chat face's skin, which neither the paper of the
// chat box nor any text colour comes near.
inline bool FacePixel(uint32_t pixel) {
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return r > 225 && g > 175 && g < 235 && b < 140;
}

struct ChatColours {
    int otherName = 0;  // pixels of each kind
    int ownName = 0;
    int face = 0;
    // A few pixels each, so a stray one does not count.
    bool OtherName() const { return otherName >= 5; }
    bool OwnName() const { return ownName >= 5; }
};

// The chat colours of a rectangle (left, top, w, h) of a window's pixels
// `width` wide.
inline ChatColours ColoursIn(const std::vector<uint32_t>& pixels, int width, int left, int top,
                             int w, int h) {
    ChatColours found;
    const int height = int(pixels.size()) / std::max(width, 1);
    for (int y = std::max(top, 0); y < std::min(top + h, height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + w, width); ++x) {
            const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
            found.otherName += NearPixel(pixel, kOtherNamePixel) ? 1 : 0;
            found.ownName += NearPixel(pixel, kOwnNamePixel) ? 1 : 0;
            found.face += FacePixel(pixel) ? 1 : 0;
        }
    }
    return found;
}

// The same for an object's box of the tree.
inline ChatColours ColoursIn(const std::vector<uint32_t>& pixels, int width,
                             const TreeObject& box) {
    return ColoursIn(pixels, width, box.x - box.w / 2, box.y - box.h / 2, box.w, box.h);
}

// The chat colours of a client's chat box ("ChatBox") as its window shows
// it in front, once the picture holds still; all zero when the window or
// the box is not found.
inline ChatColours ChatBoxColours(ScreenClient& client) {
    const std::vector<uint32_t> pixels = client.StillPicture();
    const ObjectTree& tree = client.tree();
    const TreeObject* box = tree.Named("ChatBox");
    if (box == nullptr || !box->OnScreen() ||
        pixels.size() != size_t(tree.viewWidth) * size_t(tree.viewHeight)) {
        return {};
    }
    return ColoursIn(pixels, tree.viewWidth, *box);
}

}  // namespace runtest
