/*
 * Turns a player record or a match player's record into positioned, coloured text lines and works
 * out where the card's centre goes. Both line builders take their divisor from Games and their
 * percentages from RateText, so a record without games is handled in one place. For a match player
 * MakeMatchDetail comes first, because MatchCardLines reads its flattened copy and not the
 * application's record. Nothing is kept between calls, and both placements return a centre, not a
 * corner.
 */
#include "gameframe/UserCard.h"

#include <algorithm>

#include "comm/TextHelpers.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameRecords.h"

namespace Lumarex {
namespace {

constexpr int32_t kPlayerColumnX = 145;
constexpr int32_t kPlayerFirstY = 70;
constexpr int32_t kPlayerStep = 18;
constexpr int32_t kMatchLabelX = 155;
constexpr int32_t kMatchValueX = 205;

std::string Wealth(int32_t silver) {
    char title[kWealthTitleSize] = {};
    GetWealthTitle(silver, title);
    return title;
}

// Games over three counts, wide enough that a hostile record cannot overflow them.
int64_t Games(int32_t wins, int32_t losses, int32_t draws) {
    // Widening the first operand makes both additions 64-bit, since they are evaluated from the
    // left.
    return int64_t(wins) + losses + draws;
}

}  // namespace

MatchDetailRecord MakeMatchDetail(const _tagMATCH_USER& player) {
    MatchDetailRecord r;
    r.userId = player.userId();
    r.clothesId = player.characterId();
    r.name = player.userName();
    r.grade = player.grade();
    r.rankPoints = player.rankPoints();
    r.nextGradePoints = player.nextGradePoints();
    r.wins = player.allWins();
    r.losses = player.allLosses();
    r.draws = player.allDraws();
    r.matchWins = player.matchWins();
    r.matchLosses = player.matchLosses();
    r.matchDraws = player.matchDraws();
    return r;
}

std::string RateText(int32_t part, int64_t games, const char* none) {
    if (games <= 0) {
        return none;
    }
    // Both operands become float before the division, as integer division would drop the fraction:
    // 1 win in 3 games gives 33.33%.
    const float rate = float(part) / float(games) * 100.0f;
    return FormatString("%.2f%%", double(rate));
}

std::vector<UserCardLine> PlayerCardLines(const _tagUSER_DATA& user, bool silverRoom) {
    const std::string silver = FormatString("   银 子 ： %d 两", user.silver());
    const std::string wealth = FormatString("财富等级 ： %s", Wealth(user.silver()).c_str());
    const std::string score = FormatString("   积 分 ： %d", user.score());
    const std::string level = FormatString("   级 别 ： %s", user.levelText().c_str());
    std::vector<std::string> texts;
    // The order decides more than the reading: the loop below colours by index, so the pair put
    // first is also the highlighted one.
    if (silverRoom) {
        texts = {silver, wealth, score, level};
    } else {
        texts = {score, level, silver, wealth};
    }
    const int64_t games = Games(user.wins(), user.losses(), user.draws());
    texts.push_back(FormatString("   经 验 ： %d", user.experience()));
    texts.push_back(
        FormatString("断 线 率 ： %s", RateText(user.disconnections(), games, "0.00%").c_str()));
    texts.push_back(FormatString("   网 速 ： %d", user.netSpeed()));
    texts.push_back(FormatString("   赢 局 ： %d", user.wins()));
    texts.push_back(FormatString("   输 局 ： %d", user.losses()));
    texts.push_back(FormatString("   和 局 ： %d", user.draws()));
    // Without games there is no rate to show.
    texts.push_back(FormatString("   胜 率 ： %s", RateText(user.wins(), games, "").c_str()));
    std::vector<UserCardLine> lines;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Index 2 is the first in the plain colour and lands at y = 70 + 18 x 2 = 106.
        const uint32_t colour = i < 2 ? kCardFirstLinesColour : kCardTextColour;
        lines.push_back(
            {kPlayerColumnX, kPlayerFirstY + kPlayerStep * int32_t(i), colour, texts[i]});
    }
    return lines;
}

std::vector<UserCardLine> MatchCardLines(const MatchDetailRecord& r) {
    const int64_t games = Games(r.wins, r.losses, r.draws);
    const std::string points = FormatString("%d/%d", r.rankPoints, r.nextGradePoints);
    // Each count stands behind its own colour tag, and the tag's number is an argument too, so the
    // arguments must stay in tag, count order.
    const std::string match = FormatString("<c=%d>%d胜<c=%d>%d负<c=%d>%d平", 255, r.matchWins,
                                           65280, r.matchLosses, 1892862, r.matchDraws);
    const uint32_t c = kCardTextColour;
    return {
        {kMatchLabelX, 70, c, "段位"},
        {kMatchLabelX, 100, c, "段位分"},
        {kMatchValueX, 100, c, points},
        {kMatchLabelX, 130, c, "赢"},
        {kMatchValueX, 130, c, FormatString("%d", r.wins)},
        {kMatchLabelX, 150, c, "输"},
        {kMatchValueX, 150, c, FormatString("%d", r.losses)},
        {kMatchLabelX, 170, c, "和"},
        {kMatchValueX, 170, c, FormatString("%d", r.draws)},
        {kMatchLabelX, 190, c, "胜率"},
        {kMatchValueX, 190, c, RateText(r.wins, games, "")},
        {kMatchLabelX, 220, c, "本场"},
        {kMatchValueX, 220, c, match},
    };
}

plat::DisplayPoint PlaceCardAtPoint(const RasterRect& area, CardSize card, int32_t margin,
                                    int32_t x, int32_t y) {
    const int32_t w = card.width, h = card.height, m = margin;
    // The card opens towards the middle of the area. With an area of 1000 x 700 at the origin, a
    // 200 x 100 card, margin 20 and the point (900, 5), the centre starts at (800, 55) and y is
    // then raised to 70.
    int32_t cx = x > (area.left + area.right) / 2 ? x - w / 2 : x + w / 2;
    int32_t cy = y > (area.top + area.bottom) / 2 ? y - h / 2 : y + h / 2;
    cy = std::max(std::min(cy, area.bottom - h / 2 - m), area.top + h / 2 + m);
    // Kept off the system area on the right as well, as the game's own
    // placement keeps it.
    cx = std::min(cx, area.right - w / 2 - m);
    // The left limit is applied last, so it wins over the right one when the area is too narrow
    // for both; the top limit wins over the bottom one likewise.
    cx = std::max(cx, area.left + w / 2 + m);
    return {cx, cy};
}

plat::DisplayPoint PlaceCardByList(const RasterRect& gameArea, CardSize card, bool hasList,
                                   int32_t listTop) {
    int32_t cy = 0;
    if (hasList) {
        // With listTop 300, a card 200 high and the area's bottom at 450, the aligned centre 400
        // is pulled up to 350.
        cy = std::min(listTop + card.height / 2, gameArea.bottom - card.height / 2);
    } else {
        cy = gameArea.top + (gameArea.bottom - gameArea.top) / 3;
    }
    return {gameArea.right - card.width / 2, cy};
}

}  // namespace Lumarex
