// The one-shot sound: a wave image in memory played at once through the
// audio module of the program folder (AudioLibrary.h), replacing the one-shot
// sound before it. Without the module or an audio device nothing is heard.
#pragma once

#include <cstdint>

namespace plat {

// Flags, with the values callers pass.
enum : uint32_t {
    kSoundAsync = 0x1,      // return at once; otherwise when the sound has ended
    kSoundNoDefault = 0x2,  // no stand-in sound when this one cannot play (there never is one)
    kSoundMemory = 0x4,     // the data is a file image in memory (always so here)
    kSoundLoop = 0x8,       // with kSoundAsync: again and again until the next one-shot
    kSoundNoStop = 0x10,    // refused while a one-shot sound plays
};

// Null data stops the one-shot sound. False when nothing plays.
bool PlayOneShotSound(const void* data, uint32_t length, uint32_t flags);

}  // namespace plat
