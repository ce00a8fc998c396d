// A file type in the user's desktop: the freedesktop shared-MIME entry that
// names the type by its extension, and a desktop entry that opens such files
// with a program. Both live under the user's data folder ($XDG_DATA_HOME,
// else ~/.local/share) and are written only when their text changed.
#pragma once

#include <string>

namespace plat {

struct FileTypeSpec {
    std::string name;       // file names of the two entries ("digpit-zorep")
    std::string mimeType;   // "application/x-zorep"
    std::string extension;  // without the dot
    std::string comment;    // GBK; the entries hold it as UTF-8
    std::string program;    // native path of the opener
    std::string icon;       // native path, may be empty
};

// False when an entry could not be written (callers may ignore it).
bool RegisterFileType(const FileTypeSpec& spec);
// The folder the entries go to.
std::string UserDataFolder();

}  // namespace plat
