// One client's window on the virtual X server as a player meets it: found
// by its title, brought to the front, pressed where an object of the
// client's object tree stands, and kept as a screenshot. Several clients'
// windows lie on one another at the screen's corner; whichever is acted on
// or photographed comes to the front first.
#pragma once

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Thread.h"
#include "scripts/ObjectTreeClient.h"
#include "scripts/ScreenPicture.h"
#include "support/XvfbServer.h"

namespace runtest {

// The top-level windows (the root window's children), bottom to top.
inline std::vector<Window> TopWindows(testsupport::XUser& user) {
    Display* display = user.Raw();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> windows;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        windows.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return windows;
}

// The top-level windows titled `title` (UTF-8), in the X server's order.
inline std::vector<Window> WindowsTitled(testsupport::XUser& user, const std::string& title) {
    Display* display = user.Raw();
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::vector<Window> found;
    for (Window window : TopWindows(user)) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &items,
                               &after, &data) == Success &&
            data != nullptr) {
            if (title == reinterpret_cast<char*>(data)) {
                found.push_back(window);
            }
            XFree(data);
        }
    }
    return found;
}

// The top-level windows the screen shows (mapped), with their places.
struct ShownWindow {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};
inline std::vector<ShownWindow> ShownWindows(testsupport::XUser& user) {
    std::vector<ShownWindow> shown;
    for (Window window : TopWindows(user)) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(user.Raw(), window, &attributes) &&
            attributes.map_state == IsViewable) {
            shown.push_back(
                {window, attributes.x, attributes.y, attributes.width, attributes.height});
        }
    }
    return shown;
}

class ScreenClient {
public:
    // `inspect` is the client's test channel (DIGPIT_TEST_INSPECT).
    ScreenClient(testsupport::XUser& user, std::string inspect)
        : user_(user), inspect_(std::move(inspect)) {}

    // Waits for a window titled `title` that is none of `taken`.
    bool FindWindow(const std::string& title, const std::vector<Window>& taken,
                    uint32_t timeoutMs) {
        for (uint32_t start = plat::TickCount(); plat::TickCount() - start < timeoutMs;) {
            for (Window w : WindowsTitled(user_, title)) {
                if (std::find(taken.begin(), taken.end(), w) == taken.end()) {
                    window_ = w;
                    return true;
                }
            }
            plat::SleepMs(100);
        }
        return false;
    }
    Window window() const { return window_; }

    // The client's object tree and the window's place asked again; false
    // when either does not answer.
    bool Look() { return user_.WindowOrigin(window_, x_, y_) && QueryObjectTree(inspect_, tree_); }
    const ObjectTree& tree() const { return tree_; }
    const TreeObject* Showing(const std::vector<uint32_t>& pictures) const {
        return tree_.Showing(pictures);
    }

    // Looks again until `found` answers an object of the tree or the time
    // runs out (nullptr then).
    const TreeObject* WaitFor(const std::function<const TreeObject*(const ObjectTree&)>& found,
                              uint32_t timeoutMs) {
        for (uint32_t start = plat::TickCount(); plat::TickCount() - start < timeoutMs;) {
            if (Look()) {
                if (const TreeObject* object = found(tree_)) {
                    return object;
                }
            }
            plat::SleepMs(100);
        }
        return nullptr;
    }
    const TreeObject* WaitShowing(const std::vector<uint32_t>& pictures, uint32_t timeoutMs) {
        return WaitFor([&](const ObjectTree& tree) { return tree.Showing(pictures); }, timeoutMs);
    }

    // Looks again until `done` holds for the tree or the time runs out.
    bool WaitUntil(const std::function<bool(const ObjectTree&)>& done, uint32_t timeoutMs) {
        for (uint32_t start = plat::TickCount(); plat::TickCount() - start < timeoutMs;) {
            if (Look() && done(tree_)) {
                return true;
            }
            plat::SleepMs(100);
        }
        return false;
    }
    // Looks again until none of the pictures is on the screen.
    bool WaitGone(const std::vector<uint32_t>& pictures, uint32_t timeoutMs) {
        return WaitUntil([&](const ObjectTree& tree) { return tree.Showing(pictures) == nullptr; },
                         timeoutMs);
    }

    void Raise() {
        XRaiseWindow(user_.Raw(), window_);
        XSync(user_.Raw(), False);
    }
    // A press where the object stands (its centre), through the X server;
    // the pointer then leaves it so no hover stays.
    void ClickOn(const TreeObject& object) { ClickAt(object.x, object.y); }
    void ClickAt(int x, int y) {
        Raise();
        user_.Click(x_ + x, y_ + y);
        plat::SleepMs(60);
        user_.MoveTo(x_ + 5, y_ + 5);
    }
    // A window manager's close box.
    void RequestClose() { user_.RequestClose(window_); }
    // Each character a key event, as the keyboard sends it to the window
    // under the pointer.
    void Type(const std::u32string& text) {
        for (char32_t c : text) {
            user_.TypeCodePoint(uint32_t(c));
            plat::SleepMs(60);
        }
    }

    // The window's pixels (the view's width by its height) in front, once
    // its picture holds still (two grabs alike, within a few seconds);
    // empty when the client does not answer.
    std::vector<uint32_t> StillPicture() {
        Raise();
        if (!Look()) {
            return {};
        }
        const int w = tree_.viewWidth, h = tree_.viewHeight;
        std::vector<uint32_t> last = user_.Grab(x_, y_, w, h);
        for (uint32_t start = plat::TickCount(); plat::TickCount() - start < 4000;) {
            plat::SleepMs(250);
            std::vector<uint32_t> now = user_.Grab(x_, y_, w, h);
            const bool still = now == last;
            last = std::move(now);
            if (still) {
                break;
            }
        }
        return last;
    }

    // The window in front, once its picture holds still, kept as `path`;
    // the tree is the one of then.
    bool Keep(const std::string& path) {
        if (StillPicture().empty()) {
            return false;
        }
        // The tree of what is kept, for presses after the picture.
        return Look() && KeepScreenPicture(user_, x_, y_, tree_.viewWidth, tree_.viewHeight, path);
    }

    testsupport::XUser& user() { return user_; }
    int originX() const { return x_; }
    int originY() const { return y_; }

private:
    testsupport::XUser& user_;
    std::string inspect_;
    Window window_ = 0;
    ObjectTree tree_;
    int x_ = 0;
    int y_ = 0;
};

// Closing the window mid-hand asks for a reason: a press into the question
// box's field (above its buttons) gives the window the keyboard and the
// field the focus, the reason is typed, the box kept as `picture`, and OK
// sends it. False when the box does not come.
inline bool AskToLeave(ScreenClient& client, const std::u32string& reason,
                       const std::string& picture) {
    const std::vector<uint32_t> ok = PictureKeys({"系统信息框_确定"});
    client.Raise();
    client.RequestClose();
    const TreeObject* button = client.WaitShowing(ok, 20000);
    if (button == nullptr) {
        return false;
    }
    client.ClickAt(button->x, button->y - 40);
    plat::SleepMs(300);
    client.Type(reason);
    if (!client.Keep(picture) || (button = client.Showing(ok)) == nullptr) {
        return false;
    }
    client.ClickOn(*button);
    return true;
}

}  // namespace runtest
