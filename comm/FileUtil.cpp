/*
 * Splits paths byte by byte, builds paths in the program's and the lobby's folders, and tests,
 * creates, reads and writes files. The path getters rest on one splitter, whose three offsets cut
 * a path into four parts that join back to the whole. The functions that test, make, read or write
 * normalise the path first, while the splitter works on the text as spelled. Failures are reported
 * through return values, in some cases with a log line or a message box as well.
 */
#include "comm/FileUtil.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "comm/Log.h"
#include "platform/Ini.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Positions that split a path: behind the drive, behind the last separator
// and at the extension's dot. Two-byte characters are stepped over, as their
// trail byte may look like a backslash.
struct PathSplit {
    size_t driveEnd = 0;
    size_t directoryEnd = 0;
    size_t extensionStart = 0;
};

// Makes one pass and keeps the last separator and the last dot behind it. For "C:\a.b\skin.ini" it
// gives driveEnd 2, directoryEnd 7 and extensionStart 11; the dot at 4 is dropped when the
// separator at 6 is met.
PathSplit Split(std::string_view path) {
    PathSplit split;
    if (path.size() >= 2 && path[1] == ':' && static_cast<uint8_t>(path[0]) < 0x80) {
        split.driveEnd = 2;
    }
    // Without a separator the directory part stays empty and the name begins right behind the
    // drive.
    split.directoryEnd = split.driveEnd;
    size_t dot = std::string_view::npos;
    for (size_t i = split.driveEnd; i < path.size(); ++i) {
        if (static_cast<uint8_t>(path[i]) >= 0x80) {
            ++i;
        } else if (IsSeparator(path[i])) {
            split.directoryEnd = i + 1;
            dot = std::string_view::npos;
        } else if (path[i] == '.') {
            dot = i;
        }
    }
    // Without a dot the extension is empty and starts at the end. A leading dot counts too, so
    // ".ini" is all extension with an empty name.
    split.extensionStart = dot == std::string_view::npos ? path.size() : dot;
    return split;
}

// Changes A to Z only and steps over two-byte characters: a trail byte may fall in that range, and
// altering it would make a different character.
std::string LowerAscii(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<uint8_t>(text[i]);
        if (byte >= 0x80) {
            ++i;
        } else if (byte >= 'A' && byte <= 'Z') {
            text[i] = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return text;
}

std::string LobbyIniPath() {
    return plat::JoinPath(plat::SystemFolder(), "kqrw.ini");
}

}  // namespace

std::string SplitPathParts(const char* path, uint32_t parts) {
    // A null path is treated as an empty one, so each part comes back empty.
    std::string_view text = path != nullptr ? path : "";
    PathSplit split = Split(text);
    std::string out;
    if (parts & kPathDrive) {
        out += text.substr(0, split.driveEnd);
    }
    if (parts & kPathDirectory) {
        out += text.substr(split.driveEnd, split.directoryEnd - split.driveEnd);
    }
    if (parts & kPathName) {
        out += text.substr(split.directoryEnd, split.extensionStart - split.directoryEnd);
    }
    if (parts & kPathExtension) {
        out += text.substr(split.extensionStart);
    }
    return out;
}

std::string GetExeDirectory() {
    return plat::ProgramFolder() + "/";
}

std::string GetModuleDirectory() {
    return GetExeDirectory();
}

std::string GetModuleFilePath(const char* name) {
    return GetModuleDirectory() + (name != nullptr ? name : "");
}

std::string GetFileExtLower(const char* path) {
    return LowerAscii(SplitPathParts(path, kPathExtension));
}

std::string GetFileTitle(const char* path) {
    return SplitPathParts(path, kPathName);
}

// Only the extension is lowered: "Skins\Skin.INI" gives "Skin.ini".
std::string GetFileNameWithExt(const char* path) {
    return GetFileTitle(path) + GetFileExtLower(path);
}

std::string GetLobbyExePath() {
    char path[260];
    plat::IniGetString("SYSTEM", "ExePath", "", path, sizeof path, LobbyIniPath());
    return path;
}

std::string GetLobbyRootDir() {
    std::string exePath = GetLobbyExePath();
    return SplitPathParts(exePath.c_str(), kPathDrive | kPathDirectory);
}

std::string GetAdvertDomainFile() {
    return GetLobbyRootDir() + "Share\\advert\\domain.dat";
}

bool FileExists(const char* path, bool wantDirectory) {
    if (path == nullptr || *path == '\0') {
        return false;
    }
    std::error_code error;
    // The error_code form reports failure without throwing. Links are followed, so a link to a
    // folder counts as a folder and a dangling link as absent.
    fs::file_status status = fs::status(plat::NormalizePath(path), error);
    if (error || !fs::exists(status)) {
        return false;
    }
    return fs::is_directory(status) == wantDirectory;
}

bool PathExists(const char* path) {
    return FileExists(path, false) || FileExists(path, true);
}

// A null name asks about the program's folder itself.
bool ModuleFileExists(const char* name) {
    return PathExists(GetModuleFilePath(name).c_str());
}

int32_t MakeDirectoryPath(const std::string& path, bool create) {
    // Doubled separators count as one; a trailing one makes no level.
    std::string normal = plat::NormalizePath(path);
    // Offsets at which each level's prefix ends: "a/b" gives 1 and 3, so the loop below tests "a"
    // and then "a/b", parents before children.
    std::vector<size_t> levelEnds;
    for (size_t i = 0; i < normal.size(); ++i) {
        if (normal[i] == '/') {
            levelEnds.push_back(i);
        }
    }
    // An empty text also gets one entry, which keeps levelEnds[0] below valid; it then passes as a
    // root and the result is 1.
    if (normal.empty() || normal.back() != '/') {
        levelEnds.push_back(normal.size());
    }
    // The first level is the root ("" before the first '/') or a drive and is
    // never tested; a relative path's first level is an ordinary folder, so a
    // single relative level is made like any other.
    std::string first = normal.substr(0, levelEnds[0]);
    bool firstIsRoot = first.empty() || first.back() == ':';
    for (size_t level = firstIsRoot ? 1 : 0; level < levelEnds.size(); ++level) {
        std::string partial = normal.substr(0, levelEnds[level]);
        std::error_code error;
        if (fs::is_directory(partial, error)) {
            continue;
        }
        if (!create) {
            return 0;
        }
        // create_directory also returns false when the folder already exists, for example because
        // another process made it since the test above, so the folder is tested again before
        // giving up. Levels made before a failure stay on disk.
        if (!fs::create_directory(partial, error) && !fs::is_directory(partial, error)) {
            plat::ShowFatalMessage("", "Build   Directory" + partial + "   Fail!");
            return 0;
        }
    }
    return 1;
}

std::unique_ptr<uint8_t[]> ReadWholeFile(const char* path, uint32_t& size) {
    // Cleared before the first exit, so a null result comes with size 0.
    size = 0;
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    FILE* file = std::fopen(plat::NormalizePath(path).c_str(), "rb");
    if (file == nullptr) {
        WriteGameLog("文件%s 打开失败!", path);
        return nullptr;
    }
    // A folder opens here but cannot be read; it fails as it would to open.
    std::unique_ptr<uint8_t[]> block;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
    }
    // A failed ftell gives -1 and is refused here. The strict upper bound keeps both the size and
    // the extra byte within 32 bits.
    if (length >= 0 && static_cast<unsigned long>(length) < UINT32_MAX &&
        std::fseek(file, 0, SEEK_SET) == 0) {
        auto count = static_cast<size_t>(length);
        // The extra byte holds the closing zero, which is not counted in size. An empty file thus
        // gives a non-null block with size 0, so failure must be told by the null pointer.
        block = std::make_unique<uint8_t[]>(count + 1);
        if (std::fread(block.get(), 1, count, file) == count) {
            block[count] = 0;
            size = static_cast<uint32_t>(count);
        } else {
            block.reset();
        }
    }
    std::fclose(file);
    if (block == nullptr) {
        WriteGameLog("文件%s 打开失败!", path);
    }
    return block;
}

// Opening with "wb" empties the file at once, so a later failure leaves it empty or partly
// written, with the old content gone. Null bytes are accepted when count is 0.
int32_t WriteBufferToFile(const char* path, const void* bytes, uint32_t count) {
    if (path == nullptr || *path == '\0' || (bytes == nullptr && count > 0)) {
        return 0;
    }
    FILE* file = std::fopen(plat::NormalizePath(path).c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    bool written = count == 0 || std::fwrite(bytes, 1, count, file) == count;
    // fclose flushes what is still buffered, so a full disk may show only here. It runs after a
    // failed write too, which releases the handle.
    bool closed = std::fclose(file) == 0;
    return written && closed ? 1 : 0;
}
