/*
 * Shows a message box on the skinned dialog, with an OK button, an optional Cancel, a close button
 * and an optional countdown, and gives back a single answer. Show measures the text first, since
 * the client size follows from it, then builds the frame and adds text, head picture, buttons and
 * countdown in that order. Buttons and timer send codes to the box's own id, and OnEvent turns
 * them into OnOk, OnCancel or a tick. Whatever closes the box this way ends in Answer, which lets
 * only the first through, sends the stored event and deletes the box.
 */
#include "widgets/QoTimerDlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr char kOkSkin[] = "系统信息框_确定";
constexpr char kCancelSkin[] = "系统信息框_取消";
constexpr char kCloseSkin[] = "系统信息框_关闭";
// Buttons and head picture stand above the client plane, which the base dialog puts 0.01 above the
// background. The digits reach the same 0.02 by adding kDigitsAbove to the client plane's depth.
constexpr double kPartAbove = 0.02;
constexpr double kDigitsAbove = 0.01;
constexpr int32_t kButtonGap = 10;
constexpr uint32_t kTickMs = 1000;
// The repeat outlives the countdown by a few seconds, so a late tick still
// finds one to answer with.
constexpr int32_t kSpareTicks = 3;
constexpr int32_t kDefaultFontSize = 12;
// What a box leaves free above and below it on the screen.
constexpr int32_t kScreenMargin = 4;

NoticeBoxHost& Host() {
    // Built on first use, so the host can be set even during another file's static initialisation.
    static NoticeBoxHost host;
    return host;
}

std::string Number(int32_t n) {
    // The longest value, -2147483648, needs 12 characters with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

}  // namespace

void SetNoticeBoxHost(NoticeBoxHost host) {
    // The whole host is replaced, so callbacks from an earlier call do not carry over. Those used
    // here are tested before each call and may be empty.
    Host() = std::move(host);
}

int32_t CQoTimerDlg::GetFontSize() {
    const int32_t s = GetIntProperty(5);
    return s > 0 ? s : kDefaultFontSize;
}

int32_t CQoTimerDlg::GetButtonHeight() {
    // The height of the button row comes from the standard OK picture, even when Show is given
    // another skin.
    return GetPicture(kOkSkin).srcHeight;
}

int32_t CQoTimerDlg::GetHeadWidth() {
    return head_ != nullptr ? int32_t(head_->GetWidth()) : 0;
}

std::string CQoTimerDlg::GetTitleText() {
    return Host().gameName ? Host().gameName() : std::string();
}

void CQoTimerDlg::Show(const std::string& text, const GameEvent* okEvent,
                       const GameEvent* cancelEvent, int32_t seconds, uint32_t style,
                       const std::string& head, const char* okSkin, const char* cancelSkin) {
    style_ = style;
    text_ = text;
    const int32_t s = GetFontSize();
    const int32_t m = GetMargin();
    const int32_t spacing = GetSpacing();
    const int32_t hw = (style & kTimerDlgHeadPicture) != 0 && !head.empty()
                           ? GetPicture(head.c_str(), 0).srcWidth
                           : 0;

    // Made before the dialog because the text has to be measured to size it. If this fails,
    // nothing is built.
    textPlane_ = CreatePlane(10, 10, kTransparent);
    if (textPlane_ == nullptr) {
        return;
    }
    textPlane_->SetTextColour(0x000000, 1.0);
    textPlane_->SetFont(s, 400, kDefaultFace);
    textPlane_->SetTextSpacing(0, s / 3);
    // Font and spacing must be set by now, since the measured height depends on them. Zero asks
    // for the default size; an override that returns anything else has to call SetTextSize itself.
    if (MeasureText(textPlane_, text, s) == 0) {
        const int32_t tw = s * GetTextColumns();
        SetTextSize(tw, std::max(s * GetMinTextLines(), textPlane_->MeasureMarkupText(text, tw)));
    }
    const int32_t tw = std::max(1, textWidth_);
    // With a margin of 20, text of 240 and a head of 60 this is 20 + 240 + 60 + 10 = 330; without
    // the head style it is 20 + 240 + 20 = 280.
    const int32_t clientWidth = m + tw + hw + ((style & kTimerDlgHeadPicture) != 0 ? m / 2 : m);
    // From the top the client holds spacing, text, one font size, buttons, spacing. Buttons of 30,
    // spacing of 10 and a font of 12 make 62 beside the text.
    const int32_t besideText = GetButtonHeight() + 2 * spacing + s;
    const std::string templateName = GetTemplateName();
    // A text too tall for the screen is cut at the box's foot, so the box
    // and its buttons stay inside the window.
    SetTextSize(textWidth_, std::min(textHeight_, TallestText(clientWidth, besideText)));
    const int32_t th = std::max(1, textHeight_);
    ResizePlane(*textPlane_, tw, th);
    const int32_t clientHeight = besideText + th;
    // Has to precede GetContentRect and SetExtraPlane: the first reads the regions computed here,
    // the second ignores a plane while there is no background.
    Create(GetPicture(templateName.c_str(), 0), GetPicture(templateName.c_str(), 1), clientWidth,
           clientHeight);
    SetTitle(GetTitleText());

    const DlgRect content = GetContentRect();
    // Placed before it is handed over, because SetExtraPlane leaves size and place alone.
    textPlane_->MoveTo(GetLeft() + content.left + m + hw + tw / 2.0,
                       GetTop() + content.top + spacing + th / 2.0);
    SetExtraPlane(textPlane_);

    DrawText(textPlane_, text);
    SetHeadPicture(head);
    BuildButtons(okEvent, cancelEvent, okSkin, cancelSkin);
    SetCountdown(seconds);
    Update();
}

void CQoTimerDlg::DrawText(PlaneObject* plane, const std::string& text) {
    if (plane == nullptr) {
        return;
    }
    // Centred vertically: a text of 60 in a height of 90 starts at 15. One taller than the plane
    // starts at 0, so its beginning shows and its end is cut.
    const int32_t measured = plane->MeasureMarkupText(text, textWidth_);
    plane->Clear();
    plane->DrawText(0, std::max(0, (textHeight_ - measured) / 2), text);
    plane->Update();
}

int32_t CQoTimerDlg::TallestText(int32_t clientWidth, int32_t besideText) {
    const int32_t screen = GetScreenHeight();
    if (screen <= 0) {
        return INT32_MAX;
    }
    // A box with no text height gives all that the text must share the screen with: a screen of
    // 600 and an outer height of 142 leave 600 - 8 - 142 = 450. At least one font size is
    // returned, even if the box then exceeds the screen.
    DlgRect outer;
    DialogRegions(FindSkinRegions(GetPicture(GetTemplateName().c_str(), 0)), clientWidth,
                  besideText, outer);
    return std::max(GetFontSize(), screen - 2 * kScreenMargin - outer.Height());
}

int CQoTimerDlg::MeasureText(PlaneObject*, const std::string&, int32_t) {
    return 0;
}

void CQoTimerDlg::SetHeadPicture(const std::string& name) {
    if ((style_ & kTimerDlgHeadPicture) == 0 || name.empty()) {
        return;
    }
    const PictureInfo picture = GetPicture(name.c_str(), 0);
    if (picture.record == nullptr) {
        return;
    }
    head_ = CreateBITObject(picture);
    if (head_ == nullptr) {
        return;
    }
    head_->MakeTopLayer();
    const DlgRect content = GetContentRect();
    // The head starts half a margin from the left and the text at a margin plus the head's width,
    // which leaves half a margin between them.
    head_->MoveTo(GetLeft() + content.left + GetMargin() / 2 + head_->GetWidth() / 2,
                  GetTop() + content.top + GetSpacing() + head_->GetHeight() / 2);
    PlaceZ(*head_, GetZ() + kPartAbove);
    head_->Update();
    AddChild(head_, kLinkPart);
    if ((style_ & kTimerDlgHeadAnimated) != 0) {
        AnimPlayFrames(head_, 0, -1, 0, 0, nullptr);  // by the picture's delays
    }
}

CQoStandButton* CQoTimerDlg::MakeButton(const char* skin, uint32_t code) {
    // The click goes to the box itself, not to the caller's event, so it passes through the
    // answered check and can also open the page.
    return AddStandButton(*this, GetPicture(skin, 0), MakeGameEvent(GetId(), code), 0,
                          LUMAREX_OBJ_ALPHA_HIT);
}

CQoStandButton* CQoTimerDlg::CreateOkButton(const char* skin) {
    return MakeButton(skin != nullptr ? skin : kOkSkin, kTimerDlgOk);
}

CQoStandButton* CQoTimerDlg::CreateCancelButton(const char* skin) {
    return MakeButton(skin != nullptr ? skin : kCancelSkin, kTimerDlgCancel);
}

CQoStandButton* CQoTimerDlg::CreateCloseButton() {
    CQoStandButton* close =
        MakeButton(kCloseSkin, (style_ & kTimerDlgTwoButtons) != 0 ? kTimerDlgCancel : kTimerDlgOk);
    if (close == nullptr) {
        return nullptr;
    }
    close->MoveTo(GetRight() - 7 - close->GetWidth() / 2, GetTop() + close->GetHeight() / 2 + 1);
    PlaceZ(*close, GetZ() + kPartAbove);
    close->Update();
    AddChild(close, kLinkPart);
    return close;
}

void CQoTimerDlg::BuildButtons(const GameEvent* okEvent, const GameEvent* cancelEvent,
                               const char* okSkin, const char* cancelSkin) {
    const DlgRect content = GetContentRect();
    // This matches the height worked out in Show: with a font of 12, text of 60, spacing of 10 and
    // buttons of 30 the row spans 82 to 112 of a client 122 high.
    const double y = GetTop() + content.top + GetFontSize() + textHeight_ + GetSpacing() +
                     GetButtonHeight() / 2.0;
    const double centre = GetX();
    const bool two = (style_ & kTimerDlgTwoButtons) != 0;
    const auto place = [&](CQoStandButton* button, double x) {
        button->MoveTo(x, y);
        PlaceZ(*button, GetZ() + kPartAbove);
        button->Update();
        AddChild(button, kLinkPart);
    };
    ok_ = CreateOkButton(okSkin);
    if (ok_ != nullptr) {
        // Two buttons stand kButtonGap either side of the centre: with a width of 80 and the
        // centre at 400, OK goes to 350 and Cancel to 450, 20 apart.
        place(ok_, two ? centre - ok_->GetWidth() / 2 - kButtonGap : centre);
    }
    // Stored even when the button could not be made, since the countdown can answer with it too.
    if (okEvent != nullptr) {
        okEvent_ = *okEvent;
    }
    if (two) {
        cancel_ = CreateCancelButton(cancelSkin);
        if (cancel_ != nullptr) {
            place(cancel_, centre + cancel_->GetWidth() / 2 + kButtonGap);
        }
        if (cancelEvent != nullptr) {
            cancelEvent_ = *cancelEvent;
        }
    }
    close_ = CreateCloseButton();
}

void CQoTimerDlg::StartRepeat(int32_t seconds) {
    const GameEvent tick = MakeGameEvent(GetId(), kTimerDlgTick);
    // For 10 seconds this orders 13 ticks: the first ten show 9 down to 0, the eleventh answers.
    AnimRepeat(kTickMs, seconds + kSpareTicks, &tick);
}

void CQoTimerDlg::SetCountdown(int32_t seconds) {
    secondsLeft_ = seconds;
    // Zero or less means no timer; the box then waits for a button.
    if (seconds <= 0) {
        return;
    }
    const int32_t s = GetFontSize();
    const std::string digits = Number(seconds);
    // Half a font size per digit. The starting number is the longest one shown, so the plane never
    // has to grow.
    countdown_ = CreatePlane(std::max<int32_t>(1, s * int32_t(digits.size()) / 2), s, kTransparent);
    if (countdown_ != nullptr) {
        countdown_->MakeTopLayer();
        countdown_->SetFont(s, 400, kDefaultFace);
        countdown_->SetTextColour(0x000000, 1.0);
        countdown_->DrawTextCentred(int32_t(countdown_->GetWidth()) / 2, s / 2, digits);
        PlaneObject* client = GetExtraPlane();
        if (client != nullptr) {
            // The height is that of the button row's centre, as the client plane is the text plane
            // here.
            countdown_->MoveTo(client->GetRight() - countdown_->GetWidth(),
                               client->GetBottom() + s + GetButtonHeight() / 2.0);
            PlaceZ(*countdown_, client->GetZ() + kDigitsAbove);
        }
        countdown_->Update();
        AddChild(countdown_, kLinkPart);
    }
    StartRepeat(seconds);
}

void CQoTimerDlg::CountDown() {
    --secondsLeft_;
    if (countdown_ != nullptr && secondsLeft_ >= 0) {
        countdown_->Clear();
        countdown_->DrawTextCentred(int32_t(countdown_->GetWidth()) / 2, GetFontSize() / 2,
                                    Number(secondsLeft_));
        countdown_->Update();
    }
    // Zero stays visible for one tick and the answer follows at -1. The box may be gone after
    // either call, so no member may be touched below.
    if (secondsLeft_ < 0) {
        if ((style_ & kTimerDlgTimeoutCancels) != 0) {
            OnCancel();
        } else {
            OnOk();
        }
    }
}

void CQoTimerDlg::OnTick() {
    CountDown();
}

void CQoTimerDlg::SetUrl(const std::string& url, int32_t sign) {
    url_ = url;
    urlSign_ = sign;
}

void CQoTimerDlg::OnOk() {
    // Answer makes the same check, but only after the page would have been opened a second time. A
    // timeout that counts as OK opens the page too.
    if (answered_) {
        return;
    }
    // Opened through the application, which signs the page when asked and
    // opens only web addresses.
    if (!url_.empty() && Host().openUrl) {
        Host().openUrl(url_, urlSign_);
    }
    Answer(okEvent_);
}

void CQoTimerDlg::OnCancel() {
    Answer(cancelEvent_);
}

void CQoTimerDlg::Answer(const GameEvent& event) {
    // A second press, or a tick already due, finds the box answered.
    if (answered_) {
        return;
    }
    // Set before sending, so that a receiver which triggers another answer finds the box closed.
    // Stopping the events of this id ends the remaining ticks.
    answered_ = true;
    StopObjectEvents(GetId());
    // `event` refers to a member of the box, which a receiver may delete during the send, so a
    // local copy is sent. The token on the stack then tells whether the box is still there to
    // delete.
    GameEvent answer = event;
    const std::weak_ptr<void> life = LifeToken();
    if (IsSendable(answer)) {
        SendEvent(&answer);
    }
    if (!life.expired()) {
        DeleteObject(this, true);
    }
}

// Replaces the base drawing with a smaller font and offset; the base's SetTitle and Layout call
// it.
void CQoTimerDlg::DrawTitle() {
    PlaneObject* title = GetTitlePlane();
    if (title == nullptr) {
        return;
    }
    title->Clear();
    title->SetFont(12, 400, kDefaultFace);
    title->DrawText(5, 6, GetTitle());
    title->Update();
}

int CQoTimerDlg::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    // Taken before the dispatch, because after an answer the box itself can no longer be asked
    // whether it exists.
    const std::weak_ptr<void> life = LifeToken();
    switch (event->code) {
        case kTimerDlgTick:
            if (!answered_) {
                OnTick();
            }
            break;
        case kTimerDlgOk:
            OnOk();
            break;
        case kTimerDlgCancel:
            OnCancel();
            break;
        default:
            break;
    }
    // A receiver of the answer may have deleted the box.
    if (life.expired()) {
        return 1;
    }
    return CQoStandDlg::OnEvent(event);
}

}  // namespace Lumarex
