// The open-file dialog: the desktop's file chooser on the screen, nothing
// on a display without one. Texts and paths are GBK, as the program
// spells them; the folder may use either separator.
#pragma once

#include <string>

namespace plat {

struct FileChooserSpec {
    std::string title;
    std::string folder;      // where the chooser starts; empty: its own choice
    std::string filterName;  // the filter's caption
    std::string pattern;     // "*.zorep"; empty: every file
};

// Waits for the user; true with the chosen file's path, false when the user
// cancelled or there is no screen to ask on.
bool ChooseOpenFile(const FileChooserSpec& spec, std::string& gbkPath);

}  // namespace plat
