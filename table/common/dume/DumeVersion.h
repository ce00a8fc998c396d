// The version the dig-pit client carries on the wire: the version check
// (201001) compares it with the server's answer. It is the game's own and
// moves only when the protocol does, apart from the build's version number.
#pragma once

#include <cstdint>

inline constexpr int32_t kDumeClientMajorVersion = 3;
inline constexpr int32_t kDumeClientMinorVersion = 0;
