// The engine as the host window loads it: resource, object, paint and input
// modules on a manual clock, bound to a headless native window of the view's
// size. Frames are composed for real and read back from the display; input
// enters as the user gives it to the display (or straight into the input
// module), and PumpMessages hands the window's messages to the input module
// the way the host window does.
//
//   testing_support::HostedEngine engine(320, 240);
//   engine.Resources().LoadPack(...);
//   ... objects ...; engine.Render();
//   engine.Frame().Pixel(x, y);
#pragma once

#include <cstdint>
#include <memory>

#include "engine/GameCore.h"
#include "engine/InputModule.h"
#include "engine/MavTimer.h"
#include "engine/ObjectModule.h"
#include "engine/PaintModule.h"
#include "engine/ResourceModule.h"
#include "platform/HeadlessDisplay.h"
#include "platform/Paths.h"
#include "platform/WindowMessages.h"
#include "support/EngineHarness.h"
#include "support/TempDir.h"

namespace testing_support {

class HostedEngine {
public:
    explicit HostedEngine(int32_t width = 800, int32_t height = 600)
        : HostedEngine(width, height, nullptr) {}
    // With the glyphs given (the program's FontGlyphSource for a real look);
    // null: glyphs that fill their cells.
    HostedEngine(int32_t width, int32_t height, std::unique_ptr<Lumarex::GlyphSource> glyphs) {
        plat::SetProgramFolder(dir_.path());  // the run log goes there
        display_ = plat::GetHeadlessDisplay();
        window_ =
            plat::CreateMessageWindow([this](plat::WindowHandle, uint32_t id, uint64_t w,
                                             int64_t l) { return OnWindowMessage(id, w, l); });
        plat::NativeWindowSpec spec;
        spec.client = {0, 0, width, height};
        display_->CreateNativeWindow(window_, spec);
        clock_.ms = 1000;
        core_ = std::make_unique<Lumarex::GameCore>(std::make_unique<Lumarex::CMavTimer>(clock_));
        core_->Init(window_);
        auto resources = std::make_unique<Lumarex::ResourceModule>();
        resources_ = resources.get();
        core_->LoadModule(std::move(resources), true, true);
        if (glyphs == nullptr) {
            glyphs = std::make_unique<BoxGlyphs>();
        }
        auto objects = std::make_unique<Lumarex::ObjectModule>(std::move(glyphs));
        objects_ = objects.get();
        core_->LoadModule(std::move(objects), true, false);
        auto paint = std::make_unique<Lumarex::PaintModuleGDI>();
        paint_ = paint.get();
        core_->LoadModule(std::move(paint), true, true);
        auto input = std::make_unique<Lumarex::InputModule>();
        input_ = input.get();
        core_->LoadModule(std::move(input), true, true);
        paint_->Resize(width, height);
        objects_->SetViewCentre(width / 2, height / 2);
        objects_->SetViewSize(width, height);
        PumpMessages();  // the window's first size and paint messages
    }
    // Queued engine messages are handled first, so every input event handed
    // out comes back to its pool.
    ~HostedEngine() {
        for (int i = 0; i < 40 && core_->QueuedMessages() > 0; ++i) {
            Step();
        }
        core_.reset();
        display_->DestroyNativeWindow(window_);
        plat::DestroyWindow(window_);
        plat::SetProgramFolder("");
    }
    HostedEngine(const HostedEngine&) = delete;
    HostedEngine& operator=(const HostedEngine&) = delete;

    Lumarex::GameCore& Core() { return *core_; }
    Lumarex::ResourceModule& Resources() { return *resources_; }
    Lumarex::ObjectModule& Objects() { return *objects_; }
    Lumarex::PaintModuleGDI& Paint() { return *paint_; }
    Lumarex::InputModule& Input() { return *input_; }
    plat::HeadlessDisplay& Display() { return *display_; }
    plat::WindowHandle Window() const { return window_; }
    const TempDir& Folder() const { return dir_; }
    ManualClock& Clock() { return clock_; }

    // n engine frames, the clock 5 ms further before each.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock_.ms += 5;
            core_->Run();
        }
    }
    // Frames until the object module ticked (it renders, and delivers what
    // was queued for it).
    void Render() { Step(3); }
    // Frames until the input module ticked n more times (every 100 ms).
    void InputTicks(int n = 1) {
        for (int i = 0; i < n; ++i) {
            const uint32_t last = input_->GetLastTickTime();
            for (int f = 0; f < 40 && input_->GetLastTickTime() == last; ++f) {
                Step();
            }
        }
    }
    // What the window shows.
    plat::FrameCopy Frame() const { return display_->Frame(window_); }
    // Dispatches the calling thread's queued messages.
    void PumpMessages() {
        plat::Message m;
        while (plat::PeekMessage(m, true)) {
            plat::DispatchMessage(m);
        }
    }

private:
    // The host window's share: pointer and key messages to the input module.
    int64_t OnWindowMessage(uint32_t id, uint64_t w, int64_t l) {
        Lumarex::InputModule& in = *input_;
        const int32_t x = plat::LParamX(l), y = plat::LParamY(l);
        const uint32_t flags = uint32_t(w);
        switch (id) {
            case plat::kMsgMouseMove:
                in.OnMouseMove(x, y, flags);
                break;
            case plat::kMsgLButtonDown:
                in.OnLButtonDown(x, y, flags);
                break;
            case plat::kMsgLButtonUp:
                in.OnLButtonUp(x, y, flags);
                break;
            case plat::kMsgLButtonDblClk:
                in.OnLButtonDblClk(x, y, flags);
                break;
            case plat::kMsgRButtonDown:
                in.OnRButtonDown(x, y, flags);
                break;
            case plat::kMsgRButtonUp:
                in.OnRButtonUp(x, y, flags);
                break;
            case plat::kMsgMButtonDown:
                in.OnMButtonDown(x, y, flags);
                break;
            case plat::kMsgMButtonUp:
                in.OnMButtonUp(x, y, flags);
                break;
            case plat::kMsgKeyDown:
                in.OnKeyDown(uint32_t(w), int32_t(l & 0xFFFF), uint32_t(l));
                break;
            case plat::kMsgKeyUp:
                in.OnKeyUp(uint32_t(w), int32_t(l & 0xFFFF), uint32_t(l));
                break;
            case plat::kMsgChar:
                in.OnChar(uint32_t(w), int32_t(l & 0xFFFF), uint32_t(l));
                break;
            case plat::kMsgKillFocus:
                in.Reset();
                break;
            case plat::kMsgMouseWheel: {
                plat::DisplayRect client;
                display_->GetClientRect(window_, client);
                in.OnMouseWheel(x - client.left, y - client.top, plat::WheelDelta(w), flags);
                break;
            }
            default:
                break;
        }
        return 0;
    }

    TempDir dir_;
    plat::HeadlessDisplay* display_ = nullptr;
    plat::WindowHandle window_ = 0;
    ManualClock clock_;
    std::unique_ptr<Lumarex::GameCore> core_;
    Lumarex::ResourceModule* resources_ = nullptr;
    Lumarex::ObjectModule* objects_ = nullptr;
    Lumarex::PaintModuleGDI* paint_ = nullptr;
    Lumarex::InputModule* input_ = nullptr;
};

}  // namespace testing_support
