/*
 * Writes small INI files into a temporary folder and reads them back through calls that follow the
 * rules of the Windows profile functions: names without regard to case, a default for what is
 * missing, name lists separated by zero bytes, and deletion by a null argument. The write tests
 * compare the bytes of the file, since comments, spelling and line order must survive a change.
 * Text is handled as bytes, with care for GBK characters whose second byte looks like a letter.
 */
#include "platform/Ini.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

using namespace plat;
using testing_support::TempDir;

namespace {

std::string Get(const char* section, const char* key, const char* def, const std::string& path,
                uint32_t size = 256) {
    // Filled with X so that the check below proves the terminator was written and was not there
    // before. The count leaves the terminator out and is at most size - 1, so buffer[n] stays
    // inside.
    std::string buffer(size, 'X');
    uint32_t n = IniGetString(section, key, def, buffer.data(), size, path);
    EXPECT_EQ(buffer[n], '\0');
    return buffer.substr(0, n);
}

}  // namespace

TEST(Ini, ReadsAWindowsStyleFileAsTheProgramExpects) {
    TempDir dir;
    dir.Write("game.ini",
              "; comment line\r\n"
              "[GameSet]\r\n"
              "  Sound = 1  \r\n"
              "Name=\"quoted value\"\r\n"
              "Empty=\r\n"
              "\r\n"
              "[Test]\r\n"
              "IsMatch=0x1F\r\n"
              "Neg = -42abc\r\n"
              "NoDigits=abc\r\n"
              "设置=中文值\r\n");
    std::string path = dir.File("game.ini");

    EXPECT_EQ(Get("GAMESET", "sound", "d", path), "1");  // names ignore case, blanks trimmed
    EXPECT_EQ(Get("gameset", "Name", "d", path), "quoted value");
    EXPECT_EQ(Get("GameSet", "Empty", "d", path), "");  // present but empty: not the default
    EXPECT_EQ(Get("GameSet", "Missing", "dflt  ", path), "dflt");  // default loses trailing blanks
    // A null default counts as an empty one.
    EXPECT_EQ(Get("NoSection", "Sound", nullptr, path), "");
    EXPECT_EQ(Get("Test", "设置", "", path), "中文值");

    struct IntCase {
        const char* key;
        int32_t def;
        int32_t expected;
    } cases[] = {
        {"IsMatch", 7, 31},
        {"Neg", 7, -42},
        {"NoDigits", 7, 0},
        {"Missing", 7, 7},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(IniGetInt("Test", c.key, c.def, path), c.expected) << c.key;
    }
    // For numbers an empty value does yield the default, although as a string the same key reads
    // as "".
    EXPECT_EQ(IniGetInt("GameSet", "Empty", 5, path), 5);
    EXPECT_EQ(IniGetInt("GameSet", "Sound", 5, dir.File("absent.ini")), 5);
}

TEST(Ini, TruncatesValuesAndNameListsToTheBuffer) {
    TempDir dir;
    dir.Write("a.ini", "[S]\nKey=0123456789\nK2=x\n[T]\n");
    std::string path = dir.File("a.ini");
    EXPECT_EQ(Get("S", "Key", "", path, 5), "0123");  // size - 1 bytes

    char list[64];
    // Without a section the names of all sections are listed, each followed by a zero byte, with
    // one more at the end. The count leaves out only that last one: "S", "T" and their terminators
    // make 4, so n + 1 = 5 bytes are compared.
    uint32_t n = IniGetString(nullptr, nullptr, "", list, sizeof(list), path);
    EXPECT_EQ(std::string(list, n + 1), std::string("S\0T\0\0", 5));
    // With a section but no key, its key names are listed: 4 + 3 = 7 bytes counted and 8 compared.
    n = IniGetString("S", nullptr, "", list, sizeof(list), path);
    EXPECT_EQ(std::string(list, n + 1), std::string("Key\0K2\0\0", 8));
    n = IniGetString("S", nullptr, "", list, 5, path);  // "Key\0K2\0\0" does not fit
    // A list that is cut returns size - 2, here 5 - 2 = 3, because two zero bytes must still close
    // it.
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(std::string(list, 5), std::string("Key\0\0", 5));
}

TEST(Ini, OverLongValueIsReadWhole) {
    TempDir dir;
    std::string longValue(5000, 'v');
    dir.Write("long.ini", "[S]\nK=" + longValue + "\n");
    EXPECT_EQ(Get("S", "K", "", dir.File("long.ini"), 6000), longValue);
    // IniReadText takes no buffer size, so it must cope with any length by itself.
    EXPECT_EQ(IniReadText("S", "K", "", dir.File("long.ini")), longValue);
}

TEST(Ini, WriteReadEnumerateAndDeleteRoundTrip) {
    TempDir dir;
    std::string path = dir.File("new.ini");  // does not exist yet
    ASSERT_TRUE(IniWriteString("SYSTEM", "UniqueID", "abc", path));
    ASSERT_TRUE(IniWriteString("system", "ExePath", "C:\\lobby\\hall.exe", path));
    ASSERT_TRUE(IniWriteString("Other", "A", "1", path));
    ASSERT_TRUE(IniWriteString("SYSTEM", "uniqueid", "def", path));  // replaces, keeps spelling

    // Lines end in CR LF, and a new section is set off by a blank line. "uniqueid" changed the
    // value of the existing key without adding a second one.
    EXPECT_EQ(dir.Read("new.ini"),
              "[SYSTEM]\r\nUniqueID=def\r\nExePath=C:\\lobby\\hall.exe\r\n\r\n[Other]\r\nA=1\r\n");
    EXPECT_EQ(IniSectionNames(path), (std::vector<std::string>{"SYSTEM", "Other"}));
    EXPECT_EQ(IniKeyNames("system", path), (std::vector<std::string>{"UniqueID", "ExePath"}));

    ASSERT_TRUE(IniWriteString("SYSTEM", "UniqueID", nullptr, path));  // delete a key
    EXPECT_EQ(IniReadText("SYSTEM", "UniqueID", "gone", path), "gone");
    ASSERT_TRUE(IniWriteString("SYSTEM", nullptr, nullptr, path));  // delete a section
    EXPECT_EQ(IniSectionNames(path), (std::vector<std::string>{"Other"}));
    EXPECT_EQ(IniReadText("Other", "A", "", path), "1");
}

TEST(Ini, KeepsCommentsAndOtherLinesAndAddsKeysAtTheSectionsEnd) {
    TempDir dir;
    dir.Write("c.ini", "; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    std::string path = dir.File("c.ini");
    ASSERT_TRUE(IniWriteString("A", "z", "3", path));
    // The new key goes after the last key of its section and before the blank line, so the gap
    // between the sections stays.
    EXPECT_EQ(dir.Read("c.ini"), "; keep me\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
}

TEST(Ini, GbkTrailBytesAreNotCaseFolded) {
    TempDir dir;
    // 0x81 0x41 and 0x81 0x61 are two different GBK characters.
    dir.Write("g.ini", "[S]\n\x81\x41=upper\n");
    std::string path = dir.File("g.ini");
    // The second bytes are the codes of 'A' and 'a'. Folding byte by byte would turn one character
    // into the other and find the key under the wrong name.
    EXPECT_EQ(IniReadText("S", "\x81\x41", "none", path), "upper");
    EXPECT_EQ(IniReadText("S", "\x81\x61", "none", path), "none");
}

TEST(Ini, FailsWithoutASectionOrAWritableFolder) {
    TempDir dir;
    EXPECT_FALSE(IniWriteString(nullptr, "k", "v", dir.File("x.ini")));
    // Writing creates a missing file, as an earlier test shows, but not missing folders.
    EXPECT_FALSE(IniWriteString("S", "k", "v", dir.File("no/such/folder/x.ini")));
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(IniGetString("S", "k", "default", out, 0, dir.File("x.ini")), 0u);
    EXPECT_EQ(out[0], 'x');  // a zero-size buffer is not touched
}
