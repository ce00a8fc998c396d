/*
 * Checks CFileVersionInfo on the running program, whose version is known from
 * plat::GetProgramVersion, and on files that carry none. Create loads the record of one file and
 * returns 1 or 0, and the getters then answer from what it loaded. The translation search is
 * tested on a table in memory, and a last test looks at the Windows version word.
 */
#include "comm/FileVersionInfo.h"
#include "comm/SystemUtil.h"

#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "platform/Version.h"
#include "support/TempDir.h"

TEST(FileVersionInfo, TheProgramCarriesTheBuildsVersion) {
    CFileVersionInfo info;
    ASSERT_EQ(info.Create(plat::ProgramPath().c_str()), 1);
    plat::ProgramVersion version = plat::GetProgramVersion();
    // Parts count up from the least significant: 3 is major and 0 is build. An index out of range,
    // such as 7, gives 0.
    EXPECT_EQ(info.GetFileVersionPart(3), version.major);
    EXPECT_EQ(info.GetFileVersionPart(2), version.minor);
    EXPECT_EQ(info.GetFileVersionPart(1), version.patch);
    EXPECT_EQ(info.GetFileVersionPart(0), version.build);
    EXPECT_EQ(info.GetFileVersionPart(7), 0);
    EXPECT_EQ(info.GetFixedInfo().signature, 0xFEEF04BDu);
    EXPECT_EQ(info.GetText(CFileVersionInfo::kFileVersion),
              std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                  std::to_string(version.patch) + "." + std::to_string(version.build));
}

TEST(FileVersionInfo, OtherFilesHaveNoRecord) {
    testing_support::TempDir dir;
    dir.Write("other.exe", "MZ");
    CFileVersionInfo info;
    // Loading a good record first shows that the failed Create after it also clears the old
    // version and text.
    info.Create(plat::ProgramPath().c_str());
    EXPECT_EQ(info.Create(dir.File("other.exe").c_str()), 0);
    EXPECT_EQ(info.GetFileVersionPart(3), 0);
    EXPECT_EQ(info.GetText(CFileVersionInfo::kFileVersion), "");
    EXPECT_EQ(info.Create(dir.File("missing").c_str()), 0);
}

TEST(FileVersionInfo, FindTranslation) {
    // Entries: US English / Unicode, Simplified Chinese / GBK.
    const uint16_t table[] = {0x0409, 1200, 0x0804, 936};
    struct Case {
        uint16_t language;
        bool allowPrimary;
        int32_t found;
        uint32_t entry;
    };
    // An entry packs the language into the low 16 bits and the code page into the high 16. The
    // primary language is the low 10 bits, so 0x0804 has primary language 4, and 0x0004 finds it
    // only when allowPrimary is set.
    const Case cases[] = {
        {0x0804, false, 1, 0x0804u | 936u << 16}, {0x0004, false, 0, 0},
        {0x0004, true, 1, 0x0804u | 936u << 16},  // primary language Chinese
        {0x0009, true, 1, 0x0409u | 1200u << 16}, {0x0007, true, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t entry = 0;
        // The table's size is given in bytes, 8 here, not in entries.
        EXPECT_EQ(CFileVersionInfo::FindTranslation(table, sizeof table, c.language, entry,
                                                    c.allowPrimary),
                  c.found)
            << c.language;
        EXPECT_EQ(entry, c.entry) << c.language;
    }
}

TEST(SystemUtil, VersionWordReportsAnNtWorkstation) {
    uint32_t word = 0;
    EXPECT_EQ(GetWindowsVersionFlags(word), 1);
    EXPECT_GE(word, 16u) << "sockets can report their connect time";
    EXPECT_TRUE(word & 0x10000);
}
