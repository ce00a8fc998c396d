// The audio library the music module plays its sounds with: a module file of
// the program folder, loaded at run time and bound function by function by
// name, so that a program folder without it (or a machine without an audio
// device) runs silent. Channels are stream handles; 0 is none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// The module's file in the program folder.
inline constexpr const char* kAudioModuleFile = "libdigpit-audio.so";

// Answers of isActive.
enum : uint32_t {
    kAudioStopped = 0,
    kAudioPlaying = 1,
    kAudioStalled = 2,
    kAudioPaused = 3,
};

// The functions, each under the name the module exports (in brackets).
struct AudioFunctions {
    // [DigpitAudioInit] device -1 is the default output; 1 on success.
    int32_t (*init)(int32_t device, uint32_t frequency, uint32_t flags, uint64_t window);
    int32_t (*start)();  // [DigpitAudioStart]
    int32_t (*stop)();   // [DigpitAudioStop] every channel stops
    int32_t (*free)();   // [DigpitAudioFree] the output is closed
    // [DigpitAudioStreamCreate] a stream that plays the bytes at data +
    // offset (a wave, MP3 or Ogg file image); 0 when they are no sound.
    uint32_t (*streamCreate)(const void* data, uint64_t offset, uint64_t length, uint32_t flags);
    int32_t (*streamFree)(uint32_t stream);                     // [DigpitAudioStreamFree]
    int32_t (*channelPlay)(uint32_t channel, int32_t restart);  // [DigpitAudioChannelPlay]
    int32_t (*channelPause)(uint32_t channel);                  // [DigpitAudioChannelPause]
    int32_t (*channelStop)(uint32_t channel);                   // [DigpitAudioChannelStop]
    uint32_t (*channelIsActive)(uint32_t channel);              // [DigpitAudioChannelIsActive]
    int32_t (*setVolume)(float volume);                         // [DigpitAudioSetVolume] 0.0-1.0
    float (*getVolume)();                                       // [DigpitAudioGetVolume]
    // [DigpitAudioErrorText] why the last call failed; may be missing.
    const char* (*errorText)();
};

class AudioLibrary {
public:
    // Loads the module file and binds every function; null and the reason
    // when the file is missing, does not load or lacks a function.
    static std::unique_ptr<AudioLibrary> Open(const std::string& path, std::string& why);
    // kAudioModuleFile of the program folder.
    static std::unique_ptr<AudioLibrary> OpenInProgramFolder(std::string& why);

    // A table that lives in the process (the tests' recording back end).
    explicit AudioLibrary(const AudioFunctions& functions) : functions_(functions) {}
    ~AudioLibrary();
    AudioLibrary(const AudioLibrary&) = delete;
    AudioLibrary& operator=(const AudioLibrary&) = delete;

    const AudioFunctions& Functions() const { return functions_; }
    // The module's reason for the last failure, or "" when it gives none.
    std::string ErrorText() const;

private:
    AudioLibrary(void* handle, const AudioFunctions& functions)
        : handle_(handle), functions_(functions) {}

    void* handle_ = nullptr;
    AudioFunctions functions_;
};

}  // namespace plat
