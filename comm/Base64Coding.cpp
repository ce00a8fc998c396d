/*
 * Turns bytes into Base64 text and back. Both encoders share one template that packs three bytes
 * into 24 bits and emits four characters; they differ in the output container and in line breaks.
 * Both decoders end in one routine that shifts 6-bit values into a group and writes three bytes
 * for every four characters. It looks characters up in a table held by the object, which the first
 * decode builds.
 */
#include "comm/Base64Coding.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
// A multiple of 4, so the running count can reach it exactly at the end of a group.
constexpr size_t kLineChars = 72;

// Appends the Base64 form of `bytes` to `out`; with `lineBreaks`, "\r\n" follows
// every full group that brings the character count to a multiple of 72.
template <typename Out>
void EncodeInto(const std::vector<uint8_t>& bytes, Out& out, bool lineBreaks) {
    size_t written = 0;
    size_t i = 0;
    const size_t n = bytes.size();
    for (; i + 3 <= n; i += 3) {
        const uint32_t v =
            (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
        written += 4;
        if (lineBreaks && written % kLineChars == 0) {
            out.push_back('\r');
            out.push_back('\n');
        }
    }
    // One or two bytes may be left. Their missing low bits stay zero and padding completes the
    // four characters: the single byte 0x4D gives v = 0x4D0000, the values 19 and 16, and so
    // "TQ==". No line break follows this group, even when it ends on the 72nd character.
    const size_t rest = n - i;
    if (rest == 0) {
        return;
    }
    uint32_t v = uint32_t(bytes[i]) << 16;
    if (rest == 2) {
        v |= uint32_t(bytes[i + 1]) << 8;
    }
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : kPad);
    out.push_back(kPad);
}

}  // namespace

void CBase64Coding::InitDecodeTable() {
    // The fill must come first; the alphabet and the blanks then overwrite their own entries.
    for (auto& entry : decodeTable_) {
        entry = kInvalid;
    }
    for (uint8_t value = 0; value < 64; ++value) {
        decodeTable_[uint8_t(kAlphabet[value])] = value;
    }
    for (uint8_t blank : {'\t', '\n', '\r', ' '}) {
        decodeTable_[blank] = kSkip;
    }
}

int CBase64Coding::Decode(const std::string& text, std::vector<uint8_t>& bytes) {
    return DecodeText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), bytes);
}

int CBase64Coding::DecodeBytes(const std::vector<uint8_t>& text, std::vector<uint8_t>& bytes) {
    return DecodeText(text.data(), text.size(), bytes);
}

int CBase64Coding::DecodeText(const uint8_t* text, size_t size, std::vector<uint8_t>& bytes) {
    if (decodeTable_[0] == 0) {
        InitDecodeTable();
    }
    bytes.clear();
    bytes.reserve(size / 4 * 3);
    uint32_t group = 0;
    int count = 0;  // characters of the current group
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = text[i];
        if (c == kPad) {
            // Padding where a group begins ends the text; as third or fourth
            // character it ends the group with one or two bytes.
            if (count == 2) {
                // Two characters carry 12 bits, the low 4 of them filler: "TQ==" leaves group =
                // 0x4D0, and the shift gives back 0x4D.
                bytes.push_back(uint8_t(group >> 4));
            } else if (count == 3) {
                // Three characters carry 18 bits, of which the low 2 are filler.
                bytes.push_back(uint8_t(group >> 10));
                bytes.push_back(uint8_t(group >> 2));
            } else if (count == 1) {
                bytes.clear();  // one character cannot make a byte
                return 0;
            }
            return 1;
        }
        const uint8_t value = decodeTable_[c];
        if (value == kSkip) {
            continue;
        }
        if (value == kInvalid) {
            bytes.clear();
            return 0;
        }
        group = (group << 6) | value;
        if (++count == 4) {
            bytes.push_back(uint8_t(group >> 16));
            bytes.push_back(uint8_t(group >> 8));
            bytes.push_back(uint8_t(group));
            group = 0;
            count = 0;
        }
    }
    if (count == 0) {
        return 1;
    }
    bytes.clear();  // the text ended inside a group
    return 0;
}

int CBase64Coding::Encode(const std::vector<uint8_t>& bytes, std::string& text) {
    text.clear();
    // Room for two extra characters per 72: 54 bytes make 72 characters and one break, 74 in all,
    // and 76 are reserved.
    text.reserve((bytes.size() + 2) / 3 * 4 * 74 / 72 + 2);
    EncodeInto(bytes, text, true);
    return 1;
}

int CBase64Coding::EncodeBytes(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& text) {
    // The output is emptied before the input is read, so the two must be different vectors.
    text.clear();
    text.reserve((bytes.size() + 2) / 3 * 4);
    EncodeInto(bytes, text, false);
    return 1;
}
