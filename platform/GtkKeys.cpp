/*
 * Maps a toolkit key symbol to a key code by trying the contiguous symbol ranges arithmetically
 * first, then searching a small table for the rest. It keeps no state, so calls need no order and
 * may come from different threads.
 */
#include "platform/GtkKeys.h"

#include <gdk/gdkkeysyms.h>

#include "platform/WindowMessages.h"

namespace plat {
namespace {

// The symbol must match exactly. Several symbols may share one code, as the left and right Shift
// symbols do, so the mapping cannot be reversed.
struct KeyPair {
    uint32_t symbol;
    uint32_t code;
};

// Symbols whose code is not their own character.
constexpr KeyPair kKeys[] = {
    {GDK_KEY_BackSpace, kKeyBack},
    {GDK_KEY_Tab, kKeyTab},
    {GDK_KEY_ISO_Left_Tab, kKeyTab},
    {GDK_KEY_Return, kKeyReturn},
    {GDK_KEY_KP_Enter, kKeyReturn},
    {GDK_KEY_Shift_L, kKeyShift},
    {GDK_KEY_Shift_R, kKeyShift},
    {GDK_KEY_Control_L, kKeyControl},
    {GDK_KEY_Control_R, kKeyControl},
    {GDK_KEY_Alt_L, kKeyMenu},
    {GDK_KEY_Alt_R, kKeyMenu},
    {GDK_KEY_Pause, 0x13},
    {GDK_KEY_Caps_Lock, 0x14},
    {GDK_KEY_Escape, kKeyEscape},
    {GDK_KEY_space, kKeySpace},
    {GDK_KEY_Page_Up, kKeyPageUp},
    {GDK_KEY_Page_Down, kKeyPageDown},
    {GDK_KEY_End, kKeyEnd},
    {GDK_KEY_Home, kKeyHome},
    {GDK_KEY_Left, kKeyLeft},
    {GDK_KEY_Up, kKeyUp},
    {GDK_KEY_Right, kKeyRight},
    {GDK_KEY_Down, kKeyDown},
    {GDK_KEY_Print, 0x2C},
    {GDK_KEY_Insert, kKeyInsert},
    {GDK_KEY_Delete, kKeyDelete},
    {GDK_KEY_Super_L, 0x5B},
    {GDK_KEY_Super_R, 0x5C},
    {GDK_KEY_Menu, 0x5D},
    {GDK_KEY_KP_Multiply, 0x6A},
    {GDK_KEY_KP_Add, 0x6B},
    {GDK_KEY_KP_Subtract, 0x6D},
    {GDK_KEY_KP_Decimal, 0x6E},
    {GDK_KEY_KP_Delete, 0x6E},
    {GDK_KEY_KP_Divide, 0x6F},
    {GDK_KEY_Num_Lock, 0x90},
    {GDK_KEY_Scroll_Lock, 0x91},
    {GDK_KEY_semicolon, 0xBA},
    {GDK_KEY_equal, 0xBB},
    {GDK_KEY_comma, 0xBC},
    {GDK_KEY_minus, 0xBD},
    {GDK_KEY_period, 0xBE},
    {GDK_KEY_slash, 0xBF},
    {GDK_KEY_grave, 0xC0},
    {GDK_KEY_bracketleft, 0xDB},
    {GDK_KEY_backslash, 0xDC},
    {GDK_KEY_bracketright, 0xDD},
    {GDK_KEY_apostrophe, 0xDE},
};

}  // namespace

uint32_t KeyCodeOfKeySymbol(uint32_t keySymbol) {
    // Letter codes are the capitals, so lower case folds onto them: GDK_KEY_c (0x63) gives 0x43,
    // 'C'.
    if (keySymbol >= GDK_KEY_a && keySymbol <= GDK_KEY_z) {
        return keySymbol - GDK_KEY_a + 'A';
    }
    // These symbols equal their ASCII characters, so GDK_KEY_5 passes through as 0x35.
    if ((keySymbol >= GDK_KEY_A && keySymbol <= GDK_KEY_Z) ||
        (keySymbol >= GDK_KEY_0 && keySymbol <= GDK_KEY_9)) {
        return keySymbol;
    }
    // Keypad digits keep codes apart from the main row: GDK_KEY_KP_7 gives 0x67, not 0x37.
    if (keySymbol >= GDK_KEY_KP_0 && keySymbol <= GDK_KEY_KP_9) {
        return keySymbol - GDK_KEY_KP_0 + 0x60;
    }
    // Works by offset because both runs are consecutive: F5 gives kKeyF1 + 4.
    if (keySymbol >= GDK_KEY_F1 && keySymbol <= GDK_KEY_F24) {
        return keySymbol - GDK_KEY_F1 + kKeyF1;
    }
    for (const KeyPair& pair : kKeys) {
        if (pair.symbol == keySymbol) {
            return pair.code;
        }
    }
    // A shifted sign such as GDK_KEY_exclam ends here, so the caller has to pass the unshifted
    // symbol.
    return 0;
}

}  // namespace plat
