/*
 * Builds the safe box dialog, draws the deposited amount and turns its button events into actions.
 * Open stores the amount first and then builds, draws and lays out, because DrawContent needs both
 * the plane from BuildContent and the amount in deposit_. Later changes go through SetDeposit
 * followed by DrawContent, which may run again at will. Buttons send their codes to the dialog's
 * own id, so OnEvent is where they arrive. The two transfer dialogs are made on first use and kept
 * for the next time.
 */
#include "gameframe/WynSafeBox.h"

#include <cstdio>
#include <cstring>

#include "comm/LittleEndian.h"
#include "gameframe/DepositDialogs.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/StatusText.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr char kTemplate[] = "系统信息框模板";
constexpr char kCloseSkin[] = "系统信息框_关闭";
constexpr char kAdvert[] = "保险箱广告";
constexpr char kFrameLine[] = "保险箱框线";
constexpr char kTransferButton[] = "保险箱按钮";
constexpr char kPlainButton[] = "系统通知框_按钮";
constexpr int32_t kClientWidth = 366;
constexpr int32_t kClientHeight = 235;
constexpr uint32_t kLineColour = 9875365;
constexpr uint32_t kCaptionColour = 11811;
constexpr int32_t kButtonGap = 24;
constexpr double kPartAbove = 0.02;
// Must cover at least the four amount bytes that QueryDeposit reads from offset 4.
constexpr size_t kQueryAnswerSize = 32;

CGameWinApp* App() {
    return GetGameWinApp();
}

}  // namespace

void CenterOnScreen(CClassSenior& dialog) {
    dialog.MoveTo(dialog.GetScreenWidth() / 2.0, dialog.GetScreenHeight() / 2.0);
}

// Returns null when the dialog does not take the button, so callers check the result before they
// move or enable it. The code is bound to the dialog's id and comes back through its OnEvent.
CQoStandButton* AddDialogButton(CQoStandDlg& dialog, const char* picture, const char* caption,
                                uint32_t code) {
    auto* button = new CQoStandButton();
    dialog.AddObject(button);
    // A button that was not attached still belongs to this function and has to be deleted here.
    if (!button->IsAttached()) {
        delete button;
        return nullptr;
    }
    const GameEvent click = MakeGameEvent(dialog.GetId(), code);
    button->Create(dialog.GetPicture(picture, 0), &click, 0, LUMAREX_OBJ_ALPHA_HIT);
    button->SetSound(kSoundEnter, "SndTouchButton");
    button->SetSound(kSoundPress, "SndHitButton");
    if (caption != nullptr) {
        button->SetCaption(caption, kCaptionColour, 12);
    }
    PlaceZ(*button, dialog.GetZ() + kPartAbove);
    dialog.AddChild(button, kLinkPart);
    return button;
}

CQoStandButton* AddCloseButton(CQoStandDlg& dialog, uint32_t code) {
    CQoStandButton* close = AddDialogButton(dialog, kCloseSkin, nullptr, code);
    if (close != nullptr) {
        // The position is the button's centre, so half its size is added to the margins: a button
        // 20 wide is centred 27 - 10 = 17 pixels left of the dialog's right edge, which leaves 7
        // free.
        close->MoveTo(dialog.GetRight() - 7 - close->GetWidth() / 2,
                      dialog.GetTop() + 1 + close->GetHeight() / 2);
        close->Update();
    }
    return close;
}

void CWynSafeBox::Open(int32_t amount, int32_t second) {
    SetName(kSafeBoxName);
    SetDeposit(amount);
    second_ = second;
    Create(GetPicture(kTemplate, 0), GetPicture(kTemplate, 1), kClientWidth, kClientHeight);
    SetTitle("保险箱");
    BuildContent();
    DrawContent();
    LayoutButtons();
}

// A negative amount is ignored and the earlier value stays, so deposit_ is never below 0.
void CWynSafeBox::SetDeposit(int32_t amount) {
    if (amount >= 0) {
        deposit_ = amount;
    }
}

// On failure content_ stays null; DrawContent then draws nothing, while LayoutButtons still works
// because it measures from the content rectangle.
void CWynSafeBox::BuildContent() {
    const DlgRect content = GetContentRect();
    content_ = CreatePlane(content.Width() + 1, content.Height(), kTransparent);
    if (content_ == nullptr) {
        return;
    }
    // The plane is one pixel wider than the rectangle, and centring on half of that width keeps
    // its left edge on content.left: width 350 gives a plane of 351 centred at 175.5.
    content_->MoveTo(GetLeft() + content.left + (content.Width() + 1) / 2.0,
                     GetTop() + content.top + content.Height() / 2.0);
    SetExtraPlane(content_);
}

// Repaints the content plane in full on each call, but makes the advert and note planes only while
// their pointers are null, so a redraw after a new amount does not add more of them.
void CWynSafeBox::DrawContent() {
    if (content_ == nullptr) {
        return;
    }
    const int32_t W = content_->GetCanvasWidth();
    const int32_t H = content_->GetCanvasHeight();
    const PictureInfo advert = GetPicture(kAdvert, 0);
    const PictureInfo frame = GetPicture(kFrameLine, 0);
    // The advert's height shifts everything drawn below it.
    const int32_t a = advert.srcHeight;
    content_->Clear();
    if (advert_ == nullptr && advert.record != nullptr) {
        advert_ = CreatePlane(advert.srcWidth, advert.srcHeight, kTransparent);
        if (advert_ != nullptr) {
            advert_->DrawPicture(advert, 0, 0, -1, -1, 0.0, 1.0);
            advert_->EnableInput(true);
            // The advert sends a plain click event to the dialog, which OnEvent answers with
            // OpenAdvertPage.
            advert_->RegisterEvent(LUMAREX_EVENT_CLICK, GetId(), LUMAREX_EVENT_CLICK);
            PlaceZ(*advert_, content_->GetZ() + 0.01);
            AddChild(advert_, kLinkPart);
        }
    }
    if (advert_ != nullptr) {
        advert_->MoveTo(content_->GetX(), content_->GetTop() + 1 + a / 2.0);
        advert_->Update();
    }
    content_->SetTextColour(kLineColour, 1.0);
    content_->DrawLine(0, 0, W, 0);
    // The advert starts one pixel down, so with a height of 60 it fills rows 1 to 60 and the lines
    // at 0 and 61 enclose it.
    content_->DrawLine(0, a + 1, W, a + 1);
    content_->DrawLine(0, 0, 0, H);
    content_->DrawLine(W - 1, 0, W - 1, H);
    content_->DrawPicture(frame, 5, a + 20, -1, -1, 0.0, 1.0);
    content_->SetTextColour(0x000000, 1.0);
    content_->SetFont(12, 400, kDefaultFace);
    content_->SetTextSpacing(0, 4);
    content_->DrawText(13, a + 15, "您在保险箱存有现银：");
    char amount[32];
    std::snprintf(amount, sizeof amount, "%d 两", deposit_);
    content_->SetFont(25, 1200, kDefaultFace);
    content_->SetTextSpacing(1, 4);
    // Centres by an estimate of 13 pixels per byte, not per character. In UTF-8 "500 两" is 3 + 1 +
    // 3 = 7 bytes, so it counts as 91 pixels.
    content_->DrawText((W - int32_t(std::strlen(amount)) * 13) / 2, a + 33, amount);
    content_->Update();
    if (note_ == nullptr) {
        note_ = CreatePlane(W - 40, 30, kTransparent);
        if (note_ != nullptr) {
            PlaceZ(*note_, content_->GetZ() + 0.01);
            AddChild(note_, kLinkPart);
        }
    }
    if (note_ != nullptr) {
        note_->Clear();
        note_->SetTextColour(0x000000, 1.0);
        note_->SetFont(12, 400, kDefaultFace);
        note_->SetTextSpacing(0, 4);
        note_->DrawWrappedText(
            "您可以在游戏开始之前取出银子划拨到某个游戏，或者从游戏中划出银子存入到保险箱中，"
            "确保安全。",
            0);
        note_->MoveTo(content_->GetX(), content_->GetTop() + a + 15 + frame.srcHeight + 30);
        note_->Update();
    }
}

// Makes new buttons on each call and overwrites the stored pointers, so it belongs to the single
// build in Open and not to a redraw.
void CWynSafeBox::LayoutButtons() {
    const DlgRect content = GetContentRect();
    const int32_t a = GetPicture(kAdvert, 0).srcHeight;
    const int32_t frameHeight = GetPicture(kFrameLine, 0).srcHeight;
    // This is the lower edge of the note. With an advert of 60 and a frame of 40 the note is
    // centred at 145 and 30 high, so it ends at 160 = 60 + 40 + 60. Changing the note's place or
    // height means changing this too.
    const double top = GetTop() + content.top + a + frameHeight + 60;
    const double y = (top + GetTop() + content.bottom) / 2;
    takeButton_ = AddDialogButton(*this, kTransferButton, "划拨到游戏", SAFEBOX_CMD_OPEN_TAKE);
    saveButton_ = AddDialogButton(*this, kTransferButton, "存入保险箱", SAFEBOX_CMD_OPEN_SAVE);
    closeButton_ = AddDialogButton(*this, kPlainButton, "关闭", SAFEBOX_CMD_CLOSE);
    double width = 2 * kButtonGap;
    for (CQoStandButton* button : {takeButton_, saveButton_, closeButton_}) {
        width += button != nullptr ? button->GetWidth() : 0;
    }
    // Three buttons of 80 and two gaps of 24 make 288; in a content width of 350 the row starts 31
    // pixels in.
    double x = GetLeft() + content.left + (content.Width() - width) / 2;
    for (CQoStandButton* button : {takeButton_, saveButton_, closeButton_}) {
        if (button != nullptr) {
            button->MoveTo(x + button->GetWidth() / 2, y);
            button->Update();
            x += button->GetWidth() + kButtonGap;
        }
    }
    AddCloseButton(*this, SAFEBOX_CMD_CLOSE);
    CGameWinApp* app = App();
    // Without an app, or without the right to use the box, both transfers are disabled while the
    // close buttons keep working.
    if (app == nullptr || app->CanUseSafeBox() == 0) {
        for (CQoStandButton* button : {takeButton_, saveButton_}) {
            if (button != nullptr) {
                button->Enable(false);
            }
        }
    }
}

void CWynSafeBox::QueryDeposit() {
    CGameWinApp* app = App();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (connect == nullptr) {
        return;
    }
    uint8_t answer[kQueryAnswerSize] = {};
    std::string text;
    if (!connect->QueryDeposit(text, answer)) {
        // A failed query leaves the shown amount as it was.
        app->ShowConfirmBox("保险箱打开失败。", GameEvent(), GameEvent(), 10, 48, "qof打牌");
        return;
    }
    // The amount is a little-endian 32-bit value: bytes E8 03 00 00 read as 1000.
    const int32_t amount = ReadI32Le(answer + 4);
    if (amount != deposit_) {
        SetDeposit(amount);
        DrawContent();
    }
}

// Takes the member pointer by reference and fills it only once the dialog is attached and opened.
// A failed attach therefore leaves it null and the next call tries again; later calls reuse the
// dialog and centre it anew.
template <class Dialog>
void CWynSafeBox::OpenTransfer(Dialog*& dialog, double depth) {
    if (dialog == nullptr) {
        auto* made = new Dialog();
        AddObject(made);
        if (!made->IsAttached()) {
            delete made;
            return;
        }
        CGameWinApp* app = App();
        made->Open(app != nullptr ? app->GetGameName() : std::string());
        PlaceZ(*made, depth);
        made->EnableDrag(true);
        dialog = made;
    }
    CenterOnScreen(*dialog);
    dialog->Show();
    if (AmountField* box = dialog->GetAmountBox()) {
        box->FocusAmount();
    }
    dialog->Update();
}

void CWynSafeBox::OpenSaveDialog() {
    OpenTransfer(save_, kSaveDepositDepth);
}

void CWynSafeBox::OpenTakeDialog() {
    OpenTransfer(take_, kTakeDepositDepth);
}

// Hidden dialogs can be skipped because OpenTransfer centres them whenever they are opened.
void CWynSafeBox::CenterChildren() {
    for (CQoStandDlg* dialog :
         {static_cast<CQoStandDlg*>(save_), static_cast<CQoStandDlg*>(take_)}) {
        if (dialog != nullptr && dialog->IsShown()) {
            CenterOnScreen(*dialog);
            dialog->Update();
        }
    }
}

void CWynSafeBox::OpenAdvertPage() {
    CGameWinApp* app = App();
    if (app == nullptr) {
        return;
    }
    const std::string url = app->GetAdvertPayUrl();
    if (!url.empty()) {
        app->OpenUrlViaHall(url, 1);
    }
}

int CWynSafeBox::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 0;
    }
    switch (event->code) {
        case SAFEBOX_CMD_OPEN_TAKE:
            OpenTakeDialog();
            break;
        case SAFEBOX_CMD_OPEN_SAVE:
            OpenSaveDialog();
            break;
        case SAFEBOX_CMD_CLOSE:
            // The box is only hidden, so its amount and transfer dialogs are still there when it
            // is shown again.
            Hide();
            Update();
            break;
        case SAFEBOX_CMD_REFRESH:
            QueryDeposit();
            break;
        case LUMAREX_EVENT_CLICK:
            OpenAdvertPage();
            break;
        default:
            break;
    }
    // Handled events also go on to the base class, and its result is returned.
    return CQoStandDlg::OnEvent(event);
}

}  // namespace Lumarex
