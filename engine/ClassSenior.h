// The facade through which widget, frame and game code reaches the engine:
// every object written outside the engine is one (through CLumarexGui or the
// game base), so it can call all of this on itself. It keeps no state; each
// operation finds its module through the object's core and forwards to it.
// Usable once the object is registered (it has a core and an id); without a
// core the forwarding operations answer 0 or null and do nothing.
#pragma once

#include <cstdint>

#include "engine/AnimationEvent.h"
#include "engine/Animations.h"
#include "engine/GameEvent.h"
#include "engine/InputState.h"
#include "engine/PObject.h"
#include "engine/PictureInfo.h"
#include "engine/RasterSurface.h"
#include "platform/Cursor.h"

namespace Lumarex {

class BITObject;
class InputModule;
class MusicModule;
class ObjectModule;
class PaintModule;
class PlaneObject;
class ResourceModule;

class CClassSenior : public PObject {
public:
    using PObject::GetPicture;

    // Modules of the object's core; null when not loaded or without a core.
    virtual ObjectModule* GetObjectModule();
    virtual PaintModule* GetPaintModule();
    virtual ResourceModule* GetResourceModule();
    virtual MusicModule* GetMusicModule();
    virtual InputModule* GetInputModule();

    // The event {property 16, property 17, data, param}, sent at once when
    // both are set.
    virtual void SendDefaultEvent(uintptr_t data, uintptr_t param);

    // Screen and time.
    virtual int32_t GetScreenWidth();
    virtual int32_t GetScreenHeight();
    virtual RasterRect& GetViewRect(RasterRect& out);
    // Engine milliseconds as 32 bits; callers compare by unsigned difference.
    virtual uint32_t GetTime();

    // Properties: -1 when never set, -2 (null) without a core.
    virtual void SetIntProperty(uint32_t id, int32_t value);
    virtual int32_t GetIntProperty(uint32_t id);
    virtual void SetStringProperty(uint32_t id, const char* text);
    virtual const char* GetStringProperty(uint32_t id);

    // Resources and pictures. The loading messages answer true only when
    // the resource module answered exactly 10000 (it answers its count of
    // entries).
    // A loose file under its resource name (or the alias's); the first word
    // of its key, 0 when the file cannot be opened.
    virtual uint32_t AddResourceFile(const char* path, const char* alias);
    virtual bool LoadResourceDirectory(const char* path);
    virtual bool LoadResourcePack(const char* path);
    virtual bool LoadResourcePackFromMemory(const uint8_t* block, uint32_t length);
    // The picture `name` at `frame`; a zero-filled record (null picture)
    // when there is none. A missing name or frame is written to the run log.
    virtual PictureInfo& GetPicture(PictureInfo& out, const char* name, int32_t frame);
    PictureInfo GetPicture(const char* name, int32_t frame = 0) {
        PictureInfo info;
        return GetPicture(info, name, frame);
    }
    // Drops the decoded picture; with alsoData its resource as well, so the
    // name no longer loads.
    virtual void ReleasePicture(const char* name, bool alsoData);
    // The resource's bytes, null when the resource module does not know it.
    virtual const uint8_t* GetResourceData(const char* name);
    // Into the screen's background; a width or height below 1 is the screen's.
    virtual void DrawPictureRect(const PictureInfo& picture, int32_t x, int32_t y, int32_t width,
                                 int32_t height, double angle);
    virtual void ClearScreen(uint32_t colour);
    virtual void InvalidateAll();

    // Input routing (the input module).
    virtual void RegisterGlobalEvent(uint32_t code, const GameEvent& event);
    virtual void UnregisterGlobalEvent(uint32_t code);
    virtual uint32_t SetGlobalListener(uint32_t objectId);
    virtual void SetModalObject(uint32_t objectId);
    virtual void RefreshPointer();
    virtual void SetCursor(plat::CursorShape cursor);
    virtual void ShowCursor(bool show);
    virtual void SetFocusObject(uint32_t objectId);
    // A zeroed state without an input module.
    virtual InputState& GetInputState(InputState& out);
    // The modifier keys held (kInputShiftKey, kInputControlKey); 0 without
    // an input module.
    uint32_t GetKeyModifiers();
    InputState GetInputState() {
        InputState state;
        return GetInputState(state);
    }

    // Objects, registered with this object as their creator.
    virtual PObject* CreatePObject();
    virtual BITObject* CreateBITObject(const PictureInfo& picture);
    // 0xFF00FF fills transparent.
    virtual PlaneObject* CreatePlane(int32_t width, int32_t height, uint32_t fillColour);
    virtual PObject* FindObjectByName(const char* name);
    virtual PObject* GetObject(uint32_t id);
    // hideFirst: hidden at once and deleted by an animation at the next
    // animation tick (with the current event group); else deleted at once.
    virtual void DeleteObject(PObject* object, bool hideFirst);

    // Events sent by this object: only when it is registered and the
    // event's target and code are both set. SendEvent answers the target's
    // OnEvent (0 when nothing was sent).
    virtual int SendEvent(GameEvent* event);
    int SendEvent(GameEvent event) { return SendEvent(&event); }
    virtual void PostEvent(const GameEvent& event);

    // Sounds (the music module; nothing without one, PlaySound answers 0).
    virtual uint32_t PlaySound(const char* name, int32_t loops, const GameEvent* finish);
    virtual void StopSound(uint32_t channel);
    virtual void ResumeSound(uint32_t channel, bool restart);
    virtual void PauseSound(uint32_t channel);
    virtual void FreeSound(const char* name);
    virtual void StopAllSounds();
    virtual void SetMute(int32_t mute);

    // Animation groups and stopping.
    virtual EventGroup* BeginGroup();
    virtual EventGroup* NextGroup();
    virtual void EndGroup();
    virtual void StopGroup(EventGroup* group);
    virtual void StopObjectEvents(uint32_t objectId);
    virtual void StopEvent(uint64_t eventId);

    // Ready-made animations (engine/Animations.h); each answers its event id,
    // 0 when none was built.
    virtual uint32_t GetMinEventInterval() { return kMinEventInterval; }
    virtual uint64_t AnimBlink(PObject* object, double step, int32_t count, uint32_t interval,
                               double high, double low, const GameEvent* done);
    virtual uint64_t AnimRotateTo(PObject* object, double step, double angle, uint32_t interval,
                                  const GameEvent* done);
    virtual uint64_t AnimFadeTo(PObject* object, double step, double alpha, uint32_t interval,
                                const GameEvent* done);
    virtual uint64_t AnimShowHide(PObject* object, bool show, const GameEvent* done);
    virtual uint64_t AnimMoveTo(PObject* object, double x, double y, double speed,
                                double acceleration, double limit, const GameEvent* done);
    virtual uint64_t AnimWait(uint32_t ms, const GameEvent* done);
    virtual uint64_t AnimTimer(uint32_t ms, const GameEvent* done);
    virtual uint64_t AnimRepeat(uint32_t period, int32_t times, const GameEvent* event);
    virtual uint64_t AnimPlayFrames(PObject* object, int32_t mode, int32_t n, int32_t startFrame,
                                    uint32_t interval, const GameEvent* done);
    virtual uint64_t AnimDelete(PObject* object, const GameEvent* done);
    virtual uint64_t AnimResizeTo(PObject* object, int32_t fromWidth, int32_t fromHeight,
                                  int32_t toWidth, int32_t toHeight, int32_t stepWidth,
                                  int32_t stepHeight, const GameEvent* done);
    virtual uint64_t AnimCall(AnimCallFn function, const void* args, uint32_t argSize);

    // The sound at the animation's step (its group's turn); 0 for a name of
    // 32 bytes or more.
    virtual uint64_t AnimPlaySound(const char* name, int32_t loops, const GameEvent* finish);
    // Narrows the object to its edge and widens it showing `backPicture`,
    // by `step` degrees up to `total`.
    virtual uint64_t AnimFlip(PObject* object, int32_t step, int32_t total,
                              const PictureInfo& backPicture, uint32_t interval,
                              const GameEvent* done);

    // The picture `name` as a ".pps" file; false when there is no picture.
    virtual bool SavePictureToFile(const char* name, const char* path);
    // This platform has no cursor files: the cursor stays as it is (a
    // run-log line says so).
    virtual void SetCursorFromFile(const char* path);
    // The global listener's subscriptions and the listener, by the names the
    // frame uses for them.
    virtual void AddInputHook(uint32_t code, const GameEvent& event);
    virtual void RemoveInputHook(uint32_t code);
    virtual uint32_t SetInputHookObject(uint32_t objectId);

    // Boards of the facade's own: the notice board "object-systemboard"
    // (hidden `seconds` later when above 0; a null text shows the last one),
    // the diagnostic note "object_systemnote" refreshed every second, and a
    // soft black shadow of an object's picture that follows the object.
    virtual void PrintSystemBoard(const char* text, int32_t seconds);
    virtual void HideSystemBoard();
    virtual PObject* GetSystemBoard();
    virtual void ShowSystemNote(bool on);
    virtual PlaneObject* CreateOutline(PObject* object);
    // A message box sized to its text (line feeds end lines), with an OK
    // and a cancel button for the events given (null: none) and a countdown
    // when seconds is above 0, centred and fading in; answers the low 32
    // bits of its fade's event id, 0 when no box was made. The details box:
    // objects, running events, block-pool bytes and frame rate, once. Both
    // are the widget library's dialog boxes (engine/DialogBoxFactory.h).
    virtual int MessageBox(const char* text, const GameEvent* okEvent, const GameEvent* cancelEvent,
                           int32_t countdownSeconds);
    virtual void ShowSystemDetails();

    // The core's run lock, for code that runs outside an engine frame.
    void LockCore();
    void UnlockCore();

private:
    static int StepSystemNote(PObject* target, void* params, GameCore* core, uint32_t elapsed);
};

}  // namespace Lumarex
