/*
 * Frees the pending response on destruction and on reset; Reset takes pendingLock and responseLock
 * one after the other, never nested, so neither waits on the other.
 */
#include "comm/SocketPeer.h"

CSocketPeer::~CSocketPeer() {
    FreePacketData(&pendingResponse);
}

void CSocketPeer::Reset() {
    responseEvent.reset();
    {
        plat::ScopedLock lock(pendingLock);
        FreePacketData(&pendingResponse);
        pendingResponse = {};
        pendingResponseSerial = 0;
    }
    storedResponseSerial = 0;
    receiveBuffer.Clear();
    messageBuffer.Clear();
    completedResponse.Clear();
    plat::ScopedLock lock(responseLock);
    responseBuffer.Clear();
}
