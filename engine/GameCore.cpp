/*
 * Drives the modules through a walk that stays valid while they load and unload each other. Run
 * and DeliverNow take the lock, then hand each module its messages and its step inside a guard.
 * Sent messages are handled at once, posted ones wait in the list for a walk. A module unloaded
 * during a frame leaves the module list immediately but is deleted only after the outermost frame.
 * A sleeping host learns from MicrosToNextWork how long to wait and is woken through NoteWork.
 */
#include "engine/GameCore.h"

#include <algorithm>
#include <cstdio>

#include "comm/Log.h"
#include "comm/TextHelpers.h"
#include "engine/AppMainWindow.h"
#include "engine/RunLog.h"
#include "platform/MessageBox.h"

namespace Lumarex {
namespace {

struct IntDefault {
    uint32_t id;
    int32_t value;
};
constexpr IntDefault kIntDefaults[] = {
    {3, 22},     {4, 16}, {5, 14},        {6, 12}, {7, 40},        {8, 0xffffff},
    {9, 0x8000}, {10, 0}, {11, 0xff0080}, {16, 0}, {17, 19840388},
};
constexpr const char* kStringDefaults[] = {
    "ScrollBar_VertBack",     "ScrollBar_VertBtn",     "ScrollBar_VertPattern",
    "ScrollBar_VertUpBtn",    "ScrollBar_VertDownBtn", "ScrollBar_HorzBack",
    "ScrollBar_HorzBtn",      "ScrollBar_HorzPattern", "ScrollBar_HorzLeftBtn",
    "ScrollBar_HorzRightBtn",
};
// Ids follow the table's order, 22 for ScrollBar_VertBack up to 31 for ScrollBar_HorzRightBtn, so
// a name put in the middle shifts those after it.
constexpr uint32_t kFirstStringDefault = 22;

// Leaves the run lock however the frame ends.
class FrameScope {
public:
    // The depth changes only while the lock is held: raised after entering, lowered before
    // leaving.
    FrameScope(EngineLock& lock, int32_t& depth) : lock_(lock), depth_(depth) {
        lock_.Enter();
        ++depth_;
    }
    ~FrameScope() {
        --depth_;
        lock_.Leave();
    }

private:
    EngineLock& lock_;
    int32_t& depth_;
};

// The position of Run's walk over the modules, published to UnloadModule
// for as long as the walk lasts.
struct WalkScope {
    // Keeps the cursor it replaces and puts it back at the end, so a nested walk returns to the
    // outer one. Null means that no walk is running.
    explicit WalkScope(size_t*& cursor) : cursor_(cursor), outer_(cursor) { cursor_ = &index; }
    ~WalkScope() { cursor_ = outer_; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

    size_t index = 0;

private:
    size_t*& cursor_;
    size_t* outer_;
};

}  // namespace

GameCore::GameCore(std::unique_ptr<CMavTimer> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<CMavTimer>()) {}

GameCore::~GameCore() {
    UnloadAll();
}

void GameCore::Init(plat::WindowHandle hostWindow) {
    InitDefaults();
    hostWindow_ = hostWindow;
    StartRunLog();
    WriteRunLog("LumarexVesion:%f", 1.0);
    WriteRunLog("LumarexLastBulid:<%s>,<%s>", __DATE__, __TIME__);
}

// Called from Init and not from the constructor, where a derived class's override would not be
// reached.
void GameCore::InitDefaults() {
    for (const IntDefault& d : kIntDefaults) {
        SetIntProperty(d.id, d.value);
    }
    for (uint32_t i = 0; i < std::size(kStringDefaults); ++i) {
        SetStringProperty(kFirstStringDefault + i, kStringDefaults[i]);
    }
}

// A refused module is destroyed on return, so a caller's raw pointer to it is good only after
// LUMAREX_RETURN_OK.
int32_t GameCore::LoadModule(std::unique_ptr<BaseModule> module, bool ticking,
                             bool faultProtected) {
    if (!module) {
        return LUMAREX_RETURN_MODULE_INITIAL_FAILD;
    }
    uint32_t id = uint32_t(module->GetId());
    if (FindModule(id) != nullptr) {
        // The message carries the address of a local variable. That works because SendMessage
        // finishes before it returns; a posted message would outlive the id.
        if (!SendMessage(LUMAREX_MODULE_ERROR, LUMAREX_MSG_MODULE_DUPLICATE, MessageData(&id), 0)) {
            WriteGameLog("GameCore::LoadModule---->LUMAREX_RETURN_MODULE_CRASH");
        }
        return LUMAREX_RETURN_MODULE_CRASH;
    }
    ++module->refCount_;
    module->core_ = this;
    // The core pointer is set before Load so that Load can use it. The module is not in the list
    // yet, so FindModule does not find it during its own Load.
    if (!(module->flags_ & kModuleNoLoad) && module->Load() == 0) {
        if (!SendMessage(LUMAREX_MODULE_ERROR, LUMAREX_MSG_MODULE_INIT_FAILED, MessageData(&id),
                         0)) {
            WriteGameLog("GameCore::LoadModule---->LUMAREX_RETURN_MODULE_INITIAL_FAILD");
            WriteGameLog("ErrorModule%s", module->GetName());
        }
        return LUMAREX_RETURN_MODULE_INITIAL_FAILD;
    }
    // False does not clear a ticking flag the module already has, whereas the protected flag below
    // follows the argument both ways.
    if (ticking) {
        module->flags_ |= kModuleTicking;
    }
    if (faultProtected) {
        module->flags_ |= kModuleProtected;
    } else {
        module->flags_ &= ~kModuleProtected;
    }
    modules_.push_back(std::move(module));
    return LUMAREX_RETURN_OK;
}

int32_t GameCore::UnloadModule(uint32_t id) {
    for (auto it = modules_.begin(); it != modules_.end(); ++it) {
        if (uint32_t((*it)->GetId()) != id) {
            continue;
        }
        // Taken out of the list before Unload runs, so a second unload of the same id from inside
        // it answers not found instead of starting again.
        std::unique_ptr<BaseModule> module = std::move(*it);
        const size_t position = size_t(it - modules_.begin());
        modules_.erase(it);
        // With the walk at 2 and module 1 removed, the index drops to 1 and the walk's increment
        // returns it to 2, where the former module 3 now stands. A removal behind the walk's
        // position needs no change.
        if (walkCursor_ != nullptr && position <= *walkCursor_) {
            --*walkCursor_;  // wraps below 0; the walk's increment brings it back
        }
        // Only LoadModule raises the count, so the core holds the one reference.
        --module->refCount_;
        module->Unload();
        if (runDepth_ > 0) {
            unloaded_.push_back(std::move(module));  // it may be running now
        }
        return LUMAREX_RETURN_OK;
    }
    return LUMAREX_RETURN_MODULE_NOT_FOUND;
}

void GameCore::UnloadAll() {
    // Starts from the front each time, so it holds up when a module's Unload removes further
    // modules.
    while (!modules_.empty()) {
        UnloadModule(uint32_t(modules_.front()->GetId()));
    }
}

BaseModule* GameCore::FindModule(uint32_t id) {
    for (const auto& m : modules_) {
        if (uint32_t(m->GetId()) == id) {
            return m.get();
        }
    }
    return nullptr;
}

// For the core the result of OnMessage is dropped: true says the message was handed over, not that
// a load or unload succeeded.
bool GameCore::SendMessage(uint32_t target, uint32_t type, uintptr_t data, uint32_t param) {
    if (target == LUMAREX_MODULE_CORE) {
        OnMessage(type, data, param);
        return true;
    }
    BaseModule* module = FindModule(target);
    return module != nullptr && module->OnMessage(type, data, param) == LUMAREX_RETURN_OK;
}

// Only the number or address is stored, so what data points to must live until the message is
// taken.
void GameCore::PostMessage(uint32_t target, uint32_t type, uintptr_t data, uint32_t param) {
    messages_.push_back(CoreMessage{target, type, data, param});
    NoteWork();
}

bool GameCore::HasQueuedFor(uint32_t target) const {
    return std::any_of(messages_.begin(), messages_.end(),
                       [target](const CoreMessage& m) { return m.target == target; });
}

void GameCore::NoteWork() {
    if (asleep_ && runDepth_ == 0) {
        // Cleared before the handler is called, so further work does not call it again until the
        // host sets itself asleep anew.
        asleep_ = false;
        if (wakeHandler_) {
            wakeHandler_();
        }
    }
}

int64_t GameCore::MicrosToNextWork() {
    if (HasQueuedFor(LUMAREX_MODULE_CORE)) {
        return 0;
    }
    const uint32_t now = uint32_t(GetTime());
    std::optional<int32_t> soonest;  // milliseconds from now
    for (const auto& module : modules_) {
        if (!(module->GetFlags() & kModuleTicking)) {
            continue;
        }
        const std::optional<uint32_t> work = module->NextWork();
        if (!work) {
            continue;
        }
        // Differences from now, so the clock may wrap past 2^32.
        const int32_t wait =
            std::max({int32_t(*work - now), int32_t(module->NextTickTime() - now), int32_t(0)});
        if (!soonest || wait < *soonest) {
            soonest = wait;
        }
    }
    if (!soonest) {
        return -1;
    }
    if (*soonest == 0) {
        return 0;
    }
    // The clock is part of the way into its current millisecond.
    const int64_t into = clock_ ? int64_t(clock_->NowUs() % 1000) : 0;
    return std::max<int64_t>(int64_t(*soonest) * 1000 - into, 0);
}

void GameCore::DeliverNow() {
    {
        FrameScope frame(runLock_, runDepth_);
        WalkScope walk(walkCursor_);
        for (size_t& i = walk.index; i < modules_.size(); ++i) {
            BaseModule& module = *modules_[i];
            Guarded(module, [&module, this] {
                module.DistributeMessages(messages_);
                module.DeliverNow();
            });
        }
    }
    // The scope above has closed, so depth 0 means that no outer frame is left. In a nested call
    // an unloaded module may still be on the call stack and must stay alive.
    if (runDepth_ == 0) {
        unloaded_.clear();
    }
}

int32_t GameCore::OnMessage(uint32_t type, uintptr_t data, uint32_t /*param*/) {
    switch (type) {
        case LUMAREX_MSG_ENABLE_TICK:
        case LUMAREX_MSG_DISABLE_TICK: {
            // The data is the address of a module id, not the id itself; a null address or an
            // unknown id changes nothing.
            const uint32_t* id = reinterpret_cast<const uint32_t*>(data);
            BaseModule* module = id ? FindModule(*id) : nullptr;
            if (module != nullptr) {
                if (type == LUMAREX_MSG_ENABLE_TICK) {
                    module->flags_ |= kModuleTicking;
                } else {
                    module->flags_ &= ~kModuleTicking;
                }
            }
            return LUMAREX_RETURN_OK;
        }
        case LUMAREX_MSG_LOAD_MODULE:
            // Loaded this way a module waits for LUMAREX_MSG_ENABLE_TICK.
            return LoadModule(std::unique_ptr<BaseModule>(reinterpret_cast<BaseModule*>(data)),
                              false, true);
        case LUMAREX_MSG_UNLOAD_MODULE: {
            const uint32_t* id = reinterpret_cast<const uint32_t*>(data);
            return id ? UnloadModule(*id) : LUMAREX_RETURN_MODULE_NOT_FOUND;
        }
        default:
            return 0;
    }
}

uint64_t GameCore::GetTime() {
    return clock_ ? clock_->NowMs() : 0;
}

void GameCore::Run() {
    {
        FrameScope frame(runLock_, runDepth_);
        // One reading for the whole walk, so the modules tick with the same time. Cut to 32 bits,
        // it wraps after about 49.7 days.
        const uint32_t now = uint32_t(GetTime());
        // By index: a module may load another during its tick, and one that
        // is unloaded moves the walk back (UnloadModule), so every module
        // still loaded is visited once.
        WalkScope walk(walkCursor_);
        for (size_t& i = walk.index; i < modules_.size(); ++i) {
            BaseModule& module = *modules_[i];
            // Messages come before the tick and share its guard, so a protected module that throws
            // over a message does not tick in this frame.
            Guarded(module, [&module, now, this] {
                module.DistributeMessages(messages_);
                module.Tick(now);
            });
        }
        // Messages for the core, including those posted while this walk runs.
        for (auto it = messages_.begin(); it != messages_.end();) {
            if (it->target == LUMAREX_MODULE_CORE) {
                // A list iterator stays valid when messages are appended, so one posted by this
                // handler is reached in the same loop. The entry is erased only after it has been
                // handled.
                const CoreMessage m = *it;
                OnMessage(m.type, m.data, m.param);
                it = messages_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (runDepth_ == 0) {
        unloaded_.clear();
    }
}

// An exception from an unprotected module leaves the frame; the scopes in the caller still restore
// cursor, depth and lock on the way out.
template <typename Step>
void GameCore::Guarded(BaseModule& module, Step step) {
    if (!(module.flags_ & kModuleProtected)) {
        step();
        return;
    }
    try {
        step();
    } catch (...) {
        // The module stays loaded, and LUMAREX_MSG_ENABLE_TICK can set the flag again. If it
        // unloaded itself before throwing, the list of unloaded modules still keeps it alive here.
        module.flags_ &= ~kModuleTicking;
        ReportFault(module);
    }
}

void GameCore::ReportFault(BaseModule& module) {
    uint32_t id = uint32_t(module.GetId());
    // A module that accepts the error takes over the reporting. Otherwise the text goes to the
    // log, and to a message box as well if there is a main window.
    if (SendMessage(LUMAREX_MODULE_ERROR, LUMAREX_MSG_ERROR, MessageData(&id), 0)) {
        return;
    }
    char text[256];
    FormatTextCut(text, sizeof text - 1, "模块:<%s>因故障关闭!", module.GetName());
    if (GetAppMainWnd() != 0) {
        plat::ShowFatalMessage("", text);
    }
    WriteGameLog("%s", text);
}

int32_t GameCore::GetIntProperty(uint32_t id) const {
    const auto it = intProperties_.find(id);
    return it == intProperties_.end() ? -1 : it->second;
}

// Null is stored as empty text, so the id then counts as set.
void GameCore::SetStringProperty(uint32_t id, const char* text) {
    stringProperties_[id] = text != nullptr ? text : "";
}

// The pointer leads into the stored string and is good only until the same id is set again.
const char* GameCore::GetStringProperty(uint32_t id) const {
    const auto it = stringProperties_.find(id);
    return it == stringProperties_.end() ? nullptr : it->second.c_str();
}

}  // namespace Lumarex
