#include "comm/Encrypter.h"

#include "comm/PackFlags.h"
#include "comm/Rijndael.h"

int CEncrypter::Process(const uint8_t* key, uint32_t keyBits, const uint8_t* source,
                        uint32_t sourceLength, uint8_t* target, uint32_t targetCapacity,
                        uint32_t& outputLength, uint32_t flags) {
    if ((flags & PACK_FLAG_AES) == 0) {
        return 0;
    }
    outputLength = CRijndael::EcbOutputLength(sourceLength);
    if (target == nullptr) {
        return 1;
    }
    const bool encrypt = (flags & PACK_DIRECTION_PACK) != 0;
    if (!encrypt && (flags & PACK_DIRECTION_UNPACK) == 0) {
        return 0;
    }
    const uint32_t written = encrypt ? outputLength : sourceLength - sourceLength % 16;
    if (written > targetCapacity) {
        return 0;
    }
    CRijndael aes;
    if (!aes.MakeKey(key, keyBits)) {
        return 0;
    }
    uint32_t size = 0;
    return encrypt ? aes.EncryptEcb(source, sourceLength, target, size)
                   : aes.DecryptEcb(source, sourceLength, target, size);
}
