// The one number a protection password leaves the key pad as: the typed
// digits are cut into groups from the start (four digits while at least
// five remain, then the one to four left over), the groups are summed, and
// the server value of the password check adds its last four decimal digits
// and the rest of it (division toward zero, so a negative value subtracts).
// 32-bit signed arithmetic that wraps.
#pragma once

#include <cstdint>
#include <string_view>

namespace Lumarex {

inline constexpr size_t kPasswordMinDigits = 8;
inline constexpr size_t kPasswordMaxDigits = 16;

// `typed` holds digits only (the key pad types nothing else).
int32_t PasswordNumber(std::string_view typed, int32_t serverValue);

}  // namespace Lumarex
