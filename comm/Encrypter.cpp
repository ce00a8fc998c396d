#include "comm/Encrypter.h"

#include <cstddef>

#include "comm/PackFlags.h"
#include "comm/Rijndael.h"

namespace {

// The ciphers this thread scheduled lately, by key: every packet builds its
// own packager, and scheduling its key anew for each one cost more than
// enciphering a small packet. Per thread, because a cipher's context is not
// shared between threads. Four entries hold the connection's pack keys.
class KeyedCiphers {
public:
    CRijndael* Find(const uint8_t* key, uint32_t keyBits) {
        for (CRijndael& aes : ciphers_) {
            if (aes.HoldsKey(key, keyBits)) {
                return &aes;
            }
        }
        CRijndael& aes = ciphers_[next_];
        if (!aes.MakeKey(key, keyBits)) {
            return nullptr;
        }
        next_ = (next_ + 1) % kEntries;
        return &aes;
    }

private:
    static constexpr size_t kEntries = 4;
    CRijndael ciphers_[kEntries];
    size_t next_ = 0;
};

}  // namespace

CRijndael* CEncrypter::ThreadCipher(const uint8_t* key, uint32_t keyBits) {
    thread_local KeyedCiphers ciphers;
    return ciphers.Find(key, keyBits);
}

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
    CRijndael* aes = ThreadCipher(key, keyBits);
    if (aes == nullptr) {
        return 0;
    }
    uint32_t size = 0;
    return encrypt ? aes->EncryptEcb(source, sourceLength, target, size)
                   : aes->DecryptEcb(source, sourceLength, target, size);
}
