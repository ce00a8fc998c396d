// The two pack layers between a plain packet and the bytes cut into
// fragments: packing runs the compress layer, then the encrypt layer;
// unpacking the reverse. Each layer wraps its input in a layer block:
//   [_tagPACK_LAYER_HEAD, 16 bytes][u32 payloadLength][payload]
// whose flags are 0 when the layer was not applied.
#pragma once

#include <cstdint>
#include <string>

#include "comm/Buffer.h"
#include "comm/Compresser.h"
#include "comm/Encrypter.h"
#include "comm/PackFlags.h"

struct _tagPACK_LAYER_HEAD {
    uint32_t flags;           // 0, or the layer's configured flag word
    uint32_t originalLength;  // length of the layer's input
    uint32_t reserved[2];     // 0
};
static_assert(sizeof(_tagPACK_LAYER_HEAD) == 16);

// Head plus the payload length that follows it.
inline constexpr uint32_t kPackLayerBlockHead = 20;

class CPackager {
public:
    // The key is not copied; it must outlive the packager.
    CPackager(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags, uint32_t compressFlags);
    virtual ~CPackager() = default;

    // PACK_DIRECTION_PACK or PACK_DIRECTION_UNPACK; replaces the buffer by the
    // result. Unpacking fails on any layer block that does not add up.
    virtual int Process(CBuffer& buffer, uint32_t direction);
    virtual int Init(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                     uint32_t compressFlags);
    virtual int CompressLayer(CBuffer& buffer, uint32_t direction);
    virtual int EncryptLayer(CBuffer& buffer, uint32_t direction);
    // Applies the encrypt layer to a file: packing writes one whole layer
    // block per chunk of chunkSize bytes, unpacking reads those blocks back.
    virtual int PackFile(const std::string& sourcePath, const std::string& targetPath,
                         uint32_t chunkSize, uint32_t direction);

private:
    const uint8_t* key_ = nullptr;
    uint32_t keyBits_ = 0;
    uint32_t encryptFlags_ = 0;
    uint32_t compressFlags_ = 0;
    CCompresser compresser_;
    CEncrypter encrypter_;
};
