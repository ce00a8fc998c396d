// The safe box ("SafeBoxDlg", "保险箱"): the silver the user keeps outside
// the games, with the buttons that open the two transfer dialogs. Made by
// the input bar after a successful query (200040), then only shown and
// hidden; it makes the transfer dialogs on first use.
#pragma once

#include <cstdint>

#include "engine/BITObject.h"
#include "engine/PlaneObject.h"
#include "widgets/QoStandButton.h"
#include "widgets/QoStandDlg.h"

namespace Lumarex {

class CSaveDeposit;
class CTakeDeposit;

// Events of the safe-box dialogs, each sent to the dialog itself by its
// buttons and boards unless said otherwise.
enum : uint32_t {
    SAFEBOX_CMD_OPEN_TAKE = 80000002,
    SAFEBOX_CMD_OPEN_SAVE = 80000003,
    SAFEBOX_CMD_CLOSE = 80000004,
    SAFEBOX_CMD_REFRESH = 80000005,
    SAFEBOX_CMD_DONE = 80000006,  // a transfer's success board: closes the safe box
    SAFEBOX_CMD_SAVE_OK = 80000007,
    SAFEBOX_CMD_SAVE_CANCEL = 80000008,
    SAFEBOX_CMD_SAVE_CONFIRMED = 80000009,
    SAFEBOX_CMD_TAKE_OK = 80000010,
    SAFEBOX_CMD_TAKE_CANCEL = 80000011,
    SAFEBOX_CMD_SET_OK = 80000019,
    SAFEBOX_CMD_SET_CANCEL = 80000020,
};

inline constexpr const char* kSafeBoxName = "SafeBoxDlg";
// Depths of the safe-box dialogs.
inline constexpr double kSafeBoxDepth = 89900;
inline constexpr double kTakeDepositDepth = 89960;
inline constexpr double kSaveDepositDepth = 89970;
inline constexpr double kKeyPadDepth = 89980;
inline constexpr double kSetDepositDepth = 89990;

// What every safe-box dialog shares: the skin, the close button in the
// top-right corner, a picture button with its caption and sounds, and
// centring on the screen.
void CenterOnScreen(CClassSenior& dialog);
CQoStandButton* AddDialogButton(CQoStandDlg& dialog, const char* picture, const char* caption,
                                uint32_t code);
CQoStandButton* AddCloseButton(CQoStandDlg& dialog, uint32_t code);

class CWynSafeBox : public CQoStandDlg {
public:
    CWynSafeBox() = default;

    // Names it, keeps an amount of 0 or more and builds it (366 x 235).
    virtual void Open(int32_t amount, int32_t second);
    virtual void BuildContent();
    virtual void DrawContent();
    virtual void LayoutButtons();
    virtual void OpenSaveDialog();
    virtual void OpenTakeDialog();
    int OnEvent(GameEvent* event) override;

    // 200040: the amount at byte 4 of the answer, redrawn when it changed;
    // a failure shows "保险箱打开失败。".
    void QueryDeposit();
    int32_t GetDeposit() const { return deposit_; }
    // Keeps a value of 0 or more; the caller redraws with DrawContent.
    void SetDeposit(int32_t amount);
    void SetSecondValue(int32_t value) { second_ = value; }
    // Each transfer dialog that exists and is shown, centred again.
    void CenterChildren();

    CQoStandButton* GetTakeButton() { return takeButton_; }
    CQoStandButton* GetSaveButton() { return saveButton_; }
    CSaveDeposit* GetSaveDialog() { return save_; }
    CTakeDeposit* GetTakeDialog() { return take_; }

private:
    template <class Dialog>
    void OpenTransfer(Dialog*& dialog, double depth);
    void OpenAdvertPage();

    int32_t deposit_ = 0;
    int32_t second_ = 0;
    PlaneObject* content_ = nullptr;
    PlaneObject* advert_ = nullptr;
    PlaneObject* note_ = nullptr;
    CQoStandButton* takeButton_ = nullptr;
    CQoStandButton* saveButton_ = nullptr;
    CQoStandButton* closeButton_ = nullptr;
    CSaveDeposit* save_ = nullptr;
    CTakeDeposit* take_ = nullptr;
};

}  // namespace Lumarex
