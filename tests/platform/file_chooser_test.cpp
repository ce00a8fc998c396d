// The open-file chooser on a virtual X server: it opens on the screen with
// its title and waits; cancelled, it answers nothing.
#include "platform/FileChooser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/Clock.h"
#include "platform/GtkDisplay.h"
#include "platform/Thread.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

namespace plat {
namespace {

class FileChooserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(testsupport::StartXvfb()); }

    // Runs the chooser on a thread of its own, as the UI thread would.
    void Ask() {
        asker_ = std::thread([this] {
            FileChooserSpec spec;
            spec.title = "打开录像";
            spec.folder = dir_.path();
            spec.filterName = "Rep file(*.zorep)";
            spec.pattern = "*.zorep";
            answered_ = ChooseOpenFile(spec, chosen_);
            returned_ = true;
        });
    }
    Window WaitForChooser() {
        Window box = 0;
        for (int i = 0; i < 200 && box == 0; ++i) {
            SleepMs(50);
            box = user_.FindWindow("\xe6\x89\x93\xe5\xbc\x80\xe5\xbd\x95\xe5\x83\x8f");
        }
        return box;
    }
    // Waits for the answer; a chooser still open is cancelled so the thread ends.
    void Join() {
        for (int i = 0; i < 200 && !returned_; ++i) {
            SleepMs(50);
        }
        if (!returned_) {
            GetGtkDisplay()->CloseFileChooser();
        }
        asker_.join();
    }

    testing_support::TempDir dir_;
    testsupport::XUser user_;
    std::thread asker_;
    std::atomic<bool> returned_{false};
    bool answered_ = false;
    std::string chosen_;
};

TEST_F(FileChooserTest, ACancelledChooserAnswersNothing) {
    Ask();
    ASSERT_NE(GetGtkDisplay(), nullptr);
    EXPECT_NE(WaitForChooser(), 0u);
    EXPECT_FALSE(returned_);
    EXPECT_TRUE(GetGtkDisplay()->CloseFileChooser());
    Join();
    EXPECT_FALSE(answered_);
    EXPECT_TRUE(chosen_.empty());
}

}  // namespace
}  // namespace plat
