/*
 * Checks that text is cut to fit fixed fields only between whole characters, that lookups by id
 * write nothing for an unknown id, and that GBK text converts to UTF-8.
 */
#include "table/TableText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TableText, CopyIntoAFieldNeverSplitsACharacter) {
    struct Case {
        const char* source;
        size_t size;
        const char* expected;
    };
    const Case cases[] = {
        {"abc", 8, "abc"},
        {"abcdef", 4, "abc"},
        {"ab\xD6\xD0", 4, "ab"},  // the two-byte character does not fit
        {"ab\xD6\xD0", 5, "ab\xD6\xD0"},
        {"a\x81\x30\x81\x30z", 5, "a"},  // a four-byte character is kept whole
        {"a\x81\x30\x81\x30z", 6, "a\x81\x30\x81\x30"},
        {"", 4, ""},
    };
    // The size includes the terminator, so 4 bytes hold "abc". The 'x' filling makes a missing
    // terminator visible.
    for (const Case& c : cases) {
        char field[16];
        std::memset(field, 'x', sizeof(field));
        CopyTextToField(field, c.size, c.source);
        EXPECT_STREQ(field, c.expected) << c.source << " into " << c.size;
    }
    // The size is taken from the array; one byte has room for the terminator only, and a null
    // source counts as empty text.
    char one[1] = {'x'};
    EXPECT_EQ(CopyTextToField(one, nullptr), 0u);
    EXPECT_EQ(one[0], '\0');
}

TEST(TableText, CopyIdTextCopiesOnlyKnownIds) {
    struct Named {
        int32_t id;
        char text[16];
    };
    const std::map<int32_t, Named> names = {{3, {3, "\xC8\xFD"}}, {4, {4, "four"}}};
    char out[3] = "-";
    CopyIdText(names, 9, out, sizeof(out));
    EXPECT_STREQ(out, "-");
    CopyIdText(names, 3, out, sizeof(out));
    EXPECT_STREQ(out, "\xC8\xFD");
    CopyIdText(names, 4, out, sizeof(out));
    EXPECT_STREQ(out, "fo");
}

TEST(TableText, GbkToUtf8) {
    std::string out = "old";
    EXPECT_EQ(&GbkToUtf8(out, "\xD6\xD0 ok"), &out);
    EXPECT_EQ(out, "\xE4\xB8\xAD ok");
    // A null source empties the string instead of keeping its old contents.
    EXPECT_EQ(GbkToUtf8(out, nullptr), "");
}

}  // namespace
