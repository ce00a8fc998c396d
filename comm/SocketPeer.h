// The client's record of one remote end: what has been received and not yet
// cut into frames, the message and the response being reassembled, the last
// completed response and the send counters.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "comm/Buffer.h"
#include "comm/PacketRecords.h"
#include "platform/Sync.h"

struct CSocketPeer {
    CSocketPeer() = default;
    ~CSocketPeer();
    CSocketPeer(const CSocketPeer&) = delete;
    CSocketPeer& operator=(const CSocketPeer&) = delete;

    // Closes the event, frees the pending response and empties the buffers.
    void Reset();

    std::atomic<int32_t> blockCount{0};  // above 0 refuses every send
    // Manual reset; set when an expected response completed (and in greeting
    // mode 1 when the first bytes arrived). Created by the client.
    std::unique_ptr<plat::Event> responseEvent;

    // Guarded by pendingLock: the last completed response until the waiting
    // request takes it, and the serial it answers (0 = none).
    plat::CriticalSection pendingLock;
    _tagMSG_PACKET pendingResponse{};
    int32_t pendingResponseSerial = 0;
    // pendingResponseSerial as last stored, readable without the lock: a
    // waiting request looks at it before it sleeps on responseEvent.
    std::atomic<int32_t> storedResponseSerial{0};

    CBuffer receiveBuffer;  // received bytes not yet cut into frames

    // Worker thread only: the message being reassembled, a _tagMSG_CONTEXT
    // followed by the pieces.
    CBuffer messageBuffer;
    int32_t messageSerial = 0;  // 0 = none
    int32_t messageLastIndex = 0;

    // Guarded by responseLock: the response being reassembled (same layout).
    plat::CriticalSection responseLock;
    CBuffer responseBuffer;
    int32_t expectedResponseSerial = 0;  // 0 = none awaited
    int32_t responseFragmentCount = 0;
    // Worker thread only: the last whole response, unpacked from here.
    CBuffer completedResponse;

    std::atomic<int32_t> messageSerialCounter{0};  // last serial sent
    std::atomic<int32_t> fragmentCounter{0};       // last fragment counter sent
};
