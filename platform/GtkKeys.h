// The key codes of WindowMessages.h for the toolkit's key symbols.
#pragma once

#include <cstdint>

namespace plat {

// The key code of an unshifted key symbol (a letter's lower-case symbol,
// the digit under a shifted sign); 0 for symbols no key code names.
uint32_t KeyCodeOfKeySymbol(uint32_t keySymbol);

// The scan code of an X key code (the evdev code, which is the PC set-1
// code for the keys a game reads), 0 when there is none.
inline uint32_t ScanCodeOfXKeyCode(uint32_t keyCode) {
    return keyCode >= 8 && keyCode < 8 + 0x80 ? keyCode - 8 : 0;
}

}  // namespace plat
