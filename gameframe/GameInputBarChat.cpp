// The input bar's chat half: the system buttons' row, the edit box on its
// background, the quick-phrase menu and the send button.
#include <algorithm>
#include <memory>

#include "gameframe/GameInputBar.h"
#include "gameframe/SubSystem.h"
#include "widgets/QoInputBox.h"
#include "widgets/QoPopMenu.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr char kEditBackPicture[] = "InputBoxBkg";
constexpr char kQuickChatPicture[] = "btnQuickChat";
constexpr char kSendPicture[] = "btnSendChat";
constexpr int32_t kEditWidth = 168;
constexpr uint32_t kEditTextColour = 4278824;
constexpr uint32_t kPhraseMenuKey = 0x2E7412;
constexpr uint32_t kPhraseColour = 0xA40755;
constexpr double kPhraseMenuZ = 10000;

}  // namespace

// Needs the system area to be named already: its id is read once here and stays in the two
// buttons' events, as 0 if the area was not found. A part that can't be made stays null, which the
// other chat methods test for.
void CGameInputBar::CreateChatParts() {
    // The buttons speak to the system area, which the frame has named.
    PObject* area = FindObjectByName(kSubSystemName);
    const uint32_t areaId = area != nullptr ? area->GetId() : 0;
    const PictureInfo back = GetPicture(kEditBackPicture, 0);
    editBack_ = CreatePlane(std::max(back.srcWidth, 1), std::max(back.srcHeight, 1), kTransparent);
    if (editBack_ != nullptr) {
        editBack_->DrawPicture(back, 0, 0, -1, -1, 0.0, 1.0);
        // The parts are stacked in steps of 0.1 above the bar: background, then edit box, then
        // buttons, so the background can't cover what lies on it.
        PlaceZ(*editBack_, GetZ() + 0.1);
        editBack_->Show();
        editBack_->Update();
        AddChild(editBack_, kLinkPart);
    }
    auto* edit = new CQoInputBox();
    AddObject(edit);
    // An object that was not attached is deleted here, and editBox_ is set only for one that was.
    if (!edit->IsAttached()) {
        delete edit;
    } else {
        editBox_ = edit;
        // The width is provisional, as LayoutChatParts sets it from the bar's width. The height
        // stays: a background 24 high gives an edit box of 20.
        editBox_->CreateInput(kEditWidth, std::max(back.srcHeight - 4, 3),
                              CHATBOX_FLAG_HORIZONTAL | CHATBOX_FLAG_HISTORY);
        editBox_->SetBackColor(kTransparent);
        editBox_->SetTextColor(kEditTextColour);
        // Enter hands the line to the bar, which owns it while it is sent.
        editBox_->SetSubmitOptions(GetId(), kInputBarSubmitted, false);
        // The edit box has to join the top layer when the bar is in it.
        if (GetFlags() & LUMAREX_OBJ_TOP_LAYER) {
            editBox_->MakeTopLayer();
        }
        PlaceZ(*editBox_, GetZ() + 0.2);
        editBox_->Show();
        editBox_->Update();
        AddChild(editBox_, kLinkPart);
    }
    auto makeButton = [&](const char* picture, uint32_t code, uint32_t flags) -> CQoStandButton* {
        CQoStandButton* button =
            AddStandButton(*this, GetPicture(picture, 0), MakeGameEvent(areaId, code), flags, 0);
        if (button != nullptr) {
            PlaceZ(*button, GetZ() + 0.3);
            button->Show();
            button->Update();
            AddChild(button, kLinkPart);
        }
        return button;
    };
    quickChatButton_ = makeButton(kQuickChatPicture, kSubQuickChat, QOBUTTON_CLICK_ON_DOWN);
    sendButton_ = makeButton(kSendPicture, kSubSendButton, 0);
}

void CGameInputBar::LayoutChatParts() {
    const double left = GetLeft();
    const double top = GetTop();
    const int32_t sendWidth = GetPicture(kSendPicture, 0).srcWidth;
    const int32_t quickWidth = GetPicture(kQuickChatPicture, 0).srcWidth;
    const PictureInfo back = GetPicture(kEditBackPicture, 0);
    // The 28 is 10 at each end of the bar and 8 between background and send button. A bar 800 wide
    // with a send button of 60 gives g = 712: the background runs from 10 to 722, the button from
    // 730 to 790.
    const int32_t g = int32_t(GetWidth()) - sendWidth - 28;
    // Nothing is moved in this case, so the parts keep their last places.
    if (editBack_ == nullptr || g <= 0 || back.srcHeight <= 0) {
        return;
    }
    const int32_t backHeight = back.srcHeight;
    ResizePlane(*editBack_, g, backHeight);
    editBack_->Clear();
    DrawBarPicture(*editBack_, back, g);
    const double backX = int32_t(left + 10 + g / 2);
    const double backY = int32_t(top + 32 + backHeight / 2);
    editBack_->MoveTo(backX, backY);
    editBack_->Update();
    if (editBox_ != nullptr) {
        // The edit box leaves the background's right end to the quick-chat button. With g = 712
        // and a button 40 wide it is 664 wide and runs from 17 to 681, while the button starts at
        // 683.
        const int32_t editWidth = std::max(g - quickWidth - 8, 1);
        editBox_->SetSize(editWidth, int32_t(editBox_->GetViewHeight()));
        editBox_->MoveTo(backX - quickWidth / 2 + 3, backY);
        editBox_->Update();
    }
    if (quickChatButton_ != nullptr) {
        quickChatButton_->MoveTo(int32_t(editBack_->GetRight() - quickWidth / 2 + 1), backY);
        quickChatButton_->Update();
    }
    if (sendButton_ != nullptr) {
        sendButton_->MoveTo(int32_t(GetRight() - sendWidth / 2 - 10), backY);
        sendButton_->Update();
    }
}

bool CGameInputBar::AddSystemButton(CQoStandButton* button) {
    if (button == nullptr) {
        return false;
    }
    // Takes the first empty place, so the order of the calls is the order on the screen. A button
    // added twice would take two places.
    for (CQoStandButton*& place : systemButtons_) {
        if (place == nullptr) {
            place = button;
            LayoutBar();
            return true;
        }
    }
    return false;
}

void CGameInputBar::InsertText(const std::string& text) {
    // Empty text returns without moving the focus. Otherwise the focus goes to the box, so that
    // typing can go on after the inserted text.
    if (editBox_ != nullptr && !text.empty()) {
        editBox_->AppendText(text.c_str());
        editBox_->Focus();
    }
}

void CGameInputBar::ClearInput() {
    if (editBox_ != nullptr) {
        editBox_->Clear();
    }
}

bool CGameInputBar::IsInputEmpty() {
    // A missing edit box counts as empty.
    return editBox_ == nullptr || editBox_->GetTextLength() == 0;
}

void CGameInputBar::SubmitInput() {
    if (editBox_ != nullptr) {
        // Goes through the edit box's own Enter, so the text takes the same way as a typed line:
        // kInputBarSubmitted, then OnSubmitted.
        editBox_->OnEnter();
    }
}

void CGameInputBar::OnSubmitted(char* text) {
    // Takes ownership before anything else, so the text is freed on each way out, also when the
    // system area isn't found. The array form matches the new[] it came from.
    std::unique_ptr<char[]> line(text);
    if (line == nullptr) {
        return;
    }
    if (auto* area = dynamic_cast<CSubSystem*>(FindObjectByName(kSubSystemName))) {
        // The pointer is valid only during this call, as the line is freed on return.
        area->SendChat(line.get());
    }
}

void CGameInputBar::AddQuickPhrase(const std::string& text) {
    // The menu is made with the first phrase; until then ToggleQuickPhraseMenu does nothing.
    if (phraseMenu_ == nullptr) {
        auto* menu = new CQoPopMenu();
        AddObject(menu);
        if (!menu->IsAttached()) {
            delete menu;
            return;
        }
        menu->Create(200, 20, 12, kPhraseMenuKey);
        menu->MakeTopLayer();
        menu->SetSelectable(true);
        PlaceZ(*menu, kPhraseMenuZ);
        menu->Hide();
        menu->Update();
        phraseMenu_ = menu;
    }
    PObject* area = FindObjectByName(kSubSystemName);
    // The click event keeps a bare pointer to this text. A list never moves its elements when it
    // grows, so earlier items' pointers stay good; a vector could move short strings and leave
    // them dangling. Equal phrases are stored and listed twice.
    const std::string& stored = phrases_.emplace_back(text);
    const GameEvent click = MakeGameEvent(area != nullptr ? area->GetId() : 0, kSubQuickPhrase,
                                          uintptr_t(stored.c_str()), phraseMenu_->GetId());
    phraseMenu_->AddItem(stored.c_str(), &click, kPhraseColour);
    // Adding a phrase closes the menu if it was open.
    phraseMenu_->Hide();
    phraseMenu_->Update();
}

void CGameInputBar::ToggleQuickPhraseMenu() {
    if (phraseMenu_ == nullptr) {
        return;
    }
    if (phraseMenu_->IsShown()) {
        phraseMenu_->Hide();
        phraseMenu_->Update();
        return;
    }
    SetFocusObject(phraseMenu_->GetId());
    // Bottom on the quick-chat button's top, right edges together.
    PObject* anchor = quickChatButton_ != nullptr ? static_cast<PObject*>(quickChatButton_) : this;
    // Half the menu's size turns the wanted edges into a centre: a right edge at 723 and a width
    // of 200 give x 623.
    phraseMenu_->MoveTo(anchor->GetRight() - phraseMenu_->GetWidth() / 2,
                        anchor->GetTop() - phraseMenu_->GetHeight() / 2);
    phraseMenu_->Show();
    phraseMenu_->Update();
}

}  // namespace Lumarex
