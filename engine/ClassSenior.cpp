/*
 * Gives a module one set of calls for the engine's services: pictures, resources, input, objects,
 * events, sound and animations. The calls look up the module concerned through the core at the
 * moment of use and forward to it, so no module pointer is kept between calls. When the core or
 * the module is absent, a call does nothing or answers a neutral value such as 0, false or null,
 * and the request is not kept for later. Events, groups and animations all run through the object
 * module.
 */
#include "engine/ClassSenior.h"

#include "engine/BITObject.h"
#include "engine/CoreMessage.h"
#include "engine/GameCore.h"
#include "engine/InputModule.h"
#include "engine/MusicModule.h"
#include "engine/ObjectModule.h"
#include "engine/PaintModule.h"
#include "engine/PlaneObject.h"
#include "engine/ResourceKey.h"
#include "engine/ResourceModule.h"
#include "engine/RunLog.h"

namespace Lumarex {
namespace {

// The cast is unchecked, so the id must belong to a module that really is of type Module. A null
// from the core stays null through the cast, which is why callers test only the result.
template <class Module>
Module* FindModuleOf(GameCore* core, uint32_t id) {
    return core ? static_cast<Module*>(core->FindModule(id)) : nullptr;
}

}  // namespace

ObjectModule* CClassSenior::GetObjectModule() {
    return FindModuleOf<ObjectModule>(GetCore(), LUMAREX_MODULE_OBJECT);
}
PaintModule* CClassSenior::GetPaintModule() {
    return FindModuleOf<PaintModule>(GetCore(), LUMAREX_MODULE_PAINT);
}
ResourceModule* CClassSenior::GetResourceModule() {
    return FindModuleOf<ResourceModule>(GetCore(), LUMAREX_MODULE_RESOURCE);
}
MusicModule* CClassSenior::GetMusicModule() {
    return FindModuleOf<MusicModule>(GetCore(), LUMAREX_MODULE_MUSIC);
}
InputModule* CClassSenior::GetInputModule() {
    return FindModuleOf<InputModule>(GetCore(), LUMAREX_MODULE_INPUT);
}

// Sends the event whose target and code are held in the core's integer properties 16 and 17; a 0
// in either one turns it off. Without a core both read as -2 and pass this test, but SendEvent
// then finds no object module and stops.
void CClassSenior::SendDefaultEvent(uintptr_t data, uintptr_t param) {
    const int32_t target = GetIntProperty(16);
    const int32_t code = GetIntProperty(17);
    if (target == 0 || code == 0) {
        return;
    }
    GameEvent event = MakeGameEvent(uint32_t(target), uint32_t(code), data, param);
    SendEvent(&event);
}

// The size comes from the paint module and is 0 until there is one, so a caller that divides by it
// must check first.
int32_t CClassSenior::GetScreenWidth() {
    PaintModule* paint = GetPaintModule();
    return paint ? paint->GetWidth() : 0;
}
int32_t CClassSenior::GetScreenHeight() {
    PaintModule* paint = GetPaintModule();
    return paint ? paint->GetHeight() : 0;
}
// Without an object module `out` keeps what the caller had in it, so it should be initialised
// before the call. GetInputState differs: it clears its result in that case.
RasterRect& CClassSenior::GetViewRect(RasterRect& out) {
    if (ObjectModule* objects = GetObjectModule()) {
        objects->GetViewRect(out);
    }
    return out;
}
uint32_t CClassSenior::GetKeyModifiers() {
    InputModule* input = GetInputModule();
    return input != nullptr ? input->KeyModifiers() : 0;
}
// The time is cut to 32 bits, so spans should be taken as unsigned 32-bit differences, as
// BaseModule::Tick does.
uint32_t CClassSenior::GetTime() {
    return GetCore() ? uint32_t(GetCore()->GetTime()) : 0;
}

void CClassSenior::SetIntProperty(uint32_t id, int32_t value) {
    if (GetCore()) {
        GetCore()->SetIntProperty(id, value);
    }
}
// Answers -2, not 0, when there is no core, so a test for 0 alone does not catch that case.
int32_t CClassSenior::GetIntProperty(uint32_t id) {
    return GetCore() ? GetCore()->GetIntProperty(id) : -2;
}
void CClassSenior::SetStringProperty(uint32_t id, const char* text) {
    if (GetCore()) {
        GetCore()->SetStringProperty(id, text);
    }
}
// Null when there is no core, so the result needs a check before it is used as text.
const char* CClassSenior::GetStringProperty(uint32_t id) {
    return GetCore() ? GetCore()->GetStringProperty(id) : nullptr;
}

uint32_t CClassSenior::AddResourceFile(const char* path, const char* alias) {
    ResourceModule* resources = GetResourceModule();
    return resources ? resources->AddFile(path, alias).rs : 0;
}

// The three load calls go to the resource module as core messages instead of through a module
// pointer. False therefore covers a missing core as well as a send that the core reports as
// failed.
bool CClassSenior::LoadResourceDirectory(const char* path) {
    return GetCore() && GetCore()->SendMessage(LUMAREX_MODULE_RESOURCE, LUMAREX_MSG_LOAD_DIRECTORY,
                                               MessageData(path), 0);
}
bool CClassSenior::LoadResourcePack(const char* path) {
    return GetCore() && GetCore()->SendMessage(LUMAREX_MODULE_RESOURCE, LUMAREX_MSG_LOAD_PACK,
                                               MessageData(path), 0);
}

// The block carries no length of its own in the message data, so the length travels in the
// parameter, which the two path loaders leave at 0.
bool CClassSenior::LoadResourcePackFromMemory(const uint8_t* block, uint32_t length) {
    return GetCore() && GetCore()->SendMessage(LUMAREX_MODULE_RESOURCE, LUMAREX_MSG_LOAD_MEM_PACK,
                                               MessageData(block), length);
}

// Fills `out` for one frame of a named picture. Problems are logged and not otherwise reported, so
// the caller must check `out.record` before using it. With no paint module or a null name, the
// result is blank and nothing is logged.
PictureInfo& CClassSenior::GetPicture(PictureInfo& out, const char* name, int32_t frame) {
    PaintModule* paint = GetPaintModule();
    if (paint == nullptr || name == nullptr) {
        out = PictureInfo{};
        return out;
    }
    paint->GetImageInfo(out, name, frame);
    if (out.record == nullptr) {
        // The frame check reads the record, so it has to follow the null test. Frames count from
        // 0: a picture with 4 frames takes 0 to 3, and 4 is logged, yet `out` is still returned as
        // the paint module filled it.
        WriteRunLog("res \"%s\" does not exists!", name);
    } else if (frame < 0 || frame >= out.record->frameCount) {
        WriteRunLog("res \"%s\" invalid frame(%d)!", name, frame);
    }
    return out;
}

// Frees the picture's image in the paint module and, with `alsoData`, its data in the resource
// module too.
void CClassSenior::ReleasePicture(const char* name, bool alsoData) {
    PaintModule* paint = GetPaintModule();
    if (paint == nullptr || name == nullptr) {
        return;
    }
    if (alsoData) {
        // The data is freed by key, and only the image info supplies that key, so this lookup
        // comes before FreeImage.
        PictureInfo info;
        paint->GetImageInfo(info, name, 0);
        if (ResourceModule* resources = GetResourceModule(); resources && info.record) {
            resources->FreeData(info.key);
        }
    }
    paint->FreeImage(name);
}

const uint8_t* CClassSenior::GetResourceData(const char* name) {
    ResourceModule* resources = GetResourceModule();
    if (resources == nullptr || name == nullptr) {
        return nullptr;
    }
    // The name is normalised by ResourceNameOf before hashing, so the key must be built through
    // both steps to match. Testing Exists first gives null for an unknown name without asking for
    // its data.
    const ResourceKey key = HashNameTriple(ResourceNameOf(name).c_str());
    return resources->Exists(key) ? resources->GetData(key) : nullptr;
}

void CClassSenior::DrawPictureRect(const PictureInfo& picture, int32_t x, int32_t y, int32_t width,
                                   int32_t height, double angle) {
    PaintModule* paint = GetPaintModule();
    if (paint == nullptr) {
        return;
    }
    // A width or height below 1 is replaced by that of the screen, each on its own: on an 800 x
    // 600 screen, 0 x 50 draws 800 x 50. The position is not subtracted, so x = 100 still gets the
    // full 800.
    paint->DrawImageRect(picture, x, y, width < 1 ? GetScreenWidth() : width,
                         height < 1 ? GetScreenHeight() : height, angle);
}

void CClassSenior::ClearScreen(uint32_t colour) {
    if (PaintModule* paint = GetPaintModule()) {
        paint->Clear(colour);
    }
}

void CClassSenior::InvalidateAll() {
    if (ObjectModule* objects = GetObjectModule()) {
        objects->InvalidateAll();
    }
}

// An event registered while there is no input module is dropped silently, so registration has to
// wait until that module has joined the core. The same holds for the other input setters below.
void CClassSenior::RegisterGlobalEvent(uint32_t code, const GameEvent& event) {
    if (InputModule* input = GetInputModule()) {
        input->RegisterGlobalEvent(code, event);
    }
}
void CClassSenior::UnregisterGlobalEvent(uint32_t code) {
    if (InputModule* input = GetInputModule()) {
        input->UnregisterGlobalEvent(code);
    }
}
uint32_t CClassSenior::SetGlobalListener(uint32_t objectId) {
    InputModule* input = GetInputModule();
    return input ? input->SetGlobalListener(objectId) : 0;
}
void CClassSenior::SetModalObject(uint32_t objectId) {
    if (InputModule* input = GetInputModule()) {
        input->SetModalObject(objectId);
    }
}
void CClassSenior::RefreshPointer() {
    if (InputModule* input = GetInputModule()) {
        input->RefreshPointer();
    }
}
void CClassSenior::SetCursor(plat::CursorShape cursor) {
    if (InputModule* input = GetInputModule()) {
        input->SetCursor(cursor);
    }
}
void CClassSenior::ShowCursor(bool show) {
    if (InputModule* input = GetInputModule()) {
        input->ShowCursor(show);
    }
}
void CClassSenior::SetFocusObject(uint32_t objectId) {
    if (InputModule* input = GetInputModule()) {
        input->SetFocusObject(objectId);
    }
}
InputState& CClassSenior::GetInputState(InputState& out) {
    if (InputModule* input = GetInputModule()) {
        input->GetInputState(out);
    } else {
        // Cleared so that a caller reusing its structure does not take an earlier state for the
        // current one.
        out = InputState{};
    }
    return out;
}

// The Create calls hand this module to the object module along with the request, and answer null
// when there is no object module.
PObject* CClassSenior::CreatePObject() {
    ObjectModule* objects = GetObjectModule();
    return objects ? objects->CreatePObject(this) : nullptr;
}
BITObject* CClassSenior::CreateBITObject(const PictureInfo& picture) {
    ObjectModule* objects = GetObjectModule();
    return objects ? objects->CreateBITObject(picture, this) : nullptr;
}
PlaneObject* CClassSenior::CreatePlane(int32_t width, int32_t height, uint32_t fillColour) {
    ObjectModule* objects = GetObjectModule();
    return objects ? objects->CreatePlaneObject(width, height, fillColour, this) : nullptr;
}
PObject* CClassSenior::FindObjectByName(const char* name) {
    ObjectModule* objects = GetObjectModule();
    return objects ? objects->FindObjectByName(name) : nullptr;
}
PObject* CClassSenior::GetObject(uint32_t id) {
    ObjectModule* objects = GetObjectModule();
    return objects ? objects->GetObject(id) : nullptr;
}
// Removes an object in one of two ways: hidden at once and deleted through AnimDelete, or by a
// delete message to the object module. In both cases the caller should treat the pointer as gone
// afterwards.
void CClassSenior::DeleteObject(PObject* object, bool hideFirst) {
    if (object == nullptr || GetCore() == nullptr) {
        return;
    }
    if (hideFirst) {
        // Update follows Hide so that the change is passed on before the deletion is requested. No
        // event reports the end, since AnimDelete gets a null `done`.
        object->Hide();
        object->Update();
        AnimDelete(object, nullptr);
    } else {
        GetCore()->SendMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_DELETE_OBJECT,
                               MessageData(object), 0);
    }
}

// Calls the object module's OnMessage directly, past the core's queue, so its answer is returned
// to the caller. A 0 also stands for a refused event: the sending module needs a non-zero id, and
// the event a non-zero target and code.
int CClassSenior::SendEvent(GameEvent* event) {
    ObjectModule* objects = GetObjectModule();
    if (objects == nullptr || GetId() == 0 || event == nullptr || event->target == 0 ||
        event->code == 0) {
        return 0;
    }
    return objects->OnMessage(LUMAREX_MSG_SEND_EVENT, MessageData(event), 0);
}
void CClassSenior::PostEvent(const GameEvent& event) {
    ObjectModule* objects = GetObjectModule();
    if (objects == nullptr || GetId() == 0 || event.target == 0 || event.code == 0) {
        return;
    }
    // Posting is also a direct call, so the object module gets the address while the caller's
    // event still exists. Nothing is returned, so an event refused by the checks above leaves no
    // trace.
    objects->OnMessage(LUMAREX_MSG_POST_EVENT, MessageData(&event), 0);
}

// Without a music module the answer is 0 and `finish` is not passed on, so a caller must not wait
// for that event after a 0.
uint32_t CClassSenior::PlaySound(const char* name, int32_t loops, const GameEvent* finish) {
    MusicModule* music = GetMusicModule();
    return music ? music->PlaySound(name, loops, finish) : 0;
}
void CClassSenior::StopSound(uint32_t channel) {
    if (MusicModule* music = GetMusicModule()) {
        music->Stop(channel);
    }
}
void CClassSenior::ResumeSound(uint32_t channel, bool restart) {
    if (MusicModule* music = GetMusicModule()) {
        music->Resume(channel, restart);
    }
}
void CClassSenior::PauseSound(uint32_t channel) {
    if (MusicModule* music = GetMusicModule()) {
        music->Pause(channel);
    }
}
void CClassSenior::FreeSound(const char* name) {
    if (MusicModule* music = GetMusicModule()) {
        music->FreeSound(name);
    }
}
void CClassSenior::StopAllSounds() {
    if (MusicModule* music = GetMusicModule()) {
        music->StopAll();
    }
}
// A mute set before the music module exists is lost and has to be set again once it has joined.
void CClassSenior::SetMute(int32_t mute) {
    if (MusicModule* music = GetMusicModule()) {
        music->SetMute(mute);
    }
}

EventGroup* CClassSenior::BeginGroup() {
    ObjectModule* objects = GetObjectModule();
    // The Lumarex:: prefix is required here and in the calls below: inside a member function the
    // plain name would find the member itself, which hides the free function and takes other
    // arguments.
    return objects ? Lumarex::BeginGroup(*objects) : nullptr;
}
EventGroup* CClassSenior::NextGroup() {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::NextGroup(*objects) : nullptr;
}
void CClassSenior::EndGroup() {
    if (ObjectModule* objects = GetObjectModule()) {
        Lumarex::EndGroup(*objects);
    }
}
void CClassSenior::StopGroup(EventGroup* group) {
    if (ObjectModule* objects = GetObjectModule()) {
        Lumarex::StopGroup(*objects, group);
    }
}
void CClassSenior::StopObjectEvents(uint32_t objectId) {
    if (ObjectModule* objects = GetObjectModule()) {
        Lumarex::StopObjectEvents(*objects, objectId);
    }
}
void CClassSenior::StopEvent(uint64_t eventId) {
    if (ObjectModule* objects = GetObjectModule()) {
        Lumarex::StopEvent(*objects, eventId);
    }
}

// The Anim calls pass their arguments unchanged to the free function of the same name. Without an
// object module they answer 0 and `done` is not passed on, so a sequence that continues on that
// event would stall.
uint64_t CClassSenior::AnimBlink(PObject* object, double step, int32_t count, uint32_t interval,
                                 double high, double low, const GameEvent* done) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimBlink(*objects, object, step, count, interval, high, low, done)
                   : 0;
}
uint64_t CClassSenior::AnimRotateTo(PObject* object, double step, double angle, uint32_t interval,
                                    const GameEvent* done) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimRotateTo(*objects, object, step, angle, interval, done) : 0;
}
uint64_t CClassSenior::AnimFadeTo(PObject* object, double step, double alpha, uint32_t interval,
                                  const GameEvent* done) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimFadeTo(*objects, object, step, alpha, interval, done) : 0;
}
uint64_t CClassSenior::AnimShowHide(PObject* object, bool show, const GameEvent* done) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimShowHide(*objects, object, show, done) : 0;
}
uint64_t CClassSenior::AnimMoveTo(PObject* object, double x, double y, double speed,
                                  double acceleration, double limit, const GameEvent* done) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimMoveTo(*objects, object, x, y, speed, acceleration, limit, done)
                   : 0;
}
uint64_t CClassSenior::AnimWait(uint32_t ms, const GameEvent* done) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimWait(*objects, ms, done) : 0;
}
uint64_t CClassSenior::AnimTimer(uint32_t ms, const GameEvent* done) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimTimer(*objects, ms, done) : 0;
}
uint64_t CClassSenior::AnimRepeat(uint32_t period, int32_t times, const GameEvent* event) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimRepeat(*objects, period, times, event) : 0;
}
uint64_t CClassSenior::AnimPlayFrames(PObject* object, int32_t mode, int32_t n, int32_t startFrame,
                                      uint32_t interval, const GameEvent* done) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimPlayFrames(*objects, object, mode, n, startFrame, interval, done)
                   : 0;
}
// Does not hide the object; DeleteObject with `hideFirst` does that before coming here.
uint64_t CClassSenior::AnimDelete(PObject* object, const GameEvent* done) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimDelete(*objects, object, done) : 0;
}
uint64_t CClassSenior::AnimResizeTo(PObject* object, int32_t fromWidth, int32_t fromHeight,
                                    int32_t toWidth, int32_t toHeight, int32_t stepWidth,
                                    int32_t stepHeight, const GameEvent* done) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimResizeTo(*objects, object, fromWidth, fromHeight, toWidth,
                                           toHeight, stepWidth, stepHeight, done)
                   : 0;
}
uint64_t CClassSenior::AnimCall(AnimCallFn function, const void* args, uint32_t argSize) {
    ObjectModule* objects = GetObjectModule();
    return objects ? Lumarex::AnimCall(*objects, function, args, argSize) : 0;
}

// Without a core no lock is taken and the caller is not told, so the code up to UnlockCore then
// runs unguarded.
void CClassSenior::LockCore() {
    if (GetCore()) {
        GetCore()->Lock();
    }
}
void CClassSenior::UnlockCore() {
    if (GetCore()) {
        GetCore()->Unlock();
    }
}

}  // namespace Lumarex
