#include "engine/CaptionFit.h"

#include <algorithm>

namespace Lumarex {

namespace {

constexpr int64_t kSmallestSize = 12;

struct CharCounts {
    int64_t singles = 0;  // leaving out the first character
    int64_t doubles = 0;  // leaving out the first character
    size_t firstLength = 0;
    bool anySingle = false;
};

CharCounts CountChars(const std::string& text) {
    CharCounts counts;
    for (size_t i = 0; i < text.size();) {
        bool wide = static_cast<uint8_t>(text[i]) > 0x80 && i + 1 < text.size();
        if (!wide) {
            counts.anySingle = true;
        }
        if (i == 0) {
            counts.firstLength = wide ? 2 : 1;
        } else if (wide) {
            ++counts.doubles;
        } else {
            ++counts.singles;
        }
        i += wide ? 2 : 1;
    }
    return counts;
}

// Whether a character starts at byte `at` of the text.
bool StartsCharacter(const std::string& text, size_t at) {
    size_t i = 0;
    while (i < at) {
        i += static_cast<uint8_t>(text[i]) > 0x80 ? 2 : 1;
    }
    return i == at;
}

// Puts ".." at the end of a text of 5 bytes or more: over its last three bytes
// when an odd number of its last four are 0x80 or above, else over its last
// four. Counting high bytes finds the character edge only when trail bytes are
// high too; a trail byte below 0x80 (as in "這", DF 40) would leave a lone
// lead before the dots, so then the other cut is taken.
void ShortenWithDots(std::string& text) {
    size_t length = text.size();
    if (length < 4) {
        return;
    }
    int high = 0;
    for (size_t i = length - 4; i < length; ++i) {
        high += static_cast<uint8_t>(text[i]) >= 0x80 ? 1 : 0;
    }
    size_t cut = high % 2 == 1 ? 3 : 4;
    if (!StartsCharacter(text, length - cut)) {
        cut = cut == 3 ? 4 : 3;
    }
    text.replace(length - cut, cut, "..");
}

int32_t Clamp32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A margin wider than the text leaves room for would make the spacing
// negative and the characters overlap; they are set edge to edge instead.
int64_t Spacing(int64_t room, int64_t gaps) {
    return gaps > 0 ? std::max<int64_t>(0, room / gaps) : 0;
}

}  // namespace

CaptionOrigin FitCaptionFont(int32_t width, int32_t height, std::string& text, TextStyle& style,
                             int32_t marginX, int32_t marginY, int32_t fixedSize) {
    const int64_t W = width;
    const int64_t H = height;
    int64_t h = marginX;
    int64_t g = marginY;
    CaptionOrigin origin;
    bool shortened = false;
    for (;;) {
        int64_t len = int64_t(text.size());
        if (len == 0) {
            return origin;
        }
        int64_t byWidth = marginX != 0 ? (W - 2 * h) * 2 / len : 2 * W / (len + 2);
        int64_t byHeight = marginY != 0 ? H - 2 * g : int64_t(double(H) / 1.5);
        int64_t s = std::min(byWidth, byHeight);
        if (marginX == 0) {
            h = s / 2;
        }
        if (marginY == 0) {
            g = s / 4;
        }
        int64_t size = (fixedSize != 0 ? fixedSize : s) & ~int64_t{1};
        style.size = Clamp32(size);
        const int64_t smallest = std::max(kSmallestSize, 2 * std::min(W, H) / 5 / 2);

        if (fixedSize != 0) {
            while (size * len / 2 > W - 2 * h) {
                if (len <= 2) {
                    text.clear();
                    return origin;
                }
                if (len <= 4) {
                    text.resize(CountChars(text).firstLength);
                } else {
                    ShortenWithDots(text);
                }
                shortened = true;
                len = int64_t(text.size());
            }
        }

        CharCounts counts = CountChars(text);
        const int64_t gaps = counts.singles + 2 * counts.doubles;
        int64_t textWidth = size * len / 2;
        int64_t side = std::max(h, (W - textWidth) / (gaps + 2));
        int64_t y = (H - size) / 2;
        int64_t pitch = 0;
        if (len > 2 || (len == 2 && counts.anySingle)) {
            pitch = Spacing(W - 2 * side - textWidth, gaps);
        }
        int64_t rowspace = 0;
        int64_t x = (W - pitch * gaps - textWidth) / 2;

        if (!counts.anySingle && len % 4 == 0 && fixedSize == 0 && !shortened) {
            // Two lines of half the characters each, when that gives a larger size.
            int64_t byWidth2 = marginX != 0 ? (W - 2 * h) * 4 / len : 2 * W / (len / 2 + 2);
            int64_t byHeight2 = marginY != 0 ? (H - 2 * g) / 2 : H / 3;
            int64_t s2 = std::min(byWidth2, byHeight2);
            if (marginX == 0) {
                h = s2 / 2;
            }
            if (marginY == 0) {
                g = s2 / 2;
            }
            if (s2 >= size) {
                size = s2 & ~int64_t{1};
                const int64_t gaps2 = counts.doubles - 1;
                int64_t lineWidth = size * len / 4;
                int64_t side2 = std::max(h, (W - lineWidth) / (gaps2 + 2));
                y = std::max<int64_t>(marginY, (H - 2 * size) / 3);
                pitch = len > 4 ? Spacing(W - 2 * side2 - lineWidth, gaps2) : 0;
                rowspace = H - 2 * (size + y);
                x = (W - pitch * gaps2 - lineWidth) / 2;
            }
        }
        style.size = Clamp32(size);
        style.pitch = Clamp32(pitch);
        style.rowspace = Clamp32(rowspace);
        style.leftMargin = Clamp32(x);
        origin = {Clamp32(x), Clamp32(y)};

        if (size < smallest && len > 4 && fixedSize == 0) {
            ShortenWithDots(text);
            shortened = true;
            continue;
        }
        return origin;
    }
}

}  // namespace Lumarex
