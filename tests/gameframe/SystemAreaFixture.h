// The system area on the hosted engine with the skin the build writes: an
// application whose system area is a real CSubSystem beside the recording
// main game, a connection that records the requests sent (and answers
// each with success), a chat box bar that keeps the lines it is given, and
// an input bar that keeps its text.
#pragma once

#include <string>
#include <vector>

#include "TableScreenFixture.h"
#include "gameframe/SubSystem.h"
#include "gameframe/SystemBars.h"
#include "gameframe/WynPlayerListBar.h"
#include "gameframe/WynUserList.h"
#include "qoFrameNT/GameConnect.h"
#include "qoFrameNT/GameNotify.h"

namespace system_area_fixture {

using namespace Lumarex;

// One request as RecordingConnect saw it. The body is its own copy, so a test can read it after
// the sender's buffer is gone. Fields are read by byte offset.
struct SentRequest {
    uint32_t id;
    std::vector<uint8_t> body;
    // The copy through memcpy lets the offset be unaligned. The four bytes from offset on must lie
    // inside the body, so check its size first where the length is in doubt.
    int32_t Word(size_t offset) const {
        int32_t v = 0;
        std::memcpy(&v, body.data() + offset, 4);
        return v;
    }
    // Reads up to the first zero byte, so the text must be terminated within the body.
    std::string Text(size_t offset) const {
        return std::string(reinterpret_cast<const char*>(body.data() + offset));
    }
};

class RecordingConnect : public CGameConnect {
public:
    // The request is recorded even when refuse is set. In that case replyCode still says success
    // and only the return value is false. The length and the reply bytes are left as the caller
    // passed them.
    bool ProcessRequest(std::string&, uint32_t requestId, uint32_t& length, const uint8_t* body,
                        uint32_t& replyCode, std::vector<uint8_t>&, bool) override {
        sent.push_back({requestId, std::vector<uint8_t>(body, body + length)});
        replyCode = kReplySuccess;
        return !refuse;
    }
    std::vector<SentRequest> sent;
    bool refuse = false;
};

// Keeps every line in the order and the way it was given.
class LineChatBox : public CLumarexGui, public SystemBar, public SystemChatBox {
public:
    // The name is what TestSubSystem::Chat() looks the bar up by, so it is set as soon as the bar
    // is added.
    int OnAdded() override {
        SetName(kChatBoxBarName);
        return 1;
    }
    void LayoutBar() override { ++layouts; }
    // The prefix keeps the call apart from the text: AppendNotice("x") leaves "notice:x",
    // AppendLine("x") leaves "line:x".
    void AppendLine(const std::string& text) override { lines.push_back("line:" + text); }
    void AppendNotice(const std::string& text) override { lines.push_back("notice:" + text); }
    void AppendText(const std::string& text) override { lines.push_back("text:" + text); }
    void ClearChatBox() override { lines.clear(); }
    void ToggleFacePicker() override { ++faceToggles; }
    std::vector<std::string> lines;
    int layouts = 0;
    int faceToggles = 0;
};

class TextInputBar : public CLumarexGui, public SystemInputBar {
public:
    int OnAdded() override {
        SetName(kInputBarName);
        return 1;
    }
    void InsertText(const std::string& t) override { text += t; }
    void ClearInput() override { text.clear(); }
    bool IsInputEmpty() override { return text.empty(); }
    // Only counts. The text stays until ClearInput is called, so a test can still read what was
    // submitted.
    void SubmitInput() override { ++submits; }
    void AddQuickPhrase(const std::string& phrase) override { phrases.push_back(phrase); }
    void ToggleQuickPhraseMenu() override {}
    std::string text;
    std::vector<std::string> phrases;
    int submits = 0;
};

// The system area with the test's chat box and input bar.
class TestSubSystem : public CSubSystem {
public:
    void CreateChatBoxBar() override { AddBar(new LineChatBox()); }
    void CreateInputBar() override { AddBar(new TextInputBar()); }
    // Null when no bar has the name or the bar found is of another class.
    LineChatBox* Chat() { return dynamic_cast<LineChatBox*>(FindBar(kChatBoxBarName)); }
    TextInputBar* Input() { return dynamic_cast<TextInputBar*>(FindBar(kInputBarName)); }
};

class AreaApp : public table_fixture::TableApp {
public:
    // Null until MakeArea has run, and also while the area is being added to the frame.
    PObject* GetSubSystem() override { return area; }
    CGameConnect* GetGameConnect() override { return &connect; }
    CGameNotify* GetGameNotify() override { return &notify; }
    void SetStandAlone(int32_t mode) { standAlone_ = mode; }
    void SetLookOn(int32_t on) { commandLine_.lookOn = on; }
    // Writes the word straight into the room record at its offset, as SetRoomOptionWord does for
    // the one at 16.
    void SetRoomConfigs(uint32_t configs) { room_.SetU32(292, configs); }
    void SetRoomOptionWord(uint32_t options) { room_.SetU32(16, options); }
    std::string GetMyWebSign() override { return webSign; }
    void ShowConfirmBox(const std::string& text, const GameEvent& ok, const GameEvent& cancel,
                        int32_t seconds, uint32_t style, const std::string& face) override {
        // Recorded before the base class runs, which still handles the box in its usual way.
        confirmBoxes.push_back(text);
        TableApp::ShowConfirmBox(text, ok, cancel, seconds, style, face);
    }
    std::string webSign;
    std::vector<std::string> confirmBoxes;
    PObject* area = nullptr;
    RecordingConnect connect;
    CGameNotify notify;
};

class SystemAreaTest : public table_fixture::TableScreenTestOf<AreaApp> {
protected:
    explicit SystemAreaTest(bool realFonts = false) : TableScreenTestOf(1280, 720, realFonts) {
        // The frame properties the game frame writes.
        engine.Core().SetIntProperty(50007, 28);
        engine.Core().SetIntProperty(50008, 22);
        engine.Core().SetIntProperty(50009, 26);
        engine.Core().SetIntProperty(50011, 14);
        engine.Core().SetIntProperty(50013, 0x147800);
        engine.Core().SetIntProperty(50014, 0xE6641E);
        engine.Core().SetIntProperty(50015, 0x333333);
        app.SetChairNO(0);
        // The player at this client is user 101 in chair 0. A test that seats players gives chair
        // 0 the same id.
        app.SetUserID(101);
    }

    // The area made (after the seats a test fills) and given its rectangle.
    TestSubSystem* MakeArea() {
        // The area is named before it is added, and gets its rectangle last, when the application
        // already answers GetSubSystem with it. The rectangle is 282 wide and 691 high, at the
        // right edge of the 1280 by 720 screen.
        area = new TestSubSystem();
        area->SetName(kSubSystemName);
        frame->AddObject(area);
        app.area = area;
        area->SetClientRect({998, 25, 1280, 716});
        return area;
    }
    // Needs MakeArea first, since it goes through the area.
    CWynPlayerListBar* ListBar() {
        return dynamic_cast<CWynPlayerListBar*>(area->FindBar(kUserListBarName));
    }
    CWynUserList* List() { return ListBar()->GetUserList(); }
    // Fills a looker's record at the same offsets Seat uses for id, name and chair, and also sets
    // the word at 148, which Seat leaves alone.
    void Look(int32_t slot, int32_t userId, const std::string& name, int32_t chair) {
        _tagUSER_DATA& record = app.LookerRecord(slot);
        record.SetI32(0, userId);
        record.SetText(20, kUserNameWidth, name);
        record.SetI32(144, chair);
        record.SetI32(148, 1);
    }
    void SetSilver(int32_t chair, int32_t silver) { app.PlayerRecord(chair).SetI32(80, silver); }
    // Calls the area's handler directly with the area's own id as the sender, so the result is
    // back when this returns.
    int Send(uint32_t code, uintptr_t data = 0, uintptr_t param = 0) {
        GameEvent event = MakeGameEvent(area->GetId(), code, data, param);
        return area->OnEvent(&event);
    }

    TestSubSystem* area = nullptr;
};

}  // namespace system_area_fixture
