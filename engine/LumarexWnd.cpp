/*
 * Hosts the engine in one native window: creates the window, loads the modules into the core, and
 * feeds them from two sources. A timer runs whole frames, and window messages go through
 * WindowProc to the input module, followed by an immediate delivery. After either, ScheduleFrames
 * asks the core when work is next due and holds the timer until then. The window must be created
 * before StartEngine, which uses its handle and size. Teardown goes through DestroyWindow, whose
 * destroyed_ flag stops later messages and ticks.
 */
#include "engine/LumarexWnd.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/AppMainWindow.h"
#include "engine/CoreMessage.h"
#include "engine/FrameTimes.h"
#include "engine/GameBase.h"
#include "engine/InputModule.h"
#include "engine/MusicModule.h"
#include "engine/ObjectModule.h"
#include "engine/ObjectTree.h"
#include "engine/PaintModule.h"
#include "engine/ResourceModule.h"
#include "platform/Clock.h"
#include "platform/WindowMessages.h"

namespace Lumarex {
namespace {

// Shared by the engine windows of the process, so each StartEngine draws a different timer id.
std::atomic<uint32_t> g_nextTimerId{kFirstEngineTimerId};

// Which engine window a handle belongs to, for the timer callback.
std::mutex g_windowsLock;
// Allocated once and never freed, so it still exists if a window is torn down while static objects
// are being destroyed. Callers hold g_windowsLock.
std::map<plat::WindowHandle, CLumarexWnd*>& Windows() {
    static auto* const windows = new std::map<plat::WindowHandle, CLumarexWnd*>;
    return *windows;
}

// Null for a handle that was never registered or is already erased. The lock covers the lookup
// only, not the use of the returned pointer.
CLumarexWnd* FindWindowObject(plat::WindowHandle window) {
    std::lock_guard<std::mutex> guard(g_windowsLock);
    const auto it = Windows().find(window);
    return it == Windows().end() ? nullptr : it->second;
}

}  // namespace

CLumarexWnd::CLumarexWnd(std::unique_ptr<CMavTimer> clock) : core_(std::move(clock)) {}

CLumarexWnd::~CLumarexWnd() {
    DestroyWindow();
}

// Translates the style bits into a window spec; the unnamed parameter is ignored and a null title
// becomes an empty one.
bool CLumarexWnd::CreateEngineWindow(const char* title, uint32_t style, uint32_t,
                                     const RasterRect& rect, plat::WindowHandle parent) {
    plat::NativeWindowSpec spec;
    spec.title = title ? title : "";
    spec.client = {rect.left, rect.top, rect.right, rect.bottom};
    spec.caption = (style & kWindowCaption) != 0;
    spec.resizable = (style & kWindowSizable) != 0;
    spec.visible = (style & kWindowVisible) != 0;
    // The input module recognises double clicks itself from the time and place of left presses, so
    // the window is asked for plain presses.
    spec.doubleClicks = false;
    spec.owner = parent;
    return CreateWithSpec(spec);
}

bool CLumarexWnd::CreateWithSpec(const plat::NativeWindowSpec& spec) {
    // DestroyWindow leaves window_ set, so an object that has destroyed its window is refused a
    // second one here.
    if (window_ != 0) {
        return false;
    }
    // The message window comes first because its handle identifies the native window too. The
    // callback keeps this pointer, so the object must stay at its address until the window is
    // destroyed.
    window_ = plat::CreateMessageWindow([this](plat::WindowHandle, uint32_t id, uint64_t w,
                                               int64_t l) { return WindowProc(id, w, l); });
    if (window_ == 0) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(g_windowsLock);
        Windows()[window_] = this;
    }
    if (!plat::Display().CreateNativeWindow(window_, spec)) {
        // Undoes the registration and the message window. It also sets destroyed_, so this object
        // cannot try again.
        DestroyWindow();
        return false;
    }
    // The size the window was made with, as if its first size message had
    // been handled already (it follows in the queue and changes nothing).
    viewWidth_ = spec.client.Width();
    viewHeight_ = spec.client.Height();
    return true;
}

// True only for the call that does the teardown; a later one, such as the destructor's after
// OnClose, answers false.
bool CLumarexWnd::DestroyWindow() {
    if (window_ == 0 || destroyed_) {
        return false;
    }
    // Set before anything is taken down, so a message or timer tick that arrives during the
    // teardown returns at once.
    destroyed_ = true;
    // Runs while the handle is still valid, since stopping the timer needs it.
    OnDestroy();
    plat::Display().DestroyNativeWindow(window_);
    {
        std::lock_guard<std::mutex> guard(g_windowsLock);
        Windows().erase(window_);
    }
    plat::DestroyWindow(window_);
    return true;
}

// Answers the timer id, or 0 when the timer could not be set. Takes ownership of the resource
// module passed in; null means a default one is made.
uint32_t CLumarexWnd::StartEngine(CGameBase* root, ResourceModule* resources) {
    std::unique_ptr<ResourceModule> resourceModule(resources ? resources : new ResourceModule());
    auto objects = std::make_unique<ObjectModule>();
    auto paint = std::make_unique<PaintModuleGDI>();
    auto music = std::make_unique<MusicModule>();
    auto input = std::make_unique<InputModule>();
    core_.Init(window_);
    core_.LoadModule(std::move(resourceModule), true, true);
    core_.LoadModule(std::move(objects), true, false);
    core_.LoadModule(std::move(paint), true, true);
    core_.LoadModule(std::move(music), true, false);
    core_.LoadModule(std::move(input), true, true);

    // Ownership of the modules has moved to the core, so they are looked up by id, and the view is
    // set up only when both are found.
    auto* paintModule = static_cast<PaintModule*>(core_.FindModule(LUMAREX_MODULE_PAINT));
    auto* objectModule = static_cast<ObjectModule*>(core_.FindModule(LUMAREX_MODULE_OBJECT));
    if (paintModule != nullptr && objectModule != nullptr) {
        paintModule->Resize(viewWidth_, viewHeight_);
        // Integer halves: a view of 1025 by 768 gets the centre 512, 384.
        objectModule->SetViewCentre(viewWidth_ / 2, viewHeight_ / 2);
        objectModule->SetViewSize(viewWidth_, viewHeight_);
        root_ = root;
        if (root_ != nullptr) {
            // The view size is already set at this point, so the root's Layout can work from it.
            objectModule->AddObject(root_, nullptr);
            root_->Layout();
        }
        objectModule->InvalidateAll();
    }
    OpenTestChannel();
    timerId_ = g_nextTimerId.fetch_add(1);
    if (plat::SetTimer(window_, timerId_, kEngineFrameMs, EngineTimerProc) == 0) {
        return 0;
    }
    // Work that comes in while the timer is held brings it back to its next step.
    core_.SetWakeHandler([this] { plat::HoldTimer(window_, timerId_, 0); });
    return timerId_;
}

// Sets the timer by the core's answer: 0 means work is due and the next step runs, 40000 holds the
// timer for that many microseconds, and a negative value puts it to sleep until something wakes
// it. Any wait other than 0 marks the core asleep.
void CLumarexWnd::ScheduleFrames() {
    if (timerId_ == 0 || destroyed_) {
        return;
    }
    const int64_t wait = core_.MicrosToNextWork();
    core_.SetAsleep(wait != 0);
    plat::HoldTimer(window_, timerId_, wait < 0 ? plat::kTimerAsleep : wait);
}

// Does nothing without a configured path or when a channel is already open. A failure to open is
// printed and the engine starts all the same.
void CLumarexWnd::OpenTestChannel() {
    const std::string path = plat::TestInspectPath();
    if (path.empty() || testChannel_) {
        return;
    }
    testChannel_ = std::make_unique<plat::TestChannel>();
    std::string error;
    const bool open = testChannel_->Open(
        path,
        [this](const std::string& request) {
            if (request == "frames") {
                return frameTimes_.TakeReport();
            }
            // The object module is looked up for each request rather than kept, so no pointer to
            // it outlives an unload.
            return AnswerTestRequest(
                static_cast<ObjectModule*>(core_.FindModule(LUMAREX_MODULE_OBJECT)), request);
        },
        &error);
    if (!open) {
        std::fprintf(stderr, "test channel %s: %s\n", path.c_str(), error.c_str());
        // An empty testChannel_ also turns off the measuring in Timed.
        testChannel_.reset();
    }
}

// Repeats the view setup of StartEngine with the current size; the root lays itself out only after
// the new centre and size are in place.
void CLumarexWnd::ResizeEngine() {
    if (auto* paint = static_cast<PaintModule*>(core_.FindModule(LUMAREX_MODULE_PAINT))) {
        paint->Resize(viewWidth_, viewHeight_);
    }
    if (auto* objects = static_cast<ObjectModule*>(core_.FindModule(LUMAREX_MODULE_OBJECT))) {
        objects->SetViewCentre(viewWidth_ / 2, viewHeight_ / 2);
        objects->SetViewSize(viewWidth_, viewHeight_);
        if (root_ != nullptr) {
            root_->Layout();
        }
        objects->InvalidateAll();
    }
}

void CLumarexWnd::RunFrame() {
    core_.Run();
}

// The callback gets just a handle, so the object is found through the map. The frame may destroy
// the window, in which case ScheduleFrames returns early, but the object itself must outlive this
// call.
void CLumarexWnd::EngineTimerProc(plat::WindowHandle window, uint32_t, uint64_t, uint32_t) {
    CLumarexWnd* self = FindWindowObject(window);
    if (self == nullptr || self->destroyed_) {
        return;
    }
    self->Timed([self] { self->RunFrame(); });
    self->ScheduleFrames();
}

// Delivers what the message queued without waiting for the next frame, then sets the timer again,
// because the input may have changed when work is due.
void CLumarexWnd::InputArrived() {
    Timed([this] { core_.DeliverNow(); });
    ScheduleFrames();
}

template <typename Work>
void CLumarexWnd::Timed(Work work) {
    // Without a test channel nobody reads the times, so the clocks are not touched.
    if (!testChannel_) {
        work();
        return;
    }
    const int64_t start = plat::PerfCounter();
    const int64_t cpuStart = plat::ThreadCpuMicros();
    work();
    // Multiplying before dividing keeps the precision: 30000 ticks at 10000000 per second give
    // 3000 microseconds, whereas dividing first would give 0.
    frameTimes_.Add((plat::PerfCounter() - start) * 1000000 / plat::PerfFrequency(),
                    plat::ThreadCpuMicros() - cpuStart);
}

InputModule* CLumarexWnd::Input() {
    return static_cast<InputModule*>(core_.FindModule(LUMAREX_MODULE_INPUT));
}

void CLumarexWnd::OnSize(uint32_t type, int32_t width, int32_t height) {
    if (window_ == GetAppMainWnd()) {
        // Nothing is drawn while minimised; what changed meanwhile is drawn
        // once the window is back.
        SetAppMainWndIconic(type == plat::kSizeMinimized);
        ScheduleFrames();
    }
    // Minimised (0) or unchanged: the engine keeps its size.
    if (width == 0 || height == 0 || (width == viewWidth_ && height == viewHeight_)) {
        return;
    }
    viewWidth_ = width;
    viewHeight_ = height;
    ResizeEngine();
}

// The channel goes first, since its requests read modules that the next line unloads. The timer id
// is still 0 if StartEngine never got that far, as after a failed creation.
void CLumarexWnd::OnDestroy() {
    testChannel_.reset();
    core_.UnloadAll();
    root_ = nullptr;
    if (timerId_ != 0) {
        plat::KillTimer(window_, timerId_);
    }
}

int64_t CLumarexWnd::OnCopyData(uint64_t sender, int64_t record) {
    if (root_ != nullptr) {
        // The message carries the record's address as an integer; the root receives it as a plain
        // pointer.
        root_->OnCopyData(reinterpret_cast<const void*>(record));
    }
    return DefaultProc(kMsgCopyData, sender, record);
}

void CLumarexWnd::OnClose() {
    DestroyWindow();
}

int64_t CLumarexWnd::DefaultProc(uint32_t, uint64_t, int64_t) {
    return 0;
}

// Handles messages in two stages: paint, size, close and copied data work without an input module,
// and the rest need one. Input messages that are handled end in InputArrived, while unknown ones
// return early and trigger no delivery.
int64_t CLumarexWnd::WindowProc(uint32_t id, uint64_t wparam, int64_t lparam) {
    if (destroyed_) {
        return 0;
    }
    const int32_t x = plat::LParamX(lparam);
    const int32_t y = plat::LParamY(lparam);
    const uint32_t flags = uint32_t(wparam);
    InputModule* input = nullptr;
    switch (id) {
        case plat::kMsgPaint:
            core_.SendMessage(LUMAREX_MODULE_PAINT, LUMAREX_MSG_PRESENT, 0, 0);
            return 0;
        case plat::kMsgSize:
            // Sizes are unsigned here: a window wider than 32767 is none.
            OnSize(uint32_t(wparam), int32_t(uint16_t(lparam)), int32_t(uint16_t(lparam >> 16)));
            return 0;
        case plat::kMsgClose:
            OnClose();
            return 0;
        case kMsgCopyData:
            return OnCopyData(wparam, lparam);
        default:
            break;
    }
    // Null before StartEngine has loaded the modules; such messages get the default answer.
    input = Input();
    if (input == nullptr) {
        return DefaultProc(id, wparam, lparam);
    }
    int64_t result = 0;
    switch (id) {
        case plat::kMsgSetCursor:
            input->UpdateCursor();
            break;
        case plat::kMsgMouseLeave:
            break;  // the input module's next tick sees the pointer outside
        case plat::kMsgKeyDown:
            // The low 16 bits of lparam are the repeat count, so 0x001E0003 gives 3; the whole
            // value is passed on as the flags.
            input->OnKeyDown(flags, int32_t(lparam & 0xFFFF), uint32_t(lparam));
            break;
        case plat::kMsgKeyUp:
            input->OnKeyUp(flags, int32_t(lparam & 0xFFFF), uint32_t(lparam));
            break;
        case plat::kMsgChar:
            input->OnChar(flags, int32_t(lparam & 0xFFFF), uint32_t(lparam));
            break;
        case plat::kMsgLButtonDown:
            plat::Display().SetFocus(window_);
            // With the capture held, the release reaches this window even if the pointer has left
            // it, so a drag can end properly.
            plat::Display().SetCapture(window_);
            input->OnLButtonDown(x, y, flags);
            break;
        case plat::kMsgLButtonUp:
            plat::Display().ReleaseCapture();
            input->OnLButtonUp(x, y, flags);
            break;
        case plat::kMsgLButtonDblClk:
            input->OnLButtonDblClk(x, y, flags);
            break;
        case plat::kMsgRButtonDown:
            plat::Display().SetCapture(window_);
            input->OnRButtonDown(x, y, flags);
            break;
        case plat::kMsgRButtonUp:
            plat::Display().ReleaseCapture();
            input->OnRButtonUp(x, y, flags);
            break;
        case plat::kMsgMButtonDown:
            input->OnMButtonDown(x, y, flags);
            break;
        case plat::kMsgMButtonUp:
            input->OnMButtonUp(x, y, flags);
            break;
        case plat::kMsgMouseMove:
            input->OnMouseMove(x, y, flags);
            break;
        case plat::kMsgMouseWheel: {
            plat::DisplayRect client;
            plat::Display().GetClientRect(window_, client);
            // Wheel positions are not relative to the client area as the other pointer positions
            // are, so its corner is subtracted: x 500 with a client left of 300 gives 200. The
            // mask drops the upper half of wparam, which holds the wheel delta.
            input->OnMouseWheel(x - client.left, y - client.top, plat::WheelDelta(wparam),
                                flags & 0xFFFF);
            result = 1;
            break;
        }
        case plat::kMsgKillFocus:
            // Key and button releases may go to another window from now on, so held state is
            // dropped here instead of staying stuck.
            input->Reset();
            result = DefaultProc(id, wparam, lparam);
            break;
        default:
            return DefaultProc(id, wparam, lparam);
    }
    // The handlers may have run anything, the window's end included.
    if (!destroyed_) {
        InputArrived();
    }
    return result;
}

}  // namespace Lumarex
