/*
 * Loads the audio module at run time and looks up its functions by name. Open either returns an
 * object with all required functions bound or null with the reason in why. The object owns the
 * module handle, so the function pointers are valid only while it lives.
 */
#include "platform/AudioLibrary.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/Paths.h"

namespace plat {
namespace {

template <class F>
bool Bind(void* handle, const char* name, F& slot, std::string& why) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot) {
        why = std::string("the audio module has no ") + name;
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<AudioLibrary> AudioLibrary::Open(const std::string& path, std::string& why) {
    std::error_code ignored;
    // The error_code form keeps a failed file check from throwing; such a failure counts as a
    // missing module.
    if (!std::filesystem::is_regular_file(path, ignored)) {
        why = "no audio module " + path;
        return nullptr;
    }
    // RTLD_LOCAL: the module's audio libraries stay out of the program's
    // symbol space.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may return null and clears its message when read, so it is called once and the
        // path stands in for a missing text.
        const char* reason = dlerror();
        why = "the audio module does not load: " + std::string(reason ? reason : path);
        return nullptr;
    }
    AudioFunctions f{};
    // The chain stops at the first missing function, so why names exactly that one.
    const bool bound = Bind(handle, "DigpitAudioInit", f.init, why) &&
                       Bind(handle, "DigpitAudioStart", f.start, why) &&
                       Bind(handle, "DigpitAudioStop", f.stop, why) &&
                       Bind(handle, "DigpitAudioFree", f.free, why) &&
                       Bind(handle, "DigpitAudioStreamCreate", f.streamCreate, why) &&
                       Bind(handle, "DigpitAudioStreamFree", f.streamFree, why) &&
                       Bind(handle, "DigpitAudioChannelPlay", f.channelPlay, why) &&
                       Bind(handle, "DigpitAudioChannelPause", f.channelPause, why) &&
                       Bind(handle, "DigpitAudioChannelStop", f.channelStop, why) &&
                       Bind(handle, "DigpitAudioChannelIsActive", f.channelIsActive, why) &&
                       Bind(handle, "DigpitAudioSetVolume", f.setVolume, why) &&
                       Bind(handle, "DigpitAudioGetVolume", f.getVolume, why);
    if (!bound) {
        dlclose(handle);
        return nullptr;
    }
    // This function is optional: without it the module still opens and ErrorText returns an empty
    // string.
    f.errorText = reinterpret_cast<const char* (*)()>(dlsym(handle, "DigpitAudioErrorText"));
    return std::unique_ptr<AudioLibrary>(new AudioLibrary(handle, f));
}

std::unique_ptr<AudioLibrary> AudioLibrary::OpenInProgramFolder(std::string& why) {
    return Open(JoinPath(ProgramFolder(), kAudioModuleFile), why);
}

// Unloading makes every bound pointer invalid, so no module function may be called or still
// running by then.
AudioLibrary::~AudioLibrary() {
    if (handle_) {
        dlclose(handle_);
    }
}

std::string AudioLibrary::ErrorText() const {
    const char* text = functions_.errorText ? functions_.errorText() : nullptr;
    return text ? text : "";
}

}  // namespace plat
