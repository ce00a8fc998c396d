/*
 * Runs a button whose looks are the frames of one picture: 0 normal, 1 hover, 2 pressed or locked,
 * 3 disabled. Create makes the picture the body and registers the button for its pointer events,
 * which OnEvent passes to the OnMouse methods; these set the frame, play a sound and send the
 * click event. The bits in flags_ decide whether the click goes out on press or release, whether
 * Enter works as a release, and whether the button is locked. A caption gets a plane of its own
 * over the picture, made on first use.
 */
#include "widgets/QoStandButton.h"

#include "engine/InputState.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

void CQoStandButton::Create(const PictureInfo& picture, const GameEvent* clickEvent, uint32_t flags,
                            uint32_t bodyFlags) {
    picture_ = CreateBITObject(picture);
    // Without a picture the button has no body, and neither the flags nor the click event are
    // stored.
    if (picture_ == nullptr) {
        return;
    }
    picture_->SetFrame(0);
    picture_->MakeTopLayer();
    picture_->OrFlags(bodyFlags);
    SetBody(picture_, LUMAREX_LINK_FULL_FOLLOW);
    const uint32_t id = GetId();
    for (uint32_t code : {LUMAREX_EVENT_MOUSE_ENTER, LUMAREX_EVENT_MOUSE_LEAVE,
                          LUMAREX_EVENT_LBUTTON_DOWN, LUMAREX_EVENT_CLICK}) {
        picture_->RegisterEvent(code, id, code);
    }
    // Key events are asked for only with this flag, and the button is made selectable for them.
    if (flags & QOBUTTON_ENTER_KEY) {
        SetSelectable(true);
        ListenToSelf(LUMAREX_EVENT_KEY_DOWN);
    }
    // Added to the bits already there, so a lock set before Create is kept.
    flags_ |= flags;
    if (clickEvent != nullptr) {
        click_ = *clickEvent;
    }
}

void CQoStandButton::SetPicture(const PictureInfo& picture, bool resize) {
    if (picture_ != nullptr) {
        picture_->SetPicture(picture, resize);
    }
}

// Makes the plane on the first call and answers the same one afterwards. It takes the picture's
// size at that moment, and it is transparent so that the picture shows around the text. The answer
// is null while there is no picture.
PlaneObject* CQoStandButton::GetCaptionPlane() {
    if (captionPlane_ == nullptr && picture_ != nullptr) {
        captionPlane_ = CreatePlane(int32_t(picture_->GetWidth()), int32_t(picture_->GetHeight()),
                                    kTransparent);
        if (captionPlane_ == nullptr) {
            return nullptr;
        }
        captionPlane_->MakeTopLayer();
        captionPlane_->MoveTo(picture_->GetX(), picture_->GetY());
        // Just above the picture, or the text would be covered by it.
        captionPlane_->SetZ(picture_->GetZ() + 0.01);
        if (picture_->IsShown()) {
            captionPlane_->Show();
        }
        picture_->AddChild(captionPlane_, LUMAREX_LINK_FULL_FOLLOW);
        captionPlane_->Update();
    }
    return captionPlane_;
}

// An index outside the slots is ignored, and a null name empties the slot, which makes that state
// silent.
void CQoStandButton::SetSound(int32_t index, const char* name) {
    if (index >= 0 && index < kSoundSlots) {
        sounds_[index] = name ? name : "";
    }
}

// The index is not tested here; callers pass the slot constants.
void CQoStandButton::PlayStateSound(int32_t index) {
    if (!sounds_[index].empty()) {
        PlaySound(sounds_[index].c_str(), 1, nullptr);
    }
}

void CQoStandButton::OnMouseEnter() {
    // A locked button stays in the pressed frame while the pointer comes and goes, with no sound
    // or cursor change.
    if (!IsInputEnabled() || IsLocked()) {
        return;
    }
    SetFrame(1);
    PlayStateSound(kSoundEnter);
    if (handCursor_) {
        ShowHandCursor();
    }
}

void CQoStandButton::OnMouseLeave() {
    if (!IsInputEnabled() || IsLocked()) {
        return;
    }
    SetFrame(0);
    PlayStateSound(kSoundLeave);
    if (handCursor_) {
        ShowArrowCursor();
    }
}

// The lock is not tested here: it holds back the hover changes, not the press.
void CQoStandButton::OnMouseDown() {
    if (!IsInputEnabled()) {
        return;
    }
    SetFrame(2);
    PlayStateSound(kSoundPress);
    // The same flag is tested the other way round in OnMouseUp, so a press and its release send
    // one click between them.
    if ((flags_ & QOBUTTON_CLICK_ON_DOWN) && click_.code != 0) {
        Click();  // last: the receiver may delete the button
    }
}

// Serves both the mouse release and the Enter key. The frame is set before the click is sent,
// because the receiver may delete the button.
void CQoStandButton::OnMouseUp() {
    SetFrame(1);
    if (!(flags_ & QOBUTTON_CLICK_ON_DOWN) && click_.code != 0) {
        Click();
    }
}

void CQoStandButton::SetFrame(int32_t n) {
    if (picture_ != nullptr) {
        picture_->SetFrame(n);
        picture_->Update();
    }
}

int32_t CQoStandButton::GetFrame() {
    return picture_ ? picture_->GetFrame() : 0;
}

void CQoStandButton::Click() {
    SendEvent(&click_);
}

// A null text leaves the caption as it is, though the caption plane may have been made by then.
void CQoStandButton::SetCaption(const char* text, uint32_t colour, int32_t size) {
    PlaneObject* plane = GetCaptionPlane();
    if (plane == nullptr || text == nullptr) {
        return;
    }
    plane->SetTextColour(colour, 1.0);
    plane->SetFont(size, 400, kDefaultFace);
    plane->DrawTextCentred(plane->GetCanvasWidth() / 2, plane->GetCanvasHeight() / 2, text);
    plane->Update();
}

bool CQoStandButton::IsHovered() {
    // A disabled body was no hover object; the pointer resting on it counts.
    return picture_ != nullptr &&
           (uint32_t(GetInputState().hoverId) == picture_->GetId() || PointerOnBody());
}

// Tests the pointer's position alone, while IsHovered also accepts the input module's hover
// object.
bool CQoStandButton::PointerOnBody() {
    if (picture_ == nullptr) {
        return false;
    }
    const InputState state = GetInputState();
    double x = 0, y = 0;
    return StatePointer(*this, &state, x, y) && picture_->HitTest(x, y);
}

void CQoStandButton::SetLocked(bool on) {
    if (on) {
        flags_ |= QOBUTTON_LOCKED;
        SetFrame(2);
    } else {
        flags_ &= ~QOBUTTON_LOCKED;
        // Enter and leave were ignored during the lock, so the frame is taken from where the
        // pointer is now.
        SetFrame(PointerOnBody() ? 1 : 0);
    }
}

void CQoStandButton::ShowHandCursor() {
    ShowCursorShape(*this, true);
}

void CQoStandButton::ShowArrowCursor() {
    ShowCursorShape(*this, false);
}

int CQoStandButton::OnEvent(GameEvent* event) {
    if (event == nullptr) {
        return 1;
    }
    switch (event->code) {
        case LUMAREX_EVENT_MOUSE_ENTER:
            OnMouseEnter();
            return 1;
        case LUMAREX_EVENT_MOUSE_LEAVE:
            OnMouseLeave();
            return 1;
        case LUMAREX_EVENT_LBUTTON_DOWN:
            OnMouseDown();
            return 1;
        case LUMAREX_EVENT_CLICK: {
            double x = 0, y = 0;
            if (picture_ && EventPointer(*this, *event, x, y) && picture_->HitTest(x, y) &&
                IsInputEnabled()) {
                OnMouseUp();
            }
            return 1;
        }
        case LUMAREX_EVENT_KEY_DOWN: {
            const auto* state = reinterpret_cast<const InputState*>(event->param);
            // 13 is the key code of Enter. There is no position to test, so being enabled is
            // enough.
            if (state && state->keyDown == 13 && IsInputEnabled()) {
                OnMouseUp();
            }
            return 1;
        }
        case LUMAREX_EVENT_ENABLED:
            if (picture_ != nullptr) {
                // The frame is chosen before input is switched on again, when the hover object may
                // not yet be this picture; the position test in IsHovered covers that.
                picture_->SetFrame(IsHovered() ? 1 : 0);
                picture_->EnableInput(true);
                picture_->Update();
                // The input module's hover follows, so a later leave is heard.
                RefreshPointer();
            }
            return 1;
        case LUMAREX_EVENT_DISABLED:
            if (picture_ != nullptr) {
                picture_->EnableInput(false);
                picture_->SetFrame(3);
                picture_->Update();
            }
            return 1;
        default:
            return CLumarexGui::OnEvent(event);
    }
}

// Answers null when the owner did not take the button, which is then deleted here. Otherwise the
// button is answered even if its picture could not be made. The click event is copied by Create,
// so the caller's need not outlive the call. Only enter and press get a sound; leave stays silent
// unless SetSound gives it one.
CQoStandButton* AddStandButton(CClassSenior& owner, const PictureInfo& picture,
                               const GameEvent& click, uint32_t flags, uint32_t bodyFlags) {
    auto* button = new CQoStandButton();
    owner.AddObject(button);
    if (!button->IsAttached()) {
        delete button;
        return nullptr;
    }
    button->Create(picture, &click, flags, bodyFlags);
    button->SetSound(kSoundEnter, "SndTouchButton");
    button->SetSound(kSoundPress, "SndHitButton");
    return button;
}

}  // namespace Lumarex
