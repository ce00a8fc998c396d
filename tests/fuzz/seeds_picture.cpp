// Seeds for fuzz_picture: small files of each format the fixtures can write,
// each behind the byte that selects its extension.
#include <cstdio>
#include <string>
#include <vector>

#include "support/PictureFiles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const uint8_t pixels[16] = {1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 128, 10, 11, 12, 255};
    const fixtures::Bytes palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    const fixtures::Bytes indices = {0, 1, 2, 1};
    // Selector bytes: 0 bmp, 1 gif, 3 png, 6 tga, 8 wbmp.
    const std::vector<std::pair<uint8_t, fixtures::Bytes>> seeds = {
        {0, fixtures::Bmp24(pixels, 2, 2)},
        {1, fixtures::GifFile(2, 2, palette, {{indices, 5}}, 2)},
        {1, fixtures::GifFile(2, 2, palette, {{indices, 5}, {{2, 2, 2, 2}, 0}})},
        {3, fixtures::RgbaPng(pixels, 2, 2)},
        {3, fixtures::PalettePng(indices, 2, 2, palette, {255, 0, 128})},
        {6, fixtures::Tga32(pixels, 2, 2)},
        {8, {0, 0, 10, 2, 0xFF, 0xC0, 0x00, 0x40}},
    };
    for (size_t n = 0; n < seeds.size(); ++n) {
        fixtures::Bytes file = {seeds[n].first};
        file.insert(file.end(), seeds[n].second.begin(), seeds[n].second.end());
        const std::string path = std::string(argv[1]) + "/seed_" + std::to_string(n);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(file.data(), 1, file.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
