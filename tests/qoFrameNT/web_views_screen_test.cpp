// The advert pane and the web page dialog on a virtual X server, their
// pages served by the loopback HTTP peer, whose request log shows what
// reached the server: the sign only on the platform's hosts, nothing of the
// addresses the allow-list refuses; the page's links reaching the client;
// the dialog drawn centred on the main window, and closed; the local page
// host's advert in the pane and its sign-in page in the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "engine/PngDump.h"
#include "platform/Clock.h"
#include "platform/GtkDisplay.h"
#include "platform/Ini.h"
#include "qoFrameNT/AdvertCtrl.h"
#include "qoFrameNT/AllowListFile.h"
#include "qoFrameNT/SceneFixture.h"
#include "qoFrameNT/WebDialog.h"
#include "support/PictureFiles.h"
#include "support/RecordingPageHost.h"
#include "support/XvfbServer.h"
#include "tools/page-host/LocalPages.h"
#include "tools/testpeers/HttpPeer.h"

namespace {

using testpeers::HeaderValue;
using testpeers::HttpPeer;
using testpeers::HttpPeerReply;
using testpeers::HttpPeerRequest;

// Runs the message loop until the condition holds, and returns false once the limit has passed.
// The wait for a message is cut off after 20 ms so that a condition met elsewhere, such as a
// request reaching the peer, is noticed without one. The unsigned subtraction stays right when the
// tick count wraps.
bool ServeUntil(const std::function<bool()>& done, uint32_t limitMs = 15000) {
    const uint32_t start = plat::TickCount();
    while (!done()) {
        if (plat::TickCount() - start > limitMs) {
            return false;
        }
        plat::Message m;
        if (plat::GetMessage(m, 20) == plat::GetResult::kMessage) {
            plat::DispatchMessage(m);
        }
    }
    return true;
}

void Pause(uint32_t ms) {
    // The condition is never met, so this runs to the limit. Unlike a sleep it goes on dispatching
    // messages, which lets pages load and windows repaint meanwhile.
    ServeUntil([] { return false; }, ms);
}

class SignedApp : public fixture::SceneApp {
public:
    std::string GetMyWebSign() override { return "s1gn"; }
};

// Puts a green 800 x 600 main window on a virtual X server, with one host both signed and allowed.
// The tests click and read pixels through a separate X client, so they see what a user would see.
class WebViewsScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(testsupport::StartXvfb()); }

    void SetUp() override {
        gtk = plat::GetGtkDisplay();
        ASSERT_NE(gtk, nullptr);
        ASSERT_TRUE(user.Ok());
        ASSERT_TRUE(app.Seat());
        // 127.0.0.1 is the platform's; "localhost" (the same peer) is not.
        plat::IniWriteString("WEB", "SignHosts", "127.0.0.1", app.GetGameIniFile());
        listFile = folders.dir.path() + "/domain.dat";
        uint8_t key[16];
        GetAllowListKey(app.GetGameIniFile(), key);
        // Only the numeric address is listed. "localhost" reaches the same peer under another
        // name, which lets one peer play both an allowed and a refused host.
        ASSERT_TRUE(WriteAllowListFile(listFile, {"127.0.0.1"}, key));

        plat::NativeWindowSpec spec;
        spec.title = "main";
        spec.client = {40, 40, 840, 640};
        spec.caption = false;
        ASSERT_TRUE(gtk->CreateNativeWindow(app.window, spec));
        // The flat green marks main window area that nothing covers; later checks look for
        // 0x206020 to see that a pane ended or a dialog went away.
        std::vector<uint32_t> green(800 * 600, 0xFF206020u);
        plat::PixelSurface frame{reinterpret_cast<uint8_t*>(green.data()), 800, 600, 800};
        const plat::DisplayRect all{0, 0, 800, 600};
        gtk->Present(app.window, frame, &all, 1);
        gtk->Flush();
        // The position is read back instead of taken from the spec, because clicks and grabs use
        // screen coordinates and have to start from where the window really is.
        ASSERT_TRUE(gtk->GetClientRect(app.window, main));
    }

    void TearDown() override { gtk->DestroyNativeWindow(app.window); }

    std::vector<std::string> RequestsWith(const HttpPeer& peer, const std::string& part) {
        std::vector<std::string> lines;
        for (const HttpPeerRequest& r : peer.Requests()) {
            // Request line and host are joined so that one search text can match the path, the
            // query or the host name.
            const std::string line = r.requestLine + " Host:" + HeaderValue(r, "Host");
            if (line.find(part) != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    void KeepScreenshot(const char* name, const plat::DisplayRect& r) {
        std::vector<uint32_t> screen = user.Grab(r.left, r.top, r.Width(), r.Height());
        for (uint32_t& p : screen) {
            // Grabbed pixels have no alpha, and with a zero there the picture would come out
            // transparent.
            p |= 0xFF000000u;
        }
        fixtures::WritePng(name, reinterpret_cast<const uint8_t*>(screen.data()), r.Width(),
                           r.Height());
    }

    plat::GtkDisplay* gtk = nullptr;
    testsupport::XUser user;
    fixture::Folders folders;
    SignedApp app;
    std::string listFile;
    plat::DisplayRect main;
};

HttpPeerReply Page(const std::string& body) {
    HttpPeerReply reply;
    reply.headers = {"Content-Type: text/html; charset=utf-8", "Connection: close"};
    reply.body = body;
    return reply;
}

// Makes a link 40 pixels high across the full width. Stacked from the top of a page without
// margin, the links have their centres at 20, 60, 100 and 140, which are the offsets the clicks
// use.
std::string LinkBlock(const std::string& href, const char* colour, const char* text) {
    return "<a href='" + href + "' style='display:block;height:40px;background:" + colour + "'>" +
           text + "</a>";
}

TEST_F(WebViewsScreenTest, TheAdvertPaneSignsOnlyThePlatformsHosts) {
    // This peer receives the link targets and has to exist first, because its port is part of the
    // links in the advert. The advert comes from a second peer, so the two logs stay apart.
    HttpPeer peer({}, Page("<p>page</p>"));
    const std::string port = std::to_string(peer.Port());
    const std::string advert =
        "<html><body style='margin:0;background:#f0e0c0'>" +
        LinkBlock("vekold://127.0.0.1:" + port + "/own", "#c03030", "own") +
        LinkBlock("vekold://localhost:" + port + "/other", "#3030c0", "other") +
        LinkBlock("http://localhost:" + port + "?.127.0.0.1", "#30c030", "bypass") +
        LinkBlock("vekapp://close/", "#c0c030", "close") + "</body></html>";
    HttpPeer pages({{"/advert", Page(advert)}}, Page("<p>page</p>"));

    CAdvertCtrl pane;
    ASSERT_TRUE(pane.Create(app.window, {20, 20, 420, 220}));
    pane.Navigate(pages.Url("/advert"));
    ASSERT_TRUE(ServeUntil([&] { return !pane.View()->LoadedUrls().empty(); }));
    // A page reported as loaded may not be painted yet, so the loop runs a little longer before
    // the screen is read.
    Pause(600);
    KeepScreenshot("web_views_advert_pane.png", main);
    // 30 below the window's top is 10 into the pane, inside the first link; 200 across is clear of
    // its short text.
    EXPECT_EQ(user.Grab(main.left + 200, main.top + 30, 1, 1).at(0), 0xC03030u);

    // A platform link opens here, signed; the peer sees the sign.
    user.Click(main.left + 100, main.top + 20 + 20);
    ASSERT_TRUE(ServeUntil([&] { return !RequestsWith(peer, "/own").empty(); }));
    // The sign is looked for in what the peer received, not in what the control claims to have
    // loaded.
    EXPECT_NE(RequestsWith(peer, "/own").at(0).find("uid=1001&sign=s1gn"), std::string::npos);

    // With the list off, another host's page opens, without the sign.
    pane.Navigate(pages.Url("/advert"));
    // The advert, the signed page and the advert again make three loads.
    ASSERT_TRUE(ServeUntil([&] { return pane.View()->LoadedUrls().size() >= 3; }));
    Pause(500);
    user.Click(main.left + 100, main.top + 20 + 60);
    ASSERT_TRUE(ServeUntil([&] { return !RequestsWith(peer, "/other").empty(); }));
    // Counts over the peer's whole log: the one signed request is the earlier one to /own, so
    // /other came without a sign.
    EXPECT_EQ(RequestsWith(peer, "sign=").size(), 1u);

    // With the list on, the bypass address reads as host "localhost": refused.
    pane.SetAllowListFile(listFile);
    pane.EnableUrlCheck(true);
    // The list of loaded pages keeps growing, so the reload is recognised by its count going up,
    // not by the list being non-empty.
    const size_t before = pane.View()->LoadedUrls().size();
    pane.Navigate(pages.Url("/advert"));
    ASSERT_TRUE(ServeUntil([&] { return pane.View()->LoadedUrls().size() > before; }));
    Pause(500);
    // Both logs are counted, since an address let through by mistake could show up at either peer.
    const size_t seen = pages.Requests().size() + peer.Requests().size();
    user.Click(main.left + 100, main.top + 20 + 100);
    user.Click(main.left + 100, main.top + 20 + 140);  // the close link: only cancelled
    // An unwanted request needs time to arrive; comparing the counts at once would prove nothing.
    Pause(1500);
    EXPECT_EQ(pages.Requests().size() + peer.Requests().size(), seen);
    EXPECT_EQ(pane.View()->CurrentUrl(), pages.Url("/advert"));
    // The pane is a child of the main window, so it goes before TearDown destroys its parent.
    pane.Destroy();
}

TEST_F(WebViewsScreenTest, TheWebDialogOpensCentredAndItsPageClosesIt) {
    const std::string skins = folders.dir.path() + "/skins/reswebcharge/";
    std::filesystem::create_directories(skins);
    // Button, frame, page and main window each have a colour of their own, so one pixel is enough
    // to tell them apart.
    std::vector<uint32_t> strip(80 * 18, 0xFFC02020u);
    fixtures::Bytes bmp = fixtures::Bmp24(reinterpret_cast<uint8_t*>(strip.data()), 80, 18);
    std::ofstream(skins + "btnChargeClose.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    // An 8 x 8 picture is far smaller than the dialog, so the frame's colour at row 200 shows that
    // it is spread over the whole height.
    std::vector<uint32_t> frame(8 * 8, 0xFFE0C080u);
    bmp = fixtures::Bmp24(reinterpret_cast<uint8_t*>(frame.data()), 8, 8);
    std::ofstream(skins + "charge_frame.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));

    const std::string page = "<html><body style='margin:0;background:#ffffff'>" +
                             LinkBlock("vekapp://close/", "#2040c0", "close") + "</body></html>";
    HttpPeer pages({{"/sign", Page(page)}, {"/sign?a=1", Page(page)}}, Page("<p>page</p>"));
    CWebDialog dialog;
    dialog.SetPageSize(400, 300, true);
    ASSERT_TRUE(dialog.Open("签到", pages.Url("/sign"), "a=1"));
    ASSERT_TRUE(ServeUntil([&] { return !dialog.WebCtrl().View()->LoadedUrls().empty(); }));
    Pause(600);
    gtk->Flush();
    plat::DisplayRect rect;
    ASSERT_TRUE(gtk->GetClientRect(dialog.GetSafeHwnd(), rect));
    // The page's 400 x 300 plus 8 and 16 for the frame gives 408 x 316.
    EXPECT_EQ(rect.Width(), 408);
    EXPECT_EQ(rect.Height(), 316);
    // The offsets from the main window are (800 - 408) / 2 = 196 and (600 - 316) / 2 = 142.
    EXPECT_EQ(rect.left, main.left + (800 - 408) / 2);
    EXPECT_EQ(rect.top, main.top + (600 - 316) / 2);
    KeepScreenshot("web_views_dialog.png", main);
    EXPECT_EQ(user.Grab(rect.left + 2, rect.top + 200, 1, 1).at(0), 0xE0C080u);   // the frame
    // The page starts 22 rows down, so row 30 is 8 rows into its link, which covers the page's
    // first 40.
    EXPECT_EQ(user.Grab(rect.left + 100, rect.top + 30, 1, 1).at(0), 0x2040C0u);  // the page
    // The button starts at 400 - 26 = 374, and the point is 5 pixels inside it.
    EXPECT_EQ(user.Grab(rect.left + 400 - 26 + 5, rect.top + 5, 1, 1).at(0), 0xC02020u);
    // The query given to Open was joined to the address, and the page was asked for once.
    EXPECT_EQ(RequestsWith(pages, "/sign?a=1").size(), 1u);

    user.Click(rect.left + 100, rect.top + 30);
    ASSERT_TRUE(ServeUntil([&] { return !dialog.IsOpen(); }));
    Pause(300);
    gtk->Flush();
    // The same point that showed the link is now green: the dialog has left the screen and not
    // merely changed its state.
    EXPECT_EQ(user.Grab(rect.left + 100, rect.top + 30, 1, 1).at(0), 0x206020u);

    // Opened again, its close button closes it.
    ASSERT_TRUE(dialog.Open("签到", pages.Url("/sign"), ""));
    ASSERT_TRUE(ServeUntil([&] { return !dialog.WebCtrl().View()->LoadedUrls().empty(); }));
    Pause(300);
    // Opening again makes a new window, so its rectangle has to be read anew before the click.
    ASSERT_TRUE(gtk->GetClientRect(dialog.GetSafeHwnd(), rect));
    user.Click(rect.left + 400 - 26 + 5, rect.top + 5);
    ASSERT_TRUE(ServeUntil([&] { return !dialog.IsOpen(); }));
}

// A page far taller than its pane, shown after the window has long been up:
// the pane keeps its bounds, the window below it stays the window's.
TEST_F(WebViewsScreenTest, APaneKeepsItsBoundsUnderATallPage) {
    // The page is 3000 pixels high and the pane 140, so a view that grew to fit its content would
    // cover the points checked below.
    HttpPeer pages({}, Page("<html><body style='margin:0;height:3000px;background:#c03030'>"
                            "</body></html>"));
    Pause(300);
    CAdvertCtrl pane;
    // Created hidden and tiny, then moved and shown, so the bounds under test are the ones set
    // later and not those given to Create.
    ASSERT_TRUE(pane.Create(app.window, {0, 0, 10, 10}, false));
    pane.MoveWindow({20, 20, 340, 160});
    pane.ShowWindow(true);
    pane.Navigate(pages.Url("/tall"));
    ASSERT_TRUE(ServeUntil([&] { return !pane.View()->LoadedUrls().empty(); }));
    Pause(600);
    KeepScreenshot("web_views_tall_page.png", main);
    // Row 150 is inside the pane, which ends at 160. The next two points lie 15 rows below it and
    // 10 columns to its right, where the main window must still show.
    EXPECT_EQ(user.Grab(main.left + 30, main.top + 150, 1, 1).at(0), 0xC03030u);
    EXPECT_EQ(user.Grab(main.left + 30, main.top + 175, 1, 1).at(0), 0x206020u);
    EXPECT_EQ(user.Grab(main.left + 350, main.top + 30, 1, 1).at(0), 0x206020u);
    pane.Destroy();
}

// What a player of a local run sees: the advert in the pane (burgundy) and
// the sign-in page in the dialog (its gold title bar over navy), both from
// the local page host, the page signed and the advert on the allow-list.
TEST_F(WebViewsScreenTest, TheLocalPageHostsAdvertAndSignInPageDraw) {
    testsupport::RecordingPageHost host;
    // A port of 0 would mean that the host is not listening, and the addresses built below would
    // lead nowhere.
    ASSERT_NE(host.Port(), 0);

    CAdvertCtrl pane;
    ASSERT_TRUE(pane.Create(app.window, {20, 20, 340, 160}));
    pane.SetAllowListFile(listFile);
    pane.EnableUrlCheck(true);
    pane.Navigate(host.Base() + "/advert/window/31/qo.htm");
    ASSERT_TRUE(ServeUntil([&] { return !pane.View()->LoadedUrls().empty(); }));
    Pause(600);
    KeepScreenshot("web_views_local_advert.png", main);
    EXPECT_EQ(user.Grab(main.left + 24, main.top + 24, 1, 1).at(0), 0x7A1F2Bu);
    // A plain http address passed to Navigate goes out as it is; signing in the pane belongs to
    // the caught links.
    EXPECT_EQ(host.Lines().at(0), "GET /advert/window/31/qo.htm unsigned 200");
    pane.Destroy();

    const localpages::ActivityPage& signIn = localpages::ActivityPages().at(0);
    // Enters the local page under its button, with size and address, in the table BuildWebQuery
    // looks it up in.
    app.WebPageEntries()[signIn.button] = {signIn.width, signIn.height,
                                           host.Base() + signIn.path + signIn.query};
    int32_t width = 0;
    int32_t height = 0;
    // Width and height are filled in by the call and go on to the dialog. The returned address
    // already carries the sign, as the host's log confirms at the end.
    const std::string address = app.BuildWebQuery(signIn.button, width, height);
    CWebDialog dialog;
    dialog.SetPageSize(width, height, true);
    ASSERT_TRUE(dialog.Open("签到", address, ""));
    ASSERT_TRUE(ServeUntil([&] { return !dialog.WebCtrl().View()->LoadedUrls().empty(); }));
    Pause(600);
    gtk->Flush();
    plat::DisplayRect rect;
    ASSERT_TRUE(gtk->GetClientRect(dialog.GetSafeHwnd(), rect));
    KeepScreenshot("web_views_local_sign_in.png", main);
    // Row 40 of the window is 18 rows into the page, so this gold bar belongs to the page and not
    // to the dialog's frame.
    EXPECT_EQ(user.Grab(rect.left + 100, rect.top + 40, 1, 1).at(0), 0xD9A520u);  // title bar
    EXPECT_EQ(user.Grab(rect.left + 8, rect.top + 200, 1, 1).at(0), 0x1B3A6Bu);   // page
    // The last line is checked because the advert's request stands earlier in the same log.
    EXPECT_EQ(host.Lines().back(), "GET /activity/signin.htm signed 200");
    dialog.Close();
}

}  // namespace
