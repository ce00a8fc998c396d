// The pop-up grid of chat faces the face button opens: the still pictures
// page by page, the animated face under the pointer previewed with its
// text, and the chosen face's text handed to the system area (a left click
// sends it or inserts it into typed text, a right click inserts it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/BITObject.h"
#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"

namespace Lumarex {

class CQoStandButton;

enum : uint32_t {
    kFacePageBack = 19840384,
    kFacePageForward = 19840385,
    // To the system area: data the face text, param the address of the index.
    kFacePickedLeft = 80000073,
    kFacePickedRight = 80000074,
};

struct ChatFaceEntry {
    std::string code;
    std::string text;  // "#" + code: what is sent or inserted
    int32_t value = 0;
};

// The cell of a point of the grid: its column and row, clamped to the grid
// (a point on the right or bottom edge is the last cell, never the next
// row's first), -1 outside.
struct FaceCell {
    int32_t column = -1;
    int32_t row = -1;
};
FaceCell FaceCellAt(int32_t x, int32_t y, int32_t pitch, int32_t columns, int32_t rows);

class CQoChatFace : public CLumarexGui {
public:
    CQoChatFace() = default;

    int OnEvent(GameEvent* event) override;
    void Hide() override;

    virtual void Create(int32_t columns, int32_t rows, int32_t faceSize, int32_t margin);
    virtual void AddFace(const std::string& code, const std::string& text, int32_t value);
    virtual void Redraw();
    virtual void SetGrid(int32_t columns, int32_t rows);
    virtual void OnHover(int32_t x, int32_t y);
    virtual void OnPick(int32_t x, int32_t y);
    virtual void OnRightPick(int32_t x, int32_t y);

    // Shown, centred at (x, y) and drawn from its current page.
    void OpenAt(double x, double y);
    // Where picks go: events kFacePickedLeft and kFacePickedRight with the
    // face text ("#" + code) as data, valid while the event is handled.
    // 0, the default, is the object named "SubSystem".
    void SetPickTarget(uint32_t objectId) { pickTarget_ = objectId; }

    int32_t Pitch() const { return faceSize_ + 2 * margin_; }
    int32_t PerPage() const { return columns_ * rows_ - 2; }
    int32_t GetPage() const { return page_; }
    int32_t GetPageCount() const { return pageCount_; }
    int32_t GetHovered() const { return hovered_; }
    const std::vector<ChatFaceEntry>& Faces() const { return faces_; }
    CQoStandButton* GetBackButton() { return back_; }
    CQoStandButton* GetForwardButton() { return forward_; }
    PlaneObject* GetGrid() { return grid_; }
    PlaneObject* GetHighlight() { return highlight_; }
    PlaneObject* GetPreviewPlane() { return previewPlane_; }

private:
    // The face index under a grid point, -1 for no face cell with a face.
    int32_t FaceAt(int32_t x, int32_t y, FaceCell* cell);
    void Pick(int32_t x, int32_t y, uint32_t code);
    void CountPages();
    void HidePreview();

    PlaneObject* grid_ = nullptr;
    PlaneObject* highlight_ = nullptr;
    BITObject* preview_ = nullptr;
    PlaneObject* previewPlane_ = nullptr;
    CQoStandButton* back_ = nullptr;
    CQoStandButton* forward_ = nullptr;
    int32_t page_ = 0;
    int32_t pageCount_ = 0;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    int32_t hovered_ = -1;
    int32_t faceSize_ = 32;
    int32_t margin_ = 0;
    int32_t picked_ = -1;  // what the pick event's param points to
    uint32_t pickTarget_ = 0;
    std::vector<ChatFaceEntry> faces_;
};

}  // namespace Lumarex
