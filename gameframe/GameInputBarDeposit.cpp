// The input bar's safe-box part: the safe box, the fixed amounts, the key
// pad and the carried silver.
#include <climits>
#include <cstdio>
#include <string>

#include "comm/LittleEndian.h"
#include "gameframe/DepositDialogs.h"
#include "gameframe/GameInputBar.h"
#include "gameframe/WynSafeBox.h"
#include "platform/Ini.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/StatusText.h"
#include "widgets/NumKeyPad.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr size_t kQueryAnswerSize = 32;
constexpr size_t kCheckAnswerSize = 20;
constexpr uint32_t kNoPasswordCode = 60000;
constexpr size_t kFixTextLength = 31;

// A silver amount that fits the request's 32-bit word, else false.
bool FitsAmount(int64_t value, int32_t& amount) {
    // Callers pass a difference worked out in 64 bits, so one that would overflow 32 bits is
    // refused here instead of wrapping to a wrong amount. Zero and negative values are refused
    // too, and `amount` is then left as it was.
    if (value <= 0 || value > INT32_MAX) {
        return false;
    }
    amount = int32_t(value);
    return true;
}

}  // namespace

void CGameInputBar::ShowResult(const std::string& text) {
    if (CGameWinApp* app = GetGameWinApp()) {
        app->ShowConfirmBox(text, GameEvent(), GameEvent(), 10, 0x30, "qof打牌");
    }
}

int32_t CGameInputBar::CarriedSilver() {
    CGameWinApp* app = GetGameWinApp();
    const _tagUSER_DATA* own = app != nullptr ? app->FindUserRecord(app->GetUserID()) : nullptr;
    // Without a user record the player counts as carrying 0, so a positive target then leads to a
    // take of the full amount.
    return own != nullptr ? own->silver() : 0;
}

void CGameInputBar::RefreshShownSafeBox() {
    // A hidden box needs no query, since OpenSafeBox asks for the amounts before it shows the box.
    if (safeBox_ != nullptr && safeBox_->IsShown()) {
        safeBox_->QueryDeposit();
    }
}

void CGameInputBar::OpenSafeBox() {
    CGameWinApp* app = GetGameWinApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (connect == nullptr) {
        return;
    }
    // The query comes before the box is made or changed, so a failed one leaves an existing box as
    // it was.
    uint8_t answer[kQueryAnswerSize] = {};
    std::string text;
    bool ok = false;
    {
        // The inner block ends the status text's life before a result board or the box comes up.
        // The other requests here do the same.
        CStatusText status(*app, "正在打开保险箱，请稍等......");
        ok = connect->QueryDeposit(text, answer);
    }
    if (!ok) {
        ShowResult("保险箱打开失败。");
        return;
    }
    // Both amounts are little-endian words in the answer, at offsets 4 and 8.
    const int32_t amount = ReadI32Le(answer + 4);
    const int32_t second = ReadI32Le(answer + 8);
    if (safeBox_ == nullptr) {
        auto* box = new CWynSafeBox();
        AddObject(box);
        if (!box->IsAttached()) {
            delete box;
            return;
        }
        box->Open(amount, second);
        PlaceZ(*box, kSafeBoxDepth);
        box->EnableDrag(true);
        safeBox_ = box;
    } else if (amount != safeBox_->GetDeposit()) {
        // An existing box is drawn again only when the amount has changed; the second value is set
        // below in both cases.
        safeBox_->SetDeposit(amount);
        safeBox_->DrawContent();
    }
    safeBox_->SetSecondValue(second);
    // The box can be dragged, so each opening puts it back in the centre.
    CenterOnScreen(*safeBox_);
    safeBox_->Show();
    safeBox_->Update();
    PlaySound("snd_msg", 1, nullptr);
}

void CGameInputBar::ShowSetDeposit() {
    if (setDeposit_ == nullptr) {
        auto* dialog = new CSetDeposit();
        AddObject(dialog);
        if (!dialog->IsAttached()) {
            delete dialog;
            return;
        }
        dialog->Open();
        PlaceZ(*dialog, kSetDepositDepth);
        dialog->EnableDrag(true);
        setDeposit_ = dialog;
    }
    // Set at each showing, so the dialog starts from the bar's present amounts and not from what
    // was last left in it.
    setDeposit_->SetValues(fixDeposits_);
    CenterOnScreen(*setDeposit_);
    setDeposit_->Show();
    setDeposit_->Update();
}

void CGameInputBar::ShowNumKeyPad(bool show, int32_t serverValue, int32_t mode) {
    // The pad is made even when it is only to be hidden.
    if (keyPad_ == nullptr) {
        auto* pad = new CNumKeyPad();
        AddObject(pad);
        if (!pad->IsAttached()) {
            delete pad;
            return;
        }
        pad->Open(serverValue);
        PlaceZ(*pad, kKeyPadDepth);
        pad->EnableDrag(true);
        // Hidden at once, so that a new pad also goes through the first-showing steps below: input
        // cleared, centred, shown.
        pad->Hide();
        keyPad_ = pad;
    }
    if (!show) {
        keyPad_->Close();
        return;
    }
    // The newest check's value is the one the server will ask for, even when
    // the pad is already open.
    keyPad_->SetServerValue(serverValue);
    keyPad_->SetMode(mode);
    // A pad already open keeps its place and the digits typed so far.
    if (!keyPad_->IsShown()) {
        keyPad_->ClearInput();
        CenterOnScreen(*keyPad_);
        keyPad_->Show();
    }
    keyPad_->Update();
}

int32_t CGameInputBar::GetPasswordNumber() {
    return keyPad_ != nullptr ? keyPad_->GetPasswordNumber() : 0;
}

void CGameInputBar::LoadFixDeposits() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    const std::string file = app->GetUserDataFile();
    std::array<std::string, 6> texts;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string key = "Fix" + std::to_string(i);
        texts[i] = plat::IniReadText("FIXDEPOSIT", key, "", file).substr(0, kFixTextLength);
    }
    // The last amount alone decides. If Fix5 is empty all six defaults are used, even when Fix0 to
    // Fix4 have text; if it is filled, each text is read as it stands. Only the array changes
    // here, and the menu's captions follow with ShowFixDeposits.
    if (texts[5].empty()) {
        fixDeposits_ = kDefaultFixDeposits;
        return;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        fixDeposits_[i] = ReadAmountText(texts[i]);
    }
}

void CGameInputBar::SetCarriedSilver(int32_t amount) {
    CGameWinApp* app = GetGameWinApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (connect == nullptr) {
        return;
    }
    // `amount` is what the player should carry afterwards, not what is moved. Carrying 700 with
    // 500 wanted saves 200; carrying 300 with 500 wanted takes 200.
    const int32_t now = CarriedSilver();
    if (amount == now) {
        ShowResult("当前银子等于设定值。");
        return;
    }
    std::string text;
    if (amount < now) {
        int32_t stored = 0;
        // The difference is above zero here, so this fails only when it exceeds INT32_MAX, which
        // takes a negative `amount`.
        if (!FitsAmount(int64_t(now) - amount, stored)) {
            connect->GetDepositErrorText(text, 0);
            ShowResult(text);
            return;
        }
        uint32_t code = 0;
        bool ok = false;
        {
            CStatusText status(*app, "正在存银子，请您稍候......");
            ok = connect->SaveDeposit(text, stored, code);
        }
        // On failure `text` keeps what the request put there, and that is shown instead. The
        // silver named on success is the wanted amount, not one read back from the user record.
        if (ok) {
            char line[256];
            std::snprintf(line, sizeof line,
                          "设定成功。\r\n\r\n(已经存入保险箱 %d 两，%s当前有银子 %d 两)", stored,
                          app->GetGameName().c_str(), amount);
            text = line;
        }
        ShowResult(text);
        RefreshShownSafeBox();
        return;
    }
    uint8_t answer[kCheckAnswerSize] = {};
    uint32_t code = 0;
    bool protectedBox = false;
    {
        CStatusText status(*app, "正在查询保护密码，请稍等......");
        protectedBox = connect->SendRequest200043(text, answer, code);
    }
    if (protectedBox) {
        // The take waits for the key pad's number (event 80000021).
        pendingAmount_ = amount;
        // The request's answer holds the server value at offset 4. The pad's
        // kInputBarPasswordReady event later brings pendingAmount_ and the number to
        // TakeFromSafeBox.
        ShowNumKeyPad(true, ReadI32Le(answer + 4), kKeyPadForInputBar);
        return;
    }
    // Only a safe box without a protection password is taken from at once;
    // any other failure of the check is shown and nothing is taken.
    if (code != kNoPasswordCode) {
        ShowResult(text);
        return;
    }
    TakeFromSafeBox(amount, 0);
}

void CGameInputBar::TakeFromSafeBox(int32_t amount, int32_t passwordNumber) {
    CGameWinApp* app = GetGameWinApp();
    CGameConnect* connect = app != nullptr ? app->GetGameConnect() : nullptr;
    if (connect == nullptr) {
        return;
    }
    // The index is checked before use; if it is out of range the amount stays 0 and nothing is
    // taken.
    if (amount == 0 && selectedFix_ >= 0 && size_t(selectedFix_) < fixDeposits_.size()) {
        amount = fixDeposits_[size_t(selectedFix_)];
    }
    // Read again, because the silver may have changed while the key pad was open. With 500 wanted
    // and 300 carried at the check but 350 now, 150 is taken.
    const int32_t now = CarriedSilver();
    int32_t taken = 0;
    if (!FitsAmount(int64_t(amount) - now, taken)) {
        return;  // the carried silver reaches the amount already
    }
    std::string text;
    bool ok = false;
    {
        CStatusText status(*app, "正在取银子，请您稍等......");
        ok = connect->TakeDeposit(text, taken, passwordNumber);
    }
    if (ok) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "设定成功。\r\n\r\n(已经从保险箱中取出 %d 两，%s当前有银子 %d 两)", taken,
                      app->GetGameName().c_str(), amount);
        text = line;
    }
    ShowResult(text);
    // Done after a failure as well, so an open box shows what the server holds.
    RefreshShownSafeBox();
}

}  // namespace Lumarex
