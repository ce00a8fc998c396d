#include "platform/TextCodec.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(TextCodec, ConvertsBetweenGbkAndUtf8) {
    struct {
        std::string gbk;
        std::string utf8;
    } cases[] = {
        {"", ""},
        {"abc 123", "abc 123"},
        {"\xCB\xCE\xCC\xE5", "\xE5\xAE\x8B\xE4\xBD\x93"},      // 宋体
        {"A\xC8\xB7\xB6\xA8!", "A\xE7\xA1\xAE\xE5\xAE\x9A!"},  // A确定!
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
    }
}

TEST(TextCodec, BadBytesAreReplacedAndConversionGoesOn) {
    // A lone lead byte at the end, and a lead byte followed by a bad trail.
    EXPECT_EQ(GbkToUtf8("ab\xCB"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(GbkToUtf8("\x81\x20x"), "\xEF\xBF\xBD x");
    // A character GBK cannot hold (an emoji) and broken UTF-8.
    EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80"
                        "b"),
              "a?b");
    EXPECT_EQ(Utf8ToGbk("a\xE5\xAE"), "a?");
}

TEST(TextCodec, DecodesCodePointsOneCharacterAtATime) {
    std::string text = "A\xCB\xCE\xCC\xE5\xCB";
    EXPECT_EQ(GbkToUtf32(text), (std::u32string{U'A', U'宋', U'体', 0xFFFD}));
    char32_t cp = 0;
    std::string_view rest = text;
    EXPECT_EQ(DecodeGbkChar(rest, &cp), 1u);
    EXPECT_EQ(cp, U'A');
    rest.remove_prefix(1);
    EXPECT_EQ(DecodeGbkChar(rest, &cp), 2u);
    EXPECT_EQ(cp, U'宋');
    EXPECT_EQ(DecodeGbkChar("\xCB", &cp), 1u);  // lone lead byte: never reads past the end
    EXPECT_EQ(cp, 0xFFFDu);
    EXPECT_EQ(DecodeGbkChar("", &cp), 0u);
}

TEST(TextCodec, WholeCharacterPrefixNeverEndsInsideACharacter) {
    struct {
        std::string text;
        size_t limit;
        size_t expected;
    } cases[] = {
        {"abc", 10, 3},
        {"abc", 2, 2},
        {"a\xCB\xCE"
         "b",
         2, 1},  // the cut would halve 宋
        {"a\xCB\xCE"
         "b",
         3, 3},
        {"\xCB\xCE\xCC\xE5", 3, 2},
        {"ab\xCB", 10, 3},            // a lone lead byte at the end is one character
        {"\x81\x30\x81\x30x", 3, 0},  // a four-byte GB18030 sequence is not split
        {"\x81\x30\x81\x30x", 4, 4},
        {"", 5, 0},
        {"abc", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeCharacterPrefix(c.text, c.limit), c.expected) << c.text << " " << c.limit;
    }
}
