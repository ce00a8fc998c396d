/*
 * Keeps a message window and its native window as a pair and fills the client area with one flat
 * colour. CreateEngineWindow makes both and records the size, StartEngine takes the root object
 * and shows the first picture, and size and paint messages lead back to PresentFrame.
 * DestroyWindow ends the pair and can be reached by a close message, a direct call or the
 * destructor.
 */
#include "qoFrameNT/FrameHostWindow.h"

#include "comm/Log.h"
#include "platform/WindowMessages.h"
#include "qoFrameNT/GameFrameHooks.h"

namespace {

// The felt colour the table shows before the scene draws (blue, green, red).
constexpr uint8_t kTableColour[4] = {0x2E, 0x6B, 0x1F, 0xFF};

}  // namespace

// Constructor and destructor stand here because the header only declares GameFrameHooks, and
// deleting root_ needs the full type.
FrameHostWindow::FrameHostWindow() = default;

FrameHostWindow::~FrameHostWindow() {
    // During destruction the virtual OnDestroy resolves to the empty one of this class. A subclass
    // whose own OnDestroy must run has to call DestroyWindow earlier.
    DestroyWindow();
}

bool FrameHostWindow::CreateEngineWindow(const std::string& title,
                                         const plat::DisplayRect& client) {
    if (window_ != 0) {
        return false;
    }
    window_ = plat::CreateMessageWindow(
        [this](plat::WindowHandle, uint32_t id, uint64_t wparam, int64_t lparam) {
            return WindowProc(id, wparam, lparam);
        });
    if (window_ == 0) {
        return false;
    }
    plat::NativeWindowSpec spec;
    spec.title = title;
    spec.client = client;
    spec.caption = false;
    spec.doubleClicks = true;
    if (!plat::Display().CreateNativeWindow(window_, spec)) {
        WriteLogEntry(JORLOG_SITE(kLogError), "the main window cannot be shown on the display");
        // Without a native window the message window goes too, and the zero handle lets
        // CreateEngineWindow be tried again.
        plat::DestroyWindow(window_);
        window_ = 0;
        return false;
    }
    width_ = client.Width();
    height_ = client.Height();
    return true;
}

bool FrameHostWindow::StartEngine(std::unique_ptr<GameFrameHooks> root) {
    // The root came by value, so on refusal it is deleted here and the caller does not get it
    // back.
    if (window_ == 0 || !root) {
        return false;
    }
    root_ = std::move(root);
    PresentFrame();
    return true;
}

void FrameHostWindow::SetWindowText(const std::string& title) {
    if (window_ != 0) {
        plat::Display().SetWindowTitle(window_, title);
    }
}

void FrameHostWindow::DestroyWindow() {
    if (window_ == 0 || destroying_) {
        return;
    }
    // OnDestroy may call DestroyWindow again; the flag turns that inner call into a no-op while
    // the handle is still valid for the cleanup.
    destroying_ = true;
    OnDestroy();
    plat::Display().DestroyNativeWindow(window_);
    plat::DestroyWindow(window_);
    window_ = 0;
    destroying_ = false;
}

int64_t FrameHostWindow::WindowProc(uint32_t id, uint64_t wparam, int64_t lparam) {
    return DefWindowProc(id, wparam, lparam);
}

int64_t FrameHostWindow::DefWindowProc(uint32_t id, uint64_t, int64_t lparam) {
    switch (id) {
        case plat::kMsgClose:
            DestroyWindow();
            return 0;
        case plat::kMsgSize:
            // Width is in the low 16 bits and height in the next 16: 0x02580320 gives 800 x 600.
            OnSize(int32_t(uint64_t(lparam) & 0xFFFF), int32_t((uint64_t(lparam) >> 16) & 0xFFFF));
            return 0;
        case plat::kMsgPaint:
            PresentFrame();
            return 0;
        default:
            return 0;
    }
}

void FrameHostWindow::OnSize(int32_t width, int32_t height) {
    // A minimised window reports 0 x 0: the picture keeps its size.
    if (width <= 0 || height <= 0) {
        return;
    }
    width_ = width;
    height_ = height;
    PresentFrame();
}

void FrameHostWindow::OnDestroy() {}

void FrameHostWindow::PresentFrame() {
    if (window_ == 0 || width_ <= 0 || height_ <= 0) {
        return;
    }
    // Four bytes a pixel, so 800 x 600 takes 1,920,000 bytes; the buffer is kept between frames
    // and follows the current size.
    pixels_.resize(size_t(width_) * size_t(height_) * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = kTableColour[0];
        pixels_[i + 1] = kTableColour[1];
        pixels_[i + 2] = kTableColour[2];
        pixels_[i + 3] = kTableColour[3];
    }
    // The last value is the distance between rows, counted in pixels and not in bytes.
    plat::PixelSurface frame{pixels_.data(), width_, height_, width_};
    const plat::DisplayRect all{0, 0, width_, height_};
    plat::Display().Present(window_, frame, &all, 1);
}
