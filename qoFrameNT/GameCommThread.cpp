/*
 * Runs the wait dialog on its own thread and passes socket notifications on to the main window.
 * Start launches Run and waits until InitInstance has made the dialog and attached the lobby, or
 * has failed. The loop then dispatches window messages to the dialog and handles the messages
 * posted to the thread itself: new target, socket event, wait text, quit. Packets and texts travel
 * as raw pointers, so each handler either passes ownership on or frees them.
 */
#include "qoFrameNT/GameCommThread.h"

#include <memory>
#include <mutex>

#include "comm/Log.h"
#include "comm/PacketRecords.h"
#include "qoFrameNT/GameCommDlg.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/LobbyChannel.h"

namespace {

// Taken around each relay, and nowhere else.
std::mutex g_relayMutex;

}  // namespace

void FreeShowTextMessage(const plat::Message& message) {
    // A request to hide carries a zero here, and deleting null does nothing.
    delete[] reinterpret_cast<char*>(message.wparam);
}

CGameCommThread::CGameCommThread(std::string skinIni, LobbyChannel* lobby)
    : skinIni_(std::move(skinIni)), lobby_(lobby) {
    plat::SetDiscardHandler(WM_COMM_SHOW_TEXT, FreeShowTextMessage);
}

CGameCommThread::~CGameCommThread() {
    Stop(1000);
}

bool CGameCommThread::Start() {
    if (started_) {
        return true;
    }
    started_ = thread_.Start([this] { Run(); });
    if (!started_) {
        return false;
    }
    // The wait ends on success and on failure alike; only after it may this thread read dialog_
    // and the thread id.
    ready_.Wait();
    return dialog_ != nullptr;
}

bool CGameCommThread::Stop(uint32_t timeoutMs) {
    if (!started_) {
        return true;
    }
    plat::PostThreadMessage(threadId_.load(), WM_COMM_QUIT, 0, 0);
    if (!thread_.Join(timeoutMs)) {
        // Never killed: the loop ends at its next message; we stop waiting.
        WriteLogEntry(JORLOG_SITE(kLogInfo), "communication thread did not stop in %u ms",
                      timeoutMs);
        // started_ stays true, so a later Stop posts the quit message and waits again.
        return false;
    }
    started_ = false;
    return true;
}

bool CGameCommThread::InitInstance() {
    // The queue is made before the thread id is stored, because Stop posts to that id.
    plat::EnsureMessageQueue();
    threadId_ = plat::CurrentThreadId();
    dialog_ = std::make_unique<CGameCommDlg>(skinIni_, lobby_);
    if (!dialog_->Create()) {
        dialog_.reset();
        return false;
    }
    if (lobby_ != nullptr) {
        // The handler is in place before Attach, so a record that comes in right after attaching
        // finds the dialog.
        lobby_->SetDialogHandler([this](uint32_t kind, const std::vector<uint8_t>& record) {
            dialog_->OnCopyData(kind, record);
        });
        lobbyAttached_ = lobby_->Attach();
    }
    return true;
}

void CGameCommThread::Run() {
    const bool ok = InitInstance();
    // Set even after a failure, or Start would wait forever.
    ready_.Set();
    if (!ok) {
        return;
    }
    plat::Message message;
    for (;;) {
        plat::GetResult result = plat::GetMessage(message);
        if (result == plat::GetResult::kQuit) {
            break;
        }
        if (result != plat::GetResult::kMessage) {
            continue;
        }
        // Messages with a window belong to the dialog, such as its timers and paints; those
        // without one are for the thread.
        if (message.window != 0) {
            plat::DispatchMessage(message);
            continue;
        }
        if (message.id == WM_COMM_QUIT) {
            break;
        }
        switch (message.id) {
            case WM_COMM_SET_TARGET:
                OnSetTargetWnd(message.wparam);
                break;
            case WM_SOCKET_NOTIFY:
                OnSocketEvent(message.wparam, message.lparam);
                break;
            case WM_COMM_SHOW_TEXT:
                OnShowWaitText(message.wparam, message.lparam);
                break;
            default:
                break;
        }
    }
    // The dialog and its window go; messages still queued are freed by their
    // discard handlers when the thread's queue ends.
    dialog_->Destroy();
}

void CGameCommThread::OnSetTargetWnd(plat::WindowHandle window) {
    target_ = window;
    if (lobby_ != nullptr) {
        lobby_->SetMainWindow(window);
    }
}

void CGameCommThread::OnSocketEvent(uint64_t wparam, int64_t lparam) {
    auto* context = reinterpret_cast<_tagMSG_CONTEXT*>(wparam);
    auto* packet = reinterpret_cast<_tagMSG_PACKET*>(lparam);
    CGameWinApp* app = GetGameWinApp();
    std::unique_lock<std::mutex> lock(g_relayMutex, std::defer_lock);
    // The packet's id is read only when there is a packet. Without an application or a packet the
    // lock is taken as a precaution, and once taken it is held until the relay is done.
    if (app == nullptr || packet == nullptr || app->NeedsNotifyLock(packet->head.id) != 0) {
        lock.lock();
    }
    const plat::WindowHandle target = target_.load();
    // A posted pair belongs to the main window from here on; with no target or a failed post it is
    // freed here, so it has one owner in either case.
    if (target == 0 || !plat::PostMessage(target, WM_SOCKET_NOTIFY, wparam, lparam)) {
        FreeSocketNotify(context, packet);
    }
}

void CGameCommThread::OnShowWaitText(uint64_t wparam, int64_t lparam) {
    if (wparam == 0) {
        dialog_->Hide();
        return;
    }
    // ShowText keeps its own copy of the text, so the sender's buffer can go when this returns.
    // lparam holds the seconds until the box hides itself.
    std::unique_ptr<char[]> text(reinterpret_cast<char*>(wparam));
    dialog_->ShowText(text.get(), uint32_t(lparam));
}
