/*
 * Covers the path and file helpers: splitting paths by text alone, finding files beside the
 * program, creating folders level by level, reading and writing whole files, and the lobby paths
 * taken from an ini file. The path splitting needs no disk, while the other tests share a fixture
 * that points the program and system folders at a temporary directory. Paths with backslashes are
 * used throughout, and the results are checked through std::filesystem with forward slashes.
 */
#include "comm/FileUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comm/Log.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

using testing_support::TempDir;
namespace fs = std::filesystem;

TEST(PathParts, SplitsDriveFolderNameAndExtension) {
    struct Case {
        const char* path;
        uint32_t parts;
        const char* expected;
    };
    // The parts are bits that can be combined, and the pieces join without loss: the folder keeps
    // its last separator and the extension its dot. Only the last dot of the last component starts
    // an extension, so a.b.qor splits into a.b and .qor, while the dot in dir.d/name counts for
    // nothing.
    const Case cases[] = {
        {"C:\\games\\skin\\Back.PNG", kPathDrive | kPathDirectory, "C:\\games\\skin\\"},
        {"C:\\games\\skin\\Back.PNG", kPathName, "Back"},
        {"C:\\games\\skin\\Back.PNG", kPathName | kPathExtension, "Back.PNG"},
        {"/opt/game/skins/a.b.qor", kPathDirectory | kPathName, "/opt/game/skins/a.b"},
        {"/opt/game/skins/a.b.qor", kPathExtension, ".qor"},
        {"skins\\noext", kPathExtension, ""},
        {"dir.d/name", kPathExtension, ""},
        {"plain", kPathDrive | kPathDirectory, ""},
        // 0xB1 0x5C is one character: its trail byte is no separator.
        {"a\\\xB1\x5C.txt", kPathName, "\xB1\x5C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitPathParts(c.path, c.parts), c.expected) << c.path << " " << c.parts;
    }
    EXPECT_EQ(GetFileExtLower("x\\Y.PNG"), ".png");
    EXPECT_EQ(GetFileExtLower("noext"), "");
    EXPECT_EQ(GetFileTitle("sounds\\Win.WAV"), "Win");
    // Only the extension is lowered; the name keeps its case.
    EXPECT_EQ(GetFileNameWithExt("sounds\\Win.WAV"), "Win.wav");
}

// Gives each test a fresh directory that serves as both program folder and system folder, so files
// looked up through either are found in dir_.
class FileTest : public testing::Test {
protected:
    void SetUp() override {
        plat::SetProgramFolder(dir_.path());
        plat::SetSystemFolder(dir_.path());
    }
    // The folder settings are not part of the fixture object and would outlast it. They are reset
    // while dir_ still exists, since members are destroyed after TearDown.
    void TearDown() override {
        plat::SetProgramFolder("");
        plat::SetSystemFolder("");
    }
    TempDir dir_;
};

TEST_F(FileTest, ProgramFolderAndItsFiles) {
    EXPECT_EQ(GetModuleDirectory(), dir_.path() + "/");
    EXPECT_EQ(GetExeDirectory(), dir_.path() + "/");
    EXPECT_EQ(GetModuleFilePath("skins\\skin.ini"), dir_.path() + "/skins\\skin.ini");
    EXPECT_FALSE(ModuleFileExists("bass.dll"));
    dir_.Write("bass.dll", "x");
    EXPECT_TRUE(ModuleFileExists("bass.dll"));

    std::string file = dir_.File("bass.dll");
    EXPECT_TRUE(FileExists(file.c_str()));
    // The second argument chooses the kind: true accepts only a folder, the default only a file.
    // PathExists is used where a folder should pass without saying so.
    EXPECT_FALSE(FileExists(file.c_str(), true));
    EXPECT_TRUE(FileExists(dir_.path().c_str(), true));
    EXPECT_FALSE(FileExists(dir_.path().c_str()));
    EXPECT_TRUE(PathExists(dir_.path().c_str()));
    EXPECT_FALSE(PathExists(dir_.File("none").c_str()));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(FileTest, MakeDirectoryPath) {
    std::string base = dir_.path();
    std::string twoMissing = base + "\\Replay\\archive_20261221\\";
    // With false the call only asks: it returns 0 for a missing path and creates nothing. With
    // true it creates both missing levels, and the same question then gives 1.
    EXPECT_EQ(MakeDirectoryPath(twoMissing, false), 0);
    EXPECT_FALSE(fs::exists(base + "/Replay"));
    EXPECT_EQ(MakeDirectoryPath(twoMissing, true), 1);
    EXPECT_TRUE(fs::is_directory(base + "/Replay/archive_20261221"));
    EXPECT_EQ(MakeDirectoryPath(twoMissing, false), 1);

    // A run of separators counts as one, so no level with an empty name is attempted.
    EXPECT_EQ(MakeDirectoryPath(base + "\\\\doubled\\\\\\levels", true), 1);
    EXPECT_TRUE(fs::is_directory(base + "/doubled/levels"));

    EXPECT_EQ(MakeDirectoryPath("C:", true), 1) << "fewer than two levels";

    // A single level of a relative path is a folder like any other.
    fs::path previous = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before the result is
    // checked with an absolute path.
    fs::current_path(base);
    EXPECT_EQ(MakeDirectoryPath("Record\\", false), 0);
    EXPECT_EQ(MakeDirectoryPath("Record\\", true), 1);
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_directory(base + "/Record"));

    // A file in the way cannot become a folder.
    dir_.Write("blocker", "");
    EXPECT_EQ(MakeDirectoryPath(base + "/blocker/sub", true), 0);
}

TEST_F(FileTest, WholeFiles) {
    // The path enters Record and leaves it again, so that folder is created before the first
    // write. The file itself lands beside it.
    std::string path = dir_.path() + "\\Record\\..\\data.bin";
    fs::create_directory(dir_.File("Record"));
    // The length is given because the text holds a zero byte, which would otherwise end it after
    // one character. Reading back the same five bytes also shows that CR LF passes through
    // unchanged.
    const std::string bytes("a\0b\r\n", 5);
    EXPECT_EQ(WriteBufferToFile(path.c_str(), bytes.data(), 5), 1);
    EXPECT_EQ(dir_.Read("data.bin"), bytes);
    EXPECT_EQ(WriteBufferToFile(path.c_str(), "z", 1), 1) << "an existing file is replaced";
    EXPECT_EQ(dir_.Read("data.bin"), "z");

    uint32_t size = 99;
    auto block = ReadWholeFile(path.c_str(), size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(block[0], 'z');
    // The block is one byte longer than the reported size and ends in a zero, so text files can be
    // used as C strings. An empty file therefore still gives a block, and null means failure only.
    EXPECT_EQ(block[1], 0);

    dir_.Write("empty", "");
    block = ReadWholeFile(dir_.File("empty").c_str(), size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(block[0], 0) << "just the zero";

    std::string missing = dir_.File("missing.zorep");
    EXPECT_EQ(ReadWholeFile(missing.c_str(), size), nullptr);
    // A failed read sets the size to 0 rather than leaving the value of the read before it.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(ReadWholeFile("", size), nullptr);
    EXPECT_EQ(ReadWholeFile(dir_.path().c_str(), size), nullptr) << "a folder";
    EXPECT_EQ(WriteBufferToFile(dir_.File("no/such/folder/x").c_str(), "a", 1), 0);
}

TEST_F(FileTest, OpenFailureIsWrittenToTheGameLog) {
    uint32_t size = 0;
    std::string missing = dir_.File("gone.bin");
    ReadWholeFile(missing.c_str(), size);
    bool found = false;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        std::string name = entry.path().filename().string();
        // The middle of the log's name is not fixed here, so the file is sought by its start and
        // end.
        if (name.starts_with("Game") && name.ends_with(".log")) {
            found = dir_.Read(name).find("文件" + missing + " 打开失败!\r\n") != std::string::npos;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(FileTest, LobbyPathsComeFromKqrwIni) {
    EXPECT_EQ(GetLobbyExePath(), "");
    EXPECT_EQ(GetLobbyRootDir(), "");
    std::string ini = dir_.File("kqrw.ini");
    plat::IniWriteString("SYSTEM", "ExePath", "D:\\Lobby\\bin\\Hall.exe", ini);
    // The earlier calls found no ini file and gave empty text. The new value shows up at once, so
    // the path is read again on each call and not remembered.
    EXPECT_EQ(GetLobbyExePath(), "D:\\Lobby\\bin\\Hall.exe");
    EXPECT_EQ(GetLobbyRootDir(), "D:\\Lobby\\bin\\");
    EXPECT_EQ(GetAdvertDomainFile(), "D:\\Lobby\\bin\\Share\\advert\\domain.dat");

    plat::IniWriteString("SYSTEM", "ExePath", std::string(400, 'p').c_str(), ini);
    // A value that is too long is cut to 259 characters, not refused.
    EXPECT_EQ(GetLobbyExePath().size(), 259u);
}
