/*
 * Checks how a machine gets its identity: from the digits of its network adapters, else from the
 * UniqueID entry of kqrw.ini, else from a new random one that is then stored there. The fixture
 * points the system folder at a temporary one, and its tests pass the adapters in, so the host's
 * hardware has no part in them.
 */
#include "comm/MachineId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "comm/RandomId.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

using testing_support::TempDir;

namespace {

class MachineIdTest : public testing::Test {
protected:
    void SetUp() override { plat::SetSystemFolder(dir_.path()); }
    void TearDown() override { plat::SetSystemFolder(""); }
    std::string Stored() const {
        return plat::IniReadText("SYSTEM", "UniqueID", "", dir_.File("kqrw.ini"));
    }
    TempDir dir_;
};

const plat::HardwareAddress kFirst = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
const plat::HardwareAddress kSecond = {0xf0, 0xde, 0xf1, 0x00, 0x00, 0x01};

}  // namespace

TEST_F(MachineIdTest, AdaptersGiveTheirDigitsZeroPaddedTo31) {
    struct Case {
        std::vector<plat::HardwareAddress> adapters;
        const char* id;
    };
    // Each address gives 12 digits. One leaves 19 zeros, two leave 7, and five would give 60, so
    // the third ends after 7 digits: 31 digits and the closing zero fill the 32 bytes.
    const Case cases[] = {
        {{kFirst}, "001a2b3c4d5e0000000000000000000"},
        {{kFirst, kSecond}, "001a2b3c4d5ef0def10000010000000"},
        {{kFirst, kSecond, kFirst, kSecond, kFirst}, "001a2b3c4d5ef0def1000001001a2b3"},
    };
    for (const Case& c : cases) {
        char id[32];
        GetMachineIdFrom(c.adapters, id);
        EXPECT_STREQ(id, c.id);
    }
    EXPECT_EQ(Stored(), "") << "nothing is stored when an adapter answers";
}

TEST_F(MachineIdTest, WithoutAdaptersTheStoredIdentityServes) {
    plat::IniWriteString("SYSTEM", "UniqueID", "  stored-id  ", dir_.File("kqrw.ini"));
    char id[32];
    GetMachineIdFrom({}, id);
    EXPECT_STREQ(id, "stored-id");

    // Blanks around the stored text were cut above; here 40 characters are cut to the 31 that fit
    // before the closing zero.
    plat::IniWriteString("SYSTEM", "UniqueID", std::string(40, 'k').c_str(), dir_.File("kqrw.ini"));
    GetMachineIdFrom({}, id);
    EXPECT_EQ(std::string(id), std::string(31, 'k'));
}

TEST_F(MachineIdTest, ANewRandomIdentityIsStoredAndKept) {
    char id[32];
    GetMachineIdFrom({}, id);
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{30}"))) << id;
    EXPECT_EQ(Stored(), id);
    // Thirty zeros would pass the pattern too.
    EXPECT_NE(std::string(id), std::string(30, '0'));

    char again[32];
    GetMachineIdFrom({}, again);
    EXPECT_STREQ(again, id);
}

TEST_F(MachineIdTest, AMissingSystemFolderIsMadeForTheStoredIdentity) {
    // Neither folder level exists yet, so storing must create both.
    plat::SetSystemFolder(dir_.File("config/digpit"));
    char id[32];
    GetMachineIdFrom({}, id);
    EXPECT_EQ(plat::IniReadText("SYSTEM", "UniqueID", "", dir_.File("config/digpit/kqrw.ini")), id);
}

TEST(MachineId, TheRealMachineGivesAnIdentity) {
    TempDir dir;
    plat::SetSystemFolder(dir.path());
    char id[32];
    GetMachineId(id);
    // Adapters give 31 digits and a random identity 30; which one comes depends on the host.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{30,31}"))) << id;
    plat::SetSystemFolder("");
}

TEST(RandomId, OnlyAnEmptyTextGetsAnIdentity) {
    // Blanks count as text, so nothing is made and 0 is returned.
    char blanks[31] = "  ";
    EXPECT_EQ(MakeRandomIdIfEmpty(blanks), 0);
    EXPECT_STREQ(blanks, "  ");

    char first[31] = "";
    char second[31] = "";
    EXPECT_EQ(MakeRandomIdIfEmpty(first), 1);
    EXPECT_EQ(MakeRandomIdIfEmpty(second), 1);
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{30}"))) << first;
    EXPECT_STRNE(first, second);

    uint8_t bytes[40] = {};
    EXPECT_EQ(FillRandomBytes(bytes, sizeof bytes), 1);
    EXPECT_NE(std::string(reinterpret_cast<char*>(bytes), 40), std::string(40, '\0'));
}
