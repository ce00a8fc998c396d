/*
 * Builds a list cell from a plane with a picture and a label as its children, and repaints it as
 * its state changes. Create and CreateWide set wide_ and make the cell first, because the placing
 * of both parts reads them, and FinishCell then makes the cell the body. SetState repaints the
 * cell's fill, highlight and number, while the picture and label are separate objects that it
 * leaves alone.
 */
#include "widgets/LumarexTarget.h"

#include <algorithm>
#include <string>

#include "engine/BITObject.h"
#include "engine/PlaneObject.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr uint32_t kPartLink = 0x19C0A3;
// Enough to put the picture and label over the cell's fill while staying below whatever lies
// visibly higher.
constexpr double kJustAbove = 1e-7;
constexpr int32_t kDefaultCellSize = 40;
constexpr int32_t kDefaultLabelSize = 12;

}  // namespace

CLumarexTarget::CLumarexTarget() = default;
CLumarexTarget::~CLumarexTarget() = default;

int CLumarexTarget::OnEvent(GameEvent* event) {
    if (event == nullptr || event->code == 0) {
        return 1;
    }
    return CMavChatObject::OnEvent(event);
}

int32_t CLumarexTarget::GetCellSize() {
    const int32_t size = GetIntProperty(7);
    return size > 0 ? size : kDefaultCellSize;
}

int32_t CLumarexTarget::LabelFontSize() {
    const int32_t size = GetIntProperty(6);
    return size > 0 ? size : kDefaultLabelSize;
}

void CLumarexTarget::PlacePicture() {
    if (picture_ == nullptr || cell_ == nullptr) {
        return;
    }
    const int32_t c = GetCellSize();
    const double w = picture_->GetWidth();
    const double h = picture_->GetHeight();
    // Shrunk to the square keeping its proportions, never enlarged.
    const double scale = std::min({1.0, w > 0 ? c / w : 1.0, h > 0 ? c / h : 1.0});
    // With a square of 40, a picture of 80 x 40 gets the scale 0.5 and becomes 40 x 20, while one
    // of 20 x 10 keeps its size. A width or height of 0 is left out of the scale, which avoids a
    // division by zero.
    picture_->ScaleTo(std::max(1.0, w * scale), std::max(1.0, h * scale));
    // MoveTo places the centre. The square starts 5 pixels inside the cell, so its centre is at 5
    // + c / 2; a cell that is not wide has it in the middle across.
    if (wide_) {
        picture_->MoveTo(cell_->GetLeft() + c / 2.0 + 5, cell_->GetTop() + c / 2.0 + 5);
    } else {
        picture_->MoveTo(cell_->GetX(), cell_->GetTop() + c / 2.0 + 5);
    }
    picture_->SetZ(cell_->GetZ() + kJustAbove);
    picture_->Update();
}

// Needs cell_ to exist. When no picture object can be made the cell simply stays without one, and
// the later methods check for that.
void CLumarexTarget::AddPicture(const PictureInfo& picture, bool animate) {
    picture_ = CreateBITObject(picture);
    if (picture_ == nullptr) {
        return;
    }
    PlacePicture();
    picture_->Show();
    cell_->AddChild(picture_, kPartLink);
    if (animate && picture_->GetFrameCount() > 1) {
        AnimPlayFrames(picture_, 0, -1, 0, 0, nullptr);
    }
}

void CLumarexTarget::AddLabel(const std::string& text, int32_t width, int32_t height) {
    label_ = CreatePlane(std::max(width, 1), std::max(height, 1), kTargetTransparent);
    if (label_ == nullptr) {
        return;
    }
    // The font must be set before SetLabel, which draws the text at once.
    label_->SetFont(LabelFontSize(), 400, kDefaultFace);
    SetLabel(text, 0xFFFFFF, kTargetTransparent);
    const int32_t c = GetCellSize();
    // With a square of 40 the wide label starts at 50, 5 pixels past the square. Otherwise its
    // bottom edge is 5 above the cell's: two lines of 12 make a cell 74 high, and the label runs
    // from 45, where the square ends, to 69.
    if (wide_) {
        label_->MoveTo(cell_->GetLeft() + c + 10 + label_->GetWidth() / 2, cell_->GetY());
    } else {
        label_->MoveTo(cell_->GetX(), cell_->GetBottom() - 5 - label_->GetHeight() / 2);
    }
    label_->SetZ(cell_->GetZ() + kJustAbove);
    label_->Show();
    cell_->AddChild(label_, kPartLink);
}

void CLumarexTarget::FinishCell() {
    cell_->MakeTopLayer();
    cell_->Show();
    SetBody(cell_, LUMAREX_LINK_FULL_FOLLOW);
}

void CLumarexTarget::Create(const PictureInfo& picture, const std::string& label, bool animate,
                            int32_t lines) {
    wide_ = false;
    const int32_t c = GetCellSize();
    const int32_t m = LabelFontSize();
    cell_ = CreatePlane(c + 30, lines * m + c + 10, kTargetTransparent);
    if (cell_ == nullptr) {
        return;
    }
    AddPicture(picture, animate);
    AddLabel(label, c + 20, lines * m);
    FinishCell();
}

void CLumarexTarget::CreateWide(const PictureInfo& picture, const std::string& label,
                                int32_t labelChars, bool animate) {
    // Each character is counted as half the font size wide. For 20 characters at size 12, w is
    // 240, the label 120 and the cell 170 x 50 with a square of 40.
    wide_ = true;
    const int32_t c = GetCellSize();
    const int32_t w = labelChars * LabelFontSize();
    cell_ = CreatePlane(c + w / 2 + 10, c + 10, kTargetTransparent);
    if (cell_ == nullptr) {
        return;
    }
    AddPicture(picture, animate);
    AddLabel(label, w / 2, c + 10);
    FinishCell();
}

void CLumarexTarget::SetPicture(const PictureInfo& picture) {
    if (picture_ == nullptr) {
        return;
    }
    picture_->SetPicture(picture, true);
    // The new picture may have other proportions, so it is fitted and placed again.
    PlacePicture();
}

void CLumarexTarget::SetLabel(const std::string& text, uint32_t textColour, uint32_t backColour) {
    // Kept even without a label plane, so GetLabelText still answers it.
    labelText_ = text;
    if (label_ == nullptr) {
        return;
    }
    label_->SetFillColour(backColour);
    label_->SetTextColour(textColour, 1.0);
    label_->Clear();
    // A wide label is one line near the middle of its height: on a canvas of 50 with size 12 it is
    // drawn at y 22. The other kind wraps from the top.
    if (wide_) {
        label_->DrawText(0, label_->GetCanvasHeight() / 2 - LabelFontSize() / 4, text);
    } else {
        label_->DrawWrappedText(text, 0);
    }
    label_->Update();
}

void CLumarexTarget::SetName(const std::string& text) {
    labelText_ = text;
    SetState(state_);
}

void CLumarexTarget::DrawHighlight() {
    cell_->DrawBorder(0, 1);
}

void CLumarexTarget::SetState(uint32_t state) {
    state_ = state;
    if (cell_ == nullptr) {
        return;
    }
    if (state & kTargetHighlighted) {
        cell_->SetFillColour(0xFFFFFF);
        cell_->SetAlpha(0.4);
        cell_->Clear();
        DrawHighlight();
    } else {
        cell_->SetFillColour(kTargetTransparent);
        cell_->Clear();
        cell_->SetAlpha(1.0);
    }
    // Clear has wiped the number along with the old look, so it is drawn again here. The starting
    // count of -1 means no number; 0 is shown.
    if (count_ >= 0) {
        DrawCount();
    }
    cell_->Update();
}

void CLumarexTarget::SetCount(int32_t count) {
    // Stored without drawing: the number shows at the next SetState or DrawCount.
    count_ = count;
}

void CLumarexTarget::DrawCount() {
    if (cell_ == nullptr) {
        return;
    }
    cell_->SetFont(LabelFontSize(), 400, kDefaultFace);
    // The colour opposite to the cell's fill, each of red, green and blue.
    cell_->SetTextColour(cell_->GetFillColour() ^ 0xFFFFFF, 1.0);
    cell_->DrawText(2, 2, std::to_string(count_));
    cell_->Update();
}

void CLumarexTarget::DrawDragImage(PlaneObject* plane) {
    if (plane == nullptr || cell_ == nullptr) {
        return;
    }
    // The plane takes the cell's size whatever it was before, so one drag plane serves cells of
    // different sizes.
    const int32_t width = int32_t(cell_->GetWidth());
    const int32_t height = int32_t(cell_->GetHeight());
    ResizePlane(*plane, width, height);
    plane->SetAlpha(0.75);
    plane->SetZ(cell_->GetZ() + 1.0);
    plane->SetFillColour(kTargetTransparent);
    plane->Clear();
    const double left = cell_->GetLeft();
    const double top = cell_->GetTop();
    if (picture_ != nullptr) {
        PictureInfo info;
        // Parts are placed relative to the cell's corner: a picture 40 wide centred in a cell 70
        // wide is drawn at x 15. The cell's own highlight and number are not copied.
        picture_->GetPicture()->GetInfo(info);
        plane->DrawPicture(info, int32_t(picture_->GetLeft() - left),
                           int32_t(picture_->GetTop() - top), int32_t(picture_->GetWidth()),
                           int32_t(picture_->GetHeight()), 0, 1.0);
    }
    if (label_ != nullptr) {
        PictureInfo info;
        label_->GetPictureInfo(info);
        plane->DrawPicture(info, int32_t(label_->GetLeft() - left), int32_t(label_->GetTop() - top),
                           int32_t(label_->GetWidth()), int32_t(label_->GetHeight()), 0, 1.0);
    }
    plane->Update();
}

}  // namespace Lumarex
