// The text renderer on the installed fonts: a sample sheet written as
// "text_sample.png" beside the test (to be looked at), and checks that what is
// drawn has ink where it should.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/TextPainter.h"

namespace {

using Lumarex::TextPainter;
using Lumarex::TextStyle;

void PutChunk(std::string& out, const char* type, const std::string& data) {
    uint32_t length = uint32_t(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += char(length >> shift);
    }
    std::string body = std::string(type, 4) + data;
    out += body;
    uint32_t crc =
        uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += char(crc >> shift);
    }
}

// An RGBA PNG of a BGRA buffer.
bool WritePng(const char* path, const std::vector<uint8_t>& bgra, int width, int height) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &bgra[(size_t(y) * width + x) * 4];
            raw += char(p[2]);
            raw += char(p[1]);
            raw += char(p[0]);
            raw += char(p[3]);
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    packed.resize(packedSize);
    std::string header;
    for (uint32_t v : {uint32_t(width), uint32_t(height)}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header += char(v >> shift);
        }
    }
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && ok;
}

// A canvas as a plane object has it: opaque background, its own style.
struct Canvas {
    int width;
    int height;
    std::vector<uint8_t> pixels;
    TextStyle style{};

    uint32_t background;

    Canvas(int w, int h, uint32_t bg)
        : width(w), height(h), pixels(size_t(w) * h * 4), background(bg) {
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = uint8_t(background >> 16);
            pixels[i + 1] = uint8_t(background >> 8);
            pixels[i + 2] = uint8_t(background);
            pixels[i + 3] = 255;
        }
        style.size = 16;
        style.weight = 400;
        style.wrap = 1;
        style.alpha = 255;
    }

    // The canvas's drawing protocol around the shared renderer.
    void Draw(TextPainter& painter, int x, int y, const std::string& text) {
        painter.Lock();
        TextStyle own;
        painter.SaveState(own);
        painter.RestoreState(style);
        painter.DrawText({pixels.data(), width, height, width}, x, y, text);
        painter.RestoreState(own);
        painter.Unlock();
    }

    // Pixels in the rectangle that differ from the background.
    int Ink(int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
                uint32_t colour = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
                count += colour != background ? 1 : 0;
            }
        }
        return count;
    }
};

// The pixels of a rectangle, each made a zoom x zoom block, for looking closely.
std::vector<uint8_t> Zoom(const Canvas& canvas, int top, int width, int height, int zoom) {
    std::vector<uint8_t> out(size_t(width) * zoom * height * zoom * 4);
    for (int y = 0; y < height * zoom; ++y) {
        for (int x = 0; x < width * zoom; ++x) {
            const uint8_t* p =
                &canvas.pixels[(size_t(top + y / zoom) * canvas.width + x / zoom) * 4];
            std::copy(p, p + 4, &out[(size_t(y) * width * zoom + x) * 4]);
        }
    }
    return out;
}

TEST(TextFonts, SampleSheet) {
    TextPainter painter;
    Canvas canvas(900, 640, 0xFFFFFF);
    int y = 4;
    auto line = [&](int size, const std::string& text) {
        canvas.style.size = size;
        canvas.Draw(painter, 4, y, text);
        y += size + 5;
    };
    for (int size = 12; size <= 22; ++size) {
        line(size, std::to_string(size) +
                       "px 宋体 Hello, 斗地主! <c=255>红色</color> <bold>粗体 Bold</bold> "
                       "<underline>下划线 under</underline> <rgb=0,128,0>绿 green</color> "
                       "<italic>斜体 italic</italic> <c=16711680>蓝</color>");
    }
    for (const char* face : {"黑体", "幼圆"}) {
        for (int size : {12, 16, 22}) {
            line(size, std::string("<fontname=") + face + ">" + std::to_string(size) + "px " +
                           face +
                           " 底牌 Black dig 叫分 <bold>加倍 Double</bold> "
                           "<underline>银子 9999</underline> <italic>斜体</italic>");
        }
    }
    line(14,
         "ASCII: !\"#$%&'()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
         "abcdefghijklmnopqrstuvwxyz{|}~");
    line(14, "全角：，。！？（）【】《》“”…— 一二三四五六七八九十百千万");
    // 刏 and 劏 are not in the Ming face: they come from the fallback face.
    const int fallbackTop = y;
    for (int size : {12, 16, 22}) {
        line(size, "宋体 fallback: 国刏国劏国 Hei: <fontname=黑体>国刏国劏国");
    }
    EXPECT_TRUE(WritePng("text_sample.png", canvas.pixels, canvas.width, canvas.height));
    EXPECT_TRUE(WritePng("text_sample_zoom.png", Zoom(canvas, 0, 300, 110, 3), 900, 330));
    EXPECT_TRUE(
        WritePng("text_sample_fallback.png", Zoom(canvas, fallbackTop, 300, 70, 3), 900, 210));
    EXPECT_GT(canvas.Ink(0, 0, canvas.width, canvas.height), 1000);
}

// Every printable ASCII character and a set of common Chinese ones leave ink
// in their own cell when drawn alone through the renderer.
TEST(TextFonts, GlyphsAreNotEmpty) {
    std::vector<std::string> chars;
    for (char c = 0x21; c < 0x7F; ++c) {
        if (c != '<') {  // "<" alone is drawn too, but would open a tag below
            chars.emplace_back(1, c);
        }
    }
    chars.emplace_back("<");
    const std::string chinese =
        "的一是了我不人在他有这中大来上国个到说们斗地主底牌叫分加倍银子出炸弹";
    for (size_t i = 0; i + 1 < chinese.size(); i += 2) {
        chars.push_back(chinese.substr(i, 2));
    }
    TextPainter painter;
    for (const char* face : {"宋体", "黑体", "幼圆"}) {
        for (int size : {12, 16}) {
            for (const std::string& ch : chars) {
                Canvas canvas(size * 2, size * 2, 0xFFFFFF);
                std::strcpy(canvas.style.face, face);
                canvas.style.size = size;
                canvas.Draw(painter, 0, 0, ch);
                EXPECT_GT(canvas.Ink(0, 0, size, size), 0) << face << " " << size << " " << ch;
                EXPECT_EQ(canvas.Ink(size, 0, size * 2, size * 2), 0) << "outside the cell";
            }
        }
    }
}

}  // namespace
