// engine-demo [--still] [--size WxH] [--skins FOLDER]: the engine in a
// window with the generated skin: a card that travels across the felt, a
// button that opens a message box with a countdown, and a line that shows
// what is typed. Close the window to end it.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Display.h"
#include "platform/MessageQueue.h"
#include "platform/Paths.h"
#include "tools/engine-demo/DemoWindow.h"

int main(int argc, char** argv) {
    bool moving = true;
    int width = 1024;
    int height = 640;
    std::string skins = plat::ProgramFolder() + "/skins";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--still") == 0) {
            moving = false;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 &&
                   height > 0 && width <= 4096 && height <= 4096) {
            ++i;
        } else if (std::strcmp(argv[i], "--skins") == 0 && i + 1 < argc) {
            skins = argv[++i];
        } else {
            std::fprintf(stderr, "usage: engine-demo [--still] [--size WxH] [--skins FOLDER]\n");
            return 2;
        }
    }
    if (plat::IsHeadlessDisplay()) {
        std::fprintf(stderr, "engine-demo: no screen (DISPLAY is not set or cannot be opened)\n");
        return 1;
    }
    demo::DemoWindow window;
    if (!window.Open(width, height, skins, moving)) {
        std::fprintf(stderr, "engine-demo: the window could not be opened\n");
        return 1;
    }
    plat::Message message;
    while (plat::GetMessage(message) == plat::GetResult::kMessage) {
        plat::DispatchMessage(message);
    }
    return 0;
}
