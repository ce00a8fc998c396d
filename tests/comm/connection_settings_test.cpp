/*
 * Tests the connection settings: a 20-character greeting and four 16-byte keys, held process-wide
 * and overridden from an ini file. The load tests write a file into a temporary directory, load it
 * and read the values back through the getters. A load applies wholly or not at all, and a refusal
 * names the faulty entry in its error text.
 */
#include "comm/ConnectionSettings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/TempDir.h"

namespace {

class ConnectionSettingsTest : public testing::Test {
protected:
    // Loaded values outlive the fixture, so without this reset they would leak into the next test.
    void TearDown() override { ResetConnectionSettings(); }
    // Calls overwrite the same file, so load one body before writing the next.
    std::string Ini(const std::string& body) {
        dir_.Write("game.ini", body);
        return dir_.File("game.ini");
    }
    testing_support::TempDir dir_;
};

TEST_F(ConnectionSettingsTest, BuiltInDefaults) {
    EXPECT_EQ(GetConnectGreetingLength(), 20);
    EXPECT_EQ(std::strlen(GetConnectGreeting()), 20u);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(GetPackKey(i), nullptr);
    }
    EXPECT_NE(std::memcmp(GetPackKey(0), GetPackKey(2), 16), 0);
    EXPECT_EQ(GetPackKey(-1), nullptr);
    EXPECT_EQ(GetPackKey(4), nullptr);
}

TEST_F(ConnectionSettingsTest, FileOverridesWhatItNames) {
    const uint8_t* key2 = GetPackKey(2);
    uint8_t before0[16];
    // Copied, because the getter's storage stays in place and an old pointer would only be
    // compared with itself.
    std::memcpy(before0, GetPackKey(0), 16);
    std::string error;
    ASSERT_TRUE(LoadConnectionSettings(Ini("[Connection]\r\nGreeting=ABCDEFGHIJ0123456789\r\n"
                                           "PackKey2=000102030405060708090A0B0c0d0e0f\r\n"),
                                       &error))
        << error;
    EXPECT_STREQ(GetConnectGreeting(), "ABCDEFGHIJ0123456789");
    EXPECT_EQ(GetPackKey(2), key2) << "the storage stays put";
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(GetPackKey(2)[i], i);
    }
    EXPECT_EQ(std::memcmp(GetPackKey(0), before0, 16), 0) << "a missing key keeps its value";
    // A file that does not exist counts as success.
    EXPECT_TRUE(LoadConnectionSettings(dir_.File("absent.ini"), &error));
}

TEST_F(ConnectionSettingsTest, MalformedValuesAreRefusedWholeWithoutShowingThem) {
    const struct {
        const char* ini;
        const char* named;
    } cases[] = {
        {"[Connection]\nGreeting=short\n", "Greeting"},
        {"[Connection]\nGreeting=ABCDEFGHIJ01234567890\n", "Greeting"},
        {"[Connection]\nGreeting=\n", "Greeting"},
        {"[Connection]\nPackKey1=00112233445566778899aabbccddeeff00\n", "PackKey1"},
        {"[Connection]\nPackKey3=00112233445566778899aabbccddeexx\n", "PackKey3"},
        {"[Connection]\nGreeting=ABCDEFGHIJ0123456789\nPackKey0=zz\n", "PackKey0"},
    };
    const std::string greeting = GetConnectGreeting();
    // The lengths refused are 5, 21 and 0 characters and 34 hex digits. The last case puts a valid
    // greeting before a bad key, and that greeting must not stick.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadConnectionSettings(Ini(c.ini), &error)) << c.ini;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(error.find("zz"), std::string::npos) << "the value is not shown";
        EXPECT_EQ(GetConnectGreeting(), greeting) << "nothing of the file applies";
    }
}

}  // namespace
