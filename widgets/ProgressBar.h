// A picture bar whose fill picture is shown up to a fraction 0..1, with an
// optional draggable thumb (a slider), a centred text and an animated run
// to a target value.
#pragma once

#include <cstdint>

#include "engine/BITObject.h"
#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"

namespace Lumarex {

class CProgressBar : public CLumarexGui {
public:
    // What the bar's parts and its animation send it.
    enum : uint32_t {
        kThumbDragged = 80000001,
        kAnimationStep = 80000002,  // data: the animation serial
        kThumbReleased = 80000003,
        kBarPressed = 80000004,
        kThumbButtonUp = 80000005,  // the button came up, over the thumb or not
    };

    CProgressBar() = default;

    // Also shows the thumb and loops its frames.
    void Show() override;
    // Also stops the thumb's animations.
    void Hide() override;
    int OnEvent(GameEvent* event) override;

    // The back picture as the body, the fill plane of the fill picture's
    // size over it, then SetValue.
    virtual void Create(const PictureInfo& backPicture, const PictureInfo& fillPicture,
                        double value);
    // A thumb over the fill; `target` receives the slider's events.
    virtual void CreateSlider(const PictureInfo& thumbPicture, uint32_t target);
    // Ignored while the thumb is dragged; values above 1 are 1. Clears the
    // done event.
    virtual void SetValue(double value);
    // Steps of `step` every `interval` ms to `target`, then the done event
    // (none when null); replaces a running animation.
    virtual void AnimateTo(double target, double step, int32_t interval,
                           const GameEvent* doneEvent);
    virtual void Redraw();
    virtual PlaneObject* GetTextPlane();
    // Centred on the text plane; a size of 0 keeps the plane's font size.
    virtual void SetText(const char* text, uint32_t colour, int32_t size);
    // The thumb's drag and release and a press on the bar (with a thumb only).
    virtual void EnableSliderInput(bool on);
    virtual double GetValue() { return value_; }
    virtual PlaneObject* CreateTextPlane();

    PlaneObject* GetFillPlane() const { return fillPlane_; }
    BITObject* GetThumb() const { return thumb_; }
    bool IsDragging() const { return dragging_ != 0; }
    uint64_t GetSerial() const { return serial_; }

private:
    // The fraction at a world x over the fill (0 for a fill of no width).
    double ValueAt(double x);
    void SendReleased();
    void RequestStep();

    PictureInfo fill_;
    PlaneObject* textPlane_ = nullptr;
    PlaneObject* fillPlane_ = nullptr;
    BITObject* thumb_ = nullptr;
    GameEvent done_;
    uint64_t serial_ = 0;
    uint32_t target_ = 0;
    int32_t dragging_ = 0;
    double value_ = 0.0;
    double animTarget_ = 0.0;
    double animStep_ = 0.01;
    int32_t animInterval_ = 100;
    double notice_[3] = {};  // what the scroll event points to
    double released_ = 0.0;  // what the release event points to
};

}  // namespace Lumarex
