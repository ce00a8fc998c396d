// The input bar's safe-box part on the real boxes and skin, with the
// client's connection to the local game server (its safe box, password
// check and the room's silver limits): the offer of a start refused for the
// room's minimum, setting the carried silver up and down, the key pad, the
// boards of the refusals, and the transfer dialogs.
#include <gtest/gtest.h>

#include "widgets/QoStandButton.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "comm/LittleEndian.h"
#include "gameframe/DepositDialogs.h"
#include "gameframe/GameArea.h"
#include "gameframe/GameInputBar.h"
#include "gameframe/QoGameFrame.h"
#include "gameframe/SubSystem.h"
#include "gameframe/WynSafeBox.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "qoFrameNT/NotifyData.h"
#include "support/FakeFrameHost.h"
#include "support/PictureFiles.h"
#include "tests/tools/dume-server/ServerRunner.h"
#include "widgets/ComboboxMenu.h"
#include "widgets/GameCombobox.h"
#include "widgets/NumKeyPad.h"
#include "widgets/PasswordNumber.h"
#include "widgets/QoTimerDlg.h"
#include "widgets/WynPopMenu.h"

namespace {

using namespace Lumarex;
using testing_support::FakeFrameHost;

constexpr char kPassword[] = "20261227";
constexpr int32_t kOwnSilver = 5000;  // the own record of the default start data

class DepositApp : public CSKGameWinApp {
public:
    DepositApp() : CSKGameWinApp("dume", 21250, 3, 0) {}
    int32_t GetChairCount() override { return 3; }
    CGameConnect* GetGameConnect() override { return connect; }
    GameFrameHooks* GetGameFrame() override { return frame; }
    PObject* GetSubSystem() override { return frame != nullptr ? frame->GetSubSystem() : nullptr; }
    CGameConnect* connect = nullptr;
    CQoGameFrame* frame = nullptr;
};

// The frame with the system area the program makes, so its input bar is
// the one the system area creates.
class DepositFrame : public CQoGameFrame {
protected:
    CGameBase* CreateSubSystem() override { return new CSubSystem(); }
};

// An amount box that keeps its text, for the transfer dialogs until the
// combobox stands in their place.
class TextAmount : public AmountField {
public:
    std::string GetAmountText() override { return text; }
    void SetAmountText(const std::string& value) override { text = value; }
    void FocusAmount() override {}
    void SetAmountMaxLength(int32_t bytes) override { maxLength = bytes; }
    void AddAmountItem(const std::string& item) override { items.push_back(item); }
    std::string text;
    int32_t maxLength = 0;
    std::vector<std::string> items;
};

template <class Base>
class WithTextAmount : public Base {
public:
    TextAmount box;

protected:
    AmountField* MakeAmountBox(double, double) override { return &box; }
};
using SaveDialog = WithTextAmount<CSaveDeposit>;
using TakeDialog = WithTextAmount<CTakeDeposit>;

class DepositTest : public testing::Test {
protected:
    ~DepositTest() override {
        connect.Close();
        // What the server told and no test read.
        plat::Message message;
        while (plat::GetMessage(message, 0) == plat::GetResult::kMessage) {
            if (message.id == WM_SOCKET_NOTIFY) {
                FreeSocketNotify(reinterpret_cast<_tagMSG_CONTEXT*>(message.wparam),
                                 reinterpret_cast<_tagMSG_PACKET*>(message.lparam));
            }
        }
    }

    // The server with its safe box as `change` makes it, the client seated
    // at its table in a silver room with the safe box and the start that is
    // answered, and the frame with an input bar in its system area.
    void Start(const std::function<void(ServerOptions&)>& change = {},
               uint32_t configs = kRoomConfigSafeBox | kRoomConfigBit6 | kRoomConfigBit7) {
        ServerOptions options;
        options.botWaitMs = 600000;
        options.majorVersion = 3;
        options.minorVersion = 0;
        options.safeBox.openingBalance = 50000;
        if (change) {
            change(options);
        }
        // The lobby's folder, where the user's data file lies, is the test's.
        plat::IniWriteString("SYSTEM", "ExePath", folders.dir.File("GameHall.exe").c_str(),
                             plat::JoinPath(plat::SystemFolder(), "kqrw.ini"));
        server = std::make_unique<ServerRunner>(options);
        ASSERT_TRUE(server->Listening());
        plat::EnsureMessageQueue();
        ASSERT_TRUE(app.ParseHallCommandLine(fixture::CommandLine()));
        auto data = fixture::DefaultStartData();
        data.configs = configs;
        const auto bytes = data.Bytes();
        ASSERT_TRUE(app.InitGameData(bytes.data(), bytes.size()));
        connect.SelectPackKey();
        connect.SetNotifyThreadId(plat::CurrentThreadId());
        int32_t failure = 0;
        ASSERT_TRUE(connect.Connect("", "127.0.0.1", server->Port(), failure));
        app.connect = &connect;
        std::string text;
        ASSERT_TRUE(connect.EnterGame(text)) << text;
        for (const char* pack : {"frame.qor", "common.qor", "qoface_pomo.qor"}) {
            ASSERT_GT(engine.Resources().LoadPack(table_fixture::Pack(pack).c_str()), 0u);
        }
        const plat::DisplayRect area{0, 0, 1280, 720};
        frame = new DepositFrame();
        frame->SetWindowHost(std::make_unique<FakeFrameHost>(area, area));
        engine.Objects().AddObject(frame, nullptr);
        app.frame = frame;
        frame->Layout();
        bar = dynamic_cast<CGameInputBar*>(app.FindSystemBar("InputBar"));
        ASSERT_NE(bar, nullptr);
        engine.Render();
    }

    template <class Box>
    std::vector<Box*> Boxes() {
        std::vector<Box*> boxes;
        for (uint32_t id = 1; id < 6000; ++id) {
            if (auto* b = dynamic_cast<Box*>(engine.Objects().GetObject(id))) {
                boxes.push_back(b);
            }
        }
        return boxes;
    }
    // The text of the one board shown, and the board.
    CQoTimerDlg* Board() {
        engine.Step();
        auto boards = Boxes<CQoTimerDlg>();
        std::erase_if(boards, [](CQoTimerDlg* board) { return board->HasAnswered(); });
        EXPECT_EQ(boards.size(), 1u);
        return boards.empty() ? nullptr : boards.back();
    }
    std::string BoardText() {
        CQoTimerDlg* board = Board();
        return board != nullptr ? board->GetText() : std::string();
    }
    void CloseBoards() {
        for (CQoTimerDlg* board : Boxes<CQoTimerDlg>()) {
            if (!board->HasAnswered()) {
                board->OnCancel();
            }
        }
        engine.Step();
    }
    // The server's 211600 notices that arrived, each applied to the records
    // as the framework's dispatch does.
    int ApplySilverNotices(uint32_t waitMs = 2000) {
        int applied = 0;
        const uint32_t start = plat::TickCount();
        while (plat::TickCount() - start < waitMs) {
            plat::Message message;
            if (plat::GetMessage(message, 20) != plat::GetResult::kMessage ||
                message.id != WM_SOCKET_NOTIFY) {
                if (applied > 0) {
                    break;
                }
                continue;
            }
            auto* context = reinterpret_cast<_tagMSG_CONTEXT*>(message.wparam);
            auto* packet = reinterpret_cast<_tagMSG_PACKET*>(message.lparam);
            if (context->serial != 0 && packet->head.id == 211600) {
                app.UpdatePlayerSilverValue(
                    NotifyData(packet->head.id, packet->data, size_t(std::max(0, packet->length))));
                ++applied;
            }
            FreeSocketNotify(context, packet);
        }
        return applied;
    }
    int32_t OwnSilver() { return app.FindUserRecord(app.GetUserID())->silver(); }
    // What the server's safe box holds, as the client asks for it.
    int32_t SafeBoxBalance() {
        uint8_t answer[32] = {};
        std::string text;
        EXPECT_TRUE(connect.QueryDeposit(text, answer)) << text;
        return ReadI32Le(answer + 4);
    }
    // Types the password on the key pad's shuffled keys and confirms it.
    void TypePassword(CNumKeyPad& pad, const std::string& digits) {
        for (char c : digits) {
            const auto& shown = pad.GetDigits();
            const auto at = std::find(shown.begin(), shown.end(), c - '0');
            ASSERT_NE(at, shown.end());
            pad.GetKey(int32_t(at - shown.begin()))->Click();
        }
        pad.GetKey(kKeyPadConfirm)->Click();
        engine.Step();
    }

    fixture::Folders folders;
    DepositApp app;
    std::unique_ptr<ServerRunner> server;
    CSKGameConnect connect;
    // The program's fonts, for the pictures a player looks at.
    testing_support::HostedEngine engine{1280, 720, std::make_unique<FontGlyphSource>()};
    CQoGameFrame* frame = nullptr;
    CGameInputBar* bar = nullptr;
};

}  // namespace

TEST_F(DepositTest, AStartBelowTheRoomsMinimumOffersTheTransferAndTheTransferCompletes) {
    Start([](ServerOptions& o) { o.minimumSilver = 10000; });
    std::string text;
    EXPECT_FALSE(connect.StartGameAlt(text));
    CQoTimerDlg* offer = Board();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetText(),
              "本房间最少需携带银子10000两\r\n您只携带了5000两\r\n仍少了5000两,是否从保险箱划银？");
    EXPECT_EQ(offer->GetStyle(), 53u);

    offer->GetOkButton()->Click();  // 80000082 with the limit to the input bar
    EXPECT_EQ(BoardText(),
              "设定成功。\r\n\r\n(已经从保险箱中取出 5000 两，dume当前有银子 10000 两)");
    EXPECT_EQ(ApplySilverNotices(), 1);
    EXPECT_EQ(OwnSilver(), 10000);
    EXPECT_EQ(SafeBoxBalance(), 45000);
    CloseBoards();
    EXPECT_TRUE(connect.StartGameAlt(text)) << text;
}

TEST_F(DepositTest, AStartAboveTheRoomsMaximumOffersToSaveTheRest) {
    Start([](ServerOptions& o) { o.maximumSilver = 3000; });
    std::string text;
    EXPECT_FALSE(connect.StartGameAlt(text));
    CQoTimerDlg* offer = Board();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(
        offer->GetText(),
        "本房间最多可携带银子3000两\r\n您携带了5000两\r\n仍超了2000两,是否将银子存入保险箱？");
    offer->GetOkButton()->Click();
    EXPECT_EQ(BoardText(), "设定成功。\r\n\r\n(已经存入保险箱 2000 两，dume当前有银子 3000 两)");
    EXPECT_EQ(ApplySilverNotices(), 1);
    EXPECT_EQ(OwnSilver(), 3000);
    EXPECT_EQ(SafeBoxBalance(), 52000);
}

TEST_F(DepositTest, WithoutTheSafeBoxTheRefusedStartOnlySaysWhy) {
    Start([](ServerOptions& o) { o.minimumSilver = 10000; }, kRoomConfigBit6 | kRoomConfigBit7);
    const std::vector<uint8_t> reply = {0, 0, 0, 0, 0, 0, 0, 0, 0x88, 0x13, 0, 0, 0x10, 0x27, 0, 0};
    app.AskDepositForMinimum(reply.data(), reply.size());
    CQoTimerDlg* board = Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetText(), "对不起，您的银子不够啦！");
    EXPECT_EQ(board->GetStyle(), 48u);
    EXPECT_EQ(frame->FindObjectByName(kSafeBoxButtonName), nullptr);  // no safe-box button
}

TEST_F(DepositTest, AShortLimitsReplyShowsWhyWithoutNumbers) {
    Start();
    const std::vector<uint8_t> shortReply(12, 0);
    app.AskDepositForMaximum(shortReply.data(), shortReply.size());
    EXPECT_EQ(BoardText(), "客官，您的银子也太多了，快去存起来吧！");
    CloseBoards();
    app.AskDepositForMaximum(nullptr, 0);
    EXPECT_EQ(BoardText(), "客官，您的银子也太多了，快去存起来吧！");
}

TEST_F(DepositTest, AProtectedSafeBoxAsksTheKeyPadAndTakesWithItsNumber) {
    Start([](ServerOptions& o) { o.safeBox.password = kPassword; });
    bar->SetCarriedSilver(8000);
    CNumKeyPad* pad = bar->GetNumKeyPad();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->IsShown());
    EXPECT_EQ(pad->GetMode(), kKeyPadForInputBar);
    EXPECT_EQ(bar->GetPendingAmount(), 8000);
    EXPECT_TRUE(Boxes<CQoTimerDlg>().empty());
    const int32_t value = pad->GetServerValue();

    TypePassword(*pad, kPassword);
    EXPECT_FALSE(pad->IsShown());
    EXPECT_EQ(bar->GetPasswordNumber(), PasswordNumber(kPassword, value));
    EXPECT_EQ(BoardText(),
              "设定成功。\r\n\r\n(已经从保险箱中取出 3000 两，dume当前有银子 8000 两)");
    EXPECT_EQ(ApplySilverNotices(), 1);
    EXPECT_EQ(OwnSilver(), 8000);

    // Nothing of the password, the check's value or the number in the log.
    const std::string log = server->Log();
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    EXPECT_EQ(log.find(" " + std::to_string(value)), std::string::npos);
    EXPECT_EQ(log.find(" " + std::to_string(PasswordNumber(kPassword, value)) + " "),
              std::string::npos);
}

TEST_F(DepositTest, AWrongPasswordTakesNothingAndSaysSo) {
    Start([](ServerOptions& o) { o.safeBox.password = kPassword; });
    bar->SetCarriedSilver(8000);
    ASSERT_NE(bar->GetNumKeyPad(), nullptr);
    TypePassword(*bar->GetNumKeyPad(), "11112222");
    EXPECT_EQ(BoardText(), "保护密码计算结果错误。");
    EXPECT_EQ(OwnSilver(), kOwnSilver);
    EXPECT_EQ(SafeBoxBalance(), 50000);
}

TEST_F(DepositTest, ASecondCheckReplacesTheValueOfAnOpenKeyPad) {
    Start([](ServerOptions& o) { o.safeBox.password = kPassword; });
    bar->SetCarriedSilver(8000);
    CNumKeyPad* pad = bar->GetNumKeyPad();
    ASSERT_NE(pad, nullptr);
    const int32_t first = pad->GetServerValue();
    bar->SetCarriedSilver(9000);  // asked again while the pad is open
    const int32_t second = pad->GetServerValue();
    if (first == second) {
        GTEST_SKIP() << "the server drew the same value twice";
    }
    EXPECT_EQ(bar->GetPendingAmount(), 9000);
    TypePassword(*pad, kPassword);
    EXPECT_EQ(BoardText(),
              "设定成功。\r\n\r\n(已经从保险箱中取出 4000 两，dume当前有银子 9000 两)");
}

TEST_F(DepositTest, OnlyAnUnprotectedSafeBoxIsTakenFromWithoutTheKeyPad) {
    // The check of a room closed to the safe box fails with another code
    // than "no password": the bar shows it and sends no take.
    Start([](ServerOptions& o) {
        o.safeBox.password = kPassword;
        o.safeBox.closedRooms = {77};
    });
    bar->SetCarriedSilver(8000);
    EXPECT_EQ(BoardText(), "操作失败！");
    EXPECT_TRUE(bar->GetNumKeyPad() == nullptr || !bar->GetNumKeyPad()->IsShown());
    EXPECT_EQ(server->Log().find("request 200041"), std::string::npos);
    EXPECT_EQ(OwnSilver(), kOwnSilver);
}

TEST_F(DepositTest, WrongNumbersInARowLockTheTakes) {
    Start([](ServerOptions& o) { o.safeBox.password = kPassword; });
    for (int i = 0; i < ServerSafeBox::kMissesBeforeLock; ++i) {
        bar->SetCarriedSilver(8000);
        TypePassword(*bar->GetNumKeyPad(), "11112222");
        EXPECT_EQ(BoardText(), "保护密码计算结果错误。");
        CloseBoards();
    }
    bar->SetCarriedSilver(8000);
    TypePassword(*bar->GetNumKeyPad(), kPassword);
    EXPECT_EQ(BoardText(), "由于您连续的保护密码计算结果错误,系统禁止您在这段时间内取银子。");
    EXPECT_EQ(OwnSilver(), kOwnSilver);
    EXPECT_EQ(SafeBoxBalance(), 50000);
}

TEST_F(DepositTest, TheSameAmountSendsNothing) {
    Start();
    bar->SetCarriedSilver(kOwnSilver);
    EXPECT_EQ(BoardText(), "当前银子等于设定值。");
    EXPECT_EQ(server->Log().find("request 2000"), std::string::npos);
}

struct RefusedTake {
    const char* name;
    std::function<void(ServerOptions&)> server;
    int32_t amount;
    const char* text;
};

// Named in the test's output by its case.
void PrintTo(const RefusedTake& take, std::ostream* out) {
    *out << take.name;
}

class RefusedTakeTest : public DepositTest, public testing::WithParamInterface<RefusedTake> {};

TEST_P(RefusedTakeTest, ShowsTheCodesTextAndTakesNothing) {
    Start(GetParam().server);
    bar->SetCarriedSilver(GetParam().amount);
    EXPECT_EQ(BoardText(), GetParam().text);
    EXPECT_EQ(OwnSilver(), kOwnSilver);
    EXPECT_EQ(SafeBoxBalance(), 50000);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RefusedTakeTest,
    testing::Values(
        RefusedTake{"safe_box_too_small", {}, 60000, "您的保险箱里的银子不够。"},
        RefusedTake{"daily_limit", [](ServerOptions& o) { o.safeBox.dailyTakeLimit = 2000; }, 8000,
                    "系统限定每日划入【dume】不能超过2000两，\r\n今天您最多还可以划入2000两。"},
        RefusedTake{"monthly_limit", [](ServerOptions& o) { o.safeBox.monthlyTakeLimit = 2500; },
                    8000,
                    "系统限定每月划入游戏总额不能超过2500两，\r\n本月您最多还可以划入2500两。"},
        RefusedTake{"closed_room", [](ServerOptions& o) { o.safeBox.closedRooms = {77}; }, 8000,
                    "系统禁止在【dume】里存放银子。"},
        RefusedTake{"room_maximum", [](ServerOptions& o) { o.maximumSilver = 7000; }, 8000,
                    "高于房间最高银子限制【7000两】。"}),
    [](const testing::TestParamInfo<RefusedTake>& info) { return std::string(info.param.name); });

TEST_F(DepositTest, TheSafeBoxShowsTheBalanceAndRefreshesAfterATransfer) {
    Start();
    bar->OpenSafeBox();
    CWynSafeBox* box = bar->GetSafeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetName(), "SafeBoxDlg");
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->GetDeposit(), 50000);
    EXPECT_EQ(box->GetZ(), kSafeBoxDepth);
    ASSERT_NE(box->GetTakeButton(), nullptr);
    EXPECT_TRUE(box->GetTakeButton()->IsInputEnabled());
    bar->SetCarriedSilver(1000);  // saves 4000; the shown safe box follows
    EXPECT_EQ(box->GetDeposit(), 54000);
    GameEvent close = MakeGameEvent(box->GetId(), SAFEBOX_CMD_CLOSE);
    box->OnEvent(&close);
    EXPECT_FALSE(box->IsShown());
}

TEST_F(DepositTest, TheSaveDialogConfirmsSavesAndRemembersTheAmount) {
    Start();
    plat::IniWriteString("DEPOSIT", "Save", "1|0|x|2|3|4|5|6|7|", app.GetGameIniFile());
    auto* save = new SaveDialog();
    bar->AddObject(save);
    save->Open("dume");
    // Zeros and non-numbers are left out; the newest six are kept.
    EXPECT_EQ(save->GetRememberedAmounts(), (std::vector<int32_t>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(save->box.items, (std::vector<std::string>{"2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(save->box.maxLength, 8);

    for (const char* text : {"", "0", "abc", "-5"}) {
        save->box.text = text;
        save->OnConfirm();
        EXPECT_EQ(BoardText(), "请输入银子数额。") << text;
        CloseBoards();
    }
    save->box.text = "1500";
    save->OnConfirm();
    CQoTimerDlg* confirm = Board();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetText(), "确定要从【dume】划出【1500两】银子到保险箱?");
    confirm->GetOkButton()->Click();
    EXPECT_EQ(BoardText(), "银子已经存入保险箱！");
    EXPECT_EQ(SafeBoxBalance(), 51500);
    EXPECT_EQ(plat::IniReadText("DEPOSIT", "Save", "", app.GetGameIniFile()), "3|4|5|6|7|1500|");
    CloseBoards();
    // An amount already listed changes nothing.
    save->RememberAmount(4);
    EXPECT_EQ(plat::IniReadText("DEPOSIT", "Save", "", app.GetGameIniFile()), "3|4|5|6|7|1500|");
}

TEST_F(DepositTest, ASaveTheGiftForbidsPutsTheAllowedAmountInTheBox) {
    Start([](ServerOptions& o) { o.safeBox.giftSilver = 1000; });
    auto* save = new SaveDialog();
    bar->AddObject(save);
    save->Open("dume");
    save->box.text = "4500";
    save->OnConfirm();
    Board()->GetOkButton()->Click();
    EXPECT_EQ(
        BoardText(),
        "很抱歉，由于您在初次进入游戏房间时获赠了银两,系统只允许你转出4000两。(至少保留1000两)");
    EXPECT_EQ(save->box.text, "4000");
}

TEST_F(DepositTest, TheTakeDialogGoesThroughTheKeyPadOrStraightThrough) {
    Start([](ServerOptions& o) { o.safeBox.password = kPassword; });
    auto* take = new TakeDialog();
    bar->AddObject(take);
    take->Open("dume");
    EXPECT_STREQ(take->GetName(), "TakeDepositDlg");
    take->box.text = "700";
    take->Show();
    take->CheckPassword();
    EXPECT_FALSE(take->IsShown());
    CNumKeyPad* pad = bar->GetNumKeyPad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->GetMode(), kKeyPadForTakeDialog);
    TypePassword(*pad, kPassword);
    EXPECT_EQ(BoardText(), "银子已经成功划入 dume");
    EXPECT_EQ(SafeBoxBalance(), 49300);
    EXPECT_EQ(plat::IniReadText("DEPOSIT", "Take", "", app.GetGameIniFile()), "700|");
}

// The safe box, the key pad and the offer of a refused start as a player
// sees them, kept as safe_box_dialogs.png beside the test for a look.
TEST_F(DepositTest, TheDialogsAsAPlayerSeesThem) {
    Start([](ServerOptions& o) {
        o.minimumSilver = 10000;
        o.safeBox.password = kPassword;
    });
    bar->OpenSafeBox();
    ASSERT_NE(bar->GetSafeBox(), nullptr);
    bar->GetSafeBox()->MoveTo(330, 250);
    bar->GetSafeBox()->Update();
    bar->ShowNumKeyPad(true, 123456, kKeyPadForInputBar);
    CNumKeyPad* pad = bar->GetNumKeyPad();
    ASSERT_NE(pad, nullptr);
    pad->MoveTo(760, 250);
    pad->PressDigit(1);
    pad->PressDigit(2);
    pad->PressDigit(3);
    pad->Update();
    std::string text;
    EXPECT_FALSE(connect.StartGameAlt(text));
    CQoTimerDlg* offer = Board();
    ASSERT_NE(offer, nullptr);
    offer->MoveTo(1050, 560);
    offer->Update();
    engine.Step(3);
    const plat::FrameCopy shot = engine.Frame();
    ASSERT_TRUE(fixtures::WriteOpaquePng("safe_box_dialogs.png", shot.pixels.data(),
                                         uint32_t(shot.width), uint32_t(shot.height)));
    // Ten different digits on the keys, and three stars typed.
    std::set<int32_t> digits(pad->GetDigits().begin(), pad->GetDigits().end());
    EXPECT_EQ(digits.size(), 10u);
    EXPECT_EQ(pad->GetTypedLength(), 3u);
}

TEST_F(DepositTest, TheSafeBoxButtonsMenuSetsTheCarriedSilverToAFixedAmount) {
    Start();
    // The default amounts: the user's file has none.
    EXPECT_EQ(bar->GetFixDeposits(), kDefaultFixDeposits);
    CWynPopMenu* menu = bar->GetQuickDepositMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->ItemCount(), 8);
    EXPECT_FALSE(menu->IsShown());
    // The row's fifth button, where the safe box may be used.
    auto* safeButton = dynamic_cast<CQoStandButton*>(frame->FindObjectByName(kSafeBoxButtonName));
    ASSERT_NE(safeButton, nullptr);
    EXPECT_TRUE(safeButton->IsShown());
    PObject* area = frame->GetSubSystem();
    GameEvent button = MakeGameEvent(area->GetId(), 19840399);
    area->OnEvent(&button);  // the safe-box button
    EXPECT_TRUE(menu->IsShown());
    EXPECT_TRUE(safeButton->IsLocked());
    // Over the system area's bottom, above the input bar, where the player
    // sees it.
    const CardArea system = GetSystemAreaRect();
    ASSERT_GT(system.w, 0);
    EXPECT_GE(menu->GetLeft(), system.l);
    EXPECT_LE(menu->GetRight(), system.l + system.w);
    EXPECT_GE(menu->GetTop(), system.t);
    EXPECT_LE(menu->GetBottom(), bar->GetTop() + 1);
    EXPECT_EQ(menu->GetItem(2)->GetCaption(), "500 两");
    EXPECT_EQ(menu->GetItem(6)->GetCaption(), "快速设银");
    EXPECT_EQ(menu->GetItem(7)->GetCaption(), "保 险 箱");
    GameEvent pick = MakeGameEvent(bar->GetId(), kInputBarFixedAmount, 2);
    bar->OnEvent(&pick);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(BoardText(), "设定成功。\r\n\r\n(已经存入保险箱 4500 两，dume当前有银子 500 两)");
    CloseBoards();
    // Amounts from the user's file (in the lobby's users folder), Fix5
    // among them.
    std::filesystem::create_directories(
        std::filesystem::path(plat::NormalizePath(app.GetUserDataFile())).parent_path());
    for (int i = 0; i < 6; ++i) {
        plat::IniWriteString("FIXDEPOSIT", ("Fix" + std::to_string(i)).c_str(),
                             std::to_string(1000 * (i + 1)).c_str(), app.GetUserDataFile());
    }
    area->OnEvent(&button);
    EXPECT_EQ(bar->GetFixDeposits()[5], 6000);
    EXPECT_EQ(menu->GetItem(5)->GetCaption(), "6000 两");
    area->OnEvent(&button);  // a second press hides it
    EXPECT_FALSE(menu->IsShown());
}

// The save dialog on its own amount box, the combobox of the remembered
// amounts: the list holds the newest six, a pick puts one in the box, a
// typed amount is saved and joins the list. Kept as safe_box_save.png.
TEST_F(DepositTest, TheSaveDialogsComboboxOffersTheNewestSixAmounts) {
    Start();
    plat::IniWriteString("DEPOSIT", "Save", "100|200|300|400|500|600|700|", app.GetGameIniFile());
    bar->OpenSafeBox();
    CWynSafeBox* safeBox = bar->GetSafeBox();
    ASSERT_NE(safeBox, nullptr);
    GameEvent open = MakeGameEvent(safeBox->GetId(), SAFEBOX_CMD_OPEN_SAVE);
    safeBox->OnEvent(&open);
    auto* save = dynamic_cast<CSaveDeposit*>(safeBox->FindObjectByName("SaveDepositDlg"));
    ASSERT_NE(save, nullptr);
    auto* box = dynamic_cast<CGameCombobox*>(save->GetAmountBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetItems(), (std::list<std::string>{"200", "300", "400", "500", "600", "700"}));
    GameEvent drop = MakeGameEvent(box->GetId(), kComboboxDrop);
    box->OnEvent(&drop);
    ASSERT_NE(box->GetMenu(), nullptr);
    EXPECT_TRUE(box->GetMenu()->IsShown());
    engine.Step(3);
    const plat::FrameCopy shot = engine.Frame();
    ASSERT_TRUE(fixtures::WriteOpaquePng("safe_box_save.png", shot.pixels.data(),
                                         uint32_t(shot.width), uint32_t(shot.height)));
    GameEvent pick = box->GetMenu()->GetItem(2)->GetClickEvent();
    box->OnEvent(&pick);
    EXPECT_EQ(box->GetText(), "400");
    EXPECT_FALSE(box->GetMenu()->IsShown());
    box->SetAmountText("1234");
    save->OnConfirm();
    Board()->GetOkButton()->Click();
    EXPECT_EQ(BoardText(), "银子已经存入保险箱！");
    EXPECT_EQ(SafeBoxBalance(), 51234);
    EXPECT_EQ(box->GetItems().back(), "1234");
    EXPECT_EQ(box->GetItems().size(), 6u);
}
