/*
 * Exercises the chat box's own markup, its link handling and the face picker that goes with it.
 * Markup tests append a string and then walk the resulting items, comparing text, colour, height
 * or position. The free functions for link rewriting, folder checks and grid cells are called
 * directly with edge cases. Opening a link goes through a host shared by the boxes, which a test
 * replaces with callbacks that record the pages.
 */
#include "widgets/QoChatBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "widgets/ChatBoxFixtures.h"
#include "widgets/QoChatFace.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;
using namespace chat_box_fixtures;

class QoChatBoxTest : public ChatBoxTest {
protected:
    // The host is set through a free function and outlives a box, and one test's callbacks refer
    // to its local variables. Resetting it here keeps them from being called in a later test.
    ~QoChatBoxTest() override { SetChatBoxHost({}); }
    // After the reset, text without tags is 12 pixels high and has colour 0; the expected heights
    // below build on that.
    CQoChatBox* Box(uint32_t flags = CHATBOX_FLAG_LINKS) {
        CQoChatBox* box = MakeBox<CQoChatBox>(300, 200, flags);
        box->SetMaxTextSize(30);
        box->ResetStyle();
        return box;
    }
    // Follows the item list from the first item through next, so the heights come in text order,
    // one for each item.
    static std::vector<int32_t> Heights(CMavChatBox& box) {
        std::vector<int32_t> heights;
        for (ChatItem* item = box.FirstItem(); item != nullptr; item = item->next) {
            heights.push_back(item->height);
        }
        return heights;
    }
};

TEST_F(QoChatBoxTest, TwipsAndBoldSizes) {
    CQoChatBox* box = Box();
    // A twip is 1/20 of a point: 240 twips are 12 points, or 16 pixels at 96 dpi. That stays below
    // the maximum of 30 set in Box.
    box->AppendText("<c=255,e=b,s=240>A");
    ASSERT_EQ(box->GetItemCount(), 1);
    EXPECT_EQ(box->FirstItem()->height, 17) << "16 from the twips, 1 for bold";
    EXPECT_EQ(box->FirstItem()->colour, 255u);
}

TEST_F(QoChatBoxTest, ABoldRunGrowsOnceHoweverManyTagsFollow) {
    CQoChatBox* box = Box();
    std::string flood = "<e=b>A";
    for (int i = 0; i < 50; ++i) {
        // Each colour tag starts a new run while bold stays on. If the bold pixel were added again
        // at every tag, the heights would climb 13, 14, 15 and onwards.
        flood += "<c=255>B";
    }
    box->AppendText(flood.c_str());
    const std::vector<int32_t> heights = Heights(*box);
    ASSERT_EQ(heights.size(), 51u);
    for (int32_t h : heights) {
        EXPECT_EQ(h, 13) << "12 and one pixel for bold, never more";
    }
}

TEST_F(QoChatBoxTest, LinkRunsOpenTheirOwnText) {
    CQoChatBox* box = Box();
    // The empty tag ends the link, so "abc" is the link and "d" is plain text.
    box->AppendText("<e=l>abc<>d");
    EXPECT_EQ(Text(*box), "abcd");
    ASSERT_NE(box->FindLink(box->FirstItem()), nullptr);
    CQoChatBox* same = Box();
    same->AppendText("<url=l>abc<>d");
    // Equal positions show that both spellings lay out alike, not merely that their text agrees.
    EXPECT_EQ(Positions(*same), Positions(*box));
    ASSERT_NE(same->FindLink(same->FirstItem()), nullptr);
    CQoChatBox* off = Box(0);
    off->AppendText("<e=l>abc<>d");
    EXPECT_EQ(Text(*off), "abcd");
    EXPECT_EQ(off->FindLink(off->FirstItem()), nullptr) << "links off: plain text";
}

TEST_F(QoChatBoxTest, RewritesOnlyWellFormedRuns) {
    // The run becomes a url_text tag that holds its text twice, as the value and as the words
    // shown, with a comma between them. That is why a text with a comma of its own cannot be
    // rewritten.
    EXPECT_EQ(RewriteLinkRuns("<e=l>abc<>", true), "<url_text=abc,abc>");
    EXPECT_EQ(RewriteLinkRuns("<c=255,e=l>abc<>", true), "<c=255><url_text=abc,abc>");
    // With links off only the opening tag is dropped; the closing one stays in the string.
    EXPECT_EQ(RewriteLinkRuns("<e=l>abc<>", false), "abc<>");
    EXPECT_EQ(RewriteLinkRuns("<e=l>a,b<>", true), "a,b<>") << "no value to split";
    // Without a closing tag there is no run to rewrite, so just the link tag is removed.
    EXPECT_EQ(RewriteLinkRuns("<e=l>abc", true), "abc");
    // The count of # before the tag decides. An odd count leaves one # that escapes the "<", while
    // an even count is made of escaped # pairs and the tag counts.
    EXPECT_EQ(RewriteLinkRuns("#<e=l>x<>", true), "#<e=l>x<>") << "escaped";
    EXPECT_EQ(RewriteLinkRuns("###<e=l>x<>", true), "###<e=l>x<>") << "an escaped # and <";
    EXPECT_EQ(RewriteLinkRuns("##<e=l>x<>", true), "##<url_text=x,x>") << "an escaped #";
    // Only the link attribute leaves the tag; the colour and bold settings stay in front of the
    // link.
    EXPECT_EQ(RewriteLinkRuns("<c=1,e=l,e=b>x<>", true), "<c=1,e=b><url_text=x,x>");
    EXPECT_EQ(RewriteLinkRuns("<c=1>x", true), "<c=1>x");
}

TEST_F(QoChatBoxTest, FacesNeedTheirPictureAndFourBytes) {
    // The picture name is "qof" followed by the face code, here two characters of two bytes each.
    AddPicture("qof打牌", 20, 20, {0x0000FF, 0x00FF00});
    CQoChatBox* box = Box();
    box->AppendText("#打牌x");
    // The face is one item and the "x" another. Read back as text, the face gives its code again.
    ASSERT_EQ(box->GetItemCount(), 2);
    EXPECT_TRUE(box->FirstItem()->IsObject());
    EXPECT_EQ(Text(*box), "#打牌x");
    CQoChatBox* missing = Box();
    missing->AppendText("#疑问");
    EXPECT_EQ(Text(*missing), "#疑问") << "no picture: the text itself";
    // A tag with "#" shorter than a face code is no face, and nothing past
    // it is read.
    EXPECT_EQ(box->ParsePictureMarkup("#ab"), 0);
    EXPECT_EQ(box->ParsePictureMarkup("x#"), 0);
}

TEST_F(QoChatBoxTest, ResetStyleKeepsEarlierColours) {
    CQoChatBox* box = Box();
    box->AppendText("<c=255,e=b>a");
    box->ResetStyle();
    box->AppendText("b");
    // Only text appended after the reset takes the default style; the item already there keeps its
    // colour 255 and its bold height 13.
    EXPECT_EQ(Colours(*box), (std::vector<uint32_t>{255u, 0u}));
    EXPECT_EQ(Heights(*box), (std::vector<int32_t>{13, 12}));
}

TEST_F(QoChatBoxTest, LinksOpenOnlyWhatIsSafe) {
    testing_support::TempDir dir;
    const std::string temp = dir.File("temp");
    std::filesystem::create_directories(temp + "/shots");
    std::vector<std::string> pages;
    // The first callback records a page instead of opening it, and the second names the folders
    // whose contents may be opened.
    SetChatBoxHost({[&](const std::string& url) { pages.push_back(url); },
                    [&] { return std::vector<std::string>{temp + "\\"}; }});
    // Backslashes count as separators, and the answer is the resolved path without the trailing
    // one.
    EXPECT_EQ(PathInsideFolders(temp + "\\shots\\", {temp + "\\"}),
              std::filesystem::canonical(temp + "/shots").string());
    // The path begins with the folder's name but resolves to its parent, so comparing the
    // beginnings of the strings would not be enough.
    EXPECT_EQ(PathInsideFolders(temp + "/../", {temp}), "") << "above the folder";
    EXPECT_EQ(PathInsideFolders("/etc", {temp}), "");
    EXPECT_TRUE(IsLocalPathLink("C:\\temp\\"));
    EXPECT_TRUE(IsLocalPathLink("/tmp"));
    EXPECT_FALSE(IsLocalPathLink("http://a.example/"));
    CQoChatBox* box = Box();
    // Of the six links only the http page reaches the callback. "/etc" counts as a local path but
    // lies outside the host's folder.
    for (const char* link : {"-x", "file:///etc/passwd", "javascript:1", "/etc", "ftp://a.b/",
                             "http://web.example/a"}) {
        box->OpenUrl(link);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"http://web.example/a"}));
}

TEST(FaceCellTest, TheRightAndBottomEdgesStayInTheGrid) {
    const int32_t pitch = 36;
    EXPECT_EQ(FaceCellAt(0, 0, pitch, 10, 8).column, 0);
    // 360 / 36 is 10, one past the last column, and is pulled back to 9. One pixel further the
    // point is outside and gives -1. The bottom edge works likewise: 288 / 36 is 8 and becomes row
    // 7.
    EXPECT_EQ(FaceCellAt(10 * pitch, 0, pitch, 10, 8).column, 9) << "the edge is the last column";
    EXPECT_EQ(FaceCellAt(10 * pitch, 0, pitch, 10, 8).row, 0) << "not the next row";
    EXPECT_EQ(FaceCellAt(0, 8 * pitch, pitch, 10, 8).row, 7);
    EXPECT_EQ(FaceCellAt(10 * pitch + 1, 0, pitch, 10, 8).column, -1);
    EXPECT_EQ(FaceCellAt(-1, 0, pitch, 10, 8).column, -1);
}

// Builds a picker of 10 columns and 8 rows with numbered faces. The two paging pictures are added
// first, as the picker's buttons show them.
class QoChatFaceTest : public ChatBoxTest {
protected:
    CQoChatFace* Picker(int32_t faces) {
        AddPicture("qof向前翻页", 24, 24, {0x101010, 0x202020, 0x303030, 0x404040});
        AddPicture("qof向后翻页", 24, 24, {0x101010, 0x202020, 0x303030, 0x404040});
        auto* picker = Add<CQoChatFace>();
        picker->Create(10, 8, 32, 2);
        for (int32_t i = 0; i < faces; ++i) {
            picker->AddFace("f" + std::to_string(i), "#f" + std::to_string(i), i);
        }
        picker->MoveTo(300, 300);
        picker->Redraw();
        return picker;
    }
};

TEST_F(QoChatFaceTest, PagesOfSeventyEightFaces) {
    // 80 cells less two for the paging buttons leave 78 faces on a page. A page that is exactly
    // full already brings a second one, as 78 / 78 + 1 gives 2 while 77 / 78 + 1 gives 1.
    EXPECT_EQ(Picker(77)->GetPageCount(), 1);
    CQoChatFace* picker = Picker(78);
    EXPECT_EQ(picker->PerPage(), 78);
    EXPECT_EQ(picker->GetPageCount(), 2);
    EXPECT_FALSE(picker->GetBackButton()->IsInputEnabled()) << "page 0";
    EXPECT_TRUE(picker->GetForwardButton()->IsInputEnabled());
    GameEvent forward = MakeGameEvent(picker->GetId(), kFacePageForward);
    // Called directly, so the page changes at once and no delivery is needed.
    picker->OnEvent(&forward);
    EXPECT_EQ(picker->GetPage(), 1);
    EXPECT_FALSE(picker->GetForwardButton()->IsInputEnabled()) << "the last page";
    // A further step on the last page changes nothing, even when the event arrives in spite of the
    // disabled button.
    picker->OnEvent(&forward);
    EXPECT_EQ(picker->GetPage(), 1);
}

TEST_F(QoChatFaceTest, HoverAtTheGridsRightEdgeShowsThatRowsLastFace) {
    CQoChatFace* picker = Picker(30);
    picker->OnHover(10 * picker->Pitch(), 0);
    // The edge counts as column 9 of row 0, which is face 9. Without the clamp it would be cell
    // 10, the first of the next row.
    EXPECT_EQ(picker->GetHovered(), 9);
    // Column 8 of row 7 is cell 7 * 10 + 8 = 78, the first one after the 78 places for faces.
    picker->OnHover(8 * picker->Pitch(), 7 * picker->Pitch() + 2);
    EXPECT_EQ(picker->GetHovered(), -1) << "a paging button's cell";
}

}  // namespace
