// The transfer dialogs of the safe box: save ("SaveDepositDlg", 200042)
// moves silver from the game into the safe box, take ("TakeDepositDlg",
// the password check 200043, then 200041) the other way, with the key pad
// when the server asks for the protection password; and the quick-set
// dialog ("SetDepositDlg") of the six fixed amounts the input bar's menu
// offers. Each is made once, then only hidden and shown again with its
// amount box as it was left. The transfer dialogs remember the newest six
// amounts that went through in the game ini ([DEPOSIT] Save, Take).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/PlaneObject.h"
#include "widgets/AmountField.h"
#include "widgets/QoStandDlg.h"

class CGameWinApp;

namespace Lumarex {

inline constexpr size_t kRememberedAmounts = 6;
inline constexpr int32_t kAmountMaxLength = 8;

// The numbers of a "n|n|...|" value, the zeros and non-numbers left out
// (at most 100 fields are read).
std::vector<int32_t> SplitRememberedAmounts(const std::string& value);
std::string JoinRememberedAmounts(const std::vector<int32_t>& amounts);

// What the save and take dialogs share: the content, the amount box with
// its remembered amounts, the two buttons and the close button.
class CDepositTransfer : public CQoStandDlg {
public:
    // Names it, keeps the game name and builds it (260 x 190).
    virtual void Open(const std::string& gameName);
    virtual void BuildContent();
    virtual void DrawText() = 0;
    virtual void CreateAmountBox();
    virtual void CreateButtons();
    virtual void Close();
    int OnEvent(GameEvent* event) override;

    // The ini's list, the newest six kept.
    void LoadQuickAmounts();
    void FillAmountBox();
    // After a transfer of an amount not yet listed: the oldest goes when six
    // are listed, the amount joins the list and the box, the ini is written.
    void RememberAmount(int32_t amount);

    const std::vector<int32_t>& GetRememberedAmounts() const { return amounts_; }
    AmountField* GetAmountBox() { return amountBox_; }
    // The box's text as an amount.
    int32_t ReadAmount();
    PlaneObject* GetContentPlane() { return content_; }
    int32_t GetAmount() const { return amount_; }

protected:
    virtual const char* ObjectName() const = 0;
    virtual const char* Title() const = 0;
    virtual const char* IniKey() const = 0;
    virtual uint32_t OkCode() const = 0;
    virtual uint32_t CancelCode() const = 0;
    // Where the amount box is centred, on the content plane.
    virtual void AmountBoxCentre(int32_t width, int32_t height, int32_t& x, int32_t& y) const = 0;
    // The amount box: a combobox of the remembered amounts.
    virtual AmountField* MakeAmountBox(double x, double y);
    // "请输入银子数额。" when the box holds no positive amount.
    bool TakeAmount();
    // The board every result shows; its OK sends `okCode` to this dialog.
    void ShowBoard(const std::string& text, uint32_t okCode, uint32_t style);
    void RefreshSafeBox();
    void DrawLabel(int32_t x, int32_t y, const char* text);
    void DrawGameName(int32_t x, int32_t y, int32_t size);
    void DrawRule(int32_t y);

    std::string gameName_;
    int32_t amount_ = 0;

private:
    std::vector<int32_t> amounts_;
    AmountField* amountBox_ = nullptr;
    PlaneObject* content_ = nullptr;
};

class CSaveDeposit : public CDepositTransfer {
public:
    void DrawText() override;
    virtual void OnConfirm();
    virtual void DoSave();
    int OnEvent(GameEvent* event) override;

protected:
    const char* ObjectName() const override { return "SaveDepositDlg"; }
    const char* Title() const override { return "存入保险箱"; }
    const char* IniKey() const override { return "Save"; }
    uint32_t OkCode() const override;
    uint32_t CancelCode() const override;
    void AmountBoxCentre(int32_t width, int32_t height, int32_t& x, int32_t& y) const override;
};

class CTakeDeposit : public CDepositTransfer {
public:
    void DrawText() override;
    // The password check first: a protected safe box asks the key pad,
    // an unprotected one (60000) takes at once; any other answer is shown
    // and nothing is taken.
    virtual void CheckPassword();
    virtual void DoTake();
    int OnEvent(GameEvent* event) override;

protected:
    const char* ObjectName() const override { return "TakeDepositDlg"; }
    const char* Title() const override { return "划拨到游戏"; }
    const char* IniKey() const override { return "Take"; }
    uint32_t OkCode() const override;
    uint32_t CancelCode() const override;
    void AmountBoxCentre(int32_t width, int32_t height, int32_t& x, int32_t& y) const override;
};

// The six fixed amounts ([FIXDEPOSIT] Fix0-Fix5 of the user's data file).
class CSetDeposit : public CQoStandDlg {
public:
    virtual void Open();
    virtual void BuildContent();
    virtual void DrawText();
    virtual void CreateAmountBoxes();
    virtual void CreateButtons();
    virtual void SaveValues();
    virtual void Close();
    int OnEvent(GameEvent* event) override;

    // Stores the amounts and shows each in its box.
    void SetValues(const std::array<int32_t, 6>& amounts);
    const std::array<int32_t, 6>& GetValues() const { return values_; }
    AmountField* GetAmountBox(size_t index) { return index < 6 ? boxes_[index] : nullptr; }

protected:
    // A framed input box of the quick amounts.
    virtual AmountField* MakeAmountBox(double x, double y);

private:
    std::array<int32_t, 6> values_{};
    std::array<AmountField*, 6> boxes_{};
    PlaneObject* content_ = nullptr;
};

}  // namespace Lumarex
