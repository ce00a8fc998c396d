// What a room sends to the clients of a table: each notification's id, its
// bytes (little-endian words, as on the wire) and who receives it.
#pragma once

#include <cstdint>
#include <vector>

enum RoomNotificationId : int32_t {
    kNotifyStartData = 211040,      // 204-byte start data, one per chair with its own cards
    kNotifyResult = 211080,         // 780-byte result block
    kNotifyTableInfo = 211160,      // 3360-byte table information
    kNotifyBlackDig = 221082,       // {chair@12, chosen@16}
    kNotifyBid = 221165,            // {chair@4, passed@8, points@12}
    kNotifyAuctionResult = 221168,  // banker, bid, bottom cards, last bidder, next chair
    kNotifyThrown = 221170,         // 320-byte throw with the next chair and its seconds
    kNotifyPassed = 223100,         // 56-byte pass with the next chair and whether it leads
    kNotifyDouble = 406060,         // {chair@12, chosen@16, super@20}
    kNotifyDoubleDone = 406061,     // {f0, f1, f2, current chair}
    kNotifyDoubleConfig = 406062,   // {mode, seconds, -, f0, f1, f2, ...} 40 bytes
};

inline constexpr int32_t kEveryChair = -1;

struct RoomNotification {
    int32_t id = 0;
    int32_t chair = kEveryChair;  // the receiving chair, or every client
    std::vector<uint8_t> bytes;
};
