// The score history board of the advert bar: a table of the scores of the
// last games per player (newest first, at most 30 columns), each player's
// total beside the name, drawn on a plane. The plan (where every line and
// text goes) is worked out apart from the drawing, so it can be checked
// from a table of hands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qoFrameNT/GameWinApp.h"

namespace Lumarex {
class PlaneObject;
struct PictureInfo;
}  // namespace Lumarex

// The name column's width and the header's left margin.
inline constexpr int32_t kScoreNameColumn = 110;
inline constexpr int32_t kScoreMaxGameColumns = ScoreHistory::kColumns;

struct ScoreBoardMetrics {
    int32_t headerHeight = 22;  // frame property 50008
    int32_t rowHeight = 26;     // 50009
    int32_t columnWidth = 70;   // 50010
    int32_t barWidth = 0;       // the advert bar's width
    int32_t rows = 4;           // max(players per table, 4)
};

struct ScoreBoardText {
    std::string text;
    int32_t x = 0;
    int32_t y = 0;
    bool centred = false;  // x, y is the text's centre, else its top-left
    bool operator==(const ScoreBoardText&) const = default;
};

struct ScoreBoardPlan {
    int32_t width = 0;
    int32_t height = 0;
    int32_t columns = 0;                   // the total column and the game columns
    std::vector<int32_t> verticalLines;    // x of full-height lines
    std::vector<int32_t> horizontalLines;  // y of full-width lines
    std::vector<int32_t> dividers;         // x of the header's divider pictures
    std::vector<ScoreBoardText> header;
    std::vector<ScoreBoardText> body;
};

// `names` holds each chair's user name, empty for an empty seat; chairs from
// `metrics.rows` on are not shown.
ScoreBoardPlan PlanScoreHistory(const ScoreHistory& history, const std::vector<std::string>& names,
                                bool silverRoom, const ScoreBoardMetrics& metrics);

struct ScoreBoardLook {
    uint32_t background = 0;
    uint32_t grid = 0;
    uint32_t headerText = 0;
    uint32_t bodyText = 0;
};

// Resizes the plane to the plan, clears it in the background colour and
// draws the header strip, the grid, the divider pictures and the texts.
void DrawScoreHistory(Lumarex::PlaneObject& plane, const ScoreBoardPlan& plan,
                      const ScoreBoardLook& look, const Lumarex::PictureInfo& headerStrip,
                      const Lumarex::PictureInfo& divider);
