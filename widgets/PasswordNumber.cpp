/*
 * Adds up the typed digits in decimal groups, together with the two parts of the server value.
 */
#include "widgets/PasswordNumber.h"

namespace Lumarex {

int32_t PasswordNumber(std::string_view typed, int32_t serverValue) {
    uint32_t sum = 0;  // unsigned, so the 32-bit sum wraps without overflow
    size_t at = 0;
    while (at < typed.size()) {
        const size_t left = typed.size() - at;
        // 123456789 is cut into 1234, 5678 and 9, which sum to 6921.
        const size_t length = left >= 5 ? 4 : left;
        uint32_t group = 0;
        for (size_t i = 0; i < length; ++i) {
            group = group * 10 + uint32_t(typed[at + i] - '0');
        }
        sum += group;
        at += length;
    }
    sum += uint32_t(serverValue % 10000);
    sum += uint32_t(serverValue / 10000);
    return int32_t(sum);
}

}  // namespace Lumarex
