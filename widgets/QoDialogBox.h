// The engine's message box: a plane with an OK and a Cancel text button and
// an optional countdown that answers Cancel when it runs out. It answers
// once, with one of its two events, then fades out and deletes itself; its
// owner must not use it after the answer.
#pragma once

#include <cstdint>

#include "engine/LumarexGui.h"
#include "engine/PlaneObject.h"
#include "widgets/QoSimpleButton.h"

namespace Lumarex {

class CQoDialogBox : public CLumarexGui {
public:
    CQoDialogBox() = default;

    int OnEvent(GameEvent* event) override;

    // A transparent width x height plane, the buttons of the events given
    // (null: no button), a countdown of at most 99 seconds when seconds is
    // above 0; the box is draggable and on top. The caller sizes the plane,
    // draws the text and places the buttons.
    virtual void Create(int32_t width, int32_t height, const GameEvent* okEvent,
                        const GameEvent* cancelEvent, int32_t seconds);
    virtual PlaneObject* GetPlane() { return plane_; }
    virtual CQoSimpleButton* GetOkButton() { return ok_; }
    virtual CQoSimpleButton* GetCancelButton() { return cancel_; }
    virtual PObject* GetExtraObject() { return extra_; }
    virtual PlaneObject* GetCountdownPlane() { return countdown_; }
    virtual void DrawCountdown();
    // Fades the box out, then deletes it.
    virtual void Close();

    int32_t GetSecondsLeft() const { return secondsLeft_; }
    bool IsClosing() const { return closing_; }

private:
    CQoSimpleButton* MakeButton(const char* caption, uint32_t code, uint32_t colour);
    // Posts the answer and closes; nothing once the box has answered.
    int Answer(const GameEvent& event);
    void RequestTick();

    PlaneObject* plane_ = nullptr;
    CQoSimpleButton* ok_ = nullptr;
    CQoSimpleButton* cancel_ = nullptr;
    PObject* extra_ = nullptr;
    PlaneObject* countdown_ = nullptr;
    int32_t secondsLeft_ = 0;
    GameEvent okEvent_;
    GameEvent cancelEvent_;
    uint64_t tick_ = 0;  // the pending second of the countdown
    bool closing_ = false;
};

// Lets the engine's facade build its message and details boxes as these
// dialog boxes (engine/DialogBoxFactory.h). Programs call it before they
// start the engine; calling it again changes nothing.
void RegisterDialogBoxFactory();

}  // namespace Lumarex
