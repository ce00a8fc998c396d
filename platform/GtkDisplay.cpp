/*
 * Puts the program's windows on the screen through GTK, whose calls are kept on one display thread
 * that runs the main loop. Other threads reach it through Run, which waits, or Post, which does
 * not, and GTK signals come back as calls on a window's WindowInput. A frame goes from Present
 * into a back buffer, from there into a second buffer in DrawQueued, and to the screen in OnDraw,
 * with serial numbers that let Flush wait for it. One mutex guards the window table, buffers,
 * focus and capture; it must not be held across Run, because display thread handlers take it too.
 */
#include "platform/GtkDisplay.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/GtkKeys.h"
#include "platform/TextCodec.h"
#include "platform/WindowInput.h"
#include "platform/WindowMessages.h"

#include "platform/LeakSuppressions.h"

namespace plat {

namespace {

constexpr uint32_t kProcessKey = 0xE5;  // a key the input method took for composing

const char* CursorName(CursorShape shape) {
    switch (shape) {
        case CursorShape::kArrow:
        case CursorShape::kUpArrow:
            return "default";
        case CursorShape::kIBeam:
            return "text";
        case CursorShape::kWait:
            return "wait";
        case CursorShape::kCross:
            return "crosshair";
        case CursorShape::kSizeNwse:
            return "nwse-resize";
        case CursorShape::kSizeNesw:
            return "nesw-resize";
        case CursorShape::kSizeWe:
            return "ew-resize";
        case CursorShape::kSizeNs:
            return "ns-resize";
        case CursorShape::kSizeAll:
            return "move";
        case CursorShape::kNo:
            return "not-allowed";
        case CursorShape::kHand:
            return "pointer";
        case CursorShape::kAppStarting:
            return "progress";
    }
    return "default";
}

uint32_t PointerModifiers(guint state) {
    uint32_t modifiers = 0;
    if (state & GDK_SHIFT_MASK) {
        modifiers |= kMouseShift;
    }
    if (state & GDK_CONTROL_MASK) {
        modifiers |= kMouseControl;
    }
    return modifiers;
}

// Buttons other than 1 to 3, such as the side buttons of a mouse, return false and leave `out`
// unset, so the press and release handlers must test the result before using it.
bool ButtonOf(guint button, MouseButton& out) {
    switch (button) {
        case 1:
            out = MouseButton::kLeft;
            return true;
        case 2:
            out = MouseButton::kMiddle;
            return true;
        case 3:
            out = MouseButton::kRight;
            return true;
    }
    return false;
}

}  // namespace

// One native window with its two pixel buffers. The table and the tasks for the display thread
// share ownership of it, while the GTK signal handlers hold a plain pointer, so Unbuild must
// disconnect them before the last owner lets go.
struct NativeWindow {
    WindowHandle handle = 0;
    NativeWindowSpec spec;
    GtkDisplay::Impl* owner = nullptr;

    // Display thread only.
    GtkWidget* window = nullptr;
    GtkWidget* layer = nullptr;  // over the drawing area: native child views (web pages)
    GtkWidget* area = nullptr;
    GtkIMContext* im = nullptr;
    std::unique_ptr<WindowInput> input;
    int32_t postedWidth = -1;  // the size the owner was last told
    int32_t postedHeight = -1;
    bool inFilter = false;  // inside the input method's key filter
    bool keyboard = false;  // the toplevel has the keyboard (display thread)
    std::string committed;  // text it committed there

    // Under the display's lock.
    std::vector<uint32_t> pixels;  // back buffer, width x height
    int32_t width = 0;
    int32_t height = 0;
    // What the screen is drawn from: the back buffer's dirty rectangles are
    // copied here on the display thread, which then paints without the lock,
    // so a present never waits for the X server.
    std::vector<uint32_t> shown;
    cairo_surface_t* surface = nullptr;  // over `shown`
    DisplayRect client;                  // screen coordinates
    bool minimized = false;              // written on the display thread
    bool maximized = false;
    // Rectangles presented but not yet copied to `shown`, owned here; null when there are none.
    // DrawQueued takes the region over and destroys it.
    cairo_region_t* damage = nullptr;
    bool drawQueued = false;
    uint64_t presented = 0;  // serial of the last present
    uint64_t queued = 0;     // the serial the queued damage reaches
    uint64_t drawn = 0;      // the serial the screen shows
    // Follows the map and unmap events. An unmapped window gets no draw signal, so its presents
    // are counted as drawn without one, to keep Flush from waiting for them.
    bool mapped = false;
    bool flashing = false;
    CursorShape cursor = CursorShape::kArrow;

    ~NativeWindow() {
        if (surface != nullptr) {
            cairo_surface_destroy(surface);
        }
        if (damage != nullptr) {
            cairo_region_destroy(damage);
        }
    }

    // With the lock held: a back buffer of the new size keeping what fits.
    void ResizeBuffer(int32_t w, int32_t h) {
        if (w == width && h == height && surface != nullptr) {
            return;
        }
        // Both buffers change together because they are indexed with the same stride. Rows are
        // copied one at a time since the stride changes: going from 4 x 3 to 6 x 2 copies two rows
        // of 4 pixels, and the two new columns stay black. A size of 0 still allocates one pixel,
        // so that cairo has memory to work on.
        for (std::vector<uint32_t>* buffer : {&pixels, &shown}) {
            std::vector<uint32_t> next(size_t(std::max(w, 1)) * std::max(h, 1), 0xFF000000u);
            for (int32_t y = 0; y < std::min(h, height); ++y) {
                std::memcpy(&next[size_t(y) * std::max(w, 1)], &(*buffer)[size_t(y) * width],
                            size_t(std::min(w, width)) * 4);
            }
            buffer->swap(next);
        }
        width = w;
        height = h;
        if (surface != nullptr) {
            cairo_surface_destroy(surface);
        }
        // RGB24: the frame's alpha bytes mean nothing on the screen.
        surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(shown.data()), CAIRO_FORMAT_RGB24, std::max(w, 1),
            std::max(h, 1), std::max(w, 1) * 4);
    }
};

// The state behind the display and the code that runs on its thread. The lock is not recursive, so
// a method that takes it, such as Find or UpdateOrigin, must be called without it.
struct GtkDisplay::Impl {
    std::thread thread;
    std::thread::id threadId;
    GMainLoop* loop = nullptr;

    mutable std::mutex lock;
    // Signalled when a window's `drawn` serial moves on or a window leaves the table; Flush waits
    // on it.
    std::condition_variable drawnSignal;
    std::map<WindowHandle, std::shared_ptr<NativeWindow>> windows;
    WindowHandle focus = 0;
    WindowHandle capture = 0;
    // Touched just in the tasks of SetCapture and ReleaseCapture, which run on the display thread,
    // so it needs no lock.
    bool seatGrabbed = false;
    int cursorCount = 0;
    // Filled in before Open returns and left unchanged afterwards, which is why WorkArea reads it
    // without the lock.
    DisplayRect workArea;
    // Where the display thread last saw the pointer (screen coordinates):
    // every pointer event of a window, its crossings included, says, so
    // other threads read it without a round trip.
    DisplayPoint pointer;

    // The open message, display thread only.
    GtkWidget* message = nullptr;
    GtkWidget* chooser = nullptr;

    ~Impl() = default;

    bool OnDisplayThread() const { return std::this_thread::get_id() == threadId; }

    // Runs `task` on the display thread and waits for it.
    void Run(const std::function<void()>& task) {
        // Waiting here on the display thread would block the loop that has to run the task, so a
        // caller already on it runs the task directly.
        if (OnDisplayThread()) {
            task();
            return;
        }
        // The call record lives on the caller's stack, which works because the caller stays in
        // this function until `finished` is set.
        struct Call {
            const std::function<void()>* task;
            std::mutex lock;
            std::condition_variable done;
            bool finished = false;
        } call{&task, {}, {}, false};
        g_main_context_invoke(
            nullptr,
            [](gpointer data) -> gboolean {
                auto* c = static_cast<Call*>(data);
                (*c->task)();
                // Setting the flag and notifying both happen under the lock, so the waiting caller
                // cannot return and drop the record before the notification is done.
                std::lock_guard<std::mutex> guard(c->lock);
                c->finished = true;
                c->done.notify_all();
                return G_SOURCE_REMOVE;
            },
            &call);
        std::unique_lock<std::mutex> guard(call.lock);
        call.done.wait(guard, [&] { return call.finished; });
    }

    // Queues `task` on the display thread without waiting.
    void Post(std::function<void()> task) {
        // The task must outlive the caller, so it moves to the heap, and the destroy callback
        // frees it after it has run. When the caller is the display thread itself, GLib runs the
        // task before Post returns.
        auto* owned = new std::function<void()>(std::move(task));
        g_main_context_invoke_full(
            nullptr, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            owned, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    }

    // Returns a shared owner, so the object stays valid even if DestroyNativeWindow takes it out
    // of the table meanwhile. Its widgets may be gone by then, which is why tasks test `window`,
    // `area` or `im` for null.
    std::shared_ptr<NativeWindow> Find(WindowHandle window) const {
        std::lock_guard<std::mutex> guard(lock);
        const auto it = windows.find(window);
        return it == windows.end() ? nullptr : it->second;
    }

    // ---- display thread ----

    void ApplyCursor(NativeWindow& w) {
        // Before the area is realized there is no GDK window to carry a cursor; OnRealize calls
        // this again once there is one.
        GdkWindow* gdkWindow = gtk_widget_get_window(w.area);
        if (gdkWindow == nullptr) {
            return;
        }
        int count;
        {
            std::lock_guard<std::mutex> guard(lock);
            count = cursorCount;
        }
        GdkDisplay* display = gtk_widget_get_display(w.area);
        GdkCursor* cursor = count >= 0 ? gdk_cursor_new_from_name(display, CursorName(w.cursor))
                                       : gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR);
        gdk_window_set_cursor(gdkWindow, cursor);
        if (cursor != nullptr) {
            g_object_unref(cursor);
        }
    }

    // Refreshes the cached screen rectangle from the position the window system reports and the
    // size of the buffer. GetClientRect and ClientPoint read that cache, so it is renewed on
    // configure, allocation and mapping.
    void UpdateOrigin(NativeWindow& w) {
        GdkWindow* gdkWindow = gtk_widget_get_window(w.area);
        if (gdkWindow == nullptr) {
            return;
        }
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gdkWindow, &x, &y);
        std::lock_guard<std::mutex> guard(lock);
        w.client = {x, y, x + w.width, y + w.height};
    }

    // Reports a size to the owner when it differs from the one last reported. The starting -1 x -1
    // matches no real size, so the first call always reports. The lock is dropped before the input
    // is called.
    void TellSize(NativeWindow& w) {
        int32_t width;
        int32_t height;
        {
            std::lock_guard<std::mutex> guard(lock);
            width = w.width;
            height = w.height;
        }
        // A minimised window is reported as 0 x 0, once, while the buffer keeps its real size for
        // the restore.
        if (w.minimized) {
            if (w.postedWidth != 0 || w.postedHeight != 0) {
                w.postedWidth = w.postedHeight = 0;
                w.input->Resized(0, 0, kSizeMinimized);
            }
            return;
        }
        if (width == w.postedWidth && height == w.postedHeight) {
            return;
        }
        w.postedWidth = width;
        w.postedHeight = height;
        w.input->Resized(width, height, w.maximized ? kSizeMaximized : kSizeRestored);
        if (w.spec.visible) {
            w.input->PaintNeeded();
        }
    }

    // The window that hears of a pointer event of `w`: the capture's, else `w`.
    NativeWindow* PointerTarget(NativeWindow& w, std::shared_ptr<NativeWindow>& hold) {
        // `hold` keeps the capturing window alive while the caller uses the plain pointer. If the
        // captured handle is no longer in the table, the event stays with the window it came from.
        WindowHandle captured;
        {
            std::lock_guard<std::mutex> guard(lock);
            captured = capture;
        }
        if (captured != 0 && captured != w.handle) {
            hold = Find(captured);
            if (hold) {
                return hold.get();
            }
        }
        return &w;
    }

    // Client coordinates in `target` of an event at root (x, y).
    static DisplayPoint ClientPoint(NativeWindow& target, double rootX, double rootY) {
        std::lock_guard<std::mutex> guard(target.owner->lock);
        // With the client area's left edge at 100, a root x of 130.7 truncates to 130 and gives
        // 30. Points left of or above the client area come out negative, which can happen while
        // the pointer is captured.
        return {int32_t(rootX) - target.client.left, int32_t(rootY) - target.client.top};
    }

    // Changes the recorded focus first and tells both windows afterwards, outside the lock, the
    // loser before the winner. An unknown window is refused, and asking for the current one does
    // nothing, so SetFocus and the focus-in event it causes report a single change.
    void ChangeFocus(WindowHandle next) {
        WindowHandle previous;
        {
            std::lock_guard<std::mutex> guard(lock);
            previous = focus;
            if (next != 0 && windows.find(next) == windows.end()) {
                return;
            }
            focus = next;
        }
        if (previous == next) {
            return;
        }
        if (auto old = Find(previous)) {
            gtk_im_context_focus_out(old->im);
            old->input->FocusChanged(false);
        }
        if (auto now = Find(next)) {
            gtk_im_context_focus_in(now->im);
            now->input->FocusChanged(true);
        }
    }

    // Copies the damaged rectangles to the surface's buffer and asks GTK to redraw them. It takes
    // a handle and not a pointer, since the window may have been destroyed between the post and
    // this call.
    void DrawQueued(WindowHandle handle) {
        auto w = Find(handle);
        if (!w || w->area == nullptr) {
            return;
        }
        cairo_region_t* region = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            // The region is taken over together with the flag: a present after this point starts a
            // new region and posts a new task.
            region = w->damage;
            w->damage = nullptr;
            w->drawQueued = false;
            if (region != nullptr) {
                for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
                    cairo_rectangle_int_t r;
                    cairo_region_get_rectangle(region, i, &r);
                    // A resize since the present may have narrowed the buffer.
                    r.width = std::min(r.width, w->width - r.x);
                    r.height = std::min(r.height, w->height - r.y);
                    if (r.width <= 0 || r.height <= 0) {
                        continue;
                    }
                    for (int y = r.y; y < r.y + r.height; ++y) {
                        const size_t at = size_t(y) * w->width + r.x;
                        std::memcpy(&w->shown[at], &w->pixels[at], size_t(r.width) * 4);
                    }
                }
            }
            // Whatever was presented up to now has just been copied, so the next draw will show
            // this serial.
            w->queued = w->presented;
            if (!w->mapped) {
                // Nothing to draw on; the whole buffer is drawn when mapped.
                w->drawn = w->queued;
                drawnSignal.notify_all();
            }
        }
        if (region != nullptr) {
            gtk_widget_queue_draw_region(w->area, region);
            cairo_region_destroy(region);
        }
    }

    void NotePointer(double rootX, double rootY) {
        std::lock_guard<std::mutex> guard(lock);
        pointer = {int32_t(rootX), int32_t(rootY)};
    }

    // ---- signal handlers ----

    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        Impl& impl = *w->owner;
        // The surface changes only on this thread (copies and resizes).
        if (w->surface != nullptr) {
            // The pixels were written by memcpy without cairo's knowledge, so it must be told
            // before it reads them.
            cairo_surface_mark_dirty(w->surface);
            cairo_set_source_surface(cr, w->surface, 0, 0);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
        }
        std::lock_guard<std::mutex> guard(impl.lock);
        // The draw shows what was copied, not what was presented: with `presented` at 7 and
        // `queued` at 5, `drawn` becomes 5, and a Flush waiting for 7 goes on waiting.
        w->drawn = w->queued;
        impl.drawnSignal.notify_all();
        return TRUE;
    }

    // The buffer must have its new size before UpdateOrigin and TellSize run, since both work from
    // `width` and `height`. The lock covers the resize alone because those two take it themselves.
    static void OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        {
            std::lock_guard<std::mutex> guard(w->owner->lock);
            w->ResizeBuffer(allocation->width, allocation->height);
        }
        w->owner->UpdateOrigin(*w);
        w->owner->TellSize(*w);
    }

    static gboolean OnConfigure(GtkWidget*, GdkEvent*, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        w->owner->UpdateOrigin(*w);
        return FALSE;
    }

    static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        {
            std::lock_guard<std::mutex> guard(w->owner->lock);
            w->minimized = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
            w->maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
        }
        // Going into or out of the minimised state forgets the last reported size, so TellSize
        // reports again even when the window comes back just as large as it was.
        if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
            w->postedWidth = w->postedHeight = -1;
        }
        w->owner->TellSize(*w);
        return FALSE;
    }

    static void OnRealize(GtkWidget* area, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        gtk_im_context_set_client_window(w->im, gtk_widget_get_window(area));
        w->owner->ApplyCursor(*w);
    }

    static gboolean OnMap(GtkWidget*, GdkEvent*, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        {
            std::lock_guard<std::mutex> guard(w->owner->lock);
            w->mapped = true;
        }
        w->owner->UpdateOrigin(*w);
        w->input->PaintNeeded();
        return FALSE;
    }

    static gboolean OnUnmap(GtkWidget*, GdkEvent*, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        std::lock_guard<std::mutex> guard(w->owner->lock);
        w->mapped = false;
        // No draw will come for the outstanding presents, so they are counted as shown and a
        // waiting Flush is let go.
        w->drawn = w->presented;
        w->owner->drawnSignal.notify_all();
        return FALSE;
    }

    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
        static_cast<NativeWindow*>(data)->input->CloseRequested();
        return TRUE;  // the owner decides whether the window goes
    }

    static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        gtk_window_set_urgency_hint(GTK_WINDOW(w->window), FALSE);
        {
            std::lock_guard<std::mutex> guard(w->owner->lock);
            w->flashing = false;
        }
        w->keyboard = true;
        w->owner->ChangeFocus(w->handle);
        return FALSE;
    }

    // When the window takes the keyboard from the pointer's focus (a press
    // into it, SetFocus), the server reports the pointer's focus gone and the
    // window's come in one go. The owner hears of a loss only when the
    // keyboard has not come back by the time the events read with it are
    // handled: a spurious loss would reset its input between a press and the
    // keys typed after it.
    static gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        w->keyboard = false;
        // Carries the handle and not the window's pointer, because the window can be destroyed
        // before the idle callback runs; Find then returns null and nothing happens.
        struct Loss {
            Impl* impl;
            WindowHandle window;
        };
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            [](gpointer data) -> gboolean {
                const auto* loss = static_cast<Loss*>(data);
                const auto window = loss->impl->Find(loss->window);
                if (window && !window->keyboard) {
                    WindowHandle focus;
                    {
                        std::lock_guard<std::mutex> guard(loss->impl->lock);
                        focus = loss->impl->focus;
                    }
                    // If another window of ours took the focus meanwhile, ChangeFocus has told
                    // this one already, and clearing the focus would take it from the new holder.
                    if (focus == loss->window) {
                        loss->impl->ChangeFocus(0);
                    }
                }
                return G_SOURCE_REMOVE;
            },
            new Loss{w->owner, w->handle}, [](gpointer data) { delete static_cast<Loss*>(data); });
        return FALSE;
    }

    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        w->owner->NotePointer(event->x_root, event->y_root);
        std::shared_ptr<NativeWindow> hold;
        NativeWindow* target = w->owner->PointerTarget(*w, hold);
        // Root coordinates are used because the target may be a different window from the one the
        // event belongs to, with another origin.
        const DisplayPoint p = ClientPoint(*target, event->x_root, event->y_root);
        target->input->PointerMoved(p.x, p.y, PointerModifiers(event->state));
        return TRUE;
    }

    static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
        MouseButton button;
        // The toolkit's own double-click events follow the second press;
        // WindowInput finds double clicks itself.
        if (event->type != GDK_BUTTON_PRESS || !ButtonOf(event->button, button)) {
            return TRUE;
        }
        auto* w = static_cast<NativeWindow*>(data);
        w->owner->NotePointer(event->x_root, event->y_root);
        // The keyboard comes back from a child view that had it.
        gtk_widget_grab_focus(w->area);
        std::shared_ptr<NativeWindow> hold;
        NativeWindow* target = w->owner->PointerTarget(*w, hold);
        const DisplayPoint p = ClientPoint(*target, event->x_root, event->y_root);
        target->input->ButtonPressed(button, p.x, p.y, PointerModifiers(event->state), event->time);
        return TRUE;
    }

    static gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
        MouseButton button;
        if (!ButtonOf(event->button, button)) {
            return TRUE;
        }
        auto* w = static_cast<NativeWindow*>(data);
        w->owner->NotePointer(event->x_root, event->y_root);
        std::shared_ptr<NativeWindow> hold;
        NativeWindow* target = w->owner->PointerTarget(*w, hold);
        const DisplayPoint p = ClientPoint(*target, event->x_root, event->y_root);
        target->input->ButtonReleased(button, p.x, p.y, PointerModifiers(event->state));
        return TRUE;
    }

    static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        // Scrolling up is positive. A smooth event's delta_y counts the other way, hence the sign:
        // 1.0 gives -kWheelDelta, and a fraction is scaled and truncated. The turn goes to the
        // window that got the event, in screen coordinates and with no regard to the capture.
        int32_t delta = 0;
        if (event->direction == GDK_SCROLL_UP) {
            delta = kWheelDelta;
        } else if (event->direction == GDK_SCROLL_DOWN) {
            delta = -kWheelDelta;
        } else if (event->direction == GDK_SCROLL_SMOOTH) {
            delta = int32_t(-event->delta_y * kWheelDelta);
        }
        if (delta != 0) {
            w->input->WheelTurned(int32_t(event->x_root), int32_t(event->y_root), delta,
                                  PointerModifiers(event->state));
        }
        return TRUE;
    }

    static gboolean OnEnter(GtkWidget*, GdkEventCrossing* event, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        w->owner->NotePointer(event->x_root, event->y_root);
        w->input->PointerEntered();
        return FALSE;
    }

    static gboolean OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        w->owner->NotePointer(event->x_root, event->y_root);
        if (event->detail != GDK_NOTIFY_INFERIOR) {
            w->input->PointerLeft();
        }
        return FALSE;
    }

    // The key code of an event: its key without shift, so a shifted sign
    // reads as the digit under it.
    static uint32_t KeyCodeOf(GdkEventKey* event) {
        // Translating with no modifiers gives the unshifted symbol: on a US layout Shift+1 arrives
        // as '!' and is looked up as '1'. The event's own symbol is the fallback, both when the
        // translation fails and when its result has no key code.
        guint symbol = 0;
        GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
        if (!gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                                 GdkModifierType(0), event->group, &symbol, nullptr,
                                                 nullptr, nullptr)) {
            symbol = event->keyval;
        }
        const uint32_t code = KeyCodeOfKeySymbol(symbol);
        return code != 0 ? code : KeyCodeOfKeySymbol(event->keyval);
    }

    // A child view holding the keyboard focus (a page's form) takes its own keys.
    static bool ChildHasFocus(NativeWindow& w) {
        GtkWidget* focused = gtk_window_get_focus(GTK_WINDOW(w.window));
        return focused != nullptr && focused != w.area;
    }

    // Offers the key to the input method first and then reports it in a fixed order, the key
    // before its text. A key that the input method keeps without committing text is reported as
    // kProcessKey. Text committed during the filter is held in `committed` so that it does not
    // overtake its key.
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        if (ChildHasFocus(*w)) {
            return FALSE;
        }
        const uint32_t code = KeyCodeOf(event);
        const uint32_t scan = ScanCodeOfXKeyCode(event->hardware_keycode);
        w->inFilter = true;
        w->committed.clear();
        const bool taken = gtk_im_context_filter_keypress(w->im, event);
        w->inFilter = false;
        if (taken && w->committed.empty()) {
            // Composing: the key belongs to the input method.
            w->input->KeyPressed(kProcessKey, scan);
            return TRUE;
        }
        if (code != 0) {
            w->input->KeyPressed(code, scan);
        }
        if (!w->committed.empty()) {
            w->input->TextEntered(w->committed);
            w->committed.clear();
        } else if (code == kKeyBack || code == kKeyTab || code == kKeyReturn ||
                   code == kKeyEscape) {
            // The control characters a text field reads come with their keys.
            const char control = char(code);
            w->input->TextEntered(std::string_view(&control, 1));
        } else if ((event->state & GDK_CONTROL_MASK) && code >= 'A' && code <= 'Z') {
            // Ctrl with a letter gives the control character at that place in the alphabet: for C,
            // 'C' - 'A' + 1 is 3.
            const char control = char(code - 'A' + 1);
            w->input->TextEntered(std::string_view(&control, 1));
        }
        return TRUE;
    }

    static gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        if (ChildHasFocus(*w)) {
            return FALSE;
        }
        // The input method sees releases as well as presses. Its answer is ignored here, so the
        // release of a key with a code is reported either way.
        gtk_im_context_filter_keypress(w->im, event);
        const uint32_t code = KeyCodeOf(event);
        if (code != 0) {
            w->input->KeyReleased(code, ScanCodeOfXKeyCode(event->hardware_keycode));
        }
        return TRUE;
    }

    static void OnCommit(GtkIMContext*, const gchar* text, gpointer data) {
        auto* w = static_cast<NativeWindow*>(data);
        if (w->inFilter) {
            w->committed += text;
        } else {
            w->input->TextEntered(text);
        }
    }

    // Creates the widgets from the spec and leaves the toplevel hidden: the drawing area sits in
    // an overlay, and the overlay in the window. Runs on the display thread, after the window has
    // entered the table.
    void Build(NativeWindow& w) {
        w.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(w.window), GbkToUtf8(w.spec.title).c_str());
        gtk_window_set_decorated(GTK_WINDOW(w.window), w.spec.caption);
        gtk_window_set_resizable(GTK_WINDOW(w.window), w.spec.resizable);
        if (auto owner = Find(w.spec.owner); owner && owner->window != nullptr) {
            gtk_window_set_transient_for(GTK_WINDOW(w.window), GTK_WINDOW(owner->window));
        }
        w.area = gtk_drawing_area_new();
        // A resizable window asks for a 1 x 1 area so that it can be shrunk, and gets its first
        // size as the default size. A fixed one takes its size from the request itself, which is
        // why MoveNativeWindow changes the request in that case. A width or height of 0 is raised
        // to 1.
        if (w.spec.resizable) {
            gtk_widget_set_size_request(w.area, 1, 1);
            gtk_window_set_default_size(GTK_WINDOW(w.window), std::max(w.spec.client.Width(), 1),
                                        std::max(w.spec.client.Height(), 1));
        } else {
            gtk_widget_set_size_request(w.area, std::max(w.spec.client.Width(), 1),
                                        std::max(w.spec.client.Height(), 1));
        }
        gtk_widget_set_can_focus(w.area, TRUE);
        gtk_widget_add_events(w.area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                          GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK |
                                          GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
        w.layer = gtk_overlay_new();
        gtk_container_add(GTK_CONTAINER(w.layer), w.area);
        gtk_container_add(GTK_CONTAINER(w.window), w.layer);
        gtk_window_move(GTK_WINDOW(w.window), w.spec.client.left, w.spec.client.top);

        w.im = gtk_im_multicontext_new();
        // The handlers get the address of `w`, so it must not move or be freed before Unbuild.
        g_signal_connect(w.im, "commit", G_CALLBACK(OnCommit), &w);

        g_signal_connect(w.area, "draw", G_CALLBACK(OnDraw), &w);
        g_signal_connect(w.area, "size-allocate", G_CALLBACK(OnSizeAllocate), &w);
        g_signal_connect(w.area, "realize", G_CALLBACK(OnRealize), &w);
        g_signal_connect(w.area, "motion-notify-event", G_CALLBACK(OnMotion), &w);
        g_signal_connect(w.area, "button-press-event", G_CALLBACK(OnButtonPress), &w);
        g_signal_connect(w.area, "button-release-event", G_CALLBACK(OnButtonRelease), &w);
        g_signal_connect(w.area, "scroll-event", G_CALLBACK(OnScroll), &w);
        g_signal_connect(w.area, "enter-notify-event", G_CALLBACK(OnEnter), &w);
        g_signal_connect(w.area, "leave-notify-event", G_CALLBACK(OnLeave), &w);
        g_signal_connect(w.window, "configure-event", G_CALLBACK(OnConfigure), &w);
        g_signal_connect(w.window, "window-state-event", G_CALLBACK(OnWindowState), &w);
        g_signal_connect(w.window, "map-event", G_CALLBACK(OnMap), &w);
        g_signal_connect(w.window, "unmap-event", G_CALLBACK(OnUnmap), &w);
        g_signal_connect(w.window, "delete-event", G_CALLBACK(OnDelete), &w);
        g_signal_connect(w.window, "focus-in-event", G_CALLBACK(OnFocusIn), &w);
        g_signal_connect(w.window, "focus-out-event", G_CALLBACK(OnFocusOut), &w);
        g_signal_connect(w.window, "key-press-event", G_CALLBACK(OnKeyPress), &w);
        g_signal_connect(w.window, "key-release-event", G_CALLBACK(OnKeyRelease), &w);
        gtk_widget_show(w.area);
        gtk_widget_show(w.layer);
    }

    // Undoes Build and nulls the pointers, which is how tasks that arrive later notice that the
    // widgets are gone. A second call does nothing.
    void Unbuild(NativeWindow& w) {
        if (w.im != nullptr) {
            gtk_im_context_set_client_window(w.im, nullptr);
            g_signal_handlers_disconnect_by_data(w.im, &w);
            g_object_unref(w.im);
            w.im = nullptr;
        }
        if (w.window != nullptr) {
            // Disconnecting comes first because destroying the toplevel can emit signals, whose
            // handlers would then run for a window already taken out of the table.
            g_signal_handlers_disconnect_by_data(w.window, &w);
            g_signal_handlers_disconnect_by_data(w.area, &w);
            gtk_widget_destroy(w.window);
            w.window = nullptr;
            w.layer = nullptr;
            w.area = nullptr;
        }
    }
};

// Starts the display thread and waits until it has either brought up GTK or failed, for instance
// for want of a display server. Returns null on failure, after the thread has ended.
std::unique_ptr<GtkDisplay> GtkDisplay::Open() {
    // Every window is drawn from memory images, never through GL, so the
    // toolkit need not load a GL driver (tens of megabytes). A setting the
    // user made stays.
    g_setenv("GDK_GL", "disable", FALSE);
    auto impl = std::make_unique<Impl>();
    Impl* raw = impl.get();
    // The thread writes these locals by reference. Open waits for `done` before it returns, and
    // the thread does not touch them once it has set `done` and released the lock.
    std::mutex startLock;
    std::condition_variable started;
    bool done = false;
    bool opened = false;
    raw->thread = std::thread([&, raw] {
        raw->threadId = std::this_thread::get_id();
        // The display thread owns the default context from the start: a
        // task handed over before the loop runs must wait for this thread,
        // not run at once on the caller's.
        GMainContext* context = g_main_context_default();
        g_main_context_acquire(context);
        const bool ok = gtk_init_check(nullptr, nullptr);
        GMainLoop* loop = nullptr;
        if (ok) {
            loop = g_main_loop_new(nullptr, FALSE);
            raw->loop = loop;
            GdkDisplay* display = gdk_display_get_default();
            GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
            // Some setups name no primary monitor, so the first one is used. With no monitor at
            // all, the 1024 x 768 area below stands.
            if (monitor == nullptr) {
                monitor = gdk_display_get_monitor(display, 0);
            }
            GdkRectangle area{0, 0, 1024, 768};
            if (monitor != nullptr) {
                gdk_monitor_get_workarea(monitor, &area);
            }
            raw->workArea = {area.x, area.y, area.x + area.width, area.y + area.height};
            // Where the pointer starts; events keep it up to date from here.
            if (GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display))) {
                int x = 0;
                int y = 0;
                gdk_device_get_position(pointer, nullptr, &x, &y);
                std::lock_guard<std::mutex> guard(raw->lock);
                raw->pointer = {x, y};
            }
        }
        {
            std::lock_guard<std::mutex> guard(startLock);
            opened = ok;
            done = true;
            started.notify_all();
        }
        if (ok) {
            g_main_loop_run(loop);
        }
        g_main_context_release(context);
    });
    {
        std::unique_lock<std::mutex> guard(startLock);
        started.wait(guard, [&] { return done; });
    }
    if (!opened) {
        raw->thread.join();
        return nullptr;
    }
    // The display thread serves the process until it ends.
    raw->thread.detach();
    return std::unique_ptr<GtkDisplay>(new GtkDisplay(std::move(impl)));
}

GtkDisplay::GtkDisplay(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GtkDisplay::~GtkDisplay() {
    // The process's display is never destroyed (Display.cpp); a display
    // made by hand closes its windows and stops its loop.
    std::vector<WindowHandle> handles;
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        for (const auto& [handle, w] : impl_->windows) {
            handles.push_back(handle);
        }
    }
    for (WindowHandle handle : handles) {
        DestroyNativeWindow(handle);
    }
    g_main_loop_quit(impl_->loop);
}

// Registers the window, then builds its widgets on the display thread. It refuses handles that are
// not windows, negative sizes and handles that already have a native window; a size of 0 is
// accepted.
bool GtkDisplay::CreateNativeWindow(WindowHandle window, const NativeWindowSpec& spec) {
    if (!IsWindow(window) || spec.client.Width() < 0 || spec.client.Height() < 0) {
        return false;
    }
    auto w = std::make_shared<NativeWindow>();
    w->handle = window;
    w->spec = spec;
    w->owner = impl_.get();
    w->client = spec.client;
    w->input = std::make_unique<WindowInput>(window, spec.doubleClicks);
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        if (impl_->windows.count(window) != 0) {
            return false;
        }
        // The entry goes in before Build, so that handlers and tasks can find the window by its
        // handle as soon as it has widgets. The buffer gets its size in the same step, so a
        // present that arrives early has memory to copy into.
        w->ResizeBuffer(spec.client.Width(), spec.client.Height());
        impl_->windows[window] = w;
    }
    // The lock is released by now; holding it while waiting would deadlock with the display
    // thread, which takes it in TellSize.
    impl_->Run([&] {
        impl_->Build(*w);
        impl_->TellSize(*w);
        if (spec.visible) {
            gtk_widget_show(w->window);
        }
    });
    return true;
}

// Takes the window out of the table first, so new calls no longer find it, then tears down its
// widgets on the display thread. `w` keeps the object alive until that is done. An unknown handle
// is ignored.
void GtkDisplay::DestroyNativeWindow(WindowHandle window) {
    std::shared_ptr<NativeWindow> w;
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        const auto it = impl_->windows.find(window);
        if (it == impl_->windows.end()) {
            return;
        }
        w = it->second;
        impl_->windows.erase(it);
        // A destroyed window must not stay the focus or the capture, or GetFocus and GetCapture
        // would go on naming it. Its input gets no FocusChanged for this.
        for (WindowHandle* held : {&impl_->focus, &impl_->capture}) {
            if (*held == window) {
                *held = 0;
            }
        }
        impl_->drawnSignal.notify_all();
    }
    impl_->Run([&] { impl_->Unbuild(*w); });
}

bool GtkDisplay::HasNativeWindow(WindowHandle window) const {
    return impl_->Find(window) != nullptr;
}

void GtkDisplay::ShowNativeWindow(WindowHandle window, bool show) {
    auto w = impl_->Find(window);
    if (!w) {
        return;
    }
    impl_->Run([&] {
        if (w->window == nullptr || w->spec.visible == show) {
            return;
        }
        w->spec.visible = show;
        if (show) {
            gtk_widget_show(w->window);
        } else {
            gtk_widget_hide(w->window);
        }
    });
}

// Asks GTK for the new place and size. The cached `client` changes later, when the configure and
// allocation signals report what the window was given, so GetClientRect may still return the old
// rectangle right afterwards.
void GtkDisplay::MoveNativeWindow(WindowHandle window, const DisplayRect& client) {
    auto w = impl_->Find(window);
    if (!w || client.Width() < 0 || client.Height() < 0) {
        return;
    }
    impl_->Run([&] {
        if (w->window == nullptr) {
            return;
        }
        gtk_window_move(GTK_WINDOW(w->window), client.left, client.top);
        const int width = std::max(client.Width(), 1);
        const int height = std::max(client.Height(), 1);
        if (w->spec.resizable) {
            gtk_window_resize(GTK_WINDOW(w->window), width, height);
        } else {
            gtk_widget_set_size_request(w->area, width, height);
        }
        w->spec.client = client;
    });
}

void GtkDisplay::SetWindowTitle(WindowHandle window, const std::string& gbkTitle) {
    auto w = impl_->Find(window);
    if (!w) {
        return;
    }
    const std::string title = GbkToUtf8(gbkTitle);
    impl_->Run([&] {
        if (w->window != nullptr) {
            gtk_window_set_title(GTK_WINDOW(w->window), title.c_str());
        }
    });
}

bool GtkDisplay::GetClientRect(WindowHandle window, DisplayRect& client) const {
    auto w = impl_->Find(window);
    if (!w) {
        return false;
    }
    std::lock_guard<std::mutex> guard(impl_->lock);
    client = w->client;
    return true;
}

DisplayRect GtkDisplay::WorkArea() const {
    return impl_->workArea;
}

// Copies the given rectangles of the frame into the back buffer and has them drawn later, without
// waiting for the screen. Each rectangle is clipped to what the frame and the window have in
// common: with a window 800 wide and a frame 1024 wide, one from 700 to 900 is cut to 700 to 800.
void GtkDisplay::Present(WindowHandle window, const PixelSurface& frame, const DisplayRect* rects,
                         size_t count) {
    if (frame.Empty() || rects == nullptr || count == 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(impl_->lock);
    const auto it = impl_->windows.find(window);
    if (it == impl_->windows.end()) {
        return;
    }
    NativeWindow& w = *it->second;
    const int32_t width = std::min(w.width, frame.width);
    const int32_t height = std::min(w.height, frame.height);
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        DisplayRect r = rects[i];
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, width);
        r.bottom = std::min(r.bottom, height);
        if (r.Empty()) {
            continue;
        }
        for (int32_t y = r.top; y < r.bottom; ++y) {
            std::memcpy(&w.pixels[size_t(y) * w.width + r.left], frame.Row(y) + size_t(r.left) * 4,
                        size_t(r.Width()) * 4);
        }
        const cairo_rectangle_int_t damage{r.left, r.top, r.Width(), r.Height()};
        if (w.damage == nullptr) {
            w.damage = cairo_region_create_rectangle(&damage);
        } else {
            cairo_region_union_rectangle(w.damage, &damage);
        }
        any = true;
    }
    // With nothing left after clipping, the serial stays as it is, since no draw would come to
    // catch up with it.
    if (!any) {
        return;
    }
    ++w.presented;
    // A task already on its way will pick up this damage too, as it reads the region when it runs.
    if (!w.drawQueued) {
        w.drawQueued = true;
        impl_->Post([impl = impl_.get(), window] { impl->DrawQueued(window); });
    }
}

void GtkDisplay::SetFocus(WindowHandle window) {
    // Every press into a window asks; one that has the keyboard already
    // costs no trip to the display thread.
    if (window != 0 && GetFocus() == window) {
        return;
    }
    impl_->Run([&] {
        // Asks for the window to be raised and records the focus straight away, without waiting
        // for the focus-in event. Handle 0 finds no window, so the current holder just loses the
        // focus.
        if (auto w = impl_->Find(window); w && w->window != nullptr) {
            gtk_window_present(GTK_WINDOW(w->window));
        }
        impl_->ChangeFocus(window);
    });
}

WindowHandle GtkDisplay::GetFocus() const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->focus;
}

void GtkDisplay::SetCapture(WindowHandle window) {
    auto w = impl_->Find(window);
    if (!w) {
        return;
    }
    {
        // Routing starts here, before the grab is made, because PointerTarget reads this field.
        std::lock_guard<std::mutex> guard(impl_->lock);
        impl_->capture = window;
    }
    // The grab itself asks the server and waits for its answer: it is left
    // to the display thread, so a press is handled and drawn meanwhile.
    impl_->Post([impl = impl_.get(), w] {
        GdkWindow* gdkWindow = w->area ? gtk_widget_get_window(w->area) : nullptr;
        if (gdkWindow == nullptr) {
            return;
        }
        GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdkWindow));
        if (impl->seatGrabbed) {
            gdk_seat_ungrab(seat);
        }
        // The pointer's events all come to this window, also outside it.
        impl->seatGrabbed = gdk_seat_grab(seat, gdkWindow, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE,
                                          nullptr, nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS;
    });
}

void GtkDisplay::ReleaseCapture() {
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        impl_->capture = 0;
    }
    // The routing has ended already and the grab follows a little later. Tasks run in the order
    // they were posted, so a release cannot overtake the capture before it.
    impl_->Post([impl = impl_.get()] {
        if (impl->seatGrabbed) {
            gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
            impl->seatGrabbed = false;
        }
    });
}

WindowHandle GtkDisplay::GetCapture() const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->capture;
}

DisplayPoint GtkDisplay::GetPointerPosition() const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    return impl_->pointer;
}

void GtkDisplay::SetWindowCursor(WindowHandle window, CursorShape shape) {
    auto w = impl_->Find(window);
    if (!w) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        if (w->cursor == shape) {
            return;
        }
        w->cursor = shape;
    }
    impl_->Post([impl = impl_.get(), w] {
        if (w->area != nullptr) {
            impl->ApplyCursor(*w);
        }
    });
}

// Counts shows and hides and returns the new balance. The screen changes just when the sign does:
// the first hide goes from 0 to -1 and blanks the cursor, a second goes to -2 and changes nothing,
// and it then takes two shows to bring the pointer back.
int GtkDisplay::ShowCursor(bool show) {
    int count;
    bool changed;
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        const int before = impl_->cursorCount;
        impl_->cursorCount += show ? 1 : -1;
        count = impl_->cursorCount;
        changed = (before >= 0) != (count >= 0);
    }
    if (changed) {
        impl_->Post([impl = impl_.get()] {
            std::vector<std::shared_ptr<NativeWindow>> all;
            {
                std::lock_guard<std::mutex> guard(impl->lock);
                for (const auto& [handle, w] : impl->windows) {
                    all.push_back(w);
                }
            }
            for (const auto& w : all) {
                if (w->area != nullptr) {
                    impl->ApplyCursor(*w);
                }
            }
        });
    }
    return count;
}

void GtkDisplay::SetWindowState(WindowHandle window, WindowState state) {
    auto w = impl_->Find(window);
    if (!w) {
        return;
    }
    impl_->Run([&] {
        if (w->window == nullptr) {
            return;
        }
        GtkWindow* gtkWindow = GTK_WINDOW(w->window);
        if (state == WindowState::kMinimized) {
            gtk_window_iconify(gtkWindow);
            return;
        }
        // A request to maximise or restore must first undo the minimised state, or the window
        // would stay an icon.
        gtk_window_deiconify(gtkWindow);
        if (state == WindowState::kMaximized) {
            gtk_window_maximize(gtkWindow);
        } else {
            gtk_window_unmaximize(gtkWindow);
        }
    });
}

// Reports what the window system last told OnWindowState, so a state just asked for may not show
// yet. Minimised wins over maximised, as a window can be both at once.
WindowState GtkDisplay::GetWindowState(WindowHandle window) const {
    auto w = impl_->Find(window);
    if (!w) {
        return WindowState::kNormal;
    }
    std::lock_guard<std::mutex> guard(impl_->lock);
    return w->minimized   ? WindowState::kMinimized
           : w->maximized ? WindowState::kMaximized
                          : WindowState::kNormal;
}

void GtkDisplay::BringToFront(WindowHandle window) {
    SetFocus(window);
}

void GtkDisplay::FlashWindow(WindowHandle window, bool on) {
    auto w = impl_->Find(window);
    if (!w) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(impl_->lock);
        w->flashing = on;
    }
    impl_->Run([&] {
        if (w->window != nullptr) {
            gtk_window_set_urgency_hint(GTK_WINDOW(w->window), on);
        }
    });
}

bool GtkDisplay::IsFlashing(WindowHandle window) const {
    auto w = impl_->Find(window);
    if (!w) {
        return false;
    }
    std::lock_guard<std::mutex> guard(impl_->lock);
    return w->flashing;
}

void GtkDisplay::SetTextCaret(WindowHandle window, const DisplayRect& caret) {
    auto w = impl_->Find(window);
    if (!w) {
        return;
    }
    // The input method places its own windows, such as a candidate list, by this rectangle, which
    // GTK reads as relative to the drawing area. A caret of no width is widened to 1 pixel.
    impl_->Post([w, caret] {
        if (w->im != nullptr) {
            const GdkRectangle where{caret.left, caret.top, std::max(caret.Width(), 1),
                                     std::max(caret.Height(), 1)};
            gtk_im_context_set_cursor_location(w->im, &where);
        }
    });
}

bool GtkDisplay::SetClipboardText(std::string_view gbk) {
    const std::string text = GbkToUtf8(gbk);
    impl_->Run([&] {
        GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
        gtk_clipboard_set_text(clipboard, text.c_str(), gint(text.size()));
        gtk_clipboard_store(clipboard);
    });
    return true;
}

// The text arrives through a callback on the display thread, so this must be called from another
// thread; on the display thread the wait would keep the callback from running.
std::string GtkDisplay::GetClipboardText() {
    struct Request {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        std::string text;
    };
    // Shared between the waiting caller and the callback, since after a timeout the answer may
    // come when this function has already returned. The callback frees its own share.
    auto request = std::make_shared<Request>();
    impl_->Post([request] {
        auto* held = new std::shared_ptr<Request>(request);
        gtk_clipboard_request_text(
            gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
            [](GtkClipboard*, const gchar* text, gpointer data) {
                auto* r = static_cast<std::shared_ptr<Request>*>(data);
                {
                    std::lock_guard<std::mutex> guard((*r)->lock);
                    (*r)->text = text != nullptr ? text : "";
                    (*r)->finished = true;
                    (*r)->done.notify_all();
                }
                delete r;
            },
            held);
    });
    std::unique_lock<std::mutex> guard(request->lock);
    // An owner that never answers leaves the clipboard empty for us.
    request->done.wait_for(guard, std::chrono::seconds(2), [&] { return request->finished; });
    return Utf8ToGbk(request->text);
}

// Shows the message and blocks the caller until it is answered, by the user or by CloseMessage.
// The dialog is opened inside Run but awaited outside it, so the display thread stays free to
// serve it; the caller must therefore not be the display thread.
void GtkDisplay::ShowMessage(std::string_view gbkTitle, std::string_view gbkText) {
    const std::string title = GbkToUtf8(gbkTitle);
    const std::string text = GbkToUtf8(gbkText);
    std::mutex lock;
    std::condition_variable closed;
    bool done = false;
    struct Wait {
        std::mutex* lock;
        std::condition_variable* closed;
        bool* done;
        Impl* impl;
    } wait{&lock, &closed, &done, impl_.get()};
    impl_->Run([&] {
        GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                                   GTK_BUTTONS_OK, "%s", text.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
        gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
        g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint, gpointer data) {
                             auto* w = static_cast<Wait*>(data);
                             // Forgotten before it is destroyed, so CloseMessage does not reach a
                             // dead widget. The test spares a newer dialog that has taken its
                             // place.
                             if (w->impl->message == GTK_WIDGET(self)) {
                                 w->impl->message = nullptr;
                             }
                             gtk_widget_destroy(GTK_WIDGET(self));
                             std::lock_guard<std::mutex> guard(*w->lock);
                             *w->done = true;
                             w->closed->notify_all();
                         }),
                         &wait);
        impl_->message = dialog;
        gtk_widget_show_all(dialog);
        gtk_window_present(GTK_WINDOW(dialog));
    });
    std::unique_lock<std::mutex> guard(lock);
    closed.wait(guard, [&] { return done; });
}

// Works like ShowMessage, with the chosen path as the result: the caller is blocked until the
// dialog answers, and must not be the display thread. `chosen` is overwritten in either case, with
// an empty string after a cancel.
bool GtkDisplay::ChooseOpenFile(const std::string& title, const std::string& folder,
                                const std::string& filterName, const std::string& pattern,
                                std::string& chosen) {
    std::mutex lock;
    std::condition_variable closed;
    bool done = false;
    bool accepted = false;
    std::string path;
    struct Wait {
        std::mutex* lock;
        std::condition_variable* closed;
        bool* done;
        bool* accepted;
        std::string* path;
        Impl* impl;
    } wait{&lock, &closed, &done, &accepted, &path, impl_.get()};
    impl_->Run([&] {
        GtkWidget* dialog = gtk_file_chooser_dialog_new(
            title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
            "_Open", GTK_RESPONSE_ACCEPT, nullptr);
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        if (!folder.empty()) {
            gtk_file_chooser_set_current_folder(chooser, folder.c_str());
        }
        if (!pattern.empty()) {
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, filterName.c_str());
            gtk_file_filter_add_pattern(filter, pattern.c_str());
            gtk_file_chooser_add_filter(chooser, filter);
        }
        gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
        g_signal_connect(
            dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint response, gpointer data) {
                auto* w = static_cast<Wait*>(data);
                std::string file;
                // An accepted response without a local file name ends like a cancel, because
                // `accepted` follows from the path being non-empty.
                if (response == GTK_RESPONSE_ACCEPT) {
                    if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(self))) {
                        file = name;
                        g_free(name);
                    }
                }
                if (w->impl->chooser == GTK_WIDGET(self)) {
                    w->impl->chooser = nullptr;
                }
                gtk_widget_destroy(GTK_WIDGET(self));
                std::lock_guard<std::mutex> guard(*w->lock);
                *w->accepted = !file.empty();
                *w->path = file;
                *w->done = true;
                w->closed->notify_all();
            }),
            &wait);
        impl_->chooser = dialog;
        gtk_widget_show_all(dialog);
        gtk_window_present(GTK_WINDOW(dialog));
    });
    std::unique_lock<std::mutex> guard(lock);
    closed.wait(guard, [&] { return done; });
    chosen = path;
    return accepted;
}

// Answers the open chooser as if the user had cancelled it. GTK calls the response handler within
// gtk_dialog_response, so `chooser` is null again when this returns, and the blocked
// ChooseOpenFile gives false.
bool GtkDisplay::CloseFileChooser() {
    bool closed = false;
    impl_->Run([&] {
        if (impl_->chooser != nullptr) {
            gtk_dialog_response(GTK_DIALOG(impl_->chooser), GTK_RESPONSE_CANCEL);
            closed = true;
        }
    });
    return closed;
}

void GtkDisplay::RunOnDisplayThread(const std::function<void()>& task) {
    impl_->Run(task);
}

void GtkDisplay::PostToDisplayThread(std::function<void()> task) {
    impl_->Post(std::move(task));
}

// The overlay that child views are added to, or null without a window. The widget belongs to the
// display thread, so callers should use it inside RunOnDisplayThread or PostToDisplayThread.
GtkWidget* GtkDisplay::ChildLayer(WindowHandle window) const {
    auto w = impl_->Find(window);
    return w ? w->layer : nullptr;
}

bool GtkDisplay::CloseMessage() {
    bool closed = false;
    impl_->Run([&] {
        if (impl_->message != nullptr) {
            gtk_dialog_response(GTK_DIALOG(impl_->message), GTK_RESPONSE_OK);
            closed = true;
        }
    });
    return closed;
}

// Blocks until the frames presented before the call have been drawn, or until the wait of up to
// two seconds for each window has run out. It must be called off the display thread, which has to
// draw meanwhile.
void GtkDisplay::Flush() {
    // Every queued damage first reaches a draw request...
    impl_->Run([] {});
    std::vector<std::pair<std::shared_ptr<NativeWindow>, uint64_t>> targets;
    {
        // The serials are noted here, so presents that arrive during the wait do not prolong it.
        std::lock_guard<std::mutex> guard(impl_->lock);
        for (const auto& [handle, w] : impl_->windows) {
            targets.emplace_back(w, w->presented);
        }
    }
    impl_->Run([] {});
    // ...then is drawn at the toolkit's next frame.
    std::unique_lock<std::mutex> guard(impl_->lock);
    for (const auto& target : targets) {
        const std::shared_ptr<NativeWindow>& w = target.first;
        const uint64_t serial = target.second;
        // The condition also holds for a window destroyed meanwhile, and the time limit covers one
        // that gets no draw signal, so neither can block the caller for good.
        impl_->drawnSignal.wait_for(guard, std::chrono::seconds(2), [&] {
            return w->drawn >= serial || impl_->windows.count(w->handle) == 0;
        });
    }
    // The lock must go before the last Run, since handlers on the display thread may need it. The
    // sync then waits until the display server has processed the requests sent so far.
    guard.unlock();
    impl_->Run([] { gdk_display_sync(gdk_display_get_default()); });
}

}  // namespace plat
