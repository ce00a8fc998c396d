// The client's web page views. CFixHtmlView is the page view with an
// optional host allow-list: with the check on, a navigation to a host the
// list does not name is cancelled. CHtmlCtrl is the view as a control of a
// window of the client (the advert pane of the main window, the page of the
// web dialog): it has a window of its own, where the link commands it
// catches are carried out after the browser's navigation event has returned
// (WM_HREF_ACTION).
//
// The page itself is shown by the platform's web view (platform/WebView.h)
// over the parent window; without a screen it is the null view, and the
// navigation rules run just the same.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/WebView.h"

class CAHREF;

// wparam a CAHREF the receiver owns; lparam 0. Posted by a control to its
// own window or to its parent dialog.
inline constexpr uint32_t WM_HREF_ACTION = 0x85B9;

class CFixHtmlView : public plat::WebViewClient {
public:
    CFixHtmlView();
    ~CFixHtmlView() override;
    CFixHtmlView(const CFixHtmlView&) = delete;
    CFixHtmlView& operator=(const CFixHtmlView&) = delete;

    void SetAllowListFile(const std::string& path);
    void EnableUrlCheck(bool on) { checkUrl_ = on ? 1 : 0; }
    int32_t IsUrlCheckOn() const { return checkUrl_; }

    // Whether an http or https address names a listed host: the host itself,
    // its parent domain (after its first '.') or its last two labels. The
    // host is the one the browser will visit (platform/UrlParts.h); every
    // other address, "javascript:" ones included, is refused. The list is
    // read anew for every check.
    virtual bool IsUrlAllowed(const std::string& url);
    // The hosts of the list file (lower case); the answer is their number,
    // 0 when the file cannot be read.
    virtual int32_t LoadAllowList(std::vector<std::string>& list);
    // Every navigation the view is about to make (GBK url): with the check
    // on, an address the list refuses is cancelled.
    virtual void OnBeforeNavigate2(const std::string& url, bool& cancel);

    // ---- the page ----
    // Goes to `url` (GBK); the navigation rules apply as to the page's own.
    void Navigate(const std::string& url);
    // Loads the page again, bypassing every cache.
    void Refresh();
    bool HasView() const { return view_ != nullptr; }
    plat::WebView* View() const { return view_.get(); }

    // plat::WebViewClient: the browser's navigations, on the owner thread.
    bool OnNavigation(const std::string& utf8Url) override;

protected:
    // Makes the page view over `parent` (hidden until shown).
    void CreateView(plat::WindowHandle parent);
    void DestroyView() { view_.reset(); }

    std::string allowListFile_;
    int32_t checkUrl_ = 0;
    std::unique_ptr<plat::WebView> view_;
};

class CHtmlCtrl : public CFixHtmlView {
public:
    CHtmlCtrl();
    ~CHtmlCtrl() override;

    // The control's window and its page over `parent` at `rect` (client
    // coordinates of the parent); false when a window exists already.
    bool Create(plat::WindowHandle parent, const plat::DisplayRect& rect, bool visible = true);
    void Destroy();
    plat::WindowHandle GetSafeHwnd() const { return window_; }
    plat::WindowHandle GetParentWindow() const { return parent_; }
    void MoveWindow(const plat::DisplayRect& rect);
    void ShowWindow(bool show);
    bool IsWindowVisible() const;

protected:
    // Carries out a caught link and deletes it.
    virtual int64_t OnHrefAction(CAHREF* link);
    virtual int64_t WindowProc(uint32_t id, uint64_t wparam, int64_t lparam);

private:
    plat::WindowHandle window_ = 0;
    plat::WindowHandle parent_ = 0;
};

// Posts a caught link to `window`; false (the link still the caller's) when
// the window is gone.
bool PostHrefAction(plat::WindowHandle window, CAHREF* link);
