/*
 * Turns a scroll state (position, view, content) into the length and place of a thumb on a track,
 * and turns pointer input back into a position. Create makes the two planes and routes their input
 * to OnEvent under the bar's own codes. Drags and track presses compute a position, put it through
 * SetRange and then report it with NotifyPosition. A new bar length or end button reapplies the
 * stored range, so the parts are placed by the same path. Lengths and starts are measured along
 * the bar, which lets both orientations share the arithmetic.
 */
#include "widgets/QoScrollBar.h"

#include <algorithm>

#include "engine/InputState.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {
namespace {

constexpr uint32_t kThumbFill = 0x808080;
constexpr uint32_t kTrackFill = 0x808040;

}  // namespace

void CQoScrollBar::Create(uint32_t owner, int32_t width, int32_t height, bool vertical,
                          int32_t extra) {
    owner_ = owner;
    vertical_ = vertical ? 1 : 0;
    extra_ = extra;
    // Both planes start at the full size; the thumb gets its real length from the first SetRange
    // with content above 0.
    thumb_ = CreatePlane(width, height, kThumbFill);
    track_ = CreatePlane(width, height, kTrackFill);
    if (thumb_ == nullptr || track_ == nullptr) {
        return;
    }
    const uint32_t id = GetId();
    // The parts report under the bar's private codes, so OnEvent can tell a press on the thumb
    // from one on the track.
    thumb_->RegisterEvent(LUMAREX_EVENT_MOUSE_ENTER, id, kThumbEnter);
    thumb_->RegisterEvent(LUMAREX_EVENT_MOUSE_LEAVE, id, kThumbLeave);
    thumb_->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, id, kThumbDown);
    thumb_->RegisterEvent(LUMAREX_EVENT_CLICK, id, kThumbClick);
    thumb_->RegisterEvent(LUMAREX_EVENT_DRAG, id, kThumbDrag);
    track_->RegisterEvent(LUMAREX_EVENT_LBUTTON_DOWN, id, kTrackDown);
    SetBody(track_, LUMAREX_LINK_FULL_FOLLOW);
    // The thumb lies above the track, where it would otherwise be hidden by a plane of the same
    // size.
    thumb_->SetZ(track_->GetZ() + 0.1);
    track_->AddChild(thumb_, kLinkPart);
    DrawThumb();
}

double CQoScrollBar::Length(PObject& object) {
    return vertical_ ? object.GetHeight() : object.GetWidth();
}

double CQoScrollBar::Start(PObject& object) {
    return vertical_ ? object.GetTop() : object.GetLeft();
}

// With content 400 and view 100 the last position is 300, which shows 300 to 400. A view larger
// than the content gives 0, which also keeps the upper bound of the clamps from falling below
// their lower one.
double CQoScrollBar::MaxPosition() const {
    return std::max(content_ - view_, 0.0);
}

void CQoScrollBar::SetThumbPattern(const PictureInfo& picture) {
    if (thumb_ == nullptr) {
        return;
    }
    // The grip is made once; later calls only exchange its picture, so its place and its link to
    // the thumb stay.
    if (pattern_ != nullptr) {
        pattern_->SetPicture(picture, true);
        return;
    }
    pattern_ = CreateBITObject(picture);
    if (pattern_ == nullptr) {
        return;
    }
    pattern_->SetLayer(thumb_->GetLayer());
    pattern_->MoveTo(thumb_->GetX(), thumb_->GetY());
    pattern_->SetZ(thumb_->GetZ() + 0.5);
    if (thumb_->IsShown()) {
        pattern_->Show();
    }
    thumb_->AddChild(pattern_, kLinkGrip);
    pattern_->Update();
}

// The slot is a reference to first_ or second_, so the old button is deleted and the member
// emptied before the new one is made. If the new button cannot be attached, that end is left
// without one.
void CQoScrollBar::MakeEndButton(CQoStandButton*& slot, const PictureInfo& picture, uint32_t code) {
    if (track_ == nullptr) {
        return;
    }
    if (slot != nullptr) {
        DeleteObject(slot, false);
        slot = nullptr;
    }
    auto* button = new CQoStandButton();
    AddObject(button);
    if (!button->IsAttached()) {
        delete button;
        return;
    }
    // A local event is enough here: the button's Create copies it.
    const GameEvent click = MakeGameEvent(owner_, code);
    button->Create(picture, &click, 0, LUMAREX_OBJ_ALPHA_HIT);
    PlaceZ(*button, track_->GetZ() + 0.1);
    if (track_->IsShown()) {
        button->Show();
    }
    track_->AddChild(button, kLinkPart);
    slot = button;
    // Reapplies the stored state to put the new button at its end of the track; the step of -1 is
    // ignored by SetStep and so keeps the current one.
    SetRange(position_, view_, content_, -1);
}

// The four creators share two slots: first_ is the up or left button, second_ the down or right
// one. Sizing and placing can then work by end, without asking which kind of button it holds.
void CQoScrollBar::CreateUpButton(const PictureInfo& picture) {
    if (vertical_) {
        MakeEndButton(first_, picture, LUMAREX_EVENT_SCROLL_UP);
    }
}
void CQoScrollBar::CreateDownButton(const PictureInfo& picture) {
    if (vertical_) {
        MakeEndButton(second_, picture, LUMAREX_EVENT_SCROLL_DOWN);
    }
}
void CQoScrollBar::CreateLeftButton(const PictureInfo& picture) {
    if (!vertical_) {
        MakeEndButton(first_, picture, LUMAREX_EVENT_SCROLL_LEFT);
    }
}
void CQoScrollBar::CreateRightButton(const PictureInfo& picture) {
    if (!vertical_) {
        MakeEndButton(second_, picture, LUMAREX_EVENT_SCROLL_RIGHT);
    }
}

void CQoScrollBar::SetTrackSkin(const PictureInfo& picture) {
    if (track_ == nullptr) {
        return;
    }
    track_->SetFillColour(kTransparent);
    trackSkin_ = picture;
    DrawThumb();
}

void CQoScrollBar::SetThumbSkin(const PictureInfo& picture) {
    if (thumb_ == nullptr) {
        return;
    }
    // The picture's width is the thumb's thickness; the length stays.
    const int32_t thickness = picture.srcWidth;
    // Read before the resize, so the new skin changes the thickness only: a vertical thumb of 16 x
    // 50 with a picture 20 wide becomes 20 x 50.
    const int32_t length = int32_t(Length(*thumb_));
    if (thickness > 0) {
        if (vertical_) {
            ResizePlane(*thumb_, thickness, length);
        } else {
            ResizePlane(*thumb_, length, thickness);
        }
    }
    thumb_->SetFillColour(kTransparent);
    thumbSkin_ = picture;
    DrawThumb();
}

double CQoScrollBar::GetTotalLength() {
    double total = TrackLength();
    for (CQoStandButton* button : {first_, second_}) {
        if (button != nullptr) {
            total += Length(*button);
        }
    }
    return total;
}

double CQoScrollBar::GetThumbLength() {
    return thumb_ ? Length(*thumb_) : 0.0;
}

void CQoScrollBar::SetStep(double step) {
    if (step > 0) {
        step_ = step;
    }
}

// Only the size along the bar is used; the thickness stays that of the track. A vertical bar
// scaled to a height of 200 with two buttons of 16 gets a track of 168.
void CQoScrollBar::ScaleTo(double width, double height) {
    if (track_ == nullptr) {
        CLumarexGui::ScaleTo(width, height);
        return;
    }
    double buttons = 0.0;
    for (CQoStandButton* button : {first_, second_}) {
        if (button != nullptr) {
            buttons += Length(*button);
        }
    }
    const double length = (vertical_ ? height : width) - buttons;
    if (length < 1) {
        return;
    }
    const int32_t thickness = int32_t(vertical_ ? track_->GetWidth() : track_->GetHeight());
    const int32_t w = vertical_ ? thickness : int32_t(length);
    const int32_t h = vertical_ ? int32_t(length) : thickness;
    track_->ResizeCanvas(w, h);
    // The base gets the track's size, not the caller's, because the track is the body and the
    // buttons lie outside it.
    CLumarexGui::ScaleTo(w, h);
    track_->ScaleTo(w, h);
    DrawThumb();
    SetRange(position_, view_, content_, -1);
}

// The thumb takes the share of the track that the view has of the content, but no less than
// minThumb_. On a track of 200, view 100 of content 400 gives a thumb of 50 and leaves 150 free;
// position 150 out of a possible 300 then puts it 75 from the track's start. A view of 10 would
// give 5, which is raised to the default minimum of 15.
void CQoScrollBar::SetRange(double position, double view, double content, double step) {
    position_ = position;
    view_ = view;
    content_ = content;
    // Written as a negation so that a NaN is turned away as well; the values are stored by then,
    // but the division below is never reached with them.
    if (!(content > 0) || thumb_ == nullptr || track_ == nullptr) {
        return;
    }
    SetStep(step);
    const double trackLength = TrackLength();
    // A view as large as the content (or a minimum longer than the track)
    // would make the thumb longer than its track: it fills the track then.
    const double thumbLength =
        std::min(std::max(minThumb_, trackLength * view / content), trackLength);
    // The cut to whole pixels could give 0, so at least one pixel is kept.
    const int32_t length = std::max(int32_t(thumbLength), 1);
    const int32_t thickness = int32_t(vertical_ ? thumb_->GetWidth() : thumb_->GetHeight());
    if (vertical_) {
        ResizePlane(*thumb_, thickness, length);
    } else {
        ResizePlane(*thumb_, length, thickness);
    }
    DrawThumb();
    double start = TrackStart();
    const double free = trackLength - thumbLength;
    // Below this test the divisor is above 0. The position is not clamped here: PlaceThumb keeps
    // the thumb on the track even when the owner passes one beyond the end.
    if (view < content) {
        if (free > 0) {
            start += free * position / (content - view);
        }
    } else {
        position_ = 0.0;  // nothing to scroll
    }
    PlaceThumb(start);
    PlaceButtons();
}

// Keeps the thumb one pixel off the track's start, then pulls it back if it would pass the end.
// The end wins: a thumb of 200 on a track of 200 is first moved to 1 and then back to 0.
void CQoScrollBar::PlaceThumb(double start) {
    const double trackStart = TrackStart();
    const double trackEnd = trackStart + TrackLength();
    const double length = GetThumbLength();
    start = std::max(start, trackStart + 1);
    if (start + length > trackEnd) {
        start = trackEnd - length;
    }
    if (vertical_) {
        // MoveTo takes the centre, hence the half length on top of the start.
        thumb_->MoveTo(track_->GetX(), start + length / 2);
    } else {
        thumb_->MoveTo(start + length / 2, track_->GetY());
    }
    thumb_->Update();
}

// The buttons sit just outside the track, each moved out by half its own length: with a track
// starting at 100, a first button 16 long is centred at 92.
void CQoScrollBar::PlaceButtons() {
    const double trackStart = TrackStart();
    const double trackEnd = trackStart + TrackLength();
    if (first_ != nullptr) {
        const double half = Length(*first_) / 2;
        vertical_ ? first_->MoveTo(track_->GetX(), trackStart - half)
                  : first_->MoveTo(trackStart - half, track_->GetY());
        first_->Update();
    }
    if (second_ != nullptr) {
        const double half = Length(*second_) / 2;
        vertical_ ? second_->MoveTo(track_->GetX(), trackEnd + half)
                  : second_->MoveTo(trackEnd + half, track_->GetY());
        second_->Update();
    }
}

// The event carries only a pointer to notice_, a member, so the values outlive this call. The next
// notification overwrites them, so a receiver that needs them later has to copy them.
void CQoScrollBar::NotifyPosition() {
    notice_[0] = position_;
    notice_[1] = view_;
    notice_[2] = content_;
    GameEvent event =
        MakeGameEvent(owner_, LUMAREX_EVENT_SCROLL_POS, reinterpret_cast<uintptr_t>(notice_), 0);
    SendEvent(&event);
}

void CQoScrollBar::DrawThumb() {
    if (track_ != nullptr) {
        track_->Clear();
        if (trackSkin_.record != nullptr) {
            vertical_ ? track_->DrawResourceStretchVertical(trackSkin_)
                      : track_->DrawResourceStretchHorizontal(trackSkin_);
        } else {
            track_->DrawBorder(0, 1);
        }
        track_->Update();
    }
    if (thumb_ != nullptr) {
        thumb_->Clear();
        if (thumbSkin_.record != nullptr) {
            // The state goes into a copy, so the stored skin keeps the frame it was given.
            PictureInfo frame = thumbSkin_;
            frame.frame = thumbState_;
            vertical_ ? thumb_->DrawResourceStretchVertical(frame)
                      : thumb_->DrawResourceStretchHorizontal(frame);
        } else {
            thumb_->DrawBorder(0, 1);
        }
        thumb_->Update();
    }
}

void CQoScrollBar::SetThumbState(int32_t state) {
    thumbState_ = state;
    DrawThumb();
}

// The inverse of SetRange: the thumb's start plus the movement, as a share of the free track,
// gives the position. With 150 free, content 400 and view 100, a thumb 75 from the start moved by
// 10 gives 85 * 300 / 150 = 170. A pointer beyond either end of the track is ignored, so the thumb
// waits until it returns.
void CQoScrollBar::OnThumbDrag(const GameEvent& event) {
    const auto* state = reinterpret_cast<const InputState*>(event.param);
    double x = 0, y = 0;
    if (state == nullptr || !StatePointer(*this, state, x, y)) {
        return;
    }
    const double pointer = vertical_ ? y : x;
    const double trackStart = TrackStart();
    const double trackLength = TrackLength();
    if (pointer < trackStart || pointer > trackStart + trackLength) {
        return;
    }
    const double step = vertical_ ? state->dy : state->dx;
    const double free = trackLength - GetThumbLength();
    double position = 0.0;
    // A thumb that fills the track has nowhere to go; the position stays 0 and nothing is divided
    // by zero.
    if (free > 0) {
        position = (Start(*thumb_) + step - trackStart) * (content_ - view_) / free;
    }
    position = std::clamp(position, 0.0, MaxPosition());
    // SetRange goes first, because NotifyPosition reports the stored values.
    SetRange(position, view_, content_, -1);
    NotifyPosition();
}

// The pressed point becomes the start of the view, not its middle. On a track of 200 with content
// 400 and view 100, a press at 100 gives 200, and one at 190 gives 380, cut to 300.
void CQoScrollBar::OnTrackDown(const GameEvent& event) {
    double x = 0, y = 0;
    if (!EventPointer(*this, event, x, y)) {
        return;
    }
    const double trackLength = TrackLength();
    double position = 0.0;
    if (trackLength > 0) {
        position = ((vertical_ ? y : x) - TrackStart()) * content_ / trackLength;
    }
    position = std::clamp(position, 0.0, MaxPosition());
    SetRange(position, view_, content_, -1);
    NotifyPosition();
}

int CQoScrollBar::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case kThumbEnter:
        // A click ends the press, so the thumb goes back to the hover frame.
        case kThumbClick:
            SetThumbState(1);
            return 1;
        case kThumbLeave:
            SetThumbState(0);
            return 1;
        case kThumbDown:
            SetThumbState(2);
            return 1;
        case kThumbDrag:
            OnThumbDrag(*event);
            return 1;
        case kTrackDown:
            OnTrackDown(*event);
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

}  // namespace Lumarex
