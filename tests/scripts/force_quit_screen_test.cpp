// The force-quit request as two people at one table see it, through the
// virtual X server only: the first closes his window mid-hand, types a
// reason in ASCII and Chinese into the question box (each character a key
// event the toolkit's input method commits) and presses OK; the second
// client shows the exit request box. The screens are kept as
// force_quit_reason.png (the typed reason) and force_quit_request.png (the
// other's exit request box).
#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "scripts/ClientsFixture.h"
#include "scripts/ObjectTreeClient.h"
#include "support/XvfbServer.h"

namespace {

using runtest::ObjectTree;
using runtest::PictureKeys;
using runtest::TreeObject;

// The top-level windows titled `title`, in the X server's order.
std::vector<Window> WindowsTitled(testsupport::XUser& user, const std::string& title) {
    Display* display = user.Raw();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return found;
    }
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], name, 0, 1024, False, utf8, &type, &format,
                               &items, &after, &data) == Success &&
            data != nullptr) {
            if (title == reinterpret_cast<char*>(data)) {
                found.push_back(children[i]);
            }
            XFree(data);
        }
    }
    XFree(children);
    return found;
}

// The client's window: the one titled "dume" that is not `other`.
Window WaitForWindow(testsupport::XUser& user, Window other) {
    for (uint32_t start = plat::TickCount(); plat::TickCount() - start < 120000;) {
        for (Window w : WindowsTitled(user, "dume")) {
            if (w != other) {
                return w;
            }
        }
        plat::SleepMs(100);
    }
    return 0;
}

const TreeObject* Showing(const ObjectTree& tree, const char* picture) {
    return tree.Showing(PictureKeys({picture}));
}

class ForceQuitScreenTest : public runtest::ClientsFixture {};

TEST_F(ForceQuitScreenTest, TheOtherPlayerSeesTheTypedReason) {
    ASSERT_TRUE(testsupport::StartXvfb());
    unsetenv("DIGPIT_DISPLAY");
    // Two people and a bot; the bot waits long enough for both to sit even
    // on a busy machine, and long turns keep the hand waiting for them.
    const std::string port = StartServer({"--bot-wait-ms", "15000", "--turn-seconds", "60"});
    ASSERT_FALSE(port.empty());
    const std::string ini = "[Test]\r\nAutoStartHands=1\r\n";
    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    const std::string askerTree = dir.File("asker.sock");
    const std::string otherTree = dir.File("other.sock");
    StartClient(0, port, ini, {{"DIGPIT_TEST_INSPECT", otherTree}});
    const Window other = WaitForWindow(user, 0);
    ASSERT_NE(other, 0u);
    StartClient(1, port, ini, {{"DIGPIT_TEST_INSPECT", askerTree}});
    const Window asker = WaitForWindow(user, other);
    ASSERT_NE(asker, 0u);

    // Mid-hand: both are seated and the hand has started (its first phase
    // waits for the players).
    ASSERT_TRUE(WaitForLine(dir.File("server.log"), "user 20002 table 1", 60000));
    ASSERT_TRUE(WaitForLine(dir.File("server.log"), "hand start table 1", 120000));
    plat::SleepMs(3000);
    ObjectTree tree;

    // Closing the window asks for the reason.
    user.RequestClose(asker);
    const TreeObject* ok = nullptr;
    for (uint32_t start = plat::TickCount(); ok == nullptr && plat::TickCount() - start < 20000;) {
        plat::SleepMs(200);
        if (runtest::QueryObjectTree(askerTree, tree)) {
            ok = Showing(tree, "系统信息框_确定");
        }
    }
    ASSERT_NE(ok, nullptr);
    const TreeObject okButton = *ok;
    int ax = 0, ay = 0;
    ASSERT_TRUE(user.WindowOrigin(asker, ax, ay));
    // A click into the input field, above the buttons, gives the window the
    // keyboard and the field the engine's focus.
    user.Click(ax + okButton.x, ay + okButton.y - 40);
    plat::SleepMs(300);
    const std::u32string typed = U"late 家里有事";
    for (char32_t c : typed) {
        user.TypeCodePoint(uint32_t(c));
        plat::SleepMs(60);
    }
    plat::SleepMs(300);
    XRaiseWindow(user.Raw(), asker);
    XSync(user.Raw(), False);
    plat::SleepMs(500);
    EXPECT_TRUE(user.SavePicture(ax, ay, tree.viewWidth, tree.viewHeight, "force_quit_reason.png"));
    user.Click(ax + okButton.x, ay + okButton.y);

    // The server relays it with the reason as typed.
    const std::string reason = "late 家里有事";  // GBK, as every literal here
    std::string asked;
    ASSERT_TRUE(WaitForLine(dir.File("server.log"), ": " + reason, 20000, &asked));
    EXPECT_NE(asked.find("force quit asked by user 20002"), std::string::npos) << asked;
    // The other client shows the exit request box.
    const TreeObject* agree = nullptr;
    for (uint32_t start = plat::TickCount();
         agree == nullptr && plat::TickCount() - start < 20000;) {
        plat::SleepMs(200);
        if (runtest::QueryObjectTree(otherTree, tree)) {
            agree = Showing(tree, "同意");
        }
    }
    ASSERT_NE(agree, nullptr);
    EXPECT_NE(Showing(tree, "拒绝"), nullptr);
    // The two windows lie on one another: the other's comes to the front for
    // the picture, once its box has slid in.
    XRaiseWindow(user.Raw(), other);
    XSync(user.Raw(), False);
    plat::SleepMs(2000);
    int ox = 0, oy = 0;
    ASSERT_TRUE(user.WindowOrigin(other, ox, oy));
    ASSERT_TRUE(runtest::QueryObjectTree(otherTree, tree));
    EXPECT_TRUE(
        user.SavePicture(ox, oy, tree.viewWidth, tree.viewHeight, "force_quit_request.png"));
}

}  // namespace
