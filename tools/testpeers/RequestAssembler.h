// The receiving half of a game server's connection: checks each request
// frame (CRC, kind, segment length), joins the fragments of one request in
// order and unpacks it with the connection's layers and keys. Shared by the
// scripted peer and the local game server.
#pragma once

#include <cstdint>
#include <vector>

#include "comm/PacketRecords.h"

namespace testpeers {

struct ServerRequest {
    int32_t serial = 0;
    bool responseExpected = false;
    _tagMSG_HEAD head{};
    std::vector<uint8_t> data;
};

// The head of a request frame whose CRC (cleared in place), kind and segment
// length hold; false for any other frame.
bool CheckRequestFrame(uint8_t* body, int32_t frameLength, _tagFRAGMENT_HEAD& head);

class RequestAssembler {
public:
    enum class Step { kMore, kRequest, kBroken };

    RequestAssembler(int32_t keyIndex, uint32_t encryptFlags, uint32_t compressFlags,
                     int32_t maxSegment);

    // One checked frame: kRequest with the whole request in `request`, kMore
    // while fragments are missing, kBroken for a fragment out of order or a
    // request that does not unpack (the connection cannot go on after it).
    Step Add(const _tagFRAGMENT_HEAD& head, const uint8_t* body, ServerRequest& request);
    void Reset();

private:
    int32_t keyIndex_;
    uint32_t encryptFlags_;
    uint32_t compressFlags_;
    int32_t maxSegment_;
    std::vector<uint8_t> message_;
    int32_t serial_ = 0;
    int32_t index_ = 0;
};

}  // namespace testpeers
