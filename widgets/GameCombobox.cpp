/*
 * Runs an amount box with a drop list of remembered amounts. OnAdded creates the parts and Build
 * sizes and places them, again after each SetWidth. The list is created with the first item added.
 * Clicks on the button and picks from the list come back to this box through OnEvent, where a pick
 * replaces the text. The body, background, edit box, button and list may each be null, so methods
 * check before they use them.
 */
#include "widgets/GameCombobox.h"

#include <algorithm>

#include "widgets/AmountBoxParts.h"
#include "widgets/ComboboxMenu.h"
#include "widgets/QoStandButton.h"
#include "widgets/SafeBoxInput.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr char kBackPicture[] = "InputBoxBkg";
constexpr char kDropPicture[] = "btnQuickChat";
constexpr int32_t kInputInsetWidth = 20;  // the drop button's room
constexpr int32_t kInputInsetHeight = 4;
constexpr int32_t kInputInset = 3;
constexpr int32_t kItemHeight = 20;
constexpr int32_t kItemFont = 12;
constexpr uint32_t kMenuFill = 0x2E7412;
constexpr uint32_t kItemColour = 0xA40755;
constexpr double kMenuZ = 95000;

}  // namespace

int CGameCombobox::OnAdded() {
    const AmountBoxParts parts =
        BuildAmountBoxParts(*this, GetPicture(kBackPicture, 0), kInputInsetWidth, kInputInsetHeight,
                            /*topLayer=*/false);
    body_ = parts.body;
    if (body_ == nullptr) {
        return 1;
    }
    back_ = parts.back;
    input_ = parts.input;
    auto* drop = new CQoStandButton();
    AddObject(drop);
    if (!drop->IsAttached()) {
        delete drop;
    } else {
        drop_ = drop;
        // The event carries this box's id, so the click arrives in OnEvent as kComboboxDrop.
        const GameEvent click = MakeGameEvent(GetId(), kComboboxDrop);
        drop_->Create(GetPicture(kDropPicture, 0), &click, 0, LUMAREX_OBJ_ALPHA_HIT);
        drop_->SetSound(kSoundEnter, "SndTouchButton");
        drop_->SetSound(kSoundPress, "SndHitButton");
        drop_->SetClickOnDown();
        PlaceZ(*drop_, GetZ() + 0.2);
        AddChild(drop_, kLinkGrip);
    }
    // Must follow the creation of the button, whose width decides how much is left for the edit
    // box.
    Build();
    return 1;
}

void CGameCombobox::SetWidth(int32_t width) {
    width_ = width;
    Build();
}

// Lays out the parts for width_; a width of 0 or less is replaced by the picture's own. Without a
// body or a picture height nothing is touched.
void CGameCombobox::Build() {
    const PictureInfo picture = GetPicture(kBackPicture, 0);
    if (width_ <= 0) {
        width_ = picture.srcWidth;
    }
    const int32_t height = picture.srcHeight;
    if (body_ == nullptr || width_ <= 0 || height <= 0) {
        return;
    }
    ResizeBody(*this, *body_, width_, height);
    body_->Update();
    if (back_ != nullptr) {
        ResizePlane(*back_, width_, height);
        back_->Clear();
        back_->DrawStretchedHorizontal(picture);
        back_->MoveTo(GetX(), GetY());
        back_->Show();
        back_->Update();
    }
    const int32_t buttonWidth = drop_ != nullptr ? int32_t(drop_->GetWidth()) : 0;
    if (input_ != nullptr) {
        const int32_t inputWidth = std::max(width_ - buttonWidth, 1);
        const int32_t inputHeight = int32_t(input_->GetHeight());
        input_->ResizeBackground(inputWidth, inputHeight);
        input_->SetSize(inputWidth, inputHeight);
        // MoveTo takes the centre: with a width of 120 and a button of 20, the edit box is 100
        // wide and centred 3 + 50 = 53 from the left edge.
        input_->MoveTo(GetLeft() + kInputInset + inputWidth / 2.0, GetY());
        input_->Show();
        input_->Update();
    }
    if (drop_ != nullptr) {
        drop_->MoveTo(GetRight() - buttonWidth / 2.0, GetY());
        drop_->Show();
        drop_->Update();
    }
}

void CGameCombobox::SetText(const std::string& text) {
    if (input_ != nullptr) {
        // This appends, so a caller that wants to replace the text calls Clear first, as
        // SetAmountText and OnEvent do.
        input_->AppendText(text.c_str());
        input_->Focus();
    }
}

void CGameCombobox::SetAmountText(const std::string& text) {
    Clear();
    SetText(text);
}

void CGameCombobox::Clear() {
    if (input_ != nullptr) {
        input_->Clear();
    }
}

std::string CGameCombobox::GetText() {
    return input_ != nullptr ? input_->Text() : std::string();
}

void CGameCombobox::Focus() {
    if (input_ != nullptr) {
        input_->Focus();
    }
}

void CGameCombobox::SetMaxLength(int32_t bytes) {
    if (input_ != nullptr) {
        input_->SetMaxLength(bytes);
    }
}

void CGameCombobox::AddItem(const std::string& text) {
    // The list stays hidden until ToggleMenu shows it. If it cannot be attached, the amount is not
    // remembered either.
    if (menu_ == nullptr) {
        auto* menu = new CComboboxMenu();
        AddObject(menu);
        if (!menu->IsAttached()) {
            delete menu;
            return;
        }
        menu->Create(std::max(width_ - 2, 1), kItemHeight, kItemFont, kMenuFill);
        menu->SetSelectable(true);
        PlaceZ(*menu, kMenuZ);
        menu->Hide();
        menu->Update();
        menu_ = menu;
    }
    if (items_.size() >= kComboboxItems) {
        // The menu item goes before the string, because its caption is read from that string and
        // its event holds the string's address.
        menu_->RemoveItem(items_.front().c_str());
        items_.pop_front();
    }
    // The address of the held string travels as the event's data, so items_ must be a container
    // whose elements stay in place while others are added at the back or removed at the front.
    const std::string& held = items_.emplace_back(text);
    const GameEvent pick =
        MakeGameEvent(GetId(), kComboboxPick, reinterpret_cast<uintptr_t>(&held), menu_->GetId());
    menu_->AddItem(held.c_str(), &pick, kItemColour);
}

void CGameCombobox::ToggleMenu() {
    if (menu_ == nullptr) {
        return;
    }
    if (menu_->IsShown()) {
        menu_->Hide();
        menu_->Update();
        return;
    }
    SetFocusObject(menu_->GetId());
    const double right = drop_ != nullptr ? drop_->GetRight() : GetRight();
    const double bottom = drop_ != nullptr ? drop_->GetBottom() : GetBottom();
    // Puts the list's right edge under the button's and its top at the button's bottom: with right
    // 200, bottom 50 and a list of 100 by 60, the centre is at 150, 80.
    menu_->MoveTo(right - menu_->GetWidth() / 2, bottom + menu_->GetHeight() / 2);
    menu_->Show();
    menu_->Update();
}

// Compares addresses without following `data`, so a value that matches no held amount gives null,
// and the pick then leaves the text as it was.
const std::string* CGameCombobox::HeldText(uintptr_t data) const {
    for (const std::string& text : items_) {
        if (reinterpret_cast<uintptr_t>(&text) == data) {
            return &text;
        }
    }
    return nullptr;
}

int CGameCombobox::OnEvent(GameEvent* event) {
    if (event != nullptr) {
        if (event->code == kComboboxDrop) {
            ToggleMenu();
        } else if (event->code == kComboboxPick) {
            // A copy: the text is the box's own from here on.
            if (const std::string* held = HeldText(event->data)) {
                const std::string text = *held;
                Clear();
                SetText(text);
            }
            if (menu_ != nullptr) {
                menu_->Hide();
                menu_->Update();
            }
        }
    }
    // The base class gets every event, including null and the ones handled above.
    return CLumarexGui::OnEvent(event);
}

}  // namespace Lumarex
