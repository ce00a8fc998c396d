/*
 * Draws a finished hand's result on one picture plane and runs its buttons and timed close. The
 * plane and buttons are made by the first ShowResult and kept, and each later result repaints the
 * background and draws its rows anew. Buttons and timer send commands to the target object, or to
 * the box's own OnEvent when no target is set.
 */
#include "game/GameResultBox.h"

#include <algorithm>

#include "game/BoardParts.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr const char* kBoxPicture = "游戏结果框_四列";
constexpr double kBoxDepth = 60000;
constexpr uint32_t kOwnNameColour = 0x1CFFB;
constexpr uint32_t kOtherNameColour = 0xD9ECE0;
constexpr int32_t kPortraitSide = 40;

}  // namespace

void CGameResultBox::Build(bool looker) {
    plane_ = boards::MakePicturePlane(*this, kBoxPicture, 480, 300);
    if (plane_ == nullptr) {
        return;
    }
    plane_->MakeTopLayer();
    plane_->SetZ(kBoxDepth);
    plane_->EnableInput(true);
    // Dragged through the shell, so the shell keeps the body's place.
    plane_->RegisterEvent(LUMAREX_EVENT_DRAG, GetId(), LUMAREX_EVENT_DRAG_MOVE);
    SetBody(plane_, LUMAREX_LINK_FULL_FOLLOW);
    const double z = GetZ() + 0.1;
    // Fixed into the buttons here, so the command target must be set before the first result is
    // shown. The timed close asks for it again on each showing.
    const uint32_t target = CommandTarget();
    // A looker gets OK and a player gets continue. The other pointer stays null, so callers of the
    // getters must test them.
    if (looker) {
        ok_ = boards::MakeSkinButton(*this, "结果框确定", MakeGameEvent(target, RESULT_CMD_OK), z);
        if (ok_ != nullptr) {
            ok_->MoveTo(GetX(), GetTop() + 250);
            AddChild(ok_, LUMAREX_LINK_FULL_FOLLOW);
        }
    } else {
        continue_ = boards::MakeSkinButton(*this, "结果框继续游戏",
                                           MakeGameEvent(target, RESULT_CMD_CONTINUE), z);
        if (continue_ != nullptr) {
            continue_->MoveTo(GetX(), GetBottom() - 28);
            AddChild(continue_, LUMAREX_LINK_FULL_FOLLOW);
        }
    }
    close_ = boards::MakeSkinButton(*this, "结算框关闭", MakeGameEvent(target, RESULT_CMD_OK), z);
    if (close_ != nullptr) {
        close_->MoveTo(GetLeft() + 447, GetTop() + 20);
        AddChild(close_, LUMAREX_LINK_FULL_FOLLOW);
    }
}

void CGameResultBox::ShowResult(const HandResultInput& input, const RasterRect& client,
                                uint32_t autoCloseMs) {
    // If the picture plane could not be made, nothing is shown and the next result tries again.
    if (plane_ == nullptr) {
        Build(input.table.looker);
        if (plane_ == nullptr) {
            return;
        }
    }
    if (continue_ != nullptr) {
        continue_->Enable(!input.table.playing);
    }
    boards::RepaintBackground(*this, *plane_, kBoxPicture);
    const std::vector<ResultRow> rows = ResultRows(input);
    for (size_t i = 0; i < rows.size(); ++i) {
        const ResultRow& row = rows[i];
        // Rows stand 52 pixels apart: the third has y = 95 + 104 = 199, with its name drawn at
        // 191.
        const int32_t y = 95 + 52 * int32_t(i);
        plane_->SetFont(14, row.own ? 700 : 400, kDefaultFace);
        plane_->SetTextColour(row.own ? kOwnNameColour : kOtherNameColour, 1.0);
        plane_->DrawText(62, y - 8, row.name);
        // The figures stand on the row's middle line.
        plane_->DrawText(315, y - 7, row.value);
        plane_->DrawText(230, y - 7, row.change);
        if (!row.portrait.empty()) {
            const PictureInfo portrait = GetPicture(row.portrait.c_str());
            // Sizes must be above zero because the larger one is a divisor below. An 80 by 60
            // portrait gets scale 0.5 and is drawn 40 by 30; a 20 by 20 one keeps its size, as the
            // scale stops at 1.
            if (portrait.record && portrait.srcWidth > 0 && portrait.srcHeight > 0) {
                // Scaled down as a whole to fit its place on the row.
                const double scale = std::min(
                    1.0, double(kPortraitSide) / std::max(portrait.srcWidth, portrait.srcHeight));
                plane_->DrawPicture(portrait, 20, y - 10, int32_t(portrait.srcWidth * scale),
                                    int32_t(portrait.srcHeight * scale), 0, 1.0);
            }
        }
        if (row.banker) {
            plane_->DrawPicture(GetPicture("铲子_小"), 150, y - 12, -1, -1, 0, 1.0);
        }
    }
    plane_->SetFont(14, 400, kDefaultFace);
    plane_->SetTextColour(kOwnNameColour, 1.0);
    int32_t y = 85;
    for (const std::string& line : MultiplierLines(input)) {
        plane_->DrawText(418, y, line);
        y += 30;
    }
    plane_->Update();
    PlaySound(ResultSound(input), 1, nullptr);
    MoveTo((client.left + client.right) / 2.0, (client.top + client.bottom) / 2.0);
    Show();
    Update();
    CancelAutoClose();
    if (autoCloseMs > 0) {
        const GameEvent due = MakeGameEvent(CommandTarget(), RESULT_CMD_CLOSE_DUE);
        closeWait_ = AnimWait(autoCloseMs, &due);
    }
}

// Zero means no timer is armed. Resetting it makes a second call harmless.
void CGameResultBox::CancelAutoClose() {
    if (closeWait_ != 0) {
        StopEvent(closeWait_);
        closeWait_ = 0;
    }
}

// The hidden box keeps its plane and buttons for the next result. The timer is cancelled here so
// that it does not fire on a box already closed by hand.
int CGameResultBox::Close() {
    if (plane_ == nullptr || !IsShown()) {
        return 0;
    }
    CancelAutoClose();
    Hide();
    Update();
    return 1;
}

int CGameResultBox::OnEvent(GameEvent* event) {
    if (event->code == RESULT_CMD_CLOSE_DUE || event->code == RESULT_CMD_OK) {
        // Only without a scene do the commands come here.
        Close();
        return 1;
    }
    return CLumarexGui::OnEvent(event);
}

}  // namespace Lumarex
