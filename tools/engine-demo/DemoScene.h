// The demo's scene: the felt table of the generated skin, a card that
// travels to and fro, a button whose click opens a message box with a
// countdown, a line that shows what is typed, a rich-text box of
// marked-up lines that scrolls as lines arrive, and an edit box whose
// Enter puts the typed line into it.
#pragma once

#include <string>

#include "engine/GameBase.h"

namespace Lumarex {
class BITObject;
class CMavChatBox;
class CQoInputBox;
class PlaneObject;
}  // namespace Lumarex

namespace demo {

// Events the scene sends itself.
enum : uint32_t {
    kDemoButtonClicked = 80000001,
    kDemoCardArrived = 80000002,
    kDemoBoxOk = 80000003,
    kDemoBoxCancel = 80000004,
    kDemoChatTick = 80000005,
    kDemoLineEntered = 80000006,
};

class DemoScene : public Lumarex::CGameBase {
public:
    // `moving` off keeps the card still (screenshots that must match).
    explicit DemoScene(bool moving = true) : moving_(moving) {}

    int OnAdded() override;
    void Layout() override;
    int OnEvent(Lumarex::GameEvent* event) override;

    Lumarex::PObject* Button() const;
    Lumarex::BITObject* Card() const { return card_; }
    const std::string& Typed() const { return typed_; }
    int Clicks() const { return clicks_; }
    int Answers() const { return answers_; }
    Lumarex::CMavChatBox* ChatBox() const { return chat_; }
    Lumarex::CQoInputBox* InputBox() const { return input_; }

private:
    void PaintTable();
    void PaintTyped();
    void SendCardAcross();
    void SetButtonFrame(int frame);
    // The message box: OK, cancel and a 10 s countdown (the widgets' box).
    void OpenBox(const Lumarex::GameEvent& ok, const Lumarex::GameEvent& cancel);
    void MakeTextBoxes();
    // The next of the sample lines, in the chat markup.
    void AppendSampleLine();

    bool moving_;
    Lumarex::PlaneObject* table_ = nullptr;
    Lumarex::BITObject* card_ = nullptr;
    Lumarex::BITObject* button_ = nullptr;
    Lumarex::PlaneObject* typedLine_ = nullptr;
    Lumarex::CMavChatBox* chat_ = nullptr;
    Lumarex::CQoInputBox* input_ = nullptr;
    int sampleLine_ = 0;
    std::string typed_;
    bool toRight_ = true;
    int clicks_ = 0;
    int answers_ = 0;
};

}  // namespace demo
