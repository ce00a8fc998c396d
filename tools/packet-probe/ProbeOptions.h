// The command line of packet-probe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ProbeOptions {
    std::string settingsPath;  // empty: the built-in connection settings
    int32_t keyIndex = 2;
    uint32_t timeoutMs = 10000;
    bool wait = true;
    // Proxy: type 0 = none.
    int32_t proxyType = 0;
    std::string proxyHost;
    uint16_t proxyPort = 0;
    std::string proxyUser;
    std::string proxyPassword;

    std::string host;
    uint16_t port = 0;
    uint32_t requestId = 0;
    std::vector<uint8_t> data;
};

// False with the reason in `error` when the arguments are not usable.
bool ParseProbeOptions(const std::vector<std::string>& args, ProbeOptions& options,
                       std::string& error);

extern const char kProbeUsage[];
