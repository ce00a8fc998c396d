// Small encoders of the common picture formats for decoder tests: PNG (RGBA,
// or palette with a transparency chunk), GIF (palette frames with delays and
// a clear index, LZW codes kept at 9 bits), 24-bit BMP and TGA. Pixels are
// given top row first.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline void PutBig32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(uint8_t(v >> shift));
    }
}
inline void PutLittle16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void PutLittle32(Bytes& out, uint32_t v) {
    PutLittle16(out, v);
    PutLittle16(out, v >> 16);
}

inline void PngChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBig32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// `rows` holds each row's bytes without the filter byte.
inline Bytes PngFile(uint32_t width, uint32_t height, uint8_t colourType, const Bytes& rows,
                     size_t rowBytes, const Bytes& palette = {}, const Bytes& alphas = {}) {
    Bytes raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rows.begin() + y * rowBytes, rows.begin() + (y + 1) * rowBytes);
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);
    Bytes header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngChunk(file, "IHDR", header);
    if (!palette.empty()) {
        PngChunk(file, "PLTE", palette);
    }
    if (!alphas.empty()) {
        PngChunk(file, "tRNS", alphas);
    }
    PngChunk(file, "IDAT", packed);
    PngChunk(file, "IEND", {});
    return file;
}

// Blue, green, red, alpha pixels as an RGBA PNG.
inline Bytes RgbaPng(const uint8_t* bgra, uint32_t width, uint32_t height) {
    Bytes rows;
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const uint8_t* p = bgra + 4 * i;
        rows.insert(rows.end(), {p[2], p[1], p[0], p[3]});
    }
    return PngFile(width, height, 6, rows, size_t(width) * 4);
}

// A screenshot kept for a look: the pixels (blue, green, red, any alpha)
// written opaque as a PNG file; false when the file cannot be written.
inline bool WriteOpaquePng(const std::string& path, const uint8_t* bgra, uint32_t width,
                           uint32_t height) {
    Bytes opaque(bgra, bgra + size_t(width) * height * 4);
    for (size_t i = 3; i < opaque.size(); i += 4) {
        opaque[i] = 0xFF;
    }
    const Bytes png = RgbaPng(opaque.data(), width, height);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    return std::fclose(out) == 0 && written;
}

// Palette indices with red, green, blue entries and optional alphas per entry.
inline Bytes PalettePng(const Bytes& indices, uint32_t width, uint32_t height, const Bytes& palette,
                        const Bytes& alphas = {}) {
    return PngFile(width, height, 3, indices, width, palette, alphas);
}

struct GifFrame {
    Bytes indices;  // width x height
    uint16_t delayCentiseconds = 0;
};

// A GIF with a 256-entry global palette (`palette` padded with black).
inline Bytes GifFile(uint16_t width, uint16_t height, Bytes palette,
                     const std::vector<GifFrame>& frames, int transparentIndex = -1) {
    palette.resize(768, 0);
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutLittle16(out, width);
    PutLittle16(out, height);
    out.insert(out.end(), {0xF7, 0, 0});
    out.insert(out.end(), palette.begin(), palette.end());
    if (frames.size() > 1) {
        const char loop[] = "NETSCAPE2.0";
        out.insert(out.end(), {0x21, 0xFF, 11});
        out.insert(out.end(), loop, loop + 11);
        out.insert(out.end(), {3, 1, 0, 0, 0});
    }
    for (const GifFrame& f : frames) {
        out.insert(out.end(), {0x21, 0xF9, 4, uint8_t(transparentIndex >= 0 ? 0x05 : 0x04)});
        PutLittle16(out, f.delayCentiseconds);
        out.insert(out.end(), {uint8_t(transparentIndex >= 0 ? transparentIndex : 0), 0});
        out.push_back(0x2C);
        PutLittle16(out, 0);
        PutLittle16(out, 0);
        PutLittle16(out, width);
        PutLittle16(out, height);
        out.push_back(0);
        out.push_back(8);  // LZW minimum code size
        // 9-bit codes: a clear code before every 254 literals keeps the width.
        Bytes packed;
        uint32_t bits = 0, bitCount = 0;
        auto emit = [&](uint32_t code) {
            bits |= code << bitCount;
            bitCount += 9;
            while (bitCount >= 8) {
                packed.push_back(uint8_t(bits));
                bits >>= 8;
                bitCount -= 8;
            }
        };
        for (size_t i = 0; i < f.indices.size(); ++i) {
            if (i % 254 == 0) {
                emit(256);
            }
            emit(f.indices[i]);
        }
        emit(257);
        if (bitCount > 0) {
            packed.push_back(uint8_t(bits));
        }
        for (size_t at = 0; at < packed.size(); at += 255) {
            const size_t n = std::min<size_t>(255, packed.size() - at);
            out.push_back(uint8_t(n));
            out.insert(out.end(), packed.begin() + at, packed.begin() + at + n);
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

// Blue, green, red, alpha pixels as a 24-bit BMP (alpha dropped).
inline Bytes Bmp24(const uint8_t* bgra, uint32_t width, uint32_t height) {
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    Bytes out = {'B', 'M'};
    PutLittle32(out, 54 + rowBytes * height);
    PutLittle32(out, 0);
    PutLittle32(out, 54);
    PutLittle32(out, 40);
    PutLittle32(out, width);
    PutLittle32(out, height);
    PutLittle16(out, 1);
    PutLittle16(out, 24);
    for (int i = 0; i < 6; ++i) {
        PutLittle32(out, 0);
    }
    for (uint32_t r = height; r-- > 0;) {
        for (uint32_t c = 0; c < width; ++c) {
            const uint8_t* p = bgra + (size_t(r) * width + c) * 4;
            out.insert(out.end(), {p[0], p[1], p[2]});
        }
        out.resize(out.size() + (rowBytes - width * 3), 0);
    }
    return out;
}

// Blue, green, red, alpha pixels as an uncompressed 32-bit TGA, top row first.
inline Bytes Tga32(const uint8_t* bgra, uint16_t width, uint16_t height) {
    Bytes out = {0, 0, 2, 0, 0, 0, 0, 0};
    PutLittle16(out, 0);
    PutLittle16(out, 0);
    PutLittle16(out, width);
    PutLittle16(out, height);
    out.insert(out.end(), {32, 0x28});  // 8 alpha bits, origin top left
    out.insert(out.end(), bgra, bgra + size_t(width) * height * 4);
    return out;
}

}  // namespace fixtures
