// The activity bar in the system area on the hosted engine with the build's
// skin: its buttons in the web configuration's order, a click opening the
// page in the web dialog (the null view here) at the configured size, the
// report button posting to the report service (the loopback HTTP peer)
// before its page opens, the looker's refusals, the guide bubbles, and the
// local page host's pages served from their buttons.
#include "gameframe/ActivityBar.h"

#include <gtest/gtest.h>

#include "SystemAreaFixture.h"
#include "comm/HttpClient.h"
#include "engine/BITObject.h"
#include "engine/PngDump.h"
#include "platform/Ini.h"
#include "platform/TextCodec.h"
#include "qoFrameNT/SceneFixture.h"
#include "support/RecordingPageHost.h"
#include "tools/page-host/LocalPages.h"
#include "tools/testpeers/HttpPeer.h"
#include "widgets/GridWidget.h"

namespace {

using namespace Lumarex;
using system_area_fixture::SystemAreaTest;
using testpeers::HttpPeer;
using testpeers::HttpPeerReply;

// Compared as a whole with the recorded boxes. The report and the mail refuse with this same text.
constexpr char kLooker[] = "对不起，您是旁观者，无法进行此操作！";

class ActivityBarTest : public SystemAreaTest {
protected:
    // Asks for the program's real fonts, since the first test writes the screen out as a picture.
    ActivityBarTest() : SystemAreaTest(true) {}

    // Runs before MakeBar makes the area, so the seats are filled by then. User 101 and the sign
    // set here are what the page addresses below carry as "uid=101&sign=s1gn".
    void SetUp() override {
        Seat(0, 101, "自己", 1);
        Seat(1, 102, "下家", 2);
        Seat(2, 103, "上家", 3);
        app.LoadHallButtonNames();
        app.webSign = "s1gn";
        // The peer's address is the platform's, so its pages are signed.
        plat::IniWriteString("WEB", "SignHosts", "127.0.0.1", app.GetGameIniFile());
    }

    // The enabled buttons are set before the area is made, and the bars are laid out and drawn
    // once before the bar is returned, so its buttons have places to click. Call it once in a
    // test, as each call adds another area. The result is null if the area has no activity bar.
    CActivityBar* MakeBar(const std::vector<int32_t>& buttons) {
        app.EnabledBarButtons() = buttons;
        MakeArea();
        area->LayoutBars();
        engine.Render();
        return dynamic_cast<CActivityBar*>(area->FindBar(kActivityBarName));
    }

    // The order comes from the grid's own chain of targets; the inner loop only turns each target
    // back into its index. A target that belongs to no index is left out.
    std::vector<int32_t> ShownIndexes(CActivityBar& bar) {
        std::vector<int32_t> indexes;
        for (CLumarexTarget* t = bar.Grid()->GetFirstTarget(); t != nullptr;
             t = bar.Grid()->GetNextTarget(t)) {
            for (int32_t i = 0; i < kActivityCount; ++i) {
                if (bar.ElementOf(i) == t) {
                    indexes.push_back(i);
                }
            }
        }
        return indexes;
    }

    // Aims at the button's centre and goes through the engine's mouse input rather than calling
    // the bar, so hit testing is covered too. A frame is drawn after each step. The ASSERT leaves
    // only this helper, so the calling test goes on after a missing button.
    void ClickButton(CActivityBar& bar, int32_t index) {
        CGridElement* element = bar.ElementOf(index);
        ASSERT_NE(element, nullptr);
        const int32_t x = int32_t(element->GetX());
        const int32_t y = int32_t(element->GetY());
        engine.Input().OnMouseMove(x, y, 0);
        engine.Render();
        engine.Input().OnLButtonDown(x, y, 1);
        engine.Render();
        engine.Input().OnLButtonUp(x, y, 0);
        engine.Render();
    }

    fixture::Folders folders;
};

TEST_F(ActivityBarTest, ButtonsStandInTheConfiguredOrderAboveTheChatBox) {
    // 8 stands before 4 on purpose: a bar that sorted its buttons by index would give 0, 2, 4, 7,
    // 8 and fail.
    CActivityBar* bar = MakeBar({0, 2, 7, 8, 4});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetName(), std::string("ActivityBar"));
    EXPECT_EQ(ShownIndexes(*bar), (std::vector<int32_t>{0, 2, 7, 8, 4}));
    // Each button is its picture at its own size, the row inside the bar.
    const PictureInfo picture = area->GetPicture("btn_签到2");
    CGridElement* first = bar->ElementOf(0);
    EXPECT_EQ(first->GetWidth(), picture.srcWidth);
    EXPECT_EQ(first->GetHeight(), picture.srcHeight);
    EXPECT_GE(first->GetLeft(), bar->GetLeft());
    EXPECT_GE(first->GetTop(), bar->GetTop());
    EXPECT_TRUE(first->IsShown());
    // A still picture: the bar plays nothing while the table is idle.
    for (int32_t index : ShownIndexes(*bar)) {
        ASSERT_NE(bar->ElementOf(index)->GetPictureObject(), nullptr);
        EXPECT_EQ(bar->ElementOf(index)->GetPictureObject()->GetFrameCount(), 1) << index;
    }
    EXPECT_EQ(bar->GetHeight(), area->GetBarHeights().activity);
    // Allows the bar to reach one pixel into the chat box's top edge.
    EXPECT_LE(bar->GetBottom(), area->Chat()->GetTop() + 1);
    // The picture is for looking at; nothing here compares it.
    const plat::FrameCopy shown = engine.Frame();
    fixtures::WritePng("activity_bar.png", shown.pixels.data(), shown.width, shown.height);
}

TEST_F(ActivityBarTest, AClickOpensThePageInTheWebDialog) {
    CActivityBar* bar = MakeBar({0, 1, 8});
    // Set after the bar is made, so the bar has to look the entry up at the click. The address
    // already has a query, so the user id and sign must follow with "&" and not a second "?".
    app.WebPageEntries()[1] = {500, 360, "http://127.0.0.1:1/allowance?a=1"};
    ClickButton(*bar, 1);
    ASSERT_TRUE(bar->WebDialog().IsOpen());
    EXPECT_EQ(bar->WebDialog().Title(), "低保");
    EXPECT_EQ(bar->WebDialog().PageWidth(), 500);
    EXPECT_EQ(bar->WebDialog().PageHeight(), 360);
    // rfind from position 0 tests for a prefix: the address has to begin with this text, and
    // whatever follows the sign is left open.
    EXPECT_EQ(bar->WebDialog().PageAddress().rfind(
                  "http://127.0.0.1:1/allowance?a=1&uid=101&sign=s1gn", 0),
              0u)
        << bar->WebDialog().PageAddress();

    // A button without a page closes the open one and opens nothing.
    ClickButton(*bar, 0);
    // The dialog was open from the click before, so this shows that the click on button 0 closed
    // it.
    EXPECT_FALSE(bar->WebDialog().IsOpen());
}

// The local page host's pages, where the local server's configuration puts
// them: each button opens its page, signed, and the host serves it.
TEST_F(ActivityBarTest, TheLocalPagesOpenFromTheirButtonsAndAreServed) {
    // Started first because each page address is built from its base.
    testsupport::RecordingPageHost host;
    ASSERT_NE(host.Port(), 0);
    std::vector<int32_t> buttons;
    // Buttons and page entries are filled from the same table, so the bar is expected to show the
    // buttons in the table's order.
    for (const localpages::ActivityPage& page : localpages::ActivityPages()) {
        buttons.push_back(page.button);
        app.WebPageEntries()[page.button] = {page.width, page.height,
                                             host.Base() + page.path + page.query};
    }
    CActivityBar* bar = MakeBar(buttons);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ShownIndexes(*bar), buttons);
    const std::string title = plat::GbkToUtf8("本机活动</title>");
    // The dialog is left open after the last round, and the mail check below reads its address. It
    // therefore relies on the mail page being the last in the table.
    for (const localpages::ActivityPage& page : localpages::ActivityPages()) {
        SCOPED_TRACE(page.path);
        ClickButton(*bar, page.button);
        ASSERT_TRUE(bar->WebDialog().IsOpen());
        EXPECT_EQ(bar->WebDialog().PageWidth(), page.width);
        const std::string address = bar->WebDialog().PageAddress();
        EXPECT_NE(address.find("uid=101&sign=s1gn"), std::string::npos) << address;
        // The null view loads nothing, so the test fetches the dialog's address itself. That
        // request is what makes the host write the line checked below.
        CHttpClient client;
        const std::string body = client.HttpGet(address);
        EXPECT_EQ(client.LastStatus(), 200) << address;
        EXPECT_NE(body.find(title), std::string::npos);
        // Stops the test here if the host logged nothing, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(host.Lines().empty());
        EXPECT_EQ(host.Lines().back(), std::string("GET ") + page.path + " signed 200");
    }
    // The mail page takes the client's own query first.
    EXPECT_NE(bar->WebDialog().PageAddress().find("/activity/mail.htm?user_id=101&uid=101"),
              std::string::npos);
}

TEST_F(ActivityBarTest, TheReportIsPostedBeforeItsPageOpens) {
    // Both replies have status 200 and differ only in the code, 0 against 01. The bar must
    // therefore read the whole number: a check for the text "Code":0 alone would take the refusal
    // for a success.
    HttpPeerReply accepted{"HTTP/1.1 200 OK", {}, "{\"Code\":0}"};
    HttpPeerReply refused{"HTTP/1.1 200 OK", {}, "{\"Code\":01}"};
    HttpPeer peer({{"/ok/userdata", accepted}, {"/no/userdata", refused}});
    CActivityBar* bar = MakeBar({7, 8});
    // The report goes to "userdata" beside the page: "/ok/report?" posts to "/ok/userdata". The
    // two folders thus choose which reply the peer gives.
    app.WebPageEntries()[7] = {600, 400, peer.Url("/ok/report?")};
    ClickButton(*bar, kActivityReportIndex);
    // An ASSERT because the next line reads the first request. The count also shows that only the
    // post reached the peer, not a load of the page.
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0].requestLine, "POST /ok/userdata HTTP/1.1");
    ASSERT_TRUE(bar->WebDialog().IsOpen());
    EXPECT_EQ(bar->WebDialog().Title(), "举报");
    EXPECT_NE(bar->WebDialog().PageAddress().find("&flag_tab=1&source=2"), std::string::npos)
        << bar->WebDialog().PageAddress();

    // Refused: the board says so and no page opens.
    bar->WebDialog().Close();
    // Only the address changes; the size stays 600 by 400. The next click posts to "/no/userdata".
    app.WebPageEntries()[7].url = peer.Url("/no/report?");
    ClickButton(*bar, kActivityReportIndex);
    // The second post did go out, so it was the service's answer that kept the page shut.
    EXPECT_EQ(peer.Requests().size(), 2u);
    EXPECT_FALSE(bar->WebDialog().IsOpen());
    EXPECT_EQ(app.confirmBoxes, (std::vector<std::string>{"对不起，您未达到举报条件，无法举报！"}));
}

TEST_F(ActivityBarTest, ALookerMayNeitherReportNorOpenTheMail) {
    // With no paths of its own, the peer would accept a report sent to it. An empty request list
    // then means the looker was turned away before anything was posted.
    HttpPeer peer({}, HttpPeerReply{"HTTP/1.1 200 OK", {}, "{\"Code\":0}"});
    app.SetLookOn(1);
    CActivityBar* bar = MakeBar({7, 8});
    app.WebPageEntries()[7] = {600, 400, peer.Url("/report?")};
    app.WebPageEntries()[8] = {600, 400, peer.Url("/mail?")};
    ClickButton(*bar, kActivityReportIndex);
    ClickButton(*bar, kActivityMailIndex);
    // The same refusal when the page is opened by a direct call and not a click. It returns 0 and
    // adds the third box counted below.
    EXPECT_EQ(bar->OpenActivityPage(kActivityMailIndex), 0);
    EXPECT_FALSE(bar->WebDialog().IsOpen());
    EXPECT_TRUE(peer.Requests().empty());
    EXPECT_EQ(app.confirmBoxes, (std::vector<std::string>{kLooker, kLooker, kLooker}));
}

// The guide flag carries the state: 1 shows the report bubble, 2 the mail bubble, and 0 ends the
// guide with both hidden.
TEST_F(ActivityBarTest, TheGuideBubblesLeadFromTheReportToTheMail) {
    struct Case {
        const char* name;
        bool byButton;  // the report and mail buttons, or the bubbles
    };
    app.SetGuideFlag(1);
    CActivityBar* bar = MakeBar({7, 8});
    for (const Case c : {Case{"the bubbles", false}, Case{"the buttons", true}}) {
        SCOPED_TRACE(c.name);
        // The first round leaves the flag at 0, so each round sets it back to 1 and lays the bar
        // out again to bring the report bubble back.
        app.SetGuideFlag(1);
        bar->LayoutBar();
        ASSERT_NE(bar->ReportBubble(), nullptr);
        EXPECT_TRUE(bar->ReportBubble()->IsShown());
        EXPECT_FALSE(bar->MailBubble()->IsShown());
        CGridElement* report = bar->ElementOf(kActivityReportIndex);
        // The bubble hangs on its button: 25 to the left and 53 above, measured between their
        // positions. The mail bubble stands 35 to the left of its own.
        EXPECT_DOUBLE_EQ(bar->ReportBubble()->GetX(), report->GetX() - 25);
        EXPECT_DOUBLE_EQ(bar->ReportBubble()->GetY(), report->GetY() - 53);

        GameEvent event = MakeGameEvent(bar->GetId(), kActivityReportBubble);
        // Either way the guide must move on. No page entry is set in this test, so the step does
        // not depend on one. The casts drop the results, which are not checked here.
        c.byButton ? (void)bar->OpenActivityPage(kActivityReportIndex) : (void)bar->OnEvent(&event);
        EXPECT_FALSE(bar->ReportBubble()->IsShown());
        EXPECT_TRUE(bar->MailBubble()->IsShown());
        EXPECT_EQ(app.GetGuideFlag(), 2);
        CGridElement* mail = bar->ElementOf(kActivityMailIndex);
        EXPECT_DOUBLE_EQ(bar->MailBubble()->GetX(), mail->GetX() - 35);

        // The same event is used again with the other code; its sender is still the bar.
        event.code = kActivityMailBubble;
        c.byButton ? (void)bar->OpenActivityPage(kActivityMailIndex) : (void)bar->OnEvent(&event);
        EXPECT_FALSE(bar->MailBubble()->IsShown());
        EXPECT_EQ(app.GetGuideFlag(), 0);
    }
}

}  // namespace
