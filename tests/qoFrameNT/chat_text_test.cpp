/*
 * Checks the chat text helpers against small tables of input and expected output: cutting by bytes
 * without splitting a two-byte character, and putting # before markup so that it shows as plain
 * text.
 */
#include "qoFrameNT/ChatText.h"

#include <gtest/gtest.h>

namespace {

TEST(ChatTextTest, CutsAtCharacterBoundaries) {
    struct Case {
        std::string text;
        size_t limit;
        std::string cut;
    } cases[] = {
        {"abcdef", 4, "abcd"},
        {"ab牌桌", 3, "ab"},  // the cut would halve 牌
        {"ab牌桌", 4, "ab牌"},
        {"牌桌", 60, "牌桌"},
        {"ab\xb5", 3, "ab\xb5"},  // a lone lead byte at the end counts as one
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutGbkText(c.text, c.limit), c.cut) << c.text << " " << c.limit;
    }
    const std::string hundred = std::string(59, 'a') + "牌" + std::string(39, 'b');
    // The character would take bytes 60 and 61. As only its first half fits, both bytes are left
    // out and 59 remain.
    EXPECT_EQ(CutGbkText(hundred, 60).size(), 59u) << "59 ASCII bytes, then a character";
}

// A tag is escaped at both of its brackets, while colour tags and text that already has its # pass
// unchanged.
TEST(ChatTextTest, PlantedLinksShowAsText) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"<e=l>C:\\Windows\\<>", "#<e=l#>C:\\Windows\\<>"},
        {"<url=l>x<>", "#<url=l#>x<>"},
        {"<url=http://a.example/>go", "#<url=http://a.example/#>go"},
        {"<URL_TEXT=C:\\,temp>", "#<URL_TEXT=C:\\,temp#>"},
        {"<c=255,url_btn=a>b", "#<c=255,url_btn=a#>b"},
        {"<c=255>red<>", "<c=255>red<>"},  // colours stay
        {"#打牌 hi", "#打牌 hi"},          // faces stay
        {"#<e=l>", "#<e=l>"},              // already escaped
        {"a<b", "a#<b"},                   // an open tag would eat what follows
        {"牌<e=l>", "牌#<e=l#>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NeutralisePlantedLinks(c.text), c.shown) << c.text;
    }
}

TEST(ChatTextTest, EscapesMarkupInNames) {
    // Stricter than NeutralisePlantedLinks: colour tags are escaped too, and a # is doubled.
    EXPECT_EQ(EscapeChatMarkup("<c=255>x#"), "#<c=255#>x##");
    EXPECT_EQ(EscapeChatMarkup("牌\xb5"), "牌") << "a lead byte without its trail is dropped";
}

}  // namespace
