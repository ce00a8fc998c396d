/*
 * Asks for agreement to a quit request, showing who asks and why. Ask cleans and stores the texts,
 * then shows the box. MeasureText and DrawText both start the reason two text sizes below the top,
 * so a change to one needs the same change in the other.
 */
#include "widgets/QoAskExitDlg.h"

#include <algorithm>

#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr uint32_t kUpperRule = 0xBDD0B4;
constexpr uint32_t kLowerRule = 0xDEEED7;
constexpr double kPlateBelow = 0.0000001;
constexpr uint32_t kRequestStyle =
    kTimerDlgTwoButtons | kTimerDlgTimeoutCancels | kTimerDlgHeadPicture;

}  // namespace

std::string PainterPlainText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A byte from 0x81 up is copied together with the next one, so the second byte of a pair
        // is not tested for '<'. Elsewhere '<' becomes a full-width sign, so that user text cannot
        // open a markup tag.
        if (static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size()) {
            out += text[i];
            out += text[++i];
        } else if (text[i] == '<') {
            out += "＜";
        } else {
            out += text[i];
        }
    }
    return out;
}

int32_t AskBoxTextWidth(int32_t nameLength, int32_t size) {
    // A name of 20 bytes at size 16 gives (20 + 10) / 2 = 15 columns, 240 wide, unless the minimum
    // is larger.
    return size * std::max(kAskDlgMinColumns, (nameLength + 10) / 2);
}

void DrawAskHeading(PlaneObject& plane, const std::string& heading, int32_t size) {
    plane.Clear();
    plane.SetTextColour(0x000000, 1.0);
    plane.SetFont(size, 700, kDefaultFace);
    plane.DrawText(0, 0, heading);
    const int32_t right = plane.GetCanvasWidth() - 1;
    plane.SetTextColour(kUpperRule, 1.0);
    plane.DrawLine(0, size + 5, right, size + 5);
    plane.SetTextColour(kLowerRule, 1.0);
    plane.DrawLine(0, size + 6, right, size + 6);
    // Black and normal weight again, for the body text the caller draws next.
    plane.SetTextColour(0x000000, 1.0);
    plane.SetFont(size, 400, kDefaultFace);
}

void AddHeadPlate(CClassSenior& box, BITObject* head) {
    if (head == nullptr) {
        return;
    }
    BITObject* plate = box.CreateBITObject(box.GetPicture("系统通知框_头像背景", 0));
    if (plate == nullptr) {
        return;
    }
    plate->MakeTopLayer();
    plate->MoveTo(head->GetX(), head->GetY());
    // Lies a tiny step under the head, so the head is drawn over its plate.
    PlaceZ(*plate, head->GetZ() - kPlateBelow);
    plate->Update();
    head->AddChild(plate, kLinkPart);
}

void CQoAskExitDlg::Ask(const std::string& userName, const std::string& reason,
                        const std::string& head, const GameEvent& agree, const GameEvent& refuse,
                        int32_t seconds) {
    // The length of the raw name, so the colour tags added below do not widen the box. Length and
    // reason are set before Show, as MeasureText reads both.
    nameLength_ = int32_t(userName.size());
    reason_ = PainterPlainText(reason);
    Show("<c=255>" + PainterPlainText(userName) + "<c=0> 请求退出!", &agree, &refuse, seconds,
         kRequestStyle, head, "同意", "拒绝");
}

void CQoAskExitDlg::SetCountdown(int32_t seconds) {
    // Counted without digits: the box only refuses when the time is up.
    SetSeconds(seconds);
    if (seconds >= 1) {
        StartRepeat(seconds);
    }
}

void CQoAskExitDlg::OnTick() {
    CountDown();
}

void CQoAskExitDlg::SetHeadPicture(const std::string& name) {
    // The base sets the head first, since the plate takes its position from it.
    CQoTimerDlg::SetHeadPicture(name);
    AddHeadPlate(*this, GetHeadObject());
}

int CQoAskExitDlg::MeasureText(PlaneObject* plane, const std::string&, int32_t size) {
    const int32_t tw = AskBoxTextWidth(nameLength_, size);
    SetTextSize(tw, 2 * size + (plane != nullptr ? plane->MeasureMarkupText(reason_, tw) : 0));
    return 1;
}

void CQoAskExitDlg::DrawText(PlaneObject* plane, const std::string& text) {
    if (plane == nullptr) {
        return;
    }
    const int32_t s = GetFontSize();
    DrawAskHeading(*plane, text, s);
    plane->DrawText(0, 2 * s, reason_);
    plane->Update();
}

}  // namespace Lumarex
