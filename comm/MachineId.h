// The machine identity sent in the framework's requests.
#pragma once

#include <vector>

#include "platform/Network.h"

// Always 31 lowercase hex digits of the first four Ethernet addresses, back
// to back in a zero-filled 128-byte area; without an adapter [SYSTEM]
// "UniqueID" of "kqrw.ini" in the system folder, and when that is blank 30
// random hex digits, which are stored there. `out` holds at least 32 bytes.
void GetMachineId(char* out);

// The same from the adapters given (the tests' way in).
void GetMachineIdFrom(const std::vector<plat::HardwareAddress>& adapters, char* out);
