/*
 * Walks the system's interface list once and copies out the six-byte link addresses that pass the
 * filters; when the list cannot be had, the result is empty.
 */
#include "platform/Network.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace plat {

std::vector<HardwareAddress> EthernetAddresses() {
    std::vector<HardwareAddress> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return addresses;
    }
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An entry may have no address at all, so the null test comes first. An interface can be
        // listed once per address family, and the AF_PACKET entry is the one with the hardware
        // address.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET ||
            (entry->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        // sockaddr_ll serves other link types too, so type and length are tested before six bytes
        // are copied.
        if (link->sll_hatype != ARPHRD_ETHER || link->sll_halen != 6) {
            continue;
        }
        HardwareAddress address;
        std::memcpy(address.data(), link->sll_addr, 6);
        bool allZero = std::all_of(address.begin(), address.end(), [](uint8_t b) { return b == 0; });
        if (!allZero) {
            addresses.push_back(address);
        }
    }
    freeifaddrs(list);
    return addresses;
}

}  // namespace plat
