/*
 * Shows the game settings as a column of check boxes and moves their values both ways. Ticks
 * change just the boxes: OK writes them to the settings, tells the scene and saves, while cancel
 * loads the boxes from the settings again. The row table ties each setting to its label and label
 * event, and a box has the same index as its row.
 */
#include "game/GameSetBoard.h"

#include "engine/PlaneObject.h"
#include "game/BoardParts.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr const char* kBoardPicture = "bit_gamesetboard";
constexpr const char* kBoxPicture = "复选框";
constexpr double kBoardDepth = 80000;
constexpr int32_t kLabelWidth = 170;
constexpr int32_t kRowStep = 23;

}  // namespace

// Rows top to bottom, as the board shows them.
const std::array<CGameSetBoard::Row, 6> CGameSetBoard::kRows = {{
    {&GameSettings::music, "打开背景音乐", 80000111},
    {&GameSettings::soundEffect, "打开游戏音效", 80000110},
    {&GameSettings::rejectPassSound, "屏蔽放弃敲桌声", 80000112},
    {&GameSettings::rejectKanPaiAsk, "不接受看牌请求", 80000113},
    {&GameSettings::likeReMaind, "将提示按钮显示在手牌上方", 80000114},
    {&GameSettings::unLikeTip, "屏蔽出牌时牌型声音动画", 80000115},
}};

CGameSetBoard::CGameSetBoard(GameSettings& settings, std::function<void()> save)
    : settings_(settings), save_(std::move(save)) {}

// Builds the board once and leaves it hidden. It returns 0 with or without the picture, so the
// result does not tell whether the board was built.
int CGameSetBoard::OnAdded() {
    body_ = CreateBITObject(GetPicture(kBoardPicture));
    if (body_ == nullptr) {
        return 0;
    }
    body_->MakeTopLayer();
    body_->EnableInput(true);
    // Dragged through the shell, so the shell keeps the body's place.
    body_->RegisterEvent(LUMAREX_EVENT_DRAG, GetId(), LUMAREX_EVENT_DRAG_MOVE);
    SetBody(body_, LUMAREX_LINK_FULL_FOLLOW);
    const int32_t x0 = int32_t(GetLeft()) + 45;
    int32_t y = int32_t(GetTop()) + 45;
    const PictureInfo boxPicture = GetPicture(kBoxPicture);
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        auto* box = new CQoCheckButton();
        AddObject(box);
        // A box that did not attach is deleted here. The skip also passes over the step in y, so
        // the next row moves up into the gap, while the boxes keep their row's index.
        if (!box->IsAttached()) {
            delete box;
            continue;
        }
        box->Create(boxPicture, settings_.*row.member != 0 ? 1 : 0);
        box->MoveTo(x0, y);
        PlaceZ(*box, GetZ() + 0.01);
        box->Update();
        AddChild(box, LUMAREX_LINK_FULL_FOLLOW);
        boxes_[i] = box;

        const int32_t labelHeight = boxPicture.record ? boxPicture.srcHeight : 16;
        if (PlaneObject* label = CreatePlane(kLabelWidth, labelHeight, kTransparent)) {
            label->SetTextColour(0x000000, 1.0);
            label->SetFont(12, 400, kDefaultFace);
            label->DrawText(20, 4, row.label);
            label->MoveTo(GetX(), y);
            label->SetZ(GetZ() + 0.01);
            label->EnableInput(true);
            // The label is a separate plane, so it sends its own event to the board; that lets a
            // click on the text toggle the box.
            label->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, GetId(), row.labelEvent);
            label->Update();
            AddChild(label, LUMAREX_LINK_FULL_FOLLOW);
        }
        y += kRowStep;
    }
    const double buttonZ = GetZ() + 0.1;
    const double left = GetLeft();
    const double top = GetTop();
    if (CQoStandButton* ok = boards::MakeSkinButton(
            *this, "btn_gameset_ok", MakeGameEvent(GetId(), GAMESET_CMD_OK), buttonZ)) {
        ok->MoveTo(left + 84, top + 194);
        AddChild(ok, LUMAREX_LINK_FULL_FOLLOW);
    }
    if (CQoStandButton* cancel = boards::MakeSkinButton(
            *this, "btn_gameset_cancel", MakeGameEvent(GetId(), GAMESET_CMD_CANCEL), buttonZ)) {
        cancel->MoveTo(left + 163, top + 194);
        AddChild(cancel, LUMAREX_LINK_FULL_FOLLOW);
    }
    PlaceZ(*this, kBoardDepth);
    // The frame's settings button shows it.
    Hide();
    Update();
    return 0;
}

// Null for a setting without a row and for a row whose box was not made.
CQoCheckButton* CGameSetBoard::GetBox(int32_t GameSettings::*member) const {
    for (size_t i = 0; i < kRows.size(); ++i) {
        if (kRows[i].member == member) {
            return boxes_[i];
        }
    }
    return nullptr;
}

// A row without a box leaves its setting unchanged.
void CGameSetBoard::Apply() {
    for (size_t i = 0; i < kRows.size(); ++i) {
        if (boxes_[i] != nullptr) {
            settings_.*kRows[i].member = boxes_[i]->IsChecked();
        }
    }
    // Told after all rows are copied, so the scene sees the new settings together. The call is
    // direct, so the scene has handled the notice before OK goes on to hide and save.
    if (PObject* scene = FindObjectByName("MainGame")) {
        GameEvent applied = MakeGameEvent(0, GAMESET_NOTICE_APPLIED);
        scene->OnEvent(&applied);
    }
}

void CGameSetBoard::Refresh() {
    for (size_t i = 0; i < kRows.size(); ++i) {
        if (boxes_[i] != nullptr) {
            boxes_[i]->SetChecked(settings_.*kRows[i].member != 0 ? 1 : 0);
        }
    }
}

int CGameSetBoard::OnEvent(GameEvent* event) {
    const uint32_t code = event->code;
    if (code == GAMESET_CMD_OK) {
        Apply();
        Hide();
        Update();
        // Calling an empty std::function throws, so a board made without a save step skips it.
        if (save_) {
            save_();
        }
        return 1;
    }
    if (code == GAMESET_CMD_CANCEL) {
        // Drops ticks that were not confirmed, so the board shows the stored settings when it is
        // next opened.
        Refresh();
        Hide();
        Update();
        return 1;
    }
    if (code >= GAMESET_CMD_LABEL_FIRST && code <= GAMESET_CMD_LABEL_LAST) {
        // Matched through the table because the codes do not follow the row order: 80000111 is the
        // first row and 80000110 the second. The setting itself waits for OK.
        for (size_t i = 0; i < kRows.size(); ++i) {
            if (kRows[i].labelEvent == code && boxes_[i] != nullptr) {
                boxes_[i]->Toggle();
            }
        }
        return 1;
    }
    return CLumarexGui::OnEvent(event);
}

}  // namespace Lumarex
