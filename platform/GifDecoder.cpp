/*
 * Turns GIF data held in memory into a DecodedPicture. DecodeGif lets giflib read the whole file
 * through ReadFromMemory, checks that each frame has pixels, and then picks one of two paths by
 * the number of frames. A single frame keeps its palette indices, while several are composed one
 * after another on a shared screen buffer that is copied out once per frame.
 */
#include "platform/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace plat {
namespace {

// Borrows the caller's bytes. `pos` never passes `length`, because ReadFromMemory advances it by
// no more than what is left.
struct MemoryReader {
    const uint8_t* data;
    size_t length;
    size_t pos = 0;
};

// Returns the number of bytes delivered, which is short at the end of the data: with 10 bytes,
// `pos` at 8 and 5 wanted, it gives 2. giflib takes a short read as a failure.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* in = static_cast<MemoryReader*>(gif->UserData);
    const size_t n = std::min(size_t(std::max(wanted, 0)), in->length - in->pos);
    std::memcpy(buffer, in->data + in->pos, n);
    in->pos += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using Gif = std::unique_ptr<GifFileType, GifCloser>;

struct FrameControl {
    int transparent = NO_TRANSPARENT_COLOR;
    int disposal = DISPOSAL_UNSPECIFIED;
    uint32_t delayMs = 0;
};

// A frame without a control block keeps the defaults: no transparent colour, no disposal and no
// delay. GIF counts delays in hundredths of a second, so a DelayTime of 5 becomes 50 ms.
FrameControl ControlOf(const GifFileType* gif, int frame) {
    FrameControl control;
    GraphicsControlBlock block;
    if (DGifSavedExtensionToGCB(const_cast<GifFileType*>(gif), frame, &block) == GIF_OK) {
        control.transparent = block.TransparentColor;
        control.disposal = block.DisposalMode;
        control.delayMs = block.DelayTime > 0 ? uint32_t(block.DelayTime) * 10 : 0;
    }
    return control;
}

// A frame's own colour map goes before the shared one. The result is null when the file has
// neither, so callers must test it.
const ColorMapObject* ColoursOf(const GifFileType* gif, const SavedImage& image) {
    return image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
}

// The frame's rectangle cut to the logical screen.
struct Span {
    int left, top, right, bottom;
};
Span ClipToScreen(const GifFileType* gif, const GifImageDesc& desc) {
    // On a screen 100 wide, a frame at Left 90 with Width 20 is cut to 90..100. One that lies
    // wholly outside gives an empty span, and the drawing loops then do nothing.
    return {std::clamp(desc.Left, 0, gif->SWidth), std::clamp(desc.Top, 0, gif->SHeight),
            std::clamp(desc.Left + desc.Width, 0, gif->SWidth),
            std::clamp(desc.Top + desc.Height, 0, gif->SHeight)};
}

bool DecodeOneFrame(const GifFileType* gif, DecodedPicture& out, std::string& reason) {
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* colours = ColoursOf(gif, image);
    if (colours == nullptr || colours->ColorCount < 1) {
        reason = "a frame without colours";
        return false;
    }
    out.width = image.ImageDesc.Width;
    out.height = image.ImageDesc.Height;
    out.frameCount = 1;
    out.indexed = true;
    const int count = std::min(colours->ColorCount, 256);
    out.palette.resize(size_t(count) * 3);
    for (int i = 0; i < count; ++i) {
        out.palette[3 * i] = colours->Colors[i].Red;
        out.palette[3 * i + 1] = colours->Colors[i].Green;
        out.palette[3 * i + 2] = colours->Colors[i].Blue;
    }
    const FrameControl control = ControlOf(gif, 0);
    // A transparent index outside the palette is ignored, so `transparentIndex` can be used to
    // look up a colour.
    if (control.transparent >= 0 && control.transparent < count) {
        out.transparent = true;
        out.transparentIndex = control.transparent;
    }
    const size_t pixels = size_t(out.width) * size_t(out.height);
    out.pixels.assign(image.RasterBits, image.RasterBits + pixels);
    for (uint8_t& index : out.pixels) {
        if (index >= count) {
            index = 0;  // an index past the palette: the first colour, not a read past it
        }
    }
    return true;
}

// Frames played back as a viewer shows them: each drawn over what the
// previous one left, as its disposal says.
bool DecodeFrames(const GifFileType* gif, DecodedPicture& out, std::string& reason) {
    const int w = gif->SWidth, h = gif->SHeight;
    if (w <= 0 || h <= 0) {
        reason = "no logical screen";
        return false;
    }
    const int frames = std::min(gif->ImageCount, kMaxPictureFrames);
    out.width = w;
    out.height = h;
    const size_t frameBytes = size_t(w) * size_t(h) * 4;
    std::vector<uint8_t> screen(frameBytes, 0);  // clear until a frame covers it
    std::vector<uint8_t> saved;
    out.pixels.reserve(frameBytes * size_t(frames));
    for (int k = 0; k < frames; ++k) {
        const SavedImage& image = gif->SavedImages[k];
        const ColorMapObject* colours = ColoursOf(gif, image);
        if (colours == nullptr) {
            reason = "a frame without colours";
            return false;
        }
        const FrameControl control = ControlOf(gif, k);
        const Span span = ClipToScreen(gif, image.ImageDesc);
        // The copy must be taken before this frame is drawn, since it is what the screen returns
        // to afterwards.
        if (control.disposal == DISPOSE_PREVIOUS) {
            saved = screen;
        }
        for (int y = span.top; y < span.bottom; ++y) {
            const GifByteType* row =
                image.RasterBits + size_t(y - image.ImageDesc.Top) * size_t(image.ImageDesc.Width);
            uint8_t* target = screen.data() + (size_t(y) * size_t(w) + size_t(span.left)) * 4;
            for (int x = span.left; x < span.right; ++x, target += 4) {
                const int index = row[x - image.ImageDesc.Left];
                // A transparent pixel leaves what earlier frames drew there. An index past the
                // colour map is treated the same way, which also keeps the lookup below within the
                // map.
                if (index == control.transparent || index >= colours->ColorCount) {
                    continue;
                }
                const GifColorType& c = colours->Colors[index];
                target[0] = c.Blue;
                target[1] = c.Green;
                target[2] = c.Red;
                target[3] = 255;
            }
        }
        // The picture is copied out before the disposal is applied, because the disposal prepares
        // the screen for the next frame and is not part of this one.
        out.pixels.insert(out.pixels.end(), screen.begin(), screen.end());
        out.delays.push_back(control.delayMs);
        ++out.frameCount;
        if (control.disposal == DISPOSE_BACKGROUND) {
            for (int y = span.top; y < span.bottom; ++y) {
                std::memset(screen.data() + (size_t(y) * size_t(w) + size_t(span.left)) * 4, 0,
                            size_t(span.right - span.left) * 4);
            }
        } else if (control.disposal == DISPOSE_PREVIOUS) {
            screen.swap(saved);
        }
    }
    // Starts at byte 3, the alpha of the first pixel, and steps by whole pixels. One pixel that no
    // frame had covered is enough to mark the picture as having alpha.
    for (size_t i = 3; i < out.pixels.size(); i += 4) {
        if (out.pixels[i] != 255) {
            out.alpha = true;
            break;
        }
    }
    out.transparent = out.alpha;
    return true;
}

}  // namespace

bool DecodeGif(const uint8_t* data, size_t length, DecodedPicture& out, std::string& reason) {
    MemoryReader reader{data, length};
    int error = 0;
    Gif gif(DGifOpen(&reader, ReadFromMemory, &error));
    if (!gif) {
        reason = GifErrorString(error) ? GifErrorString(error) : "not a GIF";
        return false;
    }
    if (DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1 || gif->SavedImages == nullptr) {
        reason = "cannot be decoded";
        return false;
    }
    // Both decoding paths index SavedImages and RasterBits without further tests, so a single bad
    // frame refuses the whole picture here. `out` is still untouched at this point.
    for (int k = 0; k < gif->ImageCount; ++k) {
        const GifImageDesc& desc = gif->SavedImages[k].ImageDesc;
        if (desc.Width <= 0 || desc.Height <= 0 || gif->SavedImages[k].RasterBits == nullptr) {
            reason = "a frame without pixels";
            return false;
        }
    }
    out = DecodedPicture{};
    return gif->ImageCount == 1 ? DecodeOneFrame(gif.get(), out, reason)
                                : DecodeFrames(gif.get(), out, reason);
}

}  // namespace plat
