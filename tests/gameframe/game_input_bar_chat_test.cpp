// The input bar's chat half on the hosted engine with the build's skin and
// the real system area: the row of system buttons (a 21st refused), a line
// typed into the edit box and sent with Enter or the send button, the
// 2-second throttle on the engine's clock across its 32-bit wrap, faces and
// quick phrases into the line, clearing the chat, the screenshot (read back
// by the platform's own picture decoder) and its announcing line.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "SystemAreaFixture.h"
#include "comm/FileUtil.h"
#include "gameframe/DepositDialogs.h"
#include "gameframe/GameInputBar.h"
#include "platform/NativePath.h"
#include "platform/PictureDecoder.h"
#include "platform/WindowMessages.h"
#include "support/PictureFiles.h"
#include "widgets/GameInputBox.h"
#include "widgets/QoInputBox.h"
#include "widgets/QoPopMenu.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;
using system_area_fixture::LineChatBox;
using system_area_fixture::SystemAreaTest;

// The system area as the program makes it, beside a chat box that keeps
// its lines.
class ChatSubSystem : public CSubSystem {
public:
    void CreateChatBoxBar() override { AddBar(new LineChatBox()); }
    LineChatBox* Chat() { return dynamic_cast<LineChatBox*>(FindBar(kChatBoxBarName)); }
    CGameInputBar* Bar() { return dynamic_cast<CGameInputBar*>(FindBar(kInputBarName)); }
};

class InputBarChatTest : public SystemAreaTest {
protected:
    explicit InputBarChatTest(bool realFonts = false) : SystemAreaTest(realFonts) {
        Seat(0, 101, "自己", 1);
        Seat(1, 102, "下家", 2);
        chatArea = new ChatSubSystem();
        chatArea->SetName(kSubSystemName);
        frame->AddObject(chatArea);
        app.area = chatArea;
        chatArea->SetClientRect({998, 25, 1280, 716});
        chatArea->Layout();
        bar = chatArea->Bar();
        engine.Render();
    }
    // The bytes as the input module gets them, one character message each.
    void Type(const std::string& gbk) {
        for (char byte : gbk) {
            engine.Input().OnChar(static_cast<unsigned char>(byte), 1, 0);
        }
        engine.InputTicks();
        engine.Render();
    }
    void Key(uint32_t code) {
        engine.Input().OnKeyDown(code, 1, 0);
        engine.Input().OnKeyUp(code, 1, 0);
        engine.InputTicks();
        engine.Render();
    }
    void ClickOn(PObject* object) {
        ASSERT_NE(object, nullptr);
        const int32_t x = int32_t(object->GetX()), y = int32_t(object->GetY());
        engine.Input().OnMouseMove(x, y, 0);
        engine.Input().OnLButtonDown(x, y, 1);
        engine.Input().OnLButtonUp(x, y, 0);
        engine.InputTicks();
        engine.Render();
    }
    std::vector<std::string> SentLines() {
        std::vector<std::string> lines;
        for (const auto& request : app.connect.sent) {
            if (request.id == 201211) {
                lines.push_back(request.Text(48));
            }
        }
        return lines;
    }
    // Past the throttle of the line before.
    void WaitOutThrottle() { engine.Clock().ms += kChatSendInterval; }

    ChatSubSystem* chatArea = nullptr;
    CGameInputBar* bar = nullptr;
};

TEST_F(InputBarChatTest, TheSystemButtonsStandInARowAndATwentyFirstIsRefused) {
    ASSERT_NE(bar, nullptr);
    const char* pictures[] = {"btnFace", "zo清屏按钮", "zo截屏按钮", "zo投诉按钮"};
    double x = bar->GetLeft() + 20;
    for (size_t i = 0; i < 4; ++i) {
        CQoStandButton* button = bar->GetSystemButton(i);
        ASSERT_NE(button, nullptr) << i;
        const int32_t width = Picture(pictures[i]).srcWidth;
        EXPECT_EQ(button->GetWidth(), width) << pictures[i];
        EXPECT_EQ(button->GetX(), x) << pictures[i];
        EXPECT_EQ(button->GetY(), int32_t(bar->GetTop() + 6 + button->GetHeight() / 2));
        x += width + 10;
    }
    EXPECT_EQ(bar->GetSystemButton(4), nullptr);
    EXPECT_EQ(bar->GetSystemButton(0)->GetName(), std::string("系统栏表情按钮"));
    EXPECT_EQ(bar->GetSystemButton(1)->GetClickEvent().code, uint32_t(kSubClearChat));
    EXPECT_EQ(bar->GetSystemButton(2)->GetClickEvent().code, uint32_t(kSubScreenshot));
    EXPECT_EQ(bar->GetSystemButton(3)->GetClickEvent().code, uint32_t(kSubAdvice));
    // Sixteen more fill the row; the next has no place and is not kept.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NE(chatArea->AddSystemButton("zo清屏按钮", kSubClearChat, "x", nullptr), nullptr);
    }
    EXPECT_EQ(chatArea->AddSystemButton("zo清屏按钮", kSubClearChat, "x", "多余"), nullptr);
    EXPECT_EQ(engine.Objects().FindObjectByName("多余"), nullptr);
    EXPECT_NE(bar->GetSystemButton(kSystemButtonPlaces - 1), nullptr);
}

TEST_F(InputBarChatTest, TheEditRowFillsTheBarBelowTheButtons) {
    ASSERT_NE(bar->GetEditBox(), nullptr);
    const int32_t sendWidth = Picture("btnSendChat").srcWidth;
    const int32_t g = int32_t(bar->GetWidth()) - sendWidth - 28;
    EXPECT_EQ(bar->GetEditBack()->GetWidth(), g);
    EXPECT_NEAR(bar->GetEditBack()->GetLeft(), bar->GetLeft() + 10, 1.0);
    EXPECT_GT(bar->GetEditBack()->GetTop(), bar->GetSystemButton(0)->GetBottom());
    EXPECT_LE(bar->GetEditBack()->GetBottom(), bar->GetBottom());
    EXPECT_LE(bar->GetEditBox()->GetRight(), bar->GetQuickChatButton()->GetLeft() + 1);
    EXPECT_NEAR(bar->GetSendButton()->GetRight(), bar->GetRight() - 10, 1.0);
    EXPECT_EQ(bar->GetSendButton()->GetY(), bar->GetEditBox()->GetY());
    EXPECT_EQ(bar->GetEditBox()->GetSubmitTarget(), bar->GetId());
}

TEST_F(InputBarChatTest, ALineTypedAndSentWithEnterGoesOutOnce) {
    ClickOn(bar->GetEditBox());
    Type("hi <c=255>你好#");
    EXPECT_EQ(bar->GetEditBox()->Text(), "hi <c=255>你好#") << "typed markup stays text";
    Key(plat::kKeyReturn);
    ASSERT_EQ(SentLines().size(), 1u);
    EXPECT_EQ(SentLines()[0], "hi <c=255>你好#");
    EXPECT_TRUE(bar->IsInputEmpty());
    EXPECT_EQ(bar->GetEditBox()->History().size(), 1u);
    // An empty line sends nothing.
    WaitOutThrottle();
    Key(plat::kKeyReturn);
    EXPECT_EQ(SentLines().size(), 1u);
}

TEST_F(InputBarChatTest, TheSendButtonSendsWhatEnterWould) {
    bar->InsertText("打牌了");
    ClickOn(bar->GetSendButton());
    ASSERT_EQ(SentLines().size(), 1u);
    EXPECT_EQ(SentLines()[0], "打牌了");
    EXPECT_TRUE(bar->IsInputEmpty());
}

TEST_F(InputBarChatTest, TheThrottleHoldsAcrossTheClocksWrap) {
    // 1000 ms before the engine's 32-bit millisecond count wraps.
    engine.Clock().ms = (int64_t(1) << 32) - 1000;
    EXPECT_TRUE(chatArea->SendChat("one"));
    engine.Clock().ms += kChatSendInterval - 1;  // past the wrap
    EXPECT_FALSE(chatArea->SendChat("two"));
    engine.Clock().ms += 1;
    EXPECT_TRUE(chatArea->SendChat("three"));
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"one", "three"}));
}

TEST_F(InputBarChatTest, FacesGoIntoTheLineAtTheCaret) {
    ClickOn(bar->GetEditBox());
    Type("ab");
    Key(plat::kKeyLeft);
    // A left click on a face inserts it while the line holds text.
    GameEvent left = MakeGameEvent(chatArea->GetId(), kSubFaceLeft, uintptr_t("#打牌"));
    chatArea->OnEvent(&left);
    EXPECT_EQ(bar->GetEditBox()->Text(), "a#打牌b");
    EXPECT_TRUE(SentLines().empty());
    // A right click always inserts.
    bar->ClearInput();
    GameEvent right = MakeGameEvent(chatArea->GetId(), kSubFaceRight, uintptr_t("#疑问"));
    chatArea->OnEvent(&right);
    EXPECT_EQ(bar->GetEditBox()->Text(), "#疑问");
    // With an empty line a left click sends the face alone.
    bar->ClearInput();
    chatArea->OnEvent(&left);
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"#打牌"}));
}

TEST_F(InputBarChatTest, AQuickPhraseFromItsMenuIsSent) {
    CQoPopMenu* menu = bar->GetPhraseMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetItem(9), nullptr) << "the ten phrases";
    EXPECT_EQ(menu->GetItem(10), nullptr);
    EXPECT_FALSE(menu->IsShown());
    ClickOn(bar->GetQuickChatButton());
    ASSERT_TRUE(menu->IsShown());
    EXPECT_EQ(menu->GetRight(), bar->GetQuickChatButton()->GetRight());
    EXPECT_EQ(menu->GetBottom(), bar->GetQuickChatButton()->GetTop());
    ClickOn(menu->GetItem(3));
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"晕，打错牌啦!"}));
    EXPECT_FALSE(menu->IsShown());
    // A second press on the button hides a shown menu.
    ClickOn(bar->GetQuickChatButton());
    ClickOn(bar->GetQuickChatButton());
    EXPECT_FALSE(menu->IsShown());
}

TEST_F(InputBarChatTest, ClearScreenEmptiesTheChatBox) {
    chatArea->Chat()->AppendLine("旧的一行");
    ClickOn(bar->GetSystemButton(1));
    EXPECT_TRUE(chatArea->Chat()->lines.empty());
}

TEST_F(InputBarChatTest, TheScreenshotIsAJpegOfTheTableAnnouncedByALink) {
    engine.Render();
    ClickOn(bar->GetSystemButton(2));
    ASSERT_EQ(chatArea->Chat()->lines.size(), 1u);
    const std::string& line = chatArea->Chat()->lines[0];
    const size_t at = line.find("<url_text=");
    ASSERT_NE(at, std::string::npos) << line;
    const std::string folder = line.substr(at + 10, line.find(",临时目录", at) - at - 10);
    EXPECT_NE(folder.find("temp\\"), std::string::npos) << folder;
    // The one file in the folder, read back by the platform's decoder.
    const auto files = plat::ListFolderFiles(folder);
    ASSERT_EQ(files.size(), 1u);
    const std::string path = folder + files[0].gbkName;
    EXPECT_NE(path.find("dume_101_"), std::string::npos) << path;
    EXPECT_TRUE(path.ends_with(".jpg"));
    uint32_t size = 0;
    const auto bytes = ReadWholeFile(path.c_str(), size);
    ASSERT_NE(bytes, nullptr);
    plat::DecodedPicture picture;
    std::string error;
    ASSERT_TRUE(plat::DecodePicture(bytes.get(), size, plat::PictureFormat::kJpeg, picture, error))
        << error;
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
}

// With the program's fonts, for a look: a line in the edit box and the
// phrase menu open above it, kept as input_bar.png.
class InputBarPictureTest : public InputBarChatTest {
protected:
    InputBarPictureTest() : InputBarChatTest(true) {}
};

TEST_F(InputBarPictureTest, TheQuickSetDialogsBoxesTakeTheAmounts) {
    bar->ShowSetDeposit();
    CSetDeposit* dialog = bar->GetSetDeposit();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsShown());
    for (size_t k = 0; k < 6; ++k) {
        ASSERT_NE(dialog->GetAmountBox(k), nullptr) << k;
        EXPECT_EQ(dialog->GetAmountBox(k)->GetAmountText(), std::to_string(kDefaultFixDeposits[k]));
    }
    auto* box = dynamic_cast<CGameInputBox*>(dialog->GetAmountBox(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBoxWidth(), 90);
    EXPECT_GT(box->GetInput()->GetZ(), dialog->GetZ());
    ClickOn(box->GetInput());
    for (int i = 0; i < 3; ++i) {
        Key(plat::kKeyBack);
    }
    Type("7x7777777777");
    EXPECT_EQ(box->GetAmountText(), "77777777") << "digits only, eight at most";
    engine.Step(3);
    const plat::FrameCopy shot = engine.Frame();
    ASSERT_TRUE(fixtures::WriteOpaquePng("quick_set_dialog.png", shot.pixels.data(),
                                         uint32_t(shot.width), uint32_t(shot.height)));
}

TEST_F(InputBarPictureTest, TheBarAsAPlayerSeesIt) {
    ClickOn(bar->GetEditBox());
    Type("大家好, good luck!");
    ClickOn(bar->GetQuickChatButton());
    ASSERT_TRUE(bar->GetPhraseMenu()->IsShown());
    engine.Step(3);
    const plat::FrameCopy shot = engine.Frame();
    ASSERT_TRUE(fixtures::WriteOpaquePng("input_bar.png", shot.pixels.data(), uint32_t(shot.width),
                                         uint32_t(shot.height)));
    // The typed text is drawn: the edit box's row is not one colour.
    PObject* edit = bar->GetEditBox();
    std::set<uint32_t> colours;
    for (int32_t x = int32_t(edit->GetLeft()); x < int32_t(edit->GetLeft()) + 60; ++x) {
        colours.insert(shot.Pixel(x, int32_t(edit->GetY())));
    }
    EXPECT_GT(colours.size(), 2u);
}

}  // namespace
