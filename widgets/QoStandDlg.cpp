/*
 * Cuts a skin picture into nine regions around the clear hole in its alpha and paints a dialog
 * from them. The build, a new skin and a new client size go through the same pass: skin borders
 * plus client size give the dialog's regions, then Layout resizes the body, fits the title and
 * client planes and repaints. Until the planes exist only the regions are computed, so the build
 * can set skin and size first. The client plane is made on request or handed in, and it shares the
 * depth and links of the other parts.
 */
#include "widgets/QoStandDlg.h"

#include <algorithm>

#include "engine/MavPic.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr double kPartAbove = 0.01;
constexpr int32_t kTitleFont = 14;

bool Clear(const CMavPic& pic, int32_t x, int32_t y) {
    return pic.GetAlphaAt(x, y) == 0;
}

}  // namespace

// One column and one row decide the cuts. In a 100 by 80 frame at 0,0 with a title band of 30, a
// foot of 10 and sides of 8, column 50 meets the hole at row 30; walking on from there gives 8 and
// 92 across, 30 and 70 down, so the centre is {8, 30, 92, 70}.
DlgRegions FindSkinRegions(const PictureInfo& skin) {
    const int32_t x0 = skin.srcX, y0 = skin.srcY;
    const int32_t x1 = x0 + skin.srcWidth, y1 = y0 + skin.srcHeight;
    CMavPic pic;
    pic.SetInfo(skin);
    const int32_t cx = x0 + skin.srcWidth / 2;
    int32_t ys = y0;
    // Clear rows above the band, and below the foot in the next loop, are only margin; left in,
    // they would pass for the hole.
    while (ys < y1 && Clear(pic, cx, ys)) {
        ++ys;
    }
    int32_t ye = y1;
    while (ye > ys && Clear(pic, cx, ye - 1)) {
        --ye;
    }
    int32_t hy = ys;
    while (hy < ye && !Clear(pic, cx, hy)) {
        ++hy;
    }
    // No hole in the column: start from the middle row instead. With opaque pixels around that
    // point the four walks stop at once.
    if (hy >= ye) {
        hy = y0 + skin.srcHeight / 2;
    }
    // L and T are inclusive, R and B exclusive, so equal pairs mean an empty centre. A skin
    // without a record keeps them equal.
    int32_t L = cx, R = cx, T = hy, B = hy;
    if (skin.record != nullptr && skin.srcWidth > 0 && skin.srcHeight > 0) {
        while (L > x0 && Clear(pic, L - 1, hy)) {
            --L;
        }
        while (R < x1 && Clear(pic, R, hy)) {
            ++R;
        }
        while (T > y0 && Clear(pic, cx, T - 1)) {
            --T;
        }
        while (B < y1 && Clear(pic, cx, B)) {
            ++B;
        }
    }
    const int32_t xs[4] = {x0, L, R, x1};
    const int32_t yv[4] = {y0, T, B, y1};
    DlgRegions regions{};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            regions[size_t(row * 3 + column)] = {xs[column], yv[row], xs[column + 1], yv[row + 1]};
        }
    }
    return regions;
}

// The borders keep their skin size and only the client varies. Sides of 8, a band of 30 and a foot
// of 10 around a client of 200 by 100 give an outer size of 216 by 140 and the centre {8, 30, 208,
// 130}.
DlgRegions DialogRegions(const DlgRegions& skin, int32_t cw, int32_t ch, DlgRect& outer) {
    const int32_t lb = skin[kDlgTopLeft].Width(), rb = skin[kDlgTopRight].Width();
    const int32_t tb = skin[kDlgTopLeft].Height(), bb = skin[kDlgBottomLeft].Height();
    outer = {0, 0, lb + cw + rb, tb + ch + bb};
    const int32_t xs[4] = {0, lb, lb + cw, outer.right};
    const int32_t ys[4] = {0, tb, tb + ch, outer.bottom};
    DlgRegions regions{};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            regions[size_t(row * 3 + column)] = {xs[column], ys[row], xs[column + 1], ys[row + 1]};
        }
    }
    return regions;
}

void CQoStandDlg::Create(const PictureInfo& skin, const PictureInfo& content, int32_t clientWidth,
                         int32_t clientHeight) {
    content_ = content;
    skin_ = skin;
    Build(clientWidth, clientHeight);
}

void CQoStandDlg::CreateColored(const PictureInfo& skin, uint32_t colour, int32_t clientWidth,
                                int32_t clientHeight) {
    // Layout prefers a content picture to the colour, so an earlier picture has to go.
    content_ = PictureInfo();
    contentColour_ = colour;
    skin_ = skin;
    Build(clientWidth, clientHeight);
}

void CQoStandDlg::Build(int32_t clientWidth, int32_t clientHeight) {
    // On a first build there are no planes yet, so these two calls only fill the regions and the
    // outer size. The plane sizes below are provisional until Layout.
    SetSkin(skin_);
    SetClientSize(clientWidth, clientHeight);
    background_ = CreatePlane(100, 100, kTransparent);
    titlePlane_ = CreatePlane(1, 1, kTransparent);
    if (background_ == nullptr || titlePlane_ == nullptr) {
        return;
    }
    background_->MakeTopLayer();
    titlePlane_->MakeTopLayer();
    // Light lettering on the skin's dark title band.
    titlePlane_->SetTextColour(0xFFFFFF, 1.0);
    SetBody(background_, LUMAREX_LINK_FULL_FOLLOW);
    Layout();
    PlaceZ(*titlePlane_, background_->GetZ() + kPartAbove);
    // The dialog sizes each part itself, so no part follows its scale.
    background_->AddChild(titlePlane_, kLinkPart);
    Update();
}

// A title set before the build is only stored; Layout draws it once the plane exists.
void CQoStandDlg::SetTitle(const std::string& text) {
    title_ = text;
    DrawTitle();
}

void CQoStandDlg::DrawTitle() {
    if (titlePlane_ == nullptr) {
        return;
    }
    titlePlane_->Clear();
    titlePlane_->SetFont(kTitleFont, 400, kDefaultFace);
    titlePlane_->DrawText(7, 5, title_);
    titlePlane_->Update();
}

void CQoStandDlg::SetSkin(const PictureInfo& skin) {
    skin_ = skin;
    skinFrame_ = {skin.srcX, skin.srcY, skin.srcX + skin.srcWidth, skin.srcY + skin.srcHeight};
    skinRegions_ = FindSkinRegions(skin);
    if (background_ == nullptr) {
        return;
    }
    // The client gets what the new borders leave of the old outer size: 216 by 140 with sides of
    // 10, a band of 40 and a foot of 20 leaves 196 by 80. Borders larger than the dialog leave 0,
    // and the dialog then grows to hold them.
    const int32_t lb = skinRegions_[kDlgTopLeft].Width(), rb = skinRegions_[kDlgTopRight].Width();
    const int32_t tb = skinRegions_[kDlgTopLeft].Height();
    const int32_t bb = skinRegions_[kDlgBottomLeft].Height();
    SetClientSize(std::max(0, outer_.Width() - lb - rb), std::max(0, outer_.Height() - tb - bb));
}

void CQoStandDlg::SetClientSize(int32_t clientWidth, int32_t clientHeight) {
    regions_ =
        DialogRegions(skinRegions_, std::max(0, clientWidth), std::max(0, clientHeight), outer_);
    Layout();
}

// Needs background_. MoveTo is given the centre, and dividing by 2.0 keeps the half pixel of an
// odd size. An empty region still gets a plane of one pixel.
void CQoStandDlg::PlaceOver(PlaneObject& plane, const DlgRect& r) {
    ResizePlane(plane, std::max(1, r.Width()), std::max(1, r.Height()));
    plane.MoveTo(background_->GetLeft() + r.left + r.Width() / 2.0,
                 background_->GetTop() + r.top + r.Height() / 2.0);
}

void CQoStandDlg::Layout() {
    if (background_ == nullptr || titlePlane_ == nullptr) {
        return;
    }
    // The body comes first, because the parts are placed from its left and top edges.
    ResizeBody(*this, *background_, std::max(1, outer_.Width()), std::max(1, outer_.Height()));
    PlaceOver(*titlePlane_, regions_[kDlgTop]);
    if (client_ != nullptr) {
        PlaceOver(*client_, regions_[kDlgCentre]);
    }
    DrawTitle();
    background_->Clear();
    for (int32_t i = 0; i < kDlgRegionCount; ++i) {
        const DlgRect& from = skinRegions_[size_t(i)];
        const DlgRect& to = regions_[size_t(i)];
        // The centre is painted from the content further down. Empty regions are passed over, such
        // as the sides of a skin without side borders.
        if (i == kDlgCentre || from.Width() <= 0 || from.Height() <= 0 || to.Width() <= 0 ||
            to.Height() <= 0) {
            continue;
        }
        PictureInfo piece = skin_;
        piece.srcX = from.left;
        piece.srcY = from.top;
        piece.srcWidth = from.Width();
        piece.srcHeight = from.Height();
        background_->DrawPicture(piece, to.left, to.top, to.Width(), to.Height(), 0, 1.0);
    }
    const DlgRect& centre = regions_[kDlgCentre];
    if (centre.Width() > 0 && centre.Height() > 0) {
        if (content_.record != nullptr) {
            background_->DrawPicture(content_, centre.left, centre.top, centre.Width(),
                                     centre.Height(), 0, 1.0);
        } else {
            // The fill colour is borrowed for this rectangle and then put back, so the plane's own
            // setting survives the repaint.
            const uint32_t fill = background_->GetFillColour();
            background_->SetFillColour(contentColour_);
            background_->FillRect(centre.left, centre.top, centre.right, centre.bottom);
            background_->SetFillColour(fill);
        }
    }
    background_->Update();
    titlePlane_->Update();
    if (client_ != nullptr) {
        client_->Update();
    }
}

// Needs both client_ and background_. The plane may be made long after the dialog was shown or
// hidden, so it takes over that state here.
void CQoStandDlg::AttachClientPlane() {
    client_->MakeTopLayer();
    PlaceOver(*client_, regions_[kDlgCentre]);
    PlaceZ(*client_, background_->GetZ() + kPartAbove);
    if (background_->IsVisible()) {
        client_->Show();
    } else {
        client_->Hide();
    }
    client_->Update();
    background_->AddChild(client_, kLinkPart);
}

// A failed creation leaves client_ null, so the next call tries again.
PlaneObject* CQoStandDlg::GetExtraPlane() {
    if (client_ == nullptr && background_ != nullptr) {
        const DlgRect& centre = regions_[kDlgCentre];
        client_ =
            CreatePlane(std::max(1, centre.Width()), std::max(1, centre.Height()), kTransparent);
        if (client_ != nullptr) {
            AttachClientPlane();
        }
    }
    return client_;
}

void CQoStandDlg::SetExtraPlane(PlaneObject* plane) {
    // Before the build the plane is not taken, so Create has to come first. Passing the current
    // plane again must stop here, or it would be deleted and then used.
    if (background_ == nullptr || plane == client_) {
        return;
    }
    if (client_ != nullptr) {
        DeleteObject(client_, false);
    }
    // Null just removes the old plane, and GetExtraPlane can then make a new one. A plane taken
    // here is fitted to the centre region by the next Layout.
    client_ = plane;
    if (client_ != nullptr) {
        // It keeps its own size and place; only its depth and links change.
        client_->MakeTopLayer();
        PlaceZ(*client_, background_->GetZ() + kPartAbove);
        if (background_->IsVisible()) {
            client_->Show();
        } else {
            client_->Hide();
        }
        client_->Update();
        background_->AddChild(client_, kLinkPart);
    }
}

}  // namespace Lumarex
