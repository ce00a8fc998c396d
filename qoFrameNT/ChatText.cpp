#include "qoFrameNT/ChatText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "widgets/ChatMarkupText.h"

namespace {

bool IsLead(char byte) {
    return uint8_t(byte) >= 0x81;
}

// Bytes of the character at `i` (2 for a lead byte with its trail byte).
size_t CharLength(const std::string& text, size_t i) {
    return IsLead(text[i]) && i + 1 < text.size() ? 2 : 1;
}

// The keys of the chat markup that open links.
constexpr const char* kLinkKeys[] = {"url_text=", "url_btn=", "url=", "e=l"};

bool MakesLink(const std::string& tag) {
    std::string lower = tag;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::any_of(std::begin(kLinkKeys), std::end(kLinkKeys),
                       [&](const char* key) { return lower.find(key) != std::string::npos; });
}

// The end of the tag opened at `open` ('<'): the index of its '>', or npos.
size_t TagEnd(const std::string& text, size_t open) {
    for (size_t i = open + 1; i < text.size(); i += CharLength(text, i)) {
        if (text[i] == '>') {
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace

std::string CutGbkText(const std::string& text, size_t limit) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t step = CharLength(text, end);
        if (end + step > limit) {
            break;
        }
        end += step;
    }
    return text.substr(0, end);
}

std::string EscapeChatMarkup(const std::string& text) {
    return Lumarex::EscapeChatMarkup(text);
}

std::string NeutralisePlantedLinks(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    size_t i = 0;
    while (i < text.size()) {
        const size_t step = CharLength(text, i);
        if (step == 1 && IsLead(text[i])) {
            break;  // a lead byte without its trail byte at the end
        }
        if (text[i] == '#' && i + 1 < text.size()) {
            // An escape or a face code: the next character stays as it is.
            const size_t next = CharLength(text, i + 1);
            out.append(text, i, 1 + next);
            i += 1 + next;
            continue;
        }
        if (text[i] == '<') {
            const size_t end = TagEnd(text, i);
            if (end == std::string::npos) {
                out += "#<";
                ++i;
                continue;
            }
            const std::string tag = text.substr(i + 1, end - i - 1);
            if (MakesLink(tag)) {
                out += "#<" + EscapeChatMarkup(tag) + "#>";
            } else {
                out.append(text, i, end - i + 1);
            }
            i = end + 1;
            continue;
        }
        out.append(text, i, step);
        i += step;
    }
    return out;
}
