/*
 * Fills the throw record and the little-endian byte bodies for a pass and for a lone chair number
 * from the seat's data.
 */
#include "gameframe/SkRequestBodies.h"

#include <cstring>

#include "comm/LittleEndian.h"

namespace skturn {

_tagCARDS_THROW BuildThrowRequest(const SkSeat& seat, int32_t prevChair,
                                  const _tagCARDS_UNIT& unit) {
    _tagCARDS_THROW record;
    // Clears padding and any field not set below, so no leftover stack bytes remain in the record.
    std::memset(&record, 0, sizeof(record));
    record.nUserId = seat.userId;
    record.nRoomId = seat.roomId;
    record.nTableNo = seat.tableNo;
    record.nChairNo = seat.chair;
    record.nWord16 = 0;
    record.nNextChair = prevChair;
    record.unit = unit;
    return record;
}

std::array<uint8_t, kPassBodySize> BuildPassBody(const SkSeat& seat, int32_t tableChair) {
    std::array<uint8_t, kPassBodySize> body{};
    WriteU32Le(body.data() + 0, uint32_t(seat.userId));
    WriteU32Le(body.data() + 4, uint32_t(seat.roomId));
    // The chair goes at offset 8, ahead of the table number at 12. The five fields take 20 bytes,
    // which kPassBodySize must cover.
    WriteU32Le(body.data() + 8, uint32_t(seat.chair));
    WriteU32Le(body.data() + 12, uint32_t(seat.tableNo));
    WriteU32Le(body.data() + 16, uint32_t(tableChair));
    return body;
}

std::array<uint8_t, 4> ChairPayload(int32_t chair) {
    std::array<uint8_t, 4> payload{};
    // Chair 3 becomes 03 00 00 00; a chair of -1 becomes four FF bytes.
    WriteU32Le(payload.data(), uint32_t(chair));
    return payload;
}

}  // namespace skturn
