// Which installed font files stand in for the face names the program uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct FontFile {
    std::string path;
    int index = 0;  // face index inside a collection
    std::string family;
    bool operator==(const FontFile&) const = default;
};

// The files for a GBK face name ("宋体", "黑体", "幼圆"; empty or unknown
// names get the default face "宋体"), the face's own first and then the
// fallbacks every face shares. Empty only when no font is installed at all.
std::vector<FontFile> FontFilesForFace(std::string_view gbkFace);

// Some installed font that has a glyph for the code point.
std::optional<FontFile> FontFileWithChar(char32_t codePoint);

}  // namespace plat
