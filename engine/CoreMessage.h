// The engine's module protocol: the message record modules exchange through
// the core, the module ids, the message types and the core's return codes.
#pragma once

#include <cstdint>

namespace Lumarex {

// One engine message. `data` holds a pointer or a 32-bit value, as the type
// says, so it is pointer-sized and the record larger than four 32-bit words;
// it never leaves the process, so nothing depends on its size.
struct CoreMessage {
    uint32_t target = 0;  // module id of the receiver; 0 = the core itself
    uint32_t type = 0;
    uintptr_t data = 0;
    uint32_t param = 0;
};

// Module ids. 1010 is the address of error reports; no such module exists,
// so reports sent there fail and reports posted there stay queued.
enum : uint32_t {
    LUMAREX_MODULE_CORE = 0,
    LUMAREX_MODULE_RESOURCE = 1001,
    LUMAREX_MODULE_OBJECT = 1002,
    LUMAREX_MODULE_PAINT = 1003,
    LUMAREX_MODULE_MUSIC = 1004,
    LUMAREX_MODULE_INPUT = 1005,
    LUMAREX_MODULE_ERROR = 1010,
};

// Message types handled by the core and sent to the error sink. The
// modules' own types are declared with the modules.
enum : uint32_t {
    LUMAREX_MSG_ERROR = 1002,             // data: the failing module's id, an error text, or 0
    LUMAREX_MSG_MODULE_DUPLICATE = 1003,  // data: pointer to the module id
    LUMAREX_MSG_MODULE_INIT_FAILED = 1004,
    LUMAREX_MSG_QUEUE_OVERFLOW = 1005,  // data: the module id as a value
    LUMAREX_MSG_UNSUPPORTED_DEPTH = 1006,
    LUMAREX_MSG_ENABLE_TICK = 1008,    // to the core; data: pointer to a module id
    LUMAREX_MSG_DISABLE_TICK = 1009,   // to the core; data: pointer to a module id
    LUMAREX_MSG_LOAD_MODULE = 1010,    // to the core; data: the module object
    LUMAREX_MSG_UNLOAD_MODULE = 1011,  // to the core; data: pointer to a module id
};

// Messages of the object module (1002).
enum : uint32_t {
    LUMAREX_MSG_DELETE_OBJECT = 1015,           // data: object; param: 0 or its id
    LUMAREX_MSG_DELIVER_POOLED_EVENT = 1016,    // data: event copy in the module's pool
    LUMAREX_MSG_SEND_EVENT = 1017,              // data: event
    LUMAREX_MSG_POST_EVENT = 1018,              // data: event
    LUMAREX_MSG_DELIVER_AND_FREE_EVENT = 1019,  // data: heap event; param: its free function or 0
    LUMAREX_MSG_DELIVER_INPUT_EVENT = 1020,     // data: input event, handed back with 1044
    LUMAREX_MSG_UPDATE_OBJECT = 1021,           // data: object
    LUMAREX_MSG_ADD_ANIMATION = 1023,           // data: animation event
    LUMAREX_MSG_BEGIN_GROUP = 1024,             // data: group
    LUMAREX_MSG_NEXT_GROUP = 1025,              // data: group
    LUMAREX_MSG_END_GROUP = 1026,               // data: 0
    LUMAREX_MSG_STOP_EVENT = 1027,              // data: low word of the event id
    LUMAREX_MSG_STOP_GROUP = 1028,              // data: group; param: 0 or its id's low word
    LUMAREX_MSG_STOP_OBJECT_EVENTS = 1029,      // data: object id
    LUMAREX_MSG_INVALIDATE_ALL = 1030,
};

// Messages of the paint module (1003).
enum : uint32_t {
    LUMAREX_MSG_RENDER_FRAME = 1033,  // data: a RenderBatch, owned by the receiver once sent
    LUMAREX_MSG_PRESENT = 1034,       // data: a device context or 0
    // data: an ImageRecord made with new; the receiver frees its blocks
    // (FreeImageRecordData) and deletes it.
    LUMAREX_MSG_FREE_IMAGE_RECORD = 1035,
};

// Messages of the input module (1005); the resource module's are with it.
enum : uint32_t {
    LUMAREX_MSG_FREE_INPUT_EVENT = 1044,  // data: an input event the object module delivered
    LUMAREX_MSG_ENABLE_INPUT = 1045,
    LUMAREX_MSG_DISABLE_INPUT = 1046,
};

// Return codes of the core ("FAILD" is spelled as the callers know it).
enum : int32_t {
    LUMAREX_RETURN_OK = 10000,
    LUMAREX_RETURN_MODULE_CRASH = -99999,
    LUMAREX_RETURN_MODULE_NOT_FOUND = -99998,
    LUMAREX_RETURN_MODULE_INITIAL_FAILD = -99997,
};

template <class T>
uintptr_t MessageData(T* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

}  // namespace Lumarex
