#include "widgets/GridWidget.h"

#include "engine/BITObject.h"
#include "engine/PlaneObject.h"

namespace Lumarex {

void CGridWidget::CreateWindow(int32_t width, int32_t height, bool horizontal) {
    width_ = width;
    height_ = height;
    CLumarexWindow::CreateWindow(width, height, horizontal);
    SetItemSpacing(2);
}

void CGridWidget::CreateDragPlane(int32_t, int32_t) {
    dragPlane_ = CreatePlane(width_ + 1, height_ + 1, kTargetTransparent);
}

void CGridElement::CreateElement(const PictureInfo& picture, bool animate) {
    wide_ = false;
    const int32_t width = picture.record != nullptr ? picture.srcWidth : 1;
    const int32_t height = picture.record != nullptr ? picture.srcHeight : 1;
    cell_ = CreatePlane(width, height, kTargetTransparent);
    if (cell_ == nullptr) {
        return;
    }
    AddPicture(picture, animate);
    FinishCell();
}

void CGridElement::PlacePicture() {
    if (picture_ == nullptr || cell_ == nullptr) {
        return;
    }
    // At its own size under its cell, which covers the whole button: the
    // lit cell's white veil and border lie over the picture.
    picture_->MoveTo(cell_->GetX(), cell_->GetY());
    picture_->SetZ(cell_->GetZ() - 1e-7);
    picture_->Update();
}

void CGridElement::DrawHighlight() {
    cell_->DrawBorder(kGridHighlightColour, 2);
}

}  // namespace Lumarex
