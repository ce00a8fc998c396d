#include "platform/AudioOneShot.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "platform/AudioLibrary.h"
#include "platform/Paths.h"

namespace plat {
namespace {

using PlaySoundFunction = int32_t (*)(const void* data, uint32_t length, uint32_t flags);

// The module is loaded on first use and stays for the process: a sound
// played without waiting goes on after the call.
PlaySoundFunction OneShotFunction() {
    static std::mutex lock;
    static void* handle = nullptr;
    static PlaySoundFunction play = nullptr;
    std::lock_guard<std::mutex> guard(lock);
    if (!play) {
        const std::string path = JoinPath(ProgramFolder(), kAudioModuleFile);
        std::error_code ignored;
        if (!handle && std::filesystem::is_regular_file(path, ignored)) {
            handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
        if (handle) {
            play = reinterpret_cast<PlaySoundFunction>(dlsym(handle, "DigpitAudioPlaySound"));
        }
    }
    return play;
}

}  // namespace

bool PlayOneShotSound(const void* data, uint32_t length, uint32_t flags) {
    const PlaySoundFunction play = OneShotFunction();
    return play && play(data, length, flags) != 0;
}

}  // namespace plat
