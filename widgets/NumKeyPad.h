// The protection-password key pad ("NumKeyPadDlg", "请输入保护密码"): ten
// digit keys whose digits change places at every showing, a backspace and
// a confirm key, and a display of one "*" per typed digit. The typed
// password never leaves the pad: Confirm turns it and the password check's
// server value into the password number (PasswordNumber), wipes the typed
// digits and tells the receiver of its mode by name: 0 the take dialog
// ("TakeDepositDlg", event 80000012), 1 the input bar ("InputBar", event
// 80000021). The owner creates it once, then shows and hides it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/GameEvent.h"
#include "engine/PlaneObject.h"
#include "widgets/QoStandButton.h"
#include "widgets/QoStandDlg.h"

namespace Lumarex {

// What the pad's own buttons send it.
enum : uint32_t {
    SAFEBOX_CMD_KEY_CONFIRM = 80000015,
    SAFEBOX_CMD_KEY_CLOSE = 80000016,
    SAFEBOX_CMD_KEY_DIGIT = 80000017,  // data: the key place 0-9
    SAFEBOX_CMD_KEY_BACK = 80000018,
};
// What it tells the receiver of its mode.
enum : uint32_t {
    SAFEBOX_CMD_PASSWORD_READY = 80000012,     // to "TakeDepositDlg"
    SAFEBOX_CMD_INPUTBAR_PASSWORD = 80000021,  // to "InputBar"
};
enum : int32_t { kKeyPadForTakeDialog = 0, kKeyPadForInputBar = 1 };

inline constexpr const char* kNumKeyPadName = "NumKeyPadDlg";
inline constexpr int32_t kKeyPadPlaces = 12;  // 0-9 digits, 10 backspace, 11 confirm
inline constexpr int32_t kKeyPadBackspace = 10;
inline constexpr int32_t kKeyPadConfirm = 11;

class CNumKeyPad : public CQoStandDlg {
public:
    CNumKeyPad() = default;
    ~CNumKeyPad() override;
    CNumKeyPad(const CNumKeyPad&) = delete;
    CNumKeyPad& operator=(const CNumKeyPad&) = delete;

    // Names it, keeps the server value and builds the dialog (190 x 180 on
    // "系统信息框模板") with its display and keys.
    virtual void Open(int32_t serverValue);
    virtual void CreateInput();
    virtual void CreateKeys();
    virtual void Confirm();
    // Hides it (the typed digits are wiped).
    virtual void Close();
    virtual void PressDigit(int32_t place);
    virtual void Backspace();
    virtual void ClearInput();
    // A new arrangement of the digits from a generator seeded with the
    // seconds of the clock; nothing while a key is missing.
    virtual void ShuffleDigits();

    void Show() override;
    int OnEvent(GameEvent* event) override;

    void SetMode(int32_t mode) { mode_ = mode; }
    void SetServerValue(int32_t value) { serverValue_ = value; }
    void RefreshDisplay();
    void RelabelKeys();

    int32_t GetMode() const { return mode_; }
    int32_t GetServerValue() const { return serverValue_; }
    int32_t GetPasswordNumber() const { return passwordNumber_; }
    size_t GetTypedLength() const { return typedLength_; }
    // The digit shown on each digit place.
    const std::array<int32_t, 10>& GetDigits() const { return digits_; }
    CQoStandButton* GetKey(int32_t place) {
        return place >= 0 && place < kKeyPadPlaces ? keys_[size_t(place)] : nullptr;
    }
    PlaneObject* GetDisplay() { return display_; }

protected:
    // The seed of a showing's shuffle: the clock's seconds.
    virtual uint32_t ShuffleSeed();
    // The board of a password that is too short or too long.
    virtual void ShowNotice(const std::string& text);

private:
    void WipeTyped();

    int32_t mode_ = kKeyPadForTakeDialog;
    int32_t serverValue_ = 0;
    int32_t passwordNumber_ = 0;
    std::array<int32_t, 10> digits_{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::array<char, 17> typed_{};
    size_t typedLength_ = 0;
    std::array<CQoStandButton*, kKeyPadPlaces> keys_{};
    PlaneObject* display_ = nullptr;
};

}  // namespace Lumarex
