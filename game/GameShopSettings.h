// Where the shop web service is, the key orders are signed with and how long
// a request may block the window: settings of the installation, read from
// [SHOP] of the game ini. The key is a shared secret: nothing writes it to a
// log or back to a file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Transfer.h"

struct GameShopSettings {
    // The service's address; request paths are appended, so it ends in "/".
    std::string baseUrl = "http://127.0.0.1:18250/";
    // 16 characters (lowercase letters and digits) shared with the service.
    std::string signKey = "b5n8c2v7x4z1m6k3";
    // Each request of a price query or a purchase is bounded by these; a
    // purchase makes at most three requests.
    plat::TransferTimeouts timeouts{2000, 4000};
};

// [SHOP] BaseUrl, SignKey, ConnectMs and TotalMs of the ini; a missing key
// keeps its default.
GameShopSettings LoadGameShopSettings(const std::string& iniPath);
