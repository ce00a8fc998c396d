// The packet client with the system's defaults: every frame carries a CRC-32,
// pieces are at most 4000 bytes, and the AES key is chosen by index from the
// connection settings' four pack keys.
#pragma once

#include "comm/SocketClient.h"

class CDefSocketClient : public CSocketClient {
public:
    explicit CDefSocketClient(const uint8_t* key = nullptr, uint32_t keyBits = 0,
                              uint32_t encryptFlags = 0, uint32_t compressFlags = 0);
    ~CDefSocketClient() override = default;

    // A null key selects key entry 0 with 128 bits.
    int SetPackParams(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                      uint32_t compressFlags) override;
    // Key entry 0-3 as a 128-bit key, with the two layers' flag words; an
    // index outside the table changes nothing and gives 0.
    virtual int SelectKey(int32_t index, uint32_t encryptFlags, uint32_t compressFlags);
};
