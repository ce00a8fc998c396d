/*
 * Turns the lobby's start line, fields parted by bars, into a HallCommandLine and writes such a
 * line back in the same field order. Parsing splits a private copy, rejects a line with too few
 * fields and leaves missing option words at their initial values. Writing takes the three option
 * words from its arguments, not from the line it is given. A field that is added or moved must
 * change in both functions.
 */
#include "qoFrameNT/HallCommandLine.h"

#include <vector>

#include "comm/TextHelpers.h"

namespace {

// Decimal field as the lobby writes it; option words and window ids are
// unsigned 32-bit values that may be written either way.
uint32_t FieldU32(const char* text) {
    while (*text == ' ') {
        ++text;
    }
    // The signed form keeps its bits: "-1" gives 4294967295, the same as that number written
    // unsigned.
    if (*text == '-') {
        return uint32_t(TextToInt(text));
    }
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + uint64_t(*text - '0');
        // Checked after each digit, so the 64-bit value cannot overflow: "4294967296" stops at the
        // 32-bit maximum. Text without digits gives 0.
        if (value > UINT32_MAX) {
            return UINT32_MAX;
        }
    }
    return uint32_t(value);
}

std::string Bounded(const char* text, size_t width) {
    std::string value(text);
    // The width counts a closing zero, so a width of 16 keeps 15 bytes. It must be at least 1,
    // since 0 - 1 wraps and would cut nothing.
    if (value.size() > width - 1) {
        value.resize(width - 1);
    }
    return value;
}

}  // namespace

std::optional<HallCommandLine> ParseHallCommandLine(const std::string& text, int32_t defaultPort) {
    std::string stripped = StripQuotes(text.c_str());
    // A writable, zero-ended copy for the split. It has to live until the last field is read; the
    // result holds its own strings.
    std::vector<char> buffer(stripped.begin(), stripped.end());
    buffer.push_back('\0');
    char* fields[kHallCommandMaxFields] = {};
    char* rest = nullptr;
    const int32_t count = SplitByBar(buffer.data(), fields, kHallCommandMaxFields, &rest);
    if (count < kHallCommandMinFields) {
        return std::nullopt;
    }
    // A field past the count reads as empty text, so later conversions never meet a null pointer.
    auto field = [&](int32_t index) -> const char* { return index < count ? fields[index] : ""; };
    HallCommandLine line;
    line.gameId = TextToInt(field(0));
    line.serverHost = Bounded(field(1), kServerHostWidth);
    line.roomId = TextToInt(field(2));
    line.hallWindow = FieldU32(field(3));
    line.hallValue = TextToInt(field(4));
    line.userId = TextToInt(field(5));
    line.tableNo = TextToInt(field(6));
    line.chairNo = TextToInt(field(7));
    line.lookOn = TextToInt(field(8));
    line.enterFlag = TextToInt(field(9));
    line.gameName = Bounded(field(10), kGameNameWidth);
    line.port = TextToInt(field(11));
    if (line.port == 0) {
        line.port = defaultPort;
    }
    // Tested by count instead of read as empty, so that a shorter line does not turn these words
    // into 0.
    if (count > 12) {
        line.roomOptions = FieldU32(field(12));
    }
    if (count > 13) {
        line.roomConfigs = FieldU32(field(13));
    }
    if (count > 14) {
        line.roomFlags = FieldU32(field(14));
    }
    return line;
}

std::string FormatHallCommandLine(const HallCommandLine& line, uint32_t roomOptions,
                                  uint32_t roomConfigs, uint32_t roomFlags) {
    std::string out = "\"";
    auto add = [&](const std::string& value, bool last = false) {
        out += value;
        out += last ? "\"" : "|";
    };
    add(std::to_string(line.gameId));
    add(line.serverHost);
    add(std::to_string(line.roomId));
    add(std::to_string(line.hallWindow));
    add(std::to_string(line.hallValue));
    add(std::to_string(line.userId));
    add(std::to_string(line.tableNo));
    add(std::to_string(line.chairNo));
    add(std::to_string(line.lookOn));
    add(std::to_string(line.enterFlag));
    add(line.gameName);
    add(std::to_string(line.port));
    add(std::to_string(roomOptions));
    add(std::to_string(roomConfigs));
    // The last field closes the quote in place of a bar, so no empty field follows it.
    add(std::to_string(roomFlags), true);
    return out;
}
