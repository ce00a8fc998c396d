// frame-probe: what scripts/bench-client measures on the X server beside the
// client, and the plain toolkit window it measures against.
//
//   frame-probe window               a plain GTK window titled "frame-probe"
//                                    (the anchor): dark, light while pressed
//   frame-probe press TITLE X Y N    N presses at (X, Y) of the client area of
//                                    the window titled TITLE: each from the
//                                    press to the first changed pixel of the
//                                    9 x 9 square there; the pointer leaves the
//                                    window before the release, so no press
//                                    becomes a click. Prints
//                                    "press_to_screen_us min A median B max C"
//   frame-probe type TITLE X Y TEXT  a click at (X, Y) of the client area of
//                                    the window titled TITLE, then TEXT
//                                    (UTF-8) typed as the keyboard sends it
//                                    and Return, as a player sends a line
//   frame-probe drawn TITLE S        waits up to S seconds for the window
//                                    titled TITLE to show anything but black
//                                    at its centre; prints the wall-clock time
//                                    then, in microseconds since the epoch
//
// Exit status 0, 1 when it timed out or found no window, 2 for bad arguments.
#include <X11/keysym.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;

int Usage() {
    std::fprintf(stderr,
                 "usage: frame-probe window\n"
                 "       frame-probe press TITLE X Y RUNS\n"
                 "       frame-probe type TITLE X Y TEXT\n"
                 "       frame-probe drawn TITLE SECONDS\n");
    return 2;
}

// ---- the anchor window ----

bool g_pressed = false;

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer) {
    const double level = g_pressed ? 0.9 : 0.15;
    cairo_set_source_rgb(cr, level, level, level);
    cairo_paint(cr);
    return TRUE;
}

gboolean OnButton(GtkWidget* area, GdkEventButton* event, gpointer) {
    g_pressed = event->type == GDK_BUTTON_PRESS;
    gtk_widget_queue_draw(area);
    return TRUE;
}

int RunWindow() {
    // The toolkit names its hidden leader window after the program: another
    // name than the window's title, so the title finds the window.
    g_set_prgname("frame-probe-anchor");
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "frame-probe: no display\n");
        return 1;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "frame-probe");
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, 320, 240);
    gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    g_signal_connect(area, "draw", G_CALLBACK(OnDraw), nullptr);
    g_signal_connect(area, "button-press-event", G_CALLBACK(OnButton), nullptr);
    g_signal_connect(area, "button-release-event", G_CALLBACK(OnButton), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_container_add(GTK_CONTAINER(window), area);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}

// ---- measuring from outside ----

Window WaitForWindow(testsupport::XUser& user, const std::string& title, Clock::time_point until) {
    for (;;) {
        if (const Window window = user.FindWindow(title)) {
            return window;
        }
        if (Clock::now() >= until) {
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The named window's origin on the screen, waiting up to 10 s for it.
bool FindWindowOrigin(testsupport::XUser& user, const std::string& title, int& left, int& top) {
    if (!user.Ok()) {
        return false;
    }
    const Window window = WaitForWindow(user, title, Clock::now() + std::chrono::seconds(10));
    if (window == 0 || !user.WindowOrigin(window, left, top)) {
        std::fprintf(stderr, "frame-probe: no window %s\n", title.c_str());
        return false;
    }
    return true;
}

int RunPress(const std::string& title, int x, int y, int runs) {
    testsupport::XUser user;
    int left = 0;
    int top = 0;
    if (!FindWindowOrigin(user, title, left, top)) {
        return 1;
    }
    constexpr int kSide = 9;
    const int sx = left + x;
    const int sy = top + y;
    std::vector<int64_t> times;
    for (int run = 0; run < runs; ++run) {
        user.MoveTo(sx, sy);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // hover settles
        const std::vector<uint32_t> before =
            user.Grab(sx - kSide / 2, sy - kSide / 2, kSide, kSide);
        const Clock::time_point pressed = Clock::now();
        user.Press(1);
        const Clock::time_point until = pressed + std::chrono::seconds(2);
        bool changed = false;
        while (!changed && Clock::now() < until) {
            changed = user.Grab(sx - kSide / 2, sy - kSide / 2, kSide, kSide) != before;
        }
        const Clock::time_point seen = Clock::now();
        user.MoveTo(left - 20, top - 20);  // away, so the release is no click
        user.Release(1);
        if (changed) {
            times.push_back(
                std::chrono::duration_cast<std::chrono::microseconds>(seen - pressed).count());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    if (times.empty()) {
        std::fprintf(stderr, "frame-probe: no press reached the screen\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("press_to_screen_us min %lld median %lld max %lld runs %zu\n",
                static_cast<long long>(times.front()),
                static_cast<long long>(times[times.size() / 2]),
                static_cast<long long>(times.back()), times.size());
    return 0;
}

int RunType(const std::string& title, int x, int y, const std::string& text) {
    if (!g_utf8_validate(text.c_str(), -1, nullptr)) {
        std::fprintf(stderr, "frame-probe: the text is not UTF-8\n");
        return 2;
    }
    testsupport::XUser user;
    int left = 0;
    int top = 0;
    if (!FindWindowOrigin(user, title, left, top)) {
        return 1;
    }
    user.Click(left + x, top + y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the box takes the focus
    for (const char* p = text.c_str(); *p != 0; p = g_utf8_next_char(p)) {
        user.TypeCodePoint(g_utf8_get_char(p));
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    user.TypeSymbol(XK_Return);
    return 0;
}

int RunDrawn(const std::string& title, int seconds) {
    testsupport::XUser user;
    if (!user.Ok()) {
        return 1;
    }
    const Clock::time_point until = Clock::now() + std::chrono::seconds(seconds);
    const Window window = WaitForWindow(user, title, until);
    while (window != 0 && Clock::now() < until) {
        XWindowAttributes attributes{};
        int left = 0;
        int top = 0;
        if (XGetWindowAttributes(user.Raw(), window, &attributes) != 0 &&
            attributes.map_state == IsViewable && user.WindowOrigin(window, left, top)) {
            const std::vector<uint32_t> centre =
                user.Grab(left + attributes.width / 2, top + attributes.height / 2, 1, 1);
            if (!centre.empty() && centre[0] != 0) {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf(
                    "%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
                return 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::fprintf(stderr, "frame-probe: window %s not drawn\n", title.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "window") {
        return RunWindow();
    }
    if (args.size() == 5 && args[0] == "press") {
        return RunPress(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()),
                        std::max(1, std::atoi(args[4].c_str())));
    }
    if (args.size() == 5 && args[0] == "type") {
        return RunType(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), args[4]);
    }
    if (args.size() == 3 && args[0] == "drawn") {
        return RunDrawn(args[1], std::max(1, std::atoi(args[2].c_str())));
    }
    return Usage();
}
