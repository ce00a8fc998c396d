// The chat markup of the rich-text box: characters, "#" escapes and colour
// shortcuts, style and link tags, inline pictures, animations and buttons.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "widgets/ChatMarkupText.h"
#include "widgets/MavChatBox.h"
#include "widgets/MavChatObject.h"
#include "widgets/MavHighCharacter.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

// The largest width or height in pixels a tag can ask for; PartNumber clamps to it.
constexpr int32_t kMaxObjectSide = 2048;
// Blue, since colours are held as 0x00BBGGRR.
constexpr uint32_t kLinkColour = 0xFF0000;
constexpr uint32_t kLinkBits = CHATITEM_UNDERLINE | CHATITEM_LINK_TEXT;

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The colour of a "#" shortcut letter; false for a letter without one.
bool ShortcutColour(char letter, uint32_t& colour) {
    // The values are 0x00BBGGRR, so red is 0x0000FF and blue 0xFF0000.
    switch (letter) {
        case 'w':
        case 'W':
            colour = 0xFFFFFF;
            return true;
        case 'b':
        case 'B':
            colour = 0xFF0000;
            return true;
        case 'k':
        case 'K':
            colour = 0x000000;
            return true;
        case 'r':
        case 'R':
            colour = 0x0000FF;
            return true;
        case 'g':
        case 'G':
            colour = 0x00FF00;
            return true;
        case 'y':
        case 'Y':
            colour = 0x00FFFF;
            return true;
        default:
            return false;
    }
}

// A missing, negative or non-numeric part gives 0, the same value the picture tags pass when no
// size is given.
int32_t PartNumber(const std::vector<std::string>& parts, size_t index) {
    return index < parts.size() ? ReadMarkupNumber(parts[index], 0, 0, kMaxObjectSide) : 0;
}

}  // namespace

// Gives the table entry whose name matches exactly. Null comes back for an empty name, and for an
// unknown one once the table holds kChatFaceCount faces, so an item's face can be null.
const ChatFace* CMavChatBox::LookUpFace(const char* name) {
    if (name == nullptr || *name == 0) {
        return nullptr;
    }
    for (int32_t i = 0; i < faceCount_; ++i) {
        if (std::strcmp(faces_[i].name, name) == 0) {
            return &faces_[i];
        }
    }
    if (faceCount_ >= kChatFaceCount) {
        return nullptr;
    }
    // The entry after the counted ones is shared by every other face.
    ChatFace& spare = faces_[faceCount_];
    // faceCount_ is not raised, so the next unknown name takes this same entry. At most 31 bytes
    // are copied, which leaves the terminator in place.
    std::memset(spare.name, 0, sizeof spare.name);
    std::strncpy(spare.name, name, sizeof spare.name - 1);
    return &spare;
}

// Books bytes against the room left for the chain; a negative chainRoom_ means no limit. The first
// refusal sets chainFull_, which refuses whatever follows, so the text is cut at one point instead
// of losing characters from its middle. With 3 bytes of room, a two-byte character leaves 1, the
// next two-byte one is refused, and so is a single byte after it.
bool CMavChatBox::TakeRoom(int32_t bytes) {
    if (chainRoom_ < 0) {
        return true;
    }
    if (chainFull_ || bytes > chainRoom_) {
        chainFull_ = true;
        return false;
    }
    chainRoom_ -= bytes;
    return true;
}

// Appends one character in the current style to the pending chain, which ParseText hands over with
// LinkChain at its end. Without room or without a new item nothing is appended, so callers that
// need to know must compare chainLast_ before and after, as MakeLink does.
void CMavChatBox::EmitChar(const char* bytes, int32_t count) {
    if (!TakeRoom(count)) {
        return;
    }
    ChatItem* item = NewItem();
    if (item == nullptr) {
        return;
    }
    const int32_t size = std::max(style_.size, 1);
    // A two-byte character is as wide as it is high and a one-byte character half as wide: at size
    // 12 they take 12 and 6 pixels. The gap doubles as well, so two single characters fill the
    // same room as one double.
    if (count == 2) {
        item->flags = CHATITEM_DOUBLE;
        item->width = uint16_t(size);
        item->gap = 2 * itemSpacing_;
        // The first byte goes lowest, as ChatItem::Byte reads it back: bytes B0 A1 are stored as
        // 0xA1B0.
        item->content = uint32_t(uint8_t(bytes[0])) | uint32_t(uint8_t(bytes[1])) << 8;
    } else {
        item->flags = CHATITEM_SINGLE;
        item->width = uint16_t(size / 2);
        item->gap = itemSpacing_;
        item->content = uint8_t(bytes[0]);
        if (bytes[0] == '\n') {
            item->flags |= CHATITEM_LINE_BREAK;
        }
    }
    item->height = uint16_t(size);
    item->flags |= style_.bits & kChatStyleBits;
    item->colour = style_.colour;
    item->face = LookUpFace(style_.face);
    if (chainLast_ != nullptr) {
        chainLast_->next = item;
    } else {
        chainFirst_ = item;
    }
    chainLast_ = item;
    ++chainCount_;
}

// Walks the text once and turns it into items, trying "#" escapes, then "<...>" tags, then plain
// characters. Whatever is not recognised as markup is emitted as text, beginning with its "#" or
// "<" alone, and the scan goes on at the next byte. Style changes last until "<>" or the end of
// the call.
void CMavChatBox::ParseText(const char* text) {
    if (text == nullptr) {
        return;
    }
    const ChatStyle saved = style_;
    const std::string_view all(text);
    const size_t n = all.size();
    size_t p = 0;
    while (p < n) {
        const char c = all[p];
        if (c == '\r') {
            ++p;
            continue;
        }
        if (c == '#' && p + 1 < n) {
            const char d = all[p + 1];
            // These pairs undo EscapeChatMarkup: "##" shows "#" and "#<" shows "<" without opening
            // a tag. They must be tested before the other uses of "#".
            if (d == '#' || d == '/' || d == '<' || d == '>') {
                EmitChar(&d, 1);
                p += 2;
                continue;
            }
            if (IsAsciiLetter(d)) {
                // Passes just the "#" and its letter, so "#r" reaches the shortcut lookup in
                // ApplyStyleKeys; a letter without a colour returns 0 and the "#" is shown as
                // text.
                if (ParseMarkup(std::string(all.substr(p, 2))) != 0) {
                    p += 2;
                    continue;
                }
            } else if (!(IsAsciiDigit(d) && p + 2 < n && IsAsciiDigit(all[p + 2])) && n - p >= 5) {
                // Five characters from the "#" are tried as a picture tag, except where two digits
                // follow it: the "#" of "#12" is plain text.
                if (ParsePictureMarkup(std::string(all.substr(p, 5))) != 0) {
                    p += 5;
                    continue;
                }
            }
            EmitChar(&c, 1);
            ++p;
            continue;
        }
        if (c == '<') {
            const size_t close = all.find('>', p + 1);
            // "<>" goes back to the style that was current when this call began, not to the one
            // before the last tag.
            if (close == p + 1) {
                style_ = saved;
                p += 2;
                continue;
            }
            if (close != std::string_view::npos && close - p - 1 <= kMaxChatTagLength) {
                const std::string tag(all.substr(p + 1, close - p - 1));
                // The picture keys are tried only when the style keys return 0, so in "c=255;z=5"
                // the colour is set and the picture is not inserted.
                if (ParseMarkup(tag) != 0 || ParsePictureMarkup(tag) != 0) {
                    p = close + 1;
                    continue;
                }
            }
            EmitChar(&c, 1);
            ++p;
            continue;
        }
        if (IsChatLeadByte(c)) {
            if (p + 1 >= n) {
                break;  // a lead byte without its trail ends the text
            }
            // The trail byte is taken along with its lead, so it is not examined as markup.
            EmitChar(all.data() + p, 2);
            p += 2;
            continue;
        }
        EmitChar(&c, 1);
        ++p;
    }
    // Reached after a cut-off lead byte too, so the characters before it are still linked in. The
    // style is restored afterwards, which keeps the markup of this text out of the next one.
    LinkChain();
    style_ = saved;
}

int CMavChatBox::ParseMarkup(const std::string& tag) {
    return ApplyStyleKeys(tag);
}

// Emits the shown text as a link and returns 1 in every case. The link's target and hover text go
// to a hidden CMavHighCharacter; the first and last items carry the start and end flags, and
// links_ maps the first item to that object's id. Without CHATBOX_FLAG_LINKS the text is emitted
// as ordinary characters in the current style.
int CMavChatBox::MakeLink(const std::string& link, const std::string& shown,
                          const std::string& hover) {
    if (shown.empty()) {
        return 1;
    }
    if (!(boxFlags_ & CHATBOX_FLAG_LINKS)) {
        for (size_t i = 0; i < shown.size(); i += IsChatLeadByte(shown[i]) ? 2 : 1) {
            if (IsChatLeadByte(shown[i]) && i + 1 >= shown.size()) {
                break;
            }
            EmitChar(shown.data() + i, IsChatLeadByte(shown[i]) ? 2 : 1);
        }
        return 1;
    }
    const uint32_t colour = style_.colour;
    const uint32_t bits = style_.bits;
    style_.colour = kLinkColour;
    style_.bits |= kLinkBits;
    auto* object = new CMavHighCharacter();
    AddObject(object);
    // An id of 0 is taken as not added, so the object is deleted directly, and the style is put
    // back before leaving.
    if (object->GetId() == 0) {
        delete object;
        style_.colour = colour;
        style_.bits = bits;
        return 1;
    }
    object->Create(link, hover, GetId());
    object->Hide();
    textPlane_->AddChild(object, LUMAREX_LINK_OWNED);
    // The tail before the link tells where it starts: at before->next, or at chainFirst_ if the
    // chain was empty.
    ChatItem* before = chainLast_;
    for (size_t i = 0; i < shown.size();) {
        const int32_t count = IsChatLeadByte(shown[i]) ? 2 : 1;
        if (i + size_t(count) > shown.size()) {
            break;
        }
        EmitChar(shown.data() + i, count);
        i += size_t(count);
    }
    // Still null when no character found room; the object is then deleted, as no item would lead
    // to it. If only part of the text fitted, the end flag goes on the last item that did.
    ChatItem* first = before != nullptr ? before->next : chainFirst_;
    if (first != nullptr) {
        first->flags |= CHATITEM_LINK_START;
        chainLast_->flags |= CHATITEM_LINK_END;
        links_[first] = object->GetId();
    } else {
        DeleteObject(object, false);
    }
    style_.colour = colour;
    style_.bits = bits;
    return 1;
}

// Looks for each key separately anywhere in the tag, so "e=b;size=20;c=255" sets bold, size 20
// (where maxTextSize_ allows it) and red in one go. Of several colours the last one tested here
// wins, not the last one written. Bits are only added; "<>" is what takes them away again within a
// text.
int CMavChatBox::ApplyStyleKeys(const std::string& tag) {
    const std::string_view t(tag);
    constexpr size_t npos = std::string_view::npos;
    // Returning 1 makes ParseText swallow the tag without any effect.
    if (t.find("notify") != npos) {
        return 1;
    }
    bool applied = false;
    for (const auto& [key, bit] :
         {std::pair{"e=b", CHATITEM_BOLD}, std::pair{"e=u", CHATITEM_UNDERLINE},
          std::pair{"e=i", CHATITEM_ITALIC}}) {
        if (t.find(key) != npos) {
            style_.bits |= bit;
            applied = true;
        }
    }
    // "c=" is a decimal number already in 0x00BBGGRR order, while "color=" is hexadecimal RRGGBB:
    // "c=255" and "color=FF0000" both give red.
    if (size_t at = t.find("c="); at != npos) {
        style_.colour = uint32_t(ReadMarkupNumber(t, at + 2, 0, 0xFFFFFF));
        applied = true;
    }
    if (size_t at = t.find("color="); at != npos) {
        style_.colour = ReadMarkupHexColour(t, at + 6);
        applied = true;
    }
    if (size_t at = t.find('#'); at != npos && at + 1 < t.size() && IsAsciiLetter(t[at + 1])) {
        uint32_t colour = 0;
        if (ShortcutColour(t[at + 1], colour)) {
            style_.colour = colour;
            applied = true;
        }
    }
    if (size_t at = t.find("size="); at != npos) {
        // The inner max keeps the upper limit from falling below the lower limit of 1.
        style_.size = ReadMarkupNumber(t, at + 5, 1, std::max(maxTextSize_, 1));
        applied = true;
    }
    if (size_t at = t.find("face="); at != npos) {
        const std::string_view face = MarkupValue(t, at + 5);
        std::memset(style_.face, 0, sizeof style_.face);
        // Cuts the name to 27 bytes without splitting a two-byte character; the zeroed rest
        // terminates it.
        std::memcpy(style_.face, face.data(), GbkPrefixLength(face, sizeof style_.face - 1));
        applied = true;
    }
    if (size_t at = t.find("url="); at != npos) {
        // Links come after the style keys, so a size or face in the same tag already applies to
        // the link's characters.
        const std::string value(MarkupValue(t, at + 4));
        MakeLink(value, value, "");
        applied = true;
    }
    if (size_t at = t.find("url_text="); at != npos) {
        const std::vector<std::string> parts = SplitMarkupValue(MarkupValue(t, at + 9));
        if (parts.size() >= 2) {
            MakeLink(parts[0], parts[1], parts.size() >= 3 ? parts[2] : "");
            applied = true;
        }
    }
    // The first two parts are handed over in reverse: "url_load=a,b,TRUE" calls OnUrlLoad("b",
    // "a", 1, nullptr). The hook's result is returned as it is, so a 0 lets ParseText try the tag
    // as a picture.
    if (size_t at = t.find("url_load="); at != npos && (boxFlags_ & CHATBOX_FLAG_URL_LOAD)) {
        const std::vector<std::string> parts = SplitMarkupValue(MarkupValue(t, at + 9));
        if (parts.size() >= 2) {
            int32_t number = 0;
            if (parts.size() >= 3) {
                number = parts[2] == "TRUE" ? 1
                         : parts[2] == "FALSE"
                             ? 0
                             : ReadMarkupNumber(parts[2], 0, INT32_MIN, INT32_MAX);
            }
            return OnUrlLoad(parts[1], parts[0], number, parts.size() >= 4 ? &parts[3] : nullptr);
        }
    }
    return applied ? 1 : 0;
}

// Handles the first key found, in the order "z=", "m=", "url_btn=". A key with enough parts
// returns 1 even if its picture does not exist, so the tag disappears instead of showing as text;
// 0 leaves it to be shown.
int CMavChatBox::ParsePictureMarkup(const std::string& tag) {
    const std::string_view t(tag);
    constexpr size_t npos = std::string_view::npos;
    if (size_t at = t.find("z="); at != npos) {
        const std::vector<std::string> parts = SplitMarkupValue(MarkupValue(t, at + 2));
        if (parts.empty()) {
            return 0;
        }
        const int32_t frame = parts.size() >= 2 ? ReadMarkupNumber(parts[1], 0, 0, 0xFFFF) : 0;
        // The size counts only with exactly four parts: "z=name,0,40,30" asks for frame 0 at 40 by
        // 30, while three parts pass 0 by 0.
        const bool sized = parts.size() == 4;
        const PictureInfo picture = GetPicture(parts[0].c_str(), frame);
        if (picture.record != nullptr) {
            auto* object = new CMavChatObject();
            AddObject(object);
            if (object->CreatePicture(picture, sized ? PartNumber(parts, 2) : 0,
                                      sized ? PartNumber(parts, 3) : 0) != 0) {
                object->SetCaption("[图片]");
                EmitObject(object, 2 * itemSpacing_);
            } else {
                DeleteObject(object, false);
            }
        }
        return 1;
    }
    if (size_t at = t.find("m="); at != npos) {
        const std::vector<std::string> parts = SplitMarkupValue(MarkupValue(t, at + 2));
        if (parts.empty()) {
            return 0;
        }
        // The second part is not read for an animation, yet it must be there for the size to
        // count.
        const bool sized = parts.size() == 4;
        if (GetPicture(parts[0].c_str(), 0).record != nullptr) {
            auto* object = new CMavChatObject();
            AddObject(object);
            if (object->CreateAnimation(parts[0], sized ? PartNumber(parts, 2) : 0,
                                        sized ? PartNumber(parts, 3) : 0) != 0) {
                object->SetCaption("[图片]");
                EmitObject(object, 2 * itemSpacing_);
            } else {
                DeleteObject(object, false);
            }
        }
        return 1;
    }
    if (size_t at = t.find("url_btn="); at != npos && (boxFlags_ & CHATBOX_FLAG_LINKS)) {
        // The first part is both command and caption, the second names the picture; unlike
        // pictures, a button gets no gap after it.
        const std::vector<std::string> parts = SplitMarkupValue(MarkupValue(t, at + 8));
        if (parts.size() < 2) {
            return 0;
        }
        const bool sized = parts.size() >= 4;
        if (GetPicture(parts[1].c_str(), 0).record != nullptr) {
            auto* object = new CMavChatObject();
            AddObject(object);
            if (object->CreateButton(parts[1], GetId(), sized ? PartNumber(parts, 2) : 0,
                                     sized ? PartNumber(parts, 3) : 0) != 0) {
                object->SetCommand(parts[0]);
                object->SetCaption(parts[0]);
                EmitObject(object, 0);
            } else {
                DeleteObject(object, false);
            }
        }
        return 1;
    }
    return 0;
}

}  // namespace Lumarex
