// Renders the name table and writes the skin beside the program: the packs
// under skins/, the skin ini and the wait dialog's background bitmap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/skingen/Painters.h"

namespace skingen {

// The frames of one picture, checked against its row (count and size).
Frames RenderPicture(const PictureSpec& spec);
// The frames as one ".pps" picture (32-bit with alpha, frames one below the
// other, the smaller of run-length and zlib coding per block).
std::vector<uint8_t> EncodePicture(const Frames& frames, uint32_t delayMs);
// A 24-bit bottom-up BMP of the canvas over `background`.
std::vector<uint8_t> BmpFile(const Canvas& canvas, const Rgba& background);
// The skin ini ([BitmapResource] and [CommColors]), GBK with CR LF lines.
std::string SkinIniText();

// Writes a file under its GBK path (converted to the disk's UTF-8 name).
// The new file is renamed over any old one, so a reader sees one or the other
// whole.
bool WriteNativeFile(const std::string& gbkPath, const std::vector<uint8_t>& bytes,
                     std::string& error);

// Writes every pack, "skins/skin.ini" and its bitmap under `programDir`;
// false with the reason when a file cannot be written.
bool WriteSkins(const std::string& programDir, std::string& error);

}  // namespace skingen
