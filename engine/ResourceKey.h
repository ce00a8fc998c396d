// The key every engine resource is registered and cached under: three hashes
// of its resource name (the file's title followed by its class extension,
// ".imge", ".sound", ...), and the single hash that also names extensions
// and classes.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace Lumarex {

struct ResourceKey {
    uint32_t rs = 0;
    uint32_t js = 0;
    uint32_t h31 = 0;

    bool IsZero() const { return rs == 0 && js == 0 && h31 == 0; }
    friend bool operator==(const ResourceKey&, const ResourceKey&) = default;
    // Ordered by rs, then js, then h31, each unsigned.
    friend bool operator<(const ResourceKey& a, const ResourceKey& b) {
        return std::tie(a.rs, a.js, a.h31) < std::tie(b.rs, b.js, b.h31);
    }
};
static_assert(sizeof(ResourceKey) == 12);

// The three hashes over the bytes up to the terminating zero.
ResourceKey HashNameTriple(const char* name);
// The RS hash alone: the key of an extension or class name (".png", ".imge").
uint32_t HashNameRS(const char* text);

// Appends to `title` the class extension of a lower-case file extension (with
// its dot) and answers 1; an extension without a class is appended itself and
// the answer is 0.
int GetResourceClassExt(std::string& title, const char* lowerExt);

// The resource name of a file: its title, or `alias` when one is given,
// followed by the class of its extension. Only the extension is lower-cased;
// the title keeps its bytes, so names are case-sensitive.
std::string ResourceNameOf(const char* path, const char* alias = nullptr);

// The class key of an extension key from the process-wide class table; an
// extension outside the table is its own class.
uint32_t ResourceClassKey(uint32_t extKey);

}  // namespace Lumarex
