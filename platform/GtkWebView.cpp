// The web view on the GTK display: a WebKitGTK view in the child layer over
// the parent window's drawing area. Every WebKit object is made, used and
// destroyed on the display thread; the owner's calls are carried there.
// A navigation's policy decision is held (referenced) on the display thread
// while the owner answers it; the view's end ignores what is still held.
#include <webkit2/webkit2.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/GtkDisplay.h"
#include "platform/TextCodec.h"
#include "platform/WebView.h"

#include "platform/LeakSuppressions.h"

namespace plat {

namespace {

// One context for every view of the process: ephemeral, so no page data
// (cookies, caches, storage) is written to disk.
WebKitWebContext* SharedContext() {
    static WebKitWebContext* const context = webkit_web_context_new_ephemeral();
    return context;
}

constexpr char kHideScrollBars[] =
    "html, body { scrollbar-width: none !important; }"
    " ::-webkit-scrollbar { display: none !important; }";

constexpr char kClickLinksScript[] =
    "for (const link of document.links) { if (link.innerText === text) link.click(); }";

class GtkWebView : public WebView {
public:
    GtkWebView(GtkDisplay& gtk, WindowHandle parent, WebViewClient& client)
        : WebView(client), gtk_(gtk), native_(std::make_shared<Native>()) {
        native_->owner = this;
        gtk_.RunOnDisplayThread([&] {
            GtkWidget* layer = gtk_.ChildLayer(parent);
            if (layer == nullptr) {
                return;
            }
            Native& n = *native_;
            n.content = webkit_user_content_manager_new();
            n.view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedContext(),
                                             "user-content-manager", n.content, nullptr));
            g_object_ref_sink(n.view);
            gtk_widget_set_halign(n.view, GTK_ALIGN_START);
            gtk_widget_set_valign(n.view, GTK_ALIGN_START);
            gtk_widget_set_no_show_all(n.view, TRUE);
            g_signal_connect(n.view, "decide-policy", G_CALLBACK(OnDecidePolicy), &n);
            g_signal_connect(n.view, "load-changed", G_CALLBACK(OnLoadChanged), &n);
            gtk_overlay_add_overlay(GTK_OVERLAY(layer), n.view);
            // The view takes exactly its bounds: left to its preferred size it
            // may grow to its page's height, over the whole layer.
            n.layer = layer;
            g_object_add_weak_pointer(G_OBJECT(layer), reinterpret_cast<gpointer*>(&n.layer));
            g_signal_connect(layer, "get-child-position", G_CALLBACK(OnChildPosition), &n);
        });
    }

    ~GtkWebView() override {
        gtk_.RunOnDisplayThread([native = native_] { native->Destroy(); });
    }

    bool Ready() const { return native_->view != nullptr; }

    void Reload() override {
        Post([](Native& n) { webkit_web_view_reload_bypass_cache(WEBKIT_WEB_VIEW(n.view)); });
    }

    void SetBounds(const DisplayRect& bounds) override {
        bounds_ = bounds;
        Post([bounds](Native& n) {
            n.bounds = bounds;
            gtk_widget_set_margin_start(n.view, bounds.left);
            gtk_widget_set_margin_top(n.view, bounds.top);
            gtk_widget_set_size_request(n.view, std::max(bounds.Width(), 1),
                                        std::max(bounds.Height(), 1));
        });
    }

    void Show(bool show) override {
        shown_ = show;
        Post([show](Native& n) {
            if (show) {
                gtk_widget_show(n.view);
            } else {
                gtk_widget_hide(n.view);
            }
        });
    }

    void ClickLinksByText(const std::string& gbkText) override {
        const std::string text = GbkToUtf8(gbkText);
        Post([text](Native& n) {
            GVariantBuilder arguments;
            g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&arguments, "{sv}", "text", g_variant_new_string(text.c_str()));
            // An isolated world: the page's own scripts cannot change what
            // the script's names mean.
            webkit_web_view_call_async_javascript_function(
                WEBKIT_WEB_VIEW(n.view), kClickLinksScript, -1, g_variant_builder_end(&arguments),
                "digpit", nullptr, nullptr, nullptr, nullptr);
        });
    }

    void HideScrollBars() override {
        Post([](Native& n) {
            WebKitUserStyleSheet* sheet =
                webkit_user_style_sheet_new(kHideScrollBars, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                            WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
            webkit_user_content_manager_add_style_sheet(n.content, sheet);
            webkit_user_style_sheet_unref(sheet);
        });
    }

    bool IsNull() const override { return false; }

protected:
    void Load(const std::string& url) override {
        Post([url](Native& n) { webkit_web_view_load_uri(WEBKIT_WEB_VIEW(n.view), url.c_str()); });
    }

    void Decide(uint64_t id, bool allow, const std::string&) override {
        Post([id, allow](Native& n) {
            const auto it = n.pending.find(id);
            if (it == n.pending.end()) {
                return;
            }
            if (allow) {
                webkit_policy_decision_use(it->second);
            } else {
                webkit_policy_decision_ignore(it->second);
            }
            g_object_unref(it->second);
            n.pending.erase(it);
        });
    }

private:
    // The display thread's side of the view; it outlives the view object
    // while tasks for it are still queued.
    struct Native {
        GtkWebView* owner = nullptr;  // null once the view has gone
        GtkWidget* view = nullptr;
        WebKitUserContentManager* content = nullptr;
        GtkWidget* layer = nullptr;  // the overlay it lies on (a weak pointer)
        DisplayRect bounds{0, 0, 1, 1};
        std::map<uint64_t, WebKitPolicyDecision*> pending;
        uint64_t nextId = 0;

        void Destroy() {
            owner = nullptr;
            for (auto& [id, decision] : pending) {
                webkit_policy_decision_ignore(decision);
                g_object_unref(decision);
            }
            pending.clear();
            if (layer != nullptr) {
                g_signal_handlers_disconnect_by_data(layer, this);
                g_object_remove_weak_pointer(G_OBJECT(layer), reinterpret_cast<gpointer*>(&layer));
                layer = nullptr;
            }
            if (view != nullptr) {
                g_signal_handlers_disconnect_by_data(view, this);
                webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(view));
                gtk_widget_destroy(view);
                g_object_unref(view);
                view = nullptr;
            }
            if (content != nullptr) {
                g_object_unref(content);
                content = nullptr;
            }
        }
    };

    // Queues `task` on the display thread; it runs only while the view exists.
    template <typename Task>
    void Post(Task task) {
        gtk_.PostToDisplayThread([native = native_, task = std::move(task)] {
            if (native->view != nullptr) {
                task(*native);
            }
        });
    }

    // The overlay's placing of its children: this view at its bounds (the
    // margins, already set, put it at their top-left corner), every other
    // child as the overlay places it.
    static gboolean OnChildPosition(GtkOverlay*, GtkWidget* child, GdkRectangle* allocation,
                                    gpointer data) {
        const Native& n = *static_cast<Native*>(data);
        if (child != n.view) {
            return FALSE;
        }
        allocation->x = 0;
        allocation->y = 0;
        allocation->width = n.bounds.left + std::max(n.bounds.Width(), 1);
        allocation->height = n.bounds.top + std::max(n.bounds.Height(), 1);
        return TRUE;
    }

    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
            type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            return FALSE;  // responses: the browser's own handling
        }
        auto* n = static_cast<Native*>(data);
        if (n->owner == nullptr) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const uint64_t id = ++n->nextId;
        g_object_ref(decision);
        n->pending[id] = decision;
        // The owner's object lives until Destroy has run on this thread.
        n->owner->QueueEvent({Event::kNavigation, id, uri != nullptr ? uri : ""});
        return TRUE;
    }

    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto* n = static_cast<Native*>(data);
        if (event != WEBKIT_LOAD_FINISHED || n->owner == nullptr) {
            return;
        }
        const char* uri = webkit_web_view_get_uri(view);
        n->owner->QueueEvent({Event::kLoaded, 0, uri != nullptr ? uri : ""});
    }

    GtkDisplay& gtk_;
    std::shared_ptr<Native> native_;
};

}  // namespace

std::unique_ptr<WebView> CreateGtkWebView(WindowHandle parent, WebViewClient& client) {
    GtkDisplay* gtk = GetGtkDisplay();
    if (gtk == nullptr) {
        return nullptr;
    }
    auto view = std::make_unique<GtkWebView>(*gtk, parent, client);
    if (!view->Ready()) {
        return nullptr;
    }
    return view;
}

}  // namespace plat
