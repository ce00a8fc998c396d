/*
 * Checks path normalising and joining, and the program, system, temporary and lobby folders, which
 * can be overridden. Overrides outlast the call that sets them, so tests here clear them.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Paths, NormalisesBackslashPaths) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"skins\\skin.ini", "skins/skin.ini"},
        {"a\\\\b//c", "a/b/c"},
        {"/tmp/x", "/tmp/x"},
        {"", ""},
        // The second byte of a GBK character may be 0x5C; it stays.
        {"\xD6\x5C\\x", "\xD6\x5C/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizePath(c.in), c.out) << c.in;
    }
    // Separators at the joint merge into one, though both sides bring their own.
    EXPECT_EQ(JoinPath("/opt/game/", "\\Record\\a.txt"), "/opt/game/Record/a.txt");
    EXPECT_EQ(JoinPath("", "x\\y"), "x/y");
}

TEST(Paths, ProgramFolderHoldsTheRunningProgram) {
    SetProgramFolder("");
    std::string folder = ProgramFolder();
    EXPECT_EQ(ProgramPath(), folder + "/" + ProgramFileName());
    // This holds only when the test is built into a program of this name.
    EXPECT_EQ(ProgramFileName(), "platform_paths_test");
}

TEST(Paths, FoldersCanBePointedElsewhere) {
    SetSystemFolder("/tmp/sys\\folder\\");
    SetTempFolder("/tmp/t");
    SetLobbyFolder("/tmp/lobby/");
    SetProgramFolder("/tmp/prog");
    EXPECT_EQ(SystemFolder(), "/tmp/sys/folder");
    EXPECT_EQ(TempFolder(), "/tmp/t");
    EXPECT_EQ(LobbyFolder(), "/tmp/lobby");
    EXPECT_EQ(ProgramFolder(), "/tmp/prog");
    SetSystemFolder("");
    SetTempFolder("");
    SetLobbyFolder("");
    SetProgramFolder("");
    // The default folder depends on the machine, so the check is only that the override is gone.
    EXPECT_NE(SystemFolder(), "/tmp/sys/folder");
    EXPECT_FALSE(TempFolder().empty());
}
