/*
 * Maps GBK path names to entries on a case-sensitive disk. ResolveNativePath converts the path
 * and, when nothing is there, walks it component by component, asking FindEntry only where the
 * exact spelling is missing. ListFolderFiles resolves its folder the same way and converts the
 * names it finds back to GBK.
 */
#include "platform/NativePath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Paths.h"
#include "platform/TextCodec.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Names of different length compare unequal. Bytes outside A to Z are compared as they are, so
// accented UTF-8 letters keep their case.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// The entry of `folder` whose name matches `name` without regard to case;
// of several, the first in byte order, so the choice does not depend on the
// order the folder lists them in.
bool FindEntry(const fs::path& folder, const std::string& name, fs::path& found) {
    std::error_code error;
    // A relative path starts with an empty `folder`, which cannot be listed. "." stands in for the
    // listing only, so `found` gets no "./" prefix.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
    if (error) {
        return false;
    }
    std::string best;
    for (const fs::directory_entry& entry : it) {
        const std::string entryName = entry.path().filename().string();
        // With "Card.png" and "card.PNG" on disk, "CARD.PNG" finds "Card.png", as 'C' sorts before
        // 'c'.
        if (EqualIgnoringAsciiCase(entryName, name) && (best.empty() || entryName < best)) {
            best = entryName;
        }
    }
    if (best.empty()) {
        return false;
    }
    found = folder / best;
    return true;
}

}  // namespace

std::string ResolveNativePath(std::string_view gbkPath) {
    const std::string exact = GbkToUtf8(NormalizePath(gbkPath));
    if (exact.empty() || Exists(exact)) {
        return exact;
    }
    const fs::path wanted(exact);
    fs::path resolved = wanted.root_path();
    for (const fs::path& part : wanted.relative_path()) {
        const fs::path next = resolved / part;
        // The exact spelling wins at each level. The walk does not go back: once a folder is
        // settled, a miss below it ends the search.
        if (Exists(next)) {
            resolved = next;
            continue;
        }
        fs::path found;
        if (!FindEntry(resolved, part.string(), found)) {
            return exact;
        }
        resolved = found;
    }
    return resolved.string();
}

std::vector<FolderFile> ListFolderFiles(std::string_view gbkFolder) {
    std::vector<FolderFile> files;
    std::error_code error;
    fs::directory_iterator it(ResolveNativePath(gbkFolder), error);
    if (error) {
        return files;
    }
    for (const fs::directory_entry& entry : it) {
        std::error_code ignored;
        // An entry whose type cannot be read counts as not being a folder and stays in the list.
        if (entry.is_directory(ignored)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        files.push_back({Utf8ToGbk(name), entry.path().string()});
    }
    // The paths share one folder prefix, so comparing whole paths orders them by name.
    std::sort(files.begin(), files.end(),
              [](const FolderFile& a, const FolderFile& b) { return a.nativePath < b.nativePath; });
    return files;
}

}  // namespace plat
