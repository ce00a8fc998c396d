// The heart of the engine: owns the modules, the engine message list, the
// millisecond clock and the integer and text properties, and runs one engine
// frame per Run. Everything runs on the UI thread; Run holds the run lock for
// the whole frame, and the framework takes the same lock around its work.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/BaseModule.h"
#include "engine/CoreMessage.h"
#include "engine/EngineLock.h"
#include "engine/MavTimer.h"
#include "platform/MessageQueue.h"

namespace Lumarex {

class GameCore {
public:
    // Without a clock the core makes one on the platform's clocks.
    explicit GameCore(std::unique_ptr<CMavTimer> clock = nullptr);
    // Unloads every module in load order; queued messages are discarded
    // without freeing their data.
    virtual ~GameCore();
    GameCore(const GameCore&) = delete;
    GameCore& operator=(const GameCore&) = delete;

    // Sets the property defaults, keeps the host window and starts the run log.
    void Init(plat::WindowHandle hostWindow);
    virtual void InitDefaults();

    // Joins a module to the core, which owns it from now on whatever the
    // answer: LUMAREX_RETURN_OK, _MODULE_CRASH (id already loaded) or
    // _MODULE_INITIAL_FAILD (its Load answered 0).
    int32_t LoadModule(std::unique_ptr<BaseModule> module, bool ticking, bool faultProtected);
    int32_t UnloadModule(uint32_t id);
    void UnloadAll();
    BaseModule* FindModule(uint32_t id);

    // Target 0 is the core (always true); otherwise true exactly when the
    // module answered LUMAREX_RETURN_OK. No such module: false.
    bool SendMessage(uint32_t target, uint32_t type, uintptr_t data, uint32_t param);
    // Queues a message for the next distribution; never fails.
    void PostMessage(uint32_t target, uint32_t type, uintptr_t data, uint32_t param);
    // The core's own messages, LUMAREX_MSG_ENABLE_TICK .. _UNLOAD_MODULE.
    int32_t OnMessage(uint32_t type, uintptr_t data, uint32_t param);

    // One engine frame: one clock reading, then for each module in load
    // order its messages and its tick, then the messages for the core.
    void Run();

    // For a host that runs frames only while there is work. Microseconds
    // from now until the first frame that would do something: 0 at once,
    // -1 nothing until work comes in from outside a frame (NoteWork). A
    // module's work counts from when its tick interval allows it too.
    int64_t MicrosToNextWork();
    // Between frames, once input has arrived: each module in load order
    // takes its messages and does what must not wait for its tick
    // (DeliverNow); nothing ticks and nothing timed moves.
    void DeliverNow();
    // Posts, dirty rectangles, sounds started and the like call this; while
    // the host sleeps (SetAsleep) the first call outside a frame calls the
    // wake handler, which brings the next frame forward.
    void NoteWork();
    void SetWakeHandler(std::function<void()> handler) { wakeHandler_ = std::move(handler); }
    void SetAsleep(bool asleep) { asleep_ = asleep; }
    bool IsAsleep() const { return asleep_; }
    // Whether the message list holds a message for the target.
    bool HasQueuedFor(uint32_t target) const;

    void Lock() { runLock_.Enter(); }
    void Unlock() { runLock_.Leave(); }
    const EngineLock& RunLock() const { return runLock_; }

    // The clock in milliseconds since the core was made.
    uint64_t GetTime();

    void SetIntProperty(uint32_t id, int32_t value) { intProperties_[id] = value; }
    // -1 when the id was never set.
    int32_t GetIntProperty(uint32_t id) const;
    void SetStringProperty(uint32_t id, const char* text);
    // The stored copy, or null when the id was never set.
    const char* GetStringProperty(uint32_t id) const;

    plat::WindowHandle GetWindowHandle() const { return hostWindow_; }

    // Messages posted and not yet taken by a module or the core.
    size_t QueuedMessages() const { return messages_.size(); }

private:
    // Runs `step` on the module, switching a fault-protected module off when
    // it throws.
    template <typename Step>
    void Guarded(BaseModule& module, Step step);
    void ReportFault(BaseModule& module);

    std::unique_ptr<CMavTimer> clock_;
    std::vector<std::unique_ptr<BaseModule>> modules_;
    std::list<CoreMessage> messages_;
    EngineLock runLock_;
    std::map<uint32_t, int32_t> intProperties_;
    std::map<uint32_t, std::string> stringProperties_;
    plat::WindowHandle hostWindow_ = 0;
    // Modules unloaded while a frame runs are deleted when it ends.
    int32_t runDepth_ = 0;
    std::vector<std::unique_ptr<BaseModule>> unloaded_;
    // Index of the module Run is at, while it walks them.
    size_t* walkCursor_ = nullptr;
    std::function<void()> wakeHandler_;
    bool asleep_ = false;
};

}  // namespace Lumarex
