/*
 * Makes sure one host is on the keyed allow-list file. When no lobby root is known, it first
 * records a lobby path in the ini, because the list's own path is asked for only after that. It
 * then reads the list with the key obtained for the game ini, and writes the whole list back under
 * the same key only if the host is new.
 */
#include "tools/lobby-standin/StandinAllowList.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "comm/FileUtil.h"
#include "platform/Ini.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "qoFrameNT/AllowListFile.h"

bool ListAdvertHost(const std::string& host, const std::string& gameIni, std::string& error) {
    if (GetLobbyRootDir().empty()) {
        const std::string exePath = plat::JoinPath(plat::LobbyFolder(), "lobby-standin");
        const std::string lobbyIni = plat::JoinPath(plat::SystemFolder(), "kqrw.ini");
        std::error_code ignored;
        std::filesystem::create_directories(plat::SystemFolder(), ignored);
        if (!plat::IniWriteString("SYSTEM", "ExePath", plat::Utf8ToGbk(exePath).c_str(),
                                  lobbyIni)) {
            error = "cannot record the lobby in " + lobbyIni;
            return false;
        }
    }
    const std::string file = GetAdvertDomainFile();
    const std::filesystem::path native = plat::ResolveNativePath(file);
    std::error_code ignored;
    // The error is dropped here; a folder that could not be made shows up as a failed write below.
    std::filesystem::create_directories(native.parent_path(), ignored);
    uint8_t key[16];
    GetAllowListKey(gameIni, key);
    std::vector<std::string> hosts = ReadAllowListFile(file, key);
    // The host is looked up and stored in lower case, so adding Ads.Local and then ads.local
    // leaves one entry.
    std::string lower = host;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (std::find(hosts.begin(), hosts.end(), lower) != hosts.end()) {
        return true;
    }
    hosts.push_back(lower);
    if (!WriteAllowListFile(file, hosts, key)) {
        error = "cannot write the allow-list " + native.string();
        return false;
    }
    return true;
}
