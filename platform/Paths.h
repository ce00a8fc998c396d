// Paths and the program's well-known folders.
//
// The program spells paths the Windows way ("skins\skin.ini"); every file
// function of the platform takes such paths and normalises them first.
// Folder getters answer without a trailing separator.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Backslashes become '/', and runs of separators collapse to one.
std::string NormalizePath(std::string_view path);

// Joins a folder and a relative name with one separator.
std::string JoinPath(std::string_view folder, std::string_view name);

// The running program's full path and its file name ("digpit").
std::string ProgramPath();
std::string ProgramFileName();

// The folder of the program: the executable's folder, unless set by
// DIGPIT_PROGRAM_DIR or SetProgramFolder (tests point it at a temporary folder).
std::string ProgramFolder();

// The machine-wide folder the lobby shares with its games (where "kqrw.ini"
// lives): DIGPIT_SYSTEM_DIR, else $XDG_CONFIG_HOME/digpit, else ~/.config/digpit.
std::string SystemFolder();

// The folder for temporary files: DIGPIT_TEMP_DIR, else $TMPDIR, else /tmp.
std::string TempFolder();

// The lobby's root folder: DIGPIT_LOBBY_DIR, else $XDG_DATA_HOME/digpit/lobby,
// else ~/.local/share/digpit/lobby.
std::string LobbyFolder();

// Overrides for the folders above; an empty value restores the default.
void SetProgramFolder(std::string folder);
void SetSystemFolder(std::string folder);
void SetTempFolder(std::string folder);
void SetLobbyFolder(std::string folder);

}  // namespace plat
