// The grid of the system bars' buttons: a list window whose drag copy is
// the window's own size and whose cells stand 2 pixels apart (the box puts
// twice the item spacing between inline objects), and its cells, each the
// button picture at its own size, lit with a white veil over the picture and
// a 2-pixel border of 0x0061FF.
#pragma once

#include "widgets/LumarexWindow.h"

namespace Lumarex {

inline constexpr uint32_t kGridHighlightColour = 0x0061FF;

class CGridWidget : public CLumarexWindow {
public:
    void CreateWindow(int32_t width, int32_t height, bool horizontal) override;

protected:
    void CreateDragPlane(int32_t width, int32_t height) override;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
};

class CGridElement : public CLumarexTarget {
public:
    // The cell is the picture at its own size; no label.
    void CreateElement(const PictureInfo& picture, bool animate);

protected:
    void DrawHighlight() override;
    void PlacePicture() override;
};

}  // namespace Lumarex
