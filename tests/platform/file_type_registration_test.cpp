// The replay file type in the user's desktop: both entries written under the
// user's data folder, again only when their text changed.
#include "platform/FileTypeRegistration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"

namespace {

// The `struct` keyword is needed because the type and the function `stat` share one name. The
// zeroed result means that a path that can't be read gives inode 0.
struct stat Stat(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

TEST(FileTypeRegistration, WritesBothEntriesOnceAndAgainWhenChanged) {
    testing_support::TempDir dir;
    // RegisterFileType finds the data folder through this variable, so it must be set before the
    // first call. It belongs to the whole process, hence the unsetenv at the end.
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    plat::FileTypeSpec spec;
    spec.name = "digpit-zorep";
    spec.mimeType = "application/x-zorep";
    spec.extension = "zorep";
    spec.comment = "存盘文件";
    // The space in the path is deliberate: the Exec line has to quote the program, with %f outside
    // the quotes.
    spec.program = "/opt/dig pit/digpit";
    spec.icon = "/opt/icon.ico";
    ASSERT_TRUE(plat::RegisterFileType(spec));
    const std::string mime = dir.File("mime/packages/digpit-zorep.xml");
    const std::string desktop = dir.File("applications/digpit-zorep.desktop");
    const std::string mimeText = dir.Read("mime/packages/digpit-zorep.xml");
    EXPECT_NE(mimeText.find("<mime-type type=\"application/x-zorep\">"), std::string::npos);
    EXPECT_NE(mimeText.find("<glob pattern=\"*.zorep\"/>"), std::string::npos);
    // The comment is expected as UTF-8, spelled in bytes so that the check doesn't depend on how
    // this source encodes its literals.
    EXPECT_NE(mimeText.find("<comment>\xE5\xAD\x98\xE7\x9B\x98\xE6\x96\x87\xE4\xBB\xB6</comment>"),
              std::string::npos);
    const std::string desktopText = dir.Read("applications/digpit-zorep.desktop");
    EXPECT_NE(desktopText.find("Exec=\"/opt/dig pit/digpit\" %f\n"), std::string::npos);
    EXPECT_NE(desktopText.find("MimeType=application/x-zorep;\n"), std::string::npos);
    EXPECT_NE(desktopText.find("Icon=/opt/icon.ico\n"), std::string::npos);

    // The inode tells whether a file was replaced. An unchanged entry keeps its inode, and a
    // changed one gets a new file under the same name.
    const ino_t mimeInode = Stat(mime).st_ino;
    const ino_t desktopInode = Stat(desktop).st_ino;
    ASSERT_TRUE(plat::RegisterFileType(spec));
    EXPECT_EQ(Stat(mime).st_ino, mimeInode);
    EXPECT_EQ(Stat(desktop).st_ino, desktopInode);

    // The program stands only in the desktop entry, so the MIME file has to keep its inode.
    spec.program = "/usr/games/digpit";
    ASSERT_TRUE(plat::RegisterFileType(spec));
    EXPECT_EQ(Stat(mime).st_ino, mimeInode);
    EXPECT_NE(Stat(desktop).st_ino, desktopInode);
    EXPECT_NE(dir.Read("applications/digpit-zorep.desktop").find("Exec=\"/usr/games/digpit\" %f"),
              std::string::npos);
    unsetenv("XDG_DATA_HOME");
}

TEST(FileTypeRegistration, AnUnwritableFolderIsReported) {
    testing_support::TempDir dir;
    // A regular file takes the place of the data folder, so nothing can be created below it,
    // whatever rights the user running the test has.
    dir.Write("share", "a file where the folder would be");
    setenv("XDG_DATA_HOME", dir.File("share").c_str(), 1);
    plat::FileTypeSpec spec;
    spec.name = "x";
    spec.mimeType = "application/x-x";
    spec.extension = "x";
    spec.program = "/bin/true";
    EXPECT_FALSE(plat::RegisterFileType(spec));
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
