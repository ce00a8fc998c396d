// Where the program's GBK file names meet the disk's UTF-8 ones. A path the
// program spells in GBK (with either separator) is converted to UTF-8; when
// no such entry exists, each missing component is looked up in its folder
// without regard to ASCII case, so "Skins\Card.PNG" finds "skins/card.png".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The UTF-8 path to open for a GBK path: the exact conversion when it exists,
// else the case-insensitive match of every component, else the exact
// conversion (so that the caller's open fails as it should).
std::string ResolveNativePath(std::string_view gbkPath);

struct FolderFile {
    std::string gbkName;     // the file's name as the program spells it
    std::string nativePath;  // the path to open
};

// The plain files of a folder (no subfolders, no "." and ".."), in the order
// of their names; empty when the folder cannot be read.
std::vector<FolderFile> ListFolderFiles(std::string_view gbkFolder);

}  // namespace plat
