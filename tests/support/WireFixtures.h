// Test helpers for the packet channel: a channel whose "socket" is a byte
// buffer, and builders of packets and frames as a server would send them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "comm/Frame.h"
#include "comm/Packager.h"
#include "comm/PacketChannel.h"
#include "comm/PacketCodec.h"
#include "comm/Segments.h"
#include "platform/MessageQueue.h"
#include "platform/Thread.h"

namespace wire_test {

// Lets a test run both ends of a packet connection in memory. For receiving, a packet is packed,
// split into pieces and wrapped in frames, whose bytes go into the channel's peer buffer; the
// frame loop cuts them, and the resulting notices are collected from the thread's message queue.
// For sending, the channel's output gathers in a buffer the test can read. The packing helper and
// the channel share this key, the 128 setting and the 4000 limit, which must stay equal for one to
// read the other.
inline const uint8_t kKey[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe,
                                 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};

using Bytes = std::vector<uint8_t>;

// Sends into `wire`, receives through `peer`, delivers to the calling thread.
class LoopChannel : public CPacketChannel {
public:
    explicit LoopChannel(uint32_t encryptFlags = PACK_FLAG_AES, uint32_t compressFlags = 0)
        : CPacketChannel(kKey, 128, encryptFlags, compressFlags, 1, 4000) {
        // The queue has to exist before anything is posted to this thread.
        plat::EnsureMessageQueue();
        socket_ = 7;
        connectionId_ = 5;
        // Notices go to the constructing thread, so TakeDelivered belongs on that thread unless
        // SetOwner names another.
        ownerThreadId_ = plat::CurrentThreadId();
        peer.responseEvent = std::make_unique<plat::Event>(true, false);
    }

    // The pipeline steps the tests drive one by one.
    using CPacketChannel::CutReceivedFrames;
    using CPacketChannel::GetResponseWait;
    using CPacketChannel::NotifyClosed;
    using CPacketChannel::NotifyError;
    using CPacketChannel::OnResponseComplete;
    using CPacketChannel::ResetResponseWait;
    using CPacketChannel::SendFragment;
    using CPacketChannel::SendRaw;
    using CPacketChannel::SendSegments;
    using CPacketChannel::ValidateFrame;

    void SetOwner(plat::WindowHandle window, uint32_t thread) {
        ownerWindow_ = window;
        ownerThreadId_ = thread;
    }
    void SetSocket(plat::SocketHandle socket) { socket_ = socket; }

    // Feeds bytes as one read and runs the frame loop.
    int Receive(const Bytes& bytes) {
        // Appends to what is already there, so a test can hand over one frame in several calls.
        peer.receiveBuffer.Append(bytes.data(), uint32_t(bytes.size()));
        return CutReceivedFrames(peer);
    }

    CSocketPeer peer;
    CBuffer wire;
    int sends = 0;  // calls of SendBuffer (one gathered send each)
    // A test clears this to make IsConnected report a lost connection.
    bool connected = true;

protected:
    // One peer serves both directions, whichever connection is asked for.
    CSocketPeer* PeerForSend(const char*, int32_t) override { return &peer; }
    int IsConnected() override { return connected ? 1 : 0; }
    // Joins the spans in order and reports them sent in full: spans of 4 and 10 bytes add 14 to
    // the wire, return 14 and count as one send. The wire keeps growing until the test empties it.
    uint32_t SendBuffer(const plat::SendSpan* spans, size_t count, const char*, int32_t) override {
        ++sends;
        uint32_t sent = 0;
        for (size_t i = 0; i < count; ++i) {
            wire.Append(spans[i].data, uint32_t(spans[i].size));
            sent += uint32_t(spans[i].size);
        }
        return sent;
    }
};

inline Bytes Pattern(size_t n, uint8_t seed = 1) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) {
        // As 13 is odd, no value repeats within 256 bytes, so shifted or lost bytes show up. With
        // seed 1 the bytes start 1, 14, 27.
        bytes[i] = uint8_t(i * 13 + seed);
    }
    return bytes;
}

inline Bytes Contents(const CBuffer& buffer) {
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

// The pieces of a packet packed as a server would pack it.
inline int32_t PackIntoPieces(uint32_t id, const Bytes& data, uint32_t encryptFlags,
                              uint32_t compressFlags, CBuffer& pieces) {
    _tagMSG_PACKET packet{};
    packet.head.id = id;
    packet.length = int32_t(data.size());
    // The packet's pointer is not const; it borrows the caller's bytes, which must last until the
    // plain packet is built.
    packet.data = const_cast<uint8_t*>(data.data());
    CBuffer packed;
    BuildPlainPacket(packet, packed);
    CPackager packager(kKey, 128, encryptFlags, compressFlags);
    // Works in place on the whole packet, so it has to come before the split: the pieces are cuts
    // of the packed bytes.
    packager.Process(packed, PACK_DIRECTION_PACK);
    return SplitSegments(packed, pieces, 4000);
}

// Frames of one message: kind, serial, and the pieces of `pieces`.
inline std::vector<Bytes> FramesOf(uint32_t kind, int32_t serial, const CBuffer& pieces,
                                   bool withCrc = true) {
    std::vector<Bytes> frames;
    _tagFRAGMENT_HEAD head{};
    head.kind = kind;
    head.serial = serial;
    const uint32_t size = pieces.GetSize();
    // Each piece is a 4-byte little-endian length followed by its bytes. Pieces of 10 and 3 bytes
    // make 21 in all: the first leaves 21 - 4 - 10 = 7, more than a bare length, so it is not
    // last; the second leaves 0 and is. Indices run from 1, and an empty buffer gives no frames.
    // The lengths must fit the buffer.
    for (uint32_t offset = 0; size - offset > 4;) {
        const uint32_t length = ReadU32Le(pieces.GetData(offset));
        offset += 4;
        head.index += 1;
        head.last = size - offset - length <= 4 ? 1 : 0;
        CBuffer frame;
        BuildFrame(head, pieces.GetData(offset), length, withCrc, frame);
        frames.push_back(Contents(frame));
        offset += length;
    }
    return frames;
}

// The default flags equal those of LoopChannel, so a default channel can read default frames.
inline std::vector<Bytes> PacketFrames(uint32_t kind, int32_t serial, uint32_t id,
                                       const Bytes& data, uint32_t encryptFlags = PACK_FLAG_AES,
                                       uint32_t compressFlags = 0) {
    CBuffer pieces;
    PackIntoPieces(id, data, encryptFlags, compressFlags, pieces);
    return FramesOf(kind, serial, pieces);
}

// Puts several frames into one buffer, to be received as a single read.
inline Bytes Join(const std::vector<Bytes>& frames) {
    Bytes all;
    for (const auto& f : frames) {
        all.insert(all.end(), f.begin(), f.end());
    }
    return all;
}

// A delivered WM_SOCKET_NOTIFY, copied out and freed.
struct Delivered {
    _tagMSG_CONTEXT context;
    _tagMSG_HEAD head;
    int32_t length;
    // Tells a null data pointer from an empty block, since `data` is empty for both.
    bool nullData;
    Bytes data;
};

inline std::vector<Delivered> TakeDelivered() {
    std::vector<Delivered> out;
    plat::Message message;
    while (plat::PeekMessage(message, true)) {
        // Other messages are taken off the queue and dropped, so a test that needs them must read
        // them first.
        if (message.id != WM_SOCKET_NOTIFY) {
            continue;
        }
        auto* context = reinterpret_cast<_tagMSG_CONTEXT*>(message.wparam);
        auto* packet = reinterpret_cast<_tagMSG_PACKET*>(message.lparam);
        Delivered d{*context, packet->head, packet->length, packet->data == nullptr, {}};
        if (packet->data != nullptr) {
            d.data.assign(packet->data, packet->data + packet->length);
        }
        out.push_back(d);
        // The receiver owns both blocks, and they are freed only after the copy above is complete.
        FreeSocketNotify(context, packet);
    }
    return out;
}

}  // namespace wire_test
