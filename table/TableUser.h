// What a room hands to a table: the users it seats or lets look on, and the
// objects it attaches to them. The room creates them; the table deletes a user
// when it removes it with the delete flag, and always owns attached objects.
#pragma once

#include <cstdint>

// User flags the tables test.
enum TableUserFlag : int32_t {
    kUserFlagLossRelief = 0x1,
    kUserFlagMayLookPrivileged = 0x800,
    kUserFlag40000000 = 0x40000000,
};

// Looker flags: 0 for a player.
enum TableLookerFlag : int32_t {
    kLookerFlagPrivileged = 0x2,
};

class TableUser {
public:
    virtual ~TableUser() = default;
    // Whether the user's connection to the room is up.
    virtual bool IsConnected() const { return true; }

    int32_t userId = 0;
    int32_t userFlags = 0;
    int32_t chair = -1;
    int32_t lookerFlags = 0;
    int32_t offline = 0;
    int32_t score = 0;
    int32_t deposit = 0;
    int32_t level = 0;
    int32_t playMinutes = 0;
    int32_t handsPlayed = 0;  // raised at every start
    int32_t furtherValue1 = 0;
    int32_t furtherValue2 = 0;  // what CTable::GetUserValue answers
    int32_t ownerMode = 0;
    int32_t ownerId = 0;
    int32_t resultWord1 = 0;  // copied into the player results
    int32_t resultWord2 = 0;
};

// An object the room attaches to a user; the table owns it.
class TableUserObject {
public:
    explicit TableUserObject(int32_t ownerUserId) : userId(ownerUserId) {}
    virtual ~TableUserObject() = default;

    int32_t userId;
};
