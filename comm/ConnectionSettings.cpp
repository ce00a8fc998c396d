/*
 * Keeps one process-wide copy of the greeting and pack keys, seeded from the built-in defaults at
 * first use, and hands out pointers into it. Loading parses the ini values into a local copy and
 * assigns that over the shared one only after each value present has passed. Readers and writers
 * use the shared copy without a lock, so loading and resetting must not overlap with reads.
 */
#include "comm/ConnectionSettings.h"

#include <cstring>

#include "platform/Ini.h"

namespace {

constexpr char kSection[] = "Connection";

// Built-in defaults: the values the server of this build is configured with.
constexpr char kDefaultGreeting[kConnectGreetingLength + 1] = "DigPitClientHello/01";
constexpr uint8_t kDefaultKeys[kPackKeyCount][kPackKeyBytes] = {
    {0x37, 0x5b, 0xcb, 0x5b, 0xa4, 0x13, 0xcb, 0xd4, 0x65, 0x10, 0xab, 0x4b, 0xb6, 0x05, 0xe7,
     0x42},
    {0x85, 0x20, 0x84, 0x71, 0xd7, 0x7c, 0xca, 0xe7, 0x77, 0x54, 0x36, 0x09, 0x47, 0xad, 0xeb,
     0x15},
    {0xf3, 0x2b, 0xb0, 0x61, 0xb0, 0xc9, 0x78, 0x21, 0xfe, 0x01, 0xf9, 0x84, 0x6f, 0xda, 0x05,
     0x6b},
    {0xc4, 0x31, 0x69, 0xcf, 0x37, 0x48, 0x99, 0xda, 0x6b, 0x0e, 0x21, 0xbf, 0xf9, 0xcf, 0xa9,
     0xa1},
};

struct Settings {
    char greeting[kConnectGreetingLength + 1];
    uint8_t keys[kPackKeyCount][kPackKeyBytes];
};

// The local static is filled once, at the first call, even when threads race for it. Later changes
// overwrite it in place, so pointers from the getters stay valid but show the new values.
Settings& Current() {
    static Settings settings = [] {
        Settings s;
        std::memcpy(s.greeting, kDefaultGreeting, sizeof(s.greeting));
        std::memcpy(s.keys, kDefaultKeys, sizeof(s.keys));
        return s;
    }();
    return settings;
}

// A value no ini line can produce, to tell a missing key from an empty one.
constexpr char kMissing[] = "\x01";

// Writes to out only after the whole text has passed, so a refusal leaves it as it was.
bool ParseGreeting(const std::string& text, char (&out)[kConnectGreetingLength + 1]) {
    if (text.size() != size_t(kConnectGreetingLength)) {
        return false;
    }
    for (char c : text) {
        // Bytes from 0x80 up fail as well: they are negative where char is signed and above 0x7E
        // where it is not.
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    std::memcpy(out, text.data(), text.size());
    out[kConnectGreetingLength] = '\0';
    return true;
}

// Gives 0 to 15, or -1 for any other character, so callers test the sign.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool ParseKey(const std::string& text, uint8_t (&out)[kPackKeyBytes]) {
    return ParseKeyText(text, out);
}

}  // namespace

bool ParseKeyText(const std::string& text, uint8_t* out) {
    if (text.size() != 2 * kPackKeyBytes) {
        return false;
    }
    // Decoded into a local block first, because a bad digit may turn up after several good bytes.
    uint8_t key[kPackKeyBytes];
    for (uint32_t i = 0; i < kPackKeyBytes; ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        // The first digit is the high half: "a7" gives 10 * 16 + 7 = 167.
        key[i] = uint8_t(high * 16 + low);
    }
    std::memcpy(out, key, sizeof(key));
    return true;
}

const char* GetConnectGreeting() {
    return Current().greeting;
}

int32_t GetConnectGreetingLength() {
    return kConnectGreetingLength;
}

const uint8_t* GetPackKey(int32_t index) {
    if (index < 0 || index >= kPackKeyCount) {
        return nullptr;
    }
    return Current().keys[index];
}

bool LoadConnectionSettings(const std::string& path, std::string* error) {
    // Starting from a copy of the current values lets absent keys keep theirs.
    Settings next = Current();
    const std::string greeting = plat::IniReadText(kSection, "Greeting", kMissing, path);
    // An empty text differs from kMissing, so it is parsed and refused for its length instead of
    // being skipped.
    if (greeting != kMissing && !ParseGreeting(greeting, next.greeting)) {
        if (error) {
            *error = path + ": [Connection] Greeting must be 20 printable ASCII characters";
        }
        return false;
    }
    for (int32_t i = 0; i < kPackKeyCount; ++i) {
        const std::string name = "PackKey" + std::to_string(i);
        const std::string value = plat::IniReadText(kSection, name, kMissing, path);
        if (value != kMissing && !ParseKey(value, next.keys[i])) {
            if (error) {
                *error = path + ": [Connection] " + name + " must be 32 hexadecimal digits";
            }
            return false;
        }
    }
    Current() = next;
    return true;
}

void ResetConnectionSettings() {
    std::memcpy(Current().greeting, kDefaultGreeting, sizeof(kDefaultGreeting));
    std::memcpy(Current().keys, kDefaultKeys, sizeof(kDefaultKeys));
}
