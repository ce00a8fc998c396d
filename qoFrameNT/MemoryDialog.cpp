/*
 * Runs a dialog out of two windows under one handle: a message window that receives its messages
 * and a native window on the display. CreateFromTemplate makes both, lets OnInitDialog place the
 * dialog, then shows and paints it. DestroyWindow takes them down in reverse. Moving, centring and
 * presenting all work from the one pixel rectangle kept here.
 */
#include "qoFrameNT/MemoryDialog.h"

#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

constexpr uint32_t kDefaultStyle = 0x90CB00C0u;
// Dialog units of the template's font in pixels, horizontally and vertically
// (an 11-point face: 7 x 14 pixels a character, 4 and 8 units to one).
constexpr int32_t kUnitsX = 7;
constexpr int32_t kUnitsY = 14;

}  // namespace

CMemoryDialog::CMemoryDialog() : title_("无资源模板的对话框") {
    template_.style = kDefaultStyle;
    template_.width = 200;
    template_.height = 50;
}

CMemoryDialog::~CMemoryDialog() {
    // The derived part is already gone here, so the base OnDestroy runs. A class that overrides it
    // must call DestroyWindow in its own destructor.
    DestroyWindow();
}

bool CMemoryDialog::CreateFromTemplate() {
    if (window_ != 0) {
        DestroyWindow();
    }
    const CGameWinApp* app = GetGameWinApp();
    window_ = plat::CreateMessageWindow(
        [this](plat::WindowHandle, uint32_t id, uint64_t wparam, int64_t lparam) {
            return WindowProc(id, wparam, lparam);
        });
    // Multiplying before dividing keeps the fraction: the default 200 by 50 units become 350 by 87
    // pixels, where dividing 50 by 8 first would give 84.
    rect_.left = template_.x * kUnitsX / 4;
    rect_.top = template_.y * kUnitsY / 8;
    rect_.right = rect_.left + template_.width * kUnitsX / 4;
    rect_.bottom = rect_.top + template_.height * kUnitsY / 8;
    plat::NativeWindowSpec spec;
    spec.title = title_;
    spec.client = rect_;
    // The caption style is two bits, and one of them alone does not count.
    spec.caption = (template_.style & kDialogStyleCaption) == kDialogStyleCaption;
    // Stays hidden until OnInitDialog has placed it, so it does not appear at the template's
    // position and jump.
    spec.visible = false;
    spec.owner = app != nullptr ? app->GetMainWindow() : 0;
    if (window_ == 0 || !plat::Display().CreateNativeWindow(window_, spec)) {
        // Not the member DestroyWindow, which would call OnDestroy for a dialog that was never
        // initialised.
        plat::DestroyWindow(window_);
        window_ = 0;
        return false;
    }
    if (!OnInitDialog()) {
        DestroyWindow();
        return false;
    }
    plat::Display().ShowNativeWindow(window_, true);
    OnPaint();
    return true;
}

void CMemoryDialog::DestroyWindow() {
    if (window_ == 0) {
        return;
    }
    // OnDestroy still sees a valid handle. It is cleared right after, so a nested call during the
    // teardown returns at once.
    OnDestroy();
    const plat::WindowHandle window = window_;
    window_ = 0;
    plat::Display().ShowNativeWindow(window, false);
    plat::Display().DestroyNativeWindow(window);
    plat::DestroyWindow(window);
}

void CMemoryDialog::MoveWindow(const plat::DisplayRect& rect) {
    rect_ = rect;
    if (window_ != 0) {
        plat::Display().MoveNativeWindow(window_, rect);
    }
}

void CMemoryDialog::CenterWindow() {
    plat::DisplayRect around = plat::Display().WorkArea();
    const CGameWinApp* app = GetGameWinApp();
    plat::DisplayRect main;
    if (app != nullptr && app->GetMainWindow() != 0 &&
        plat::Display().GetClientRect(app->GetMainWindow(), main) && !main.Empty()) {
        around = main;
    }
    const int32_t width = rect_.Width();
    const int32_t height = rect_.Height();
    plat::DisplayRect centred;
    // A 350-pixel dialog over a 1024-pixel area starts 337 pixels in. A larger dialog gets a
    // negative offset and overhangs both sides.
    centred.left = around.left + (around.Width() - width) / 2;
    centred.top = around.top + (around.Height() - height) / 2;
    centred.right = centred.left + width;
    centred.bottom = centred.top + height;
    MoveWindow(centred);
}

bool CMemoryDialog::OnInitDialog() {
    CenterWindow();
    return true;
}

int64_t CMemoryDialog::WindowProc(uint32_t id, uint64_t, int64_t) {
    if (id == plat::kMsgPaint) {
        OnPaint();
    }
    return 0;
}

void CMemoryDialog::PresentFrame(std::vector<uint8_t>& frame) {
    // At four bytes a pixel, 350 by 87 needs 121800 bytes. A shorter frame is not presented, since
    // the display would read past its end.
    if (window_ == 0 || rect_.Empty() ||
        frame.size() < size_t(rect_.Width()) * size_t(rect_.Height()) * 4) {
        return;
    }
    plat::PixelSurface surface{frame.data(), rect_.Width(), rect_.Height(), rect_.Width()};
    const plat::DisplayRect whole{0, 0, rect_.Width(), rect_.Height()};
    plat::Display().Present(window_, surface, &whole, 1);
}
