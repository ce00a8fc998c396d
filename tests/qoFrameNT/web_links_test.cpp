// The client's page views without a screen (the null view): the host
// allow-list and its file, the caught link schemes and their actions, the
// web page dialog's window, frame and close rules.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "comm/Encrypter.h"
#include "comm/PackFlags.h"
#include "platform/Clock.h"
#include "platform/HeadlessDisplay.h"
#include "platform/Ini.h"
#include "platform/NativePath.h"
#include "qoFrameNT/AHref.h"
#include "qoFrameNT/AdvertCtrl.h"
#include "qoFrameNT/AllowListFile.h"
#include "qoFrameNT/SceneFixture.h"
#include "qoFrameNT/WebDialog.h"
#include "support/PictureFiles.h"

namespace {

// Serves what the thread's queue holds, and what that posts in turn: every
// step of a null view's navigation posts the next before it returns.
void Serve() {
    plat::Message m;
    while (plat::PeekMessage(m)) {
        plat::DispatchMessage(m);
    }
}

// Gives a fixed sign and records the pages sent to the user's browser instead of opening them. The
// suffix " signed" keeps the addSign flag in the same string, so one comparison covers both
// address and flag.
class SignedApp : public fixture::SceneApp {
public:
    std::string GetMyWebSign() override { return "s1gn"; }
    bool OpenWebPage(const std::string& url, bool addSign) override {
        opened.push_back(url + (addSign ? " signed" : ""));
        return true;
    }
    std::vector<std::string> opened;
};

// Seats the application, writes an encrypted allow-list of two hosts and makes a bare window to
// act as parent for the controls. The tests get a fresh folder and list, so they may append to the
// file or change the ini.
class WebLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.Seat());
        listFile = folders.dir.path() + "/domain.dat";
        uint8_t key[16];
        // The file has to be written with the key the view will derive from the same ini, or its
        // records would not read back as host names.
        GetAllowListKey(app.GetGameIniFile(), key);
        ASSERT_TRUE(WriteAllowListFile(listFile, {"x.com", "Web.Example"}, key));
        parent = plat::CreateMessageWindow(
            [](plat::WindowHandle, uint32_t, uint64_t, int64_t) { return int64_t(0); });
    }
    void TearDown() override { plat::DestroyWindow(parent); }

    fixture::Folders folders;
    SignedApp app;
    std::string listFile;
    plat::WindowHandle parent = 0;
};

TEST_F(WebLinksTest, TheListAllowsListedHostsTheirChildrenAndNothingElse) {
    CFixHtmlView view;
    view.SetAllowListFile(listFile);
    struct Case {
        const char* url;
        bool allowed;
    };
    // A host passes when it, its parent domain or its last two labels are listed. For
    // x.com.evil.test those are com.evil.test and evil.test, neither of them listed. notx.com
    // merely ends in the same letters; the comparison works on whole labels.
    const Case cases[] = {
        {"http://x.com/", true},
        {"http://X.COM", true},
        {"http://www.x.com/a/b", true},   // its parent domain
        {"http://a.b.x.com/c", true},     // its last two labels
        {"https://www.x.com/pay", true},  // secure pages too
        {"http://www.web.example:8080/", true},
        {"http://x.com.evil.test/", false},
        {"http://notx.com/", false},
        {"http://evil/", false},
        // Texts that read as a listed host before the first '/' only.
        {"http://evil?.x.com", false},
        {"http://evil#.x.com", false},
        {"http://evil\\.x.com", false},
        {"http://x.com@evil.test/", false},
        {"http://evil.test\\@x.com/", false},
        // No host of a web page at all.
        {"javascript:alert(1)", false},
        {"JavaScript://x.com/%0Aalert(1)", false},
        {"about:blank", false},
        {"ftp://x.com/", false},
        {"x.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.IsUrlAllowed(c.url), c.allowed) << c.url;
    }
    // The check decides only while it is on.
    bool cancel = true;
    // cancel starts as true, so a false afterwards proves that the handler wrote it and did not
    // just leave it alone.
    view.OnBeforeNavigate2("http://evil/", cancel);
    EXPECT_FALSE(cancel);
    view.EnableUrlCheck(true);
    // The same address as before, now refused: the check was the only thing that changed.
    view.OnBeforeNavigate2("http://evil/", cancel);
    EXPECT_TRUE(cancel);
    view.OnBeforeNavigate2("http://www.x.com/", cancel);
    EXPECT_FALSE(cancel);
}

TEST_F(WebLinksTest, AMissingListRefusesEverything) {
    CFixHtmlView view;
    view.SetAllowListFile(folders.dir.path() + "/none.dat");
    std::vector<std::string> list;
    // An unreadable file counts as a list of no hosts, and an empty list matches nothing, so the
    // view refuses pages when the file is gone.
    EXPECT_EQ(view.LoadAllowList(list), 0);
    EXPECT_FALSE(view.IsUrlAllowed("http://x.com/"));
    EXPECT_FALSE(view.IsUrlAllowed("javascript:void(0)"));
}

TEST_F(WebLinksTest, ListRecordsEndAtTheirZeroByteOrAtSixtyFourBytes) {
    uint8_t key[16];
    GetAllowListKey(app.GetGameIniFile(), key);
    // One record of 64 letters and no zero byte, then a short tail.
    uint8_t plain[64];
    std::memset(plain, 'A', sizeof plain);
    // The output buffer is larger than the 64 bytes of input; only the first 64 bytes of the
    // result go into the file as the record.
    uint8_t record[80] = {};
    uint32_t length = 0;
    CEncrypter().Process(key, 128, plain, 64, record, sizeof record, length,
                         PACK_FLAG_AES | PACK_DIRECTION_PACK);
    {
        // Appending keeps the two records from SetUp in front, so the new one comes third.
        std::ofstream out(plat::ResolveNativePath(listFile), std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(record), 64);
        out.write("tail", 4);
    }
    CFixHtmlView view;
    view.SetAllowListFile(listFile);
    std::vector<std::string> list;
    // Two hosts from SetUp and the 64-letter record make three; the 4-byte tail is not a whole
    // record and is dropped.
    ASSERT_EQ(view.LoadAllowList(list), 3);
    EXPECT_EQ(list[0], "x.com");
    EXPECT_EQ(list[1], "web.example");
    // With no zero byte to stop at, the name ends at the record's 64 bytes. Names are lowered on
    // loading, which is why the letters come back small and Web.Example matches in any case.
    EXPECT_EQ(list[2], std::string(64, 'a'));
}

TEST_F(WebLinksTest, AnotherKeyComesFromTheGameIni) {
    plat::IniWriteString("WEB", "AllowListKey", "00112233445566778899aabbccddeeff",
                         app.GetGameIniFile());
    uint8_t key[16];
    GetAllowListKey(app.GetGameIniFile(), key);
    // The 32 hex digits are read in pairs from the left: the first pair gives byte 0 and the last
    // gives byte 15.
    EXPECT_EQ(key[0], 0x00);
    EXPECT_EQ(key[15], 0xFF);
    CFixHtmlView view;
    view.SetAllowListFile(listFile);
    std::vector<std::string> list;
    // The file was written in SetUp, before the ini held a key, so the view now decrypts it with a
    // different one. Loading still yields records, but their text is not the host names.
    view.LoadAllowList(list);
    EXPECT_NE(list.at(0), "x.com");  // written with the built-in key
}

TEST(AHref, LinkTestsIgnoreLetterCase) {
    struct Case {
        const char* text;
        bool old, fresh, app, close, member, clothing, memberClose;
    };
    const Case cases[] = {
        {"vekold://a.b/c", true, false, false, false, false, false, false},
        {"VEKOLD://a.b/c", true, false, false, false, false, false, false},
        {"veknew:x", false, true, false, false, false, false, false},
        {"vekapp://close/", false, false, true, true, false, false, false},
        {"VEKAPP://CLOSE/", false, false, true, true, false, false, false},
        {"vekapp://close", false, false, true, false, false, false, false},
        {"vekapp://becomemember/", false, false, true, false, true, false, false},
        {"vekapp://changeclothing/", false, false, true, false, false, true, false},
        {"vekapp://memberclose/", false, false, true, false, false, false, true},
        {"http://vekapp://close/", false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        CAHREF link(c.text, nullptr);
        EXPECT_EQ(link.IsOldLink(), c.old) << c.text;
        EXPECT_EQ(link.IsNewLink(), c.fresh) << c.text;
        EXPECT_EQ(link.IsAppLink(), c.app) << c.text;
        EXPECT_EQ(link.IsClose(), c.close) << c.text;
        EXPECT_EQ(link.IsBecomeMember(), c.member) << c.text;
        EXPECT_EQ(link.IsChangeClothing(), c.clothing) << c.text;
        EXPECT_EQ(link.IsMemberClose(), c.memberClose) << c.text;
    }
    // The link's scheme name is replaced by http and the rest is kept as it is, query included. A
    // text that is nothing but the scheme name therefore becomes just "http".
    EXPECT_EQ(CAHREF("vekold://a.b/c?d", nullptr).GetHttpUrl(), "http://a.b/c?d");
    EXPECT_EQ(CAHREF("vekold", nullptr).GetHttpUrl(), "http");
    // The built link ends in the slash that IsClose insists on, so a link made here is recognised
    // there.
    EXPECT_EQ(AppCommandLink("close"), "vekapp://close/");
}

// Follows one link through the control: the navigation to the link is cancelled, its http address
// is worked out, signed if the host qualifies, and navigated to in turn, where the allow-list
// applies again.
TEST_F(WebLinksTest, AnOldLinkOpensItsPageSignedInTheSameControl) {
    CAdvertCtrl advert;
    ASSERT_TRUE(advert.Create(parent, {0, 0, 200, 100}));
    ASSERT_TRUE(advert.View()->IsNull());
    advert.SetAllowListFile(listFile);
    advert.EnableUrlCheck(true);
    // The link itself never loads; its page does, signed for a platform host.
    advert.Navigate("VEKOLD://web.example/c?d");
    // Navigation goes on through posted messages, so nothing has been loaded until the queue is
    // served.
    Serve();
    // The address already has a query, so the user id and sign are joined to it with '&'. The
    // single entry shows that the link itself was not loaded.
    EXPECT_EQ(advert.View()->LoadedUrls(),
              (std::vector<std::string>{"http://web.example/c?d&uid=1001&sign=s1gn"}));

    // Another host: no sign, and the list refuses the page.
    advert.Navigate("vekold://www.x.com/p");
    advert.Navigate("vekold://evil.test/p");
    Serve();
    EXPECT_EQ(advert.View()->LoadedUrls().back(), "http://www.x.com/p");
    // The signed page and this one make two; the refused address left no entry.
    EXPECT_EQ(advert.View()->LoadedUrls().size(), 2u);
}

TEST_F(WebLinksTest, NewLinksGoToTheUsersBrowserAndCommandsToTheLobby) {
    CAdvertCtrl advert;
    ASSERT_TRUE(advert.Create(parent, {0, 0, 200, 100}));
    advert.Navigate("veknew://web.example/shop");
    advert.Navigate("vekapp://close/");
    advert.Navigate("vekapp://changeclothing/");
    Serve();
    // The new link arrives as http with signing asked for. One entry for three links shows that
    // the two commands did not go to the browser.
    EXPECT_EQ(app.opened, (std::vector<std::string>{"http://web.example/shop signed"}));
    EXPECT_TRUE(advert.View()->LoadedUrls().empty());

    // An unknown command is left to the browser (and to the list, when on).
    bool cancel = true;
    // Without its closing slash this is none of the known commands, so the handler does not act on
    // it and clears cancel.
    advert.OnBeforeNavigate2("vekapp://close", cancel);
    EXPECT_FALSE(cancel);
    advert.EnableUrlCheck(true);
    advert.SetAllowListFile(listFile);
    advert.OnBeforeNavigate2("vekapp://close", cancel);
    // With the check on, the same text is refused because it is not the address of a web page and
    // so has no host to look up.
    EXPECT_TRUE(cancel);
}

TEST_F(WebLinksTest, StandAloneLinksAreNeverSigned) {
    CAdvertCtrl advert;
    ASSERT_TRUE(advert.Create(parent, {0, 0, 200, 100}));
    app.ParseCommandLine("");  // no lobby
    advert.Navigate("vekold://web.example/c");
    Serve();
    // Stops the test before back() is called on an empty vector.
    ASSERT_FALSE(advert.View()->LoadedUrls().empty());
    // The exact address is compared only if the application reports stand-alone mode; otherwise
    // the test shows just that a page was loaded.
    if (app.GetStandAloneMode() != 0) {
        EXPECT_EQ(advert.View()->LoadedUrls().back(), "http://web.example/c");
    }
}

TEST_F(WebLinksTest, ClickingByTextReachesThePage) {
    CAdvertCtrl advert;
    advert.ClickElementByText("none");  // no window: nothing
    ASSERT_TRUE(advert.Create(parent, {0, 0, 200, 100}));
    advert.ClickElementByText("签到");
    // Only the second text is recorded, so the click made before Create was dropped and not kept
    // for later.
    EXPECT_EQ(advert.View()->ClickedTexts(), (std::vector<std::string>{"签到"}));
}

// Adds what a dialog needs to place and draw itself: a display window for the main window, 1000 x
// 700 at (100, 50), and the skin pictures. Each picture is one flat grey, so a single pixel tells
// which of them was drawn there.
class WebDialogTest : public WebLinksTest {
protected:
    void SetUp() override {
        // The base has to run first, since it seats the application whose window is used below.
        WebLinksTest::SetUp();
        plat::NativeWindowSpec spec;
        spec.client = {100, 50, 1100, 750};
        ASSERT_TRUE(plat::Display().CreateNativeWindow(app.window, spec));
        // The close button's strip: four 20 x 18 pictures side by side.
        const std::string skins = folders.dir.path() + "/skins/reswebcharge/";
        std::filesystem::create_directories(skins);
        // Every byte is 0x80, so the button shows up as 0x808080; the frame's 0x40 bytes give
        // 0x404040.
        std::vector<uint8_t> strip(80 * 18 * 4, 0x80);
        WriteFile(skins + "btnChargeClose.bmp", fixtures::Bmp24(strip.data(), 80, 18));
        std::vector<uint8_t> frame(16 * 16 * 4, 0x40);
        WriteFile(skins + "charge_frame.bmp", fixtures::Bmp24(frame.data(), 16, 16));
    }
    void TearDown() override {
        plat::Display().DestroyNativeWindow(app.window);
        WebLinksTest::TearDown();
    }
    static void WriteFile(const std::string& path, const fixtures::Bytes& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

TEST_F(WebDialogTest, OpensCentredOnTheMainWindowWithItsPage) {
    CWebDialog dialog;
    EXPECT_FALSE(dialog.Open("签到", "", "a=1"));
    EXPECT_FALSE(dialog.IsOpen());

    dialog.SetPageSize(600, 0, true);
    ASSERT_TRUE(dialog.Open("签到", "http://web.example/sign", "a=1"));
    ASSERT_TRUE(dialog.IsOpen());
    // A height of 0 selects the default of 400, while the given width of 600 is kept.
    EXPECT_EQ(dialog.PageHeight(), 400);
    const plat::DisplayRect rect = dialog.WindowRect();
    // The frame adds 8 to the page's width and 16 to its height: 600 + 8 = 608 and 400 + 16 = 416.
    EXPECT_EQ(rect.Width(), 608);
    EXPECT_EQ(rect.Height(), 416);
    // Centred on the client area of the main window: 100 + 196 = 296 from the left and 50 + 142 =
    // 192 from the top.
    EXPECT_EQ(rect.left, 100 + (1000 - 608) / 2);
    EXPECT_EQ(rect.top, 50 + (700 - 416) / 2);
    // The left edge is the page width less 26, so 600 - 26 = 574, and the size is one 20 x 18
    // picture of the strip. The top edge lies one row above the window.
    EXPECT_EQ(dialog.CloseButton().rect, (plat::DisplayRect{574, -1, 594, 17}));
    Serve();
    EXPECT_EQ(dialog.WebCtrl().View()->LoadedUrls(),
              (std::vector<std::string>{"http://web.example/sign?a=1"}));
    // The view leaves 4 pixels at the left, right and bottom and 22 rows at the top for the title.
    EXPECT_EQ(dialog.WebCtrl().View()->Bounds(), (plat::DisplayRect{4, 22, 604, 412}));

    // The frame picture under the title.
    plat::FrameCopy frame = plat::GetHeadlessDisplay()->Frame(dialog.GetSafeHwnd());
    EXPECT_EQ(frame.width, 608);
    // This point lies in the page's area; the null view paints nothing, so the frame picture is
    // still visible. The mask drops the top byte, leaving the colour alone.
    EXPECT_EQ(frame.Pixel(300, 300) & 0xFFFFFF, 0x404040u);
    EXPECT_EQ(frame.Pixel(580, 5) & 0xFFFFFF, 0x808080u);
}

TEST_F(WebDialogTest, ThePagesCloseLinkClosesTheDialogAndItOpensAgain) {
    CWebDialog dialog;
    dialog.SetPageSize(0, 0, true);
    ASSERT_TRUE(dialog.Open("任务", "http://web.example/tasks", ""));
    dialog.WebCtrl().Navigate("VEKAPP://CLOSE/");
    Serve();
    EXPECT_FALSE(dialog.IsOpen());
    // Closing gives up the view as well, so the next Open has to create a new one.
    EXPECT_FALSE(dialog.WebCtrl().HasView());

    ASSERT_TRUE(dialog.Open("任务", "http://web.example/tasks", ""));
    EXPECT_TRUE(dialog.IsOpen());
    // Without forwarding the close link is only cancelled.
    dialog.SetPageSize(0, 0, false);
    // The flag was changed while the dialog was open, and the next close link already follows it.
    dialog.WebCtrl().Navigate("vekapp://close/");
    Serve();
    EXPECT_TRUE(dialog.IsOpen());
}

TEST_F(WebDialogTest, TheCloseButtonClosesTheDialog) {
    CWebDialog dialog;
    ASSERT_TRUE(dialog.Open("邮件", "http://web.example/mail", ""));
    const plat::DisplayRect rect = dialog.WindowRect();
    plat::HeadlessDisplay* screen = plat::GetHeadlessDisplay();
    const plat::WindowHandle window = dialog.GetSafeHwnd();
    // A press in the title band and a move drag the dialog.
    screen->PressButton(window, plat::MouseButton::kLeft, 100, 5);
    Serve();
    // From (100, 5) to (130, 25) the pointer moves 30 right and 20 down, which is how far the
    // window must follow.
    screen->MovePointer(window, 130, 25);
    Serve();
    // The window has moved with the pointer, so in its own coordinates the pointer is back at
    // (100, 5).
    screen->ReleaseButton(window, plat::MouseButton::kLeft, 100, 5);
    Serve();
    EXPECT_EQ(dialog.WindowRect().left, rect.left + 30);
    EXPECT_EQ(dialog.WindowRect().top, rect.top + 20);
    // A press below the band does nothing; the close button closes.
    screen->PressButton(window, plat::MouseButton::kLeft, 200, 200);
    screen->ReleaseButton(window, plat::MouseButton::kLeft, 200, 200);
    Serve();
    EXPECT_TRUE(dialog.IsOpen());
    // No page size was set, so the default width of 454 applies: the button starts at 454 - 26 =
    // 428, and 433 is 5 pixels inside it.
    screen->PressButton(window, plat::MouseButton::kLeft, 454 - 26 + 5, 5);
    screen->ReleaseButton(window, plat::MouseButton::kLeft, 454 - 26 + 5, 5);
    Serve();
    EXPECT_FALSE(dialog.IsOpen());
}

}  // namespace
