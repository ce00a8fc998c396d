// Chairs and views at a table of n chairs: the view of a chair counts the
// steps from the own chair going up (0 = own seat). A chair, view or count
// outside the table gives -1, so no caller indexes a board or walks the
// chairs with it.
#pragma once

#include <cstdint>

namespace Lumarex {

// The most chairs a table has (the framework's eight seats).
inline constexpr int32_t kMaxTableChairs = 8;

int32_t ChairToViewAt(int32_t chair, int32_t own, int32_t chairs);
int32_t ViewToChairAt(int32_t view, int32_t own, int32_t chairs);
int32_t NextChairAt(int32_t chair, int32_t chairs);
int32_t PrevChairAt(int32_t chair, int32_t chairs);

}  // namespace Lumarex
