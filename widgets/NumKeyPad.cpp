/*
 * Builds a key pad dialog and turns its clicks into a password number. The buttons send events
 * back to the pad, and OnEvent routes them to the handlers; a digit place is looked up in the
 * current arrangement before it is stored. Confirm checks the length, computes the number, wipes
 * the digits and calls the receiver directly. Open has to come before Show, since the shuffle does
 * nothing until the keys exist.
 */
#include "widgets/NumKeyPad.h"

#include <string.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

#include "widgets/PasswordNumber.h"
#include "widgets/QoTimerDlg.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr char kTemplate[] = "系统信息框模板";
constexpr char kKeySkin[] = "系统通知框_按钮";
constexpr char kCloseSkin[] = "系统信息框_关闭";
constexpr char kDisplaySkin[] = "InputBoxBkg";
constexpr int32_t kClientWidth = 190;
constexpr int32_t kClientHeight = 180;
// The client width less an inset of 12 on either side: 190 - 24 = 166.
constexpr int32_t kDisplayWidth = 166;
constexpr int32_t kDisplayHeight = 32;
constexpr int32_t kDisplayInset = 12;
constexpr int32_t kKeyWidth = 34;
constexpr int32_t kKeyHeight = 30;
constexpr int32_t kKeyColumns = 4;
constexpr uint32_t kCaptionColour = 0x2D22;
constexpr int32_t kCaptionSize = 18;
// Two full-width characters at size 18 would need 36 of a key 34 wide; at 14 they need 28.
constexpr int32_t kConfirmCaptionSize = 14;
constexpr double kPartAbove = 0.02;
// Boards of the pad lie above every safe-box dialog.
constexpr double kNoticeDepth = 90000;

}  // namespace

CNumKeyPad::~CNumKeyPad() {
    WipeTyped();
}

void CNumKeyPad::WipeTyped() {
    // Clears the whole buffer, not just the typed part. Unlike a plain memset, this call is not
    // dropped as a dead store, which matters in the destructor, where nothing reads the buffer
    // again.
    explicit_bzero(typed_.data(), typed_.size());
    typedLength_ = 0;
}

void CNumKeyPad::Open(int32_t serverValue) {
    SetName(kNumKeyPadName);
    serverValue_ = serverValue;
    // The dialog has to exist first: the display and the keys take their position and depth from
    // it.
    Create(GetPicture(kTemplate, 0), GetPicture(kTemplate, 1), kClientWidth, kClientHeight);
    SetTitle("请输入保护密码");
    CreateInput();
    CreateKeys();
}

void CNumKeyPad::CreateInput() {
    const DlgRect content = GetContentRect();
    display_ = CreatePlane(kDisplayWidth, kDisplayHeight, kTransparent);
    if (display_ == nullptr) {
        return;
    }
    display_->SetFont(kCaptionSize, 400, kDefaultFace);
    display_->SetTextColour(0x000000, 1.0);
    display_->MoveTo(GetLeft() + content.left + kDisplayInset + kDisplayWidth / 2.0,
                     GetTop() + content.top + kDisplayInset + kDisplayHeight / 2.0);
    PlaceZ(*display_, GetZ() + kPartAbove);
    AddChild(display_, kLinkGrip);
    RefreshDisplay();
}

void CNumKeyPad::CreateKeys() {
    const DlgRect content = GetContentRect();
    for (int32_t place = 0; place < kKeyPadPlaces; ++place) {
        auto* key = new CQoStandButton();
        AddObject(key);
        // A key that could not be attached is freed and its place stays null in keys_, which later
        // makes ShuffleDigits keep the old arrangement.
        if (!key->IsAttached()) {
            delete key;
            continue;
        }
        const uint32_t code = place == kKeyPadBackspace ? SAFEBOX_CMD_KEY_BACK
                              : place == kKeyPadConfirm ? SAFEBOX_CMD_KEY_CONFIRM
                                                        : SAFEBOX_CMD_KEY_DIGIT;
        // The event carries the place and not the digit, so a reshuffle needs no new click events.
        const GameEvent click = MakeGameEvent(GetId(), code, uintptr_t(place));
        key->Create(GetPicture(kKeySkin, 0), &click, 0, LUMAREX_OBJ_ALPHA_HIT);
        key->SetSound(kSoundEnter, "SndTouchButton");
        key->SetSound(kSoundPress, "SndHitButton");
        key->ScaleTo(kKeyWidth, kKeyHeight);
        // Centres lie 44 apart across and 41 down, four to a row. Place 10 is column 2 of row 2,
        // so its centre is at 29 + 88 = 117 and 71 + 82 = 153 inside the content area.
        key->MoveTo(GetLeft() + content.left + 29 + (place % kKeyColumns) * 44,
                    GetTop() + content.top + 71 + (place / kKeyColumns) * 41);
        PlaceZ(*key, GetZ() + kPartAbove);
        AddChild(key, kLinkPart);
        if (place == kKeyPadBackspace) {
            key->SetCaption("←", kCaptionColour, kCaptionSize);
        } else if (place == kKeyPadConfirm) {
            key->SetCaption("确定", kCaptionColour, kConfirmCaptionSize);
        }
        key->Update();
        keys_[size_t(place)] = key;
    }
    auto* close = new CQoStandButton();
    AddObject(close);
    if (!close->IsAttached()) {
        delete close;
    } else {
        const GameEvent click = MakeGameEvent(GetId(), SAFEBOX_CMD_KEY_CLOSE);
        close->Create(GetPicture(kCloseSkin, 0), &click, 0, LUMAREX_OBJ_ALPHA_HIT);
        close->MoveTo(GetRight() - 7 - close->GetWidth() / 2,
                      GetTop() + 1 + close->GetHeight() / 2);
        PlaceZ(*close, GetZ() + kPartAbove);
        AddChild(close, kLinkPart);
        close->Update();
    }
    RelabelKeys();
}

uint32_t CNumKeyPad::ShuffleSeed() {
    return uint32_t(std::time(nullptr));
}

void CNumKeyPad::ShuffleDigits() {
    if (std::any_of(keys_.begin(), keys_.end(), [](CQoStandButton* key) { return !key; })) {
        return;
    }
    std::mt19937 random(ShuffleSeed());
    // Starts from the current arrangement. Swaps only exchange entries, so each digit 0-9 stays on
    // exactly one place.
    for (size_t i = 0; i < digits_.size(); ++i) {
        std::swap(digits_[i], digits_[random() % digits_.size()]);
    }
    RelabelKeys();
}

void CNumKeyPad::RelabelKeys() {
    // Covers the ten digit places only; backspace and confirm keep the captions CreateKeys gave
    // them.
    for (size_t place = 0; place < digits_.size(); ++place) {
        CQoStandButton* key = keys_[place];
        if (key == nullptr) {
            continue;
        }
        if (PlaneObject* caption = key->GetCaptionPlane()) {
            caption->Clear();
        }
        char digit[4];
        std::snprintf(digit, sizeof digit, "%d", digits_[place]);
        key->SetCaption(digit, kCaptionColour, kCaptionSize);
    }
}

void CNumKeyPad::Show() {
    // Shuffled first, so the new captions are in place when the dialog appears.
    ShuffleDigits();
    CQoStandDlg::Show();
}

void CNumKeyPad::ClearInput() {
    WipeTyped();
    RefreshDisplay();
}

void CNumKeyPad::PressDigit(int32_t place) {
    // The place comes from event data and indexes digits_, so its range is checked before use.
    if (place < 0 || place > 9 || display_ == nullptr) {
        return;
    }
    // With 7 on place 3, a press there appends '7'. A seventeenth digit is ignored.
    if (typedLength_ < kPasswordMaxDigits) {
        typed_[typedLength_++] = char('0' + digits_[size_t(place)]);
        RefreshDisplay();
    }
}

void CNumKeyPad::Backspace() {
    if (display_ == nullptr || typedLength_ == 0) {
        return;
    }
    // Zeroes the removed character as well, so it does not linger in the buffer.
    typed_[--typedLength_] = 0;
    RefreshDisplay();
}

void CNumKeyPad::RefreshDisplay() {
    if (display_ == nullptr) {
        return;
    }
    display_->Clear();
    display_->DrawPicture(GetPicture(kDisplaySkin, 0), 0, 0, kDisplayWidth, kDisplayHeight, 0.0,
                          1.0);
    // Only as many stars as digits: the digits themselves are never drawn.
    const std::string stars(typedLength_, '*');
    display_->DrawText(8, (kDisplayHeight - kCaptionSize) / 2 + 3, stars);
    display_->Update();
}

void CNumKeyPad::ShowNotice(const std::string& text) {
    auto* board = new CQoTimerDlg();
    AddObject(board);
    if (!board->IsAttached()) {
        delete board;
        return;
    }
    board->Show(text, nullptr, nullptr, 10, kTimerDlgHeadPicture | kTimerDlgHeadAnimated, "qof打牌",
                nullptr, nullptr);
    board->MoveTo(GetScreenWidth() / 2.0, GetScreenHeight() / 2.0);
    PlaceZ(*board, kNoticeDepth);
    board->Show();
    board->Update();
}

void CNumKeyPad::Confirm() {
    // A wrong length keeps the typed digits, so the user can go on from them after the notice.
    if (typedLength_ < kPasswordMinDigits || typedLength_ > kPasswordMaxDigits) {
        char text[96];
        std::snprintf(text, sizeof text, "保护密码至少要有%d位,不能超过%d位。",
                      int(kPasswordMinDigits), int(kPasswordMaxDigits));
        ShowNotice(text);
        return;
    }
    // Stored before the receiver is called, which can then read it through GetPasswordNumber while
    // handling the event.
    passwordNumber_ = PasswordNumber(std::string_view(typed_.data(), typedLength_), serverValue_);
    // The digits have done their work: nothing of them stays in memory.
    ClearInput();
    const char* receiver = mode_ == kKeyPadForTakeDialog ? "TakeDepositDlg"
                           : mode_ == kKeyPadForInputBar ? "InputBar"
                                                         : nullptr;
    const uint32_t code =
        mode_ == kKeyPadForTakeDialog ? SAFEBOX_CMD_PASSWORD_READY : SAFEBOX_CMD_INPUTBAR_PASSWORD;
    // The receiver is looked up by name at each confirm. In another mode, or when it is not found,
    // no event goes out, yet the pad still closes and keeps the number.
    if (PObject* target = receiver != nullptr ? FindObjectByName(receiver) : nullptr) {
        GameEvent ready = MakeGameEvent(target->GetId(), code);
        target->OnEvent(&ready);
    }
    Close();
}

void CNumKeyPad::Close() {
    WipeTyped();
    Hide();
    Update();
}

int CNumKeyPad::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 0;
    }
    switch (event->code) {
        case SAFEBOX_CMD_KEY_CONFIRM:
            Confirm();
            break;
        case SAFEBOX_CMD_KEY_CLOSE:
            Close();
            break;
        case SAFEBOX_CMD_KEY_DIGIT:
            PressDigit(int32_t(event->data));
            break;
        case SAFEBOX_CMD_KEY_BACK:
            Backspace();
            break;
        default:
            break;
    }
    // The base dialog gets the event too, even when it was handled above.
    return CQoStandDlg::OnEvent(event);
}

}  // namespace Lumarex
