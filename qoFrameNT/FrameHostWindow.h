// The part of the engine's host window the main window builds on: a message
// window of the UI thread with its native window on the display, its
// message handler, the root object of its scene and the picture it shows.
// The engine's own host window takes this place once it exists; the
// operations keep its names (CreateEngineWindow, StartEngine, OnSize,
// OnCopyData, OnDestroy), so the main window does not change with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/MessageQueue.h"
#include "platform/PixelSurface.h"

class GameFrameHooks;

class FrameHostWindow {
public:
    FrameHostWindow();
    virtual ~FrameHostWindow();
    FrameHostWindow(const FrameHostWindow&) = delete;
    FrameHostWindow& operator=(const FrameHostWindow&) = delete;

    // The message window and its native window over `client` (screen
    // coordinates); false when either cannot be made.
    bool CreateEngineWindow(const std::string& title, const plat::DisplayRect& client);
    // Takes the root object of the scene (owned from now on) and shows the
    // first picture.
    bool StartEngine(std::unique_ptr<GameFrameHooks> root);
    GameFrameHooks* GetRootObject() const { return root_.get(); }
    plat::WindowHandle GetSafeHwnd() const { return window_; }
    bool IsWindowAlive() const { return window_ != 0 && plat::IsWindow(window_); }
    void SetWindowText(const std::string& title);
    // Ends the window: OnDestroy runs, then the handle stops being a window.
    void DestroyWindow();

protected:
    // Every message of the window; what a subclass does not take goes to
    // DefWindowProc.
    virtual int64_t WindowProc(uint32_t id, uint64_t wparam, int64_t lparam);
    int64_t DefWindowProc(uint32_t id, uint64_t wparam, int64_t lparam);
    virtual void OnSize(int32_t width, int32_t height);
    virtual void OnDestroy();
    // Repaints the picture of the scene (the root's picture once the engine
    // draws; a plain table colour until then) and presents it whole.
    void PresentFrame();

private:
    plat::WindowHandle window_ = 0;
    std::unique_ptr<GameFrameHooks> root_;
    std::vector<uint8_t> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool destroying_ = false;
};
