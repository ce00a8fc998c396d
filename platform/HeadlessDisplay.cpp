/*
 * Acts as a display held entirely in memory: each window has a pixel buffer, a state and a
 * WindowInput, and simulated pointer and key calls are routed to the WindowInput that a real
 * screen would pick. The stacking order, focus, capture, button grab and pointer position are
 * shared by all windows and guarded by one lock. Find, FocusLocked and PointerTarget take no lock
 * themselves and rely on the caller holding it. The lock is not recursive and stays held during
 * WindowInput calls, so nothing reached from those may call back into this display on the same
 * thread.
 */
#include "platform/HeadlessDisplay.h"

#include <algorithm>
#include <cstring>

#include "platform/Clock.h"
#include "platform/WindowMessages.h"

namespace plat {

// Coordinates outside the copy give 0, the same as a zeroed pixel, so a caller cannot tell the two
// apart from the result.
uint32_t FrameCopy::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    // With a width of 100, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
    const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
    // The first byte becomes the lowest whatever the host's byte order: bytes 10 20 30 40 (hex)
    // give 0x40302010.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

HeadlessDisplay::HeadlessDisplay() = default;
HeadlessDisplay::~HeadlessDisplay() = default;

// The pointer is good only while the caller holds the lock, since DestroyNativeWindow on another
// thread may erase the entry. An unknown handle gives null, which most callers treat as a request
// to ignore.
HeadlessDisplay::Window* HeadlessDisplay::Find(WindowHandle window) {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const HeadlessDisplay::Window* HeadlessDisplay::Find(WindowHandle window) const {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

bool HeadlessDisplay::CreateNativeWindow(WindowHandle window, const NativeWindowSpec& spec) {
    // Zero sizes are accepted, but a negative one would turn into a huge count when the frame size
    // is computed as size_t.
    if (!IsWindow(window) || spec.client.Width() < 0 || spec.client.Height() < 0) {
        return false;
    }
    std::lock_guard<std::mutex> guard(lock_);
    // A second create for the same handle fails and leaves the existing window as it was.
    if (Find(window) != nullptr) {
        return false;
    }
    // The map entry and the stacking entry are added together, and PointerTarget depends on the
    // two always matching. A new window starts on top.
    Window& w = windows_[window];
    zOrder_.push_back(window);
    w.spec = spec;
    w.input = std::make_unique<WindowInput>(window, spec.doubleClicks);
    // Four bytes per pixel, all zero until the first Present: 640 by 480 takes 1,228,800 bytes.
    w.frame.assign(size_t(spec.client.Width()) * spec.client.Height() * 4, 0);
    // The size is reported before the paint request, so the owner hears of its dimensions before
    // being asked to draw.
    w.input->Resized(spec.client.Width(), spec.client.Height());
    if (spec.visible) {
        w.input->PaintNeeded();
    }
    return true;
}

// An unknown handle is harmless here, as both erasures then remove nothing.
void HeadlessDisplay::DestroyNativeWindow(WindowHandle window) {
    std::lock_guard<std::mutex> guard(lock_);
    windows_.erase(window);
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
    // Clears each remembered handle to this window, so that later input is not routed by a stale
    // one. The focus simply becomes 0: no FocusChanged is sent, as the window's WindowInput has
    // gone with its entry.
    for (WindowHandle* held : {&focus_, &capture_, &pointerWindow_, &grab_}) {
        if (*held == window) {
            *held = 0;
        }
    }
}

bool HeadlessDisplay::HasNativeWindow(WindowHandle window) const {
    std::lock_guard<std::mutex> guard(lock_);
    return Find(window) != nullptr;
}

// Only a real change has an effect, so showing a visible window twice asks for one paint. Hiding
// keeps the frame, focus and capture.
void HeadlessDisplay::ShowNativeWindow(WindowHandle window, bool show) {
    std::lock_guard<std::mutex> guard(lock_);
    Window* w = Find(window);
    if (w == nullptr || w->spec.visible == show) {
        return;
    }
    w->spec.visible = show;
    if (show) {
        w->input->PaintNeeded();
    }
}

void HeadlessDisplay::MoveNativeWindow(WindowHandle window, const DisplayRect& client) {
    std::lock_guard<std::mutex> guard(lock_);
    Window* w = Find(window);
    if (w == nullptr || client.Width() < 0 || client.Height() < 0) {
        return;
    }
    // Compared before the stored rectangle is overwritten. A pure move keeps the frame's pixels
    // and sends neither a size nor a paint request.
    const bool resized =
        client.Width() != w->spec.client.Width() || client.Height() != w->spec.client.Height();
    w->spec.client = client;
    if (resized) {
        // A new size shows black until the owner presents a frame of it.
        w->frame.assign(size_t(client.Width()) * client.Height() * 4, 0);
        // Follows the reallocation, so the buffer already fits the size the owner is told about.
        w->input->Resized(client.Width(), client.Height());
        if (w->spec.visible) {
            w->input->PaintNeeded();
        }
    }
}

void HeadlessDisplay::SetWindowTitle(WindowHandle window, const std::string& gbkTitle) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Window* w = Find(window)) {
        w->spec.title = gbkTitle;
    }
}

// Setting the current state again reports nothing.
void HeadlessDisplay::SetWindowState(WindowHandle window, WindowState state) {
    std::lock_guard<std::mutex> guard(lock_);
    Window* w = Find(window);
    if (w == nullptr || w->state == state) {
        return;
    }
    w->state = state;
    const uint64_t kind = state == WindowState::kMinimized   ? kSizeMinimized
                          : state == WindowState::kMaximized ? kSizeMaximized
                                                             : kSizeRestored;
    // A minimised window has no client area to speak of.
    const bool minimized = state == WindowState::kMinimized;
    // The stored rectangle does not change with the state, so an 800 by 600 window reports 0 by 0
    // when minimised and 800 by 600 again when restored. Maximising also reports the stored size;
    // a different one has to come through MoveNativeWindow.
    w->input->Resized(minimized ? 0 : w->spec.client.Width(),
                      minimized ? 0 : w->spec.client.Height(), kind);
}

WindowState HeadlessDisplay::GetWindowState(WindowHandle window) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Window* w = Find(window);
    return w ? w->state : WindowState::kNormal;
}

// Ends flashing, shows a hidden window, raises it and gives it the focus. The window state is left
// alone, so a minimised window stays minimised.
void HeadlessDisplay::BringToFront(WindowHandle window) {
    std::lock_guard<std::mutex> guard(lock_);
    Window* w = Find(window);
    if (w == nullptr) {
        return;
    }
    w->flashing = false;
    if (!w->spec.visible) {
        w->spec.visible = true;
        w->input->PaintNeeded();
    }
    // Removing before appending keeps each handle in the list once: raising 1 in {1, 2, 3} gives
    // {2, 3, 1}.
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
    zOrder_.push_back(window);
    // SetFocus would lock the mutex a second time on this thread, hence the variant that expects
    // it held.
    FocusLocked(window);
}

void HeadlessDisplay::FlashWindow(WindowHandle window, bool on) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Window* w = Find(window)) {
        w->flashing = on;
    }
}

bool HeadlessDisplay::IsFlashing(WindowHandle window) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Window* w = Find(window);
    return w != nullptr && w->flashing;
}

void HeadlessDisplay::SetTextCaret(WindowHandle window, const DisplayRect& caret) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Window* w = Find(window)) {
        w->caret = caret;
    }
}

DisplayRect HeadlessDisplay::TextCaret(WindowHandle window) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Window* w = Find(window);
    return w ? w->caret : DisplayRect{};
}

// On false the caller's rectangle is left untouched.
bool HeadlessDisplay::GetClientRect(WindowHandle window, DisplayRect& client) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Window* w = Find(window);
    if (w == nullptr) {
        return false;
    }
    client = w->spec.client;
    return true;
}

DisplayRect HeadlessDisplay::WorkArea() const {
    std::lock_guard<std::mutex> guard(lock_);
    return workArea_;
}

void HeadlessDisplay::SetWorkArea(const DisplayRect& area) {
    std::lock_guard<std::mutex> guard(lock_);
    workArea_ = area;
}

// Copies the given rectangles, in client coordinates, from the frame into the window's buffer
// before returning, so the frame is not needed afterwards. Hidden and minimised windows accept
// frames too.
void HeadlessDisplay::Present(WindowHandle window, const PixelSurface& frame,
                              const DisplayRect* rects, size_t count) {
    std::lock_guard<std::mutex> guard(lock_);
    Window* w = Find(window);
    if (w == nullptr || frame.Empty() || rects == nullptr) {
        return;
    }
    // The frame may differ in size from the window, for instance just after a resize, so copying
    // is limited to the area both have. An 800 by 600 window given a 640 by 480 frame is written
    // only in its top-left 640 by 480.
    const int32_t width = std::min(w->spec.client.Width(), frame.width);
    const int32_t height = std::min(w->spec.client.Height(), frame.height);
    const size_t windowStride = size_t(w->spec.client.Width()) * 4;
    for (size_t i = 0; i < count; ++i) {
        DisplayRect r = rects[i];
        // Clipping keeps the row copies inside both buffers: with a 640 by 480 limit, left -5 and
        // right 700 become 0 and 640.
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, width);
        r.bottom = std::min(r.bottom, height);
        if (r.Empty()) {
            continue;
        }
        // Rows are copied singly because the window's and the frame's rows may differ in length.
        for (int32_t y = r.top; y < r.bottom; ++y) {
            std::memcpy(&w->frame[y * windowStride + size_t(r.left) * 4],
                        frame.Row(y) + size_t(r.left) * 4, size_t(r.Width()) * 4);
        }
        // The record holds the clipped rectangle, not the one passed in, and a rectangle clipped
        // to nothing leaves no entry.
        w->presented.push_back(r);
    }
}

// Returns a full copy taken under the lock, so later presents do not alter it. An unknown window
// gives a FrameCopy as constructed.
FrameCopy HeadlessDisplay::Frame(WindowHandle window) const {
    std::lock_guard<std::mutex> guard(lock_);
    FrameCopy copy;
    if (const Window* w = Find(window)) {
        copy.width = w->spec.client.Width();
        copy.height = w->spec.client.Height();
        copy.pixels = w->frame;
    }
    return copy;
}

std::vector<DisplayRect> HeadlessDisplay::TakePresentedRects(WindowHandle window) {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<DisplayRect> rects;
    if (Window* w = Find(window)) {
        // Swapping with an empty list also clears the record, so the next call returns only what
        // was presented since this one.
        rects.swap(w->presented);
    }
    return rects;
}

std::string HeadlessDisplay::Title(WindowHandle window) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Window* w = Find(window);
    return w ? w->spec.title : std::string();
}

bool HeadlessDisplay::IsVisible(WindowHandle window) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Window* w = Find(window);
    return w != nullptr && w->spec.visible;
}

// Handle 0 takes the focus away from every window, while an unknown handle leaves it where it is.
// Refocusing the same window sends nothing.
void HeadlessDisplay::FocusLocked(WindowHandle window) {
    if (window != 0 && Find(window) == nullptr) {
        return;
    }
    if (window == focus_) {
        return;
    }
    // The old window is told first, so the loss is reported before the gain. Find gives null when
    // nothing had the focus.
    if (Window* old = Find(focus_)) {
        old->input->FocusChanged(false);
    }
    focus_ = window;
    if (Window* now = Find(focus_)) {
        now->input->FocusChanged(true);
    }
}

void HeadlessDisplay::SetFocus(WindowHandle window) {
    std::lock_guard<std::mutex> guard(lock_);
    FocusLocked(window);
}

WindowHandle HeadlessDisplay::GetFocus() const {
    std::lock_guard<std::mutex> guard(lock_);
    return focus_;
}

void HeadlessDisplay::SetCapture(WindowHandle window) {
    std::lock_guard<std::mutex> guard(lock_);
    // An unknown handle does not disturb a capture already in place.
    if (Find(window) != nullptr) {
        capture_ = window;
    }
}

// Leaves the button grab alone, so a window with a button still down goes on receiving the
// pointer.
void HeadlessDisplay::ReleaseCapture() {
    std::lock_guard<std::mutex> guard(lock_);
    capture_ = 0;
}

WindowHandle HeadlessDisplay::GetCapture() const {
    std::lock_guard<std::mutex> guard(lock_);
    return capture_;
}

DisplayPoint HeadlessDisplay::GetPointerPosition() const {
    std::lock_guard<std::mutex> guard(lock_);
    return pointer_;
}

void HeadlessDisplay::SetWindowCursor(WindowHandle window, CursorShape shape) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Window* w = Find(window)) {
        w->cursor = shape;
    }
}

CursorShape HeadlessDisplay::WindowCursor(WindowHandle window) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Window* w = Find(window);
    return w ? w->cursor : CursorShape::kArrow;
}

// Keeps a running count rather than a flag: two hides need two shows to get back to the starting
// value. The new count is returned.
int HeadlessDisplay::ShowCursor(bool show) {
    std::lock_guard<std::mutex> guard(lock_);
    cursorCount_ += show ? 1 : -1;
    return cursorCount_;
}

int HeadlessDisplay::CursorCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return cursorCount_;
}

// Picks the window for a pointer event: the explicit capture first, then the window where a button
// went down, then the topmost one under the point. The first two win even when the point lies
// outside them; null means that no window qualifies.
HeadlessDisplay::Window* HeadlessDisplay::PointerTarget(const DisplayPoint& screen) {
    for (WindowHandle held : {capture_, grab_}) {
        if (Window* w = Find(held)) {
            return w;
        }
    }
    // The back of the list is the top of the stack, so the search runs in reverse.
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        // Used without a null check because every handle in the stacking list also has a map
        // entry.
        Window* w = Find(*it);
        if (w->spec.visible && w->state != WindowState::kMinimized &&
            w->spec.client.Contains(screen.x, screen.y)) {
            return w;
        }
    }
    return nullptr;
}

// The given window only supplies the origin of x and y; the event may reach another one. With that
// window at (100, 50), the point (10, 20) is (110, 70) on the screen, and a higher window at (90,
// 60) covering it receives (20, 10).
void HeadlessDisplay::MovePointer(WindowHandle window, int32_t x, int32_t y, uint32_t modifiers) {
    std::lock_guard<std::mutex> guard(lock_);
    const Window* from = Find(window);
    if (from == nullptr) {
        return;
    }
    pointer_ = {from->spec.client.left + x, from->spec.client.top + y};
    Window* target = PointerTarget(pointer_);
    const WindowHandle under = target ? target->input->Window() : 0;
    // Compares with the last move's target, so leave and enter are sent only on a crossing, leave
    // first. During a capture the target stays the same and no crossing is seen.
    if (under != pointerWindow_) {
        if (Window* left = Find(pointerWindow_)) {
            left->input->PointerLeft();
        }
        if (target != nullptr) {
            target->input->PointerEntered();
        }
    }
    // Becomes 0 over empty screen, so coming back to the same window counts as entering it again.
    pointerWindow_ = under;
    if (target != nullptr) {
        target->input->PointerMoved(pointer_.x - target->spec.client.left,
                                    pointer_.y - target->spec.client.top, modifiers);
    }
}

void HeadlessDisplay::PressButton(WindowHandle window, MouseButton button, int32_t x, int32_t y,
                                  uint32_t modifiers, uint32_t timeMs) {
    std::lock_guard<std::mutex> guard(lock_);
    const Window* from = Find(window);
    if (from == nullptr) {
        return;
    }
    pointer_ = {from->spec.client.left + x, from->spec.client.top + y};
    Window* target = PointerTarget(pointer_);
    if (target == nullptr) {
        return;
    }
    // Keeps a drag with the window it began in: until the buttons are released, moves and releases
    // go there even outside its rectangle, unless a capture takes precedence.
    grab_ = target->input->Window();
    // A time of UINT32_MAX stands for the current tick count; any other value is passed on, which
    // lets a caller fix the interval between two presses.
    target->input->ButtonPressed(button, pointer_.x - target->spec.client.left,
                                 pointer_.y - target->spec.client.top, modifiers,
                                 timeMs == UINT32_MAX ? TickCount() : timeMs);
}

void HeadlessDisplay::ReleaseButton(WindowHandle window, MouseButton button, int32_t x, int32_t y,
                                    uint32_t modifiers) {
    std::lock_guard<std::mutex> guard(lock_);
    const Window* from = Find(window);
    if (from == nullptr) {
        return;
    }
    pointer_ = {from->spec.client.left + x, from->spec.client.top + y};
    Window* target = PointerTarget(pointer_);
    if (target == nullptr) {
        return;
    }
    target->input->ButtonReleased(button, pointer_.x - target->spec.client.left,
                                  pointer_.y - target->spec.client.top, modifiers);
    // Tested after the release has been reported. While the target still holds another button the
    // grab stays, so releasing one of two buttons does not end a drag.
    if (target->input->ButtonsHeld() == 0) {
        grab_ = 0;
    }
}

void HeadlessDisplay::TurnWheel(WindowHandle window, int32_t x, int32_t y, int32_t delta,
                                uint32_t modifiers) {
    std::lock_guard<std::mutex> guard(lock_);
    const Window* from = Find(window);
    if (from == nullptr) {
        return;
    }
    // The pointer position is updated even when no window has the focus to receive the wheel. The
    // wheel call below gets screen coordinates, whereas moves and buttons get client ones.
    pointer_ = {from->spec.client.left + x, from->spec.client.top + y};
    // The wheel goes to the focus window, as keys do.
    if (Window* w = Find(focus_)) {
        w->input->WheelTurned(pointer_.x, pointer_.y, delta, modifiers);
    }
}

// Goes to the focus window whatever lies under the pointer, and is dropped when nothing has the
// focus.
void HeadlessDisplay::PressKey(uint32_t key, uint32_t scanCode) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Window* w = Find(focus_)) {
        w->input->KeyPressed(key, scanCode);
    }
}

void HeadlessDisplay::ReleaseKey(uint32_t key, uint32_t scanCode) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Window* w = Find(focus_)) {
        w->input->KeyReleased(key, scanCode);
    }
}

void HeadlessDisplay::TypeText(std::string_view utf8) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Window* w = Find(focus_)) {
        w->input->TextEntered(utf8);
    }
}

// Passes on a request only: the window stays until DestroyNativeWindow is called for it.
void HeadlessDisplay::RequestClose(WindowHandle window) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Window* w = Find(window)) {
        w->input->CloseRequested();
    }
}

}  // namespace plat
