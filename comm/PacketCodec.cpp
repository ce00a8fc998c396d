/*
 * Converts between a packet record and its flat byte form. BuildPlainPacket writes head, length
 * and data into one buffer with spare room for the packing steps that follow; ParsePacket goes the
 * other way and joins, unpacks and bounds-checks a reassembled message before it hands over two
 * heap records. Neither keeps state between calls.
 */
#include "comm/PacketCodec.h"

#include <cstring>
#include <memory>

#include "comm/LittleEndian.h"
#include "comm/Packager.h"
#include "comm/Segments.h"

void BuildPlainPacket(const _tagMSG_PACKET& packet, CBuffer& plain) {
    uint8_t head[kPlainPacketHead];
    WriteMsgHead(head, packet.head);
    WriteU32Le(head + kMsgHeadSize, uint32_t(packet.length));
    // Room in front for the two layer heads and the first piece's length,
    // and behind for the cipher's padding and the later pieces' lengths, so
    // packing and splitting into pieces of kMaxSegmentSize add them without
    // moving the packet into another block.
    const uint32_t data = packet.length > 0 && packet.data != nullptr ? uint32_t(packet.length) : 0;
    // With 5000 data bytes, packed is 28 + 5000 + 40 + 16 = 5084, which reaches into a second
    // piece of 4000, so lengths is 8.
    const uint32_t packed = uint32_t(sizeof(head)) + data + 2 * kPackLayerBlockHead + 16;
    const uint32_t lengths = 4 * (packed / kMaxSegmentSize + 1);
    plain.ClearWithHeadroom(2 * kPackLayerBlockHead + 4, sizeof(head) + data + 16 + lengths);
    plain.Append(head, sizeof(head));
    if (packet.length > 0 && packet.data != nullptr) {
        plain.Append(packet.data, uint32_t(packet.length));
    }
}

int ParsePacket(const uint8_t* data, uint32_t size, _tagMSG_CONTEXT** contextOut,
                _tagMSG_PACKET** packetOut, const uint8_t* key, uint32_t keyBits,
                uint32_t encryptFlags, uint32_t compressFlags, int32_t maxSegment) {
    *contextOut = nullptr;
    *packetOut = nullptr;
    if (data == nullptr || size < kMsgContextSize) {
        return 0;
    }
    // Held by a unique_ptr so that an early return below frees it; both records are released to
    // the caller only after the last step that can fail.
    auto context = std::make_unique<_tagMSG_CONTEXT>(ReadMsgContext(data));
    CBuffer packed;
    if (DecomposeSegments(data + kMsgContextSize, size - kMsgContextSize, packed, maxSegment) <=
        0) {
        return 0;
    }
    CPackager packager(key, keyBits, encryptFlags, compressFlags);
    // The size test must precede reading the head, and it keeps the subtraction in the length
    // check below from wrapping.
    if (!packager.Process(packed, PACK_DIRECTION_UNPACK) || packed.GetSize() < kPlainPacketHead) {
        return 0;
    }
    auto packet = std::make_unique<_tagMSG_PACKET>();
    packet->head = ReadMsgHead(packed.GetData());
    packet->length = ReadI32Le(packed.GetData(kMsgHeadSize));
    packet->data = nullptr;
    // 40 unpacked bytes leave 12 for data, so a length of 13 fails, while 10 passes and the
    // surplus is ignored.
    if (packet->length < 0 || uint32_t(packet->length) > packed.GetSize() - kPlainPacketHead) {
        return 0;
    }
    if (packet->length > 0) {
        packet->data = new uint8_t[size_t(packet->length)];
        std::memcpy(packet->data, packed.GetData(kPlainPacketHead), size_t(packet->length));
    }
    *contextOut = context.release();
    *packetOut = packet.release();
    return 1;
}
