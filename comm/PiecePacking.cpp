#include "comm/PiecePacking.h"

#include <algorithm>
#include <cstring>

#include "comm/Encrypter.h"
#include "comm/LittleEndian.h"
#include "comm/PackFlags.h"
#include "comm/Packager.h"
#include "comm/PacketCodec.h"
#include "comm/Rijndael.h"
#include "comm/Segments.h"

namespace {

constexpr uint32_t kBlock = 16;
// The compress layer's head and the plain packet's head: three whole blocks,
// so the data that follows starts on a block of the cipher.
constexpr uint32_t kLeadSize = kPackLayerBlockHead + kPlainPacketHead;
static_assert(kLeadSize % kBlock == 0);

void WriteLayerHead(uint8_t* out, uint32_t flags, uint32_t originalLength, uint32_t payloadLength) {
    WriteU32Le(out, flags);
    WriteU32Le(out + 4, originalLength);
    WriteU32Le(out + 8, 0);
    WriteU32Le(out + 12, 0);
    WriteU32Le(out + 16, payloadLength);
}

// Writes the packed stream into the pieces layout: stream offset o lies in
// piece o / step, behind the lengths of that piece and those before it.
class PieceWriter {
public:
    PieceWriter(uint8_t* base, uint32_t step) : base_(base), step_(step) {}

    uint8_t* Here() const { return base_ + offset_ + 4 * (offset_ / step_ + 1); }
    // Bytes left in the current piece.
    uint32_t Room() const { return step_ - offset_ % step_; }
    void Skip(uint32_t n) { offset_ += n; }

    void Put(const uint8_t* bytes, uint32_t n) {
        while (n > 0) {
            const uint32_t part = std::min(n, Room());
            std::memcpy(Here(), bytes, part);
            bytes += part;
            n -= part;
            offset_ += part;
        }
    }

private:
    uint8_t* base_;
    uint32_t step_;
    uint32_t offset_ = 0;
};

// The compress block [lead][data] enciphered into the writer: runs of whole
// blocks straight from the data into each piece, and the one block that
// straddles two pieces (and the zero-padded last one) through a block of
// its own.
bool EncipherInto(CRijndael& aes, const uint8_t* lead, const uint8_t* data, uint32_t dataSize,
                  PieceWriter& out) {
    const uint32_t whole = kLeadSize + dataSize - dataSize % kBlock;
    uint32_t done = 0;
    uint8_t block[kBlock];
    while (done < whole) {
        const uint8_t* source = done < kLeadSize ? lead + done : data + (done - kLeadSize);
        const uint32_t run = done < kLeadSize ? kLeadSize - done : whole - done;
        const uint32_t n = std::min(run, out.Room()) / kBlock * kBlock;
        if (n > 0) {
            if (!aes.EncryptBlocks(source, n, out.Here())) {
                return false;
            }
            out.Skip(n);
            done += n;
            continue;
        }
        if (!aes.EncryptBlocks(source, kBlock, block)) {
            return false;
        }
        out.Put(block, kBlock);
        done += kBlock;
    }
    // The last partial block padded with zeros; without one, a zero block
    // that carries no data and is not enciphered.
    std::memset(block, 0, kBlock);
    if (dataSize % kBlock != 0) {
        std::memcpy(block, data + (whole - kLeadSize), dataSize % kBlock);
        if (!aes.EncryptBlocks(block, kBlock, block)) {
            return false;
        }
    }
    out.Put(block, kBlock);
    return true;
}

}  // namespace

bool PacksInOnePass(uint32_t compressFlags) {
    return (compressFlags & PACK_FLAG_ZLIB) == 0;
}

int32_t PackPieces(const _tagMSG_PACKET& packet, const uint8_t* key, uint32_t keyBits,
                   uint32_t encryptFlags, uint32_t compressFlags, int32_t maxSegment,
                   CBuffer& pieces) {
    // Emptied without a block of its own yet: the one block comes below,
    // sized for the pieces.
    pieces.Truncate(0);
    if (maxSegment <= 0 || uint32_t(maxSegment) > kMaxSegmentSize) {
        return 0;
    }
    if (!PacksInOnePass(compressFlags)) {
        CBuffer plain;
        BuildPlainPacket(packet, plain);
        CPackager packager(key, keyBits, encryptFlags, compressFlags);
        if (!packager.Process(plain, PACK_DIRECTION_PACK)) {
            return 0;
        }
        return SplitSegments(plain, pieces, maxSegment);
    }

    // The same bytes BuildPlainPacket and the two layers give.
    const uint32_t dataSize =
        packet.length > 0 && packet.data != nullptr ? uint32_t(packet.length) : 0;
    const uint32_t plainSize = kPlainPacketHead + dataSize;
    const uint32_t blockSize = kPackLayerBlockHead + plainSize;  // the compress block
    uint8_t lead[kLeadSize];
    WriteLayerHead(lead, 0, plainSize, plainSize);
    WriteMsgHead(lead + kPackLayerBlockHead, packet.head);
    WriteU32Le(lead + kPackLayerBlockHead + kMsgHeadSize, uint32_t(packet.length));

    CRijndael* aes = nullptr;
    uint32_t payloadSize = blockSize;
    if (encryptFlags != 0) {
        if ((encryptFlags & PACK_FLAG_AES) == 0) {
            return 0;
        }
        aes = CEncrypter::ThreadCipher(key, keyBits);
        if (aes == nullptr) {
            return 0;
        }
        payloadSize = CRijndael::EcbOutputLength(blockSize);
    }
    const uint32_t streamSize = kPackLayerBlockHead + payloadSize;
    const uint32_t step = uint32_t(maxSegment);
    const uint32_t count = (streamSize - 1) / step + 1;
    pieces.Reserve(streamSize + 4 * count);
    uint8_t* base = pieces.AppendRoom(streamSize + 4 * count, UINT32_MAX);
    for (uint32_t k = 0; k < count; ++k) {
        WriteU32Le(base + k * (step + 4), std::min(step, streamSize - k * step));
    }

    PieceWriter out(base, step);
    uint8_t head[kPackLayerBlockHead];
    WriteLayerHead(head, encryptFlags, blockSize, payloadSize);
    out.Put(head, sizeof(head));
    if (aes != nullptr) {
        if (!EncipherInto(*aes, lead, packet.data, dataSize, out)) {
            return 0;
        }
    } else {
        out.Put(lead, sizeof(lead));
        out.Put(packet.data, dataSize);
    }
    pieces.Commit(streamSize + 4 * count);
    return int32_t(count);
}
