/*
 * Works out the figures and texts shown at the end of a hand from one HandResultInput. ResultWords
 * first turns the raw bytes into words; the other functions then pick words by index plus chair,
 * and take the multiples from ComputeMultiple and ComputeDoubleFactor. The table information may
 * be null, in which case the banker comes from the table view and the bid, base and multiple fall
 * back to 0. Nothing is stored between calls.
 */
#include "game/HandResult.h"

#include <cinttypes>
#include <cstdio>
#include <limits>

#include "comm/LittleEndian.h"
#include "table/ResultBlock.h"
#include "game/ChatLines.h"

namespace {

// These first four words each start a run with one word per chair, read as the constant plus the
// chair. The bombs, springs and bottom multiple after them are single words for the whole hand.
constexpr int32_t kShownValueWord = kResultScores;
constexpr int32_t kScoreChangeWord = kResultScoreChanges;
constexpr int32_t kSilverChangeWord = kResultDepositChanges;
constexpr int32_t kSecondSilverWord = kResultCuts;
constexpr int32_t kBombsWord = 176;
constexpr int32_t kSpringsWord = 177;
constexpr int32_t kBottomMultipleWord = 194;
constexpr uint32_t kOwnColour = 255;
constexpr uint32_t kOtherColour = 0x232323;
constexpr size_t kNamePadBytes = 19;

// An index outside the span reads as 0, so a short or empty result shows zeros.
int32_t Word(const HandResultInput& input, int32_t index) {
    return index >= 0 && size_t(index) < input.result.size() ? input.result[size_t(index)] : 0;
}

bool ChairShown(int32_t chair) {
    return chair >= 0 && chair < kDumeChairs;
}

// Negative numbers bring their own sign, so only the plus is added here: 5 gives "+5", -5 gives
// "-5", and 0 gives "+0" or "0" depending on plusForZero.
std::string Signed(int64_t value, bool plusForZero) {
    char text[32];
    std::snprintf(text, sizeof text,
                  value > 0 || (plusForZero && value == 0) ? "+%" PRId64 : "%" PRId64, value);
    return text;
}

// A chair's change as the result box and the summary show it: silver (both
// amounts in the box) in a silver room, else score.
int64_t BoxChange(const HandResultInput& input, int32_t chair) {
    if (input.table.silverRoom) {
        // Both amounts are widened before the addition, since the sum of two 32-bit values may not
        // fit in 32 bits.
        return int64_t(Word(input, kSilverChangeWord + chair)) +
               int64_t(Word(input, kSecondSilverWord + chair));
    }
    return Word(input, kScoreChangeWord + chair);
}

// The banker of the table information wins over the one in the table view, which serves only when
// there is no information.
int32_t Banker(const HandResultInput& input) {
    return input.info ? input.info->state.nBankerChair : input.table.banker;
}

}  // namespace

std::array<int32_t, kResultDataWords> ResultWords(const uint8_t* bytes) {
    std::array<int32_t, kResultDataWords> words{};
    if (bytes != nullptr) {
        for (size_t i = 0; i < words.size(); ++i) {
            // Word i starts at byte 4 x i, so a block that is not null must hold all 780 bytes;
            // the last word is read from byte 776.
            words[i] = ReadI32Le(bytes + 4 * i);
        }
    }
    return words;
}

int64_t PowerOfTwo64(int32_t exponent) {
    if (exponent <= 0) {
        return 1;
    }
    // 2^62 is the largest power of two an int64_t holds; a shift by 63 would reach the sign bit.
    if (exponent >= 63) {
        return std::numeric_limits<int64_t>::max();
    }
    return int64_t(1) << exponent;
}

int64_t OwnMultiple(const HandResultInput& input) {
    if (input.info == nullptr) {
        return 0;
    }
    return ComputeMultiple(input.table.ownChair, input.result, *input.info,
                           input.configuredFactors);
}

// Unlike OwnMultiple this needs no table information, because Banker can fall back to the table
// view.
int64_t OwnDoubleFactor(const HandResultInput& input) {
    return ComputeDoubleFactor(input.table.ownChair, input.result, input.configuredFactors,
                               Banker(input));
}

std::vector<std::string> HandSummaryLines(const HandResultInput& input) {
    std::vector<std::string> lines;
    char text[96];
    lines.push_back("\r\n");
    std::snprintf(text, sizeof text, " <c=%d><size=14>===本局结束===\r\n", 0);
    lines.push_back(text);
    const char* unit = input.table.silverRoom ? "两" : "分";
    // Both bounds matter: chairCount may be below three, and the words exist for kDumeChairs
    // chairs only.
    for (int32_t chair = 0; chair < kDumeChairs && chair < input.table.chairCount; ++chair) {
        const uint32_t colour = chair == input.table.ownChair ? kOwnColour : kOtherColour;
        const std::string& name = input.table.names[size_t(chair)];
        // The line is parsed as chat markup, so the name is escaped to keep a bracketed text in it
        // from acting as a tag.
        lines.push_back(" <c=" + std::to_string(colour) + ">[" + EscapeChatMarkup(name) +
                        "]");
        // Pads by the byte length of the raw name, not the escaped one, and each space is an entry
        // of its own: a 6-byte name is followed by 13 of them. Names of 19 bytes or more get none.
        if (name.size() < kNamePadBytes) {
            lines.insert(lines.end(), kNamePadBytes - name.size(), " ");
        }
        // Only the first silver amount is shown here, while the result box adds the second through
        // BoxChange.
        const int32_t change = input.table.silverRoom ? Word(input, kSilverChangeWord + chair)
                                                      : Word(input, kScoreChangeWord + chair);
        lines.push_back("<c=" + std::to_string(colour) + ">" + Signed(change, true) + " " + unit +
                        "\r\n");
    }
    lines.push_back("\r\n");
    return lines;
}

std::vector<ResultRow> ResultRows(const HandResultInput& input) {
    std::vector<ResultRow> rows;
    const int32_t banker = Banker(input);
    for (int32_t chair = 0; chair < kDumeChairs && chair < input.table.chairCount; ++chair) {
        ResultRow row;
        row.name = input.table.names[size_t(chair)];
        row.portrait = input.table.portraits[size_t(chair)];
        // A change of 0 shows as "0" in the box, but as "+0" in the chat summary.
        row.change = Signed(BoxChange(input, chair), false);
        row.value = Signed(Word(input, kShownValueWord + chair), false);
        row.own = chair == input.table.ownChair;
        // With a banker of -1 no row is marked.
        row.banker = chair == banker;
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> MultiplierLines(const HandResultInput& input) {
    std::vector<std::string> lines;
    char text[64];
    // The bid line is present in every case, with 0 when there is no table information. The lines
    // below appear only when their value would change the product.
    const int32_t bid = input.info ? input.info->state.nBid : 0;
    std::snprintf(text, sizeof text, "叫分 ×%d", bid);
    lines.push_back(text);
    if (const int32_t bottom = Word(input, kBottomMultipleWord); bottom > 0) {
        std::snprintf(text, sizeof text, "底牌 ×%d", bottom);
        lines.push_back(text);
    }
    if (const int32_t springs = Word(input, kSpringsWord); springs > 0) {
        // The springs and bombs words are counts, so they are shown as powers of two: 2 springs
        // give ×4. The bottom word above is already a factor.
        std::snprintf(text, sizeof text, "春天 ×%" PRId64, PowerOfTwo64(springs));
        lines.push_back(text);
    }
    if (const int32_t bombs = Word(input, kBombsWord); bombs > 0) {
        std::snprintf(text, sizeof text, "炸弹 ×%" PRId64, PowerOfTwo64(bombs));
        lines.push_back(text);
    }
    if (const int64_t factor = OwnDoubleFactor(input); factor > 1) {
        std::snprintf(text, sizeof text, "加倍 ×%" PRId64, factor);
        lines.push_back(text);
    }
    return lines;
}

const char* ResultSound(const HandResultInput& input) {
    const int32_t own = input.table.ownChair;
    // A change of 0 plays the losing sound. The chair is tested first because a chair of -1 would
    // read the word before the score changes.
    return ChairShown(own) && Word(input, kScoreChangeWord + own) >= 1 ? "Snd_win" : "Snd_lose";
}

InfoBoxValues MakeInfoBoxValues(const HandResultInput& input) {
    InfoBoxValues values;
    values.silverRoom = input.table.silverRoom;
    values.largeMode = input.table.largeMode;
    // Without table information the base stays 0, and OwnMultiple gives 0 as well.
    if (input.info != nullptr) {
        values.base =
            values.silverRoom ? input.info->state.nBaseDeposit : input.info->state.nBaseScore;
    }
    values.multiple = OwnMultiple(input);
    return values;
}
