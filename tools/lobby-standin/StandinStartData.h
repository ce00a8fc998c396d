// The start data a lobby sends the client once its main window is up (kind
// 1): the room, the table and the player the command line seats, built here
// so a local run needs no record prepared by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StandinSeat {
    int32_t roomId = 0;
    int32_t tableNo = 0;
    int32_t chairNo = 0;
    int32_t userId = 0;
    // The room's option words A, B and C, as the command line gives them.
    uint32_t roomOptions = 0;
    uint32_t roomConfigs = 0;
    uint32_t roomFlags = 0;
    std::string playerName;  // GBK
    int32_t silver = 0;
    int32_t score = 0;
    // "host:port" of the advert page; empty: no advert page.
    std::string advertHost;
};

// The seat's own player record (320 bytes), as the start data carries it
// and as the lobby shows the player's card.
std::vector<uint8_t> BuildStandinUserRecord(const StandinSeat& seat);

// The record: room part, table part with the one player, the player record,
// the level list. No lookers and no room list.
std::vector<uint8_t> BuildStandinStartData(const StandinSeat& seat);

// A match client's start data: the room part, the table part, the player
// record and the match's descriptor (its name, award page and sign-up fee).
struct StandinMatch {
    std::string name;      // GBK
    std::string awardUrl;  // the result dialog's award and exchange links start with it
    int32_t feeKind = 1;   // 1 silver, 2 tickets
    int32_t feeAmount = 0;
};
std::vector<uint8_t> BuildStandinMatchStartData(const StandinSeat& seat, const StandinMatch& match);
