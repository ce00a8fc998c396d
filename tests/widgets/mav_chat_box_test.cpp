/*
 * Drives a rich-text box through append, layout, redraw and input, and compares the outcome with
 * pixel positions worked out by hand. Text becomes a list of items, one for a character, line
 * break or picture, which are placed into lines as they arrive. Drawing is put off, so the tests
 * of colour and of the scroll bar let time run before they look. Selection, removal and trimming
 * work on the same item list, and scroll positions are measured in the coordinates of its lines.
 */
#include "widgets/MavChatBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/Clipboard.h"
#include "platform/WebBrowser.h"
#include "support/TempDir.h"
#include "widgets/ChatBoxFixtures.h"
#include "widgets/QoScrollBar.h"

namespace {

using namespace Lumarex;
using namespace chat_box_fixtures;

// At the box's text size of 14 an ASCII character takes 7 by 14 pixels and a double-byte one 14 by
// 14. Each Placed reads x, y, width, height. A line stays open, and uncounted, until a break or a
// wrap closes it.
TEST_F(ChatBoxTest, ItemsWrapIntoLinesOfTheView) {
    struct Case {
        const char* name;
        int32_t width;
        const char* text;
        std::vector<Placed> placed;
        int32_t lines;  // closed lines
    };
    // In the 30-pixel case four letters fill 28 and a fifth would reach 35, so it starts the next
    // line at 16. A line break is an item too, 7 wide at the end of its line. Items of mixed
    // height share a bottom: 20 - 14 puts the small letter at 6. Below the 40-pixel character the
    // next line starts at 16 + 40 = 56, so that height is not scaled by 1.2.
    const Case cases[] = {
        {"ascii is half the size wide", 100, "ab", {{0, 0, 7, 14}, {7, 0, 7, 14}}, 0},
        {"double-byte is the size wide", 100, "中a", {{0, 0, 14, 14}, {14, 0, 7, 14}}, 0},
        {"wraps before what does not fit",
         30,
         "abcde",
         {{0, 0, 7, 14}, {7, 0, 7, 14}, {14, 0, 7, 14}, {21, 0, 7, 14}, {0, 16, 7, 14}},
         1},
        {"a line break closes the line",
         100,
         "a\nb",
         {{0, 0, 7, 14}, {7, 0, 7, 14}, {0, 16, 7, 14}},
         1},
        {"taller items lower the line's bottom",
         100,
         "a<size=20>b",
         {{0, 6, 7, 14}, {7, 0, 10, 20}},
         0},
        {"a wider item than the view stands alone",
         30,
         "a<size=40>中<>b",
         {{0, 0, 7, 14}, {0, 16, 40, 40}, {0, 56, 7, 14}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = MakeBox(c.width, 100, 0);
        box->AppendText(c.text);
        EXPECT_EQ(Positions(*box), c.placed);
        EXPECT_EQ(box->GetLineCount(), c.lines);
    }
}

TEST_F(ChatBoxTest, LineSpacingAndItemSpacing) {
    auto* box = MakeBox(200, 100, 0);
    box->AppendText("a\nb");
    EXPECT_EQ(box->ItemAt(2)->y, 16);  // 14 x 1.2, cut
    // This spacing acts as pixels added to the text height, 14 + 3 = 17, in place of the factor
    // 1.2.
    box->SetLineSpacing(3);
    box->SetSize(200, 100);
    EXPECT_EQ(box->ItemAt(2)->y, 17);
    box->Clear();
    // The gap is 2 pixels although the value is negative: 7 + 2 puts the double-byte character at
    // 9. That one keeps twice the gap behind it, so the last letter stands at 9 + 14 + 4 = 27.
    box->SetItemSpacing(-2);
    box->AppendText("a中b");
    EXPECT_EQ(Positions(*box),
              (std::vector<Placed>{{0, 0, 7, 14}, {9, 0, 14, 14}, {27, 0, 7, 14}}));
}

TEST_F(ChatBoxTest, TextAppendedLaterContinuesTheOpenLine) {
    auto* box = MakeBox(30, 100, 0);
    box->AppendText("ab");
    box->AppendText("cde");  // the e goes to the next line
    EXPECT_EQ(Positions(*box),
              (std::vector<Placed>{
                  {0, 0, 7, 14}, {7, 0, 7, 14}, {14, 0, 7, 14}, {21, 0, 7, 14}, {0, 16, 7, 14}}));
    // A taller item on the open line places the whole line on its new bottom.
    box->Clear();
    box->AppendText("a");
    // The places have to equal those of the table's mixed-height case above, where both letters
    // come in one append.
    box->AppendText("<size=20>b");
    EXPECT_EQ(Positions(*box), (std::vector<Placed>{{0, 6, 7, 14}, {7, 0, 10, 20}}));
}

TEST_F(ChatBoxTest, OldLinesAreTrimmedAtTheLimit) {
    auto* box = MakeBox(200, 40, CHATBOX_FLAG_AUTOSCROLL);
    // A limit below one is raised to one.
    box->SetMaxLines(0);
    EXPECT_EQ(box->GetMaxLines(), 1);
    box->SetMaxLines(3);
    // Each append closes its line, so five lines meet a limit of three and the two oldest go.
    // Carriage return and line feed together are kept as one break.
    for (int i = 0; i < 5; ++i) {
        box->AppendText((std::to_string(i) + "\r\n").c_str());
    }
    EXPECT_EQ(box->GetLineCount(), 3);
    EXPECT_EQ(Text(*box), "2\n3\n4\n");
    // Trimming does not move the lines that remain: two dropped lines of 16 pixels leave the
    // content top at 32, so the scroll position may not fall below that.
    EXPECT_EQ(box->GetContentTop(), 32);  // the third line's top
    EXPECT_GE(box->GetScrollY(), box->GetContentTop());
    // Auto-scroll shows the newest line at the bottom.
    EXPECT_EQ(box->GetScrollY(), box->GetContentTop() + int32_t(box->GetContentHeight()) - 40);
    // Lowering the limit trims at once, without another append.
    box->SetMaxLines(1);
    EXPECT_EQ(Text(*box), "4\n");
}

TEST_F(ChatBoxTest, AThousandAndFirstLineDropsTheFirst) {
    auto* box = MakeBox(200, 100, CHATBOX_FLAG_AUTOSCROLL);
    for (int i = 0; i < 1001; ++i) {
        box->AppendText(("line " + std::to_string(i) + "\r\n").c_str());
    }
    EXPECT_EQ(box->GetLineCount(), 1000);
    EXPECT_EQ(box->ItemAt(5)->Byte(0), '1');
    box->ScrollToEnd();
    EXPECT_EQ(box->GetScrollY() + 100, box->GetContentTop() + int32_t(box->GetContentHeight()));
}

TEST_F(ChatBoxTest, ScrollingStepsThreeLinesWithinTheContent) {
    auto* box = MakeBox(200, 50, 0);
    for (int i = 0; i < 10; ++i) {
        box->AppendText("x\r\n");
    }
    EXPECT_EQ(box->GetScrollY(), 0);
    box->ScrollDown();
    // A step is three times the text size, 42 pixels, not three line distances of 16.
    EXPECT_EQ(box->GetScrollY(), 3 * 14);
    box->ScrollDown();
    box->ScrollDown();
    box->ScrollDown();
    // Four steps down ask for 4 x 42 = 168, but the scroll stops where the last 50 pixels of
    // content fill the view.
    const int32_t end = int32_t(box->GetContentHeight()) - 50;
    EXPECT_EQ(box->GetScrollY(), end);
    box->ScrollUp();
    EXPECT_EQ(box->GetScrollY(), end - 42);
    box->ScrollToTop();
    EXPECT_EQ(box->GetScrollY(), 0);
    box->SetScroll(-50);
    EXPECT_EQ(box->GetScrollY(), 0);
    box->SetScroll(100000);
    EXPECT_EQ(box->GetScrollY(), end);
}

TEST_F(ChatBoxTest, ManyAppendsInABurstRedrawOnce) {
    auto* box = MakeBox(200, 100, 0);
    // Lets a refresh left over from making the box run first; otherwise it could be counted with
    // the burst.
    RunFor(20);
    const int32_t before = box->GetRedrawCount();
    for (int i = 0; i < 20; ++i) {
        box->AppendText("a");
    }
    // Appending only marks the box for a refresh, so twenty appends share the one redraw that
    // comes when time runs.
    EXPECT_TRUE(box->IsRefreshPending());
    RunFor(100);
    EXPECT_EQ(box->GetRedrawCount(), before + 1);
    EXPECT_FALSE(box->IsRefreshPending());
}

TEST_F(ChatBoxTest, CharactersAreDrawnInTheirColourAtTheirPlace) {
    auto* box = MakeBox(200, 100, 0);
    box->SetBackColor(0xFFFFFF);
    box->AppendText("<c=255>a");
    RunFor(30);
    const int32_t left = int32_t(box->GetTextPlane()->GetLeft());
    const int32_t top = int32_t(box->GetTextPlane()->GetTop());
    // The point is the middle of the only letter's 7 by 14 cell, and the tag's decimal 255 is
    // 0x0000FF. The second point, 30 pixels in, lies past the text and shows the back colour.
    EXPECT_TRUE(Near(ShownAt(left + 3, top + 7), 0x0000FF, 40));
    EXPECT_TRUE(Near(ShownAt(left + 30, top + 7), 0xFFFFFF));
}

// Scrolling by less than a view reuses the pixels of what stays visible: the
// plane must hold exactly what a full redraw gives.
TEST_F(ChatBoxTest, RedrawsFromTheCacheMatchAFullRedraw) {
    // Both boxes get the same thirty lines, but time runs after each append to this one, so it can
    // redraw along the way, while the other is filled in one go.
    auto* cached = MakeBox(120, 80, CHATBOX_FLAG_AUTOSCROLL);
    auto* fresh = MakeBox(120, 80, CHATBOX_FLAG_AUTOSCROLL);
    // Colours, character widths and a 20-pixel item are mixed so that the lines differ in height
    // as they scroll.
    const std::string lines[] = {"<c=255>一行 one\r\n", "两<size=20>大\r\n",
                                 "#g绿色的字 and more\r\n"};
    for (int i = 0; i < 30; ++i) {
        cached->AppendText(lines[i % 3].c_str());
        RunFor(10);
    }
    for (int i = 0; i < 30; ++i) {
        fresh->AppendText(lines[i % 3].c_str());
    }
    cached->ScrollUp();
    RunFor(10);
    // The planes can only be equal if both boxes show the same part of the content, so the scroll
    // is copied before the other box is laid out again.
    fresh->SetScroll(cached->GetScrollY());
    fresh->Relayout(false);
    ASSERT_EQ(cached->GetScrollY(), fresh->GetScrollY());
    cached->Relayout(true);
    const size_t bytes = size_t(cached->GetViewWidth()) * cached->GetViewHeight() * 4;
    // Stops the test before memcmp if the widths differ, since the rows of the two planes would
    // then not line up.
    ASSERT_EQ(cached->GetViewWidth(), fresh->GetViewWidth());
    EXPECT_EQ(
        std::memcmp(cached->GetTextPlane()->GetBits(), fresh->GetTextPlane()->GetBits(), bytes), 0);
}

TEST_F(ChatBoxTest, TheScrollBarShowsOnlyWhileTheContentIsHigher) {
    AddPicture("ScrollBar_VertBack", 12, 30, {0x808080});
    AddPicture("ScrollBar_VertBtn", 12, 10, {0x404040, 0x505050, 0x606060});
    AddPicture("ScrollBar_VertUpBtn", 12, 12, {0x202020, 0x202020, 0x202020, 0x202020});
    AddPicture("ScrollBar_VertDownBtn", 12, 12, {0x202020, 0x202020, 0x202020, 0x202020});
    // The pictures are added before the box, which builds its bar on creation. The bar exists from
    // then on but stays hidden and takes no width while the content fits.
    auto* box = MakeBox(100, 50, CHATBOX_FLAG_SCROLLBAR | CHATBOX_FLAG_AUTOSCROLL);
    ASSERT_NE(box->GetVerticalBar(), nullptr);
    EXPECT_FALSE(box->IsVerticalBarShown());
    EXPECT_EQ(box->GetViewWidth(), 100u);
    for (int i = 0; i < 6; ++i) {
        box->AppendText("line\r\n");
    }
    RunFor(100);
    EXPECT_TRUE(box->IsVerticalBarShown());
    // Six lines of 16 pixels are higher than the view of 50, so the bar appears and its 12 pixels
    // come off the width: 100 - 12 = 88.
    EXPECT_EQ(box->GetViewWidth(), 88u);
    EXPECT_DOUBLE_EQ(box->GetVerticalBar()->GetContent(), box->GetContentHeight());
    box->Clear();
    EXPECT_FALSE(box->IsVerticalBarShown());
    EXPECT_EQ(box->GetViewWidth(), 100u);
}

TEST_F(ChatBoxTest, SelectionCopiesItsBytesAndCaptions) {
    AddPicture("pic", 10, 10, {0x00FF00});
    auto* box = MakeBox(200, 100, CHATBOX_FLAG_SELECTABLE);
    box->AppendText("hello 世界<z=pic>!");
    box->SelectAll();
    box->CopySelection();
    EXPECT_EQ(plat::GetClipboardText(), "hello 世界[图片]!");
    // A double click selects the word under the pointer.
    const double left = box->GetTextPlane()->GetLeft();
    const double top = box->GetTextPlane()->GetTop();
    // The word covers 0 to 34, the blank 35 to 41, and the two double-byte characters start at 42
    // and 56. So 10 falls on the e, 58 on the second double-byte character, which is a word by
    // itself, and 37 on the blank.
    box->SelectWord(left + 10, top + 5);
    EXPECT_EQ(box->TextOfItems(box->SelectionFirst(), box->SelectionEnd()), "hello");
    box->SelectWord(left + 7 * 6 + 16, top + 5);  // the second double-byte character
    EXPECT_EQ(box->TextOfItems(box->SelectionFirst(), box->SelectionEnd()), "界");
    box->SelectWord(left + 7 * 5 + 2, top + 5);  // a blank selects the word it ends
    EXPECT_EQ(box->TextOfItems(box->SelectionFirst(), box->SelectionEnd()), "hello");
    // Ctrl+C copies through the key event.
    plat::SetClipboardText("");
    box->SelectAll();
    box->OnKeyDown('C', kInputControlKey);
    EXPECT_EQ(plat::GetClipboardText(), "hello 世界[图片]!");
}

TEST_F(ChatBoxTest, ANoCopyBoxNeverCopies) {
    auto* box = MakeBox(200, 100, CHATBOX_FLAG_SELECTABLE | CHATBOX_FLAG_NOCOPY);
    box->AppendText("secret");
    // A known text is put in first, so that a copy of anything would show as a change.
    plat::SetClipboardText("before");
    box->SelectAll();
    box->CopySelection();
    EXPECT_EQ(plat::GetClipboardText(), "before");
}

TEST_F(ChatBoxTest, DraggingSelectsAndPastTheBottomScrolls) {
    auto* box = MakeBox(200, 50, CHATBOX_FLAG_SELECTABLE);
    for (int i = 0; i < 10; ++i) {
        box->AppendText("word\r\n");
    }
    RunFor(20);
    const int32_t left = int32_t(box->GetTextPlane()->GetLeft());
    const int32_t top = int32_t(box->GetTextPlane()->GetTop());
    MoveMouse(left + 1, top + 2);
    Press(left + 1, top + 2);
    // The pointer goes from 1 to 15, just inside the third letter, which starts at 14; that letter
    // is not yet taken.
    MoveMouse(left + 15, top + 2, 1);
    EXPECT_TRUE(box->IsSelecting());
    EXPECT_EQ(box->TextOfItems(box->SelectionFirst(), box->SelectionEnd()), "wo");
    MoveMouse(left + 15, top + 80, 1);  // below the view
    // Leaving the view at the bottom scrolls one step of 42 pixels. The selection still starts at
    // the item first pressed, so its text begins with the whole first line.
    EXPECT_EQ(box->GetScrollY(), 3 * 14);
    Release(left + 15, top + 80);
    EXPECT_FALSE(box->IsSelecting());
    EXPECT_EQ(box->TextOfItems(box->SelectionFirst(), box->SelectionEnd()).substr(0, 5), "word\n");
}

TEST_F(ChatBoxTest, TheDefaultEventNeverAppendsToABox) {
    auto* box = MakeBox(200, 100, 0);
    char* owned = new char[4]{'a', 'b', 'c', 0};
    // The box takes over the array, so the test does not delete it; the fourth byte ends the text.
    root->SendEvent(MakeGameEvent(box->GetId(), kChatBoxOwnedText, uintptr_t(owned)));
    EXPECT_EQ(Text(*box), "abc");
    // The engine's default event (code 19840388) with a block that is no
    // text: freed, not read.
    engine.Core().SetIntProperty(16, int32_t(box->GetId()));
    // This block has no terminating zero, so reading it as text would run past its three bytes.
    auto* block = new uint8_t[3]{'x', 'y', 'z'};
    root->SendDefaultEvent(uintptr_t(block), 0);
    EXPECT_EQ(Text(*box), "abc");
    engine.Core().SetIntProperty(16, 0);
}

TEST_F(ChatBoxTest, OnlyWebAddressesOpenAndAsOneArgument) {
    testing_support::TempDir dir;
    const std::string script = dir.File("opener.sh");
    // The script appends one line per launch, holding the number of arguments and the first of
    // them. A refused link therefore leaves no line, and a link split at its blank would show a
    // count of 2.
    dir.Write("opener.sh",
              "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" + dir.File("opened.txt") + "\"\n");
    chmod(script.c_str(), 0700);
    plat::SetBrowserOpener(script);
    auto* box = Add<CMavChatBox>();
    box->Create(100, 50, CHATBOX_FLAG_LINKS, 0);
    for (const char* link : {"-x http://a.example/", "file:///etc/passwd", "javascript:alert(1)",
                             "ftp://a.example/", "http://a.example/a b;c"}) {
        box->OpenUrl(link);
    }
    plat::SetBrowserOpener("");
    EXPECT_EQ(dir.Read("opened.txt"), "1|http://a.example/a b;c\n");
}

TEST_F(ChatBoxTest, MarkedItemsTakeNoRoom) {
    auto* box = MakeBox(200, 100, 0);
    box->AppendText("abc");
    // The marked item stays in the list at index 1, but the one after it moves from 14 to 7, as if
    // it had no width.
    box->MarkItem(1);
    EXPECT_EQ(box->ItemAt(2)->x, 7);
    EXPECT_EQ(box->ItemAt(1)->x, 0);
    box->UnmarkAll();
    EXPECT_EQ(box->ItemAt(2)->x, 14);
    // Removal shifts the indexes and lays the rest out again, so b becomes item 0 at x 0. An index
    // past the end changes nothing.
    box->RemoveItemAt(0);
    box->RemoveItemAt(99);
    EXPECT_EQ(Text(*box), "bc");
    EXPECT_EQ(box->ItemAt(0)->x, 0);
}

}  // namespace
