// The wait dialog: a small borderless box owned by the communication thread
// that shows a status text above an animated bar. Because its thread has its
// own message loop, it keeps painting and animating while the UI thread is
// blocked in a request or a sleep. It also receives the lobby's web-sign
// answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/WindowMessages.h"
#include "qoFrameNT/WaitBar.h"

class LobbyChannel;

// Sent by the dialog to itself with a new[] copy of the skin ini path.
inline constexpr uint32_t WM_COMMDLG_SETSKIN = 0x85B4;

// The dialog's client area in pixels and the places of its two controls.
inline constexpr int32_t kCommDlgWidth = 310;
inline constexpr int32_t kCommDlgHeight = 67;
inline constexpr plat::DisplayRect kCommDlgBarRect{8, 48, 304, 62};
inline constexpr plat::DisplayRect kCommDlgTextRect{26, 18, 287, 45};
// The face colour of a dialog without its skin picture.
inline constexpr uint32_t kDialogFaceColour = 0x00F0F0F0;
inline constexpr uint32_t kWaitBarTimer = 1;
inline constexpr uint32_t kWaitBarPeriodMs = 200;
inline constexpr uint32_t kAutoHideTimer = 100;

class CGameCommDlg {
public:
    CGameCommDlg(std::string skinIni, LobbyChannel* lobby);
    ~CGameCommDlg();
    CGameCommDlg(const CGameCommDlg&) = delete;
    CGameCommDlg& operator=(const CGameCommDlg&) = delete;

    // On the communication thread: the window (hidden), its skin and bar.
    bool Create();
    void Destroy();

    void ShowText(const std::string& text, uint32_t seconds);
    void Hide();
    bool IsShown() const { return shown_; }
    const std::string& Text() const { return text_; }
    plat::WindowHandle Window() const { return window_; }
    bool AutoHidePending() const { return autoHide_; }

    // Loads the background picture and the bar colours of a skin ini.
    void OnSetSkinFile(const std::string& path);
    // A record of the lobby for the dialog: the web-sign answer (kind 14).
    void OnCopyData(uint32_t kind, const std::vector<uint8_t>& record);
    C3DWaitBar& WaitBar() { return bar_; }

private:
    int64_t HandleMessage(uint32_t id, uint64_t wparam, int64_t lparam);
    void OnShowWindow(bool shown);
    void Paint();

    std::string skinIni_;
    LobbyChannel* lobby_;
    plat::WindowHandle window_ = 0;
    bool shown_ = false;
    bool autoHide_ = false;
    std::string text_;
    C3DWaitBar bar_;
    std::vector<uint8_t> frame_;
    // The skin's background, blue, green, red, alpha; empty when none.
    std::vector<uint8_t> background_;
    int32_t backgroundWidth_ = 0;
    int32_t backgroundHeight_ = 0;
};
