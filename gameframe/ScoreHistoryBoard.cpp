/*
 * Lays the score table out as line positions and placed texts, then paints that plan on a plane.
 * Planning turns the hand counter into a number of columns and picks each game's entry from the
 * ring of stored scores. Drawing takes its positions from the plan and reads the header height
 * back from the first horizontal line. Colours and font are state of the plane, so each is set
 * just before the shapes or texts that use it.
 */
#include "gameframe/ScoreHistoryBoard.h"

#include <algorithm>

#include "engine/PictureInfo.h"
#include "engine/PlaneObject.h"
#include "qoFrameNT/FrameText.h"
#include "widgets/WidgetSupport.h"

namespace {

constexpr int32_t kScoreFontSize = 12;
constexpr int32_t kNameLeft = 9;
constexpr int32_t kHeaderTextTop = 5;
constexpr int32_t kNameTop = 7;

// A name as plain text: the board's texts are read as markup, so an opening
// bracket in a player's name becomes its full-width form.
std::string PlainName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '<') {
            out += "＜";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

ScoreBoardPlan PlanScoreHistory(const ScoreHistory& history, const std::vector<std::string>& names,
                                bool silverRoom, const ScoreBoardMetrics& metrics) {
    ScoreBoardPlan plan;
    const int32_t c = metrics.rowHeight;
    const int32_t d = metrics.columnWidth;
    const int32_t e = metrics.headerHeight;
    const int32_t g = history.counter;
    // Counts the total column plus one per game, and keeps one blank game column before the first
    // game: a counter of 0 gives 2, 3 gives 4, and the number stops growing at
    // kScoreMaxGameColumns + 1.
    const int32_t n = g < 1 ? 2 : std::min(g + 1, kScoreMaxGameColumns + 1);
    const int32_t games = std::min(g, kScoreMaxGameColumns);
    plan.columns = n;
    plan.height = e + c * metrics.rows;
    // With 4 columns of 70 the table needs 110 + 280 = 390; a wider bar stretches the board to its
    // own width.
    plan.width = std::max(kScoreNameColumn + n * d, metrics.barWidth);

    plan.verticalLines.push_back(kScoreNameColumn);
    for (int32_t k = 0; k < n; ++k) {
        plan.verticalLines.push_back(kScoreNameColumn + k * d);
        plan.dividers.push_back(kScoreNameColumn + k * d);
    }
    // The header's lower edge must stay first in the list, since DrawScoreHistory takes the front
    // entry as the header height.
    plan.horizontalLines.push_back(e);
    for (int32_t k = 1; k <= metrics.rows; ++k) {
        plan.horizontalLines.push_back(e + k * c);
    }

    plan.header.push_back({"用户名", kNameLeft, kHeaderTextTop, false});
    plan.header.push_back(
        {silverRoom ? "总银子" : "总积分", kScoreNameColumn + d / 2, c / 2 - 1, true});
    // The newest game comes first: a counter of 5 heads the columns with games 5, 4, 3 and so on.
    // A counter of 0 adds none.
    for (int32_t i = 0; i < games; ++i) {
        plan.header.push_back({FormatString("第%d局", g - i),
                               kScoreNameColumn + d / 2 + d * (i + 1), c / 2 - 1, true});
    }

    // Rows are counted apart from chairs so that the table closes up: if chair 1 is empty, chair 2
    // moves into row 1.
    int32_t row = 0;
    const int32_t chairs = std::min<int32_t>({metrics.rows, int32_t(names.size()), kMaxPlayers});
    for (int32_t chair = 0; chair < chairs; ++chair) {
        if (names[size_t(chair)].empty()) {
            continue;  // an empty seat leaves no row
        }
        // With a header of 22 and rows of 26, the middles lie at 35, 61, 87 and so on.
        const int32_t middle = e + c / 2 + c * row;
        plan.body.push_back(
            {PlainName(names[size_t(chair)]), kNameLeft, e + kNameTop + c * row, false});
        plan.body.push_back({FormatString("%lld", static_cast<long long>(history.totals[chair])),
                             kScoreNameColumn + d / 2, middle, true});
        for (int32_t i = 0; i < games; ++i) {
            // The scores form a ring in which game g sits at (g - 1) % kColumns. With 30 columns
            // and a counter of 32, the newest game is entry 1, the next entry 0 and the third
            // entry 29. The added kColumns keeps the index from going negative.
            const int32_t entry = ((g - 1 - i) % ScoreHistory::kColumns + ScoreHistory::kColumns) %
                                  ScoreHistory::kColumns;
            plan.body.push_back({FormatString("%d", history.rows[chair][entry]),
                                 kScoreNameColumn + d / 2 + d * (i + 1), middle, true});
        }
        ++row;
    }
    return plan;
}

void DrawScoreHistory(Lumarex::PlaneObject& plane, const ScoreBoardPlan& plan,
                      const ScoreBoardLook& look, const Lumarex::PictureInfo& headerStrip,
                      const Lumarex::PictureInfo& divider) {
    // The size has to be set before clearing, so that the whole new area gets the background.
    Lumarex::ResizePlane(plane, plan.width, plan.height);
    plane.SetKeyColour(look.background);
    plane.SetFillColour(look.background);
    plane.Clear();
    const int32_t headerHeight = plan.horizontalLines.empty() ? 0 : plan.horizontalLines.front();
    // Without a strip picture the header simply keeps the background colour.
    if (headerStrip.record != nullptr) {
        plane.DrawPicture(headerStrip, 0, 0, plan.width, headerHeight, 0, 1.0);
    }
    // The grid is painted after the strip, otherwise the strip would cover the column lines in the
    // header.
    plane.SetFillColour(look.grid);
    for (int32_t x : plan.verticalLines) {
        plane.FillRect(x, 0, x + 1, plan.height);
    }
    for (int32_t y : plan.horizontalLines) {
        plane.FillRect(0, y, plan.width, y + 1);
    }
    plane.SetFillColour(look.background);
    if (divider.record != nullptr) {
        // Centres the divider in the header, one pixel low: a height of 16 in 22 gives free 3 and
        // y 4. A picture too tall for the header starts at 0, so y is never negative.
        const int32_t free = (headerHeight - divider.srcHeight) / 2;
        const int32_t y = free < -1 ? 0 : free + 1;
        for (int32_t x : plan.dividers) {
            plane.DrawPicture(divider, x, y, divider.srcWidth, divider.srcHeight, 0, 1.0);
        }
    }
    plane.SetFont(kScoreFontSize, 400, Lumarex::kDefaultFace);
    // The colour is set once per list, which lets header and body texts share this code.
    const auto drawAll = [&](const std::vector<ScoreBoardText>& texts, uint32_t colour) {
        plane.SetTextColour(colour, 1.0);
        for (const ScoreBoardText& t : texts) {
            if (t.centred) {
                plane.DrawTextCentred(t.x, t.y, t.text);
            } else {
                plane.DrawText(t.x, t.y, t.text);
            }
        }
    };
    drawAll(plan.header, look.headerText);
    drawAll(plan.body, look.bodyText);
    plane.Update();
}
