#include "comm/PacketChannel.h"

#include "comm/Frame.h"
#include "comm/Packager.h"
#include "comm/PacketCodec.h"
#include "comm/PiecePacking.h"
#include "comm/Segments.h"

namespace {

// A message's frames leave in sends of up to this much rather than one send
// per 4000-byte piece: a 64 KB message took 17 sends, each a system call that
// wakes the receiver.
constexpr uint32_t kGatherBytes = 256 * 1024;

// A WM_SOCKET_NOTIFY that can no longer reach its receiver frees its blocks.
void DiscardSocketNotify(const plat::Message& message) {
    FreeSocketNotify(reinterpret_cast<_tagMSG_CONTEXT*>(message.wparam),
                     reinterpret_cast<_tagMSG_PACKET*>(message.lparam));
}

void RegisterDiscardHandler() {
    static const bool registered =
        (plat::SetDiscardHandler(WM_SOCKET_NOTIFY, &DiscardSocketNotify), true);
    (void)registered;
}

}  // namespace

CPacketChannel::CPacketChannel(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                               uint32_t compressFlags, int32_t alwaysCrc, int32_t maxSegment)
    : key_(key),
      keyBits_(keyBits),
      encryptFlags_(encryptFlags),
      compressFlags_(compressFlags),
      alwaysCrc_(alwaysCrc),
      maxSegment_(maxSegment) {
    RegisterDiscardHandler();
}

int CPacketChannel::SetPackParams(const uint8_t* key, uint32_t keyBits, uint32_t encryptFlags,
                                  uint32_t compressFlags) {
    key_ = key;
    keyBits_ = keyBits;
    encryptFlags_ = encryptFlags;
    compressFlags_ = compressFlags;
    return 1;
}

// ---------------------------------------------------------------- receiving

int CPacketChannel::CutReceivedFrames(CSocketPeer& peer) {
    return CutFrames(peer.receiveBuffer, maxSegment_, [&](uint8_t* body, int32_t frameLength) {
        return ValidateFrame(body, frameLength, peer) && OnFragment(body, frameLength, peer);
    });
}

int CPacketChannel::ValidateFrame(uint8_t* body, int32_t frameLength, CSocketPeer&) {
    if (!IsValidFrameLength(frameLength, maxSegment_)) {
        return 0;
    }
    return CheckFrameCrc(body, uint32_t(frameLength)) ? 1 : 0;
}

int CPacketChannel::OnFragment(const uint8_t* body, int32_t frameLength, CSocketPeer& peer) {
    // A 24-byte frame passes the length rule but holds no fragment head; and
    // a segment length that disagrees with the frame would read outside it.
    if (frameLength < int32_t(kFragmentOverhead) ||
        ReadU32Le(body + kFragmentHeadSize) != uint32_t(frameLength) - kFragmentOverhead) {
        return 0;
    }
    const _tagFRAGMENT_HEAD header = ReadFragmentHead(body);
    if (header.serial <= 0 || header.index <= 0) {
        return 0;
    }
    if (header.kind == FRAGMENT_KIND_MESSAGE) {
        return OnMessageFragment(body, header, peer);
    }
    if (header.kind == FRAGMENT_KIND_RESPONSE) {
        return OnResponseFragment(body, header, peer);
    }
    return 0;
}

int CPacketChannel::OnMessageFragment(const uint8_t* body, const _tagFRAGMENT_HEAD& header,
                                      CSocketPeer& peer) {
    auto dropPartial = [&peer] {
        peer.messageSerial = 0;
        peer.messageLastIndex = 0;
        peer.messageBuffer.Clear();
    };
    if (peer.messageSerial == 0) {
        if (header.index != 1) {
            return 1;  // the rest of a message that was dropped
        }
        peer.messageSerial = header.serial;
    } else if (header.serial != peer.messageSerial || header.index != peer.messageLastIndex + 1) {
        // Out of order: the partial message is lost, and so is this fragment
        // even when it starts a new message.
        dropPartial();
        return 1;
    }
    const uint32_t segmentLength = ReadU32Le(body + kFragmentHeadSize);
    if (header.index != 1 &&
        uint64_t(peer.messageBuffer.GetSize()) + 4 + segmentLength > kMaxMessageSize) {
        dropPartial();  // too long to be a packet: dropped like one that fails to unpack
        return 1;
    }
    AppendFragment(peer.messageBuffer, body, header);
    peer.messageLastIndex = header.index;
    if (header.last) {
        OnMessageComplete(peer.messageBuffer.GetData(), peer.messageBuffer.GetSize(), peer);
        dropPartial();
    }
    return 1;
}

int CPacketChannel::OnResponseFragment(const uint8_t* body, const _tagFRAGMENT_HEAD& header,
                                       CSocketPeer& peer) {
    {
        // Checked and appended under one hold of the lock, so that a sender
        // starting a new wait in between cannot receive an older response.
        plat::ScopedLock lock(peer.responseLock);
        int32_t expected = 0;
        int32_t count = 0;
        GetResponseWait(peer, expected, count);
        if (expected == 0) {
            return 0;  // nobody waits for a response
        }
        if (header.serial < expected) {
            return 1;  // the late answer to an earlier request
        }
        if (header.serial > expected) {
            ResetResponseWait(0, peer);
            return 0;
        }
        if (header.index < count + 1) {
            return 1;  // a repeat
        }
        const uint32_t segmentLength = ReadU32Le(body + kFragmentHeadSize);
        if (header.index > count + 1 ||
            uint64_t(peer.responseBuffer.GetSize()) + 4 + segmentLength > kMaxMessageSize) {
            ResetResponseWait(0, peer);  // a gap, or more than any response holds
            return 0;
        }
        AppendFragment(peer.responseBuffer, body, header);
        peer.responseFragmentCount = count + 1;
        if (!header.last) {
            return 1;
        }
        // The whole response changes buffers instead of being copied; the
        // reassembly buffer keeps a block for the next one.
        peer.completedResponse.Swap(peer.responseBuffer);
        peer.responseBuffer.Clear();
    }
    OnResponseComplete(peer.completedResponse.GetData(), peer.completedResponse.GetSize(), peer);
    return 1;
}

int CPacketChannel::AppendFragment(CBuffer& buffer, const uint8_t* body,
                                   const _tagFRAGMENT_HEAD& header) {
    if (header.index == 1) {
        buffer.Clear();
        uint8_t context[kMsgContextSize];
        WriteMsgContext(
            context,
            {socket_, header.serial, int32_t(header.responseExpected), GetConnectionId(), {0, 0}});
        buffer.Append(context, sizeof(context));
    }
    const uint32_t segmentLength = ReadU32Le(body + kFragmentHeadSize);
    buffer.GrowAhead(buffer.GetSize() + 4 + segmentLength, kMaxMessageSize + kMsgContextSize);
    buffer.Append(body + kFragmentHeadSize, 4 + segmentLength);
    return 1;
}

int CPacketChannel::OnMessageComplete(const uint8_t* data, uint32_t size, CSocketPeer&) {
    _tagMSG_CONTEXT* context = nullptr;
    _tagMSG_PACKET* packet = nullptr;
    if (!ParsePacket(data, size, &context, &packet, key_, keyBits_, encryptFlags_, compressFlags_,
                     maxSegment_)) {
        return 0;
    }
    if (!PostToOwner(context, packet)) {
        FreeSocketNotify(context, packet);
    }
    return 1;
}

int CPacketChannel::OnResponseComplete(const uint8_t* data, uint32_t size, CSocketPeer& peer) {
    _tagMSG_CONTEXT* context = nullptr;
    _tagMSG_PACKET* packet = nullptr;
    if (!ParsePacket(data, size, &context, &packet, key_, keyBits_, encryptFlags_, compressFlags_,
                     maxSegment_)) {
        return 0;  // the waiting request ends at its time-out
    }
    const int32_t serial = context->serial;
    delete context;
    {
        plat::ScopedLock lock(peer.pendingLock);
        FreePacketData(&peer.pendingResponse);
        peer.pendingResponse = *packet;  // the data block moves, uncopied
        peer.pendingResponseSerial = serial;
    }
    peer.storedResponseSerial.store(serial, std::memory_order_release);
    packet->data = nullptr;
    FreeSocketNotify(nullptr, packet);
    {
        // Only this response's wait ends; a sender may already await the next.
        plat::ScopedLock lock(peer.responseLock);
        if (peer.expectedResponseSerial == serial) {
            ResetResponseWait(0, peer);
        }
    }
    if (peer.responseEvent) {
        peer.responseEvent->Set();
    }
    return 1;
}

void CPacketChannel::ResetResponseWait(int32_t serial, CSocketPeer& peer) {
    plat::ScopedLock lock(peer.responseLock);
    peer.expectedResponseSerial = serial;
    peer.responseFragmentCount = 0;
    peer.responseBuffer.Clear();
}

void CPacketChannel::GetResponseWait(CSocketPeer& peer, int32_t& serial, int32_t& fragmentCount) {
    plat::ScopedLock lock(peer.responseLock);
    serial = peer.expectedResponseSerial;
    fragmentCount = peer.responseFragmentCount;
}

int CPacketChannel::NotifyClosed() {
    return PostNotice(SOCKET_NOTICE_CLOSED);
}

int CPacketChannel::NotifyError() {
    return PostNotice(SOCKET_NOTICE_ERROR);
}

int CPacketChannel::InterceptReceived(CSocketPeer&, const uint8_t*, uint32_t) {
    return 0;
}

int CPacketChannel::PostNotice(uint32_t notice) {
    if (ownerWindow_ == 0 && ownerThreadId_ == 0) {
        return 0;
    }
    auto* context = new _tagMSG_CONTEXT{socket_, 0, 0, GetConnectionId(), {0, 0}};
    auto* packet = new _tagMSG_PACKET{};
    packet->head.id = notice;
    if (!PostToOwner(context, packet)) {
        FreeSocketNotify(context, packet);
        return 0;
    }
    return 1;
}

bool CPacketChannel::PostToOwner(_tagMSG_CONTEXT* context, _tagMSG_PACKET* packet) {
    const auto wparam = reinterpret_cast<uint64_t>(context);
    const auto lparam = reinterpret_cast<int64_t>(packet);
    if (ownerWindow_ != 0) {
        return plat::PostMessage(ownerWindow_, WM_SOCKET_NOTIFY, wparam, lparam);
    }
    if (ownerThreadId_ != 0) {
        return plat::PostThreadMessage(ownerThreadId_, WM_SOCKET_NOTIFY, wparam, lparam);
    }
    return false;
}

// ------------------------------------------------------------------ sending

int CPacketChannel::SendSegments(CBuffer& pieces, int32_t responseExpected, int32_t crcFlag,
                                 const char* host, int32_t port, int32_t* serialOut) {
    CSocketPeer* peer = PeerForSend(host, port);
    if (peer == nullptr || peer->blockCount.load() > 0 || socket_ == plat::kInvalidSocket ||
        !IsConnected()) {
        return 0;
    }
    _tagFRAGMENT_HEAD header{};
    header.kind = FRAGMENT_KIND_MESSAGE;
    header.responseExpected = uint32_t(responseExpected);
    header.serial = ++peer->messageSerialCounter;
    if (serialOut != nullptr) {
        *serialOut = header.serial;
    }
    if (responseExpected) {
        ResetResponseWait(header.serial, *peer);  // before anything leaves
    }
    const uint32_t size = pieces.GetSize();
    uint32_t offset = 0;
    // The frames of the message gather and leave together (see SendFragment).
    gather_.Clear();
    gathering_ = true;
    bool sent = true;
    while (sent && size - offset > 4) {
        const uint32_t length = ReadU32Le(pieces.GetData(offset));
        offset += 4;
        if (length > size - offset) {
            sent = false;
            break;
        }
        header.fragmentCounter = uint32_t(++peer->fragmentCounter);
        header.index += 1;
        header.last = size - offset - length <= 4 ? 1 : 0;
        // A failed fragment fails the message; frames that have left stay sent.
        sent = SendFragment(pieces.GetData(offset), length, header, crcFlag, host, port) != 0;
        offset += length;
    }
    gathering_ = false;
    sent = sent && SendGathered(host, port);
    gather_.Clear();  // what a failed message gathered never leaves
    return sent ? 1 : 0;
}

int CPacketChannel::SendFragment(const uint8_t* segment, uint32_t segmentLength,
                                 const _tagFRAGMENT_HEAD& header, int32_t crcFlag, const char* host,
                                 int32_t port) {
    // While a message gathers nothing leaves before its end, so the
    // connection check it made before its first fragment stands for all.
    if (socket_ == plat::kInvalidSocket || (!gathering_ && !IsConnected())) {
        return 0;
    }
    if (maxSegment_ <= 0 || segmentLength > uint32_t(maxSegment_)) {
        return 0;  // a frame the peer would refuse as bad
    }
    const bool withCrc = crcFlag == 1 || alwaysCrc_ != 0;
    if (gathering_) {
        gather_.Add(header, segment, segmentLength, withCrc);
        return gather_.GetSize() < kGatherBytes || SendGathered(host, port) ? 1 : 0;
    }
    BuildFrame(header, segment, segmentLength, withCrc, sendFrame_);
    const uint32_t whole = sendFrame_.GetSize();
    const plat::SendSpan span{sendFrame_.GetData(), whole};
    return SendBuffer(&span, 1, host, port) == whole ? 1 : 0;
}

bool CPacketChannel::SendGathered(const char* host, int32_t port) {
    const uint64_t whole = gather_.GetSize();
    bool sent = true;
    if (whole > 0) {
        const std::vector<plat::SendSpan>& spans = gather_.Spans();
        sent = SendBuffer(spans.data(), spans.size(), host, port) == whole;
    }
    gather_.Clear();
    return sent;
}

int CPacketChannel::SendRaw(const uint8_t* data, uint32_t length, const char* host, int32_t port) {
    if (socket_ == plat::kInvalidSocket || !IsConnected()) {
        return 0;
    }
    uint8_t prefix[4];
    WriteU32Le(prefix, length);
    const plat::SendSpan spans[2] = {{prefix, sizeof(prefix)},
                                     {data, data != nullptr ? length : 0}};
    const uint32_t whole = sizeof(prefix) + uint32_t(spans[1].size);
    return SendBuffer(spans, 2, host, port) == whole ? 1 : 0;
}

int32_t CPacketChannel::PackRequest(const _tagMSG_PACKET& packet, uint32_t encryptFlags,
                                    uint32_t compressFlags, CBuffer& pieces) {
    if (PacksInOnePass(compressFlags)) {
        return PackPieces(packet, key_, keyBits_, encryptFlags, compressFlags, maxSegment_, pieces);
    }
    CBuffer plain;
    BuildPlainPacket(packet, plain);
    CPackager packager(key_, keyBits_, encryptFlags, compressFlags);
    if (!packager.Process(plain, PACK_DIRECTION_PACK)) {
        return 0;
    }
    return Split(plain, pieces, maxSegment_);
}

int32_t CPacketChannel::Split(CBuffer& packed, CBuffer& pieces, int32_t maxSegment) {
    return SplitSegments(packed, pieces, maxSegment);
}

int32_t CPacketChannel::Decompose(CBuffer& pieces, CBuffer& packed, int32_t maxSegment) {
    return DecomposeSegments(pieces, packed, maxSegment);
}
