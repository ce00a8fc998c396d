/*
 * Moves the settings between the struct and the ini by walking one key table, so a setting added
 * to that table is read and written with no change here.
 */
#include "game/GameSettings.h"

#include <string>

#include "platform/Ini.h"

GameSettings LoadGameSettings(std::string_view gameIni) {
    GameSettings settings;
    for (const GameSettingKey& key : kGameSettingKeys) {
        settings.*key.member = plat::IniGetInt(kGameSettingsSection, key.key, 0, gameIni);
    }
    return settings;
}

bool SaveGameSettings(const GameSettings& settings, std::string_view gameIni) {
    bool written = true;
    for (const GameSettingKey& key : kGameSettingKeys) {
        const std::string value = std::to_string(settings.*key.member);
        // The write stands before `written`, so one failed key does not keep the later ones from
        // being written.
        written =
            plat::IniWriteString(kGameSettingsSection, key.key, value.c_str(), gameIni) && written;
    }
    return written;
}
