/*
 * Checks the file layer against real files in a temporary folder: resolving GBK, backslashed or
 * wrongly cased paths to UTF-8 names on disk, listing a folder with names turned back to GBK, and
 * reading at given positions. The case tests need a file system that keeps Card.PNG and card.png
 * apart.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/NativePath.h"
#include "platform/ReadOnlyFile.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

TEST(NativePathTest, GbkNamesMeetUtf8FilesAndCaseFoldsOnlyWhenNeeded) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("Skins"));
    dir.Write("Skins/\xE7\x89\x8C.png", "u");  // "牌" in UTF-8
    dir.Write("Skins/Card.PNG", "upper");
    dir.Write("Skins/card.png", "lower");
    EXPECT_EQ(plat::ResolveNativePath(dir.path() + "\\Skins\\\xC5\xC6.png"),
              dir.File("Skins/\xE7\x89\x8C.png"));
    // Matching goes part by part: "skins" has to be folded to "Skins", yet "card.png" still
    // matches exactly.
    EXPECT_EQ(plat::ResolveNativePath(dir.path() + "/skins/card.png"), dir.File("Skins/card.png"))
        << "an exact match wins over a folded one";
    // 'C' (0x43) sorts before 'c' (0x63), so Card.PNG is chosen.
    EXPECT_EQ(plat::ResolveNativePath(dir.path() + "/SKINS/CARD.png"), dir.File("Skins/Card.PNG"))
        << "of two folded matches the first in byte order";
    // A path that matches nothing comes back as it was given.
    EXPECT_EQ(plat::ResolveNativePath(dir.path() + "/none/x.png"), dir.path() + "/none/x.png");
}

TEST(NativePathTest, FolderListingGivesPlainFilesWithGbkNames) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    dir.Write("b.txt", "");
    dir.Write("\xE7\x89\x8C.png", "");
    const std::vector<plat::FolderFile> files = plat::ListFolderFiles(dir.path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].gbkName, "b.txt");
    EXPECT_EQ(files[1].gbkName, "\xC5\xC6.png");
    EXPECT_TRUE(plat::ListFolderFiles(dir.File("missing")).empty());
}

TEST(NativePathTest, ReadOnlyFileReadsByPositionAndRefusesShortReads) {
    TempDir dir;
    dir.Write("f.bin", "0123456789");
    const auto file = plat::ReadOnlyFile::Open(dir.File("f.bin"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 10);
    char buf[4] = {};
    EXPECT_TRUE(file->ReadAt(6, buf, 4));
    EXPECT_EQ(std::string(buf, 4), "6789");
    // Only two bytes remain after position 8, so a read of four fails instead of returning part.
    EXPECT_FALSE(file->ReadAt(8, buf, 4));
    EXPECT_EQ(plat::ReadOnlyFile::Open(dir.File("none")), nullptr);
    EXPECT_EQ(plat::ReadOnlyFile::Open(dir.path()), nullptr) << "a folder is not a file";
}

}  // namespace
