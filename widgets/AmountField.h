// What the safe-box dialogs ask of their amount boxes (the combobox with
// its remembered amounts, the framed input box of the quick amounts): the
// text, replaced or read, the focus, a byte limit and, for a box with a
// list, one more remembered item.
#pragma once

#include <cstdint>
#include <string>

namespace Lumarex {

class AmountField {
public:
    virtual ~AmountField() = default;
    virtual std::string GetAmountText() = 0;
    // Replaces the text.
    virtual void SetAmountText(const std::string& text) = 0;
    virtual void FocusAmount() = 0;
    virtual void SetAmountMaxLength(int32_t bytes) = 0;
    // Boxes without a list keep nothing.
    virtual void AddAmountItem(const std::string&) {}
};

// The amount the box's text gives, read as atoi reads it (leading blanks
// and sign, then the leading digits; 0 without any), kept within 32 bits.
int32_t ReadAmountText(const std::string& text);

}  // namespace Lumarex
