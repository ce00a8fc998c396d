// A cell of a list window (LumarexWindow.h): an inline object of the
// rich-text box that shows a picture fitted into a square, a label below it
// (or beside it in a wide cell) and an optional number, and lights up while
// the pointer is over it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "widgets/MavChatObject.h"

namespace Lumarex {

class BITObject;
class PlaneObject;

inline constexpr uint32_t kTargetHighlighted = 0x1;
inline constexpr uint32_t kTargetTransparent = 0xFF00FF;

class CLumarexTarget : public CMavChatObject {
public:
    CLumarexTarget();
    ~CLumarexTarget() override;

    int OnEvent(GameEvent* event) override;

    virtual void Create(const PictureInfo& picture, const std::string& label, bool animate,
                        int32_t lines);
    virtual void CreateWide(const PictureInfo& picture, const std::string& label,
                            int32_t labelChars, bool animate);
    // The side of the picture square: engine property 7, 40 without it.
    virtual int32_t GetCellSize();
    virtual void SetPicture(const PictureInfo& picture);
    virtual void SetName(const std::string& text);
    virtual void SetState(uint32_t state);
    virtual void SetCount(int32_t count);
    virtual void DrawCount();
    virtual void DrawDragImage(PlaneObject* plane);
    virtual void SetLabel(const std::string& text, uint32_t textColour, uint32_t backColour);

    uint32_t GetState() const { return state_; }
    int32_t GetCount() const { return count_; }
    const std::string& GetLabelText() const { return labelText_; }
    bool IsWide() const { return wide_; }
    PlaneObject* GetCell() const { return cell_; }
    PlaneObject* GetLabelPlane() const { return label_; }
    BITObject* GetPictureObject() const { return picture_; }
    // A block the target keeps for its owner and frees with itself.
    void SetData(std::unique_ptr<uint8_t[]> data) { data_ = std::move(data); }
    uint8_t* GetData() const { return data_.get(); }

protected:
    // The highlighted look: a border of this colour and width.
    virtual void DrawHighlight();
    // The picture fitted into the square and placed by the wide flag.
    virtual void PlacePicture();
    // The parts of a new cell: the picture (its frames looping with
    // `animate`), the label plane placed by the wide flag, then the cell
    // made the top-layer body.
    void AddPicture(const PictureInfo& picture, bool animate);
    void AddLabel(const std::string& text, int32_t width, int32_t height);
    void FinishCell();
    int32_t LabelFontSize();

    std::unique_ptr<uint8_t[]> data_;
    uint32_t state_ = 0;
    int32_t count_ = -1;
    BITObject* picture_ = nullptr;
    PlaneObject* label_ = nullptr;
    PlaneObject* cell_ = nullptr;
    std::string labelText_;
    bool wide_ = false;
};

}  // namespace Lumarex
