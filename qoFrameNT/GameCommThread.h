// The communication thread: a second thread with a message loop of its own.
// It owns the wait dialog, relays the game connection's socket packets to the
// main window (so they keep their order and the socket thread never touches a
// window), reads the lobby channel and answers its web signs.
//
// The UI thread talks to it only by posted thread messages and heap blocks
// the receiver frees. It stops when told (WM_COMM_QUIT): the loop ends, the
// dialog goes, and the thread returns.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/MessageQueue.h"
#include "platform/Sync.h"
#include "platform/Thread.h"

class CGameCommDlg;
class LobbyChannel;

inline constexpr uint32_t WM_COMM_SET_TARGET = 0x854D;  // wparam the target window
inline constexpr uint32_t WM_COMM_QUIT = 0x854E;
// wparam a new[] text (the receiver frees it) or 0 to hide; lparam seconds
// until the box hides (0: it stays).
inline constexpr uint32_t WM_COMM_SHOW_TEXT = 0x8550;

// Frees the text of a WM_COMM_SHOW_TEXT that could not be delivered.
void FreeShowTextMessage(const plat::Message& message);

class CGameCommThread {
public:
    CGameCommThread(std::string skinIni, LobbyChannel* lobby);
    ~CGameCommThread();
    CGameCommThread(const CGameCommThread&) = delete;
    CGameCommThread& operator=(const CGameCommThread&) = delete;

    // Starts the thread and waits until its loop is ready; false when the
    // thread or its dialog could not be made.
    bool Start();
    // Posts WM_COMM_QUIT and waits up to `timeoutMs` for the thread to end.
    bool Stop(uint32_t timeoutMs);
    uint32_t ThreadId() const { return threadId_.load(); }
    // The dialog, for the thread itself and for tests that read it while the
    // thread is quiet.
    CGameCommDlg* Dialog() const { return dialog_.get(); }
    plat::WindowHandle Target() const { return target_.load(); }
    bool LobbyAttached() const { return lobbyAttached_.load(); }

private:
    void Run();
    bool InitInstance();
    void OnSetTargetWnd(plat::WindowHandle window);
    void OnSocketEvent(uint64_t wparam, int64_t lparam);
    void OnShowWaitText(uint64_t wparam, int64_t lparam);

    std::string skinIni_;
    LobbyChannel* lobby_;
    std::unique_ptr<CGameCommDlg> dialog_;
    std::atomic<plat::WindowHandle> target_{0};
    std::atomic<uint32_t> threadId_{0};
    std::atomic<bool> lobbyAttached_{false};
    plat::Event ready_{true, false};
    bool started_ = false;
    plat::Thread thread_;
};
