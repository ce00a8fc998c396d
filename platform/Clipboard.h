// The clipboard's text, GBK in and out. On a screen it is the desktop's
// clipboard; without one, a text kept in the process.
#pragma once

#include <string>
#include <string_view>

namespace plat {

bool SetClipboardText(std::string_view gbk);
// Empty when the clipboard holds no text.
std::string GetClipboardText();

}  // namespace plat
