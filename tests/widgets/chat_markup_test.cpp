#include <gtest/gtest.h>

#include <string>

#include "widgets/ChatBoxFixtures.h"
#include "widgets/ChatMarkupText.h"
#include "widgets/MavChatObject.h"
#include "widgets/MavHighCharacter.h"

namespace {

using namespace Lumarex;
using namespace chat_box_fixtures;

class ChatMarkupTest : public ChatBoxTest {
protected:
    void SetUp() override {
        box = MakeBox(300, 200, CHATBOX_FLAG_AUTOSCROLL);
        box->SetTextColor(0x010101);
    }
    RecordingChatBox* box = nullptr;
};

TEST_F(ChatMarkupTest, CharactersEscapesAndTagsBecomeItems) {
    struct Case {
        const char* text;
        std::string shown;
        std::vector<uint32_t> colours;
    };
    const Case cases[] = {
        {"ab", "ab", {0x010101, 0x010101}},
        {"#r红", "红", {0x0000FF}},
        {"##", "#", {0x010101}},
        {"#<#>#/", "<>/", {0x010101, 0x010101, 0x010101}},
        {"#12", "#12", {0x010101, 0x010101, 0x010101}},
        {"#q", "#q", {0x010101, 0x010101}},  // a letter without a colour
        {"<c=255>a<>b", "ab", {0x0000FF, 0x010101}},
        {"<color=00FF00>g", "g", {0x00FF00}},
        {"<color=0000FF>b", "b", {0xFF0000}},
        {"<#g>x", "x", {0x00FF00}},
        {"x\r\ny", "x\ny", {0x010101, 0x010101, 0x010101}},
        // A "<" that opens no tag runs to the next tag's ">" and eats the
        // text between when that span holds a key.
        {"a<b<c=255>c", "ac", {0x010101, 0x0000FF}},
        // No key in the span: the "<" is text.
        {"a<b>c", "a<b>c", {0x010101, 0x010101, 0x010101, 0x010101, 0x010101}},
        {"a<", "a<", {0x010101, 0x010101}},
        {"<notify c=255>n", "n", {0x010101}},
        // A lead byte without its trail ends the text.
        {"a\xB0", "a", {0x010101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box->Clear();
        box->AppendText(c.text);
        EXPECT_EQ(Text(*box), c.shown);
        EXPECT_EQ(Colours(*box), c.colours);
    }
}

TEST_F(ChatMarkupTest, EscapedPlayerTextShowsAsTyped) {
    const std::string typed = "<c=255>#r<z=pic>#12<>名字";
    box->AppendText(EscapeChatMarkup(typed).c_str());
    EXPECT_EQ(Text(*box), typed);
    for (uint32_t colour : Colours(*box)) {
        EXPECT_EQ(colour, 0x010101u);
    }
}

TEST_F(ChatMarkupTest, TheStyleResetsToTheStartOfEachText) {
    box->AppendText(" <c=255> 名字<>不叫");
    const std::vector<uint32_t> colours = Colours(*box);
    ASSERT_EQ(colours.size(), 6u);
    EXPECT_EQ(colours[0], 0x010101u);  // the blank before the tag
    EXPECT_EQ(colours[2], 0x0000FFu);  // the name
    EXPECT_EQ(colours[5], 0x010101u);  // after "<>"
    box->AppendText("<c=255>红");
    box->AppendText("黑");
    EXPECT_EQ(box->ItemAt(7)->colour, 0x010101u);  // the next text starts afresh
}

TEST_F(ChatMarkupTest, EveryAttributeIsReadAsANumberAndClamped) {
    struct Case {
        const char* text;
        int32_t size;
        uint32_t colour;
    };
    const Case cases[] = {
        {"<size=20>x", 20, 0x010101},
        {"<size=99999999999999999999>x", 1000, 0x010101},  // the box's maximum
        {"<size=-5>x", 1, 0x010101},
        {"<size=>x", 1, 0x010101},
        {"<c=99999999999999>x", 14, 0xFFFFFF},
        {"<c=-7>x", 14, 0},
        {"<c=12abc>x", 14, 12},
        {"<color=12zz56>x", 14, 0x120000},  // stops at the first non-hex digit
        {"<color=>x", 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box->Clear();
        box->AppendText(c.text);
        ASSERT_EQ(box->GetItemCount(), 1);
        EXPECT_EQ(box->FirstItem()->height, c.size);
        EXPECT_EQ(box->FirstItem()->colour, c.colour);
    }
    box->SetMaxTextSize(40);
    box->Clear();
    box->AppendText("<size=300>x");
    EXPECT_EQ(box->FirstItem()->height, 40);
}

TEST_F(ChatMarkupTest, StyleBitsAndFaces) {
    box->AppendText("<e=b,e=u,e=i>x");
    EXPECT_EQ(box->FirstItem()->flags & kChatStyleBits,
              CHATITEM_BOLD | CHATITEM_UNDERLINE | CHATITEM_ITALIC);
    box->Clear();
    box->AppendText("<face=黑体;size=20>x");
    ASSERT_NE(box->FirstItem()->face, nullptr);
    EXPECT_STREQ(box->FirstItem()->face->name, "黑体");
    EXPECT_EQ(box->FirstItem()->height, 20);
    // A face whose name begins with "b" also turns bold on ("e=b").
    box->Clear();
    box->AppendText("<face=bold>x");
    EXPECT_TRUE(box->FirstItem()->flags & CHATITEM_BOLD);
    // A face the table does not know shares the spare entry.
    box->Clear();
    box->AppendText("<face=楷体>x<face=隶书>y");
    EXPECT_EQ(box->GetFaceCount(), 2);
    EXPECT_EQ(box->FirstItem()->face, box->FirstItem()->next->face);
    EXPECT_STREQ(box->FirstItem()->next->face->name, "隶书");
    // A face longer than its field is cut at a character boundary: 13
    // characters (26 bytes) fit in 27 bytes, the 14th does not.
    box->Clear();
    const std::string longFace = "一二三四五六七八九十甲乙丙丁";
    box->AppendText(("<face=" + longFace + ">x").c_str());
    EXPECT_EQ(std::string(box->FirstItem()->face->name), longFace.substr(0, 26));
}

TEST_F(ChatMarkupTest, LinksNeedTheLinkFlag) {
    box->AppendText("<url=http://a.example/>");
    EXPECT_EQ(Text(*box), "http://a.example/");
    EXPECT_FALSE(box->FirstItem()->flags & CHATITEM_LINK_TEXT);
    box->Clear();
    box->AppendText("<url_text=http://a.example/>");  // one part only: shown as text
    EXPECT_EQ(Text(*box), "<url_text=http://a.example/>");

    auto* linked = MakeBox(300, 100, CHATBOX_FLAG_LINKS);
    linked->SetTextColor(0x010101);
    linked->AppendText("看<url_text=http://b.example/,这里>吧");
    EXPECT_EQ(Text(*linked), "看这里吧");
    ChatItem* first = linked->ItemAt(1);
    ChatItem* last = linked->ItemAt(2);
    EXPECT_EQ(first->flags & (CHATITEM_LINK_START | CHATITEM_LINK_TEXT | CHATITEM_UNDERLINE),
              uint32_t(CHATITEM_LINK_START | CHATITEM_LINK_TEXT | CHATITEM_UNDERLINE));
    EXPECT_TRUE(last->flags & CHATITEM_LINK_END);
    EXPECT_EQ(first->colour, 0xFF0000u);
    EXPECT_EQ(linked->ItemAt(3)->colour, 0x010101u);
    CMavHighCharacter* link = linked->FindLink(last);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetLink(), "http://b.example/");
    EXPECT_EQ(linked->FindLink(linked->ItemAt(3)), nullptr);

    // A press on the link posts its text; the box opens it.
    RunFor(100);
    const int32_t x = int32_t(linked->GetTextPlane()->GetLeft()) + first->x + 3;
    const int32_t y = int32_t(linked->GetTextPlane()->GetTop()) + first->y + 3;
    ClickAt(x, y);
    RunFor(100);
    EXPECT_EQ(linked->opened, std::vector<std::string>{"http://b.example/"});
    // Clearing the box deletes the link object with its item.
    const uint32_t id = link->GetId();
    linked->Clear();
    RunFor(100);
    EXPECT_EQ(root->GetObject(id), nullptr);
}

TEST_F(ChatMarkupTest, InlinePicturesTakeTheirSizeAndCopyAsTheirCaption) {
    AddPicture("pic", 20, 18, {0x00FF00, 0x0000FF});
    box->AppendText("a<z=pic>b");
    ASSERT_EQ(box->GetItemCount(), 3);
    ChatItem* object = box->ItemAt(1);
    EXPECT_TRUE(object->flags & CHATITEM_OBJECT);
    EXPECT_EQ(object->width, 20);
    EXPECT_EQ(object->height, 18);
    EXPECT_EQ(Text(*box), "a[图片]b");
    // Sized, with a frame; a missing picture still consumes its tag.
    box->Clear();
    box->AppendText("<z=pic,1,30,10><z=nothing>c<z=>");
    EXPECT_EQ(Text(*box), "[图片]c<z=>");
    EXPECT_EQ(box->FirstItem()->width, 30);
    EXPECT_EQ(box->FirstItem()->height, 10);
    // A huge size is clamped.
    box->Clear();
    box->AppendText("<z=pic,0,999999,-4>");
    ASSERT_EQ(box->GetItemCount(), 1);
    EXPECT_EQ(box->FirstItem()->width, 2048);
    EXPECT_EQ(box->FirstItem()->height, 18);
    // The object is shown where its item is once drawn.
    box->Clear();
    box->AppendText("<z=pic>");
    RunFor(100);
    auto* shown = dynamic_cast<CMavChatObject*>(root->GetObject(box->FirstItem()->content));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_DOUBLE_EQ(shown->GetLeft(), box->GetTextPlane()->GetLeft());
}

TEST_F(ChatMarkupTest, InlineButtonsPostTheirCommand) {
    AddPicture("btn", 16, 16, {0x111111, 0x222222, 0x333333, 0x444444});
    box->AppendText("<url_btn=go,btn>");  // without the link flag: text
    EXPECT_EQ(Text(*box), "<url_btn=go,btn>");
    auto* linked = MakeBox(300, 100, CHATBOX_FLAG_LINKS);
    linked->AppendText("<url_btn=cmd:1,btn>");
    ASSERT_EQ(linked->GetItemCount(), 1);
    EXPECT_EQ(linked->FirstItem()->gap, 0);
    RunFor(100);
    auto* button = dynamic_cast<CMavChatObject*>(root->GetObject(linked->FirstItem()->content));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetCaption(), "cmd:1");
    const int32_t x = int32_t(button->GetX());
    const int32_t y = int32_t(button->GetY());
    ClickAt(x, y);
    RunFor(100);
    EXPECT_EQ(linked->opened, std::vector<std::string>{"cmd:1"});
}

TEST_F(ChatMarkupTest, MalformedMarkupEndsWithoutHarm) {
    const std::string cases[] = {
        "<",
        "<<<<",
        "<c=",
        "<size=",
        "<face=",
        "#",
        "#a",
        "####<",
        "<url_text=,>",
        std::string(5000, '<') + ">",
        "<" + std::string(2000, 'c') + "=1>",
        "<z=,,,>",
        "<m=>",
        "\x81",
        std::string(3000, '\xB0'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        box->Clear();
        box->AppendText(text.c_str());
        RunFor(10);
    }
    // A tag longer than the longest tag is text.
    box->Clear();
    box->AppendText(("<c=255" + std::string(600, ' ') + ">x").c_str());
    EXPECT_EQ(box->GetItemCount(), 6 + 600 + 2);
}

TEST(ChatMarkupText, EscapedTextShowsAsItself) {
    EXPECT_EQ(EscapeChatMarkup("a<c=255>#b"), "a#<c=255#>##b");
    EXPECT_EQ(EscapeChatMarkup("名字\xB0"), "名字");
    EXPECT_EQ(GbkPrefixLength("ab中文", 3), 2u);
    EXPECT_EQ(GbkPrefixLength("ab中文", 4), 4u);
    EXPECT_EQ(GbkPrefixLength("中\xB0", 9), 2u);
    EXPECT_EQ(ReadMarkupNumber("+12x", 0, 0, 100), 12);
    EXPECT_EQ(ReadMarkupNumber("", 0, 5, 100), 5);
    EXPECT_EQ(ReadMarkupHexColour("AABBCC", 0), 0xCCBBAAu);
}

}  // namespace
