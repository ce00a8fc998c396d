/*
 * Turns the text of an amount box into a number in one pass over blanks, sign and digits.
 */
#include "widgets/AmountField.h"

#include <cctype>
#include <climits>

namespace Lumarex {

int32_t ReadAmountText(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // The cap lies one past INT32_MAX so that "-2147483648" comes out exact; a plain
        // "2147483648" is cut to 2147483647 below.
        if (value > int64_t(INT32_MAX) + 1) {
            value = int64_t(INT32_MAX) + 1;  // far beyond any amount: no overflow
        }
    }
    value = negative ? -value : value;
    return int32_t(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

}  // namespace Lumarex
