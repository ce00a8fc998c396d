// The score history board's plan from a table of hands: its size, grid,
// column titles (newest first, at most 30) and the rows of the occupied
// seats with their totals and scores.
#include "gameframe/ScoreHistoryBoard.h"

#include <gtest/gtest.h>

namespace {

// A history of `games` hands where chair c scored (game number x (c + 1)).
ScoreHistory Played(int32_t games, int32_t chairs = 3) {
    ScoreHistory history;
    for (int32_t game = 1; game <= games; ++game) {
        const int32_t column = history.counter % ScoreHistory::kColumns;
        for (int32_t chair = 0; chair < chairs; ++chair) {
            history.rows[chair][column] = game * (chair + 1);
            history.totals[chair] += game * (chair + 1);
        }
        ++history.counter;
    }
    return history;
}

ScoreBoardMetrics Metrics(int32_t barWidth = 200) {
    ScoreBoardMetrics m;
    m.headerHeight = 22;
    m.rowHeight = 26;
    m.columnWidth = 70;
    m.barWidth = barWidth;
    m.rows = 4;
    return m;
}

std::vector<std::string> Texts(const std::vector<ScoreBoardText>& texts) {
    std::vector<std::string> out;
    for (const ScoreBoardText& t : texts) {
        out.push_back(t.text);
    }
    return out;
}

TEST(ScoreHistoryBoard, WithoutGamesTheTotalAndOneEmptyColumn) {
    const ScoreBoardPlan plan = PlanScoreHistory(Played(0), {"甲", "乙", "丙"}, false, Metrics());
    EXPECT_EQ(plan.columns, 2);
    EXPECT_EQ(plan.height, 22 + 26 * 4);
    EXPECT_EQ(plan.width, 250);  // 110 + 2 x 70 is wider than the bar
    EXPECT_EQ(plan.verticalLines, (std::vector<int32_t>{110, 110, 180}));
    EXPECT_EQ(plan.horizontalLines, (std::vector<int32_t>{22, 48, 74, 100, 126}));
    EXPECT_EQ(Texts(plan.header), (std::vector<std::string>{"用户名", "总积分"}));
    EXPECT_EQ(plan.header[1], (ScoreBoardText{"总积分", 145, 12, true}));
    EXPECT_EQ(Texts(plan.body), (std::vector<std::string>{"甲", "0", "乙", "0", "丙", "0"}));
    // A wide bar makes the board as wide as itself.
    EXPECT_EQ(PlanScoreHistory(Played(0), {}, true, Metrics(900)).width, 900);
    EXPECT_EQ(PlanScoreHistory(Played(0), {}, true, Metrics()).header[1].text, "总银子");
}

TEST(ScoreHistoryBoard, FortyGamesShowTheLastThirtyNewestFirst) {
    const ScoreBoardPlan plan = PlanScoreHistory(Played(40), {"甲", "乙", "丙"}, false, Metrics());
    EXPECT_EQ(plan.columns, 31);
    EXPECT_EQ(plan.width, 110 + 31 * 70);
    ASSERT_EQ(plan.header.size(), 2u + 30u);
    EXPECT_EQ(plan.header[2], (ScoreBoardText{"第40局", 110 + 35 + 70, 12, true}));
    EXPECT_EQ(plan.header.back().text, "第11局");
    // Chair 1 (second row): total 2 x (1 + ... + 40), then 80, 78, ... 22.
    std::vector<std::string> second;
    for (const ScoreBoardText& t : plan.body) {
        if (t.y == 22 + 13 + 26) {
            second.push_back(t.text);
        }
    }
    ASSERT_EQ(second.size(), 31u);
    EXPECT_EQ(second[0], "1640");
    EXPECT_EQ(second[1], "80");
    EXPECT_EQ(second[30], "22");
}

TEST(ScoreHistoryBoard, AnEmptySeatLeavesNoEmptyRow) {
    const ScoreBoardPlan plan = PlanScoreHistory(Played(3), {"甲", "", "丙"}, false, Metrics());
    std::vector<std::string> names;
    std::vector<int32_t> tops;
    for (const ScoreBoardText& t : plan.body) {
        if (!t.centred) {
            names.push_back(t.text);
            tops.push_back(t.y);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"甲", "丙"}));
    EXPECT_EQ(tops, (std::vector<int32_t>{22 + 7, 22 + 7 + 26}));
    // The third chair's newest score sits in the second row, first game column.
    EXPECT_NE(std::find(plan.body.begin(), plan.body.end(),
                        ScoreBoardText{"9", 110 + 35 + 70, 22 + 13 + 26, true}),
              plan.body.end());
}

TEST(ScoreHistoryBoard, NamesStayPlainText) {
    const ScoreBoardPlan plan = PlanScoreHistory(Played(1), {"<size=300>x"}, false, Metrics());
    EXPECT_EQ(plan.body.at(0).text, "＜size=300>x");
}

TEST(ScoreHistoryBoard, SeatsBeyondTheRowsAreNotShown) {
    ScoreBoardMetrics m = Metrics();
    m.rows = 4;
    const ScoreBoardPlan plan = PlanScoreHistory(Played(1, 5), {"a", "b", "c", "d", "e"}, false, m);
    EXPECT_EQ(plan.body.size(), 4u * 3u);
}

}  // namespace
