#include "table/TableText.h"

#include <cstring>

#include "platform/TextCodec.h"

namespace {

// Length of the character starting at `text` (which is not at its end).
size_t CharacterLength(const unsigned char* text) {
    if (text[0] < 0x81 || text[0] == 0xFF || text[1] == 0) {
        return 1;
    }
    if (text[1] >= 0x30 && text[1] <= 0x39 && text[2] != 0 && text[3] != 0) {
        return 4;  // GB18030 four-byte sequence
    }
    return 2;
}

}  // namespace

size_t CopyTextToField(char* field, size_t size, const char* source) {
    if (field == nullptr || size == 0) {
        return 0;
    }
    size_t copied = 0;
    if (source != nullptr) {
        const auto* text = reinterpret_cast<const unsigned char*>(source);
        while (text[copied] != 0) {
            const size_t length = CharacterLength(text + copied);
            if (copied + length > size - 1) {
                break;
            }
            copied += length;
        }
        std::memcpy(field, source, copied);
    }
    field[copied] = '\0';
    return copied;
}

std::string& GbkToUtf8(std::string& out, const char* text) {
    out = plat::GbkToUtf8(text != nullptr ? text : "");
    return out;
}
