/*
 * Decodes the little-endian words of each report into a typed notice. The readers share one order
 * of work: check the size, read the words, check the chairs, and write the caller's output last. A
 * reader that answers false has therefore left the output as it was, and a handler must look at
 * the answer before it uses the notice.
 */
#include "gameframe/SceneNotices.h"

#include <algorithm>

#include "comm/LittleEndian.h"
#include "gameframe/SeatArithmetic.h"

namespace Lumarex {

namespace {

// The offset is in bytes. Comparing by subtraction after the first test keeps a short record from
// wrapping round: offset 32 needs 36 bytes.
bool HasWord(size_t size, size_t offset) {
    return offset <= size && size - offset >= 4;
}

// The index counts 4-byte words and nothing is checked here, so a caller must have tested the size
// first.
int32_t Word(const uint8_t* data, size_t index) {
    return ReadI32Le(data + index * 4);
}

// `count` ids from `from` (as far as the bytes go) into `ids`, the rest -1;
// answers how many were taken.
int32_t CopyIds(const uint8_t* from, size_t bytes, int32_t count, int32_t* ids) {
    // All kUnitCardSlots entries are written, so the target needs that much room. A count of 5
    // over 12 bytes takes 3 ids and sets the others to -1.
    const int32_t taken = ClampIdCount(count, bytes);
    for (int32_t i = 0; i < kUnitCardSlots; ++i) {
        ids[i] = i < taken ? ReadI32Le(from + size_t(i) * 4) : -1;
    }
    return taken;
}

}  // namespace

// The chair count is checked as well: a table of zero chairs, or of more than kMaxTableChairs,
// refuses every chair.
bool IsTableChair(int32_t chair, int32_t chairs) {
    return chairs > 0 && chairs <= kMaxTableChairs && chair >= 0 && chair < chairs;
}

int32_t ClampIdCount(int32_t count, size_t bytes) {
    const size_t fit = std::min<size_t>(bytes / 4, size_t(kUnitCardSlots));
    // The sign is tested before the cast, because a negative count turned into size_t would become
    // huge and take every id that fits. Ten bytes hold two whole ids.
    return count <= 0 ? 0 : int32_t(std::min<size_t>(size_t(count), fit));
}

bool ReadThrowNotice(const uint8_t* data, size_t size, int32_t chairs, ThrowNotice& out) {
    // The unit's head (type, beat mask, value, count) ends at byte 64.
    if (data == nullptr || size < kCardsThrowHeadSize) {
        return false;
    }
    ThrowNotice notice;
    notice.chair = Word(data, 3);
    notice.nextChair = Word(data, 5);
    notice.nextSeconds = Word(data, 7);
    if (!IsTableChair(notice.chair, chairs) || !IsTableChair(notice.nextChair, chairs)) {
        return false;
    }
    // The unit starts at byte 48 with four words, at 48, 52, 56 and 60, and its ids follow from
    // byte 64.
    const uint8_t* unit = data + 48;
    notice.unit.nType = ReadI32Le(unit);
    notice.unit.nBeatMask = ReadI32Le(unit + 4);
    notice.unit.nValue = ReadI32Le(unit + 8);
    // The stored count is the number of ids really copied, not the one the report declares.
    notice.unit.nCardCount = CopyIds(data + kCardsThrowHeadSize, size - kCardsThrowHeadSize,
                                     ReadI32Le(unit + 12), notice.unit.nCards);
    out = notice;
    return true;
}

bool ReadPassNotice(const uint8_t* data, size_t size, int32_t chairs, PassNotice& out) {
    // Word 8 is the furthest one read, so this single test for 36 bytes covers the earlier words
    // too.
    if (data == nullptr || !HasWord(size, 8 * 4)) {
        return false;
    }
    PassNotice notice;
    notice.chair = Word(data, 2);
    notice.nextChair = Word(data, 4);
    notice.tableCleared = Word(data, 5);
    notice.seconds = Word(data, 8);
    if (!IsTableChair(notice.chair, chairs) || !IsTableChair(notice.nextChair, chairs)) {
        return false;
    }
    out = notice;
    return true;
}

bool ReadBidNotice(const uint8_t* data, size_t size, int32_t chairs, BidNotice& out) {
    if (data == nullptr || !HasWord(size, 4)) {
        return false;
    }
    const int32_t chair = Word(data, 1);
    if (!IsTableChair(chair, chairs)) {
        return false;
    }
    out.chair = chair;
    // Only the chair is required. A 12-byte record gives the passed flag and leaves the points at
    // 0.
    out.passed = HasWord(size, 8) ? Word(data, 2) : 0;
    out.points = HasWord(size, 12) ? Word(data, 3) : 0;
    return true;
}

bool ReadShowCardsNotice(const uint8_t* data, size_t size, int32_t chairs, ShowCardsNotice& out) {
    if (data == nullptr || size < 12) {
        return false;
    }
    ShowCardsNotice notice;
    notice.word0 = Word(data, 0);
    notice.chair = Word(data, 1);
    if (!IsTableChair(notice.chair, chairs)) {
        return false;
    }
    // Exactly 12 bytes is still a valid report, with no ids and a count of 0. The size test above
    // keeps the subtraction from wrapping.
    notice.count = CopyIds(data + 12, size - 12, Word(data, 2), notice.ids);
    out = notice;
    return true;
}

bool ReadCardViewPermission(const uint8_t* data, size_t size, int32_t chairs,
                            CardViewPermission& out) {
    if (data == nullptr || !HasWord(size, 5 * 4)) {
        return false;
    }
    CardViewPermission permission;
    permission.ownerUserId = Word(data, 0);
    permission.roomId = Word(data, 1);
    permission.tableNo = Word(data, 2);
    permission.chair = Word(data, 3);
    permission.askingUserId = Word(data, 4);
    permission.allowed = Word(data, 5);
    // The chair is the only field checked; the user ids, room, table number and flag are handed on
    // as received.
    if (!IsTableChair(permission.chair, chairs)) {
        return false;
    }
    out = permission;
    return true;
}

bool ReadChairPayload(const GameMessageView& message, int32_t chairs, int32_t& chair) {
    if (message.payload == nullptr || message.length < 4) {
        return false;
    }
    const int32_t value = ReadI32Le(message.payload);
    if (!IsTableChair(value, chairs)) {
        return false;
    }
    chair = value;
    return true;
}

}  // namespace Lumarex
