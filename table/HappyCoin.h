// The happy-coin deductions a table keeps for its room: what was taken in
// advance from each user and what was really due, from which the refunds
// follow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A deduction (56 bytes): the user, the amount, and bytes the table carries
// whole without reading them (ending in one 64-bit value).
struct _tagDEDUCT_HAPPYCOIN {
    int32_t nUserID;
    int32_t nAmount;
    uint8_t carried[40];
    int64_t nCarried64;
};
static_assert(sizeof(_tagDEDUCT_HAPPYCOIN) == 56);
static_assert(offsetof(_tagDEDUCT_HAPPYCOIN, nCarried64) == 48);

// Who pays a deduction: flag 1 every seated player a share, flag 4 the
// listed users, otherwise the requesting user.
struct HappyCoinRequest {
    int32_t userId = 0;
    int32_t amount = 0;
    int32_t flags = 0;
    std::vector<int32_t> users;
};

enum HappyCoinFlag : int32_t {
    kHappyCoinSeatedPay = 0x1,
    kHappyCoinListPays = 0x4,
};
