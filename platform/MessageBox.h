// The message box for errors that end the program's start-up.
#pragma once

#include <string_view>

namespace plat {

// Shows a GBK text to the user and waits until it has been read. Without a
// display it goes to standard error, converted for the terminal.
void ShowFatalMessage(std::string_view title, std::string_view text);

}  // namespace plat
