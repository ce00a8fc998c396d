/*
 * Decodes a picture held in memory into palette indices or 32-bit pixels. DecodePicture maps the
 * format to a FreeImage one and has CheckSizes turn down oversized pictures before their pixels
 * are decoded; then GIFs go to DecodeGif and the rest to FreeImage, with DecodeSingle for one page
 * and DecodeFrames for several. The result is built in a local picture and moved out at the end,
 * so a refusal leaves the caller's picture empty. Refusals are worded through a Refusal object,
 * which adds what FreeImage last reported on the same thread.
 */
#include "platform/PictureDecoder.h"

#include "platform/GifDecoder.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {
namespace {

// FreeImage reports its own errors through one process-wide callback; each
// thread keeps the last one for the refusal it explains.
thread_local std::string tLibraryMessage;

// The text is copied, so it does not matter how long the library keeps its own. A null message is
// stored as empty, which Refusal takes as nothing to add.
void OnLibraryMessage(FREE_IMAGE_FORMAT, const char* message) {
    tLibraryMessage = message != nullptr ? message : "";
}

void InstallMessageHandler() {
    static std::once_flag once;
    std::call_once(once, [] { FreeImage_SetOutputMessage(OnLibraryMessage); });
}

// Decides which formats are decoded, both for CanDecodePictureFormat and for DecodePicture;
// FIF_UNKNOWN means refused. The switch has no default, so a compiler can warn when a new
// PictureFormat lacks its case.
FREE_IMAGE_FORMAT LibraryFormat(PictureFormat format) {
    switch (format) {
        case PictureFormat::kBmp:
            return FIF_BMP;
        case PictureFormat::kGif:
            // Used only to pick the GIF size check and the branch to DecodeGif; the library itself
            // is not given the GIF.
            return FIF_GIF;
        case PictureFormat::kJpeg:
            return FIF_JPEG;
        case PictureFormat::kPng:
            return FIF_PNG;
        case PictureFormat::kIco:
            return FIF_UNKNOWN;  // the library's icon reader trusts sizes a damaged file gives
        case PictureFormat::kTiff:
            return FIF_TIFF;
        case PictureFormat::kTga:
            return FIF_TARGA;
        case PictureFormat::kPcx:
            return FIF_PCX;
        case PictureFormat::kWbmp:
            return FIF_WBMP;
        case PictureFormat::kMng:
            return FIF_UNKNOWN;  // the library's MNG reader sizes its buffers from unchecked chunks
        case PictureFormat::kWmf:
            return FIF_UNKNOWN;  // no decoder for metafiles
    }
    return FIF_UNKNOWN;
}

// Load flags: pixels as stored (no gamma correction).
int LoadFlags(FREE_IMAGE_FORMAT fif) {
    switch (fif) {
        case FIF_PNG:
            return PNG_IGNOREGAMMA;
        default:
            return 0;
    }
}

// This and the two similar deleters close the library's handles on each way out of a function,
// early returns included.
struct DibDeleter {
    void operator()(FIBITMAP* dib) const { FreeImage_Unload(dib); }
};
using Dib = std::unique_ptr<FIBITMAP, DibDeleter>;

struct MemoryDeleter {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
using Memory = std::unique_ptr<FIMEMORY, MemoryDeleter>;

// The stream refers to `data` without copying it, so the bytes must outlive the handle.
// DecodePicture has limited the length to 0x7FFFFFFF, so the cast to DWORD loses nothing.
Memory OpenMemory(const uint8_t* data, size_t length) {
    // FreeImage only reads a memory stream opened on the caller's bytes.
    return Memory(FreeImage_OpenMemory(const_cast<BYTE*>(data), DWORD(length)));
}

// Lets a function set the error and fail in one expression, `return refuse("...")`. The library's
// message is appended in brackets; DecodePicture clears it at the start, so one from an earlier
// picture cannot turn up.
class Refusal {
public:
    explicit Refusal(std::string& error) : error_(error) {}
    bool operator()(const std::string& reason) {
        error_ = reason;
        if (!tLibraryMessage.empty()) {
            error_ += " (" + tLibraryMessage + ")";
        }
        return false;
    }

private:
    std::string& error_;
};

// The sides and the frame count are tested first, and && stops at a failure, so the product is
// formed only from factors within their limits and not from whatever the file claims. Only upper
// limits are tested: a width or height of 0 passes.
bool SizeAllowed(uint64_t width, uint64_t height, uint64_t frames, uint64_t bytesPerPixel) {
    return width <= uint64_t(kMaxPictureSide) && height <= uint64_t(kMaxPictureSide) &&
           frames <= uint64_t(kMaxPictureFrames) &&
           width * height * frames * bytesPerPixel <= kMaxPictureBytes;
}

// ---- sizes read before the library allocates anything ----

uint32_t Get16Le(const uint8_t* p) {
    // Low byte first: the bytes 0x40 0x01 give 0x0140, which is 320.
    return uint32_t(p[0] | p[1] << 8);
}

// The logical screen and every frame of a GIF, walked block by block.
bool CheckGifSizes(const uint8_t* d, size_t n, std::string& reason) {
    // Signature, version and screen descriptor take 13 bytes, so the header reads below stay
    // inside the data.
    if (n < 13 || std::memcmp(d, "GIF", 3) != 0) {
        reason = "not a GIF";
        return false;
    }
    const uint32_t screenW = Get16Le(d + 6), screenH = Get16Le(d + 8);
    size_t pos = 13;
    // The top bit announces a global colour table of 3-byte entries, and the low three bits give
    // its size: 0xF7 has 7 there, so 3 << 8 = 768 bytes are skipped.
    if (d[10] & 0x80) {
        pos += 3u << ((d[10] & 7) + 1);
    }
    // Sub-blocks are a length byte followed by that many bytes, up to a length of 0. In a file cut
    // short `pos` can land past `n`, so it has to be compared with `n` again before the next read.
    auto skipSubBlocks = [&] {
        while (pos < n) {
            const uint8_t len = d[pos++];
            if (len == 0) {
                return;
            }
            pos += len;
        }
    };
    uint64_t frames = 0;
    while (pos < n) {
        const uint8_t introducer = d[pos++];
        if (introducer == 0x21) {
            ++pos;  // label
            skipSubBlocks();
        } else if (introducer == 0x2C) {
            // A frame descriptor has nine bytes. One that is cut off ends the walk without a
            // refusal, and the frames before it still count.
            if (pos + 9 > n) {
                break;
            }
            const uint32_t w = Get16Le(d + pos + 4), h = Get16Le(d + pos + 6);
            const uint8_t packed = d[pos + 8];
            pos += 9;
            if (packed & 0x80) {
                pos += 3u << ((packed & 7) + 1);
            }
            ++pos;  // LZW minimum code size
            skipSubBlocks();
            ++frames;
            // A frame states a size of its own, which may exceed the screen, so it is measured by
            // itself. The sum over the frames is measured with the screen size after the loop.
            if (!SizeAllowed(w, h, 1, 4)) {
                reason = "a frame is too large";
                return false;
            }
        } else {
            break;  // the trailer, or bytes that are not a block
        }
    }
    // Each frame is counted as a full screen at four bytes a pixel: 640 × 480 with 10 frames comes
    // to 12,288,000 bytes. Without the minimum of 1, a file with no frames would make the product
    // 0 and slip under the byte limit.
    if (!SizeAllowed(screenW, screenH, std::max<uint64_t>(frames, 1), 4)) {
        reason = "too large or too many frames";
        return false;
    }
    return true;
}

// WBMP type 0: a type field, a fixed header byte, then width and height as
// 7-bit groups.
bool CheckWbmpSizes(const uint8_t* d, size_t n, std::string& reason) {
    size_t pos = 0;
    // Each byte carries seven bits, highest group first, and its top bit says that another
    // follows: 0x82 0x2C gives (2 << 7) | 44 = 300. Data that ends inside a number, or a fifth
    // byte that still asks for more, is a failure.
    auto readMultiByte = [&](uint32_t& value) {
        value = 0;
        for (int i = 0; i < 5 && pos < n; ++i) {
            const uint8_t c = d[pos++];
            value = (value << 7) | (c & 0x7F);
            if (!(c & 0x80)) {
                return true;
            }
        }
        return false;
    };
    uint32_t type = 0, width = 0, height = 0;
    if (!readMultiByte(type) || type != 0 || pos >= n) {
        reason = "not a type 0 WBMP";
        return false;
    }
    // The test above has made sure that this byte exists.
    if (d[pos++] & 0x80) {
        reason = "WBMP extension headers are not read";
        return false;
    }
    // Both reads advance the same `pos`, and || keeps them in file order. One byte a pixel is
    // enough here, as a WBMP has two colours and is kept as indices.
    if (!readMultiByte(width) || !readMultiByte(height) || !SizeAllowed(width, height, 1, 1)) {
        reason = "WBMP size missing or too large";
        return false;
    }
    return true;
}

struct MultiDeleter {
    void operator()(FIMULTIBITMAP* multi) const { FreeImage_CloseMultiBitmap(multi); }
};
using Multi = std::unique_ptr<FIMULTIBITMAP, MultiDeleter>;

// Every page of a TIFF, read without pixels.
bool CheckTiffPages(const uint8_t* data, size_t length, std::string& reason) {
    // Declared before `multi` and so destroyed after it, because the open pages still read from
    // this stream.
    const Memory memory = OpenMemory(data, length);
    const Multi multi(
        FreeImage_LoadMultiBitmapFromMemory(FIF_TIFF, memory.get(), FIF_LOAD_NOPIXELS));
    const int pages = multi ? FreeImage_GetPageCount(multi.get()) : 0;
    if (pages < 1) {
        reason = "no page can be read";
        return false;
    }
    // Stops at the number of pages that DecodePicture will decode at most; later ones are not
    // used, so their size does not matter.
    for (int k = 0; k < std::min(pages, kMaxPictureFrames); ++k) {
        FIBITMAP* page = FreeImage_LockPage(multi.get(), k);
        if (page == nullptr) {
            // Not a refusal here: DecodeFrames meets the same page again and ends its frames
            // there, or refuses if it is the first.
            break;
        }
        // The size is read before the page is unlocked, as `page` must not be used afterwards.
        // This limits each page alone; DecodeFrames limits them together.
        const bool allowed = SizeAllowed(FreeImage_GetWidth(page), FreeImage_GetHeight(page), 1, 4);
        FreeImage_UnlockPage(multi.get(), page, FALSE);
        if (!allowed) {
            reason = "a page is too large";
            return false;
        }
    }
    return true;
}

// The library's own header-only load for the formats that have one.
bool CheckHeaderSizes(FREE_IMAGE_FORMAT fif, const uint8_t* data, size_t length,
                      std::string& reason) {
    const Memory memory = OpenMemory(data, length);
    // This bitmap is for reading the size only, as it is loaded without pixels.
    const Dib header(
        FreeImage_LoadFromMemory(fif, memory.get(), LoadFlags(fif) | FIF_LOAD_NOPIXELS));
    if (!header) {
        reason = "header cannot be read";
        return false;
    }
    // Four bytes a pixel is the largest form DecodeSingle produces, so indexed pictures, which
    // need one or two, are held to the same limit.
    if (!SizeAllowed(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()), 1, 4)) {
        reason = "too large";
        return false;
    }
    return true;
}

// A TGA header and what it says lies behind it. The library's reader sizes
// buffers from these fields before it checks them against the file.
bool CheckTgaHeader(const uint8_t* d, size_t n, std::string& reason) {
    // The fixed header has 18 bytes, and the fields read below all lie within it.
    if (n < 18) {
        reason = "TGA header missing";
        return false;
    }
    const uint32_t idLength = d[0], mapType = d[1], imageType = d[2];
    const uint32_t mapLength = Get16Le(d + 5), mapEntryBits = d[7];
    const uint32_t width = Get16Le(d + 12), height = Get16Le(d + 14), depth = d[16];
    // 1, 2 and 3 are colour-mapped, true-colour and grey pictures; 9, 10 and 11 are the same with
    // run-length coding.
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                           imageType == 10 || imageType == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    const bool knownMap =
        mapType == 0 || (mapType == 1 && (mapEntryBits == 15 || mapEntryBits == 16 ||
                                          mapEntryBits == 24 || mapEntryBits == 32));
    if (!knownType || !knownDepth || !knownMap || width == 0 || height == 0) {
        reason = "not a TGA this program reads";
        return false;
    }
    // Map entries take whole bytes: 256 entries of 15 bits need 256 × ((15 + 7) / 8) = 512 bytes.
    const uint64_t mapBytes = mapType == 1 ? uint64_t(mapLength) * ((mapEntryBits + 7) / 8) : 0;
    if (18 + idLength + mapBytes > n) {
        reason = "TGA header runs past the end of the file";
        return false;
    }
    // A version 2 footer points at areas the reader reads; they must lie in the file.
    static const char kSignature[] = "TRUEVISION-XFILE.";
    // The footer is 26 bytes: two 4-byte offsets, then 18 bytes of signature, counting its closing
    // zero. Asking for 18 + 26 bytes keeps it from overlapping the header, and keeps n - 26 from
    // wrapping below.
    if (n >= 18 + 26 && std::memcmp(d + n - 18, kSignature, 18) == 0) {
        const uint64_t extension = uint64_t(Get16Le(d + n - 26)) | uint64_t(Get16Le(d + n - 24))
                                                                       << 16;
        const uint64_t developer = uint64_t(Get16Le(d + n - 22)) | uint64_t(Get16Le(d + n - 20))
                                                                       << 16;
        // An extension offset of 0 means that there is no such area. Otherwise its 495 bytes must
        // end before the footer, while the developer area is tested by its start alone. The sums
        // are 64-bit, so an offset near the 32-bit limit cannot wrap.
        if (extension > n - 26 || developer > n - 26 ||
            (extension != 0 && extension + 495 > n - 26)) {
            reason = "TGA footer points past the file";
            return false;
        }
    }
    if (!SizeAllowed(width, height, 1, 4)) {
        reason = "too large";
        return false;
    }
    return true;
}

bool CheckSizes(FREE_IMAGE_FORMAT fif, const uint8_t* data, size_t length, std::string& reason) {
    switch (fif) {
        case FIF_GIF:
            return CheckGifSizes(data, length, reason);
        case FIF_WBMP:
            return CheckWbmpSizes(data, length, reason);
        case FIF_TIFF:
            return CheckTiffPages(data, length, reason);
        case FIF_TARGA:
            // The order matters: CheckHeaderSizes lets the library's reader at the file, so the
            // header fields must have passed first.
            return CheckTgaHeader(data, length, reason) &&
                   CheckHeaderSizes(fif, data, length, reason);
        default:
            return CheckHeaderSizes(fif, data, length, reason);
    }
}

// ---- pixels ----

// A standard 8-bit-per-channel bitmap of any kind of the library's images.
Dib ToStandardBitmap(Dib dib) {
    if (FreeImage_GetImageType(dib.get()) == FIT_BITMAP) {
        return dib;
    }
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(dib.get());
    if (type == FIT_RGBA16 || type == FIT_RGB16 || type == FIT_RGBAF || type == FIT_RGBF) {
        return Dib(FreeImage_ConvertTo32Bits(dib.get()));
    }
    // TRUE scales the values linearly into 0 to 255 instead of cutting them off. A failed
    // conversion gives null, which both callers test for.
    return Dib(FreeImage_ConvertToStandardType(dib.get(), TRUE));
}

// Index of pixel x in a row of 1, 4 or 8 bits per pixel.
uint8_t IndexAt(const BYTE* row, uint32_t x, unsigned bpp) {
    switch (bpp) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 7 - 2 =
            // 5.
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            // The even pixel is in the high half: 0x3A holds index 3, then index 10.
            return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
        default:
            return row[x];
    }
}

// Tells whether IndexAt can read the pixels as palette indices. DecodeSingle keeps such pictures
// indexed and turns the others into 32-bit colour.
bool IsIndexed(FIBITMAP* dib) {
    const unsigned bpp = FreeImage_GetBPP(dib);
    return (bpp == 1 || bpp == 4 || bpp == 8) && FreeImage_GetPalette(dib) != nullptr &&
           FreeImage_GetColorsUsed(dib) > 0;
}

// Takes the palette and decides how its transparency is kept: one clear
// index, or (several clear or partly clear entries) an alpha byte per pixel.
void TakePalette(FIBITMAP* dib, DecodedPicture& out, uint8_t alphaOf[256]) {
    // An index is one byte, so more than 256 entries could not be reached.
    const unsigned entries = std::min(FreeImage_GetColorsUsed(dib), 256u);
    const RGBQUAD* palette = FreeImage_GetPalette(dib);
    out.palette.resize(size_t(entries) * 3);
    for (unsigned i = 0; i < entries; ++i) {
        out.palette[3 * i] = palette[i].rgbRed;
        out.palette[3 * i + 1] = palette[i].rgbGreen;
        out.palette[3 * i + 2] = palette[i].rgbBlue;
    }
    // The transparency table may be shorter than the palette, or absent. Starting from 255 keeps
    // the entries it does not cover opaque.
    std::fill(alphaOf, alphaOf + 256, uint8_t(255));
    const unsigned count = std::min(FreeImage_GetTransparencyCount(dib), 256u);
    const BYTE* table = FreeImage_GetTransparencyTable(dib);
    if (!FreeImage_IsTransparent(dib) || table == nullptr || count == 0) {
        return;
    }
    int clear = -1, clearCount = 0;
    bool partial = false;
    for (unsigned i = 0; i < count; ++i) {
        alphaOf[i] = table[i];
        if (table[i] == 0) {
            clear = int(i);
            ++clearCount;
        } else if (table[i] != 255) {
            partial = true;
        }
    }
    // One index can stand for a single fully clear entry only. A table of 255, 0, 255 gives
    // transparentIndex 1; 0, 0 or 255, 128 needs the alpha byte; a table of nothing but 255 leaves
    // the picture opaque.
    if (partial || clearCount > 1) {
        out.alpha = true;
        out.transparent = true;
    } else if (clearCount == 1) {
        out.transparent = true;
        out.transparentIndex = clear;
    }
}

// TakePalette must have run before, as it sets pic.alpha and fills alphaOf; pic's width and height
// must be those of `dib`.
void AppendIndexedFrame(FIBITMAP* dib, const DecodedPicture& pic, const uint8_t alphaOf[256],
                        std::vector<uint8_t>& pixels) {
    const unsigned bpp = FreeImage_GetBPP(dib);
    const uint32_t w = uint32_t(pic.width), h = uint32_t(pic.height);
    const size_t step = pic.alpha ? 2 : 1;
    // Grown once for the whole frame: pictures can be large, and a push per
    // pixel costs far more than the decoding itself.
    const size_t start = pixels.size();
    pixels.resize(start + size_t(w) * h * step);
    uint8_t* out = pixels.data() + start;
    for (uint32_t r = 0; r < h; ++r) {
        const BYTE* row = FreeImage_GetScanLine(dib, int(h - 1 - r));  // rows from the bottom
        for (uint32_t c = 0; c < w; ++c, out += step) {
            const uint8_t index = IndexAt(row, c, bpp);
            out[0] = index;
            if (pic.alpha) {
                out[1] = alphaOf[index];
            }
        }
    }
}

// Appends pixels as blue, green, red, alpha, whatever channel order the library uses on this
// platform. With `alpha` false the fourth byte is written as 255, so unused bytes in the source
// cannot make an opaque picture vanish.
void AppendColourFrame(FIBITMAP* dib32, bool alpha, uint32_t w, uint32_t h,
                       std::vector<uint8_t>& pixels) {
    const size_t start = pixels.size();
    pixels.resize(start + size_t(w) * h * 4);
    uint8_t* out = pixels.data() + start;
    for (uint32_t r = 0; r < h; ++r) {
        const BYTE* row = FreeImage_GetScanLine(dib32, int(h - 1 - r));
        for (uint32_t c = 0; c < w; ++c, out += 4) {
            const BYTE* p = row + 4 * c;
            out[0] = p[FI_RGBA_BLUE];
            out[1] = p[FI_RGBA_GREEN];
            out[2] = p[FI_RGBA_RED];
            out[3] = alpha ? p[FI_RGBA_ALPHA] : uint8_t(255);
        }
    }
}

// One picture, indexed when the library has it so.
bool DecodeSingle(FIBITMAP* loaded, DecodedPicture& out, Refusal& refuse) {
    // ToStandardBitmap takes over the bitmap it is given, so it gets a clone; `loaded` stays with
    // the caller.
    Dib dib = ToStandardBitmap(Dib(FreeImage_Clone(loaded)));
    if (!dib) {
        return refuse("pixel type cannot be converted");
    }
    out.width = int32_t(FreeImage_GetWidth(dib.get()));
    out.height = int32_t(FreeImage_GetHeight(dib.get()));
    out.frameCount = 1;
    if (IsIndexed(dib.get())) {
        out.indexed = true;
        uint8_t alphaOf[256];
        // Comes before the reserve and the pixels, because it decides out.alpha and with it
        // whether a pixel takes one byte or two.
        TakePalette(dib.get(), out, alphaOf);
        out.pixels.reserve(size_t(out.width) * out.height * (out.alpha ? 2 : 1));
        AppendIndexedFrame(dib.get(), out, alphaOf, out.pixels);
        return true;
    }
    // Asked of the picture before the conversion, since dib32 has 32 bits a pixel whatever it came
    // from.
    const bool alpha = FreeImage_GetBPP(dib.get()) == 32 && FreeImage_IsTransparent(dib.get());
    const Dib dib32(FreeImage_ConvertTo32Bits(dib.get()));
    if (!dib32) {
        return refuse("pixels cannot be converted");
    }
    out.alpha = alpha;
    out.transparent = alpha;
    out.pixels.reserve(size_t(out.width) * out.height * 4);
    AppendColourFrame(dib32.get(), alpha, uint32_t(out.width), uint32_t(out.height), out.pixels);
    return true;
}

uint32_t FrameTime(FIBITMAP* page) {
    FITAG* tag = nullptr;
    // Type and count are tested before the value is read as a 32-bit number. A missing tag gives
    // 0, as does a time that is not positive.
    if (!FreeImage_GetMetadata(FIMD_ANIMATION, page, "FrameTime", &tag) || tag == nullptr ||
        FreeImage_GetTagType(tag) != FIDT_LONG || FreeImage_GetTagCount(tag) < 1) {
        return 0;
    }
    const int32_t ms = *static_cast<const int32_t*>(FreeImage_GetTagValue(tag));
    return ms > 0 ? uint32_t(ms) : 0;
}

// Pages of a GIF (played back onto the logical screen) or a TIFF as 32-bit
// frames of the first page's size; a page of another size ends the frames.
bool DecodeFrames(FIMULTIBITMAP* multi, int pages, DecodedPicture& out, Refusal& refuse) {
    // Raised only once a frame's pixels have been appended, so it matches `pixels` when the loop
    // ends early.
    out.frameCount = 0;
    for (int k = 0; k < pages; ++k) {
        FIBITMAP* page = FreeImage_LockPage(multi, k);
        if (page == nullptr) {
            if (k == 0) {
                return refuse("first frame cannot be read");
            }
            break;
        }
        // Clone and frame time are taken while the page is locked. It is unlocked before the null
        // test, so a refusal leaves no page locked.
        Dib standard = ToStandardBitmap(Dib(FreeImage_Clone(page)));
        const uint32_t frameTime = FrameTime(page);
        FreeImage_UnlockPage(multi, page, FALSE);
        if (!standard) {
            return refuse("frame pixels cannot be converted");
        }
        const int32_t w = int32_t(FreeImage_GetWidth(standard.get()));
        const int32_t h = int32_t(FreeImage_GetHeight(standard.get()));
        // The first page fixes the frame size, and the total is limited before the buffer is
        // reserved: 3 pages of 1000 × 500 count as 6,000,000 bytes. `pages` is an upper bound, as
        // the loop may stop sooner.
        if (k == 0) {
            out.width = w;
            out.height = h;
            if (!SizeAllowed(uint64_t(w), uint64_t(h), uint64_t(pages), 4)) {
                return refuse("too large");
            }
            out.pixels.reserve(size_t(w) * h * 4 * size_t(pages));
        } else if (w != out.width || h != out.height) {
            break;
        }
        const bool alpha =
            FreeImage_GetBPP(standard.get()) == 32 && FreeImage_IsTransparent(standard.get());
        const Dib dib32(FreeImage_ConvertTo32Bits(standard.get()));
        if (!dib32) {
            return refuse("frame pixels cannot be converted");
        }
        // One transparent frame marks the whole picture. Opaque frames carry 255 in each alpha
        // byte, so they still read correctly.
        out.alpha = out.alpha || alpha;
        AppendColourFrame(dib32.get(), alpha, uint32_t(w), uint32_t(h), out.pixels);
        out.delays.push_back(frameTime);
        ++out.frameCount;
    }
    out.transparent = out.alpha;
    // Only one frame is left when the second page cannot be read or differs in size; that is a
    // still picture, which has no delays.
    if (out.frameCount == 1) {
        out.delays.clear();
    }
    return true;
}

// The number of pages of a multi-page format, and the pages opened.
int OpenPages(FREE_IMAGE_FORMAT fif, FIMEMORY* memory, Multi& multi) {
    // Other formats count as one page and leave `multi` empty. For the two multi-page formats, 0
    // means that the library could not open them.
    if (fif != FIF_GIF && fif != FIF_TIFF) {
        return 1;
    }
    multi.reset(
        FreeImage_LoadMultiBitmapFromMemory(fif, memory, fif == FIF_GIF ? GIF_PLAYBACK : 0));
    return multi ? FreeImage_GetPageCount(multi.get()) : 0;
}

}  // namespace

// Says that the format has a decoder, not that a given file will pass the checks.
bool CanDecodePictureFormat(PictureFormat format) {
    return LibraryFormat(format) != FIF_UNKNOWN;
}

bool DecodePicture(const uint8_t* data, size_t length, PictureFormat format, DecodedPicture& out,
                   std::string& error) {
    InstallMessageHandler();
    tLibraryMessage.clear();
    Refusal refuse(error);
    out = DecodedPicture{};
    const FREE_IMAGE_FORMAT fif = LibraryFormat(format);
    if (fif == FIF_UNKNOWN) {
        return refuse("no decoder for this format");
    }
    if (data == nullptr || length == 0 || length > 0x7FFFFFFF) {
        return refuse("no bytes, or more than a picture may have");
    }
    std::string reason;
    if (!CheckSizes(fif, data, length, reason)) {
        return refuse(reason);
    }
    if (fif == FIF_GIF) {
        // giflib, not the library's own GIF reader, which writes past its
        // frames on damaged streams.
        DecodedPicture pic;
        if (!DecodeGif(data, length, pic, reason)) {
            return refuse(reason);
        }
        out = std::move(pic);
        return true;
    }
    const Memory memory = OpenMemory(data, length);
    if (!memory) {
        return refuse("cannot be read");
    }
    // Declared after `memory` so that the pages are closed before the stream they read from.
    Multi multi;
    const int pages = OpenPages(fif, memory.get(), multi);
    if (pages < 1) {
        return refuse("no frame in it");
    }
    DecodedPicture pic;
    bool decoded = false;
    if (pages > 1) {
        // Pages past the limit are dropped, and the picture is not refused for them.
        decoded = DecodeFrames(multi.get(), std::min(pages, kMaxPictureFrames), pic, refuse);
    } else {
        // A lone page is loaded again from a new stream, as opening the pages may have moved the
        // position in `memory`. This route can keep a palette, whereas DecodeFrames turns
        // everything into 32-bit colour.
        multi.reset();
        const Memory single = OpenMemory(data, length);
        const Dib dib(FreeImage_LoadFromMemory(fif, single.get(), LoadFlags(fif)));
        // The library can return a bitmap with a header and no pixels, which DecodeSingle could
        // not read.
        if (!dib || !FreeImage_HasPixels(dib.get())) {
            return refuse("cannot be decoded");
        }
        decoded = DecodeSingle(dib.get(), pic, refuse);
    }
    // The reason is already in `error`, written through `refuse` by the function that failed.
    if (!decoded) {
        return false;
    }
    // SizeAllowed has no lower limit, so empty pictures are caught here.
    if (pic.width <= 0 || pic.height <= 0 || pic.frameCount <= 0) {
        return refuse("no pixels");
    }
    out = std::move(pic);
    return true;
}

}  // namespace plat
