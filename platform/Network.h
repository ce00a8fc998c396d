// What the machine's network adapters tell about it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace plat {

using HardwareAddress = std::array<uint8_t, 6>;

// The hardware addresses of the machine's Ethernet adapters, in the order
// the system lists them; loopback and all-zero addresses are left out.
std::vector<HardwareAddress> EthernetAddresses();

}  // namespace plat
