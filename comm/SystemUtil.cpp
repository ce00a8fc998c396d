#include "comm/SystemUtil.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/MessageBox.h"

namespace {

constexpr uint32_t kWorkstationProduct = 0x30000;
constexpr uint32_t kVersion10Workstation = 0x200000;

}  // namespace

int32_t GetWindowsVersionFlags(uint32_t& word) {
    word = kWorkstationProduct | kVersion10Workstation;
    return 1;
}

void ShowLastErrorBox(const char* operation) {
    int error = errno;
    std::string text = std::string(operation != nullptr ? operation : "") +
                       " 由于以下错误而失败: " + std::generic_category().message(error);
    plat::ShowFatalMessage("错误", text);
}
