// The skinned frame of the engine's dialogs: one skin picture whose border
// (title band, edges and corners around a clear hole) is cut into nine
// regions and stretched to any client size, a title line in the top band
// and a client area painted with a content picture or a colour. The body is
// the background plane; the title and client planes ride on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/LumarexGui.h"
#include "engine/PictureInfo.h"
#include "engine/PlaneObject.h"

namespace Lumarex {

// Right and bottom exclusive.
struct DlgRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const DlgRect&) const = default;
};

// The nine regions in this order.
enum : int32_t {
    kDlgTopLeft,
    kDlgTop,
    kDlgTopRight,
    kDlgLeft,
    kDlgCentre,
    kDlgRight,
    kDlgBottomLeft,
    kDlgBottom,
    kDlgBottomRight,
    kDlgRegionCount
};
using DlgRegions = std::array<DlgRect, kDlgRegionCount>;

// The skin's regions in picture coordinates of its frame, found from the
// alpha of the frame's middle column and of the hole's row. A skin without
// a hole on its centre lines splits at its middle row and column with an
// empty centre.
DlgRegions FindSkinRegions(const PictureInfo& skin);
// The dialog's regions for a client size under the skin's borders; `outer`
// takes the whole dialog.
DlgRegions DialogRegions(const DlgRegions& skin, int32_t clientWidth, int32_t clientHeight,
                         DlgRect& outer);

class CQoStandDlg : public CLumarexGui {
public:
    CQoStandDlg() = default;

    virtual void Create(const PictureInfo& skin, const PictureInfo& content, int32_t clientWidth,
                        int32_t clientHeight);
    virtual void CreateColored(const PictureInfo& skin, uint32_t colour, int32_t clientWidth,
                               int32_t clientHeight);
    virtual void SetTitle(const std::string& text);
    // A shown dialog keeps its outer size: the client size follows the new
    // borders.
    virtual void SetSkin(const PictureInfo& skin);
    virtual void SetClientSize(int32_t clientWidth, int32_t clientHeight);
    virtual void Resize(int32_t clientWidth, int32_t clientHeight) {
        SetClientSize(clientWidth, clientHeight);
    }
    virtual void DrawTitle();
    // Sizes and places the planes and paints the skin; nothing before both
    // planes exist.
    virtual void Layout();

    // The client plane, made on first use over the client area.
    PlaneObject* GetExtraPlane();
    // The centre region in dialog coordinates.
    DlgRect GetContentRect() const { return regions_[kDlgCentre]; }
    // Takes `plane` as the client plane; the one before is deleted.
    void SetExtraPlane(PlaneObject* plane);

    const std::string& GetTitle() const { return title_; }
    PlaneObject* GetTitlePlane() { return titlePlane_; }
    PlaneObject* GetBackgroundPlane() { return background_; }
    const DlgRect& GetOuterRect() const { return outer_; }
    const DlgRegions& GetSkinRegions() const { return skinRegions_; }
    const DlgRegions& GetDialogRegions() const { return regions_; }

private:
    void Build(int32_t clientWidth, int32_t clientHeight);
    // Puts a part over the dialog rectangle `r` at the given height above
    // the background.
    void PlaceOver(PlaneObject& plane, const DlgRect& r);
    void AttachClientPlane();

    std::string title_;
    PictureInfo skin_;
    PictureInfo content_;
    uint32_t contentColour_ = 0xFF00FF;
    PlaneObject* titlePlane_ = nullptr;
    PlaneObject* background_ = nullptr;
    PlaneObject* client_ = nullptr;
    DlgRect skinFrame_;
    DlgRegions skinRegions_{};
    DlgRect outer_;
    DlgRegions regions_{};
};

}  // namespace Lumarex
