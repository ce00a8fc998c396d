// An audio library that records its calls instead of playing: which sound,
// when, with which volume. A sound's bytes are its name ("wave:Snd_Pass");
// bytes starting with "bad" are no sound. Channels play until the test ends
// them (EndChannel), as a sound reaching its end would.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioLibrary.h"

namespace testing_support {

// Plays the part of an audio device through a table of free functions that work on one shared
// state. Calls that change something append a text line stamped with the test's clock, then update
// a small model of streams and their states. A test resets the state, opens a library on the
// table, moves the clock by hand and collects the lines with Take. The state outlives any library
// opened on it, so without a reset the lines, handles and settings of an earlier test remain.
struct RecordingAudioState {
    struct Stream {
        std::string sound;
        uint32_t state = plat::kAudioStopped;
    };
    std::vector<std::string> calls;
    std::map<uint32_t, Stream> streams;
    // Starts at 1 because StreamCreate returns 0 for a refused sound.
    uint32_t nextStream = 1;
    float volume = 1.0f;
    bool open = false;
    bool refuseInit = false;
    uint64_t now = 0;  // the test's clock, written into each call

    void Add(const std::string& call) { calls.push_back("@" + std::to_string(now) + " " + call); }
    std::vector<std::string> Take() {
        // The swap empties the journal, so a second Take holds only the calls made since the
        // first.
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    // Adds no line, since the library did not ask for it. Pass a handle that StreamCreate gave:
    // the lookup would insert an unknown one as a nameless stream.
    void EndChannel(uint32_t channel) { streams[channel].state = plat::kAudioStopped; }
    std::string SoundOf(uint32_t channel) {
        // Counting first keeps a mere question from inserting a stream.
        return streams.count(channel) ? streams[channel].sound : "?";
    }
};

inline RecordingAudioState& RecordedAudio() {
    static RecordingAudioState state;
    return state;
}

namespace recording_audio {

inline RecordingAudioState& S() {
    return RecordedAudio();
}
inline std::string Name(uint32_t channel) {
    return std::to_string(channel) + "(" + S().SoundOf(channel) + ")";
}
inline int32_t Init(int32_t device, uint32_t frequency, uint32_t, uint64_t) {
    // Logged before the refusal, so a failed attempt can be seen too.
    S().Add("init " + std::to_string(device) + " " + std::to_string(frequency));
    if (S().refuseInit) {
        return 0;
    }
    S().open = true;
    return 1;
}
inline int32_t Start() {
    S().Add("start");
    return S().open ? 1 : 0;
}
inline int32_t Stop() {
    S().Add("stop output");
    // Streams stop but keep their handles and can be played again; only Free and StreamFree drop
    // them.
    for (auto& [handle, stream] : S().streams) {
        stream.state = plat::kAudioStopped;
    }
    return 1;
}
inline int32_t Free() {
    S().Add("free output");
    S().open = false;
    // The handle counter runs on, so streams made after reopening get new numbers.
    S().streams.clear();
    return 1;
}
inline uint32_t StreamCreate(const void* data, uint64_t offset, uint64_t length, uint32_t) {
    const std::string sound(static_cast<const char*>(data) + offset, length);
    if (sound.rfind("bad", 0) == 0) {
        S().Add("create " + sound + " refused");
        return 0;
    }
    const uint32_t handle = S().nextStream++;
    // Stored before the line is written, because Name looks the sound up: the first stream gives
    // "@0 create 1(wave:Snd_Pass)" at time 0.
    S().streams[handle] = {sound, plat::kAudioStopped};
    S().Add("create " + Name(handle));
    return handle;
}
inline int32_t StreamFree(uint32_t stream) {
    // Written before the erase, or the name would come out as "?".
    S().Add("free " + Name(stream));
    return S().streams.erase(stream) ? 1 : 0;
}
inline int32_t ChannelPlay(uint32_t channel, int32_t restart) {
    // A restart shows only in this line; the model keeps no play position.
    S().Add("play " + Name(channel) + (restart ? " restart" : ""));
    auto it = S().streams.find(channel);
    if (it == S().streams.end()) {
        return 0;
    }
    it->second.state = plat::kAudioPlaying;
    return 1;
}
inline int32_t ChannelPause(uint32_t channel) {
    S().Add("pause " + Name(channel));
    auto it = S().streams.find(channel);
    // Only a playing stream can be paused; a stopped, paused or unknown one gives 0, though the
    // attempt is logged.
    if (it == S().streams.end() || it->second.state != plat::kAudioPlaying) {
        return 0;
    }
    it->second.state = plat::kAudioPaused;
    return 1;
}
inline int32_t ChannelStop(uint32_t channel) {
    S().Add("stop " + Name(channel));
    auto it = S().streams.find(channel);
    if (it == S().streams.end()) {
        return 0;
    }
    it->second.state = plat::kAudioStopped;
    return 1;
}
// Leaves no line, so the journal does not depend on how often the state is polled.
inline uint32_t ChannelIsActive(uint32_t channel) {
    auto it = S().streams.find(channel);
    return it == S().streams.end() ? plat::kAudioStopped : it->second.state;
}
inline int32_t SetVolume(float volume) {
    char text[32];
    std::snprintf(text, sizeof text, "volume %.2f", volume);
    S().Add(text);
    S().volume = volume;
    return 1;
}
inline float GetVolume() {
    return S().volume;
}
inline const char* ErrorText() {
    return "no device in this test";
}

}  // namespace recording_audio

inline plat::AudioFunctions RecordingAudioFunctions() {
    using namespace recording_audio;
    // Filled by position, so the order must follow the fields of plat::AudioFunctions. Start, Stop
    // and Free share one signature, so a swap among them would still compile.
    return {Init,       Start,       Stop,         Free,        StreamCreate,
            StreamFree, ChannelPlay, ChannelPause, ChannelStop, ChannelIsActive,
            SetVolume,  GetVolume,   ErrorText};
}

// A library on the recorder (tests empty it with ResetRecordedAudio first).
inline void ResetRecordedAudio() {
    RecordedAudio() = RecordingAudioState();
}
inline std::unique_ptr<plat::AudioLibrary> OpenRecordingAudio() {
    return std::make_unique<plat::AudioLibrary>(RecordingAudioFunctions());
}

}  // namespace testing_support
