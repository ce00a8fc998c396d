// What the player's card shows and where it goes: its text lines from a
// player record or a match player record, and the framework's two
// placements (at a point, or beside the user list). Pure functions, so the
// card's contents and positions can be checked without an engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/RasterSurface.h"
#include "platform/Display.h"

struct _tagUSER_DATA;
struct _tagMATCH_USER;

namespace Lumarex {

// The card of a match player, built from the application's match player record.
struct MatchDetailRecord {
    int32_t userId = 0;
    int32_t clothesId = 0;
    std::string name;
    int32_t grade = 0;
    int32_t rankPoints = 0;
    int32_t nextGradePoints = 0;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t draws = 0;
    int32_t matchWins = 0;
    int32_t matchLosses = 0;
    int32_t matchDraws = 0;
};
MatchDetailRecord MakeMatchDetail(const _tagMATCH_USER& player);

// One line of the card's record column, top-left at (x, y).
struct UserCardLine {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t colour = 0;
    std::string text;
};

inline constexpr uint32_t kCardNameColour = 0x38D8E6;
inline constexpr uint32_t kCardTextColour = 0xCDECD1;
inline constexpr uint32_t kCardFirstLinesColour = 6023382;

// "%.2f%%" of part / games x 100 in single precision; `none` without games.
std::string RateText(int32_t part, int64_t games, const char* none);

// The player record's lines (silver room: silver and wealth title first).
std::vector<UserCardLine> PlayerCardLines(const _tagUSER_DATA& user, bool silverRoom);
// The match player's lines beside the grade picture.
std::vector<UserCardLine> MatchCardLines(const MatchDetailRecord& record);

struct CardSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The card's centre for a point (x, y) in the main game's rectangle, kept
// inside it by the margin m (the small plate's height) on every side.
plat::DisplayPoint PlaceCardAtPoint(const RasterRect& area, CardSize card, int32_t margin,
                                    int32_t x, int32_t y);
// The card's centre beside the user list: top aligned with the list (when
// there is one) but inside the game area, at the game area's right edge.
plat::DisplayPoint PlaceCardByList(const RasterRect& gameArea, CardSize card, bool hasList,
                                   int32_t listTop);

}  // namespace Lumarex
