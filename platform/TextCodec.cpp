#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace plat {

namespace {

// One converter per direction and thread: iconv handles keep state and are
// not to be shared between threads, and opening one is slow.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) {
            iconv_close(handle_);
        }
    }
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; stops at the first byte that cannot be
    // converted and answers how many input bytes were consumed.
    size_t Convert(std::string_view in, std::string& out) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        char* input = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* output = buffer;
            size_t outLeft = sizeof(buffer);
            size_t result = iconv(handle_, &input, &inLeft, &output, &outLeft);
            out.append(buffer, static_cast<size_t>(output - buffer));
            if (result == static_cast<size_t>(-1) && errno != E2BIG) {
                break;
            }
        }
        return in.size() - inLeft;
    }

private:
    iconv_t handle_;
};

Converter& GbkToUtf8Converter() {
    thread_local Converter converter("UTF-8", "GBK");
    return converter;
}

Converter& Utf8ToGbkConverter() {
    thread_local Converter converter("GBK", "UTF-8");
    return converter;
}

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// How many bytes one unconvertible GBK character takes: one, so that a bad
// trail byte is read again as the start of the next character.
size_t SkipGbk(std::string_view) {
    return 1;
}

// How many bytes one unconvertible UTF-8 character takes: the lead byte and
// the continuation bytes that follow it, so one character gives one '?'.
size_t SkipUtf8(std::string_view text) {
    unsigned char c = static_cast<unsigned char>(text[0]);
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    size_t skip = 1;
    while (skip < length && skip < text.size() &&
           (static_cast<unsigned char>(text[skip]) & 0xC0) == 0x80) {
        ++skip;
    }
    return skip;
}

// Converts `in`, putting `replacement` in place of each character that
// cannot be converted.
std::string ConvertAll(Converter& converter, std::string_view in, std::string_view replacement,
                       size_t (*skip)(std::string_view)) {
    std::string out;
    out.reserve(in.size() * 2);
    while (!in.empty()) {
        size_t used = converter.valid() ? converter.Convert(in, out) : 0;
        in.remove_prefix(used);
        if (!in.empty()) {
            out.append(replacement);
            in.remove_prefix(skip(in));
        }
    }
    return out;
}

// Decodes one UTF-8 sequence of a text known to be valid.
size_t DecodeUtf8(std::string_view text, char32_t* codePoint) {
    unsigned char c = static_cast<unsigned char>(text[0]);
    size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (length > text.size()) {
        *codePoint = 0xFFFD;
        return text.size();
    }
    char32_t value = length == 1   ? c
                     : length == 2 ? (c & 0x1F)
                     : length == 3 ? (c & 0x0F)
                                   : (c & 0x07);
    for (size_t i = 1; i < length; ++i) {
        value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    *codePoint = value;
    return length;
}

}  // namespace

size_t WholeCharacterPrefix(std::string_view text, size_t limit) {
    size_t whole = 0;
    while (whole < text.size()) {
        size_t step = 1;
        if (IsGbkLeadByte(static_cast<unsigned char>(text[whole])) && whole + 1 < text.size()) {
            unsigned char next = static_cast<unsigned char>(text[whole + 1]);
            step = (next >= 0x30 && next <= 0x39 && whole + 3 < text.size()) ? 4 : 2;
        }
        if (whole + step > limit) {
            break;
        }
        whole += step;
    }
    return whole;
}

std::string GbkToUtf8(std::string_view gbk) {
    return ConvertAll(GbkToUtf8Converter(), gbk, kReplacementUtf8, SkipGbk);
}

std::string Utf8ToGbk(std::string_view utf8) {
    return ConvertAll(Utf8ToGbkConverter(), utf8, "?", SkipUtf8);
}

std::u32string GbkToUtf32(std::string_view gbk) {
    std::string utf8 = GbkToUtf8(gbk);
    std::u32string out;
    out.reserve(utf8.size());
    std::string_view rest = utf8;
    while (!rest.empty()) {
        char32_t codePoint;
        rest.remove_prefix(DecodeUtf8(rest, &codePoint));
        out.push_back(codePoint);
    }
    return out;
}

size_t DecodeGbkChar(std::string_view gbk, char32_t* codePoint) {
    if (gbk.empty()) {
        *codePoint = 0;
        return 0;
    }
    unsigned char lead = static_cast<unsigned char>(gbk[0]);
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    if (IsGbkLeadByte(lead) && gbk.size() >= 2) {
        std::string utf8;
        if (GbkToUtf8Converter().valid() &&
            GbkToUtf8Converter().Convert(gbk.substr(0, 2), utf8) == 2) {
            DecodeUtf8(utf8, codePoint);
            return 2;
        }
    }
    *codePoint = 0xFFFD;
    return 1;
}

}  // namespace plat
