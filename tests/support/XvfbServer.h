// A virtual X server for the window tests, started by the test itself, and
// the user's hand on it through the XTest extension: pointer, buttons, keys
// (any character, through a spare key code mapped to its symbol, as a
// keyboard layout that has it would send it), and the screen's pixels.
//
// The server is started once per test process and ends with the process (it
// gets SIGTERM when the process that started it goes), so the toolkit's
// connection never breaks while a test runs.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/PictureFiles.h"

namespace testsupport {

// Starts Xvfb on a free display and points DISPLAY at it; false when it
// cannot be started. Idempotent within a process.
inline bool StartXvfb(int width = 1280, int height = 1024) {
    static std::string display;
    if (!display.empty()) {
        return true;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 15000) <= 0) {
            break;
        }
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        return false;
    }
    display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("DIGPIT_DISPLAY", "gtk", 1);
    // No session bus or accessibility bridge on the test server.
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    return true;
}

// The user's hand on the X server (its own connection).
class XUser {
public:
    XUser() : display_(XOpenDisplay(nullptr)) {}
    ~XUser() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    XUser(const XUser&) = delete;
    XUser& operator=(const XUser&) = delete;

    bool Ok() const { return display_ != nullptr; }
    Display* Raw() const { return display_; }

    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XSync(display_, False);
    }
    // 1 left, 2 middle, 3 right, 4 and 5 the wheel.
    void Press(unsigned button) { Button(button, true); }
    void Release(unsigned button) { Button(button, false); }
    void Click(int x, int y, unsigned button = 1) {
        MoveTo(x, y);
        Press(button);
        Release(button);
    }

    // Presses and releases the key of a key symbol; a symbol the keyboard
    // lacks goes on a spare key code first.
    void TypeSymbol(KeySym symbol) {
        KeyCode code = XKeysymToKeycode(display_, symbol);
        bool borrowed = false;
        if (code == 0) {
            code = SpareKeyCode();
            KeySym both[2] = {symbol, symbol};
            XChangeKeyboardMapping(display_, code, 2, both, 1);
            XSync(display_, False);
            borrowed = true;
        }
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XSync(display_, False);
        (void)borrowed;  // the mapping stays: a later symbol takes the key again
    }
    // A Unicode character as the keyboard would send it.
    void TypeCodePoint(uint32_t codePoint) {
        TypeSymbol(codePoint < 0x100 ? KeySym(codePoint) : KeySym(0x01000000 | codePoint));
    }

    // 0x00RRGGBB pixels of a screen rectangle, rows top to bottom.
    std::vector<uint32_t> Grab(int x, int y, int width, int height) {
        std::vector<uint32_t> out;
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, width, height,
                                  AllPlanes, ZPixmap);
        if (image == nullptr) {
            return out;
        }
        out.reserve(size_t(width) * height);
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                out.push_back(uint32_t(XGetPixel(image, col, row)) & 0xFFFFFF);
            }
        }
        XDestroyImage(image);
        return out;
    }

    // A screen rectangle kept as a PNG file for a person to look at; false
    // when it cannot be grabbed or written.
    bool SavePicture(int x, int y, int width, int height, const std::string& path) {
        const std::vector<uint32_t> pixels = Grab(x, y, width, height);
        if (pixels.size() != size_t(width) * size_t(height)) {
            return false;
        }
        std::vector<uint8_t> bgra(pixels.size() * 4);
        for (size_t i = 0; i < pixels.size(); ++i) {
            bgra[4 * i] = uint8_t(pixels[i]);
            bgra[4 * i + 1] = uint8_t(pixels[i] >> 8);
            bgra[4 * i + 2] = uint8_t(pixels[i] >> 16);
        }
        return fixtures::WriteOpaquePng(path, bgra.data(), uint32_t(width), uint32_t(height));
    }

    // The top-level window with this title (UTF-8), 0 when none.
    Window FindWindow(const std::string& title) {
        const std::vector<Window> all = FindWindows(title);
        return all.empty() ? 0 : all.front();
    }
    // Every top-level window with this title, bottom to top.
    std::vector<Window> FindWindows(const std::string& title) {
        return Find(DefaultRootWindow(display_), title);
    }
    // Above its siblings (no window manager here to ask).
    void Raise(Window window) {
        XRaiseWindow(display_, window);
        XSync(display_, False);
    }

    // Where the window's top-left corner is on the screen; false when it is
    // not a window (any more).
    bool WindowOrigin(Window window, int& x, int& y) {
        Window child = 0;
        return XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y,
                                     &child) != 0;
    }

    // What a window manager's close box sends.
    void RequestClose(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XSync(display_, False);
    }

    bool IsUrgent(Window window) {
        XWMHints* hints = XGetWMHints(display_, window);
        const bool urgent = hints != nullptr && (hints->flags & XUrgencyHint) != 0;
        if (hints != nullptr) {
            XFree(hints);
        }
        return urgent;
    }

private:
    void Button(unsigned button, bool down) {
        XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
        XSync(display_, False);
    }

    KeyCode SpareKeyCode() {
        int low = 0;
        int high = 0;
        XDisplayKeycodes(display_, &low, &high);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(display_, KeyCode(low), high - low + 1, &perCode);
        KeyCode spare = KeyCode(high);
        for (int code = high; code >= low; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i) {
                empty = empty && map[(code - low) * perCode + i] == NoSymbol;
            }
            if (empty) {
                spare = KeyCode(code);
                break;
            }
        }
        XFree(map);
        return spare;
    }

    std::vector<Window> Find(Window under, const std::string& title) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<Window> found;
        if (!XQueryTree(display_, under, &root, &parent, &children, &count)) {
            return found;
        }
        const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        for (unsigned i = 0; i < count; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, children[i], netName, 0, 1024, False, utf8, &type,
                                   &format, &items, &after, &data) == Success &&
                data != nullptr) {
                if (title == reinterpret_cast<char*>(data)) {
                    found.push_back(children[i]);
                }
                XFree(data);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }

    Display* display_;
};

}  // namespace testsupport
