// The invisible object behind one link of a rich-text box: the link text
// it sends when clicked and the picture it shows while the pointer is over
// the link.
#pragma once

#include <cstdint>
#include <string>

#include "engine/BITObject.h"
#include "engine/LumarexGui.h"

namespace Lumarex {

class CMavHighCharacter : public CLumarexGui {
public:
    CMavHighCharacter() = default;
    ~CMavHighCharacter() override;

    // `hoverPicture` empty: no picture.
    virtual void Create(const std::string& link, const std::string& hoverPicture, uint32_t target);
    // Posts {target, 80000007, link text, own id} when there is a link.
    virtual void OnClick(double x, double y);
    // Fades the hover picture in over the centre of the box's text plane.
    virtual void OnHover(double x, double y);
    virtual void OnLeave(double x, double y);
    virtual void ShowHandCursor();

    const std::string& GetLink() const { return link_; }
    uint32_t GetTarget() const { return target_; }
    BITObject* GetHoverPicture() { return hover_; }

private:
    std::string link_;
    BITObject* hover_ = nullptr;
    uint32_t target_ = 0;
};

}  // namespace Lumarex
