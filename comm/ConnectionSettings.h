// The values the game server shares with the client: the connection greeting
// (20 ASCII characters, sent with its terminating zero) and the four 128-bit
// pack keys. Built-in defaults, which an ini file may override:
//   [Connection]
//   Greeting=<20 ASCII characters>
//   PackKey0=<32 hex digits> ... PackKey3=<32 hex digits>
// These values are secrets of the protocol: nothing here logs them, and error
// texts name the key, never its value. Load them at start-up, before any
// connection reads them.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kConnectGreetingLength = 20;
inline constexpr int32_t kPackKeyCount = 4;
inline constexpr uint32_t kPackKeyBytes = 16;

// The greeting text with its terminating zero.
const char* GetConnectGreeting();
// Its length without the zero (20).
int32_t GetConnectGreetingLength();
// Key entry 0-3 (16 bytes), null for any other index. The storage stays put
// when a settings file replaces the values.
const uint8_t* GetPackKey(int32_t index);

// Applies the [Connection] section of the ini file at `path`. A missing file,
// section or key keeps the current value. A malformed value applies nothing
// of the file and returns false with the reason in *error.
bool LoadConnectionSettings(const std::string& path, std::string* error);
// A 128-bit key written as 32 hexadecimal digits into `out` (16 bytes);
// false, `out` untouched, for any other text.
bool ParseKeyText(const std::string& text, uint8_t* out);

// Back to the built-in values.
void ResetConnectionSettings();
