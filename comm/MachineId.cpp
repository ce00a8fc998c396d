#include "comm/MachineId.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "comm/RandomId.h"
#include "comm/TextHelpers.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

namespace {

constexpr size_t kIdSize = 32;  // 31 digits and the zero
constexpr size_t kMaxAdapters = 4;

}  // namespace

void GetMachineId(char* out) {
    GetMachineIdFrom(plat::EthernetAddresses(), out);
}

void GetMachineIdFrom(const std::vector<plat::HardwareAddress>& adapters, char* out) {
    std::string folder = plat::SystemFolder();
    std::string iniPath = plat::JoinPath(folder, "kqrw.ini");
    out[0] = '\0';

    if (!adapters.empty()) {
        uint8_t area[128] = {};
        size_t used = 0;
        for (size_t i = 0; i < adapters.size() && i < kMaxAdapters; ++i) {
            std::memcpy(area + used, adapters[i].data(), adapters[i].size());
            used += adapters[i].size();
        }
        std::string hex;
        BytesToHexString(area, sizeof area, hex);
        std::memcpy(out, hex.data(), kIdSize - 1);
        out[kIdSize - 1] = '\0';
    } else {
        plat::IniGetString("SYSTEM", "UniqueID", "", out, kIdSize, iniPath);
    }

    TrimSpaces(out);
    if (MakeRandomIdIfEmpty(out)) {
        // The lobby normally made the folder; a machine without it gets one,
        // so the identity stays the same from one start to the next.
        std::error_code ignored;
        std::filesystem::create_directories(plat::NormalizePath(folder), ignored);
        plat::IniWriteString("SYSTEM", "UniqueID", out, iniPath);
    }
}
