/*
 * Checks which folders and addresses are handed to the program that opens them. The fixture puts a
 * script in that program's place, and each test compares the script's record with the one call
 * that should have got through.
 */
#include "platform/WebBrowser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/TempDir.h"

namespace {

// The opener is a script that writes its arguments down.
class WebBrowserTest : public testing::Test {
protected:
    void SetUp() override {
        // Each run adds a line with the argument count and the first argument. A path with a space
        // that was split into two words would read "2|" and not "1|".
        dir.Write("opener.sh", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" +
                                   dir.File("opened.txt") + "\"\n");
        chmod(dir.File("opener.sh").c_str(), 0700);
        plat::SetBrowserOpener(dir.File("opener.sh"));
    }
    void TearDown() override { plat::SetBrowserOpener(""); }
    testing_support::TempDir dir;
};

TEST_F(WebBrowserTest, FoldersOpenAsOneArgumentOnlyWhenTheyExist) {
    const std::string folder = dir.File("temp dir");
    std::filesystem::create_directories(folder);
    dir.Write("a file", "x");
    EXPECT_FALSE(plat::OpenFolder("relative/path"));
    EXPECT_FALSE(plat::OpenFolder("-rf"));
    EXPECT_FALSE(plat::OpenFolder(dir.File("missing")));
    EXPECT_FALSE(plat::OpenFolder(dir.File("a file"))) << "a file is no folder";
    EXPECT_FALSE(plat::OpenFolder(folder + "\n"));
    EXPECT_TRUE(plat::OpenFolder(folder));
    // A single line also shows that none of the five refused calls started the opener.
    EXPECT_EQ(dir.Read("opened.txt"), "1|" + folder + "\n");
}

TEST_F(WebBrowserTest, OnlyWebPagesOpenInTheBrowser) {
    EXPECT_FALSE(plat::OpenInBrowser("/etc/passwd"));
    EXPECT_FALSE(plat::OpenInBrowser("file:///etc/passwd"));
    EXPECT_TRUE(plat::OpenInBrowser("https://web.example/a"));
    EXPECT_EQ(dir.Read("opened.txt"), "1|https://web.example/a\n");
}

}  // namespace
