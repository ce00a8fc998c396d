// The safe box of every user at the local server: the balance kept outside
// the games, the protection password with its check, the day's and the
// month's takes, and the transfers between the safe box and the silver a
// seated chair carries (the table's record of it). Requests 200040 (query),
// 200043 (password check), 200042 (save) and 200041 (take) come here from
// the server's dispatch; every body is checked for its length, its user and
// its seat before use. The password, the check's server value and the
// answers of the key pad are never logged. Runs on the server's thread.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tools/dume-server/TableOutput.h"

struct SafeBoxSettings {
    int64_t openingBalance = 1000000;  // every safe box at its first use
    std::string password;              // 8-16 digits; empty: no protection password
    int64_t dailyTakeLimit = 0;        // 0: none
    int64_t monthlyTakeLimit = 0;      // 0: none
    int32_t giftSilver = 0;            // silver a save must leave in the game
    std::vector<int32_t> closedRooms;  // rooms whose games may not use the safe box
};

enum SafeBoxRequestId : uint32_t {
    kReqQueryDeposit = 200040,  // 76: userId, gameId, machine id at 12
    kReqTakeDeposit = 200041,   // 112: as 200042, password number at 24, direction 2
    kReqSaveDeposit =
        200042,  // 112: user, game, room, table, chair, amount, ..., direction 1 at 84
    kReqPasswordCheck = 200043,  // 76: as 200040
};

enum SafeBoxReplyCode : uint32_t {
    kCodeBadArgument = 1011,       // also a wrong password number on a take
    kCodeNotEnoughSilver = 60005,  // more than carried (save) or kept (take)
    kCodeNoPassword = 60000,       // the password check: no protection password is set
    kCodePasswordLocked = 60029,   // takes locked after too many wrong password numbers
    kCodeSafeBoxClosed = 60042,    // the room's game may not use the safe box
    kCodeDailyLimit = 60086,       // {taken today, daily limit}
    kCodeGiftKept = 60092,         // {carried, silver to keep}
    kCodeMonthlyLimit = 60095,     // {64-bit taken this month, 64-bit limit}
    kCodeChairStarted = 229600,    // the chair has pressed start
    kCodeHandRunning = 229601,
    kCodeBelowRoomMinimum = 229603,  // {room minimum}
    kCodeAboveRoomMaximum = 229604,  // {room maximum}
};

// The number the client's key pad makes of a password and the check's
// server value: the typed digits in groups of four from the start (the last
// group takes the one to four digits left) summed, plus the server value's
// last four decimal digits and the rest of it (32-bit arithmetic).
int32_t ExpectedPasswordNumber(const std::string& password, int32_t serverValue);

class ServerSafeBox {
public:
    // Wrong password numbers in a row before takes are locked, and how long.
    static constexpr int32_t kMissesBeforeLock = 3;
    static constexpr uint32_t kLockMs = 10 * 60 * 1000;

    ServerSafeBox(const SafeBoxSettings& settings, TableOutput& output);

    static bool Handles(uint32_t requestId) {
        return requestId >= kReqQueryDeposit && requestId <= kReqPasswordCheck;
    }
    void OnRequest(RequestContext& context, uint32_t now);

    // The balance of a user's safe box (opened at first use).
    int64_t Balance(int32_t userId);

private:
    struct Box {
        int64_t balance = 0;
        int32_t serverValue = 0;
        bool challengeOpen = false;  // a check was answered and no take used it yet
        int32_t misses = 0;
        uint32_t lockedAt = 0;
        bool locked = false;
        int64_t takenToday = 0;
        int64_t takenThisMonth = 0;
        int64_t day = -1;
        int64_t month = -1;
    };

    Box& BoxOf(int32_t userId);
    void OnQuery(RequestContext& context, Box& box);
    void OnPasswordCheck(RequestContext& context, Box& box);
    void OnTransfer(RequestContext& context, Box& box, uint32_t now);
    bool Locked(Box& box, uint32_t now);
    bool RoomClosed(int32_t roomId) const;
    void StartPeriods(Box& box);

    SafeBoxSettings settings_;
    TableOutput& output_;
    std::map<int32_t, Box> boxes_;
    std::mt19937 random_;
};
