// Screenshots as JPEG files (libjpeg).
#pragma once

#include <cstdint>

#include "platform/PixelSurface.h"

// Writes `height` rows of `width` red, green, blue bytes given bottom row
// first (the buffer's last row becomes the picture's top). False for no
// pixels, and when the file cannot be written; a file that cannot be created
// is also reported to the user.
bool WriteRgbJpegFile(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
                      int32_t quality);

// Writes the screen's picture (blue, green, red, alpha pixels; alpha is
// ignored) with WriteRgbJpegFile; false when nothing was written.
bool CaptureScreenToJpeg(const plat::PixelSurface& screen, const char* path, int32_t quality);
