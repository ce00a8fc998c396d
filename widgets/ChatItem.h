// The records of the rich-text box: one item per character, inline object
// or line break, the flags of items and of boxes, the face table's entries
// and the current style the markup changes.
#pragma once

#include <cstdint>

namespace Lumarex {

// Item flags.
enum : uint32_t {
    CHATITEM_SINGLE = 0x1,  // a one-byte character
    CHATITEM_DOUBLE = 0x2,  // a two-byte character
    CHATITEM_OBJECT = 0x8,  // an inline object; content is its id
    CHATITEM_ITALIC = 0x10,
    CHATITEM_UNDERLINE = 0x20,
    CHATITEM_BOLD = 0x80,
    CHATITEM_LINK_START = 0x400,
    CHATITEM_LINK_END = 0x800,
    CHATITEM_LINE_BREAK = 0x1000,
    CHATITEM_LINK_TEXT = 0x2000,
    CHATITEM_HIDDEN = 0x4000,  // not drawn
    CHATITEM_MARKED = 0x8000,  // takes no room and is not drawn
};
// The style bits an item takes from the current style.
inline constexpr uint32_t kChatStyleBits =
    CHATITEM_ITALIC | CHATITEM_UNDERLINE | CHATITEM_BOLD | CHATITEM_LINK_TEXT;

// Box flags.
enum : uint32_t {
    CHATBOX_FLAG_SCROLLBAR = 0x1,     // a scroll bar, shown while the content exceeds the view
    CHATBOX_FLAG_AUTOSCROLL = 0x2,    // new text scrolls to the caret, or the end
    CHATBOX_FLAG_SELECTABLE = 0x4,    // mouse selection and copying
    CHATBOX_FLAG_CREATED_HOOK = 0x8,  // OnCreated runs at creation
    CHATBOX_FLAG_BACK_PICTURE = 0x100,
    CHATBOX_FLAG_BACK_COLOR = 0x200,
    CHATBOX_FLAG_LINKS = 0x400,  // "url=", "url_text=", "url_btn=" make links
    CHATBOX_FLAG_URL_LOAD = 0x800,
    CHATBOX_FLAG_HORIZONTAL = 0x2000,  // one row (a single-line edit box)
    CHATBOX_FLAG_EDIT = 0x4000,        // text goes in at the caret
    CHATBOX_FLAG_AUTOGROW = 0x8000,
    CHATBOX_FLAG_NOCOPY = 0x10000,  // drawn as "*", never copied
    CHATBOX_FLAG_IMMEDIATE_REDRAW = 0x20000,
    CHATBOX_FLAG_HISTORY = 0x40000,
    CHATBOX_FLAG_HIDE_ON_FOCUS_LOST = 0x80000,
    CHATBOX_FLAG_NOTIFY_CHANGE = 0x100000,
};

inline constexpr int32_t kChatFaceCount = 20;
inline constexpr int32_t kChatFaceNameBytes = 28;  // 27 bytes and a terminator

struct ChatFace {
    char name[32] = {};
};

struct ChatItem {
    int32_t x = 0;  // content coordinates
    int32_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t lineTop = 0;
    int32_t gap = 0;  // room after the item on its line
    uint32_t flags = 0;
    uint32_t content = 0;  // character bytes in memory order, or the object's id
    uint32_t colour = 0;   // 0x00BBGGRR
    const ChatFace* face = nullptr;
    ChatItem* next = nullptr;

    int32_t Right() const { return x + width; }
    int32_t Bottom() const { return y + height; }
    bool IsCharacter() const { return (flags & (CHATITEM_SINGLE | CHATITEM_DOUBLE)) != 0; }
    bool IsObject() const { return (flags & CHATITEM_OBJECT) != 0; }
    bool IsMarked() const { return (flags & CHATITEM_MARKED) != 0; }
    bool IsBreak() const { return (flags & CHATITEM_LINE_BREAK) != 0; }
    // The character's bytes: one or two.
    int32_t ByteCount() const { return (flags & CHATITEM_DOUBLE) ? 2 : 1; }
    char Byte(int32_t i) const { return char((content >> (8 * i)) & 0xFF); }
};

// The style new characters take; the markup changes it.
struct ChatStyle {
    int32_t size = 0;
    char face[kChatFaceNameBytes] = {};
    uint32_t colour = 0x010101;
    uint32_t bits = 0;
};

}  // namespace Lumarex
