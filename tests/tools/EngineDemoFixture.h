// The demo window opened in the test process, with the skins the build drew,
// and a message loop served in bounded turns.
#pragma once

#include <string>

#include "engine/PaintModule.h"
#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Paths.h"
#include "support/TempDir.h"
#include "tools/engine-demo/DemoWindow.h"

namespace testing_support {

class DemoFixture {
public:
    DemoFixture() { plat::SetProgramFolder(dir_.path()); }
    ~DemoFixture() {
        window_.DestroyWindow();
        Serve(10);
        plat::SetProgramFolder("");
    }

    bool Open(int32_t width = 640, int32_t height = 400, bool moving = false) {
        return window_.Open(width, height, DIGPIT_TEST_PROGRAM_DIR "/skins", moving);
    }
    // Serves the thread's messages (and so the engine timer) for `ms`.
    void Serve(uint32_t ms) {
        const uint32_t start = plat::TickCount();
        plat::Message m;
        while (plat::TickCount() - start < ms) {
            if (plat::GetMessage(m, 5) == plat::GetResult::kMessage) {
                plat::DispatchMessage(m);
            }
        }
    }
    template <class F>
    bool ServeUntil(F done, uint32_t ms = 5000) {
        const uint32_t start = plat::TickCount();
        while (!done() && plat::TickCount() - start < ms) {
            Serve(10);
        }
        return done();
    }
    demo::DemoWindow& Window() { return window_; }
    demo::DemoScene& Scene() { return *window_.Scene(); }
    // The frame the paint module finished last (what a display shows).
    Lumarex::PaintModuleGDI& Paint() {
        return *static_cast<Lumarex::PaintModuleGDI*>(
            window_.Core().FindModule(Lumarex::LUMAREX_MODULE_PAINT));
    }
    // 0x00RRGGBB of the finished frame.
    uint32_t FramePixel(int32_t x, int32_t y) {
        const plat::PixelSurface frame = Paint().Buffers().FinishedView();
        const uint8_t* p = frame.Row(y) + size_t(x) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

private:
    TempDir dir_;
    demo::DemoWindow window_;
};

// Whether a 0x00RRGGBB colour is the felt's green.
inline bool IsFelt(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return g > r + 20 && g > b + 10;
}
inline bool IsWhite(uint32_t rgb) {
    return (rgb >> 16 & 0xFF) > 220 && (rgb >> 8 & 0xFF) > 220 && (rgb & 0xFF) > 220;
}

}  // namespace testing_support
