// The message box for errors that end the program's start-up and for the
// engine's fault reports.
#pragma once

#include <string_view>

namespace plat {

// Shows a GBK text to the user and waits until it has been read: a message
// box on the screen when the display has one, otherwise standard error,
// converted for the terminal.
void ShowFatalMessage(std::string_view title, std::string_view text);

}  // namespace plat
