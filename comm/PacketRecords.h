// The records of the game-server protocol and of a received packet inside the
// process. On the wire every integer is 32-bit little-endian:
//   frame    = [u32 frameLength][fragment: frameLength bytes]
//   fragment = [_tagFRAGMENT_HEAD, 52 bytes][u32 segmentLength][segment]
//   packet   = [_tagMSG_HEAD, 24 bytes][i32 dataLength][data]  (after unpacking)
// Records are read and written field by field, never cast onto bytes.
#pragma once

#include <cstdint>

#include "platform/MessageQueue.h"

// The message that carries a received packet to its owner: wparam a heap
// _tagMSG_CONTEXT, lparam a heap _tagMSG_PACKET; the final receiver frees both
// with FreeSocketNotify (or the three steps it takes).
inline constexpr uint32_t WM_SOCKET_NOTIFY = plat::kMsgUser + 1001;
static_assert(WM_SOCKET_NOTIFY == 0x7E9);

// Head word 1 of the local notices the client posts itself.
inline constexpr uint32_t SOCKET_NOTICE_CLOSED = 1;  // the server closed the connection
inline constexpr uint32_t SOCKET_NOTICE_ERROR = 2;   // socket error or bad frame

inline constexpr uint32_t FRAGMENT_KIND_MESSAGE = 1;   // a request or a server message
inline constexpr uint32_t FRAGMENT_KIND_RESPONSE = 2;  // the response to a request

inline constexpr uint32_t kFragmentHeadSize = 52;
inline constexpr uint32_t kFragmentOverhead = kFragmentHeadSize + 4;  // head + segment length
inline constexpr uint32_t kFramePrefixSize = 4;
inline constexpr uint32_t kMaxSegmentSize = 4000;  // the split and join work areas
inline constexpr uint32_t kMsgHeadSize = 24;
inline constexpr uint32_t kPlainPacketHead = kMsgHeadSize + 4;  // head + data length
inline constexpr uint32_t kMsgContextSize = 24;

// A reassembled message or an unpacked packet larger than this is refused.
inline constexpr uint32_t kMaxMessageSize = 16u << 20;

struct _tagMSG_HEAD {
    uint32_t reserved0;  // 0 in what the client sends
    uint32_t id;         // request id, result code, notification id or notice
    uint32_t reserved[4];
};
static_assert(sizeof(_tagMSG_HEAD) == kMsgHeadSize);

struct _tagMSG_PACKET {
    _tagMSG_HEAD head;
    int32_t length;  // data bytes; negative is invalid
    uint8_t* data;   // heap block of length bytes, null when 0; owned by the holder
};

struct _tagMSG_CONTEXT {
    int32_t socket;            // the connection's socket handle
    int32_t serial;            // the message's serial; 0 in a local notice
    int32_t responseExpected;  // word 10 of the first fragment; 0 in a local notice
    int32_t connectionId;      // the client's connection id when it arrived
    int32_t reserved[2];       // always 0
};
static_assert(sizeof(_tagMSG_CONTEXT) == kMsgContextSize);

struct _tagFRAGMENT_HEAD {
    uint32_t kind;             // FRAGMENT_KIND_*
    uint32_t fragmentCounter;  // sender's running count; receivers ignore it
    uint32_t crcPresent;       // 1 when crc32 holds the frame's CRC-32
    uint32_t crc32;            // over the whole frame, computed with words 2 and 3 zero
    uint32_t reserved4[2];
    int32_t serial;  // message serial, > 0; a response carries its request's
    int32_t index;   // 1-based position in the message, > 0
    uint32_t last;   // 1 on the message's last fragment
    uint32_t reserved9;
    uint32_t responseExpected;  // the sender waits for a response
    uint32_t reserved11[2];
};
static_assert(sizeof(_tagFRAGMENT_HEAD) == kFragmentHeadSize);

_tagFRAGMENT_HEAD ReadFragmentHead(const uint8_t* bytes);
void WriteFragmentHead(uint8_t* bytes, const _tagFRAGMENT_HEAD& head);

_tagMSG_HEAD ReadMsgHead(const uint8_t* bytes);
void WriteMsgHead(uint8_t* bytes, const _tagMSG_HEAD& head);

_tagMSG_CONTEXT ReadMsgContext(const uint8_t* bytes);
void WriteMsgContext(uint8_t* bytes, const _tagMSG_CONTEXT& context);

// Frees the packet's data block and nulls the pointer; a null packet is allowed.
void FreePacketData(_tagMSG_PACKET* packet);
// Copies head and length; the target gets its own copy of the data.
void CopyPacket(_tagMSG_PACKET* target, const _tagMSG_PACKET* source);

// Frees the two heap blocks of a WM_SOCKET_NOTIFY: the context, the packet's
// data and the packet record.
void FreeSocketNotify(_tagMSG_CONTEXT* context, _tagMSG_PACKET* packet);
