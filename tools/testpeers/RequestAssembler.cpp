/*
 * Turns checked frames back into whole requests. A frame goes through CheckRequestFrame first,
 * because Add takes its head and relies on its segment length without checking either again. Add
 * collects the segments behind a message context in message_ and unpacks them when the last one is
 * in.
 */
#include "tools/testpeers/RequestAssembler.h"

#include "comm/ConnectionSettings.h"
#include "comm/Frame.h"
#include "comm/PacketCodec.h"

namespace testpeers {

bool CheckRequestFrame(uint8_t* body, int32_t frameLength, _tagFRAGMENT_HEAD& head) {
    // The minimum length comes first: it keeps the reads below inside the frame and the
    // subtraction from wrapping.
    if (frameLength < static_cast<int32_t>(kFragmentOverhead) ||
        !CheckFrameCrc(body, static_cast<uint32_t>(frameLength))) {
        return false;
    }
    head = ReadFragmentHead(body);
    const uint32_t segmentLength = ReadU32Le(body + kFragmentHeadSize);
    return head.kind == FRAGMENT_KIND_MESSAGE &&
           segmentLength == static_cast<uint32_t>(frameLength) - kFragmentOverhead;
}

RequestAssembler::RequestAssembler(int32_t keyIndex, uint32_t encryptFlags, uint32_t compressFlags,
                                   int32_t maxSegment)
    : keyIndex_(keyIndex),
      encryptFlags_(encryptFlags),
      compressFlags_(compressFlags),
      maxSegment_(maxSegment) {}

void RequestAssembler::Reset() {
    message_.clear();
    serial_ = 0;
    index_ = 0;
}

RequestAssembler::Step RequestAssembler::Add(const _tagFRAGMENT_HEAD& head, const uint8_t* body,
                                             ServerRequest& request) {
    // Fragment 1 starts a new message and discards an unfinished one. Later fragments must carry
    // the same serial and the next index: after 2, only 3 is accepted.
    if (head.index == 1) {
        message_.assign(kMsgContextSize, 0);
        WriteMsgContext(message_.data(), {0, head.serial, int32_t(head.responseExpected), 0, {}});
        serial_ = head.serial;
    } else if (message_.empty() || head.serial != serial_ || head.index != index_ + 1) {
        return Step::kBroken;
    }
    index_ = head.index;
    const uint32_t segmentLength = ReadU32Le(body + kFragmentHeadSize);
    // Copies everything behind the fragment head, including the segment's length field, up to the
    // end of the frame.
    message_.insert(message_.end(), body + kFragmentHeadSize,
                    body + kFragmentOverhead + segmentLength);
    if (!head.last) {
        return Step::kMore;
    }
    _tagMSG_CONTEXT* context = nullptr;
    _tagMSG_PACKET* packet = nullptr;
    const int parsed =
        ParsePacket(message_.data(), static_cast<uint32_t>(message_.size()), &context, &packet,
                    GetPackKey(keyIndex_), 128, encryptFlags_, compressFlags_, maxSegment_);
    // Cleared whether or not parsing succeeded, so the next fragment has to be number 1.
    message_.clear();
    if (!parsed) {
        return Step::kBroken;
    }
    // Everything is copied into `request` before FreeSocketNotify releases the context and packet.
    request.serial = context->serial;
    request.responseExpected = context->responseExpected != 0;
    request.head = packet->head;
    request.data.assign(packet->data, packet->data + packet->length);
    FreeSocketNotify(context, packet);
    return Step::kRequest;
}

}  // namespace testpeers
