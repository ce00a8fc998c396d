/*
 * Reads the shop's section over a default-built settings object, so each field's current value is
 * the fallback for its own key.
 */
#include "game/GameShopSettings.h"

#include "platform/Ini.h"

namespace {

// A limit that is not positive would mean no limit; the default stays then.
uint32_t ReadLimit(const char* key, uint32_t defaultMs, const std::string& iniPath) {
    // With a default of 2000, an ini value of 0 or -5 gives 2000 and 1500 gives 1500; the sign
    // must be tested before the cast to unsigned.
    const int32_t value = plat::IniGetInt("SHOP", key, int32_t(defaultMs), iniPath);
    return value > 0 ? uint32_t(value) : defaultMs;
}

}  // namespace

GameShopSettings LoadGameShopSettings(const std::string& iniPath) {
    GameShopSettings settings;
    settings.baseUrl = plat::IniReadText("SHOP", "BaseUrl", settings.baseUrl, iniPath);
    settings.signKey = plat::IniReadText("SHOP", "SignKey", settings.signKey, iniPath);
    settings.timeouts.connectMs = ReadLimit("ConnectMs", settings.timeouts.connectMs, iniPath);
    settings.timeouts.totalMs = ReadLimit("TotalMs", settings.timeouts.totalMs, iniPath);
    return settings;
}
