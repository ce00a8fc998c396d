// The system area's buttons in the input bar's row.
#include "gameframe/GameInputBar.h"
#include "gameframe/SubSystem.h"
#include "widgets/QoStandButton.h"
#include "widgets/QoToolTip.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

// Passed with each tip to its tip box, so the tips of all system buttons share this width whatever
// their text.
constexpr int32_t kTipWidth = 120;

struct ChatButton {
    const char* picture;
    uint32_t code;
    const char* tip;
    const char* name;
};

// Buttons are added in row order. A null name leaves the button unnamed; only the face button can
// be found by name later.
constexpr ChatButton kChatButtons[] = {
    {"btnFace", kSubShowFaces, " 表情 ", "系统栏表情按钮"},
    {"zo清屏按钮", kSubClearChat, "清除聊天", nullptr},
    {"zo截屏按钮", kSubScreenshot, " 截图 ", nullptr},
    {"zo投诉按钮", kSubAdvice, " 投诉 ", nullptr},
};

}  // namespace

// Needs the input bar to exist already, which is why CreateInputBar adds the bar first; without it
// each call returns null and no button is made.
void CSubSystem::AddChatButtons() {
    for (const ChatButton& button : kChatButtons) {
        AddSystemButton(button.picture, button.code, button.tip, button.name);
    }
}

// Looks the bar up before making anything, so an absent bar leaves nothing to undo. Name and tip
// follow only once the row has accepted the button.
CQoStandButton* CSubSystem::AddSystemButton(const char* picture, uint32_t code, const char* tip,
                                            const char* name) {
    auto* bar = dynamic_cast<CGameInputBar*>(FindBar(kInputBarName));
    if (bar == nullptr) {
        return nullptr;
    }
    CQoStandButton* button = AddStandButton(*this, GetPicture(picture, 0),
                                            MakeGameEvent(GetId(), code), 0, LUMAREX_OBJ_ALPHA_HIT);
    if (button == nullptr) {
        return nullptr;
    }
    PlaceZ(*button, bar->GetZ() + 0.3);
    button->Show();
    button->Update();
    if (!bar->AddSystemButton(button)) {
        // A 21st button has no place in the row.
        DeleteObject(button, true);
        return nullptr;
    }
    if (name != nullptr) {
        button->SetName(name);
    }
    // The tip is optional: a box that could not be registered has no owner and is freed here, and
    // the button is still returned.
    auto* tipBox = new CQoToolTip();
    AddObject(tipBox);
    if (!tipBox->IsAttached()) {
        delete tipBox;
    } else {
        tipBox->Attach(tip, button, kTipWidth);
    }
    return button;
}

}  // namespace Lumarex
