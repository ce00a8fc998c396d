// The base of every engine module: its tick interval and flags, and the ring
// its engine messages wait in until the module drains them.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "engine/CoreMessage.h"

namespace Lumarex {

class GameCore;

// Module flags.
enum : uint32_t {
    kModuleTicking = 0x1,     // Update runs on the module's interval
    kModuleNoLoad = 0x2,      // LoadModule does not call Load
    kModuleProtected = 0x40,  // a fault switches the module off instead of ending the frame
};

class BaseModule {
public:
    BaseModule();
    virtual ~BaseModule() = default;
    BaseModule(const BaseModule&) = delete;
    BaseModule& operator=(const BaseModule&) = delete;

    // Prepares the module after it joined the core; 0 is a failure.
    virtual int Load() { return 1; }
    // Releases what Load and later work acquired; called before deletion.
    virtual int Unload() { return 1; }
    // The module's work for one tick.
    virtual int Update() = 0;
    virtual int GetId() = 0;
    virtual const char* GetName() = 0;
    // Handles one message; LUMAREX_RETURN_OK means handled.
    virtual int OnMessage(uint32_t type, uintptr_t data, uint32_t param) = 0;
    // Most messages that may wait in the ring.
    virtual uint32_t GetQueueLimit() { return 8192; }

    // When ticking and more than the interval has passed since the last tick
    // (unsigned 32-bit difference), remembers `now` and runs Update. Answers
    // 0 when not ticking, else 1.
    int Tick(uint32_t now);

    // The engine time from which the module's Update has something to do
    // (its tick then comes at the first frame its interval also allows);
    // nothing: not until a message or a call gives it work. A host that lets
    // its thread sleep between frames asks after each frame. A module that
    // does not say is ticked on its interval, as if frames never stopped.
    virtual std::optional<uint32_t> NextWork() { return lastTick_ + tickInterval_ + 1; }
    // Between frames, when input has arrived: what must not wait for the
    // next tick, without ticking (nothing timed moves). The base does nothing.
    virtual void DeliverNow() {}
    // The earliest time Tick would run Update.
    uint32_t NextTickTime() const { return lastTick_ + tickInterval_ + 1; }

    GameCore* GetCore() const { return core_; }
    uint32_t GetLastTickTime() const { return lastTick_; }
    void SetTickInterval(uint32_t ms) { tickInterval_ = ms; }
    uint32_t GetTickInterval() const { return tickInterval_; }
    uint32_t GetFlags() const { return flags_; }

    BaseModule* FindModule(uint32_t id);
    bool SendMessage(uint32_t target, uint32_t type, uintptr_t data, uint32_t param);
    void PostMessage(uint32_t target, uint32_t type, uintptr_t data, uint32_t param);

    // Moves this module's messages from the core's list into the ring; drops
    // what waits beyond the queue limit first. Answers the number moved.
    uint32_t DistributeMessages(std::list<CoreMessage>& list);
    // Hands every message in the ring to OnMessage.
    void DrainMessages();
    uint32_t PendingMessages() const { return stored_; }
    // Whether messages wait for the module, in its ring or the core's list.
    bool HasMessages();
    // Tells the core that work came in from outside a frame (a sleeping
    // host wakes up for it).
    void NoteWork();

protected:
    uint32_t flags_ = 0;

private:
    friend class GameCore;

    void Store(const CoreMessage& message);

    int32_t refCount_ = 0;
    uint32_t tickInterval_ = 10;
    uint32_t lastTick_ = 0;
    std::vector<CoreMessage> ring_;
    uint32_t read_ = 0;
    uint32_t write_ = 0;
    uint32_t stored_ = 0;
    GameCore* core_ = nullptr;
};

}  // namespace Lumarex
