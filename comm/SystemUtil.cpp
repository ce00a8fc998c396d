/*
 * Answers with a fixed system version, shows errno as text in a box and plays numbered wave files.
 * The three functions share no state.
 */
#include "comm/SystemUtil.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/AudioOneShot.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace {

constexpr uint32_t kWorkstationProduct = 0x30000;
constexpr uint32_t kVersion10Workstation = 0x200000;

}  // namespace

int32_t GetWindowsVersionFlags(uint32_t& word) {
    word = kWorkstationProduct | kVersion10Workstation;
    return 1;
}

void ShowLastErrorBox(const char* operation) {
    // Read before the text is built, because an allocation may overwrite errno.
    int error = errno;
    // A null operation becomes an empty prefix, since std::string must not be built from null.
    std::string text = std::string(operation != nullptr ? operation : "") +
                       " 由于以下错误而失败: " + std::generic_category().message(error);
    plat::ShowFatalMessage("错误", text);
}

void PlaySoundResource(uint32_t id, uint32_t flags) {
    const std::string path =
        plat::JoinPath(plat::ProgramFolder(), "resources/sound/" + std::to_string(id) + ".wav");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return;
    }
    // The whole file is loaded because the sound call takes a pointer and a byte count.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    plat::PlayOneShotSound(bytes.data(), uint32_t(bytes.size()),
                           flags | plat::kSoundMemory | plat::kSoundNoDefault);
}
