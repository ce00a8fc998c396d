// The system area: the right-hand column of the table screen ("SubSystem",
// a child of the game frame). It makes its bars (advert, user list or the
// match list, activity, chat box, input bar), stacks them in its client
// rectangle at every frame layout, and is the one receiver of what the
// framework shows as text beside the table: chat lines, enter and leave
// lines, silver, recharge, lottery and task notices, the welcome line. It
// sends the player's chat, saves screenshots of the engine's own frame and
// opens the complaint page. Bars are found by name; it keeps no pointers to
// them, and an operation whose bar does not exist does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/GameBase.h"
#include "gameframe/SystemAreaLayout.h"
#include "qoFrameNT/AdvertTextReceiver.h"

class CGameWinApp;

namespace Lumarex {

class CQoStandButton;
class PlaneObject;
class SystemChatBox;
class SystemInputBar;

// The events of the system area's own buttons and of its bars.
enum SubSystemEventId : uint32_t {
    kSubClearChat = 19840395,
    kSubShowFaces = 19840396,
    kSubScreenshot = 19840397,
    kSubAdvice = 19840398,
    kSubSafeBox = 19840399,
    kSubUserDetail = 19840401,
    kSubFaceLeft = 80000073,
    kSubFaceRight = 80000074,
    kSubSendButton = 80000075,
    kSubSubmitChat = 80000076,  // data: a heap text (new[]) the area frees
    kSubQuickChat = 80000077,
    kSubQuickPhrase = 80000078,  // data: the phrase, param: the menu's id
    kSubClearChatBox = 80000083,
    kSubTestChat = 80000190,  // the test setting's chat line is due
};

// Test settings of the game ini ([Test]): a chat line the client sends
// ChatDelayMs after the start data, through the same request as typed text.
inline constexpr const char* kTestChatLineKey = "ChatLine";
inline constexpr const char* kTestChatDelayKey = "ChatDelayMs";

// Ordinary users wait this long between two chat lines.
inline constexpr uint32_t kChatSendInterval = 2000;
// What an ordinary user's line is cut to; members send what the request
// carries (kChatTextBytes).
inline constexpr size_t kChatCutBytes = 60;
// The welcome line's colour and the look-on lines' colour.
inline constexpr uint32_t kWelcomeColour = 10715996;
inline constexpr uint32_t kLookerLineColour = 2906200;

// It takes the advert texts (and frees their copies, AdvertTextReceiver.h).
class CSubSystem : public CGameBase, public AdvertTextReceiver {
public:
    CSubSystem() = default;

    // Makes the bars: the match list in a match client, else the body
    // plane, the advert bar and the user list; then the activity bar, the
    // chat box and the input bar.
    int OnAdded() override;
    int OnEvent(GameEvent* event) override;
    void Layout() override { LayoutBars(); }
    void OnGameInitDone() override;

    virtual void LayoutBars();
    virtual void RefreshMatchList();
    virtual void ClearChat();
    // A JPEG of the engine's last frame in the program's temp folder, then
    // a line whose link opens that folder. Answers the file's path.
    virtual std::string SaveScreenshot();
    virtual void OpenAdvicePage();
    virtual void ShowChatFaces();
    virtual void PutInputText(const std::string& text, bool insertOnly);
    // Answers whether the line went to the server.
    virtual bool SendChat(const std::string& text);
    virtual void AddChatFromOther(const uint8_t* record);
    virtual void AddChatEcho(const uint8_t* record);
    virtual void ShowNoticeText(const std::string& text);

    // Bar factories; each adds its bar as a child (or nothing).
    virtual void CreateAdvertBar();
    virtual void CreateOperateBar() {}
    virtual void CreateUserListBar();
    virtual void CreateMatchListBar();
    virtual void CreateActivityBar();
    virtual void CreateChatBoxBar();
    // The input bar with its system buttons, the safe-box part
    // (GameInputBarMenu.cpp) and the quick phrases.
    virtual void CreateInputBar();

    // Heights of the bars in the client rectangle as it is now.
    virtual SystemAreaHeights GetBarHeights();

    virtual void ShowQuickPhrases();
    // The safe-box button: the quick-deposit menu with the user's amounts.
    virtual void OpenSafeBox();
    virtual void PrepareQuickDeposit();
    virtual void AddAmuletLine(const uint8_t* record);

    // Notice lines.
    virtual void OnPlayerEnter(const uint8_t* user);
    virtual void OnPlayerLeave(uint8_t* user);
    virtual void OnLookerEnter(const uint8_t* user);
    virtual void OnLookerLeave(const uint8_t* user);
    virtual void OnRandomTable();
    virtual void OnTableChanged();
    virtual void OnSilverNotice(const uint8_t* record);
    virtual void OnRechargeNotice(const uint8_t* record);
    virtual void OnLotteryState(const uint8_t* record);
    virtual void OnLotteryState2(const uint8_t* record);
    virtual void OnLotteryResult(const uint8_t* record);
    virtual void OnLotteryBroadcast(const uint8_t* record);
    virtual void AddSystemText(const uint8_t* record);
    virtual void OnTaskRewardFailed(const uint8_t* record);

    // A system button in the input bar's row: click `code` to this area,
    // its tip, its object name (or none). Null when the row is full.
    CQoStandButton* AddSystemButton(const char* picture, uint32_t code, const char* tip,
                                    const char* name);

    // A child bar by object name; null when absent.
    PObject* FindBar(const char* name);
    PlaneObject* GetBodyPlane() { return body_; }
    uint32_t GetLastChatTick() const { return lastChatTick_; }

protected:
    // Adds a bar made by a factory as a child; a bar that cannot be
    // registered is freed.
    void AddBar(PObject* bar);
    // The face, clear, screenshot and complaint buttons.
    void AddChatButtons();
    SystemChatBox* ChatBox();
    SystemInputBar* InputBar();
    // The line to the "ChatBox" as one line (the framework's chat line).
    void ShowLine(const std::string& text);

private:
    SystemAreaInput LayoutInput();
    void PlaceBar(const char* name, const struct BarPlace& place, bool show);
    void PaintBody(const struct BarPlace& place);
    // After a seat changed: a cleared score history and the advert bar's anew.
    void ResetScoreHistory();
    void RebuildAdvertHistory();

    uint32_t lastChatTick_ = 0;
    bool chatSent_ = false;  // lastChatTick_ holds an accepted send
    PlaneObject* body_ = nullptr;
};

// The user's own name's chat prefix: a member mark, or a blank.
std::string ChatMemberPrefix(CGameWinApp& app, int32_t userId, bool leadingBlank);

}  // namespace Lumarex
