#include "platform/MessageBox.h"

#include <cstdio>

#include "platform/GtkDisplay.h"
#include "platform/TextCodec.h"

namespace plat {

void ShowFatalMessage(std::string_view title, std::string_view text) {
    // Standard error keeps the text also when a screen shows it: a log of
    // the terminal then still says why the program ended.
    std::string line = GbkToUtf8(title) + ": " + GbkToUtf8(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    if (GtkDisplay* gtk = GetGtkDisplay()) {
        gtk->ShowMessage(title, text);
    }
}

}  // namespace plat
