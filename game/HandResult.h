// What the end of a hand shows, worked out from the 780-byte result, the
// table information and the double configuration: the chat summary, the
// rows and the multiplier column of the result box, the info box's values
// and the sound. The boxes only draw these.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/BoardTable.h"
#include "game/HandMultiple.h"
#include "table/common/dume/GameTableInfo.h"

// The result words from the result's bytes (little-endian); zeros for a
// null block.
std::array<int32_t, kResultDataWords> ResultWords(const uint8_t* bytes);

struct HandResultInput {
    std::span<const int32_t> result;             // the result words
    const _tagGAME_TABLE_INFO* info = nullptr;   // start data and table information
    std::span<const int32_t> configuredFactors;  // the double configuration's, chairs 0-2
    BoardTableView table;
};

// The chat summary, one text per chat-line call, in order.
std::vector<std::string> HandSummaryLines(const HandResultInput& input);

struct ResultRow {
    std::string name;  // as drawn (not markup)
    std::string portrait;
    std::string change;  // the score (or silver) change: "+5", "0", "-5"
    std::string value;   // result word 14 + chair
    bool own = false;
    bool banker = false;
};
std::vector<ResultRow> ResultRows(const HandResultInput& input);
// The multiplier column ("叫分 ×3", ...), top to bottom.
std::vector<std::string> MultiplierLines(const HandResultInput& input);
// "Snd_win" when the own score change is 1 or more, else "Snd_lose".
const char* ResultSound(const HandResultInput& input);
// The multiple of the own chair (0 for a chair off the table).
int64_t OwnMultiple(const HandResultInput& input);
int64_t OwnDoubleFactor(const HandResultInput& input);

// The info box's two figures: the base stake with its unit and the multiple.
struct InfoBoxValues {
    bool silverRoom = false;
    int32_t base = 0;      // base silver (start-data word 9) or score (word 10)
    int64_t multiple = 0;  // shown only above 0
    bool largeMode = false;
};
InfoBoxValues MakeInfoBoxValues(const HandResultInput& input);

// 2^exponent, 1 for an exponent of 0 or less, saturating at the largest
// 64-bit value.
int64_t PowerOfTwo64(int32_t exponent);
