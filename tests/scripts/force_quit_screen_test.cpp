// The force-quit request as two people at one table see it, through the
// virtual X server only: the first closes his window mid-hand, types a
// reason in ASCII and Chinese into the question box (each character a key
// event the toolkit's input method commits) and presses OK; the second
// client shows the exit request box. The screens are kept as
// force_quit_reason.png (the typed reason) and force_quit_request.png (the
// other's exit request box).
#include <gtest/gtest.h>

#include "scripts/ClientsFixture.h"
#include "scripts/ScreenClient.h"

namespace {

using runtest::PictureKeys;
using runtest::ScreenClient;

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
    ScreenClient other(user, dir.File("other.sock"));
    ScreenClient asker(user, dir.File("asker.sock"));
    StartClient(0, port, ini, {{"DIGPIT_TEST_INSPECT", dir.File("other.sock")}});
    ASSERT_TRUE(other.FindWindow("dume", {}, 120000));
    StartClient(1, port, ini, {{"DIGPIT_TEST_INSPECT", dir.File("asker.sock")}});
    ASSERT_TRUE(asker.FindWindow("dume", {other.window()}, 120000));

    // Mid-hand: both are seated and the hand has started (its first phase
    // waits for the players).
    ASSERT_TRUE(WaitForLine(dir.File("server.log"), "user 20002 table 1", 60000));
    ASSERT_TRUE(WaitForLine(dir.File("server.log"), "hand start table 1", 120000));
    plat::SleepMs(3000);
    ASSERT_TRUE(runtest::AskToLeave(asker, U"late 家里有事", "force_quit_reason.png"));

    // The server relays it with the reason as typed.
    const std::string reason = "late 家里有事";  // GBK, as every literal here
    std::string asked;
    ASSERT_TRUE(WaitForLine(dir.File("server.log"), ": " + reason, 20000, &asked));
    EXPECT_NE(asked.find("force quit asked by user 20002"), std::string::npos) << asked;
    // The other client shows the exit request box, kept once it has slid in.
    ASSERT_NE(other.WaitShowing(PictureKeys({"同意"}), 20000), nullptr);
    EXPECT_NE(other.Showing(PictureKeys({"拒绝"})), nullptr);
    EXPECT_TRUE(other.Keep("force_quit_request.png"));
}

}  // namespace
