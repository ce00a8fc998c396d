// Paths, folders and whole files. Paths may be spelled the Windows way
// ("skins\skin.ini"): the parsers accept '\' and '/', the file functions
// normalise them. Folders this file hands out end in '/'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

enum : uint32_t {
    kPathDrive = 1,      // "C:" of a Windows path; none on this system
    kPathDirectory = 2,  // with its trailing separator
    kPathName = 4,
    kPathExtension = 8,  // with its dot
};
// The concatenation of the chosen parts, in the order drive, directory,
// name, extension.
std::string SplitPathParts(const char* path, uint32_t parts);

// The program's folder (settable for tests through plat::SetProgramFolder),
// with its trailing separator, and a name inside it.
std::string GetExeDirectory();
std::string GetModuleDirectory();
std::string GetModuleFilePath(const char* name);

std::string GetFileExtLower(const char* path);     // ".png"; "" without a dot
std::string GetFileTitle(const char* path);        // name without folder and extension
std::string GetFileNameWithExt(const char* path);  // name + extension in lower case

// [SYSTEM] "ExePath" of "kqrw.ini" in the system folder (at most 259 bytes),
// its folder with a trailing separator, and the lobby's advert allow-list.
std::string GetLobbyExePath();
std::string GetLobbyRootDir();
std::string GetAdvertDomainFile();

// With wantDirectory: whether a folder is there; without: whether a file
// (anything but a folder) is there.
bool FileExists(const char* path, bool wantDirectory = false);
bool PathExists(const char* path);
bool ModuleFileExists(const char* name);

// Checks every level of a folder path, creating the missing ones when
// create is set; a failed creation shows a message box. 1 when every level
// exists at the end, else 0.
int32_t MakeDirectoryPath(const std::string& path, bool create);

// The whole file in a block of size + 1 bytes ending in a zero; null (and a
// game-log line) when it cannot be opened or read.
std::unique_ptr<uint8_t[]> ReadWholeFile(const char* path, uint32_t& size);

// Creates or empties the file and writes the bytes; 1 on success.
int32_t WriteBufferToFile(const char* path, const void* bytes, uint32_t count);
