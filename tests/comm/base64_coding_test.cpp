/*
 * Checks the Base64 coder against fixed texts and by round trip. The helpers turn strings into
 * byte vectors and run the string form of Encode, which breaks long lines; EncodeBytes gives the
 * same characters without breaks. The tests compare whole outputs and return codes, where 1 means
 * success and 0 a refused text.
 */
#include "comm/Base64Coding.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A failed encode is recorded without stopping the test, so the caller still gets whatever text
// there is.
std::string Encoded(const std::vector<uint8_t>& bytes) {
    CBase64Coding coder;
    std::string text;
    EXPECT_EQ(coder.Encode(bytes, text), 1);
    return text;
}

TEST(Base64Coding, EncodesTheStandardVectors) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"abc", "YWJj"},
                 {"ab", "YWI="},
                 {"a", "YQ=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Encoded(Bytes(c.plain)), c.encoded) << c.plain;
        CBase64Coding coder;
        std::vector<uint8_t> raw;
        EXPECT_EQ(coder.EncodeBytes(Bytes(c.plain), raw), 1);
        EXPECT_EQ(std::string(raw.begin(), raw.end()), c.encoded);
        std::vector<uint8_t> back;
        EXPECT_EQ(coder.Decode(c.encoded, back), 1);
        EXPECT_EQ(back, Bytes(c.plain)) << c.encoded;
    }
}

// Three bytes give four characters, so 54 bytes fill a line of 72. With 53 bytes the line also has
// 72 characters, 71 letters and one pad, yet no break follows.
TEST(Base64Coding, BreaksLinesAfterFullGroupsOf72Characters) {
    const std::string line72(72, 'A');
    const struct {
        size_t bytes;
        std::string expected;
    } cases[] = {
        {53, std::string(70, 'A') + "A="},  // padded last group: no break
        {54, line72 + "\r\n"},
        {55, line72 + "\r\nAA=="},
        {108, line72 + "\r\n" + line72 + "\r\n"},
    };
    for (const auto& c : cases) {
        const std::string text = Encoded(std::vector<uint8_t>(c.bytes, 0));
        EXPECT_EQ(text, c.expected) << c.bytes << " bytes";
        CBase64Coding coder;
        std::vector<uint8_t> raw;
        coder.EncodeBytes(std::vector<uint8_t>(c.bytes, 0), raw);
        // Rounds up to whole groups: 55 bytes give (55 + 2) / 3 = 19 groups, or 76 characters.
        EXPECT_EQ(raw.size(), (c.bytes + 2) / 3 * 4) << "no breaks without lines";
    }
}

TEST(Base64Coding, DecodesAroundWhitespaceAndPadding) {
    const struct {
        const char* text;
        int result;
        const char* bytes;
    } cases[] = {
        {"YW Jj", 1, "abc"},  // blanks are skipped
        {"YW\r\n\tJj", 1, "abc"},
        {"YW*j", 0, ""},          // outside the alphabet empties the output
        {"YWJ", 0, ""},           // ends inside a group
        {"YQ==YWJj", 1, "a"},     // padding ends the text
        {"YWJj=YWJj", 1, "abc"},  // padding where a group begins
        {"Y=", 0, ""},            // padding as second character
        {"YWI=", 1, "ab"},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        CBase64Coding coder;
        // The output starts with one byte in it, so a failing or empty decode passes only if it
        // clears the vector.
        std::vector<uint8_t> out{'x'};
        EXPECT_EQ(coder.Decode(c.text, out), c.result) << c.text;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
        std::vector<uint8_t> again;
        EXPECT_EQ(coder.DecodeBytes(Bytes(c.text), again), c.result) << c.text;
    }
}

TEST(Base64Coding, RoundTripsEveryByteValueThroughLineBreaks) {
    std::vector<uint8_t> all;
    // 7 is odd, so 256 steps in a row pass through all 256 byte values. 1000 bytes make 18 full
    // lines and a rest of 28 bytes.
    for (int i = 0; i < 1000; ++i) {
        all.push_back(uint8_t(i * 7));
    }
    CBase64Coding coder;
    std::vector<uint8_t> back;
    ASSERT_EQ(coder.Decode(Encoded(all), back), 1);
    EXPECT_EQ(back, all);
}

}  // namespace
