// The picture button of every skinned screen: one picture of four frames
// (0 normal, 1 hover, 2 pressed, 3 disabled) as its body, a click event sent
// on release over it (or on press, or by Enter), sounds by state, a lock
// that keeps it pressed and an optional caption plane above it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/BITObject.h"
#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"

namespace Lumarex {

// Flags of the picture button.
enum : uint32_t {
    QOBUTTON_LOCKED = 0x1,         // shown pressed; enter and leave change nothing
    QOBUTTON_CLICK_ON_DOWN = 0x2,  // the click goes out on press, not on release
    QOBUTTON_ENTER_KEY = 0x4,      // focusable; Enter clicks it
};

// Sound slots: played on leave, on enter and on press (3 is kept unplayed).
enum : int32_t { kSoundLeave = 0, kSoundEnter = 1, kSoundPress = 2, kSoundSlots = 4 };

inline constexpr int32_t kTypeStandButton = 8;

class CQoStandButton : public CLumarexGui {
public:
    CQoStandButton() = default;

    int GetType() override { return kTypeStandButton; }
    int OnEvent(GameEvent* event) override;

    // The body from the picture, frame 0, top layer, `bodyFlags` ORed into
    // its flags (4: hit test by the picture's alpha); its enter, leave,
    // press and click reach the widget. A null click event sends nothing.
    virtual void Create(const PictureInfo& picture, const GameEvent* clickEvent, uint32_t flags,
                        uint32_t bodyFlags);
    virtual void SetClickEvent(const GameEvent& event) { click_ = event; }
    virtual void SetPicture(const PictureInfo& picture, bool resize);
    // A transparent plane over the body, made on first use.
    virtual PlaneObject* GetCaptionPlane();
    virtual void SetSound(int32_t index, const char* name);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnMouseDown();
    virtual void OnMouseUp();
    virtual void ShowPressed() { SetFrame(2); }
    virtual void ShowNormal() { SetFrame(0); }
    // Selects the frame and updates the body.
    virtual void SetFrame(int32_t n);
    virtual int32_t GetFrame();
    // Sends the click event at once.
    virtual void Click();
    // Drawn centred on the caption plane, over what it shows already.
    virtual void SetCaption(const char* text, uint32_t colour, int32_t size);
    virtual void SetClickOnDown() { flags_ |= QOBUTTON_CLICK_ON_DOWN; }
    virtual void SetClickOnUp() { flags_ &= ~QOBUTTON_CLICK_ON_DOWN; }
    virtual void SetLocked(bool on);
    virtual bool IsLocked() { return flags_ & QOBUTTON_LOCKED; }
    virtual bool UsesHandCursor() { return handCursor_; }
    virtual void SetUseHandCursor(bool on) { handCursor_ = on; }
    virtual void ShowHandCursor();
    virtual void ShowArrowCursor();

    const GameEvent& GetClickEvent() const { return click_; }
    uint32_t GetButtonFlags() const { return flags_; }
    const std::string& GetSound(int32_t index) const { return sounds_[index & 3]; }

private:
    void PlayStateSound(int32_t index);
    // Whether the pointer of the input state lies on the body.
    bool PointerOnBody();
    bool IsHovered();

    PlaneObject* captionPlane_ = nullptr;
    BITObject* picture_ = nullptr;
    GameEvent click_;
    std::string sounds_[kSoundSlots];
    uint32_t flags_ = 0;
    bool handCursor_ = false;
};

// A button registered under `owner` and made from the picture with the
// click event and the usual touch and press sounds; null when the engine
// takes no more objects.
CQoStandButton* AddStandButton(CClassSenior& owner, const PictureInfo& picture,
                               const GameEvent& click, uint32_t flags, uint32_t bodyFlags);

}  // namespace Lumarex
