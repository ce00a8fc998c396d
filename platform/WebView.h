// A web page view inside a window of the display: laid over the window's
// drawing area at a rectangle of its client area (a pane in the main
// window, the page of a dialog). The view's object lives on the thread that
// made it (its owner); the page is drawn and run by the display thread and
// the browser's own processes.
//
// Every navigation the page or the owner starts is put to the owner first
// (WebViewClient::OnNavigation, on the owner thread, in its message loop):
// the browser waits for the answer and follows only what the owner lets
// pass. Without a screen (headless display, or a window without a native
// window) the view is a null view with the same behaviour towards its owner:
// navigations are still put to the client, and the ones it lets pass are
// recorded as loaded, so the owner's link handling runs in tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/MessageQueue.h"

namespace plat {

class WebViewClient {
public:
    virtual ~WebViewClient() = default;
    // The view is about to go to `url` (UTF-8 as the browser normalised it:
    // a link of the page, a page's own script, a frame, or the owner's
    // Navigate). True lets it go.
    virtual bool OnNavigation(const std::string& url) = 0;
    // The main page at `url` finished loading (or failed with its error page).
    virtual void OnPageLoaded(const std::string& /*url*/) {}
};

class WebView {
public:
    // A view over `parent` (a window with a native window on the display),
    // hidden until shown. On the GTK display a real browser view, else a
    // null view.
    static std::unique_ptr<WebView> Create(WindowHandle parent, WebViewClient& client);
    virtual ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // Goes to `url`, subject to the client's answer like any navigation.
    // "javascript:" addresses are never loaded this way.
    void Navigate(const std::string& url);
    // Loads the page again from the network, bypassing the cache.
    virtual void Reload() = 0;
    // Where the view stands, in client coordinates of its parent.
    virtual void SetBounds(const DisplayRect& bounds) = 0;
    virtual void Show(bool show) = 0;
    bool IsShown() const { return shown_; }
    const DisplayRect& Bounds() const { return bounds_; }
    // Clicks every link of the loaded page (the document's links collection)
    // whose text is `gbkText` exactly; nothing without a page.
    virtual void ClickLinksByText(const std::string& gbkText) = 0;
    // Hides the page's scroll bars (the page still scrolls by wheel and keys).
    virtual void HideScrollBars() = 0;
    // The address of the page shown (UTF-8), "" before the first load.
    const std::string& CurrentUrl() const { return current_; }
    // The main pages loaded so far, oldest first (tests).
    const std::vector<std::string>& LoadedUrls() const { return loaded_; }
    // The texts ClickLinksByText was given (the null view's record, tests).
    const std::vector<std::string>& ClickedTexts() const { return clicked_; }
    // True for the null view.
    virtual bool IsNull() const = 0;

    // Serves the events the display thread queued for this view (called by
    // the view's message window on the owner thread).
    void ServeEvents();

protected:
    explicit WebView(WebViewClient& client);

    struct Event {
        enum Kind { kNavigation, kLoaded } kind = kNavigation;
        uint64_t id = 0;  // the navigation's decision
        std::string url;
    };
    // From any thread: queues an event and wakes the owner.
    void QueueEvent(Event event);
    // The client's answer for a navigation the display thread holds.
    virtual void Decide(uint64_t id, bool allow, const std::string& url) = 0;
    virtual void Load(const std::string& url) = 0;

    WebViewClient& client_;
    bool shown_ = false;
    DisplayRect bounds_;
    std::vector<std::string> clicked_;

private:
    struct Queue;
    std::shared_ptr<Queue> queue_;
    WindowHandle window_ = 0;
    std::string current_;
    std::vector<std::string> loaded_;
};

}  // namespace plat
