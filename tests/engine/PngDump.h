// A minimal PNG writer for looking at composed test pictures: 8-bit RGBA,
// no filtering, one zlib stream.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/PictureFiles.h"

namespace fixtures {

// Writes blue, green, red, alpha pixels as an RGBA PNG file.
inline bool WritePng(const std::string& path, const uint8_t* bgra, int width, int height) {
    const Bytes file = RgbaPng(bgra, uint32_t(width), uint32_t(height));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return bool(out);
}

}  // namespace fixtures
