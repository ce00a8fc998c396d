#include "platform/Display.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/GtkDisplay.h"
#include "platform/HeadlessDisplay.h"

namespace plat {
namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// The back end for this process: GTK when a screen is named and reachable,
// unless DIGPIT_DISPLAY=headless asks for none.
std::unique_ptr<DisplayBackend> MakeDisplay() {
    const char* choice = std::getenv("DIGPIT_DISPLAY");
    const bool headless = choice != nullptr && std::strcmp(choice, "headless") == 0;
    if (!headless && (Named("DISPLAY") || Named("WAYLAND_DISPLAY"))) {
        if (auto gtk = GtkDisplay::Open()) {
            return gtk;
        }
    }
    return std::make_unique<HeadlessDisplay>();
}

DisplayBackend& TheDisplay() {
    // Never destroyed: windows of threads that outlive main's return may
    // still call in.
    static DisplayBackend* const display = MakeDisplay().release();
    return *display;
}

}  // namespace

DisplayBackend& Display() {
    return TheDisplay();
}

bool IsHeadlessDisplay() {
    return std::strcmp(TheDisplay().Name(), "headless") == 0;
}

HeadlessDisplay* GetHeadlessDisplay() {
    return IsHeadlessDisplay() ? static_cast<HeadlessDisplay*>(&TheDisplay()) : nullptr;
}

GtkDisplay* GetGtkDisplay() {
    return std::strcmp(TheDisplay().Name(), "gtk") == 0 ? static_cast<GtkDisplay*>(&TheDisplay())
                                                        : nullptr;
}

}  // namespace plat
