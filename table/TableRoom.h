// The room of a game server that drives a table: what the table calls on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

class CTable;

// The room's 136-byte user record; the table reads only the named fields.
struct _tagROOM_USER_INFO {
    int32_t head[5];
    int32_t sex;  // byte 20
    int32_t reserved1[3];
    char userName[32];  // byte 36, zero-terminated
    int32_t reserved2[8];
    int32_t gamesWon;  // byte 100
    int32_t gamesLost;
    int32_t gamesDrawn;
    int32_t reserved3[6];
};
static_assert(sizeof(_tagROOM_USER_INFO) == 136);
static_assert(offsetof(_tagROOM_USER_INFO, sex) == 20);
static_assert(offsetof(_tagROOM_USER_INFO, userName) == 36);
static_assert(offsetof(_tagROOM_USER_INFO, gamesWon) == 100);
static_assert(offsetof(_tagROOM_USER_INFO, gamesDrawn) == 108);

// Kinds of the actions a table hands to its room.
enum TableActionType : int32_t {
    kActionStart = 0,
    kActionDeal = 1,
    kActionBid = 2,
    kActionBanker = 3,
    kActionThrow = 4,
    kActionPass = 5,
};

// One action of a table's game.
struct _tagTABLE_ACTION {
    int32_t chairNo = 0;
    int32_t actionType = kActionStart;
    std::string data;  // raw bytes or JSON text, may hold zero bytes
    int32_t flag = 0;  // 1 in deal records
    int32_t reserved = 0;
};

class TableRoom {
public:
    virtual ~TableRoom() = default;

    // Nonzero when the room knows the user and filled `info`.
    virtual int32_t GetUserInfo(int32_t userId, _tagROOM_USER_INFO* info) = 0;
    // Takes the actions; the room keeps only copies.
    virtual void OnTableActions(CTable* table, std::list<_tagTABLE_ACTION>& actions) = 0;

    // 1 selects the raw form of the action data, any other value the JSON form.
    int32_t actionDataForm = 0;
};
