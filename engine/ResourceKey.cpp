/*
 * Builds the names and keys that resources are looked up by. ResourceNameOf joins a title with the
 * class text GetResourceClassExt picks, and HashNameTriple turns such a name into its key.
 * Extensions take a second path: HashNameRS hashes one, and ResourceClassKey finds its class among
 * hashes prepared from a separate table. An extension added to one table is not known to the
 * other.
 */
#include "engine/ResourceKey.h"

#include <array>
#include <cstring>
#include <utility>

#include "comm/FileUtil.h"

namespace Lumarex {

// An empty name gives rs 0, h31 0 and js 1315423911, so its key differs from the zero key that
// stands for failure.
ResourceKey HashNameTriple(const char* name) {
    ResourceKey key;
    key.rs = HashNameRS(name);
    uint32_t js = 1315423911u;
    uint32_t h31 = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        // The signed cast matters for bytes from 0x80 up: 0xB0 enters rs and js as 0xFFFFFFB0 but
        // h31 as 176. Changing either cast changes the keys of names with such bytes.
        const uint32_t signedByte = uint32_t(int32_t(static_cast<signed char>(*p)));
        js ^= (js << 5) + (js >> 2) + signedByte;
        h31 = h31 * 31 + static_cast<unsigned char>(*p);
    }
    key.js = js & 0x7FFFFFFFu;
    key.h31 = h31;
    return key;
}

uint32_t HashNameRS(const char* text) {
    uint32_t h = 0;
    uint32_t a = 63689;
    for (const char* p = text; *p != '\0'; ++p) {
        h = h * a + uint32_t(int32_t(static_cast<signed char>(*p)));
        a *= 378551u;
    }
    return h & 0x7FFFFFFFu;
}

namespace {

struct ClassOfExtensions {
    const char* classExt;
    // The picture row fills all 13 places, so a further extension there needs a larger array.
    std::array<const char*, 13> extensions;  // null-terminated when shorter
};

// Which class a file extension's resource name carries.
constexpr ClassOfExtensions kNameClasses[] = {
    {".imge",
     {".pps", ".bmp", ".png", ".gif", ".jpg", ".jpeg", ".ico", ".tga", ".tif", ".mng", ".pcx",
      ".wbmp", ".wmf"}},
    {".sound", {".mp3", ".wav", ".mid", ".ogg", ".sound"}},
    {".text", {".txt", ".doc"}},
    {".ini", {".ini", ".qoi"}},
    {".vedio", {".avi", ".rm", ".rmvb", ".mpeg"}},
    {".script", {".qos", ".lua"}},
    {".flash", {".swf", ".flv"}},
    {".http", {".htm", ".html", ".asp", ".aspx", ".jsp", ".php", ".cgi"}},
};

// The class table of extension keys, in its own order (it differs from the
// naming table above: text and ini files keep their own key as class).
constexpr std::pair<const char*, const char*> kClassTable[32] = {
    {".pps", ".imge"},   {".png", ".imge"},   {".jpg", ".imge"},   {".jpeg", ".imge"},
    {".gif", ".imge"},   {".bmp", ".imge"},   {".mng", ".imge"},   {".ico", ".imge"},
    {".tga", ".imge"},   {".tif", ".imge"},   {".pcx", ".imge"},   {".wbmp", ".imge"},
    {".wmf", ".imge"},   {".mp3", ".sound"},  {".wav", ".sound"},  {".ogg", ".sound"},
    {".mid", ".sound"},  {".lua", ".script"}, {".qos", ".script"}, {".swf", ".flash"},
    {".flv", ".flash"},  {".avi", ".vedio"},  {".rm", ".vedio"},   {".rmvb", ".vedio"},
    {".mpeg", ".vedio"}, {".htm", ".http"},   {".asp", ".http"},   {".html", ".http"},
    {".aspx", ".http"},  {".jsp", ".http"},   {".php", ".http"},   {".cgi", ".http"},
};

struct ClassKeys {
    uint32_t ext[32];
    uint32_t cls[32];
};

// Built once, on first use, so no static initialisation order is involved.
const ClassKeys& ClassTable() {
    static const ClassKeys table = [] {
        ClassKeys t{};
        for (size_t i = 0; i < 32; ++i) {
            t.ext[i] = HashNameRS(kClassTable[i].first);
            t.cls[i] = HashNameRS(kClassTable[i].second);
        }
        return t;
    }();
    return table;
}

}  // namespace

// The comparison is exact, so the extension must arrive in lower case. Since ".png" and ".jpg"
// both give ".imge", "face.png" and "face.jpg" end up with one name and one key.
int GetResourceClassExt(std::string& title, const char* lowerExt) {
    for (const ClassOfExtensions& c : kNameClasses) {
        for (const char* ext : c.extensions) {
            if (ext != nullptr && std::strcmp(ext, lowerExt) == 0) {
                title += c.classExt;
                return 1;
            }
        }
    }
    title += lowerExt;
    return 0;
}

std::string ResourceNameOf(const char* path, const char* alias) {
    // An alias replaces the title alone: alias "hero" for "a.png" gives "hero.imge". An empty
    // alias counts as none.
    std::string name =
        (alias != nullptr && *alias != '\0') ? std::string(alias) : GetFileTitle(path);
    GetResourceClassExt(name, GetFileExtLower(path).c_str());
    return name;
}

// Works on hashes, so the extension's text is not needed. The key of ".txt" comes back unchanged,
// although the name of such a file ends in ".text".
uint32_t ResourceClassKey(uint32_t extKey) {
    const ClassKeys& table = ClassTable();
    for (size_t i = 0; i < 32; ++i) {
        if (table.ext[i] == extKey) {
            return table.cls[i];
        }
    }
    return extKey;
}

}  // namespace Lumarex
