/*
 * Text becomes a picture in two steps that share nothing but a QRMatrix: EncodeQRText has the
 * library build the code and copies it to one byte per module, then MakeQRBitmap writes a complete
 * BMP file into a vector. Only the first step reports failure, so its result must be checked
 * before the second is called.
 */
#include "game/QRImage.h"

#include <qrencode.h>

#include <memory>
#include <string>

#include <algorithm>

namespace {

// The library allocates the code, so it has to be released by the library's own function on each
// way out of the encoder.
struct QRcodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

// BMP fields are little-endian, so the low byte goes first: 0x4D42 comes out as 42 4D, the letters
// BM.
void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(uint8_t(value >> shift));
    }
}

}  // namespace

std::optional<QRMatrix> EncodeQRText(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;  // libqrencode refuses it too
    }
    // A string view need not end in a zero, which the C function relies on, hence the copy.
    const std::string terminated(text);
    std::unique_ptr<QRcode, QRcodeFree> code(
        QRcode_encodeString(terminated.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
    if (!code || code->width <= 0) {
        return std::nullopt;
    }
    QRMatrix matrix;
    matrix.width = code->width;
    const size_t cells = size_t(code->width) * size_t(code->width);
    matrix.dark.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        // The library keeps the colour in the lowest bit and uses the higher bits for the kind of
        // module, so they are masked off.
        matrix.dark[i] = code->data[i] & 1;
    }
    return matrix;
}

std::vector<uint8_t> MakeQRBitmap(const QRMatrix& matrix) {
    const int32_t side = matrix.width * kQRModulePixels;
    const size_t rowBytes = size_t(side) * 3;  // 24 x modules, always a multiple of 4
    const size_t pixelBytes = rowBytes * size_t(side);
    std::vector<uint8_t> out;
    out.reserve(kBmpHeaderBytes + pixelBytes);
    // File header.
    PutU16(out, 0x4D42);
    PutU32(out, uint32_t(pixelBytes + kBmpHeaderBytes));
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, uint32_t(kBmpHeaderBytes));
    // Information header: top-down rows (negative height), 24 bits, no compression.
    PutU32(out, 40);
    PutU32(out, uint32_t(side));
    PutU32(out, uint32_t(-side));
    PutU16(out, 1);
    PutU16(out, 24);
    // Compression, image size, two resolutions and two palette counts may all be zero here. They
    // complete the 40 bytes, and 14 + 40 gives kBmpHeaderBytes.
    for (int i = 0; i < 6; ++i) {
        PutU32(out, 0);
    }
    // Everything starts out white, so the loops below paint dark modules only.
    out.resize(kBmpHeaderBytes + pixelBytes, 0xFF);
    uint8_t* pixels = out.data() + kBmpHeaderBytes;
    for (int32_t r = 0; r < matrix.width; ++r) {
        for (int32_t c = 0; c < matrix.width; ++c) {
            if (!matrix.dark[size_t(r) * size_t(matrix.width) + size_t(c)]) {
                continue;
            }
            for (int32_t y = 0; y < kQRModulePixels; ++y) {
                uint8_t* row = pixels + size_t(r * kQRModulePixels + y) * rowBytes;
                // For a module in row 1, column 2, this clears 24 bytes from byte 48 in each of
                // the pixel rows 8 to 15.
                std::fill_n(row + size_t(c) * 3 * kQRModulePixels, 3 * kQRModulePixels, 0);
            }
        }
    }
    return out;
}
