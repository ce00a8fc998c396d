#include "table/TableText.h"

#include <cstring>

#include "platform/TextCodec.h"

size_t CopyTextToField(char* field, size_t size, const char* source) {
    if (field == nullptr || size == 0) {
        return 0;
    }
    size_t copied = 0;
    if (source != nullptr) {
        copied = plat::WholeCharacterPrefix(source, size - 1);
        std::memcpy(field, source, copied);
    }
    field[copied] = '\0';
    return copied;
}

std::string& GbkToUtf8(std::string& out, const char* text) {
    out = plat::GbkToUtf8(text != nullptr ? text : "");
    return out;
}
