/*
 * Carries navigation and load events from a view to its client through a locked queue and a
 * message window. Navigate calls Load, the view reports through QueueEvent, and the posted message
 * runs ServeEvents, which asks the client about a navigation and passes the verdict to Decide, or
 * records a loaded page and tells the client. Create falls back to the null view when it gets no
 * GTK view.
 */
#include "platform/WebView.h"

#include <cctype>
#include <deque>
#include <mutex>

#include "platform/GtkDisplay.h"

namespace plat {

// Made by the GTK view (GtkWebView.cpp) when the parent is on the GTK display.
std::unique_ptr<WebView> CreateGtkWebView(WindowHandle parent, WebViewClient& client);

namespace {

// Wakes the view's message window: the display thread has queued events.
constexpr uint32_t kMsgWebViewEvents = 0x7E50;

// Letter case is ignored as well: " JavaScript:x" has at = 1 and matches, while "java script:x"
// fails at its fifth character.
bool IsScriptUrl(const std::string& url) {
    // Browsers drop leading blanks and controls before the scheme.
    size_t at = 0;
    while (at < url.size() && static_cast<unsigned char>(url[at]) <= 0x20) {
        ++at;
    }
    static const char kScheme[] = "javascript:";
    for (size_t i = 0; kScheme[i] != '\0'; ++i) {
        if (at + i >= url.size() ||
            std::tolower(static_cast<unsigned char>(url[at + i])) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

// Without a screen: navigations go to the client, the ones it lets pass are
// loaded at once.
class NullWebView : public WebView {
public:
    explicit NullWebView(WebViewClient& client) : WebView(client) {}

    void Reload() override {
        if (!CurrentUrl().empty()) {
            QueueEvent({Event::kLoaded, 0, CurrentUrl()});
        }
    }
    void SetBounds(const DisplayRect& bounds) override { bounds_ = bounds; }
    void Show(bool show) override { shown_ = show; }
    void ClickLinksByText(const std::string& gbkText) override { clicked_.push_back(gbkText); }
    void HideScrollBars() override {}
    bool IsNull() const override { return true; }

protected:
    void Load(const std::string& url) override { QueueEvent({Event::kNavigation, ++next_, url}); }
    void Decide(uint64_t, bool allow, const std::string& url) override {
        if (allow) {
            QueueEvent({Event::kLoaded, 0, url});
        }
    }

private:
    uint64_t next_ = 0;
};

}  // namespace

struct WebView::Queue {
    std::mutex lock;
    std::deque<Event> events;
    WindowHandle window = 0;
    // True from the first queued event until ServeEvents finds the queue empty, so three events
    // queued in a burst cost one message.
    bool woken = false;
};

std::unique_ptr<WebView> WebView::Create(WindowHandle parent, WebViewClient& client) {
    GtkDisplay* gtk = GetGtkDisplay();
    if (gtk != nullptr && gtk->HasNativeWindow(parent)) {
        if (auto view = CreateGtkWebView(parent, client)) {
            return view;
        }
    }
    return std::make_unique<NullWebView>(client);
}

WebView::WebView(WebViewClient& client) : client_(client), queue_(std::make_shared<Queue>()) {
    window_ = CreateMessageWindow([this](WindowHandle, uint32_t id, uint64_t, int64_t) {
        if (id == kMsgWebViewEvents) {
            ServeEvents();
        }
        return int64_t(0);
    });
    queue_->window = window_;
}

WebView::~WebView() {
    {
        std::lock_guard<std::mutex> guard(queue_->lock);
        // A zero window makes later QueueEvent calls discard their event.
        queue_->window = 0;
        queue_->events.clear();
    }
    DestroyWindow(window_);
}

void WebView::Navigate(const std::string& url) {
    if (url.empty() || IsScriptUrl(url)) {
        return;
    }
    Load(url);
}

void WebView::QueueEvent(Event event) {
    WindowHandle wake = 0;
    {
        std::lock_guard<std::mutex> guard(queue_->lock);
        if (queue_->window == 0) {
            return;
        }
        queue_->events.push_back(std::move(event));
        if (!queue_->woken) {
            queue_->woken = true;
            wake = queue_->window;
        }
    }
    if (wake != 0) {
        PostMessage(wake, kMsgWebViewEvents, 0, 0);
    }
}

void WebView::ServeEvents() {
    for (;;) {
        Event event;
        {
            std::lock_guard<std::mutex> guard(queue_->lock);
            if (queue_->events.empty()) {
                // Cleared under the lock that found the queue empty; otherwise an event queued in
                // between would see woken still set, post nothing and wait unserved.
                queue_->woken = false;
                return;
            }
            event = std::move(queue_->events.front());
            queue_->events.pop_front();
        }
        // The lock is free again here, because Decide and the client may end up in QueueEvent,
        // which takes the same non-recursive mutex.
        if (event.kind == Event::kNavigation) {
            // The script check is repeated for urls that did not come through Navigate, and the
            // client is not asked about those it refuses.
            const bool allow = !IsScriptUrl(event.url) && client_.OnNavigation(event.url);
            Decide(event.id, allow, event.url);
        } else {
            current_ = event.url;
            loaded_.push_back(event.url);
            client_.OnPageLoaded(event.url);
        }
    }
}

}  // namespace plat
