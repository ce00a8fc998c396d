#include "comm/Packager.h"

#include <fstream>
#include <vector>

#include "comm/LittleEndian.h"
#include "comm/Rijndael.h"

namespace {

struct LayerBlock {
    uint32_t flags;
    uint32_t originalLength;
    uint32_t payloadLength;
};

void WriteBlockHead(uint8_t* out, uint32_t flags, uint32_t originalLength, uint32_t payloadLength) {
    WriteU32Le(out, flags);
    WriteU32Le(out + 4, originalLength);
    WriteU32Le(out + 8, 0);
    WriteU32Le(out + 12, 0);
    WriteU32Le(out + 16, payloadLength);
}

bool ReadBlockHead(const CBuffer& buffer, LayerBlock& block) {
    if (buffer.GetSize() < kPackLayerBlockHead) {
        return false;
    }
    const uint8_t* p = buffer.GetData();
    block = {ReadU32Le(p), ReadU32Le(p + 4), ReadU32Le(p + 16)};
    return true;
}

// The layer was not applied: its block carries the input as it is.
void WrapPlain(CBuffer& buffer) {
    uint8_t head[kPackLayerBlockHead];
    const uint32_t n = buffer.GetSize();
    WriteBlockHead(head, 0, n, n);
    buffer.Prepend(head, sizeof(head));
}

void Replace(CBuffer& buffer, const uint8_t* data, uint32_t size) {
    buffer.Clear();
    buffer.Append(data, size);
}

// A received head chooses the layer, never the direction: a head that also
// carried the pack bit would otherwise compress or encipher what it unpacks.
uint32_t UnpackFlags(uint32_t received) {
    return (received & ~(PACK_DIRECTION_PACK | PACK_DIRECTION_UNPACK)) | PACK_DIRECTION_UNPACK;
}

bool IsDirection(uint32_t direction) {
    return (direction & (PACK_DIRECTION_PACK | PACK_DIRECTION_UNPACK)) != 0;
}

}  // namespace

CPackager::CPackager(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                     uint32_t compressFlags) {
    Init(key, keyBits, encryptFlags, compressFlags);
}

int CPackager::Init(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                    uint32_t compressFlags) {
    key_ = key;
    keyBits_ = keyBits;
    encryptFlags_ = encryptFlags;
    compressFlags_ = compressFlags;
    return 1;
}

int CPackager::Process(CBuffer& buffer, uint32_t direction) {
    if (direction == PACK_DIRECTION_PACK) {
        return CompressLayer(buffer, direction) && EncryptLayer(buffer, direction);
    }
    if (direction == PACK_DIRECTION_UNPACK) {
        return EncryptLayer(buffer, direction) && CompressLayer(buffer, direction);
    }
    return 0;
}

int CPackager::CompressLayer(CBuffer& buffer, uint32_t direction) {
    if (!IsDirection(direction)) {
        return 0;
    }
    if (direction & PACK_DIRECTION_PACK) {
        std::vector<uint8_t> deflated;
        const uint32_t n = buffer.GetSize();
        if ((compressFlags_ & PACK_FLAG_ZLIB) &&
            compresser_.Process(buffer.GetData(), n, deflated, compressFlags_ | direction)) {
            uint8_t head[kPackLayerBlockHead];
            WriteBlockHead(head, compressFlags_, n, uint32_t(deflated.size()));
            Replace(buffer, head, sizeof(head));
            buffer.Append(deflated.data(), uint32_t(deflated.size()));
        } else {
            WrapPlain(buffer);  // packing never fails
        }
        return 1;
    }
    LayerBlock block;
    if (!ReadBlockHead(buffer, block)) {
        return 0;
    }
    buffer.RemoveFront(kPackLayerBlockHead);
    if (block.flags == 0) {
        return 1;  // the rest is the payload, whatever payloadLength says
    }
    if (buffer.GetSize() != block.payloadLength) {
        return 0;
    }
    std::vector<uint8_t> inflated;
    if (!compresser_.Process(buffer.GetData(), buffer.GetSize(), inflated,
                             UnpackFlags(block.flags))) {
        return 0;
    }
    Replace(buffer, inflated.data(), uint32_t(inflated.size()));
    return 1;
}

int CPackager::EncryptLayer(CBuffer& buffer, uint32_t direction) {
    if (!IsDirection(direction)) {
        return 0;
    }
    if (direction & PACK_DIRECTION_PACK) {
        if (encryptFlags_ == 0) {
            WrapPlain(buffer);
            return 1;
        }
        // Enciphered in place: head in front, room for the padding or the
        // extra block behind, then the cipher runs over the buffer itself.
        const uint32_t n = buffer.GetSize();
        uint32_t payloadLength = 0;
        if (!encrypter_.Process(key_, keyBits_, nullptr, n, nullptr, 0, payloadLength,
                                encryptFlags_ | PACK_DIRECTION_PACK)) {
            return 0;  // configured flags without the AES bit
        }
        uint8_t head[kPackLayerBlockHead];
        WriteBlockHead(head, encryptFlags_, n, payloadLength);
        static const uint8_t kZeros[16] = {};
        buffer.Prepend(head, sizeof(head));
        buffer.Append(kZeros, payloadLength - n);
        uint8_t* payload = buffer.GetData(kPackLayerBlockHead);
        if (!encrypter_.Process(key_, keyBits_, payload, n, payload, payloadLength, payloadLength,
                                encryptFlags_ | PACK_DIRECTION_PACK)) {
            // No key the cipher can use; nothing was enciphered, so the
            // buffer gets its plain content back.
            const std::vector<uint8_t> plain(payload, payload + n);
            Replace(buffer, plain.data(), n);
            return 0;
        }
        return 1;
    }
    LayerBlock block;
    if (!ReadBlockHead(buffer, block)) {
        return 0;
    }
    if (block.flags == 0) {
        buffer.RemoveFront(kPackLayerBlockHead);
        return 1;
    }
    const uint32_t payloadLength = buffer.GetSize() - kPackLayerBlockHead;
    // A payload that is not whole blocks never comes from the packing side.
    if (payloadLength != block.payloadLength || block.originalLength > payloadLength ||
        payloadLength % 16 != 0) {
        return 0;
    }
    // Deciphered in place (ECB reads each block before writing it), then the
    // head is taken off the front and the padding off the end: nothing moves.
    uint8_t* payload = buffer.GetData(kPackLayerBlockHead);
    uint32_t size = 0;
    if (!encrypter_.Process(key_, keyBits_, payload, payloadLength, payload, payloadLength, size,
                            UnpackFlags(block.flags))) {
        return 0;
    }
    buffer.RemoveFront(kPackLayerBlockHead);
    buffer.Truncate(block.originalLength);
    return 1;
}

int CPackager::PackFile(const std::string& sourcePath, const std::string& targetPath,
                        uint32_t chunkSize, uint32_t direction) {
    std::ifstream source(sourcePath, std::ios::binary);
    if (!source || chunkSize == 0) {
        return 0;
    }
    std::ofstream target(targetPath, std::ios::binary | std::ios::trunc);
    if (!target) {
        return 0;
    }
    std::vector<uint8_t> chunk(chunkSize);
    CBuffer buffer;
    for (;;) {
        uint32_t want = chunkSize;
        if (direction & PACK_DIRECTION_UNPACK) {
            // One layer block: its head tells how much follows.
            uint8_t head[kPackLayerBlockHead];
            if (!source.read(reinterpret_cast<char*>(head), sizeof(head))) {
                return source.gcount() == 0 ? 1 : 0;
            }
            want = ReadU32Le(head + 16);
            if (want > CRijndael::EcbOutputLength(chunkSize)) {
                return 0;  // not a block this packing wrote
            }
            chunk.resize(want);
            buffer.Clear();
            buffer.Append(head, sizeof(head));
        } else {
            buffer.Clear();
        }
        source.read(reinterpret_cast<char*>(chunk.data()), want);
        const auto got = uint32_t(source.gcount());
        if (got == 0 && (direction & PACK_DIRECTION_PACK)) {
            return 1;
        }
        buffer.Append(chunk.data(), got);
        if (!EncryptLayer(buffer, direction)) {
            return 0;
        }
        target.write(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
        if (!target) {
            return 0;
        }
    }
}
