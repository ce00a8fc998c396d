/*
 * Checks the text and number helpers against fixed inputs and results, most of them as tables of
 * cases run through one loop. Many helpers write into a buffer the caller owns, so the tests
 * refill that buffer with a known pattern before a call and then look at which bytes changed. The
 * Chinese literals must reach the compiler as two-byte characters: the sizes and cut positions
 * expected here count two bytes for each. Several cases put a byte that looks like a letter or a
 * bar in the second half of such a character, where a plain byte scan would go wrong.
 */
#include "comm/NumberHelpers.h"
#include "comm/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(TextHelpers, BytesToHexAppendsLowercasePairs) {
    const uint8_t bytes[] = {0x00, 0xab, 0x7f, 0xff};
    std::string out = "id:";
    BytesToHexString(bytes, 4, out);
    EXPECT_EQ(out, "id:00ab7fff");
    BytesToHexString(bytes, 0, out);
    // A count of zero or below appends nothing, so the text from the first call must still be
    // there unchanged.
    BytesToHexString(bytes, -3, out);
    EXPECT_EQ(out, "id:00ab7fff");
}

TEST(TextHelpers, CopyTextN) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    // A length of -1 means the whole source with its terminator; without the terminator the 'x'
    // filling would show up in the comparison.
    CopyTextN(out, "abc", -1);
    EXPECT_STREQ(out, "abc");

    std::memset(out, 'x', sizeof out);
    CopyTextN(out, "ab", 5);
    // Built with an explicit length, because a plain string comparison would stop at the first
    // zero. Two bytes are copied, three are padded to reach 5, and the 'x' at index 5 shows that
    // nothing is written past the count.
    EXPECT_EQ(std::string(out, 6), std::string("ab\0\0\0x", 6)) << "padded with zeros";

    std::memset(out, 'x', sizeof out);
    CopyTextN(out, "abcdef", 3);
    EXPECT_EQ(std::string(out, 4), "abcx") << "no terminator when the source is longer";

    CopyTextN(nullptr, "abc", -1);
    CopyTextN(out, nullptr, -1);
    // Only -1 stands for the whole source; -7 copies nothing. The buffer still starts with the 'a'
    // of "abcdef", so a stray write by this call or by the two null calls before it would show.
    CopyTextN(out, "zz", -7);
    EXPECT_EQ(out[0], 'a');
}

TEST(TextHelpers, CopyTextEllipsis) {
    struct Case {
        const char* source;
        int32_t size;
        const char* expected;
    };
    // The size includes the terminator. A text that does not fit keeps size - 3 bytes, then two
    // dots: 8 bytes into 6 give 3 + 2 + 1. If that cut would halve a character, the character
    // stays whole and one dot is given up: "ab牌子" into 6 keeps 4 bytes, one dot and the
    // terminator. Below the smallest usable size the output is not touched.
    const Case cases[] = {
        {"abcdefgh", 6, "abc.."}, {"abcde", 5, "ab.."},
        {"abcd", 5, "abcd"},      {"abcd", 3, "unchanged"},  // too short to shorten
        {"a牌bcdef", 6, "a牌.."},  // a two-byte character ends at size - 3
        {"ab牌子", 6, "ab牌."},    // whole character kept at size - 4
        {"abc牌子", 7, "abc牌."}, {"牌子牌子", 7, "牌子.."},
    };
    for (const Case& c : cases) {
        char out[32];
        std::strcpy(out, "unchanged");
        CopyTextEllipsis(c.source, out, c.size);
        EXPECT_STREQ(out, c.expected) << c.source << " into " << c.size;
        // Only shortened texts are measured: whichever way the cut falls, text, dots and
        // terminator must fill the size exactly. "abcd" into 5 fits and is skipped, as is the row
        // that leaves the buffer alone.
        if (std::strcmp(c.expected, "unchanged") != 0 &&
            std::strlen(c.source) >= static_cast<size_t>(c.size)) {
            EXPECT_EQ(std::strlen(out) + 1, static_cast<size_t>(c.size));
        }
    }
}

TEST(TextHelpers, TrimSpacesAndLowerCase) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // Only blanks are trimmed, at both ends; the leading tab stays and inner blanks are kept. A
    // text of nothing but blanks becomes empty.
    for (const Case& c :
         {Case{"  a b  ", "a b"}, Case{"   ", ""}, Case{"", ""}, Case{"\tx ", "\tx"}}) {
        char buffer[16];
        std::strcpy(buffer, c.text);
        EXPECT_STREQ(TrimSpaces(buffer), c.trimmed) << '[' << c.text << ']';
    }

    // 0xC1 0x41 is one two-byte character whose trail byte looks like 'A'.
    char text[] = "AbC\xC1\x41Z\x81";
    // The Z after the pair must still be lowered, which shows that the scan skips exactly two
    // bytes. The final 0x81 is a lead byte with no partner, and the scan must not step over the
    // terminator behind it.
    MakeLowerDbcs(text);
    EXPECT_STREQ(text, "abc\xC1\x41z\x81");
}

TEST(TextHelpers, SplitByBar) {
    char text1[] = "a|b|c";
    char* fields[5] = {};
    char* rest = nullptr;
    // With room for two fields the split stops after "b", and rest points at the part not yet
    // split.
    ASSERT_EQ(SplitByBar(text1, fields, 2, &rest), 2);
    EXPECT_STREQ(fields[0], "a");
    EXPECT_STREQ(fields[1], "b");
    EXPECT_STREQ(rest, "c");

    char text2[] = "a|b|c";
    // Here the text runs out before the field limit, so rest is set to null; it held a pointer
    // from the previous call.
    ASSERT_EQ(SplitByBar(text2, fields, 5, &rest), 3);
    EXPECT_STREQ(fields[2], "c");
    EXPECT_EQ(rest, nullptr);

    char text3[] = "x||";
    // A closing bar opens one more, empty field, so "x||" counts as three. SplitStringByComma
    // treats a closing comma differently.
    ASSERT_EQ(SplitByBar(text3, fields, 5, &rest), 3);
    EXPECT_STREQ(fields[1], "");
    EXPECT_STREQ(fields[2], "");

    // 0x81 0x7C is one two-byte character whose trail byte looks like a bar.
    char text4[] = "\x81\x7C|b\xB0\xA1|";
    ASSERT_EQ(SplitByBar(text4, fields, 5, &rest), 3);
    EXPECT_STREQ(fields[0], "\x81\x7C");
    EXPECT_STREQ(fields[1], "b\xB0\xA1");
    EXPECT_STREQ(fields[2], "");

    EXPECT_EQ(SplitByBar(nullptr, fields, 5, &rest), 0);
}

TEST(TextHelpers, SplitStringByComma) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // An empty piece is kept at the front or in the middle, but a closing comma adds none: "a,,b,"
    // gives three pieces, not four.
    const Case cases[] = {
        {"a,,b,", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"abc", {"abc"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list;
        EXPECT_EQ(SplitStringByComma(c.text, list), static_cast<int32_t>(c.pieces.size()));
        EXPECT_EQ(list, c.pieces) << c.text;
    }

    std::vector<std::string> list = {"kept"};
    EXPECT_EQ(SplitStringByComma("", list), 0) << "empty text leaves the list alone";
    // The result is the size of the whole list, not the number of pieces added: one kept entry
    // plus two new ones give 3.
    EXPECT_EQ(SplitStringByComma("x,y", list), 3) << "the list is not cleared";

    std::vector<TextItem> items;
    EXPECT_EQ(SplitStringToItems("p,q", items), 2);
    EXPECT_EQ(items[1].text, "q");
    // Kind and flag do not come from the text; the split itself fills in 5 and 0.
    EXPECT_EQ(items[1].kind, 5);
    EXPECT_EQ(items[1].flag, 0);
}

TEST(TextHelpers, StripQuotes) {
    // The result runs from the first quote to the last one, so inner quotes survive and the text
    // outside is dropped. With fewer than two quotes the input comes back as it is.
    EXPECT_EQ(StripQuotes("run \"a \"b\" c\" now"), "a \"b\" c");
    EXPECT_EQ(StripQuotes("one \" only"), "one \" only");
    EXPECT_EQ(StripQuotes("\"\""), "");
}

TEST(TextHelpers, NumbersFromText) {
    struct Case {
        const char* text;
        int32_t boolOrInt;
    };
    // Only the exact upper-case TRUE gives 1; other texts are read as a number. Leading blanks and
    // a sign are accepted, reading stops at the first character that is not a digit, no digits
    // give 0, and values out of range are clamped to the int32_t limits.
    const Case cases[] = {{"TRUE", 1},
                          {"FALSE", 0},
                          {"true", 0},
                          {"42abc", 42},
                          {"  -7", -7},
                          {"x9", 0},
                          {"", 0},
                          {"99999999999", INT32_MAX},
                          {"-99999999999", INT32_MIN}};
    for (const Case& c : cases) {
        EXPECT_EQ(ParseBoolOrInt(c.text), c.boolOrInt) << c.text;
    }
    EXPECT_EQ(TextToInt(nullptr), 0);
    EXPECT_EQ(CStringToInt("12"), 12);
    EXPECT_EQ(IntToText(-305), "-305");
    EXPECT_EQ(CopyCString("abc"), "abc");
}

TEST(TextHelpers, ParseRgbText) {
    struct Case {
        const char* text;
        uint32_t color;
    };
    // The first number lands in the lowest byte: 255, 128 and 1 give 0x01 << 16 | 0x80 << 8 |
    // 0xff. Runs of blanks and tabs count as one separator, and an empty text returns the default
    // passed as second argument.
    const Case cases[] = {
        {"255 128 1", 0x0180ff},
        {"200", 0xc8c8c8},    // no blank: the same number three times
        {"10 20", 0x14140a},  // the last number repeats
        {"10   20\t 30 ", 0x1e140a},
        {"256 257 511", 0xff0100},  // low 8 bits of each
        {"", 0x123456},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRgbText(c.text, 0x123456), c.color) << c.text;
    }
    // Only the low 24 bits are flipped, 0x00ff10 to 0xff00ef, and the top byte comes back as zero.
    EXPECT_EQ(InvertColor(0xff00ff10), 0x00ff00efu);
}

TEST(TextHelpers, WealthTitles) {
    struct Case {
        int32_t silver;
        const char* title;
    };
    // A title starts at its border value, as the pairs 99/100, 199/200 and 26214399/26214400 show.
    // The borders used are 100 times a power of two, for example 26214400 = 100 * 262144.
    const Case cases[] = {
        {-1, "负债"},
        {0, "待业"},
        {99, "待业"},
        {100, "临时工"},
        {199, "临时工"},
        {200, "合同工"},
        {6400, "经理"},
        {819199, "副董事长"},
        {13107200, "超级大富豪"},
        {26214399, "超级大富豪"},
        {26214400, "世界首富"},
        {INT32_MAX, "世界首富"},
        {INT32_MIN, "负债"},
    };
    for (const Case& c : cases) {
        char out[kWealthTitleSize];
        GetWealthTitle(c.silver, out);
        EXPECT_STREQ(out, c.title) << c.silver;
    }
}

TEST(NumberHelpers, Powers) {
    struct Case {
        int32_t n;
        int32_t log2;
        int32_t power;
    };
    // FloorLog2 rounds down (30 gives 4) and returns 0 for zero and negative input, where
    // PowerOfTwo returns 1. An exponent of 33 must give 0, not wrap round to 2.
    const Case cases[] = {{-5, 0, 1}, {0, 0, 1},   {1, 0, 2},           {2, 1, 4},
                          {3, 1, 8},  {8, 3, 256}, {30, 4, 1073741824}, {33, 5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FloorLog2(c.n), c.log2) << c.n;
        EXPECT_EQ(PowerOfTwo(c.n), c.power) << c.n;
    }
    // 2^31 does not fit a positive int32_t; its single bit is the sign bit.
    EXPECT_EQ(PowerOfTwo(31), INT32_MIN);
}

TEST(NumberHelpers, SortDescendingKeepsTheExchangeOrder) {
    // Equal keys are never exchanged, but a larger key moves an equal one
    // behind its twins: payload 1 ends after payload 3.
    int32_t keys[] = {5, 9, 5, 7, 5};
    int32_t payload[] = {1, 2, 3, 4, 5};
    // The payload comes first and the keys second. Trace: 9 changes places with the first 5, then
    // 7 with that same 5, which carries payload 1 from index 0 to 1 to 3. A stable sort would end
    // with 2, 4, 1, 3, 5 instead.
    SortDescendingWithPayload(payload, keys, 5);
    EXPECT_EQ(std::vector<int32_t>(keys, keys + 5), (std::vector<int32_t>{9, 7, 5, 5, 5}));
    EXPECT_EQ(std::vector<int32_t>(payload, payload + 5), (std::vector<int32_t>{2, 4, 3, 1, 5}));
    SortDescendingWithPayload(payload, keys, 0);
}

TEST(NumberHelpers, SortAscendingKeepsTheExchangeOrder) {
    // The mirror image: a smaller key moves an equal one behind its twins.
    int32_t keys[] = {5, 1, 5, 3, 5};
    int32_t payload[] = {1, 2, 3, 4, 5};
    // The 1 and then the 3 change places with the first 5, so payload 1 again ends at index 3.
    SortAscendingWithPayload(payload, keys, 5);
    EXPECT_EQ(std::vector<int32_t>(keys, keys + 5), (std::vector<int32_t>{1, 3, 5, 5, 5}));
    EXPECT_EQ(std::vector<int32_t>(payload, payload + 5), (std::vector<int32_t>{2, 4, 3, 1, 5}));
    SortAscendingWithPayload(payload, keys, 0);
}

TEST(TextHelpers, FormatTextCutKeepsWholeCharacters) {
    char out[8];
    struct {
        const char* argument;
        const char* expected;
    } cases[] = {
        {"abc", "<abc>"},
        {"abcdef", "<abcdef"},    // cut at 7 bytes
        {"abcde牌", "<abcde"},    // 牌 would be halved at byte 7
        {"abcd牌", "<abcd牌"},
    };
    for (const auto& c : cases) {
        // The limit counts text bytes without the terminator, hence 7 for a buffer of 8. The
        // returned length is that of the text kept, so it drops to 6 when half a character would
        // have been left over.
        size_t length = FormatTextCut(out, sizeof out - 1, "<%s>", c.argument);
        EXPECT_STREQ(out, c.expected) << c.argument;
        EXPECT_EQ(length, std::strlen(c.expected));
    }
}
