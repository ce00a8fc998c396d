// The game's own six settings, kept in section [GAMESET] of the game ini.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct GameSettings {
    int32_t soundEffect = 0;      // "SoundEffect": the engine's sounds play
    int32_t music = 0;            // "Music": the background music plays
    int32_t rejectKanPaiAsk = 0;  // "RejectKanPaiAsk": requests to see the cards are ignored
    int32_t rejectPassSound = 0;  // "RejectPassSound": no knock when a player passes
    int32_t likeReMaind = 0;      // "LikeReMaind": the hint button above the hand
    int32_t unLikeTip = 0;        // "UnLikeTip": no voice or animation of a thrown kind

    bool operator==(const GameSettings&) const = default;
};

inline constexpr const char* kGameSettingsSection = "GAMESET";

// Each key in the ini's order with its member.
struct GameSettingKey {
    const char* key;
    int32_t GameSettings::*member;
};
inline constexpr std::array<GameSettingKey, 6> kGameSettingKeys = {{
    {"SoundEffect", &GameSettings::soundEffect},
    {"Music", &GameSettings::music},
    {"RejectKanPaiAsk", &GameSettings::rejectKanPaiAsk},
    {"RejectPassSound", &GameSettings::rejectPassSound},
    {"LikeReMaind", &GameSettings::likeReMaind},
    {"UnLikeTip", &GameSettings::unLikeTip},
}};

// Every key read as an integer, 0 when missing.
GameSettings LoadGameSettings(std::string_view gameIni);
// Every key written with "%d"; false when the ini could not be written.
bool SaveGameSettings(const GameSettings& settings, std::string_view gameIni);
