/*
 * Checks the parser that turns the lobby's bar-separated command line into a struct, and the
 * formatter that writes such a line back for a relaunch. The first nine fields are required; later
 * ones may be missing and then take defaults, with the default port passed in by the caller. A
 * table covers the basic forms, and separate tests cover the option words, text widths, surplus
 * fields and the round trip.
 */
#include "qoFrameNT/HallCommandLine.h"

#include <gtest/gtest.h>

namespace {

// One row of the table. When parses is false, the expected values after it are not compared and
// only fill the row.
struct ParseCase {
    const char* name;
    const char* line;
    bool parses;
    int32_t gameId, roomId, userId, table, chair, lookOn, enter, port;
    const char* host;
    const char* gameName;
};

TEST(HallCommandLine, ParsesTheLobbysFields) {
    const ParseCase cases[] = {
        {"quoted full line", "\"31|10.0.0.2|77|4242|9|1001|5|2|1|1|dume|9000|4|2|8\"", true, 31, 77,
         1001, 5, 2, 1, 1, 9000, "10.0.0.2", "dume"},
        {"without quotes", "31|host|77|4242|9|1001|5|2|0|0|dume|9000", true, 31, 77, 1001, 5, 2, 0,
         0, 9000, "host", "dume"},
        {"port 0 gives the default", "\"31|h|77|1|9|1001|5|2|0|0|dume|0\"", true, 31, 77, 1001, 5,
         2, 0, 0, 21250, "h", "dume"},
        {"exactly nine fields", "\"31|h|77|1|9|1001|5|2|0\"", true, 31, 77, 1001, 5, 2, 0, 0, 21250,
         "h", ""},
        {"eight fields are too few", "\"31|h|77|1|9|1001|5|2\"", false, 0, 0, 0, 0, 0, 0, 0, 0, "",
         ""},
        {"empty fields read 0", "\"|||||||||\"", true, 0, 0, 0, 0, 0, 0, 0, 21250, "", ""},
        {"empty line", "", false, 0, 0, 0, 0, 0, 0, 0, 0, "", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = ParseHallCommandLine(c.line, 21250);
        // This has to be an ASSERT: going on with an empty result would dereference it in the
        // lines below.
        ASSERT_EQ(line.has_value(), c.parses);
        if (!c.parses) {
            continue;
        }
        EXPECT_EQ(line->gameId, c.gameId);
        EXPECT_EQ(line->roomId, c.roomId);
        EXPECT_EQ(line->userId, c.userId);
        EXPECT_EQ(line->tableNo, c.table);
        EXPECT_EQ(line->chairNo, c.chair);
        EXPECT_EQ(line->lookOn, c.lookOn);
        EXPECT_EQ(line->enterFlag, c.enter);
        EXPECT_EQ(line->port, c.port);
        EXPECT_EQ(line->serverHost, c.host);
        EXPECT_EQ(line->gameName, c.gameName);
    }
}

TEST(HallCommandLine, OptionWordsOnlyWhenPresent) {
    // 4294967295 is 2^32 - 1, so the words need the full unsigned range. The shorter line below
    // ends after its 13th field, which leaves the last two words unset.
    auto full = ParseHallCommandLine("\"1|h|2|3|4|5|6|7|0|0|g|0|4|4294967295|16\"", 21250);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->roomOptions, 4u);
    EXPECT_EQ(full->roomConfigs, 0xFFFFFFFFu);
    EXPECT_EQ(full->roomFlags, 16u);
    auto shorter = ParseHallCommandLine("\"1|h|2|3|4|5|6|7|0|0|g|0|4\"", 21250);
    ASSERT_TRUE(shorter);
    EXPECT_EQ(shorter->roomOptions, 4u);
    EXPECT_FALSE(shorter->roomConfigs);
    EXPECT_FALSE(shorter->roomFlags);
}

// Overlong text is cut, not refused: 40 characters of host become 31 and 200 of name become 127.
TEST(HallCommandLine, TextFieldsAreBoundedByTheirWidth) {
    const std::string host(40, 'h');
    const std::string name(200, 'n');
    auto line = ParseHallCommandLine("1|" + host + "|2|3|4|5|6|7|0|0|" + name, 21250);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->serverHost, host.substr(0, 31));
    EXPECT_EQ(line->gameName, name.substr(0, 127));
}

TEST(HallCommandLine, FieldsAfterTheThirtiethAreIgnored) {
    std::string text = "1|h|2|3|4|5|6|7|0|0|g|0|1|2|3";
    // The line starts with 15 fields and the loop adds 25, which makes 40, ten more than are read.
    for (int i = 15; i < 40; ++i) {
        text += "|" + std::to_string(i);
    }
    EXPECT_TRUE(ParseHallCommandLine(text, 21250));
}

TEST(HallCommandLine, RelaunchLineReadsBackEveryField) {
    auto line = ParseHallCommandLine("\"31|host|77|4242|9|1001|5|2|1|0|dume|9000|4|2|8\"", 21250);
    ASSERT_TRUE(line);
    // Both flags are swapped before formatting, so the text must come from the struct and cannot
    // be the input line repeated.
    line->lookOn = 0;
    line->enterFlag = 1;
    const std::string text = FormatHallCommandLine(*line, 4, 2, 8);
    EXPECT_EQ(text, "\"31|host|77|4242|9|1001|5|2|0|1|dume|9000|4|2|8\"");
    auto again = ParseHallCommandLine(text, 21250);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->hallValue, 9);
    EXPECT_EQ(again->hallWindow, 4242u);
    EXPECT_EQ(again->roomFlags, 8u);
}

}  // namespace
