// The audio module: the functions plat::AudioLibrary binds by name, over
// SDL2_mixer. Every stream is a decoded sound with a mixer channel of its own
// for its whole life, so a stream handle is also its channel: playing it
// again without restart leaves it running, and asking whether it is active is
// asking its mixer channel. SDL is used for audio only.
#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/AudioLibrary.h"
#include "platform/AudioOneShot.h"

#define AUDIO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using plat::kAudioPaused;
using plat::kAudioPlaying;
using plat::kAudioStopped;
using plat::kSoundAsync;
using plat::kSoundLoop;
using plat::kSoundNoStop;

struct Stream {
    Mix_Chunk* chunk = nullptr;
    int channel = -1;
};

struct State {
    std::recursive_mutex lock;
    int opens = 0;  // the output is open while this is above 0
    std::map<uint32_t, Stream> streams;
    uint32_t nextHandle = 1;
    int channelCount = 0;
    std::vector<int> freeChannels;
    float volume = 1.0f;
    std::string error;
    uint32_t oneShot = 0;      // the stream of the one-shot sound, 0 when none
    bool oneShotOpen = false;  // the one-shot sound holds the output open
};

State& S() {
    static State state;
    return state;
}

int32_t Fail(const std::string& why) {
    S().error = why;
    return 0;
}

int MixVolume() {
    return int(std::lround(S().volume * MIX_MAX_VOLUME));
}

Stream* Find(uint32_t handle) {
    auto it = S().streams.find(handle);
    return it == S().streams.end() ? nullptr : &it->second;
}

// What the sound system's own library complains about while the output
// opens (on a machine without sound: no card, no configuration) would go to
// the terminal; it is kept instead and joins the reason of a failed open,
// which the caller logs. Only the opening thread reaches the library then.
std::string& AlsaComplaints() {
    static std::string text;
    return text;
}

void KeepAlsaComplaint(const char* /*file*/, int /*line*/, const char* function, int /*err*/,
                       const char* format, ...) {
    std::string& text = AlsaComplaints();
    if (text.size() > 1024) {
        return;
    }
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text += text.empty() ? "ALSA: " : "; ";
    text += std::string(function != nullptr ? function : "") + ": " + line;
}

// Keeps the sound library's complaints for the time of one open; the
// library's own handler is back afterwards, as this module may be unloaded.
class AlsaComplaintScope {
public:
    AlsaComplaintScope() {
        AlsaComplaints().clear();
        snd_lib_error_set_handler(KeepAlsaComplaint);
    }
    ~AlsaComplaintScope() { snd_lib_error_set_handler(nullptr); }
    AlsaComplaintScope(const AlsaComplaintScope&) = delete;
    AlsaComplaintScope& operator=(const AlsaComplaintScope&) = delete;

    std::string With(const std::string& why) const {
        const std::string& kept = AlsaComplaints();
        return kept.empty() ? why : why + " (" + kept + ")";
    }
};

bool OpenOutput(uint32_t frequency) {
    State& s = S();
    if (s.opens > 0) {
        ++s.opens;
        return true;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const AlsaComplaintScope complaints;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Fail(complaints.With(std::string("no audio: ") + SDL_GetError()));
        return false;
    }
    if (Mix_OpenAudio(int(frequency ? frequency : 44100), MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Fail(complaints.With(std::string("no audio device: ") + Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(0);
    s.channelCount = 0;
    s.freeChannels.clear();
    s.opens = 1;
    return true;
}

void FreeStream(uint32_t handle) {
    State& s = S();
    Stream* stream = Find(handle);
    if (!stream) {
        return;
    }
    Mix_HaltChannel(stream->channel);
    Mix_FreeChunk(stream->chunk);
    s.freeChannels.push_back(stream->channel);
    s.streams.erase(handle);
    if (s.oneShot == handle) {
        s.oneShot = 0;
    }
}

void CloseOutput() {
    State& s = S();
    if (s.opens == 0 || --s.opens > 0) {
        return;
    }
    while (!s.streams.empty()) {
        FreeStream(s.streams.begin()->first);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.oneShotOpen = false;
}

uint32_t CreateStream(const void* data, uint64_t offset, uint64_t length) {
    State& s = S();
    if (s.opens == 0) {
        return Fail("the audio output is not open");
    }
    if (!data || length == 0 || length > uint64_t(INT32_MAX)) {
        return Fail("no sound data");
    }
    SDL_RWops* rw = SDL_RWFromConstMem(static_cast<const uint8_t*>(data) + offset, int(length));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        return Fail(std::string("not a sound: ") + Mix_GetError());
    }
    int channel;
    if (!s.freeChannels.empty()) {
        channel = s.freeChannels.back();
        s.freeChannels.pop_back();
    } else {
        channel = s.channelCount++;
        Mix_AllocateChannels(s.channelCount);
    }
    Mix_Volume(channel, MixVolume());
    uint32_t handle = s.nextHandle++;
    if (s.nextHandle == 0) {
        s.nextHandle = 1;  // 0 means no stream
    }
    s.streams[handle] = Stream{chunk, channel};
    return handle;
}

uint32_t ActiveState(const Stream& stream) {
    if (!Mix_Playing(stream.channel)) {
        return kAudioStopped;
    }
    return Mix_Paused(stream.channel) ? kAudioPaused : kAudioPlaying;
}

}  // namespace

AUDIO_EXPORT int32_t DigpitAudioInit(int32_t /*device*/, uint32_t frequency, uint32_t /*flags*/,
                                     uint64_t /*window*/) {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    if (!OpenOutput(frequency)) {
        return 0;
    }
    Mix_Volume(-1, MixVolume());
    return 1;
}

AUDIO_EXPORT int32_t DigpitAudioStart() {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    return S().opens > 0 ? 1 : Fail("the audio output is not open");
}

AUDIO_EXPORT int32_t DigpitAudioStop() {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    if (S().opens == 0) {
        return Fail("the audio output is not open");
    }
    Mix_HaltChannel(-1);
    return 1;
}

AUDIO_EXPORT int32_t DigpitAudioFree() {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    if (S().opens == 0) {
        return Fail("the audio output is not open");
    }
    CloseOutput();
    return 1;
}

AUDIO_EXPORT uint32_t DigpitAudioStreamCreate(const void* data, uint64_t offset, uint64_t length,
                                              uint32_t /*flags*/) {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    return CreateStream(data, offset, length);
}

AUDIO_EXPORT int32_t DigpitAudioStreamFree(uint32_t stream) {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    if (!Find(stream)) {
        return Fail("no such stream");
    }
    FreeStream(stream);
    return 1;
}

AUDIO_EXPORT int32_t DigpitAudioChannelPlay(uint32_t channel, int32_t restart) {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    Stream* stream = Find(channel);
    if (!stream) {
        return Fail("no such channel");
    }
    const uint32_t state = ActiveState(*stream);
    if (!restart && state == kAudioPaused) {
        Mix_Resume(stream->channel);
        return 1;
    }
    if (!restart && state == kAudioPlaying) {
        return 1;
    }
    if (Mix_PlayChannel(stream->channel, stream->chunk, 0) < 0) {
        return Fail(std::string("cannot play: ") + Mix_GetError());
    }
    return 1;
}

AUDIO_EXPORT int32_t DigpitAudioChannelPause(uint32_t channel) {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    Stream* stream = Find(channel);
    if (!stream || ActiveState(*stream) != kAudioPlaying) {
        return Fail("the channel is not playing");
    }
    Mix_Pause(stream->channel);
    return 1;
}

AUDIO_EXPORT int32_t DigpitAudioChannelStop(uint32_t channel) {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    Stream* stream = Find(channel);
    if (!stream) {
        return Fail("no such channel");
    }
    Mix_HaltChannel(stream->channel);
    return 1;
}

AUDIO_EXPORT uint32_t DigpitAudioChannelIsActive(uint32_t channel) {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    Stream* stream = Find(channel);
    return stream ? ActiveState(*stream) : kAudioStopped;
}

AUDIO_EXPORT int32_t DigpitAudioSetVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        return Fail("volume out of range");
    }
    S().volume = volume;
    if (S().opens > 0) {
        Mix_Volume(-1, MixVolume());
    }
    return 1;
}

AUDIO_EXPORT float DigpitAudioGetVolume() {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    return S().volume;
}

AUDIO_EXPORT const char* DigpitAudioErrorText() {
    std::lock_guard<std::recursive_mutex> lock(S().lock);
    return S().error.c_str();
}

// The one-shot sound: a wave image played at once, replacing the one-shot
// sound before it (or, with kSoundNoStop, refused while that one plays). Null
// data stops it. Without kSoundAsync the call returns when the sound ends.
// The output is opened on first use and stays open.
AUDIO_EXPORT int32_t DigpitAudioPlaySound(const void* data, uint32_t length, uint32_t flags) {
    uint32_t handle;
    {
        std::lock_guard<std::recursive_mutex> lock(S().lock);
        State& s = S();
        Stream* playing = s.oneShot ? Find(s.oneShot) : nullptr;
        if (playing && (flags & kSoundNoStop) && data && ActiveState(*playing) != kAudioStopped) {
            return Fail("a sound is playing");
        }
        if (s.oneShot) {
            FreeStream(s.oneShot);
        }
        if (!data) {
            return 1;
        }
        if (!s.oneShotOpen) {
            if (!OpenOutput(44100)) {
                return 0;
            }
            s.oneShotOpen = true;
        }
        handle = CreateStream(data, 0, length);
        Stream* stream = handle ? Find(handle) : nullptr;
        if (!stream) {
            return 0;
        }
        s.oneShot = handle;
        const bool loop = (flags & kSoundLoop) && (flags & kSoundAsync);
        if (Mix_PlayChannel(stream->channel, stream->chunk, loop ? -1 : 0) < 0) {
            FreeStream(handle);
            return Fail(std::string("cannot play: ") + Mix_GetError());
        }
        if (flags & kSoundAsync) {
            return 1;
        }
    }
    // Waits for the end; another thread may replace or stop the sound meanwhile.
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> lock(S().lock);
            Stream* stream = Find(handle);
            if (!stream || ActiveState(*stream) == kAudioStopped) {
                return 1;
            }
        }
        SDL_Delay(10);
    }
}
