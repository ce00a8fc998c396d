// The window the engine lives in: it owns the engine core, builds and loads
// the five modules, takes the root scene object, runs one engine frame from
// a 5 ms window timer on its thread's message loop, hands paint requests to
// the paint module and every pointer and key message to the input module,
// and passes size changes and copy-data records on. The framework's main
// window derives from it and overrides how the window is made.
//
// Frames run only while there is work: after each frame, and after input,
// the timer is held back to the step of its 5 ms beat at which a module
// next has something to do (or until work comes in), so an idle table lets
// the thread sleep, and every tick that does run comes at the time it would
// have come with the timer never held. Input is delivered, and what it
// changed drawn, as soon as it arrives.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/FrameTimes.h"
#include "engine/GameCore.h"
#include "engine/InputModule.h"
#include "engine/RasterSurface.h"
#include "platform/Display.h"
#include "platform/MessageQueue.h"
#include "platform/TestChannel.h"

namespace Lumarex {

class CGameBase;
class ResourceModule;

// Window styles the engine window reads.
enum : uint32_t {
    kWindowCaption = 0x00C00000,  // title bar and border
    kWindowSizable = 0x00040000,
    kWindowVisible = 0x10000000,
};

// A copy-data message: wparam the sender, lparam its record.
inline constexpr uint32_t kMsgCopyData = 0x004A;

// The first engine timer id; each started engine takes the next.
inline constexpr uint32_t kFirstEngineTimerId = 19840323;
// The engine timer's period: the beat frames keep.
inline constexpr uint32_t kEngineFrameMs = 5;

class CLumarexWnd {
public:
    explicit CLumarexWnd(std::unique_ptr<CMavTimer> clock = nullptr);
    // Destroys the window when it still exists; the root is not deleted.
    virtual ~CLumarexWnd();
    CLumarexWnd(const CLumarexWnd&) = delete;
    CLumarexWnd& operator=(const CLumarexWnd&) = delete;

    // A window with no double clicks of its own: the input module finds
    // them by time and place. `rect` is the client area on the screen.
    virtual bool CreateEngineWindow(const char* title, uint32_t style, uint32_t extendedStyle,
                                    const RasterRect& rect, plat::WindowHandle parent);
    // Loads the modules (the given resource module, or a new one), attaches
    // the root and sets the engine timer; answers the timer id, 0 when the
    // timer could not be set.
    virtual uint32_t StartEngine(CGameBase* root, ResourceModule* resources);
    virtual void ResizeEngine();
    virtual void RunFrame();
    // Holds the engine timer back until the next frame with work.
    void ScheduleFrames();
    virtual int32_t GetViewWidth() { return viewWidth_; }
    virtual int32_t GetViewHeight() { return viewHeight_; }

    CGameBase* GetRootObject() { return root_; }
    GameCore& Core() { return core_; }
    plat::WindowHandle GetSafeHwnd() const { return window_; }
    uint32_t TimerId() const { return timerId_; }
    // Destroys the native and the message window (the destroy handler runs).
    bool DestroyWindow();

    // The timer's callback: one RunFrame of the window the handle names.
    static void EngineTimerProc(plat::WindowHandle window, uint32_t message, uint64_t timerId,
                                uint32_t time);

protected:
    // Makes the message window and its native window.
    bool CreateWithSpec(const plat::NativeWindowSpec& spec);
    // Every message of the window; unknown ones go to DefaultProc.
    virtual int64_t WindowProc(uint32_t id, uint64_t wparam, int64_t lparam);
    virtual int64_t DefaultProc(uint32_t id, uint64_t wparam, int64_t lparam);
    virtual void OnSize(uint32_t type, int32_t width, int32_t height);
    virtual void OnDestroy();
    virtual int64_t OnCopyData(uint64_t sender, int64_t record);
    // The close box: the window goes (the framework's window has its rules).
    virtual void OnClose();

private:
    InputModule* Input();
    // After a message the input module took: its events delivered and drawn.
    void InputArrived();
    // Runs the frame's work, timed for the test channel while it is open.
    template <typename Work>
    void Timed(Work work);
    // Serves the object tree on this thread when the environment asks.
    void OpenTestChannel();

    plat::WindowHandle window_ = 0;
    CGameBase* root_ = nullptr;
    uint32_t timerId_ = 0;
    int32_t viewWidth_ = 0;
    int32_t viewHeight_ = 0;
    bool destroyed_ = false;
    GameCore core_;
    // The object tree and frame times for tests, when DIGPIT_TEST_INSPECT
    // names a socket.
    std::unique_ptr<plat::TestChannel> testChannel_;
    FrameTimes frameTimes_;
};

}  // namespace Lumarex
