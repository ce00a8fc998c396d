// The safe box through the display as a person uses it: scripts/run with
// a room that asks for 10000 silver (the lobby seats the player with 5000)
// and a protected safe box. The start is refused and the board offers the
// transfer; its OK asks the password check, the key pad opens, the test
// types the password on the pad's shuffled keys through the X server's
// pointer, the silver is taken, and the next start goes through. Its
// screenshots are kept as safe_box_offer.png, safe_box_key_pad.png and
// safe_box_taken.png; afterwards no log the run wrote holds the password,
// a server value or a password number.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "scripts/KeyPad.h"
#include "scripts/ObjectTreeClient.h"
#include "scripts/RunFixture.h"
#include "support/PictureFiles.h"
#include "support/XvfbServer.h"

namespace {

using runtest::ObjectTree;
using runtest::PictureKeys;
using runtest::TreeObject;

constexpr char kPassword[] = "73519086";
constexpr char kWindowTitle[] = "\xe6\x8c\x96\xe5\x9d\x91";  // the game's name, UTF-8
bool Usable(const TreeObject* button) {
    return button != nullptr && button->input && !button->disabled && button->frame != 3;
}

class SafeBoxTest : public runtest::RunFixture {
protected:
    void ClickOn(const TreeObject& object) {
        user_->Click(originX_ + object.x, originY_ + object.y);
        plat::SleepMs(150);
        user_->MoveTo(originX_ + 5, originY_ + 5);
    }
    void Keep(const std::string& file) {
        const int w = tree_.viewWidth, h = tree_.viewHeight;
        const std::vector<uint32_t> pixels = user_->Grab(originX_, originY_, w, h);
        ASSERT_EQ(pixels.size(), size_t(w) * size_t(h));
        // 0x00RRGGBB words are blue, green, red bytes in memory.
        ASSERT_TRUE(fixtures::WriteOpaquePng(file, reinterpret_cast<const uint8_t*>(pixels.data()),
                                             uint32_t(w), uint32_t(h)));
    }
    // The tree again, until `found` answers an object or the time runs out.
    const TreeObject* WaitFor(const std::function<const TreeObject*()>& found, uint32_t timeoutMs) {
        for (uint32_t start = plat::TickCount(); plat::TickCount() - start < timeoutMs;) {
            if (user_->WindowOrigin(window_, originX_, originY_) &&
                runtest::QueryObjectTree(inspect_, tree_)) {
                if (const TreeObject* object = found()) {
                    return object;
                }
            }
            plat::SleepMs(50);
        }
        return nullptr;
    }
    // Start pressed, the refusal's offer on the screen.
    const TreeObject* PressStartForTheOffer() {
        const TreeObject* start = WaitFor(
            [&] {
                const TreeObject* button = tree_.Showing(startPicture_);
                return Usable(button) ? button : nullptr;
            },
            60000);
        if (start == nullptr) {
            return nullptr;
        }
        ClickOn(*start);
        return WaitFor([&] { return tree_.Showing(okPicture_); }, 20000);
    }

    std::unique_ptr<testsupport::XUser> user_;
    Window window_ = 0;
    std::string inspect_;
    ObjectTree tree_;
    int originX_ = 0;
    int originY_ = 0;
    const std::vector<uint32_t> startPicture_ = PictureKeys({"放大版_开始按钮", "btn_StartGame"});
    const std::vector<uint32_t> okPicture_ = PictureKeys({"系统信息框_确定"});
};

TEST_F(SafeBoxTest, ARefusedStartOffersTheTransferThroughTheKeyPad) {
    ASSERT_TRUE(testsupport::StartXvfb());
    inspect_ = dir.File("inspect.sock");
    setenv("DIGPIT_TEST_INSPECT", inspect_.c_str(), 1);
    setenv("DIGPIT_PROGRAM_DIR", MakeProgramDir("program", "").c_str(), 1);
    Launch({"--room-silver", "10000:0", "--safe-box-password", kPassword}, true);
    user_ = std::make_unique<testsupport::XUser>();
    ASSERT_TRUE(user_->Ok());
    for (uint32_t start = plat::TickCount(); window_ == 0 && plat::TickCount() - start < 120000;) {
        window_ = user_->FindWindow(kWindowTitle);
        plat::SleepMs(100);
    }
    ASSERT_NE(window_, 0u);

    runtest::PadArrangements pad;
    bool taken = false;
    for (int attempt = 0; attempt < 3 && !taken; ++attempt) {
        const TreeObject* offerOk = PressStartForTheOffer();
        ASSERT_NE(offerOk, nullptr) << "no board after a refused start";
        if (attempt == 0) {
            plat::SleepMs(500);
            ASSERT_TRUE(runtest::QueryObjectTree(inspect_, tree_));
            Keep("safe_box_offer.png");
            offerOk = tree_.Showing(okPicture_);
            ASSERT_NE(offerOk, nullptr);
        }
        const uint32_t before = uint32_t(std::time(nullptr));
        ClickOn(*offerOk);
        std::vector<TreeObject> keys;
        ASSERT_NE(WaitFor(
                      [&]() -> const TreeObject* {
                          keys = runtest::PadKeys(tree_);
                          return keys.empty() ? nullptr : &keys[0];
                      },
                      20000),
                  nullptr)
            << "no key pad";
        pad.Shown(before, uint32_t(std::time(nullptr)));
        if (attempt == 0) {
            Keep("safe_box_key_pad.png");
        }
        runtest::TypeOnPad(keys, pad.Guess(), kPassword,
                           [&](const TreeObject& key) { ClickOn(key); });
        const std::string log = RunFile("server.log");
        const uint32_t waitStart = plat::TickCount();
        bool wrong = false;
        while (plat::TickCount() - waitStart < 20000) {
            const auto lines = runtest::ReadLines(log);
            taken = !runtest::Matching(lines, "safe box user 10001 took 5000").empty();
            wrong = runtest::Matching(lines, "wrong password number").size() > size_t(attempt);
            if (taken || wrong) {
                break;
            }
            plat::SleepMs(100);
        }
        ASSERT_TRUE(taken || wrong) << "the take got no answer";
        pad.Answered(taken);
        // The result board: dismissed for the next try.
        const TreeObject* resultOk = WaitFor([&] { return tree_.Showing(okPicture_); }, 20000);
        ASSERT_NE(resultOk, nullptr);
        if (taken) {
            plat::SleepMs(500);
            ASSERT_TRUE(runtest::QueryObjectTree(inspect_, tree_));
            Keep("safe_box_taken.png");
            resultOk = tree_.Showing(okPicture_);
            ASSERT_NE(resultOk, nullptr);
        }
        ClickOn(*resultOk);
        ASSERT_FALSE(pad.Exhausted()) << "no arrangement left";
    }
    ASSERT_TRUE(taken);
    // The table was told the new silver, and the next start goes through.
    EXPECT_TRUE(WaitForLine(RunFile("server.log"), "notify 211600", 5000));
    const TreeObject* start = WaitFor(
        [&] {
            const TreeObject* button = tree_.Showing(startPicture_);
            return Usable(button) ? button : nullptr;
        },
        30000);
    ASSERT_NE(start, nullptr);
    ClickOn(*start);
    EXPECT_TRUE(WaitForLine(RunFile("server.log"), "hand start table 1", 30000));

    user_->RequestClose(window_);
    WaitLauncher(90000);

    // No log of the run holds the password; none names a server value or a
    // number (the server logs neither, so no line speaks of them).
    std::error_code error;
    int logs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !(name.ends_with(".log") || name.ends_with(".out"))) {
            continue;
        }
        ++logs;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find(kPassword), std::string::npos) << name;
        EXPECT_EQ(text.find("server value"), std::string::npos) << name;
        EXPECT_EQ(text.find("password number "), std::string::npos) << name;
    }
    EXPECT_GE(logs, 3);
}

}  // namespace
