// The bodies of the own turn's requests: the throw (221080, a cards-throw
// record sent up to its last card), the pass (223000, 56 bytes) and the
// chair payload of the automatic-play game messages.
#pragma once

#include <array>
#include <cstdint>

#include "table/CardUnits.h"

namespace skturn {

// Who sends: the own user, room, table and chair.
struct SkSeat {
    int32_t userId = 0;
    int32_t roomId = 0;
    int32_t tableNo = 0;
    int32_t chair = 0;
};

inline constexpr size_t kPassBodySize = 56;

// {user, room, table, chair, 0, the chair before the own one, zero, unit at
// byte 48}.
_tagCARDS_THROW BuildThrowRequest(const SkSeat& seat, int32_t prevChair,
                                  const _tagCARDS_UNIT& unit);
// {user, room, chair, table, chair of the unit on the table, zero}: the chair
// comes before the table here, unlike the throw.
std::array<uint8_t, kPassBodySize> BuildPassBody(const SkSeat& seat, int32_t tableChair);
// The 32-bit chair payload of the automatic-play messages.
std::array<uint8_t, 4> ChairPayload(int32_t chair);

}  // namespace skturn
