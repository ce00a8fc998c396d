// A QR code as the popup shows it: the text encoded by libqrencode (the
// smallest version that fits, level L, 8-bit, case-sensitive) and drawn as a
// top-down 24-bit BMP in memory, 8 x 8 pixels per module, dark modules black.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

inline constexpr int32_t kQRModulePixels = 8;
inline constexpr size_t kBmpHeaderBytes = 54;

struct QRMatrix {
    int32_t width = 0;          // modules a side
    std::vector<uint8_t> dark;  // width x width, row by row: 1 dark, 0 light
};

// Nothing for a text libqrencode cannot encode (empty, or too long).
std::optional<QRMatrix> EncodeQRText(std::string_view text);
// The BMP file's bytes for the matrix.
std::vector<uint8_t> MakeQRBitmap(const QRMatrix& matrix);
