// skingen: draws the skin of the program (pictures, sounds, music) and
// writes its packs into the program folder; with --preview it renders a
// preview sheet of the table as a PNG file instead.
//
//   skingen <program folder>
//   skingen --preview <file.png> [width height]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/skingen/Preview.h"
#include "tools/skingen/SkinWriter.h"

int main(int argc, char** argv) {
    try {
        if (argc >= 3 && std::string(argv[1]) == "--preview") {
            const int w = argc >= 5 ? std::atoi(argv[3]) : 1280;
            const int h = argc >= 5 ? std::atoi(argv[4]) : 720;
            if (w < 800 || h < 600 || w > 4096 || h > 4096) {
                std::fprintf(stderr, "skingen: preview size must be 800x600 to 4096x4096\n");
                return 2;
            }
            const auto png = skingen::PngFile(skingen::RenderPreview(w, h));
            std::string error;
            if (!skingen::WriteNativeFile(argv[2], png, error)) {
                std::fprintf(stderr, "skingen: %s\n", error.c_str());
                return 1;
            }
            return 0;
        }
        if (argc != 2) {
            std::fprintf(stderr,
                         "usage: skingen <program folder>\n"
                         "       skingen --preview <file.png> [width height]\n");
            return 2;
        }
        std::string error;
        if (!skingen::WriteSkins(argv[1], error)) {
            std::fprintf(stderr, "skingen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skingen: %s\n", e.what());
        return 1;
    }
}
