/*
 * Builds a framed edit box and lays it out again whenever its size changes. OnAdded takes the
 * body, frame and edit box from BuildAmountBoxParts; a null body ends it early. The size setters
 * store their values and run Layout, which sizes the body, draws the frame, places the edit box
 * over it and repaints the inside. The text and flag methods pass through to the edit box, doing
 * nothing, or answering empty or 0, while there is none.
 */
#include "widgets/GameInputBox.h"

#include <algorithm>

#include "widgets/AmountBoxParts.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr char kFramePicture[] = "InputBoxBkg";
// Both sides together: the edit box is this much smaller than the frame and shares its centre,
// which leaves 2 pixels at each side.
constexpr int32_t kFrameInset = 4;
constexpr int32_t kThinInputHeight = 14;

// The picture as a frame of w x h: corners cw x ch, edges and centre
// stretched from the bands beside them.
void DrawNineSlices(PlaneObject& plane, const PictureInfo& picture, int32_t w, int32_t h) {
    const int32_t pw = picture.srcWidth;
    const int32_t ph = picture.srcHeight;
    if (picture.record == nullptr || pw <= 0 || ph <= 0) {
        return;
    }
    // Taking the smaller of frame and picture keeps the corners from overlapping in a small frame.
    // A picture 30 wide in a frame 100 wide has corners of 10 and its middle 10 stretched to 80;
    // in a frame 12 wide the corners are 4 and the middle 22 shrinks to 4.
    const int32_t cw = std::min(w, pw) / 3;
    const int32_t ch = std::min(h, ph) / 3;
    const int32_t sx[3] = {0, cw, pw - cw};
    const int32_t sw[3] = {cw, pw - 2 * cw, cw};
    const int32_t dx[3] = {0, cw, w - cw};
    const int32_t dw[3] = {cw, w - 2 * cw, cw};
    const int32_t sy[3] = {0, ch, ph - ch};
    const int32_t sh[3] = {ch, ph - 2 * ch, ch};
    const int32_t dy[3] = {0, ch, h - ch};
    const int32_t dh[3] = {ch, h - 2 * ch, ch};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            DrawPicturePiece(plane, picture, sx[col], sy[row], sw[col], sh[row], dx[col], dy[row],
                             dw[col], dh[row]);
        }
    }
}

}  // namespace

int CGameInputBox::OnAdded() {
    const AmountBoxParts parts =
        BuildAmountBoxParts(*this, GetPicture(kFramePicture, 0), kFrameInset, kFrameInset,
                            (GetFlags() & LUMAREX_OBJ_TOP_LAYER) != 0);
    body_ = parts.body;
    if (body_ == nullptr) {
        return 1;
    }
    back_ = parts.back;
    input_ = parts.input;
    FillInside();
    return 1;
}

void CGameInputBox::SetSize(int32_t width, int32_t height) {
    if (width >= 0 && height >= 0) {
        width_ = width;
        height_ = height;
        Layout();
    }
}

void CGameInputBox::SetWidth(int32_t width) {
    if (width >= 0) {
        width_ = width;
        Layout();
    }
}

void CGameInputBox::SetHeight(int32_t height) {
    if (height >= 0) {
        height_ = height;
        Layout();
    }
}

void CGameInputBox::Layout() {
    const PictureInfo picture = GetPicture(kFramePicture, 0);
    // A size of 0 stands for the picture's and is replaced by it here, so a later skin picture of
    // another size changes nothing until 0 is set again.
    if (width_ == 0) {
        width_ = picture.srcWidth;
    }
    if (height_ == 0) {
        height_ = picture.srcHeight;
    }
    if (body_ == nullptr || width_ <= 0 || height_ <= 0) {
        return;
    }
    ResizeBody(*this, *body_, width_, height_);
    body_->Update();
    if (back_ != nullptr) {
        ResizePlane(*back_, width_, height_);
        back_->Clear();
        DrawNineSlices(*back_, picture, width_, height_);
        back_->MoveTo(GetX(), GetY());
        back_->Update();
    }
    if (input_ != nullptr) {
        const bool tall = (input_->GetFlags() & LUMAREX_OBJ_ALPHA_HIT) != 0;
        const int32_t w = std::max(width_ - kFrameInset, 1);
        // The lower limit of 3 keeps the text size, h - 2, at 1 or more. A box 30 high gives a
        // tall edit box 26 and text of 24; otherwise the row is 14 and the text 12.
        const int32_t h = std::max(tall ? height_ - kFrameInset : kThinInputHeight, 3);
        // The text fits the row, the back plane the box.
        input_->SetTextSize(h - 2);
        input_->ResizeBackground(w, h);
        input_->SetSize(w, h);
        input_->Refresh();
        input_->MoveTo(GetX(), GetY());
        input_->Show();
        input_->Update();
    }
    // Comes last because clearing and redrawing the frame above has painted over the earlier fill.
    FillInside();
}

void CGameInputBox::FillInside() {
    if (back_ == nullptr || input_ == nullptr || input_->GetBackPlane() == nullptr) {
        return;
    }
    // Leaves the outer 2 pixels of the frame visible: on a canvas of 100 x 40 it fills x from 2 to
    // 97 and y from 2 to 37.
    FillBack(2, 2, back_->GetCanvasWidth() - 2, back_->GetCanvasHeight() - 2,
             input_->GetBackPlane()->GetFillColour());
}

void CGameInputBox::FillBack(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
    if (back_ == nullptr || colour == kTransparent) {
        return;
    }
    // Never outside the canvas, whatever the caller's corners.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, back_->GetCanvasWidth());
    y1 = std::min(y1, back_->GetCanvasHeight());
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            back_->SetPixel(x, y, colour);
        }
    }
    back_->Update();
}

void CGameInputBox::Focus() {
    if (input_ != nullptr) {
        input_->Focus();
    }
}

void CGameInputBox::Clear() {
    if (input_ != nullptr) {
        input_->Clear();
    }
}

void CGameInputBox::SetText(const std::string& text) {
    if (input_ != nullptr) {
        input_->AppendText(text.c_str());
        input_->Focus();
    }
}

void CGameInputBox::SetAmountText(const std::string& text) {
    // SetText appends, so without this the new amount would be joined to the old one.
    Clear();
    SetText(text);
}

std::string CGameInputBox::GetText() {
    return input_ != nullptr ? input_->Text() : std::string();
}

uint32_t CGameInputBox::GetInputFlags() const {
    return input_ != nullptr ? input_->GetInputFlags() : 0;
}

void CGameInputBox::SetInputFlags(uint32_t flags) {
    if (input_ != nullptr) {
        input_->SetInputFlags(flags);
    }
}

void CGameInputBox::SetMaxLength(int32_t bytes) {
    if (input_ != nullptr) {
        input_->SetMaxLength(bytes);
    }
}

}  // namespace Lumarex
