/*
 * Runs a small self-moving scene that shows pictures, animation, text boxes and a message box
 * working together. OnAdded builds the objects, Layout places them, and from then on the scene is
 * driven by events arriving in OnEvent: the card's arrival sends it back across, a repeating tick
 * adds chat lines, and the mouse and keyboard change the button and the typed line. The flag
 * moving_ gates both the card and the chat ticks.
 */
#include "tools/engine-demo/DemoScene.h"

#include <algorithm>

#include "engine/BITObject.h"
#include "engine/InputState.h"
#include "engine/PlaneObject.h"
#include "widgets/ChatMarkupText.h"
#include "widgets/MavChatBox.h"
#include "widgets/QoInputBox.h"
#include "widgets/WidgetSupport.h"

namespace demo {

using namespace Lumarex;

namespace {
constexpr int32_t kTypedWidth = 360;
constexpr int32_t kTypedHeight = 28;
// The text boxes stand in the bottom-left corner, below the card's path.
constexpr int32_t kChatWidth = 230;
constexpr int32_t kChatHeight = 110;
constexpr int32_t kInputHeight = 20;
constexpr uint32_t kChatLineMs = 1500;
// Lines as the table's chat box gets them: faces, colours, sizes, links.
constexpr const char* kSampleLines[] = {
    " <z=zo系统通知><c=255> 玩家一<>叫了<c=255> 3分<>\r\n",
    "<c=16711680><size=16>===本局开始===<>\r\n",
    "#g绿色的提示#k和<e=b>粗体<>、<e=u>下划线<>、<e=i>斜体<>文字\r\n",
    "长的一行会在方框的宽度处换行，一个汉字占满一格，English letters take half a cell.\r\n",
    "<face=黑体;size=18>黑体大字<> 回到原来的样子\r\n",
    "打开<url_text=https://example.com/,这个链接>看看\r\n",
};
}  // namespace

// Layout checks table_ for null but uses the card, button, typed line and both text boxes
// unchecked, so all of them have to exist before it is called here.
int DemoScene::OnAdded() {
    table_ = CreatePlane(GetScreenWidth(), GetScreenHeight(), 0x206020);
    table_->SetLayer(0);

    PictureInfo face;
    GetPicture(face, "牌正面71x96", 51);  // the ace of spades
    card_ = CreateBITObject(face);
    card_->BringToTop();
    card_->Show();

    PictureInfo button;
    GetPicture(button, "btnThrow", 0);
    button_ = CreateBITObject(button);
    button_->BringToTop();
    button_->Show();
    // Hover, press and click of the button come back to the scene.
    button_->RegisterEvent(LUMAREX_EVENT_CLICK, GetId(), kDemoButtonClicked);
    button_->RegisterEvent(LUMAREX_EVENT_MOUSE_ENTER, GetId(), LUMAREX_EVENT_MOUSE_ENTER);
    button_->RegisterEvent(LUMAREX_EVENT_MOUSE_LEAVE, GetId(), LUMAREX_EVENT_MOUSE_LEAVE);
    button_->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, GetId(), LUMAREX_EVENT_LBUTTON_DOWN);

    typedLine_ = CreatePlane(kTypedWidth, kTypedHeight, 0x183818);
    typedLine_->BringToTop();
    typedLine_->SetFont(16, 400, "宋体");
    typedLine_->SetTextColour(0xffffff, 1.0);
    typedLine_->Show();
    // The scene hears every typed character, wherever the focus is.
    SetGlobalListener(GetId());
    RegisterGlobalEvent(LUMAREX_EVENT_CHAR, MakeGameEvent(GetId(), LUMAREX_EVENT_CHAR));
    PaintTyped();
    MakeTextBoxes();

    Layout();
    // The first crossing starts after Layout because SendCardAcross keeps the card's current
    // height, which Layout has just set.
    if (moving_) {
        SendCardAcross();
    }
    return 1;
}

void DemoScene::Layout() {
    const int32_t w = GetScreenWidth();
    const int32_t h = GetScreenHeight();
    if (table_ == nullptr || w <= 0 || h <= 0) {
        return;
    }
    // The canvas takes its new size before PaintTable runs, since the tiling loops read the canvas
    // width and height.
    table_->ResizeCanvas(w, h);
    table_->ScaleTo(w, h);
    table_->MoveTo(w / 2, h / 2);
    PaintTable();
    card_->MoveTo(w / 4, h / 2);
    button_->MoveTo(w / 2, h - 60);
    typedLine_->MoveTo(w / 2, 40);
    for (PObject* object : {static_cast<PObject*>(card_), static_cast<PObject*>(button_),
                            static_cast<PObject*>(typedLine_)}) {
        object->Update();
    }
    // Positions are centres, hence the half sizes. With h = 600 the input box is centred at 588
    // and spans 578 to 598; the chat box is centred at 517 and spans 462 to 572, leaving a gap of
    // 6 between them.
    const double left = 8 + kChatWidth / 2.0;
    const double inputY = h - 2 - kInputHeight / 2.0;
    input_->MoveTo(left, inputY);
    input_->Update();
    chat_->MoveTo(left, inputY - kInputHeight / 2.0 - 6 - kChatHeight / 2.0);
    chat_->Update();
}

void DemoScene::MakeTextBoxes() {
    chat_ = new CMavChatBox();
    AddObject(chat_);
    chat_->Create(kChatWidth, kChatHeight,
                  CHATBOX_FLAG_AUTOSCROLL | CHATBOX_FLAG_SELECTABLE | CHATBOX_FLAG_LINKS |
                      CHATBOX_FLAG_SCROLLBAR,
                  0);
    chat_->SetBackColor(0xF4F8F8);
    chat_->SetTextSize(12);
    chat_->SetMaxLines(200);
    PlaceZ(*chat_, 10);
    chat_->Show();
    input_ = new CQoInputBox();
    AddObject(input_);
    input_->CreateInput(kChatWidth, kInputHeight, CHATBOX_FLAG_HORIZONTAL | CHATBOX_FLAG_HISTORY);
    input_->SetBackColor(0xFFFFFF);
    input_->SetMaxLength(60);
    input_->SetSubmitOptions(GetId(), kDemoLineEntered, false);
    input_->SetTextColored("在这里输入，回车发送", 0x909090);
    PlaceZ(*input_, 10);
    input_->Show();
    // A few lines go in at once, so the chat box isn't empty until the first tick.
    for (int i = 0; i < 3; ++i) {
        AppendSampleLine();
    }
    const GameEvent tick = MakeGameEvent(GetId(), kDemoChatTick);
    AnimRepeat(kChatLineMs, 0, &tick);
}

void DemoScene::AppendSampleLine() {
    constexpr int kCount = int(sizeof kSampleLines / sizeof kSampleLines[0]);
    // The remainder wraps the index round the six samples: counts 0 to 5 take them in order and 6
    // starts again at the first.
    chat_->AppendText(kSampleLines[sampleLine_ % kCount]);
    ++sampleLine_;
}

void DemoScene::PaintTable() {
    PictureInfo felt;
    GetPicture(felt, "TablePatten", 0);
    table_->Clear();
    // The picture's size is the loop step, so a zero width or height would never end the loops;
    // without a usable picture the table stays cleared. Tiles at the right and bottom may start
    // inside the canvas and run past its edge.
    if (felt.record != nullptr && felt.srcWidth > 0 && felt.srcHeight > 0) {
        for (int32_t y = 0; y < table_->GetCanvasHeight(); y += felt.srcHeight) {
            for (int32_t x = 0; x < table_->GetCanvasWidth(); x += felt.srcWidth) {
                table_->DrawPicture(felt, x, y, -1, -1, 0.0, 1.0);
            }
        }
    }
    table_->Show();
    table_->Update();
}

void DemoScene::PaintTyped() {
    typedLine_->Clear();
    typedLine_->DrawBorder(0xc0e0c0, 1);
    typedLine_->DrawText(8, 6, "输入: " + typed_);
    typedLine_->Update();
}

// One crossing between the quarter points of the screen: at a width of 800 the card goes to x =
// 600 or x = 200. Only the move carries the arrival event, the turn passes none, so a crossing
// reports back once. The direction flips here, ready for the call that the arrival triggers.
void DemoScene::SendCardAcross() {
    const int32_t w = GetScreenWidth();
    const GameEvent arrived = MakeGameEvent(GetId(), kDemoCardArrived);
    const double x = toRight_ ? w * 3 / 4 : w / 4;
    AnimMoveTo(card_, x, card_->GetY(), 2, 0.2, 12, &arrived);
    AnimRotateTo(card_, toRight_ ? 6 : -6, toRight_ ? 360 : 0, 30, nullptr);
    toRight_ = !toRight_;
}

void DemoScene::SetButtonFrame(int frame) {
    PictureInfo picture;
    GetPicture(picture, "btnThrow", frame);
    button_->SetPicture(picture, false);
}

int DemoScene::OnEvent(GameEvent* event) {
    switch (event->code) {
        case kDemoButtonClicked: {
            ++clicks_;
            // After a click the button shows frame 1, the same as on hover, in place of the
            // pressed frame 2; frame 0 returns when the mouse leaves.
            SetButtonFrame(1);
            const GameEvent ok = MakeGameEvent(GetId(), kDemoBoxOk);
            const GameEvent cancel = MakeGameEvent(GetId(), kDemoBoxCancel);
            OpenBox(ok, cancel);
            return 1;
        }
        case LUMAREX_EVENT_MOUSE_ENTER:
            SetButtonFrame(1);
            return 1;
        case LUMAREX_EVENT_MOUSE_LEAVE:
            SetButtonFrame(0);
            return 1;
        case LUMAREX_EVENT_LBUTTON_DOWN:
            SetButtonFrame(2);
            return 1;
        case kDemoCardArrived:
            // With moving_ off the arrival sends nothing further, which ends the chain of
            // crossings.
            if (moving_) {
                SendCardAcross();
            }
            return 1;
        case kDemoChatTick:
            // The tick keeps repeating while moving_ is off; its lines are just not added.
            if (moving_) {
                AppendSampleLine();
            }
            return 1;
        case kDemoLineEntered: {
            // The typed line, escaped: what the player typed shows as typed.
            char* text = reinterpret_cast<char*>(event->data);
            // The handler takes over the text, which it frees with delete[] below, and clears the
            // field so the event keeps no pointer to freed memory.
            event->data = 0;
            // An empty line adds nothing to the chat, but its text is still freed and the input
            // box still cleared.
            if (text != nullptr && *text != 0) {
                chat_->AppendText((" <c=32768>我：<>" + EscapeChatMarkup(text) + "\r\n").c_str());
            }
            delete[] text;
            input_->Clear();
            return 1;
        }
        case kDemoBoxOk:
        case kDemoBoxCancel:
            ++answers_;
            return 1;
        case LUMAREX_EVENT_CHAR: {
            const auto* state = reinterpret_cast<const InputState*>(event->param);
            if (state != nullptr) {
                typed_ += state->character[0];
                // A second element of 0 means the character is complete in the first; otherwise
                // both are appended before the repaint, so half a character is never drawn.
                if (state->character[1] != 0) {
                    typed_ += state->character[1];
                }
                PaintTyped();
            }
            return 1;
        }
        default:
            return CGameBase::OnEvent(event);
    }
}

void DemoScene::OpenBox(const GameEvent& ok, const GameEvent& cancel) {
    // The facade's message box in the demo's colours: white text on deep
    // blue with a light inner border (red in the low byte).
    SetIntProperty(8, 0xffffff);
    // Read from the high byte down, 0x603818 is blue 0x60, green 0x38, red 0x18.
    SetIntProperty(9, 0x603818);
    SetIntProperty(10, 0x60c0e0);
    // The message tells the player the box closes after ten seconds, so the text and the final
    // argument must change together.
    MessageBox("欢迎来到牌桌!\n这个对话框十秒后关闭。", &ok, &cancel, 10);
}

PObject* DemoScene::Button() const {
    return button_;
}

}  // namespace demo
