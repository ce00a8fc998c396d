#include "platform/MessageBox.h"

#include <cstdio>

#include "platform/TextCodec.h"

namespace plat {

void ShowFatalMessage(std::string_view title, std::string_view text) {
    std::string line = GbkToUtf8(title) + ": " + GbkToUtf8(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace plat
