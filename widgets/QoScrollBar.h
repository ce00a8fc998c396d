// A vertical or horizontal scroll bar: a track (its body), a thumb whose
// length shows the view against the content, an optional grip pattern on
// the thumb and two end buttons, skinned from pictures. It reports the
// position its owner should scroll to; it never scrolls anything itself.
#pragma once

#include <cstdint>

#include "engine/BITObject.h"
#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "widgets/QoStandButton.h"

namespace Lumarex {

class CQoScrollBar : public CLumarexGui {
public:
    // What the bar's parts send it.
    enum : uint32_t {
        kThumbEnter = 80000002,
        kThumbLeave = 80000003,
        kThumbDown = 80000004,
        kThumbClick = 80000005,
        kThumbDrag = 80000006,
        kTrackDown = 80000007,
    };

    CQoScrollBar() = default;

    // Resizes the track to the new length less both end buttons (nothing
    // when that is below 1), then applies the range again.
    void ScaleTo(double width, double height) override;
    int OnEvent(GameEvent* event) override;

    // A width x height track and thumb; `owner` receives the position events.
    virtual void Create(uint32_t owner, int32_t width, int32_t height, bool vertical,
                        int32_t extra);
    virtual void SetThumbPattern(const PictureInfo& picture);
    // End buttons of the bar's orientation only; each replaces the one at
    // its end and clicks its scroll event to the owner.
    virtual void CreateUpButton(const PictureInfo& picture);
    virtual void CreateDownButton(const PictureInfo& picture);
    virtual void CreateLeftButton(const PictureInfo& picture);
    virtual void CreateRightButton(const PictureInfo& picture);
    virtual void SetTrackSkin(const PictureInfo& picture);
    // Frames: 0 normal, 1 hover, 2 pressed.
    virtual void SetThumbSkin(const PictureInfo& picture);
    // The track's length and both end buttons'.
    virtual double GetTotalLength();
    virtual double GetThumbLength();
    // Kept only above 0.
    virtual void SetStep(double step);
    // Stores the owner's scroll state and places the thumb and the buttons;
    // content 0 (or less) changes nothing more.
    virtual void SetRange(double position, double view, double content, double step);
    // LUMAREX_EVENT_SCROLL_POS to the owner at once with {position, view,
    // content}.
    virtual void NotifyPosition();
    virtual void DrawThumb();
    virtual void SetMinThumbLength(double length) { minThumb_ = length; }

    double GetPosition() const { return position_; }
    double GetView() const { return view_; }
    double GetContent() const { return content_; }
    double GetStep() const { return step_; }
    int32_t GetExtra() const { return extra_; }
    bool IsVertical() const { return vertical_ != 0; }
    PlaneObject* GetThumb() const { return thumb_; }
    PlaneObject* GetTrack() const { return track_; }
    BITObject* GetThumbPattern() const { return pattern_; }
    CQoStandButton* GetFirstButton() const { return first_; }
    CQoStandButton* GetSecondButton() const { return second_; }
    int32_t GetThumbState() const { return thumbState_; }

protected:
    uint32_t GetOwner() const { return owner_; }

private:
    // Along the bar: the length, the start (top or left) and the pointer's
    // coordinate and step.
    double Length(PObject& object);
    double Start(PObject& object);
    double TrackLength() { return track_ ? Length(*track_) : 0.0; }
    double TrackStart() { return track_ ? Start(*track_) : 0.0; }
    // The greatest position the owner can scroll to (never below 0).
    double MaxPosition() const;
    void MakeEndButton(CQoStandButton*& slot, const PictureInfo& picture, uint32_t code);
    void PlaceThumb(double start);
    void PlaceButtons();
    void SetThumbState(int32_t state);
    void OnThumbDrag(const GameEvent& event);
    void OnTrackDown(const GameEvent& event);

    PlaneObject* thumb_ = nullptr;
    int32_t vertical_ = 1;
    int32_t extra_ = 0;
    uint32_t owner_ = 0;
    double position_ = 0.0;
    double view_ = 0.0;
    double content_ = 0.0;
    double minThumb_ = 15.0;
    double step_ = 0.0;
    CQoStandButton* first_ = nullptr;
    CQoStandButton* second_ = nullptr;
    PictureInfo thumbSkin_;
    PictureInfo trackSkin_;
    PlaneObject* track_ = nullptr;
    BITObject* pattern_ = nullptr;
    int32_t thumbState_ = 0;
    double notice_[3] = {};  // what NotifyPosition's event points to
};

}  // namespace Lumarex
