/*
 * Keeps the started chairs as one bit per chair, set from start records and cleared with the
 * status and current chair.
 */
#include "game/program/StubGameInfo.h"

#include "comm/LittleEndian.h"
#include "qoFrameNT/GameRecords.h"

int StubGameInfo::IsChairStarted(int32_t chair) {
    return chair >= 0 && chair < kMaxPlayers && (startedChairs_ & (1u << chair)) != 0 ? 1 : 0;
}

void StubGameInfo::ResetGameState() {
    status_ = 0;
    currentChair_ = -1;
    startedChairs_ = 0;
}

void StubGameInfo::MarkChairStarted(const uint8_t* data, size_t length) {
    // The chair is a 4-byte number at offset 12, hence at least 16 bytes.
    if (data == nullptr || length < 16) {
        return;
    }
    const int32_t chair = ReadI32Le(data + 12);
    if (chair >= 0 && chair < kMaxPlayers) {
        startedChairs_ |= 1u << chair;
    }
}
