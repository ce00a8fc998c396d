// A game of three people at one table of the local server, each client in
// its own window on one virtual X server, driven only through the X
// server's pointer and keys: the three sit down; one types a chat line with
// a face that the other two show; a press on a portrait opens that player's
// card; he saves silver into his safe box and takes silver back with the
// key pad; he opens an activity page of the local page host in the web
// page dialog and closes it; three hands are played to their results; in
// the fourth one player asks to leave with a typed reason and the other two
// agree. A screenshot of each step is kept beside the test program
// (three_players_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "scripts/ChatScreen.h"
#include "scripts/ClientsFixture.h"
#include "scripts/HandPlayer.h"
#include "scripts/KeyPad.h"
#include "scripts/ScreenClient.h"

namespace {

using runtest::ObjectTree;
using runtest::PictureKeys;
using runtest::ScreenClient;
using runtest::TreeObject;

constexpr int kHands = 3;
constexpr int kFacePitch = 36;  // the face picker's cells
constexpr char kSafeBoxPassword[] = "73519086";
// The page host's activity pages: their size and colours.
constexpr int kPageWidth = 480;
constexpr int kPageHeight = 360;
constexpr uint32_t kPageNavy = 0x1B3A6B;
constexpr uint32_t kPageGold = 0xD9A520;

// The pixels near a colour.
long Count(const std::vector<uint32_t>& pixels, uint32_t colour) {
    return long(std::count_if(pixels.begin(), pixels.end(),
                              [&](uint32_t pixel) { return runtest::NearPixel(pixel, colour); }));
}

// The face picker's grid of faces on the screen (ten by eight cells).
const TreeObject* FaceGrid(const ObjectTree& tree) {
    for (const TreeObject& object : tree.objects) {
        if (object.OnScreen() && object.w == 10 * kFacePitch && object.h == 8 * kFacePitch) {
            return &object;
        }
    }
    return nullptr;
}

// An object's name as the tree gives it (plain literals are GBK).
std::string Utf8(std::u8string_view name) {
    return std::string(name.begin(), name.end());
}

// The items of the input bar's quick-deposit menu on the screen (100 wide
// and a border), top to bottom: six fixed amounts, then "快速设银" and
// "保 险 箱"; empty while the menu is not shown.
constexpr int kThousand = 3;  // the default amounts' "1000 两"
constexpr int kTenThousand = 4;
std::vector<TreeObject> QuickDepositItems(const ObjectTree& tree) {
    std::vector<TreeObject> items;
    for (const TreeObject& object : tree.objects) {
        if (object.OnScreen() && object.type == 4 && object.w == 102 && object.h == 20) {
            items.push_back(object);
        }
    }
    std::sort(items.begin(), items.end(),
              [](const TreeObject& a, const TreeObject& b) { return a.y < b.y; });
    return items.size() == 8 ? items : std::vector<TreeObject>{};
}

// The safe-box button of the input bar pressed, and the menu's fixed
// amount `item` (the carried silver set to it).
bool PickFixedAmount(ScreenClient& client, int item) {
    if (!client.Look()) {
        return false;
    }
    const TreeObject* button = client.tree().Named(Utf8(u8"系统栏划银按钮"));
    if (button == nullptr) {
        return false;
    }
    client.ClickOn(*button);
    std::vector<TreeObject> items;
    if (!client.WaitUntil(
            [&](const ObjectTree& tree) { return !(items = QuickDepositItems(tree)).empty(); },
            20000)) {
        return false;
    }
    client.ClickOn(items[size_t(item)]);
    return true;
}

// A board's OK pressed while it shows (it also closes by itself).
bool CloseBoard(ScreenClient& client, const std::vector<uint32_t>& ok) {
    if (client.Look()) {
        if (const TreeObject* button = client.Showing(ok)) {
            client.ClickOn(*button);
        }
    }
    return client.WaitGone(ok, 20000);
}

// The seat board of a seat view (0 the own, then the left and right
// neighbour), by its object's name.
std::string Board(int view) {
    return Utf8(u8"玩家姓名板" + std::u8string(1, char8_t(u8'0' + view)));
}

class ThreePlayersScreenTest : public runtest::ClientsFixture {
protected:
    void TearDown() override {
        if (HasFailure()) {
            std::filesystem::copy_file(dir.File("server.log"), "three_players_server.log",
                                       std::filesystem::copy_options::overwrite_existing);
            for (size_t chair = 0; chair < clients_.size(); ++chair) {
                if (clients_[chair] != nullptr) {
                    std::ofstream("three_players_tree" + std::to_string(chair) + ".txt")
                        << runtest::AskTestChannel(
                               dir.File("client" + std::to_string(chair) + ".sock"), "tree");
                }
            }
        }
        ClientsFixture::TearDown();
    }

    // The first player types a line into the input bar, puts a face after
    // it from the face picker and sends it; the other two show the line in
    // his name's colour, the face drawn.
    void SayALineWithAFace() {
        const std::string serverLog = dir.File("server.log");
        ScreenClient& first = *clients_[0];
        std::array<runtest::ChatColours, 3> quiet;
        for (int chair : {1, 2}) {
            quiet[chair] = runtest::ChatBoxColours(*clients_[chair]);
        }
        ASSERT_TRUE(first.Look());
        const TreeObject* inputBar = first.tree().Named("InputBar");
        ASSERT_NE(inputBar, nullptr);
        int editX = 0, editY = 0;
        runtest::EditBoxPoint(*inputBar, editX, editY);
        first.ClickAt(editX, editY);
        plat::SleepMs(300);
        first.Type(U"大家好 hi");
        const TreeObject* faceButton = first.tree().Named(Utf8(u8"系统栏表情按钮"));
        ASSERT_NE(faceButton, nullptr);
        first.ClickOn(*faceButton);
        const TreeObject* grid = first.WaitFor(FaceGrid, 20000);
        ASSERT_NE(grid, nullptr) << "no face picker";
        ASSERT_TRUE(first.Keep("three_players_chat_faces.png"));
        grid = FaceGrid(first.tree());
        ASSERT_NE(grid, nullptr);
        // The first face of the grid's first page.
        first.ClickAt(grid->x - grid->w / 2 + kFacePitch / 2,
                      grid->y - grid->h / 2 + kFacePitch / 2);
        ASSERT_TRUE(first.WaitUntil(
            [](const ObjectTree& tree) { return FaceGrid(tree) == nullptr; }, 20000));
        ASSERT_TRUE(first.Keep("three_players_chat_typed.png"));
        const TreeObject* send = first.Showing(PictureKeys({"btnSendChat"}));
        ASSERT_NE(send, nullptr);
        first.ClickOn(*send);
        ASSERT_TRUE(WaitForLine(serverLog, "request 201211", 20000)) << "no line sent";
        for (int chair : {1, 2}) {
            ScreenClient& listener = *clients_[chair];
            const std::string program = dir.File("program" + std::to_string(chair));
            bool heard = false, shown = false;
            for (uint32_t start = plat::TickCount();
                 !(heard && shown) && plat::TickCount() - start < 30000;) {
                heard =
                    !runtest::ClientLogLines(program, "chat from user 20001: 大家好 hi#").empty();
                const runtest::ChatColours now = runtest::ChatBoxColours(listener);
                shown =
                    now.otherName > quiet[chair].otherName + 5 && now.face > quiet[chair].face + 50;
                if (!(heard && shown)) {
                    plat::SleepMs(200);
                }
            }
            EXPECT_TRUE(heard) << "chair " << chair << " was not told the line";
            EXPECT_TRUE(shown) << "chair " << chair << " does not show the line with its face";
            EXPECT_TRUE(listener.Keep("three_players_chat_heard" + std::to_string(chair) + ".png"));
        }
    }

    // The first player saves silver into his safe box and takes silver
    // back: the safe-box button's menu of fixed amounts sets what he
    // carries. "1000 两" saves the 4000 above it; "10000 两" asks the
    // protection password, typed on the key pad, and takes 9000. Each
    // result board is kept, and the user lists show what he carries.
    void SaveAndTakeSilver() {
        const std::string serverLog = dir.File("server.log");
        ScreenClient& first = *clients_[0];
        const auto boardOk = PictureKeys({"系统信息框_确定"});
        ASSERT_TRUE(PickFixedAmount(first, kThousand));
        ASSERT_TRUE(WaitForLine(serverLog, "safe box user 20001 saved 4000", 20000));
        ASSERT_NE(first.WaitShowing(boardOk, 20000), nullptr) << "no board after the save";
        ASSERT_TRUE(first.Keep("three_players_safe_box_saved.png"));
        ASSERT_TRUE(CloseBoard(first, boardOk));
        runtest::PadArrangements pad;
        bool taken = false;
        for (int attempt = 0; attempt < 3 && !taken; ++attempt) {
            const uint32_t before = uint32_t(std::time(nullptr));
            ASSERT_TRUE(PickFixedAmount(first, kTenThousand));
            std::vector<TreeObject> keys;
            ASSERT_TRUE(first.WaitUntil(
                [&](const ObjectTree& tree) { return !(keys = runtest::PadKeys(tree)).empty(); },
                20000))
                << "no key pad";
            pad.Shown(before, uint32_t(std::time(nullptr)));
            if (attempt == 0) {
                ASSERT_TRUE(first.Keep("three_players_key_pad.png"));
                keys = runtest::PadKeys(first.tree());
                ASSERT_FALSE(keys.empty());
            }
            runtest::TypeOnPad(keys, pad.Guess(), kSafeBoxPassword,
                               [&](const TreeObject& key) { first.ClickOn(key); });
            bool wrong = false;
            for (uint32_t start = plat::TickCount();
                 !taken && !wrong && plat::TickCount() - start < 20000;) {
                const auto lines = runtest::ReadLines(serverLog);
                taken = !runtest::Matching(lines, "safe box user 20001 took 9000").empty();
                wrong = runtest::Matching(lines, "wrong password number").size() > size_t(attempt);
                plat::SleepMs(100);
            }
            ASSERT_TRUE(taken || wrong) << "the take got no answer";
            pad.Answered(taken);
            ASSERT_NE(first.WaitShowing(boardOk, 20000), nullptr) << "no board after the take";
            if (taken) {
                ASSERT_TRUE(first.Keep("three_players_safe_box_taken.png"));
            }
            ASSERT_TRUE(CloseBoard(first, boardOk));
            ASSERT_FALSE(pad.Exhausted()) << "no arrangement of the key pad left";
        }
        ASSERT_TRUE(taken);
        // The server told each of the three both changes of his silver; the
        // others' user lists show the 10000 he carries now.
        EXPECT_EQ(runtest::Matching(runtest::ReadLines(serverLog), "notify 211600").size(), 6u);
        ASSERT_TRUE(clients_[1]->Keep("three_players_safe_box_seen.png"));
    }

    // The first player presses the activity bar's sign-in button: the web
    // page dialog opens over his window and shows the page host's sign-in
    // page (signed, as the page host is the room's advert host); its close
    // button closes it.
    void OpenAndCloseAnActivityPage() {
        ScreenClient& first = *clients_[0];
        testsupport::XUser& user = first.user();
        const TreeObject* signIn = first.WaitShowing(PictureKeys({"btn_签到2"}), 20000);
        ASSERT_NE(signIn, nullptr) << "no sign-in button on the activity bar";
        first.ClickOn(*signIn);
        ASSERT_TRUE(
            WaitForLine(dir.File("pages.log"), "GET /activity/signin.htm signed 200", 20000));
        // The dialog: the page with its frame and title band, centred on
        // the window; shown once its page is drawn (its gold title bar over
        // navy).
        runtest::ShownWindow dialog;
        for (uint32_t start = plat::TickCount();
             dialog.window == 0 && plat::TickCount() - start < 30000;) {
            for (const runtest::ShownWindow& shown : runtest::ShownWindows(user)) {
                if (shown.width == kPageWidth + 8 && shown.height == kPageHeight + 16) {
                    const std::vector<uint32_t> pixels =
                        user.Grab(shown.x, shown.y, shown.width, shown.height);
                    if (Count(pixels, kPageNavy) > kPageWidth * 10 &&
                        Count(pixels, kPageGold) > kPageWidth * 10) {
                        dialog = shown;
                    }
                }
            }
            plat::SleepMs(200);
        }
        ASSERT_NE(dialog.window, 0u) << "no web page dialog showing its page";
        ASSERT_TRUE(runtest::KeepScreenPicture(user, first.originX(), first.originY(),
                                               first.tree().viewWidth, first.tree().viewHeight,
                                               "three_players_activity_page.png"));
        // The close button stands at the title band's right end.
        user.Click(dialog.x + kPageWidth - 26 + 12, dialog.y + 10);
        bool closed = false;
        for (uint32_t start = plat::TickCount(); !closed && plat::TickCount() - start < 20000;) {
            const auto shown = runtest::ShownWindows(user);
            closed = std::none_of(shown.begin(), shown.end(), [&](const runtest::ShownWindow& w) {
                return w.window == dialog.window;
            });
            plat::SleepMs(100);
        }
        ASSERT_TRUE(closed) << "the web page dialog stays after its close button";
        ASSERT_TRUE(first.Keep("three_players_activity_closed.png"));
    }

    // Looks at every client until `done` holds, each look pressing what
    // its hand asks of it; false after the time-out.
    bool PlayUntil(const std::function<bool()>& done, uint32_t timeoutMs) {
        for (uint32_t start = plat::TickCount(); plat::TickCount() - start < timeoutMs;) {
            for (size_t chair = 0; chair < clients_.size(); ++chair) {
                if (done()) {
                    return true;
                }
                // The seat that pressed looks again at once: a turn is
                // often two presses (the hint, then throw).
                for (int look = 0; look < 4 && clients_[chair]->Look(); ++look) {
                    const int presses = players_[chair]->presses();
                    OnResult(chair, players_[chair]->Step(clients_[chair]->tree()));
                    if (players_[chair]->presses() == presses) {
                        break;
                    }
                    plat::SleepMs(50);
                }
            }
            plat::SleepMs(30);
        }
        return done();
    }

    // A client showing the result box of a hand it has not answered: the
    // hand's picture kept by one chair in turn, then continue pressed.
    void OnResult(size_t chair, const TreeObject* result) {
        const size_t settled = runtest::ServerResults(dir.File("server.log")).size();
        if (result == nullptr || settled <= answered_[chair]) {
            return;
        }
        ScreenClient& client = *clients_[chair];
        if ((settled - 1) % clients_.size() == chair) {
            EXPECT_TRUE(
                client.Keep("three_players_hand" + std::to_string(settled) + "_result.png"));
        }
        answered_[chair] = settled;
        std::printf("%u ms: chair %zu sees the result of hand %zu\n", plat::TickCount() - started_,
                    chair, settled);
        std::fflush(stdout);
        if (const TreeObject* goOn = client.Showing(players_[chair]->skin().goOn); goOn) {
            client.ClickOn(*goOn);
        }
    }

    std::array<std::unique_ptr<ScreenClient>, 3> clients_;
    std::array<std::unique_ptr<runtest::HandPlayer>, 3> players_;
    std::array<size_t, 3> answered_{};
    std::array<pid_t, 3> lobbies_{};
    uint32_t started_ = plat::TickCount();
};

TEST_F(ThreePlayersScreenTest, SitShowACardPlayThreeHandsAndLeaveWithAReason) {
    ASSERT_TRUE(testsupport::StartXvfb());
    unsetenv("DIGPIT_DISPLAY");
    // No bots: the three chairs are people's. Long turns leave each move to
    // the pointer, even on a busy machine.
    const std::string serverLog = dir.File("server.log");
    // The page host serves the activity pages the server names and the
    // advert pane's page.
    const std::string pages = StartPageHost();
    ASSERT_FALSE(pages.empty());
    const std::string port =
        StartServer({"--bot-wait-ms", "600000", "--turn-seconds", "30", "--safe-box-password",
                     kSafeBoxPassword, "--activity-pages", pages});
    ASSERT_FALSE(port.empty());
    testsupport::XUser user;
    ASSERT_TRUE(user.Ok());
    std::vector<Window> windows;
    for (int chair = 0; chair < 3; ++chair) {
        const std::string inspect = dir.File("client" + std::to_string(chair) + ".sock");
        clients_[chair] = std::make_unique<ScreenClient>(user, inspect);
        ScreenClient* client = clients_[chair].get();
        players_[chair] = std::make_unique<runtest::HandPlayer>(
            [client](const TreeObject& object) { client->ClickOn(object); });
        lobbies_[chair] =
            StartClient(chair, port, "", {{"DIGPIT_TEST_INSPECT", inspect}}, kSafeBoxRoom);
        ASSERT_TRUE(client->FindWindow("dume", windows, 120000)) << "no window of chair " << chair;
        windows.push_back(client->window());
    }

    // The three sit at table 1, and each client shows the three seat boards.
    for (int chair = 0; chair < 3; ++chair) {
        ASSERT_TRUE(
            WaitForLine(serverLog, "user " + std::to_string(20001 + chair) + " table 1", 60000));
    }
    for (int chair = 0; chair < 3; ++chair) {
        ASSERT_NE(clients_[chair]->WaitFor(
                      [](const ObjectTree& tree) -> const TreeObject* {
                          for (int view = 0; view < 3; ++view) {
                              const TreeObject* board = tree.Named(Board(view));
                              if (board == nullptr || !board->OnScreen()) {
                                  return nullptr;
                              }
                          }
                          return tree.Named(Board(0));
                      },
                      60000),
                  nullptr)
            << "chair " << chair << " shows no three seat boards";
    }
    ScreenClient& first = *clients_[0];
    ASSERT_TRUE(first.Keep("three_players_seated.png"));

    // He says a line with a face, which the other two show.
    SayALineWithAFace();
    ASSERT_FALSE(HasFatalFailure());

    // A press on the left-hand player's portrait brings the card the lobby
    // keeps of him: another player's card has the report button.
    const TreeObject* left = first.tree().Named(Board(1));
    ASSERT_NE(left, nullptr);
    first.ClickOn(*left);
    const auto buy = PictureKeys({"btn_buycharacter"});
    ASSERT_NE(first.WaitShowing(buy, 20000), nullptr) << "no player's card";
    EXPECT_NE(first.Showing(PictureKeys({"btn_report_personal"})), nullptr);
    ASSERT_TRUE(first.Keep("three_players_user_card.png"));
    const TreeObject* cross = first.Showing(PictureKeys({"btn_redcrossEx"}));
    ASSERT_NE(cross, nullptr);
    first.ClickOn(*cross);
    EXPECT_TRUE(first.WaitGone(buy, 20000)) << "the card stays after its cross";

    // He saves silver into his safe box and takes silver back with the key
    // pad.
    SaveAndTakeSilver();
    ASSERT_FALSE(HasFatalFailure());

    // He opens an activity page in the web page dialog and closes it.
    OpenAndCloseAnActivityPage();
    ASSERT_FALSE(HasFatalFailure());

    // Three hands, each person pressing what the hand asks of him; each
    // result box is kept by one of them in turn.
    ASSERT_TRUE(PlayUntil(
        [&] {
            return std::all_of(answered_.begin(), answered_.end(),
                               [](size_t hands) { return hands >= size_t(kHands); });
        },
        240000))
        << "hands settled: " << runtest::ServerResults(serverLog).size();
    // Each pressed start and threw cards, and each client read the results
    // the server settled.
    const auto settled = runtest::ServerResults(serverLog);
    ASSERT_GE(settled.size(), size_t(kHands));
    for (int chair = 0; chair < 3; ++chair) {
        for (const char* step : {"start", "card", "throw"}) {
            EXPECT_EQ(players_[chair]->done().count(step), 1u) << "chair " << chair << ": " << step;
        }
        const auto lines = runtest::ClientHandLines(dir.File("program" + std::to_string(chair)));
        ASSERT_GE(lines.size(), size_t(kHands)) << "chair " << chair;
        for (int k = 0; k < kHands; ++k) {
            EXPECT_EQ(runtest::WithoutMultiple(lines[k]), settled[k]) << "chair " << chair;
        }
    }

    // The fourth hand: once its black dig is offered (the hand has begun
    // on the screens), the player at chair 1 closes his window and gives
    // his reason.
    ScreenClient& asker = *clients_[1];
    ASSERT_TRUE(PlayUntil(
        [&] {
            return runtest::Matching(runtest::ReadLines(serverLog), "hand start table 1").size() >
                   size_t(kHands);
        },
        60000));
    const auto giveUp = players_[0]->skin().giveUp;
    bool offered = false;
    for (uint32_t start = plat::TickCount(); !offered && plat::TickCount() - start < 20000;) {
        for (const auto& client : clients_) {
            offered = offered || (client->Look() && client->Showing(giveUp) != nullptr);
        }
        plat::SleepMs(100);
    }
    ASSERT_TRUE(offered) << "no black dig offered in the fourth hand";
    ASSERT_TRUE(runtest::AskToLeave(asker, U"先走了 sorry", "three_players_leave_reason.png"));
    std::string asked;
    ASSERT_TRUE(WaitForLine(serverLog, ": 先走了 sorry", 20000, &asked));
    EXPECT_NE(asked.find("force quit asked by user 20002 chair 1"), std::string::npos) << asked;

    // The other two see the request; both agree, and he may go.
    const auto agree = PictureKeys({"同意"});
    for (int chair : {0, 2}) {
        ScreenClient& other = *clients_[chair];
        ASSERT_NE(other.WaitShowing(agree, 20000), nullptr) << "no request at chair " << chair;
        if (chair == 0) {
            ASSERT_TRUE(other.Keep("three_players_leave_request.png"));
        }
        other.ClickOn(*other.Showing(agree));
        ASSERT_TRUE(WaitForLine(
            serverLog,
            "user " + std::to_string(20001 + chair) + " agrees to the force quit of chair 1",
            20000));
    }
    ASSERT_TRUE(WaitForLine(serverLog, "force quit of chair 1 agreed", 20000));
    EXPECT_TRUE(first.Keep("three_players_leave_agreed.png"));
    // The table plays his chair to the hand's end; his window now closes.
    asker.RequestClose();
    EXPECT_EQ(WaitExit(lobbies_[1], 60000), 0) << "the client at chair 1 did not go";
}

}  // namespace
