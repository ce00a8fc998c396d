// The client's one top-level window: the host of the table screen and the
// receiving end of the server's notifications, of the lobby's records and
// of the worker threads' results. It runs the window timers (the lobby
// watchdog, the notice download, the delayed close, the network
// statistics), decides whether the user may close it, and reacts to a lost
// connection.
#pragma once

#include <cstdint>
#include <string>

#include "engine/LumarexWnd.h"
#include "platform/Display.h"
#include "qoFrameNT/FrameDialogBar.h"

class FrameRootObject;
class GameFrameHooks;
struct HallCopyData;
struct _tagUSER_DATA;

inline constexpr uint32_t WM_GAME_INIT_DONE = 0x85B1;
inline constexpr uint32_t WM_FRAME_FORWARD = 0x85B5;
inline constexpr uint32_t WM_NOTICE_DOWNLOADED = 0x8617;  // wparam a NoticeJob
inline constexpr uint32_t WM_WEB_PAGE_OPENED = 0x8618;    // wparam a WebPageJob

inline constexpr uint64_t kNoticeTimer = 2;
inline constexpr uint64_t kDelayedCloseTimer = 3;
inline constexpr uint64_t kPulseTimer = 5;
inline constexpr uint32_t kDelayedCloseMs = 3000;
inline constexpr uint32_t kForceQuitWaitMs = 30000;

// One notice download: the worker thread owns it until it posts it to the
// window (WM_NOTICE_DOWNLOADED), whose handler frees it; a job whose window
// has gone is freed by the message queue's discard handler.
struct NoticeJob {
    plat::WindowHandle window = 0;
    std::string host;
    std::string remotePath;
    std::string localPath;
    bool done = false;
};
void NoticeDownloadThreadProc(NoticeJob* job);

class CGameFrameWnd : public Lumarex::CLumarexWnd {
public:
    CGameFrameWnd();
    ~CGameFrameWnd() override;

    // Creates the window over `client`, runs OnCreate and starts the lobby
    // watchdog; false when either fails (the window is gone again).
    bool CreateFrameWindow(const std::string& title, const plat::DisplayRect& client);
    // Once the native window exists: 0 to go on, -1 to fail the creation.
    virtual int OnCreate() { return 0; }
    // The bar along the window's top; the framework's window has none.
    virtual const FrameDialogBar* GetDialogBar() const { return nullptr; }
    // Starts the engine with the root object (the object module owns it).
    bool StartFrameEngine(FrameRootObject* root);
    // The root object as the table screen; null before the engine runs and
    // once the window has gone.
    GameFrameHooks* GetFrameHooks() const { return frameHooks_; }
    bool IsWindowAlive() const { return GetSafeHwnd() != 0 && plat::IsWindow(GetSafeHwnd()); }
    void SetWindowText(const std::string& title);

    virtual void SetPulseTimer(int32_t seconds);
    virtual void StartDefaultPulse();
    virtual void OnFrameHook() {}
    virtual void OnServerDisconnected();
    // A player left (record of 16 bytes or more, chair at byte 12).
    virtual void OnPlayerExit(const uint8_t* record, size_t length);

    void StartNoticeDownload();
    void ShowNoticeText(const std::string& text);

    // Handlers of the lobby's records (deciphered).
    virtual void OnGameInitData(const uint8_t* data, size_t length);
    virtual void OnMatchInitData(const uint8_t* data, size_t length);
    virtual void OnHallPlayerRecord(const uint8_t* data, size_t length);
    virtual void OnHallPlayerLeft(const uint8_t* data, size_t length);
    virtual void OnHallShowPlayer(const uint8_t* data, size_t length);

    // Cleared by the server's closing notice: the delayed close and the
    // lobby's player-left record then do nothing.
    void SetAutoClose(bool on) { autoClose_ = on; }
    bool GetAutoClose() const { return autoClose_; }
    uint32_t LastNotifyTime() const { return lastNotifyTime_; }
    // The table screen has left the table (the leave request went out and
    // the lobby was told): the next close lets the window go without asking.
    void SetTableLeft() { tableLeft_ = true; }
    bool IsTimerRunning(uint64_t timer) const;

protected:
    int64_t WindowProc(uint32_t id, uint64_t wparam, int64_t lparam) override;
    void OnDestroy() override;
    void OnTimer(uint64_t timer);
    // The close rules: the window goes only when they let it.
    void OnClose() override;
    // True when the window may close.
    virtual bool CloseRulesAllow();
    void OnSocketNotify(uint64_t wparam, int64_t lparam);
    int64_t OnCopyData(uint64_t sender, int64_t record) override;
    void OnHallRecord(const HallCopyData& record);
    void OnGameInitDone();
    void OnNoticeDownloaded(NoticeJob* job);
    void OnWebPageOpened(uint64_t wparam);

private:
    // A failed start data closes the window after its text has been seen.
    void FailStartData(const char* text);

    GameFrameHooks* frameHooks_ = nullptr;
    bool timers_[6] = {};
    uint32_t lastNotifyTime_ = 0;
    bool autoClose_ = true;
    bool tableLeft_ = false;
};
