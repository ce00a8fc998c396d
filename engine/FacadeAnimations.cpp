// The facade's two animations beyond the object module's own: the sound
// (it reaches the music module) and the card-turning flip (it swaps
// pictures); and the facade's smaller operations of this kind.
#include <cmath>
#include <cstring>

#include "engine/Animations.h"
#include "engine/BITObject.h"
#include "engine/ClassSenior.h"
#include "engine/CoreMessage.h"
#include "engine/GameCore.h"
#include "engine/MavPic.h"
#include "engine/MusicModule.h"
#include "engine/ObjectModule.h"
#include "engine/PpsCodec.h"
#include "engine/RunLog.h"

namespace Lumarex {
namespace {

// Lives in the event's parameter block. The name and finish event are copies, so the caller's own
// may go away before the step runs.
struct SoundParams {
    char name[32];
    int32_t loops;
    GameEvent finish;
};

int StepPlaySound(PObject*, void* params, GameCore* core, uint32_t) {
    auto* p = static_cast<SoundParams*>(params);
    if (core != nullptr) {
        if (auto* music = static_cast<MusicModule*>(core->FindModule(LUMAREX_MODULE_MUSIC))) {
            // A finish code of 0 stands for no finish event, and the music module then gets null.
            music->PlaySound(p->name, p->loops, p->finish.code != 0 ? &p->finish : nullptr);
        }
    }
    // Answering 1 ends the animation, so the sound is requested once, and a missing core or music
    // module ends it silently.
    return 1;
}

// A picture description small enough for the parameter block beside the
// flip's own fields (sides and frames fit 16 bits: pictures are at most
// 16384 a side and 256 frames).
struct PackedPicture {
    // Only the pointer is copied; the pixels stay with the record.
    ImageRecord* record;
    uint32_t serial;
    uint32_t tint;
    ResourceKey key;
    int16_t srcX;
    int16_t srcY;
    int16_t srcWidth;
    int16_t srcHeight;
    int16_t frame;
};

PackedPicture Pack(const PictureInfo& info) {
    return {info.record,
            info.serial,
            info.tint,
            info.key,
            int16_t(info.srcX),
            int16_t(info.srcY),
            int16_t(info.srcWidth),
            int16_t(info.srcHeight),
            int16_t(info.frame)};
}

PictureInfo Unpack(const PackedPicture& p) {
    PictureInfo info;
    info.record = p.record;
    info.serial = p.serial;
    info.tint = p.tint;
    info.key = p.key;
    info.srcX = p.srcX;
    info.srcY = p.srcY;
    info.srcWidth = p.srcWidth;
    info.srcHeight = p.srcHeight;
    info.frame = p.frame;
    return info;
}

// State carried from step to step. `back` is the picture not showing at the moment, `swapped` is 1
// while the other side shows, and `angle` is in degrees. `startWidth` is kept because each step
// changes the target's own width, which therefore cannot serve as the base for the next one.
struct FlipParams {
    PackedPicture back;
    int32_t step;
    int32_t total;
    int32_t swapped;
    int32_t startWidth;
    int32_t angle;
};

// Gives a picture object its picture, sized to it.
void GivePicture(PObject* target, const PictureInfo& info) {
    // A BITObject sizes itself through SetPicture; another object is scaled here if it has a
    // picture, and one without is left alone.
    if (auto* bit = dynamic_cast<BITObject*>(target)) {
        bit->SetPicture(info, true);
        return;
    }
    if (CMavPic* picture = target->GetPicture()) {
        picture->SetInfo(info);
        target->ScaleTo(info.srcWidth, info.srcHeight);
        target->Update();
    }
}

// Draws the current angle, then advances it. The width is the start width times |cos(angle)|, so
// 60 degrees gives half the width, and the sign of the cosine tells which side faces the viewer.
int StepFlip(PObject* target, void* params, GameCore*, uint32_t) {
    auto* p = static_cast<FlipParams*>(params);
    if (target == nullptr) {
        return 1;
    }
    if (p->angle != 0) {
        const float c = float(std::cos(float(p->angle) * 3.1415927f / 180.0f));
        // Swaps once per crossing: `swapped` must disagree with the cosine's sign. At 120 degrees
        // the cosine is -0.5 and the back appears; past 270 it is positive again and the first
        // picture returns.
        if ((c < 0 && p->swapped == 0) || (c >= 0 && p->swapped == 1)) {
            // Past the edge: the other side shows from now on.
            PictureInfo shown;
            if (CMavPic* picture = target->GetPicture()) {
                picture->GetInfo(shown);
            }
            GivePicture(target, Unpack(p->back));
            // The picture just replaced becomes the back, which is what lets a longer turn show it
            // again.
            p->back = Pack(shown);
            p->swapped = c < 0 ? 1 : 0;
        }
        // Must follow the swap, because GivePicture resizes the target: the width is overwritten
        // here and the height is that of the new picture.
        target->ScaleTo(std::fabs(c) * p->startWidth, target->GetHeight());
    } else {
        target->ScaleTo(p->startWidth, target->GetHeight());
    }
    target->Update();
    p->angle += p->step;
    // The total itself is not drawn: step 60 with total 240 draws 0, 60, 120 and 180, ending at
    // full width. A step above 0 is needed to reach a positive total.
    return p->angle >= p->total ? 1 : 0;
}

}  // namespace

uint64_t CClassSenior::AnimPlaySound(const char* name, int32_t loops,
                                     const GameEvent* finishEvent) {
    ObjectModule* m = GetObjectModule();
    // Leaves room for the terminator, so 31 characters is the longest name and the strcpy below
    // fits. A module found here also means there is a core to post to.
    if (m == nullptr || name == nullptr || std::strlen(name) >= sizeof(SoundParams::name)) {
        return 0;
    }
    AnimationEvent* e = m->NewAnimationEvent();
    if (e == nullptr) {
        return 0;
    }
    e->interval = 0;
    e->step = StepPlaySound;
    SoundParams& p = AnimationParams<SoundParams>(*e);
    // Resets the whole block first, so that without a finish event its code keeps the default that
    // StepPlaySound tests.
    p = SoundParams{};
    std::strcpy(p.name, name);
    p.loops = loops;
    if (finishEvent != nullptr) {
        p.finish = *finishEvent;
    }
    // Read before posting, since the event is in the object module's hands afterwards.
    const uint64_t id = e->id;
    GetCore()->PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_ADD_ANIMATION,
                           reinterpret_cast<uintptr_t>(e), 0);
    return id;
}

uint64_t CClassSenior::AnimFlip(PObject* object, int32_t step, int32_t total,
                                const PictureInfo& backPicture, uint32_t interval,
                                const GameEvent* doneEvent) {
    ObjectModule* m = GetObjectModule();
    if (m == nullptr || object == nullptr) {
        return 0;
    }
    AnimationEvent* e = m->NewAnimationEvent();
    if (e == nullptr) {
        return 0;
    }
    e->target = object;
    e->targetId = object->GetId();
    // Shorter intervals, 0 included, are raised to the minimum.
    e->interval = std::max(interval, kMinEventInterval);
    e->step = StepFlip;
    if (doneEvent != nullptr) {
        e->doneEvent = *doneEvent;
    }
    // The width is taken now, as a whole number, not at the first step; a resize in between is
    // overridden by the flip.
    AnimationParams<FlipParams>(*e) = {Pack(backPicture),           step, total, 0,
                                       int32_t(object->GetWidth()), 0};
    const uint64_t id = e->id;
    GetCore()->PostMessage(LUMAREX_MODULE_OBJECT, LUMAREX_MSG_ADD_ANIMATION,
                           reinterpret_cast<uintptr_t>(e), 0);
    return id;
}

bool CClassSenior::SavePictureToFile(const char* name, const char* path) {
    PictureInfo info;
    GetPicture(info, name, 0);
    // An unknown name shows up here as a null record. Both tests come before any encoding is done.
    if (info.record == nullptr || path == nullptr) {
        return false;
    }
    const uint8_t extra[kExtraBlockSize] = {};
    SavePpsFile(EncodePpsImage(*info.record, extra, PPS_TYPE_BEST_OF), path);
    return true;
}

void CClassSenior::SetCursorFromFile(const char* path) {
    // The %s needs a string, so a null path is logged as empty.
    WriteRunLog("cursor file \"%s\" not supported", path ? path : "");
}

// Hooks share the global listener's subscriptions, so one added here can also be removed with
// UnregisterGlobalEvent.
void CClassSenior::AddInputHook(uint32_t code, const GameEvent& event) {
    RegisterGlobalEvent(code, event);
}

void CClassSenior::RemoveInputHook(uint32_t code) {
    UnregisterGlobalEvent(code);
}

// Replaces the same listener that SetGlobalListener sets and passes on its answer.
uint32_t CClassSenior::SetInputHookObject(uint32_t objectId) {
    return SetGlobalListener(objectId);
}

}  // namespace Lumarex
