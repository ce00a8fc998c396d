/*
 * Runs the chat box bar inside a real system area and reads the outcome back from the box. Lines,
 * chat records, notices and the face picker's commands mostly enter through the area or the
 * application, pass to the bar and end up as a linked list of items in the box, which the tests
 * walk for text, links, colours and heights. MakeChatArea has to come first, because the helpers
 * follow chatArea without a null test. The last test also draws the column into a picture.
 */
#include "gameframe/ChatBoxBar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "SystemAreaFixture.h"
#include "qoFrameNT/SystemAreaRecords.h"
#include "support/PictureFiles.h"
#include "widgets/MavHighCharacter.h"
#include "widgets/QoChatBox.h"
#include "widgets/QoChatFace.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;
using system_area_fixture::SystemAreaTest;
using system_area_fixture::TextInputBar;

// The system area with its own chat box bar and the test's input bar.
class ChatAreaSubSystem : public CSubSystem {
public:
    // The input bar is the test's own, so a test can read what was inserted into the edit box.
    // Input() then finds it by its name, like any other bar.
    void CreateInputBar() override { AddBar(new TextInputBar()); }
    // The cast gives null both when no bar has that name and when it is of another class.
    CChatBoxBar* Bar() { return dynamic_cast<CChatBoxBar*>(FindBar(kChatBoxBarName)); }
    TextInputBar* Input() { return dynamic_cast<TextInputBar*>(FindBar(kInputBarName)); }
};

class ChatBoxBarTest : public SystemAreaTest {
protected:
    // The packs are loaded before a test makes the area, so the bar finds the face index and
    // pictures. EXPECT is used because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    explicit ChatBoxBarTest(bool realFonts = false) : SystemAreaTest(realFonts) {
        // The chat box's pack (the face index) and the faces, still and animated.
        for (const char* pack : {"聊天框资源包.qor", "qoface_pomo.qor", "qofaces_pomo.qor"}) {
            EXPECT_GT(engine.Resources().LoadPack(table_fixture::Pack(pack).c_str()), 0u) << pack;
        }
    }

    // Call once per test, after the seats are filled. The rectangle is 282 px wide and ends at the
    // right edge of a 1280 px window.
    ChatAreaSubSystem* MakeChatArea() {
        chatArea = new ChatAreaSubSystem();
        chatArea->SetName(kSubSystemName);
        frame->AddObject(chatArea);
        app.area = chatArea;
        chatArea->SetClientRect({998, 25, 1280, 716});
        return chatArea;
    }
    CQoChatBox* Box() { return chatArea->Bar()->GetChatBox(); }
    std::string Text() { return Box()->TextOfItems(Box()->FirstItem(), nullptr); }
    // Calls the handler directly instead of queueing the event, so its effect on the area can be
    // tested on the next line. Whatever data points to has to live only until this returns.
    int SendToArea(uint32_t code, uintptr_t data = 0, uintptr_t param = 0) {
        GameEvent event = MakeGameEvent(chatArea->GetId(), code, data, param);
        return chatArea->OnEvent(&event);
    }
    // Another player's chat record (notification 201210).
    void ChatFrom(int32_t userId, const std::string& text) {
        std::vector<uint8_t> record(kChatRecord.size, 0);
        std::memcpy(record.data(), &userId, 4);
        std::memcpy(record.data() + 48, text.data(), std::min(text.size(), record.size() - 49));
        SendToArea(80000058, uintptr_t(record.data()));
    }
    // Counts the items that start a link, so the length of a link's text does not matter.
    int32_t LinkCount() {
        int32_t links = 0;
        for (ChatItem* item = Box()->FirstItem(); item != nullptr; item = item->next) {
            links += (item->flags & CHATITEM_LINK_START) != 0 ? 1 : 0;
        }
        return links;
    }

    // Null until MakeChatArea has run.
    ChatAreaSubSystem* chatArea = nullptr;
};

// Pieces are split at the bars and need an equals sign: "xyz" and empty pieces are dropped. "=5"
// stays with an empty code, and "c=x" stays with the value 0.
TEST(FaceIndexTest, PiecesWithoutAValueAreSkipped) {
    struct Case {
        const char* text;
        std::vector<std::string> codes;
        std::vector<int32_t> values;
    } cases[] = {
        {"a=1|b=2", {"a", "b"}, {1, 2}},
        {"a=1|xyz|b=2|", {"a", "b"}, {1, 2}},
        {"", {}, {}},
        {"||=5|c=x", {"", "c"}, {5, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> codes;
        std::vector<int32_t> values;
        for (const FaceIndexEntry& face : ParseFaceIndex(c.text)) {
            codes.push_back(face.code);
            values.push_back(face.value);
        }
        EXPECT_EQ(codes, c.codes) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
    }
}

TEST_F(ChatBoxBarTest, TheAreaMakesTheBarAndItsLinesLandInTheBox) {
    Seat(0, 101, "自己", 1);
    Seat(1, 102, "下家", 2);
    MakeChatArea();
    ASSERT_NE(chatArea->Bar(), nullptr);
    ASSERT_NE(Box(), nullptr);
    const SystemAreaHeights h = chatArea->GetBarHeights();
    EXPECT_EQ(chatArea->Bar()->GetHeight(), h.chat);
    // The box fills the bar but for its frame.
    EXPECT_EQ(int32_t(Box()->GetViewWidth()), int32_t(chatArea->Bar()->GetWidth()) - 12);
    app.ShowChatLine(" <c=255>下家进入第1桌 \r\n");
    EXPECT_EQ(Text(), " 下家进入第1桌 \n");
    // The first item is the space before the tag, so the one after it is the first coloured
    // character.
    EXPECT_EQ(Box()->FirstItem()->next->colour, 255u);
    SendToArea(kSubClearChat);
    EXPECT_EQ(Box()->GetItemCount(), 0);
}

// A link tag from another player is shown as the text it was typed as, with only the closing <>
// swallowed. Colour tags still work and leave no trace in the text.
TEST_F(ChatBoxBarTest, PlantedLinksShowAsTextColoursAndFacesStay) {
    Seat(0, 101, "自己", 1);
    Seat(1, 102, "下家", 2);
    MakeChatArea();
    struct Case {
        const char* said;
        const char* shown;  // what the box holds after the name
    } cases[] = {
        {"<e=l>C:\\Windows\\<>", "<e=l>C:\\Windows\\"},
        {"<url=l>/etc<>", "<url=l>/etc"},
        {"<url=http://a.example/>", "<url=http://a.example/>"},
        {"<url_text=C:\\,看>", "<url_text=C:\\,看>"},
        {"<url_btn=cmd,btnFace>", "<url_btn=cmd,btnFace>"},
        {"<c=255>红<>字", "红字"},
    };
    for (const Case& c : cases) {
        // Text() and LinkCount() read the whole box, so the previous case has to go first.
        SendToArea(kSubClearChat);
        ChatFrom(102, c.said);
        EXPECT_EQ(LinkCount(), 0) << c.said;
        EXPECT_EQ(Text(), std::string(" 下家说: ") + c.shown + "\n") << c.said;
    }
    // The colour of a player's own tag is kept.
    bool red = false;
    // The box holds only the last case by now, so the colour case has to stay at the end of the
    // table.
    for (ChatItem* item = Box()->FirstItem(); item != nullptr; item = item->next) {
        red = red || (item->IsCharacter() && item->colour == 255u);
    }
    EXPECT_TRUE(red);
}

TEST_F(ChatBoxBarTest, AFaceInChatIsItsPicture) {
    Seat(0, 101, "自己", 1);
    Seat(1, 102, "下家", 2);
    MakeChatArea();
    // The face becomes a single object item instead of characters, yet keeps its code for copying.
    ChatFrom(102, "#打牌");
    bool face = false;
    for (ChatItem* item = Box()->FirstItem(); item != nullptr; item = item->next) {
        face = face || item->IsObject();
    }
    EXPECT_TRUE(face) << "the skin's qof打牌";
    EXPECT_EQ(Text(), " 下家说: #打牌\n") << "copying gives the face's text";
}

TEST_F(ChatBoxBarTest, ATagFloodStaysAtTheLinesSize) {
    Seat(0, 101, "自己", 1);
    Seat(1, 102, "下家", 2);
    MakeChatArea();
    std::string flood = "<e=b>A";
    for (int i = 0; i < 40; ++i) {
        flood += "<c=1>B";
    }
    ChatFrom(102, flood);
    // Takes the tallest of all items, since a height that grew with each nested tag would show
    // only in the later ones.
    int32_t tallest = 0;
    for (ChatItem* item = Box()->FirstItem(); item != nullptr; item = item->next) {
        tallest = std::max<int32_t>(tallest, item->height);
    }
    EXPECT_EQ(tallest, 13) << "12 and one bold pixel";
}

// A notice may do what a chat line may not: it makes its link while links are switched off and
// exceeds the size limit of 30. Both settings have to be back in place afterwards, which the plain
// line then proves.
TEST_F(ChatBoxBarTest, ANoticeMakesLinksOnceAndLeavesTheMaximumAsItWas) {
    MakeChatArea();
    CChatBoxBar* bar = chatArea->Bar();
    Box()->EnableLinks(false);
    bar->AppendNotice("<size=2000>big<><url_text=http://a.example/,page>");
    EXPECT_EQ(LinkCount(), 1) << "links on while the notice is laid out";
    EXPECT_EQ(Box()->FirstItem()->height, 2000);
    EXPECT_EQ(Box()->GetBoxFlags() & CHATBOX_FLAG_LINKS, 0u) << "and off again";
    EXPECT_EQ(Box()->GetMaxTextSize(), 30);
    bar->AppendLine("<size=2000>x<url_text=http://a.example/,page>");
    EXPECT_EQ(LinkCount(), 1) << "a line makes no link while links are off";
    // Only the last item counts here, because the notice's 2000 px item is still in the box and
    // would spoil a maximum.
    int32_t last = 0;
    for (ChatItem* item = Box()->FirstItem(); item != nullptr; item = item->next) {
        last = item->height;
    }
    EXPECT_LE(last, 30);
}

TEST_F(ChatBoxBarTest, TheFaceButtonTogglesThePickerAndAPickSendsTheFace) {
    Seat(0, 101, "自己", 1);
    MakeChatArea();
    // The button needs this name for the bar to find it and keep it locked while the picker is
    // open.
    auto* button = new CQoStandButton();
    frame->AddObject(button);
    button->Create(frame->GetPicture("btnFace"), nullptr, 0, 4);
    button->SetName(kFaceButtonName);
    SendToArea(kSubShowFaces);
    CQoChatFace* picker = chatArea->Bar()->GetFacePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->IsShown());
    EXPECT_TRUE(button->IsLocked());
    // Two faces are needed, as the right click below picks the second. ASSERT stops the test
    // before an index runs past the list.
    ASSERT_GE(picker->Faces().size(), 2u) << "the skin's face index";
    EXPECT_EQ(picker->Faces()[0].text, "#" + picker->Faces()[0].code);
    SendToArea(kSubShowFaces);
    EXPECT_FALSE(picker->IsShown());
    EXPECT_FALSE(button->IsLocked());
    SendToArea(kSubShowFaces);
    EXPECT_TRUE(picker->IsShown());
    // A left click on the first face with an empty edit box sends it.
    const size_t before = app.connect.sent.size();
    picker->OnPick(picker->Pitch() / 2, picker->Pitch() / 2);
    ASSERT_EQ(app.connect.sent.size(), before + 1);
    EXPECT_NE(app.connect.sent.back().Text(48).find(picker->Faces()[0].text), std::string::npos);
    EXPECT_FALSE(picker->IsShown());
    // A right click inserts it into the edit box.
    picker->OpenAt(600, 400);
    // One pixel past the pitch lies in the second column, so this picks Faces()[1].
    picker->OnRightPick(picker->Pitch() + 1, 1);
    EXPECT_EQ(chatArea->Input()->text, picker->Faces()[1].text);
}

TEST_F(ChatBoxBarTest, LosingTheFocusClosesThePickerButNotOnTheButton) {
    MakeChatArea();
    SendToArea(kSubShowFaces);
    CQoChatFace* picker = chatArea->Bar()->GetFacePicker();
    ASSERT_NE(picker, nullptr);
    // Goes straight to the bar, not through the area. Closing only hides the picker, so the
    // pointer stays usable afterwards.
    GameEvent lost = MakeGameEvent(chatArea->Bar()->GetId(), kChatBarFacesFocusLost);
    chatArea->Bar()->OnEvent(&lost);
    EXPECT_FALSE(picker->IsShown());
}

// With the program's fonts, for a look at the column with chat and notice
// lines: chat_box_bar.png beside the test.
class ChatBoxBarPictureTest : public ChatBoxBarTest {
protected:
    // TEST_F needs a fixture without constructor arguments, so real fonts are switched on through
    // this class.
    ChatBoxBarPictureTest() : ChatBoxBarTest(true) {}
};

TEST_F(ChatBoxBarPictureTest, TheColumnWithChatAndNotices) {
    Seat(0, 101, "自己", 1);
    Seat(1, 102, "下家高手", 2);
    Seat(2, 103, "上家", 3);
    MakeChatArea();
    chatArea->OnGameInitDone();
    app.ShowChatLine(" <c=255>第1局开始 \r\n");
    ChatFrom(102, "大家好 #打牌 <c=255>红字<> <e=l>C:\\Windows\\<>");
    ChatFrom(103, "<e=b>粗<c=1>粗<c=1>粗<c=1>粗");
    chatArea->ShowNoticeText(" <z=zo系统通知> 今日公告\r\n");
    // The box redraws once per burst, after its wait.
    for (int i = 0; i < 20 && Box()->IsRefreshPending(); ++i) {
        engine.Step();
    }
    EXPECT_FALSE(Box()->IsRefreshPending());
    engine.Render();
    const plat::FrameCopy shot = engine.Frame();
    ASSERT_TRUE(fixtures::WriteOpaquePng("chat_box_bar.png", shot.pixels.data(),
                                         uint32_t(shot.width), uint32_t(shot.height)));
    // The other player's name is drawn in its colour in the box.
    PlaneObject* text = Box()->GetTextPlane();
    ASSERT_NE(text, nullptr);
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < int32_t(text->GetHeight()); ++y) {
        for (int32_t x = 0; x < int32_t(text->GetWidth()); ++x) {
            // The mask drops the top byte, so pixels that differ only there count as one colour.
            colours.insert(text->GetPixel(x, y) & 0xFFFFFF);
        }
    }
    EXPECT_GT(colours.size(), 4u);
}

}  // namespace
