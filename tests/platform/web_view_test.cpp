// Web views on a virtual X server against the loopback HTTP peer: the page
// drawn over the window's own frame at its place, every navigation put to
// the owner first (what it refuses never reaches the server), links clicked
// by the user and by their text, hiding; and the null view without a screen.
#include "platform/WebView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/PngDump.h"
#include "platform/Clock.h"
#include "platform/GtkDisplay.h"
#include "platform/HeadlessDisplay.h"
#include "support/XvfbServer.h"
#include "tools/testpeers/HttpPeer.h"

namespace plat {
namespace {

using testpeers::HttpPeer;
using testpeers::HttpPeerReply;
using testpeers::HttpPeerRequest;

// With no margin the links stack from the page's corner: green from y = 0 to 60, yellow from 60 to
// 120, both 200 wide, then the third link's text. The colour checks and clicks below depend on
// these sizes.
constexpr char kFirstPage[] =
    "<html><body style='margin:0;background:#0000ff'>"
    "<a id=next href='/second' style='display:block;width:200px;height:60px;"
    "background:#00ff00'>next</a>"
    "<a href='vekapp://close/' style='display:block;width:200px;height:60px;"
    "background:#ffff00'>close</a>"
    "<a href='/third'>\xE4\xB8\x8B\xE4\xB8\x80\xE9\xA1\xB5</a>"
    "</body></html>";

// The charset matters because the third link's text is written as UTF-8 bytes.
HttpPeerReply Page(const std::string& body) {
    HttpPeerReply reply;
    reply.headers = {"Content-Type: text/html; charset=utf-8", "Connection: close"};
    reply.body = body;
    return reply;
}

class RecordingClient : public WebViewClient {
public:
    // The address is noted before the decision, so asked also holds what was refused, while loaded
    // holds only pages that finished. Without a refuse function everything is let through.
    bool OnNavigation(const std::string& url) override {
        asked.push_back(url);
        return !refuse || !refuse(url);
    }
    void OnPageLoaded(const std::string& url) override { loaded.push_back(url); }

    std::function<bool(const std::string&)> refuse;
    std::vector<std::string> asked;
    std::vector<std::string> loaded;
};

// Serves the thread's queue until `done` holds (bounded).
bool ServeUntil(const std::function<bool()>& done, uint32_t limitMs = 15000) {
    const uint32_t start = TickCount();
    while (!done()) {
        if (TickCount() - start > limitMs) {
            return false;
        }
        Message m;
        if (GetMessage(m, 20) == GetResult::kMessage) {
            DispatchMessage(m);
        }
    }
    return true;
}

// Compares only the end of each address, since the part before the path belongs to the peer's own
// address.
bool Contains(const std::vector<std::string>& list, const std::string& tail) {
    for (const std::string& item : list) {
        // Without the size check the subtraction below would wrap for an item shorter than the
        // tail.
        if (item.size() >= tail.size() &&
            item.compare(item.size() - tail.size(), tail.size(), tail) == 0) {
            return true;
        }
    }
    return false;
}

class WebViewScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(testsupport::StartXvfb()); }

    void SetUp() override {
        gtk_ = GetGtkDisplay();
        ASSERT_NE(gtk_, nullptr);
        ASSERT_TRUE(user_.Ok());
        window_ = CreateMessageWindow(
            [](WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
        NativeWindowSpec spec;
        spec.title = "web view";
        // Left, top, right and bottom, so the client area is 400 by 300, the size of the frame
        // presented below.
        spec.client = {60, 50, 460, 350};
        spec.caption = false;
        ASSERT_TRUE(gtk_->CreateNativeWindow(window_, spec));
        // The window's own frame: red everywhere.
        std::vector<uint32_t> pixels(400 * 300, 0xFFFF0000u);
        // The last 400 is the row length in pixels, not in bytes.
        PixelSurface frame{reinterpret_cast<uint8_t*>(pixels.data()), 400, 300, 400};
        const DisplayRect all{0, 0, 400, 300};
        gtk_->Present(window_, frame, &all, 1);
        gtk_->Flush();
        // Read back from the window for its place on the screen; every grab and click adds this
        // corner.
        ASSERT_TRUE(gtk_->GetClientRect(window_, area_));
    }

    void TearDown() override {
        // The view goes first, while the window it is drawn in still exists.
        view_.reset();
        gtk_->DestroyNativeWindow(window_);
        DestroyWindow(window_);
    }

    void OpenView(HttpPeer& peer) {
        view_ = WebView::Create(window_, client_);
        ASSERT_FALSE(view_->IsNull());
        // The view covers x from 20 to 320 and y from 30 to 230 of the window, so the page's
        // corner is at (20, 30).
        view_->SetBounds({20, 30, 320, 230});
        view_->Show(true);
        view_->Navigate(peer.Url("/first"));
        ASSERT_TRUE(ServeUntil([&] { return Contains(client_.loaded, "/first"); }));
        // The page's first paint follows its load.
        ServeUntil([] { return false; }, 700);
    }

    // 0xRRGGBB at a point of the window's client area.
    uint32_t ScreenAt(int x, int y) {
        return user_.Grab(area_.left + x, area_.top + y, 1, 1).at(0);
    }

    void KeepScreenshot(const char* name) {
        std::vector<uint32_t> screen = user_.Grab(area_.left, area_.top, 400, 300);
        // Grabbed pixels have an empty top byte, which would stand for full transparency in the
        // picture.
        for (uint32_t& p : screen) {
            p |= 0xFF000000u;
        }
        fixtures::WritePng(name, reinterpret_cast<const uint8_t*>(screen.data()), 400, 300);
    }

    GtkDisplay* gtk_ = nullptr;
    testsupport::XUser user_;
    WindowHandle window_ = 0;
    DisplayRect area_;
    RecordingClient client_;
    // Declared after client_, so it is destroyed first and the client outlives the view that
    // reports to it.
    std::unique_ptr<WebView> view_;
};

TEST_F(WebViewScreenTest, PageDrawsOverTheWindowAtItsPlace) {
    HttpPeer peer({{"/first", Page(kFirstPage)}});
    OpenView(peer);
    KeepScreenshot("web_view_pane.png");
    EXPECT_EQ(ScreenAt(10, 10), 0xFF0000u);    // the window's frame around it
    // This is (280, 170) on the page, to the right of the links and below them. The points (10,
    // 10) and (330, 240) lie just outside the view on opposite corners.
    EXPECT_EQ(ScreenAt(300, 200), 0x0000FFu);  // the page's background
    EXPECT_EQ(ScreenAt(330, 240), 0xFF0000u);
    EXPECT_EQ(ScreenAt(20 + 150, 30 + 30), 0x00FF00u);  // its first link
    EXPECT_EQ(view_->CurrentUrl(), peer.Url("/first"));

    view_->Show(false);
    ServeUntil([] { return false; }, 300);
    gtk_->Flush();
    // Nothing is presented again after hiding, so the red has to come from the frame given in
    // SetUp.
    EXPECT_EQ(ScreenAt(300, 200), 0xFF0000u);
}

TEST_F(WebViewScreenTest, NavigationsTheOwnerRefusesNeverReachTheServer) {
    HttpPeer peer({{"/first", Page(kFirstPage)}, {"/second", Page("<p>second</p>")}});
    client_.refuse = [](const std::string& url) {
        return url.find("/second") != std::string::npos;
    };
    OpenView(peer);
    // Window corner, plus the view's corner (20, 30), plus (50, 30) on the page: inside the green
    // link.
    user_.Click(area_.left + 20 + 50, area_.top + 30 + 30);
    ASSERT_TRUE(ServeUntil([&] { return Contains(client_.asked, "/second"); }));
    // The question to the owner shows that the click landed. The pause then gives a request sent
    // by mistake time to reach the peer before its list is checked.
    ServeUntil([] { return false; }, 500);
    for (const HttpPeerRequest& request : peer.Requests()) {
        EXPECT_EQ(request.requestLine.find("/second"), std::string::npos) << request.requestLine;
    }
    EXPECT_EQ(client_.loaded.size(), 1u);

    // Let through, the same click loads the page.
    client_.refuse = nullptr;
    user_.Click(area_.left + 20 + 50, area_.top + 30 + 30);
    ASSERT_TRUE(ServeUntil([&] { return Contains(client_.loaded, "/second"); }));
}

TEST_F(WebViewScreenTest, LinkSchemesOfThePlatformReachTheOwner) {
    HttpPeer peer({{"/first", Page(kFirstPage)}});
    client_.refuse = [](const std::string& url) { return url.rfind("vekapp:", 0) == 0; };
    OpenView(peer);
    // 90 is the middle of the yellow link, which runs from 60 to 120 on the page.
    user_.Click(area_.left + 20 + 50, area_.top + 30 + 90);
    ASSERT_TRUE(ServeUntil([&] { return Contains(client_.asked, "vekapp://close/"); }));
}

TEST_F(WebViewScreenTest, ALinkIsClickedByItsText) {
    HttpPeer peer({{"/first", Page(kFirstPage)}, {"/third", Page("<p>third</p>")}});
    OpenView(peer);
    // The first link reads just "next". If a partial match were enough, /second would be asked
    // for, which the last check rules out.
    view_->ClickLinksByText("next page");                 // no such link
    view_->ClickLinksByText("\xCF\xC2\xD2\xBB\xD2\xB3");  // GBK of the third link's text
    ASSERT_TRUE(ServeUntil([&] { return Contains(client_.loaded, "/third"); }));
    EXPECT_FALSE(Contains(client_.asked, "/second"));
}

TEST_F(WebViewScreenTest, ScriptAddressesAreNeverLoaded) {
    HttpPeer peer({{"/first", Page(kFirstPage)}});
    OpenView(peer);
    // Counted after the first page has loaded, so only the two script addresses could raise it.
    const size_t before = client_.asked.size();
    view_->Navigate("javascript:location='/second'");
    // Leading spaces and mixed case must not hide the scheme, as browsers ignore both.
    view_->Navigate("  JavaScript:location='/second'");
    ServeUntil([] { return false; }, 500);
    EXPECT_EQ(client_.asked.size(), before);
    EXPECT_EQ(peer.Requests().size(), 1u);
}

TEST(NullWebView, PutsNavigationsToTheOwnerAndRecordsWhatPassed) {
    // No native window behind the parent: the null view.
    const WindowHandle parent =
        CreateMessageWindow([](WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
    RecordingClient client;
    client.refuse = [](const std::string& url) { return url.find("refused") != std::string::npos; };
    auto view = WebView::Create(parent, client);
    ASSERT_TRUE(view->IsNull());
    view->Navigate("http://a.test/refused");
    view->Navigate("http://a.test/page");
    view->Navigate("javascript:alert(1)");
    view->ClickLinksByText("text");
    // The null view reports a load through the queue as well, so the queue has to be served before
    // the result is there.
    ASSERT_TRUE(ServeUntil([&] { return client.loaded.size() == 1; }, 2000));
    // The refused address was still put to the owner, whereas the script address was dropped
    // before asking. Only the address that passed becomes the current one.
    EXPECT_EQ(client.asked,
              (std::vector<std::string>{"http://a.test/refused", "http://a.test/page"}));
    EXPECT_EQ(view->CurrentUrl(), "http://a.test/page");
    EXPECT_EQ(view->ClickedTexts(), (std::vector<std::string>{"text"}));
    view->Reload();
    // Reload reports the page as loaded a second time even though nothing is fetched.
    ASSERT_TRUE(ServeUntil([&] { return client.loaded.size() == 2; }, 2000));
    view.reset();
    DestroyWindow(parent);
}

}  // namespace
}  // namespace plat
