/*
 * Shows chat faces as a paged grid, previews the one under the pointer and reports the one
 * clicked. Create builds the grid plane, highlight and paging buttons, and routes their events to
 * OnEvent, which turns pointer positions into grid coordinates. FaceAt then maps a point to an
 * index into the face list using the current page, for both hovering and picking. Redraw recounts
 * the pages and repaints, so it is needed after faces are added or the page changes. The preview
 * objects are made on the first hover and reused afterwards.
 */
#include "widgets/QoChatFace.h"

#include <algorithm>

#include "widgets/QoStandButton.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

constexpr uint32_t kGridKey = 0xFFFFFF;
constexpr uint32_t kLineColour = 0xE1E1E1;
constexpr uint32_t kHighlightColour = 0xFF0000;
// The 48-pixel picture shares its centre with the 64-pixel plane, which leaves 8 pixels around it.
constexpr int32_t kPreviewSize = 64;
constexpr int32_t kPreviewPicture = 48;

}  // namespace

// The far edges count as inside and are clamped to the last cell: with pitch 30 and 5 columns, x =
// 150 gives 150 / 30 = 5, clamped to column 4. Points outside return the default cell, which
// FaceAt recognises by a negative column.
FaceCell FaceCellAt(int32_t x, int32_t y, int32_t pitch, int32_t columns, int32_t rows) {
    if (pitch < 1 || x < 0 || y < 0 || x > columns * pitch || y > rows * pitch) {
        return {};
    }
    return {std::min(x / pitch, columns - 1), std::min(y / pitch, rows - 1)};
}

void CQoChatFace::Create(int32_t columns, int32_t rows, int32_t faceSize, int32_t margin) {
    if (columns == 0 || rows == 0) {
        return;
    }
    columns_ = columns;
    rows_ = rows;
    faceSize_ = faceSize;
    margin_ = margin;
    const int32_t pitch = Pitch();
    grid_ = CreatePlane(columns * pitch, rows * pitch, kGridKey);
    highlight_ = CreatePlane(pitch, pitch, kTransparent);
    if (grid_ == nullptr || highlight_ == nullptr) {
        return;
    }
    grid_->SetKeyColour(kGridKey);
    highlight_->DrawBorder(kHighlightColour, 1);
    // Depths are stacked from the grid: buttons at +0.2, preview plane at +0.25 and its picture at
    // +0.3. Hovering raises the highlight to +0.1, still below the buttons.
    highlight_->SetZ(grid_->GetZ() + 0.001);
    grid_->AddChild(highlight_, kLinkPart);
    const uint32_t id = GetId();
    // Each button sends its click to this object's id, so paging arrives in OnEvent. A button that
    // could not be attached is deleted here and stays null, which Redraw checks for.
    auto button = [&](const char* picture, uint32_t code) {
        auto* b = new CQoStandButton();
        AddObject(b);
        if (!b->IsAttached()) {
            delete b;
            return static_cast<CQoStandButton*>(nullptr);
        }
        GameEvent click = MakeGameEvent(id, code);
        b->Create(GetPicture(picture), &click, 0, 0);
        PlaceZ(*b, grid_->GetZ() + 0.2);
        grid_->AddChild(b, kLinkPart);
        return b;
    };
    back_ = button("qof向前翻页", kFacePageBack);
    forward_ = button("qof向后翻页", kFacePageForward);
    SetBody(grid_, LUMAREX_LINK_FULL_FOLLOW);
    MakeTopLayer();
    grid_->EnableInput(true);
    for (uint32_t code :
         {LUMAREX_EVENT_MOUSE_MOVE, LUMAREX_EVENT_MOUSE_ENTER, LUMAREX_EVENT_MOUSE_LEAVE,
          LUMAREX_EVENT_LBUTTON_DOWN, LUMAREX_EVENT_RBUTTON_DOWN}) {
        // Forwards the grid's input to this object under the same event code.
        grid_->RegisterEvent(code, id, code);
    }
    CountPages();
    if (pageCount_ == 0) {
        Hide();
    }
}

// Only stores the entry; it becomes visible at the next Redraw.
void CQoChatFace::AddFace(const std::string& code, const std::string& text, int32_t value) {
    faces_.push_back({code, text, value});
}

// A grid with no room for faces has zero pages, which makes Create hide the picker.
void CQoChatFace::CountPages() {
    const int32_t perPage = PerPage();
    pageCount_ = perPage >= 1 ? int32_t(faces_.size()) / perPage + 1 : 0;
}

void CQoChatFace::Redraw() {
    if (grid_ == nullptr) {
        return;
    }
    const int32_t pitch = Pitch();
    grid_->Clear();
    grid_->SetTextColour(kLineColour, 1.0);
    for (int32_t c = 1; c < columns_; ++c) {
        grid_->DrawLine(c * pitch, 0, c * pitch, rows_ * pitch);
    }
    for (int32_t r = 1; r < rows_; ++r) {
        grid_->DrawLine(0, r * pitch, columns_ * pitch, r * pitch);
    }
    CountPages();
    const int32_t perPage = PerPage();
    for (int32_t cell = 0; cell < columns_ * rows_; ++cell) {
        const int32_t cx = (cell % columns_) * pitch;
        const int32_t cy = (cell / columns_) * pitch;
        if (cell < perPage) {
            // Cells run row by row. With 18 faces per page, cell 2 of page 1 is face 1 * 18 + 2 =
            // 20; cells past the end of the list stay blank.
            const int32_t index = page_ * perPage + cell;
            if (index < int32_t(faces_.size())) {
                const std::string still = "qofs" + faces_[size_t(index)].code;
                grid_->DrawPicture(GetPicture(still.c_str()), cx + margin_, cy + margin_, faceSize_,
                                   faceSize_, 0.0, 1.0);
            }
            continue;
        }
        // The first cell after the faces holds the back button, and a later one the forward
        // button.
        CQoStandButton* button = cell == perPage ? back_ : forward_;
        if (button == nullptr) {
            continue;
        }
        // Grid coordinates to the world: the grid's top-left corner.
        button->MoveTo(grid_->GetLeft() + cx + pitch / 2.0, grid_->GetTop() + cy + pitch / 2.0);
        button->Enable(button == back_ ? page_ != 0 : page_ != pageCount_ - 1);
        button->Update();
    }
    // Drawn last so that the pictures cannot cover the frame.
    grid_->DrawBorder(0, 1);
    grid_->Update();
}

// Changing the grid changes how many faces fit on a page, so the old page number would start at a
// different face; paging restarts at 0. A grid of fewer than three cells is hidden instead of
// drawn.
void CQoChatFace::SetGrid(int32_t columns, int32_t rows) {
    if (grid_ == nullptr) {
        return;
    }
    columns_ = columns;
    rows_ = rows;
    ResizeBody(*this, *grid_, std::max(columns * Pitch(), 1), std::max(rows * Pitch(), 1));
    CountPages();
    if (columns * rows < 3) {
        pageCount_ = 0;
        Hide();
        return;
    }
    page_ = 0;
    Redraw();
}

// Returns -1 outside the grid, on a paging cell or on a blank cell, but still fills in the cell.
// With pitch 30, 5 columns and 18 faces per page, point (65, 40) is column 2, row 1, so place 7;
// on page 1 that is face 25, if the list is that long.
int32_t CQoChatFace::FaceAt(int32_t x, int32_t y, FaceCell* cell) {
    const FaceCell c = FaceCellAt(x, y, Pitch(), columns_, rows_);
    if (cell != nullptr) {
        *cell = c;
    }
    if (c.column < 0) {
        return -1;
    }
    const int32_t inPage = c.row * columns_ + c.column;
    if (inPage >= PerPage()) {
        return -1;  // a paging button's cell
    }
    const int32_t index = page_ * PerPage() + inPage;
    return index < int32_t(faces_.size()) ? index : -1;
}

// Leaves hovered_ alone, so callers must reset it themselves, or OnHover will ignore the same face
// next time.
void CQoChatFace::HidePreview() {
    if (highlight_ != nullptr) {
        highlight_->Hide();
        highlight_->Update();
    }
    if (preview_ != nullptr) {
        StopObjectEvents(preview_->GetId());
    }
    if (previewPlane_ != nullptr) {
        previewPlane_->Hide();
        previewPlane_->Update();
    }
    if (preview_ != nullptr) {
        preview_->Hide();
        preview_->Update();
    }
}

void CQoChatFace::OnHover(int32_t x, int32_t y) {
    FaceCell cell;
    const int32_t index = FaceAt(x, y, &cell);
    // Pointer moves within one face end here; otherwise each would rebuild the preview and restart
    // its animation.
    if (index == hovered_) {
        return;
    }
    hovered_ = index;
    if (index < 0 || grid_ == nullptr) {
        HidePreview();
        return;
    }
    const int32_t pitch = Pitch();
    const double z = grid_->GetZ();
    highlight_->MoveTo(grid_->GetLeft() + pitch * cell.column + pitch / 2.0,
                       grid_->GetTop() + pitch * cell.row + pitch / 2.0);
    highlight_->SetZ(z + 0.1);
    highlight_->Show();
    highlight_->Update();
    const ChatFaceEntry& face = faces_[size_t(index)];
    const PictureInfo animated = GetPicture(("qof" + face.code).c_str());
    if (previewPlane_ == nullptr) {
        previewPlane_ = CreatePlane(kPreviewSize, kPreviewSize, 0xFFFFFF);
        if (previewPlane_ != nullptr) {
            previewPlane_->SetKeyColour(0xFFFFFF);
            previewPlane_->SetZ(z + 0.25);
            previewPlane_->MakeTopLayer();
        }
        preview_ = CreateBITObject(animated);
        if (preview_ != nullptr) {
            preview_->SetZ(z + 0.3);
            preview_->MakeTopLayer();
        }
    } else if (preview_ != nullptr) {
        preview_->SetPicture(animated, true);
    }
    if (previewPlane_ == nullptr || preview_ == nullptr) {
        return;
    }
    preview_->ScaleTo(kPreviewPicture, kPreviewPicture);
    previewPlane_->Clear();
    previewPlane_->SetTextColour(0xFF0000, 1.0);
    previewPlane_->SetFont(12, 400, kDefaultFace);
    previewPlane_->DrawText(2, 2, face.text);
    previewPlane_->DrawBorder(0, 1);
    // One pitch inside the corner away from the pointer.
    double px = grid_->GetLeft() + pitch, py = grid_->GetTop() + pitch;
    // In grids wider than two columns the preview goes right for columns 0 to 2 and left
    // otherwise. With left edge 100, pitch 30 and 5 columns, that is x = 220 or 130. Narrower
    // grids have no room sideways, so it moves between top and bottom by row.
    if (columns_ > 2) {
        if (cell.column < 3) {
            px = grid_->GetRight() - pitch;
        }
    } else if (cell.row <= 1) {
        py = grid_->GetBottom() - pitch;
    }
    previewPlane_->MoveTo(px, py);
    preview_->MoveTo(px, py);
    previewPlane_->Show();
    preview_->Show();
    previewPlane_->Update();
    preview_->Update();
    StopObjectEvents(preview_->GetId());
    // A picture without a record counts as one frame, and single frames are not animated.
    const int32_t frames = animated.record != nullptr ? animated.record->frameCount : 1;
    if (frames > 1) {
        AnimPlayFrames(preview_, 1, frames, 0, 100, nullptr);
    }
}

// Clicks on blank or paging cells leave the picker open. Without a set target the event goes to
// the object named "SubSystem"; if that is absent too, nothing is sent but the picker still
// closes.
void CQoChatFace::Pick(int32_t x, int32_t y, uint32_t code) {
    const int32_t index = FaceAt(x, y, nullptr);
    if (index < 0) {
        return;
    }
    picked_ = index;
    uint32_t target = pickTarget_;
    if (target == 0) {
        PObject* area = FindObjectByName("SubSystem");
        target = area != nullptr ? area->GetId() : 0;
    }
    // The receiver gets pointers to the face's text and to picked_, and must copy what it keeps: a
    // later AddFace may move the stored text.
    if (target != 0) {
        // Delivered at once: the text lives in the picker.
        SendEvent(MakeGameEvent(target, code, uintptr_t(faces_[size_t(index)].text.c_str()),
                                uintptr_t(&picked_)));
    }
    HidePreview();
    Hide();
    Update();
}

void CQoChatFace::OpenAt(double x, double y) {
    Show();
    MoveTo(x, y);
    // Comes after MoveTo because the paging buttons are placed from the grid's current corner.
    Redraw();
    Update();
}

void CQoChatFace::OnPick(int32_t x, int32_t y) {
    Pick(x, y, kFacePickedLeft);
}

void CQoChatFace::OnRightPick(int32_t x, int32_t y) {
    Pick(x, y, kFacePickedRight);
}

void CQoChatFace::Hide() {
    if (preview_ != nullptr) {
        StopObjectEvents(preview_->GetId());
    }
    HidePreview();
    // Lets the preview appear again when the picker reopens with the pointer over the same face.
    hovered_ = -1;
    CLumarexGui::Hide();
}

int CQoChatFace::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    double x = 0, y = 0;
    // Without a usable pointer position or a grid, the move and click cases do nothing; leaving
    // the grid needs no position.
    const bool pointer =
        IsInputEventCode(event->code) && EventPointer(*this, *event, x, y) && grid_ != nullptr;
    const int32_t gx = pointer ? int32_t(x - grid_->GetLeft()) : -1;
    const int32_t gy = pointer ? int32_t(y - grid_->GetTop()) : -1;
    switch (event->code) {
        case LUMAREX_EVENT_MOUSE_LEAVE:
            hovered_ = -1;
            HidePreview();
            return 1;
        case LUMAREX_EVENT_MOUSE_MOVE:
            if (pointer) {
                OnHover(gx, gy);
            }
            return 1;
        case LUMAREX_EVENT_LBUTTON_DOWN:
            if (pointer) {
                OnPick(gx, gy);
            }
            return 1;
        case LUMAREX_EVENT_RBUTTON_DOWN:
            if (pointer) {
                OnRightPick(gx, gy);
            }
            return 1;
        case kFacePageBack:
            page_ = std::max(page_ - 1, 0);
            Redraw();
            return 1;
        case kFacePageForward:
            // The inner max keeps the page at 0 when there are no pages.
            page_ = std::min(page_ + 1, std::max(pageCount_ - 1, 0));
            Redraw();
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex
