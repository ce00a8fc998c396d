// The notice box every confirm, exit, link and notice board uses: the
// dialog skin with a marked-up text, an optional head picture at its left,
// one or two picture buttons, a close button and an optional countdown that
// answers by itself when it runs out. It answers once, with one of the two
// events its creator gave, then deletes itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/BITObject.h"
#include "engine/GameEvent.h"
#include "engine/PlaneObject.h"
#include "widgets/QoStandButton.h"
#include "widgets/QoStandDlg.h"

namespace Lumarex {

// Style bits.
enum : uint32_t {
    kTimerDlgTwoButtons = 0x1,      // OK and Cancel; the close button cancels
    kTimerDlgTimeoutCancels = 0x4,  // the countdown's end answers Cancel, else OK
    kTimerDlgHeadPicture = 0x10,    // a head picture left of the text
    kTimerDlgHeadAnimated = 0x20,   // its frames play in a loop
};

// What the box's buttons and countdown send the box.
enum : uint32_t {
    kTimerDlgTick = 80000001,
    kTimerDlgOk = 80000002,
    kTimerDlgCancel = 80000003,
};

inline constexpr int32_t kTimerDlgTextColumns = 17;
inline constexpr int32_t kTimerDlgMinTextLines = 4;

// What the boxes ask of the application above the widgets: the game's name
// (the notice box's title) and the opening of a page, signed when asked.
struct NoticeBoxHost {
    std::function<std::string()> gameName;
    std::function<void(const std::string& url, int32_t sign)> openUrl;
};
void SetNoticeBoxHost(NoticeBoxHost host);

class CQoTimerDlg : public CQoStandDlg {
public:
    CQoTimerDlg() = default;
    using CQoStandDlg::Show;

    int OnEvent(GameEvent* event) override;
    void DrawTitle() override;

    // Lays the box out and builds it (added to the engine before; the owner
    // shows, places and layers it after). Null events send nothing; null
    // skins are the default buttons.
    virtual void Show(const std::string& text, const GameEvent* okEvent,
                      const GameEvent* cancelEvent, int32_t seconds, uint32_t style,
                      const std::string& head, const char* okSkin, const char* cancelSkin);
    virtual void BuildButtons(const GameEvent* okEvent, const GameEvent* cancelEvent,
                              const char* okSkin, const char* cancelSkin);
    virtual CQoStandButton* CreateOkButton(const char* skin);
    virtual CQoStandButton* CreateCancelButton(const char* skin);
    virtual CQoStandButton* CreateCloseButton();
    virtual void SetCountdown(int32_t seconds);
    virtual void SetHeadPicture(const std::string& name);
    // Sets the text size and answers nonzero, or answers 0 for the base
    // measure (17 columns, at least 4 lines).
    virtual int MeasureText(PlaneObject* plane, const std::string& text, int32_t size);
    // The tallest text a box of this client width keeps inside the screen,
    // with `besideText` the client height the rest of the box takes.
    int32_t TallestText(int32_t clientWidth, int32_t besideText);
    virtual void DrawText(PlaneObject* plane, const std::string& text);
    virtual int32_t GetButtonHeight();
    virtual int32_t GetTextHeight() { return textHeight_; }
    virtual int32_t GetTextWidth() { return textWidth_; }
    virtual int32_t GetTextColumns() { return kTimerDlgTextColumns; }
    virtual int32_t GetMinTextLines() { return kTimerDlgMinTextLines; }
    virtual int32_t GetHeadWidth();
    // The engine's integer property 5, the widgets' text size.
    virtual int32_t GetFontSize();
    virtual int32_t GetMargin() { return GetFontSize() * 3 / 2; }
    virtual int32_t GetSpacing() { return GetFontSize(); }
    virtual std::string GetTemplateName() { return "系统信息框模板"; }
    virtual std::string GetTitleText();
    virtual void OnTick();
    virtual void OnOk();
    virtual void OnCancel();
    // A page OK opens before it answers.
    virtual void SetUrl(const std::string& url, int32_t sign);

    int32_t GetSecondsLeft() const { return secondsLeft_; }
    uint32_t GetStyle() const { return style_; }
    PlaneObject* GetCountdownPlane() { return countdown_; }
    CQoStandButton* GetOkButton() { return ok_; }
    CQoStandButton* GetCancelButton() { return cancel_; }
    CQoStandButton* GetCloseButton() { return close_; }
    BITObject* GetHeadObject() { return head_; }
    const GameEvent& GetOkEvent() const { return okEvent_; }
    const GameEvent& GetCancelEvent() const { return cancelEvent_; }
    const std::string& GetUrl() const { return url_; }
    const std::string& GetText() const { return text_; }
    bool HasAnswered() const { return answered_; }

protected:
    // Stops the box's events, sends `event` (when it has target and code)
    // and deletes the box; nothing once the box has answered.
    void Answer(const GameEvent& event);
    // Counts a second off; answers by the style once it is below 0.
    void CountDown();
    void StartRepeat(int32_t seconds);
    void SetSeconds(int32_t seconds) { secondsLeft_ = seconds; }
    CQoStandButton* MakeButton(const char* skin, uint32_t code);
    void SetTextSize(int32_t width, int32_t height) {
        textWidth_ = width;
        textHeight_ = height;
    }
    PlaneObject* TextPlane() { return textPlane_; }

private:
    int32_t secondsLeft_ = 0;
    PlaneObject* countdown_ = nullptr;
    CQoStandButton* ok_ = nullptr;
    CQoStandButton* cancel_ = nullptr;
    CQoStandButton* close_ = nullptr;
    BITObject* head_ = nullptr;
    PlaneObject* textPlane_ = nullptr;
    uint32_t style_ = 0;
    int32_t textWidth_ = 0;
    int32_t textHeight_ = 0;
    GameEvent okEvent_;
    GameEvent cancelEvent_;
    std::string url_;
    int32_t urlSign_ = 0;
    std::string text_;
    bool answered_ = false;
};

}  // namespace Lumarex
