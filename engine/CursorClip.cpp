/*
 * Each thread has its own pointer, so one set elsewhere reads as null.
 */
#include "engine/CursorClip.h"

namespace Lumarex {
namespace {
thread_local CursorClipper* g_clipper = nullptr;
}

CursorClipper* GetCursorClipper() {
    return g_clipper;
}

void SetCursorClipper(CursorClipper* clipper) {
    g_clipper = clipper;
}

}  // namespace Lumarex
