// The replay object's control board: the board picture as a draggable body,
// the five buttons and the progress bar in one row, the time under the
// bar's right end and the buttons' tips.
#include <string>

#include "engine/DurationText.h"
#include "engine/PlaneObject.h"
#include "gameframe/LumarexReplay.h"
#include "widgets/ProgressBar.h"
#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

// Builds the replay's control board and keeps its drawing current. CreateControls runs when the
// object is added and lays out the board plane, the buttons and the progress bar, linked so that
// they follow a drag; clicks and hovers come back to the object as REPLAY_CMD events. The time is
// painted into the board plane itself, so DrawTime has to clear it and draw the picture again
// beneath the text. The tip plane is made only at the first hover and then reused. Parts that
// could not be created stay null, and the code using them checks for that.
constexpr const char* kBoardPicture = "Rep_bitBoard";
constexpr const char* kBarPicture = "Rep_Rrogressbar";
constexpr const char* kThumbPicture = "Rep_Thumb";
constexpr uint32_t kAlphaHitTest = 4;

}  // namespace

int CLumarexReplay::OnAdded() {
    CreateControls();
    return 0;
}

// Null also for a button that could not be created, and for commands without a button, such as the
// tick.
CQoStandButton* CLumarexReplay::GetButton(uint32_t command) {
    switch (command) {
        case REPLAY_CMD_PLAY:
            return play_;
        case REPLAY_CMD_RESET:
            return reset_;
        case REPLAY_CMD_PREV:
            return prevStep_;
        case REPLAY_CMD_NEXT:
            return nextStep_;
        case REPLAY_CMD_OPEN:
            return openFile_;
        default:
            return nullptr;
    }
}

// Without a board plane it stops at once, leaving no buttons and no bar. Playback copes with that,
// since it tests those pointers before use.
void CLumarexReplay::CreateControls() {
    const PictureInfo boardPicture = GetPicture(kBoardPicture);
    // With the board picture missing, a plane of 480 by 48 takes its place, so the controls can
    // still be laid out.
    const int32_t width = boardPicture.record ? boardPicture.srcWidth : 480;
    const int32_t height = boardPicture.record ? boardPicture.srcHeight : 48;
    board_ = CreatePlane(width, height, kTransparent);
    if (board_ == nullptr) {
        return;
    }
    board_->SetKeyColour(kTransparent);
    if (boardPicture.record) {
        board_->DrawPicture(boardPicture, 0, 0, width, height, 0, 1.0);
    }
    board_->OrFlags(kAlphaHitTest);
    board_->EnableInput(true);
    // Dragged through the shell, so the buttons and the bar follow.
    board_->RegisterEvent(LUMAREX_EVENT_DRAG, GetId(), LUMAREX_EVENT_DRAG_MOVE);
    SetBody(board_, LUMAREX_LINK_FULL_FOLLOW);

    // A small step from the board's own depth, so that the buttons and the bar do not share its
    // plane.
    const double z = GetZ() + 0.01;
    const double middle = GetY();
    auto makeButton = [&](const char* picture, uint32_t command) -> CQoStandButton* {
        auto* button = new CQoStandButton();
        AddObject(button);
        // IsAttached tells whether AddObject took the button; one that was not taken is still
        // owned here and must be deleted.
        if (!button->IsAttached()) {
            delete button;
            return nullptr;
        }
        const GameEvent click = MakeGameEvent(GetId(), command);
        button->Create(GetPicture(picture), &click, 0, kAlphaHitTest);
        button->SetSound(kSoundEnter, "SndTouchButton");
        button->SetSound(kSoundPress, "SndHitButton");
        PlaceZ(*button, z);
        // The button's own id travels as the event's data, which is how ShowButtonTip knows which
        // button is hovered.
        button->RegisterEvent(LUMAREX_EVENT_HOVER, GetId(), REPLAY_CMD_TIP, button->GetId());
        button->RegisterEvent(LUMAREX_EVENT_HOVER_END, GetId(), REPLAY_CMD_TIP_END,
                              button->GetId());
        return button;
    };
    // Each placed by its left edge, a row left to right.
    auto placeAt = [&](CQoStandButton* button, double left) -> double {
        if (button == nullptr) {
            // A missing button takes up no width, though the gap added before it remains.
            return left;
        }
        // MoveTo takes the centre, hence the half width. A button 40 wide with its left edge at
        // 100 is centred at 120 and returns 140, so the next one, with its gap of 15, starts at
        // 155.
        button->MoveTo(left + button->GetWidth() / 2, middle);
        button->Update();
        AddChild(button, LUMAREX_LINK_FULL_FOLLOW);
        return button->GetRight();
    };
    play_ = makeButton("Rep_btnPlay", REPLAY_CMD_PLAY);
    reset_ = makeButton("Rep_btnReset", REPLAY_CMD_RESET);
    prevStep_ = makeButton("Rep_btnPreStep", REPLAY_CMD_PREV);
    nextStep_ = makeButton("Rep_btnNextStep", REPLAY_CMD_NEXT);
    openFile_ = makeButton("Rep_btnOpenFile", REPLAY_CMD_OPEN);
    double x = placeAt(play_, GetLeft() + 30);
    x = placeAt(reset_, x + 15);
    x = placeAt(prevStep_, x + 15);
    x = placeAt(nextStep_, x + 15);
    if (openFile_ != nullptr) {
        // Measured inward from the board's right edge instead of following the row, so the
        // returned edge is not needed and the bar is placed from the step button's edge in x.
        placeAt(openFile_, GetRight() - 30 - openFile_->GetWidth());
    }

    auto* bar = new CProgressBar();
    AddObject(bar);
    if (bar->IsAttached()) {
        progress_ = bar;
        bar->Create(GetPicture(kBarPicture, 0), GetPicture(kBarPicture, 1), 0.0);
        bar->CreateSlider(GetPicture(kThumbPicture), GetId());
        PlaceZ(*bar, z);
        bar->MoveTo(x + 10 + bar->GetWidth() / 2, middle);
        bar->SetValue(0.0);
        // There is nothing to seek in yet; LoadFile enables the slider once a replay is loaded.
        bar->EnableSliderInput(false);
        bar->Update();
        AddChild(bar, LUMAREX_LINK_FULL_FOLLOW);
    } else {
        delete bar;
    }
    UpdateButtons();
    DrawTime();
}

void CLumarexReplay::DrawTime() {
    if (board_ == nullptr) {
        return;
    }
    board_->Clear();
    const PictureInfo boardPicture = GetPicture(kBoardPicture);
    if (boardPicture.record) {
        board_->DrawPicture(boardPicture, 0, 0, boardPicture.srcWidth, boardPicture.srcHeight, 0,
                            1.0);
    }
    timeText_.clear();
    if (loaded_ && progress_ != nullptr) {
        const uint32_t total = uint32_t(GetLastEventTime());
        // Derived from the bar's value and not from positionTime_, so the text also follows the
        // slider while it moves. A value of 0.25 in a replay of 60000 ms shows 15000 ms.
        const uint32_t shown = uint32_t(progress_->GetValue() * double(total));
        timeText_ = FormatDuration(shown) + "/" + FormatDuration(total);
        board_->SetFont(10, 400, kDefaultFace);
        board_->SetTextColour(0xFFFFFF, 1.0);
        // Subtracting GetLeft turns the position into the plane's own coordinates. Five pixels are
        // allowed per byte of text, so 11 bytes start 55 pixels left of the bar's right end.
        const int32_t x =
            int32_t(progress_->GetRight() - GetLeft()) - 5 * int32_t(timeText_.size());
        const int32_t y = int32_t(progress_->GetBottom() - GetTop());
        board_->DrawText(x, y, timeText_);
    }
    board_->Update();
}

// An id that matches none of the buttons leaves the tip as it is.
void CLumarexReplay::ShowButtonTip(uint32_t buttonId) {
    const char* text = nullptr;
    CQoStandButton* button = nullptr;
    const struct {
        CQoStandButton* button;
        const char* text;
    } tips[] = {{play_, "播放"},
                {reset_, "停止"},
                {prevStep_, "上一步"},
                {nextStep_, "下一步"},
                {openFile_, "选择录像"}};
    for (const auto& tip : tips) {
        if (tip.button != nullptr && tip.button->GetId() == buttonId) {
            text = tip.text;
            button = tip.button;
        }
    }
    if (text == nullptr) {
        return;
    }
    if (tip_ == nullptr) {
        tip_ = CreatePlane(10, 10, 0xFFFFFF);
        if (tip_ == nullptr) {
            return;
        }
        tip_->SetKeyColour(0xFFFFFF);
        tip_->SetFont(12, 400, kDefaultFace);
        tip_->MakeTopLayer();
        tip_->SetZ(GetZ() + 0.1);
    }
    const std::string tipText(text);
    // Counted in bytes of the text, not characters: 6 bytes give a width of 42.
    const int32_t width = 6 + 6 * int32_t(tipText.size());
    const int32_t height = 18;
    tip_->Clear();
    ResizePlane(*tip_, width, height);
    // A pale note under the black text reads on any felt.
    tip_->SetTextColour(0xE1FFFF, 1.0);
    tip_->DrawRect(0, 0, width - 1, height - 1, true);
    tip_->SetTextColour(0x000000, 1.0);
    tip_->DrawText(3, 3, tipText);
    tip_->DrawBorder(0x000000, 1);
    tip_->Show();
    tip_->MoveTo(button->GetRight(), GetTop() - height / 2.0 + 10);
    tip_->SetZ(GetZ() + 0.1);
    tip_->Update();
}

}  // namespace Lumarex
