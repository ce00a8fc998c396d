/*
 * Builds a message board in one pass and then answers its events. ShowBoard derives the widths
 * from the font size, lets the base class create the plane and buttons at a provisional height,
 * measures the text on that plane, resizes, paints and finally places the buttons. OnEvent turns a
 * run-out countdown into an OK and opens the link page, then leaves the rest to CQoDialogBox. The
 * style bits stored by ShowBoard decide later how the countdown ends, and SetUrl has to be called
 * before OK arrives for a page to open.
 */
#include "gameframe/FrameBoard.h"

#include <algorithm>

#include "qoFrameNT/GameWinApp.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr char kTemplate[] = "系统信息框模板";
constexpr int32_t kDefaultFontSize = 12;
constexpr int32_t kTitleHeight = 26;
constexpr int32_t kButtonHeight = 30;
constexpr uint32_t kTitleColour = 0xFFFFFF;
constexpr uint32_t kTextColour = 0x000000;

}  // namespace

void CFrameBoard::ShowBoard(const std::string& title, const std::string& text, const GameEvent& ok,
                            const GameEvent& cancel, int32_t seconds, uint32_t style,
                            const std::string& face) {
    style_ = style;
    text_ = text;
    // All measures below scale with this font size. A value under 8, which includes an unset 0,
    // becomes 12, giving a margin of 18 and a text column of 12 * 17 = 204 px.
    int32_t s = GetIntProperty(5);
    if (s < 8) {
        s = kDefaultFontSize;
    }
    const int32_t margin = s * 3 / 2;
    const PictureInfo head = (style & kBoardHeadPicture) != 0 && !face.empty()
                                 ? GetPicture(face.c_str())
                                 : PictureInfo();
    const int32_t headWidth = head.record != nullptr ? head.srcWidth : 0;
    const int32_t textWidth = s * kBoardTextColumns;

    // Measured on the board's own plane once it exists; the text decides
    // the height, at least four lines.
    const bool twoButtons = (style & kBoardTwoButtons) != 0;
    // The cancel event is passed on only with style bit 0x1; otherwise Create gets a null pointer
    // for it.
    const GameEvent* cancelEvent = twoButtons ? &cancel : nullptr;
    // At size 12 a board without a face is 18 + 204 + 18 = 240 px wide; a 60 px face adds itself
    // and a gap of 9, making 309.
    const int32_t width =
        margin + headWidth + (headWidth > 0 ? margin / 2 : 0) + textWidth + margin;
    // The 100 is only a placeholder height, because the text can't be measured before the plane
    // exists.
    Create(width, 100, &ok, cancelEvent, seconds);
    PlaneObject* plane = GetPlane();
    if (plane == nullptr) {
        return;
    }
    // Font and line spacing must be set before measuring, and match those used for drawing, or the
    // height won't fit the wrapped text.
    plane->SetFont(s, 400, kDefaultFace);
    plane->SetTextSpacing(0, s / 3);
    const int32_t measured = plane->MeasureText(text, textWidth);
    const int32_t textHeight = std::max(s * kBoardMinTextLines, measured);
    // Title, text and button row with a gap of one font size after each: at size 12 and the
    // minimum of four lines, 26 + 12 + 48 + 12 + 30 + 12 = 140.
    const int32_t height = kTitleHeight + s + textHeight + s + kButtonHeight + s;
    ResizeBody(*this, *plane, width, height);

    plane->SetFillColour(0xF2F7F4);
    plane->Clear();
    const PictureInfo skin = GetPicture(kTemplate);
    if (skin.record != nullptr) {
        plane->DrawPicture(skin, 0, 0, width, height, 0, 1.0);
    } else {
        plane->DrawBorder(0x2D6A43, 2);
    }
    plane->SetFont(s, 700, kDefaultFace);
    plane->SetTextColour(kTitleColour, 1.0);
    plane->DrawText(10, (kTitleHeight - s) / 2, title);
    if (headWidth > 0) {
        plane->DrawPicture(head, margin, kTitleHeight + s, head.srcWidth, head.srcHeight, 0, 1.0);
    }
    // The title was drawn bold, so the measured weight is restored before the text is drawn.
    plane->SetFont(s, 400, kDefaultFace);
    plane->SetTextColour(kTextColour, 1.0);
    // These margins leave exactly textWidth between them (309 - 87 - 18 = 204 with a 60 px face),
    // so the lines break where MeasureText broke them.
    plane->SetTextMargins(margin + headWidth + (headWidth > 0 ? margin / 2 : 0), margin);
    plane->DrawWrappedText(text, kTitleHeight + s);
    plane->Update();

    // Buttons along the bottom, centred; the countdown sits beside OK.
    const double buttonY = GetY() + height / 2.0 - s - kButtonHeight / 2.0;
    CQoSimpleButton* okButton = GetOkButton();
    CQoSimpleButton* cancelButton = GetCancelButton();
    if (okButton != nullptr && cancelButton != nullptr) {
        // Each button is shifted outwards by half its own width plus s, which keeps a gap of 2 * s
        // between the two whatever their widths.
        okButton->MoveTo(GetX() - okButton->GetWidth() / 2 - s, buttonY);
        cancelButton->MoveTo(GetX() + cancelButton->GetWidth() / 2 + s, buttonY);
    } else if (okButton != nullptr) {
        okButton->MoveTo(GetX(), buttonY);
    }
    if (PlaneObject* countdown = GetCountdownPlane(); countdown != nullptr && okButton != nullptr) {
        countdown->MoveTo(okButton->GetLeft() - 5 - countdown->GetWidth() / 2, buttonY);
    }
    for (PObject* part : {static_cast<PObject*>(okButton), static_cast<PObject*>(cancelButton),
                          static_cast<PObject*>(GetCountdownPlane())}) {
        if (part != nullptr) {
            part->Update();
        }
    }
}

int CFrameBoard::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    // The last second of the countdown: OK unless the style says Cancel.
    if (event->code == LUMAREX_EVENT_DIALOG_TICK && GetSecondsLeft() == 0 && !IsClosing() &&
        (style_ & kBoardTimeoutCancels) == 0) {
        // A copy is sent through this same method, so a timeout also opens the link page. The
        // changed code keeps the second call out of this branch.
        GameEvent ok = *event;
        ok.code = LUMAREX_EVENT_DIALOG_OK;
        return OnEvent(&ok);
    }
    // The page is opened before the base handler runs, because answering leads to the board
    // deleting itself and url_ with it.
    if (event->code == LUMAREX_EVENT_DIALOG_OK && !IsClosing() && !url_.empty()) {
        if (CGameWinApp* app = GetGameWinApp()) {
            app->OpenWebPage(url_, sign_ != 0);
        }
    }
    return CQoDialogBox::OnEvent(event);
}

}  // namespace Lumarex
