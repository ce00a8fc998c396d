#include "platform/Display.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/HeadlessDisplay.h"

namespace plat {
namespace {

// The back end for this process. Toolkit back ends join here, tried when the
// environment does not ask for the headless display.
std::unique_ptr<DisplayBackend> MakeDisplay() {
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

}  // namespace plat
