// The bottom bar of the system area ("InputBar"): a row of up to 20 system
// buttons, the chat edit box with its quick-phrase and send buttons
// (GameInputBarChat.cpp), and everything the client offers around the safe
// box: the safe box itself, the dialog of the six fixed amounts, the
// password key pad, and setting the silver the player carries to an amount
// (from the quick amounts, or from the board of a start the room's silver
// limits refused). Dialogs and menus are made on first use, then only shown
// and hidden. UI thread only; the requests block it while they wait.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <string>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "gameframe/SystemBars.h"

namespace Lumarex {

class CNumKeyPad;
class CQoInputBox;
class CQoPopMenu;
class CQoStandButton;
class CSetDeposit;
class CWynPopMenu;
class CWynSafeBox;

// The system area's safe-box button, which the quick-deposit menu locks.
inline constexpr const char* kSafeBoxButtonName = "系统栏划银按钮";

// Events the bar handles.
enum : uint32_t {
    kInputBarPasswordReady = 80000021,  // the key pad's password number is ready
    kInputBarOpenSafeBox = 80000079,
    kInputBarShowSetDeposit = 80000080,
    kInputBarFixedAmount = 80000081,  // data: the fixed amount's index 0-5
    kInputBarCarrySilver = 80000082,  // data: the silver to carry
    kInputBarMenuFocusLost = 80010000,
    kInputBarSubmitted = 80000076,  // the edit box's Enter; data: its text (new[])
};

// How many system buttons the bar's row holds.
inline constexpr size_t kSystemButtonPlaces = 20;

// The quick amounts when the user's file has none.
inline constexpr std::array<int32_t, 6> kDefaultFixDeposits{100, 200, 500, 1000, 10000, 30000};

class CGameInputBar : public CLumarexGui, public SystemBar, public SystemInputBar {
public:
    CGameInputBar() = default;

    // Names it, makes its body from "SystemInputBar", the edit box with its
    // background, the quick-phrase and send buttons.
    int OnAdded() override;
    int OnEvent(GameEvent* event) override;
    // The system buttons in a row along the top, the edit box and its
    // buttons below, the body at the bar's width; the shown safe-box
    // dialogs are centred again.
    void LayoutBar() override;

    // Takes the next of the 20 places of the row; false when all are taken.
    virtual bool AddSystemButton(CQoStandButton* button);
    // Chat (SystemInputBar): marked-up text appended to the edit box, the
    // box emptied, Enter pressed in it (its text goes to the system area),
    // the phrase menu filled and opened above the quick-chat button.
    void InsertText(const std::string& text) override;
    void ClearInput() override;
    bool IsInputEmpty() override;
    void SubmitInput() override;
    void AddQuickPhrase(const std::string& text) override;
    void ToggleQuickPhraseMenu() override;

    // The menu of the six fixed amounts, "快速设银" and "保 险 箱".
    virtual void CreateQuickDepositMenu(int32_t itemWidth, int32_t itemHeight);
    // Shows the menu above the input bar (the safe-box button locked), or
    // hides it; a second showing hides it again.
    virtual void ToggleQuickDeposit(bool show);
    // The amounts on the menu's items; they are disabled where the safe box
    // may not be used.
    virtual void ShowFixDeposits();

    // 200040, then the safe box, made on first use, shows the amounts.
    virtual void OpenSafeBox();
    virtual void ShowSetDeposit();
    // Shows (or with show 0 hides) the key pad; a new server value and
    // mode replace those of a pad already shown.
    virtual void ShowNumKeyPad(bool show, int32_t serverValue, int32_t mode);
    // Takes what the carried silver lacks of `amount` (0: the selected
    // fixed amount) out of the safe box.
    virtual void TakeFromSafeBox(int32_t amount, int32_t passwordNumber);
    // The key pad's last password number; 0 without a key pad.
    virtual int32_t GetPasswordNumber();
    virtual void LoadFixDeposits();
    // Saves the silver above `amount`, or asks the password check and takes
    // what is missing; the same amount only says so.
    virtual void SetCarriedSilver(int32_t amount);

    const std::array<int32_t, 6>& GetFixDeposits() const { return fixDeposits_; }
    int32_t GetPendingAmount() const { return pendingAmount_; }
    int32_t GetSelectedFixIndex() const { return selectedFix_; }
    CWynSafeBox* GetSafeBox() { return safeBox_; }
    CSetDeposit* GetSetDeposit() { return setDeposit_; }
    CNumKeyPad* GetNumKeyPad() { return keyPad_; }
    CWynPopMenu* GetQuickDepositMenu() { return quickMenu_; }
    CQoInputBox* GetEditBox() { return editBox_; }
    PlaneObject* GetEditBack() { return editBack_; }
    CQoStandButton* GetQuickChatButton() { return quickChatButton_; }
    CQoStandButton* GetSendButton() { return sendButton_; }
    CQoPopMenu* GetPhraseMenu() { return phraseMenu_; }
    CQoStandButton* GetSystemButton(size_t place) {
        return place < systemButtons_.size() ? systemButtons_[place] : nullptr;
    }

protected:
    // The board every result shows: 10 seconds, OK, the face "qof打牌".
    void ShowResult(const std::string& text);
    // The own player's carried silver.
    int32_t CarriedSilver();
    void RefreshShownSafeBox();
    void HideQuickDeposit();

private:
    // The chat half (GameInputBarChat.cpp).
    void CreateChatParts();
    void LayoutChatParts();
    // The edit box's line: the bar owns the text and frees it once the
    // system area has sent it.
    void OnSubmitted(char* text);

    PlaneObject* body_ = nullptr;
    PlaneObject* editBack_ = nullptr;
    CQoInputBox* editBox_ = nullptr;
    CQoStandButton* quickChatButton_ = nullptr;
    CQoStandButton* sendButton_ = nullptr;
    CQoPopMenu* phraseMenu_ = nullptr;
    // The menu items' data point into it, so it only grows.
    std::list<std::string> phrases_;
    std::array<CQoStandButton*, kSystemButtonPlaces> systemButtons_{};
    CWynSafeBox* safeBox_ = nullptr;
    CSetDeposit* setDeposit_ = nullptr;
    CNumKeyPad* keyPad_ = nullptr;
    CWynPopMenu* quickMenu_ = nullptr;
    std::array<int32_t, 6> fixDeposits_ = kDefaultFixDeposits;
    int32_t selectedFix_ = 0;
    int32_t pendingAmount_ = 0;
};

}  // namespace Lumarex
