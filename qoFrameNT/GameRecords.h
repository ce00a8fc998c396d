// The records of the game context as the lobby and the game server send
// them. Each keeps its wire bytes (WireRecord); the accessors name the
// fields the client reads.
#pragma once

#include <cstdint>
#include <string>

#include "qoFrameNT/WireRecord.h"

// Also the size of the player array in the start data, which is indexed by chair, so valid chairs
// run from 0 to 7.
inline constexpr int32_t kMaxPlayers = 8;
inline constexpr int32_t kMaxLookers = 64;
// The text widths are part of the wire layout: in _tagUSER_DATA the name starts at 20 and 20 + 32
// = 52 is where the remark starts. A larger value would run into the next field.
inline constexpr int32_t kUserNameWidth = 32;
inline constexpr int32_t kRemarkWidth = 16;
inline constexpr int32_t kLevelTextWidth = 16;

// One player or looker; user id 0 marks an empty seat or slot.
struct _tagUSER_DATA : WireRecord<320> {
    int32_t userId() const { return I32(0); }
    uint32_t userFlags() const { return U32(4); }  // bit 0 member, bit 12 privileged
    // InitGameData compares this with 12 to leave out certain players at other chairs when the
    // room's configuration bits ask for it.
    int32_t kind() const { return I32(8); }
    std::string userName() const { return Text(20, kUserNameWidth); }
    std::string remark() const { return Text(52, kRemarkWidth); }
    int32_t gender() const { return I32(68); }
    int32_t word72() const { return I32(72); }
    int32_t characterId() const { return I32(76); }
    int32_t silver() const { return I32(80); }
    int32_t levelValue() const { return I32(84); }
    std::string levelText() const { return Text(88, kLevelTextWidth); }
    int32_t score() const { return I32(104); }
    int32_t experience() const { return I32(108); }  // minutes
    int32_t disconnections() const { return I32(112); }
    int32_t netSpeed() const { return I32(116); }
    int32_t wins() const { return I32(120); }
    int32_t losses() const { return I32(124); }
    int32_t draws() const { return I32(128); }
    int32_t gamesPlayed() const { return I32(132); }
    int32_t experienceSeconds() const { return I32(136); }
    int32_t tableNo() const { return I32(140); }
    // InitGameData uses a player's value as an array index after checking it against 0 to
    // kMaxPlayers - 1. The client's own record must also carry the chair given on the command
    // line.
    int32_t chairNo() const { return I32(144); }
    int32_t lookOn() const { return I32(148); }
    int32_t rejectFlag() const { return I32(164); }
};

// The wire form of a player in table replies and request bodies.
struct _tagUSER_BRIEF : WireRecord<120> {};

// Leads both the start data and the match start data, so it is read from offset 0 of either.
struct _tagROOM_DATA : WireRecord<444> {
    int32_t roomId() const { return I32(0); }
    int32_t value12() const { return I32(12); }
    uint32_t roomOptions() const { return U32(16); }
    std::string areaName() const { return Text(20, 64); }
    std::string advertHost() const { return Text(84, 64); }
    std::string webHost() const { return Text(148, 64); }
    std::string roomName() const { return Text(212, 64); }
    int32_t hallId() const { return I32(276); }
    int32_t noticePeriod() const { return I32(288); }
    uint32_t roomConfigs() const { return U32(292); }
    int32_t value296() const { return I32(296); }
    int32_t roomWord() const { return I32(304); }
    uint32_t roomFlags() const { return U32(308); }
    // Zero leaves the level names as they were. The level list takes its place in the start data
    // either way.
    int32_t hasConfigList() const { return I32(320); }
    // Decides whether a room list follows the level list. Its head repeats the count, and the two
    // must agree before the list is taken over.
    int32_t roomListCount() const { return I32(328); }
};

// GameStartData.cpp writes the two counts back by raw offset, 8 for players and 12 for lookers.
// Moving either accessor means changing those SetI32 calls as well.
struct _tagTABLE_DATA : WireRecord<176> {
    int32_t tableNo() const { return I32(0); }
    int32_t playerCount() const { return I32(8); }
    int32_t lookerCount() const { return I32(12); }
};

// Not interchangeable with _tagUSER_DATA. Id, flags, name and remark share their offsets, but
// gender is at 8 instead of 68 and the character id at 16 instead of 76.
struct _tagMATCH_USER : WireRecord<288> {
    int32_t userId() const { return I32(0); }
    uint32_t userFlags() const { return U32(4); }
    int32_t gender() const { return I32(8); }
    int32_t word12() const { return I32(12); }
    int32_t characterId() const { return I32(16); }
    std::string userName() const { return Text(20, kUserNameWidth); }
    std::string remark() const { return Text(52, kRemarkWidth); }
    int32_t gradeValid() const { return I32(88); }
    int32_t grade() const { return I32(96); }
    int32_t rankPoints() const { return I32(100); }
    int32_t allWins() const { return I32(108); }
    int32_t allLosses() const { return I32(112); }
    int32_t allDraws() const { return I32(116); }
    int32_t matchWins() const { return I32(196); }
    int32_t matchLosses() const { return I32(200); }
    int32_t matchDraws() const { return I32(204); }
    int32_t nextGradePoints() const { return I32(264); }
};

// The texts lie back to back: 144 + 16 = 160 starts the note, and 160 + 64 = 224 starts the
// elimination round.
struct _tagMATCH_TABLE_HEAD : WireRecord<244> {
    int32_t roomId() const { return I32(0); }
    int32_t matchId() const { return I32(4); }
    int32_t tableNo() const { return I32(8); }
    int32_t playerCount() const { return I32(12); }
    int32_t uploadReplay() const { return I32(140); }
    std::string matchSystem() const { return Text(144, 16); }
    std::string matchSystemNote() const { return Text(160, 64); }
    int32_t eliminationRound() const { return I32(224); }
};

// InitMatchData fills this from the match start data; the plain start data has no such part.
struct MatchDescriptor : WireRecord<1480> {
    std::string matchName() const { return Text(72, 128); }
    std::string awardUrl() const { return Text(200, 256); }
    int32_t feeKind() const { return I32(1232); }
    int32_t feeAmount() const { return I32(1236); }
};

// One room of the start data's room list.
struct RoomListEntry {
    // The field order matters: InitGameData fills the entry by position from five consecutive
    // 32-bit words. With a lower bound of 100 and an upper bound of 200, 100 is outside while 101
    // and 200 are inside, so neighbouring ranges can share a border without overlapping.
    int32_t roomId = 0;
    int32_t silverLower = 0;  // exclusive
    int32_t silverUpper = 0;  // inclusive
    int32_t scoreLower = 0;   // exclusive
    int32_t scoreUpper = 0;   // inclusive
};
