// The request records of a hand that a table reads: a bid and a pass. Both
// start with the requesting user; the pass puts the chair before the table
// number, as the client sends it. The table fills the later words of a pass
// with where the turn went.
#pragma once

#include <cstddef>
#include <cstdint>

// A bid (40 bytes): the request head, the pass word (0 = a bid) and the bid.
struct _tagAUCTION_REQUEST {
    int32_t nUserId;
    int32_t nRoomId;
    int32_t nTableNo;
    int32_t nChairNo;
    int32_t nPassed;
    int32_t nBid;
    int32_t nReserved[4];
};
static_assert(sizeof(_tagAUCTION_REQUEST) == 40);

// A pass (56 bytes) and, filled by the table, the pass notification.
struct _tagPASS_REQUEST {
    int32_t nUserId;
    int32_t nRoomId;
    int32_t nChairNo;
    int32_t nTableNo;
    int32_t nNextChair;  // request: the last thrower; afterwards the chair to act
    int32_t nNewLead;    // 1 when the table was cleared and the next chair leads
    int32_t nClearedBy;  // the chair whose throw won the round
    int32_t nReserved7;
    int32_t nNextSeconds;  // the next chair's clock, filled by the room
    int32_t nReserved[5];
};
static_assert(sizeof(_tagPASS_REQUEST) == 56);
static_assert(offsetof(_tagPASS_REQUEST, nNextChair) == 16);
static_assert(offsetof(_tagPASS_REQUEST, nNextSeconds) == 32);
