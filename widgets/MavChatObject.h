// An object that stands in a rich-text box's line like a character: a
// picture, a looping animation or a four-frame picture button (normal,
// hover, pressed, disabled) whose click sends its command to a target.
// Copied text shows its caption in its place.
#pragma once

#include <cstdint>
#include <string>

#include "engine/BITObject.h"
#include "engine/LumarexGui.h"

namespace Lumarex {

class CMavChatObject : public CLumarexGui {
public:
    CMavChatObject() = default;

    int OnEvent(GameEvent* event) override;

    // The body: the picture scaled to width x height (0: the picture's
    // own); answers the object's id, 0 without a picture.
    virtual uint32_t CreatePicture(const PictureInfo& picture, int32_t width, int32_t height);
    // Frame 0 of the named picture, its frames played in a loop.
    virtual uint32_t CreateAnimation(const std::string& name, int32_t width, int32_t height);
    // Frame 0 of the named picture; its pointer events reach the object,
    // and a click posts {target, 80000007, command} with the object's id.
    virtual uint32_t CreateButton(const std::string& name, uint32_t target, int32_t width,
                                  int32_t height);
    virtual void OnOtherEvent(int32_t /*width*/, int32_t /*height*/) {}
    virtual void SetCommand(const std::string& text) { command_ = text; }
    virtual void ShowItem();
    virtual void HideItem();
    virtual void SetClip(const RasterRect& rect);
    virtual void SetCaption(const std::string& text) { caption_ = text; }
    virtual const std::string& GetCaption() const { return caption_; }
    virtual uint32_t GetBodyId();
    virtual int32_t GetPixelWidth() { return int32_t(GetWidth()); }
    virtual int32_t GetPixelHeight() { return int32_t(GetHeight()); }
    virtual void OnLayout() {}

    const std::string& GetCommand() const { return command_; }
    uint32_t GetCommandTarget() const { return target_; }
    BITObject* GetPictureBody() { return body_; }

private:
    uint32_t MakeBody(const PictureInfo& picture, int32_t width, int32_t height);
    void SetBodyFrame(int32_t frame);

    std::string caption_ = "[未知物体]";
    std::string command_;
    uint32_t target_ = 0;
    BITObject* body_ = nullptr;
};

}  // namespace Lumarex
