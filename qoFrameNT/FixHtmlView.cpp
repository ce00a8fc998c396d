/*
 * Checks page navigations against an allow-list of hosts and carries a caught link from the
 * browser's event to a later message. The view calls OnNavigation, which converts the address to
 * GBK and asks OnBeforeNavigate2; with the check on, IsUrlAllowed reads the list file and decides.
 * Links travel apart from this: PostHrefAction queues one, and the control's WindowProc hands it
 * to OnHrefAction. Create must come before the control can receive links, and Destroy ends page
 * and window together.
 */
#include "qoFrameNT/FixHtmlView.h"

#include <algorithm>
#include <cctype>

#include "platform/TextCodec.h"
#include "platform/UrlParts.h"
#include "qoFrameNT/AHref.h"
#include "qoFrameNT/AllowListFile.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

bool Listed(const std::vector<std::string>& list, const std::string& host) {
    return std::find(list.begin(), list.end(), host) != list.end();
}

// Takes over the ownership that OnHrefAction would have had, for a message that is never
// dispatched.
void FreeHrefActionMessage(const plat::Message& message) {
    delete reinterpret_cast<CAHREF*>(message.wparam);
}

}  // namespace

bool PostHrefAction(plat::WindowHandle window, CAHREF* link) {
    // The handler is set before the post, so a link that gets into the queue has someone to delete
    // it from the start.
    plat::SetDiscardHandler(WM_HREF_ACTION, FreeHrefActionMessage);
    return window != 0 &&
           plat::PostMessage(window, WM_HREF_ACTION, reinterpret_cast<uint64_t>(link), 0);
}

// ---- CFixHtmlView ----

CFixHtmlView::CFixHtmlView() = default;
CFixHtmlView::~CFixHtmlView() = default;

void CFixHtmlView::SetAllowListFile(const std::string& path) {
    allowListFile_ = path;
}

int32_t CFixHtmlView::LoadAllowList(std::vector<std::string>& list) {
    CGameWinApp* app = GetGameWinApp();
    uint8_t key[16];
    // The key depends on the path of the game ini; without an application object an empty path is
    // used.
    GetAllowListKey(app != nullptr ? app->GetGameIniFile() : std::string(), key);
    std::vector<std::string> hosts = ReadAllowListFile(allowListFile_, key);
    // Hosts are appended and earlier entries of the list stay, so the answer counts just those
    // read by this call.
    list.insert(list.end(), hosts.begin(), hosts.end());
    return int32_t(hosts.size());
}

bool CFixHtmlView::IsUrlAllowed(const std::string& url) {
    // Only a web page has a host to look up; "javascript:", "about:" and
    // every other scheme are refused.
    const std::string host = plat::WebHostOf(url);
    if (host.empty()) {
        return false;
    }
    std::vector<std::string> list;
    // An empty or unreadable list refuses every host while the check is on.
    if (LoadAllowList(list) == 0) {
        return false;
    }
    if (Listed(list, host)) {
        return true;
    }
    const size_t firstDot = host.find('.');
    if (firstDot == std::string::npos) {
        return false;
    }
    // For "a.b.example.com" this tries "b.example.com", and the last test below tries
    // "example.com".
    if (Listed(list, host.substr(firstDot + 1))) {
        return true;
    }
    const size_t lastDot = host.rfind('.');
    // A single dot means the host already is its last two labels, which the first lookup covered.
    // Past this point a second dot exists, so the search below cannot fail.
    if (lastDot == firstDot) {
        return false;
    }
    const size_t secondLastDot = host.rfind('.', lastDot - 1);
    return Listed(list, host.substr(secondLastDot + 1));
}

void CFixHtmlView::OnBeforeNavigate2(const std::string& url, bool& cancel) {
    // The flag is overwritten, not combined, so a value set by the caller beforehand is lost.
    cancel = checkUrl_ != 0 && !IsUrlAllowed(url);
}

bool CFixHtmlView::OnNavigation(const std::string& utf8Url) {
    bool cancel = false;
    OnBeforeNavigate2(plat::Utf8ToGbk(utf8Url), cancel);
    return !cancel;
}

void CFixHtmlView::Navigate(const std::string& url) {
    if (view_) {
        view_->Navigate(plat::GbkToUtf8(url));
    }
}

void CFixHtmlView::Refresh() {
    if (view_) {
        view_->Reload();
    }
}

void CFixHtmlView::CreateView(plat::WindowHandle parent) {
    view_ = plat::WebView::Create(parent, *this);
}

// ---- CHtmlCtrl ----

CHtmlCtrl::CHtmlCtrl() = default;

CHtmlCtrl::~CHtmlCtrl() {
    Destroy();
}

bool CHtmlCtrl::Create(plat::WindowHandle parent, const plat::DisplayRect& rect, bool visible) {
    // A second Create would lose the handle of the first window, so Destroy has to come first.
    if (window_ != 0) {
        return false;
    }
    window_ = plat::CreateMessageWindow(
        [this](plat::WindowHandle, uint32_t id, uint64_t wparam, int64_t lparam) {
            return WindowProc(id, wparam, lparam);
        });
    parent_ = parent;
    CreateView(parent);
    view_->SetBounds(rect);
    view_->Show(visible);
    return true;
}

void CHtmlCtrl::Destroy() {
    if (window_ == 0) {
        return;
    }
    // The page goes first, so the control's window still exists while the view is being taken
    // down.
    DestroyView();
    // Links still queued for the window go to the discard handler.
    plat::DestroyWindow(window_);
    window_ = 0;
    parent_ = 0;
}

void CHtmlCtrl::MoveWindow(const plat::DisplayRect& rect) {
    if (view_) {
        view_->SetBounds(rect);
    }
}

void CHtmlCtrl::ShowWindow(bool show) {
    if (view_) {
        view_->Show(show);
    }
}

bool CHtmlCtrl::IsWindowVisible() const {
    return view_ && view_->IsShown();
}

int64_t CHtmlCtrl::OnHrefAction(CAHREF* link) {
    // Ownership is taken before Execute, so the link is deleted on every way out.
    std::unique_ptr<CAHREF> owned(link);
    if (owned) {
        owned->Execute();
    }
    return 0;
}

int64_t CHtmlCtrl::WindowProc(uint32_t id, uint64_t wparam, int64_t) {
    if (id == WM_HREF_ACTION) {
        return OnHrefAction(reinterpret_cast<CAHREF*>(wparam));
    }
    return 0;
}
