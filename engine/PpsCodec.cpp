/*
 * Turns pps blocks into ImageRecords and back. ReadPpsImage checks the file header, copies the
 * palette or extra block, then walks the frames in order, each passing through CheckFrameFlags and
 * DecodePictureFrame. Order matters because a delta frame is XORed with the decoded frame before
 * it. EncodePpsImage runs the same path backwards: it codes each frame plain and, after the first,
 * also as a delta, keeps the smaller and lays everything out. The type byte in the header picks
 * the coding for the whole picture, while the flags of a frame record choices made for that frame.
 */
#include "engine/PpsCodec.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#include "comm/FileUtil.h"
#include "comm/LittleEndian.h"
#include "comm/Log.h"
#include "comm/ZlibBuffer.h"
#include "engine/PpsRunLength.h"

namespace Lumarex {
namespace {

// The null and length tests come first, so memcmp does not read past a short block.
bool IsPpsBlock(const uint8_t* data, size_t length) {
    return data != nullptr && length >= 3 && std::memcmp(data, "pps", 3) == 0;
}

// zlib at the default level, the output trimmed to its size.
std::vector<uint8_t> ZlibDeflate(const std::vector<uint8_t>& plane) {
    uint32_t size = 0;
    const std::unique_ptr<uint8_t[]> block =
        ZlibCompress(size, plane.data(), static_cast<uint32_t>(plane.size()));
    // An empty vector stands for a failed compression; CompressBestOf and EncodePpsFrame both test
    // for it.
    if (!block) {
        return {};
    }
    return std::vector<uint8_t>(block.get(), block.get() + size);
}

// The plane must come out exactly full.
bool ZlibInflate(const uint8_t* block, size_t blockBytes, uint8_t* plane, size_t planeBytes) {
    // uncompress takes the room in size and puts the bytes written there. A longer stream fails
    // for lack of room, and a shorter one returns Z_OK but is caught by the size comparison.
    uLongf size = planeBytes;
    return uncompress(plane, &size, block, blockBytes) == Z_OK && size == planeBytes;
}

// A range test, so the coded types have to stay next to each other in the enumeration.
bool IsCodedType(uint8_t type) {
    return type >= PPS_TYPE_RLE && type <= PPS_TYPE_BEST_OF;
}

// ---- reading ----

struct FrameHeader {
    // Read from offsets 0, 4, 8, 12 and 16 of the frame header; the two bytes after the flags are
    // skipped.
    uint16_t flags;
    uint32_t delay;
    uint32_t colourBytes;
    uint32_t alphaBytes;
    // Size of the frame once decoded, not of its stored blocks; CheckFrameFlags compares it with
    // the size worked out from the picture header.
    uint32_t decodedBytes;
};

// One frame as the decoders see it. The colour and alpha pointers look into the caller's file data
// and own nothing, so that data must outlive the decoding.
struct FrameInput {
    uint8_t type;
    bool palette;
    size_t pixelCount;
    size_t frameBytes;
    FrameHeader header;
    const uint8_t* colour;
    const uint8_t* alpha;
};

// A type-6 colour block: zlib or the run-length variant of the frame.
bool DecodeFrameBlock(const FrameInput& in, uint8_t* plane, size_t planeBytes) {
    if (in.header.flags & PPS_FRAME_ZLIB) {
        return ZlibInflate(in.colour, in.header.colourBytes, plane, planeBytes);
    }
    // Picks the variant by the frame's flag rather than by in.palette; CheckFrameFlags has already
    // made sure the two agree, so the variant suits the plane size.
    if (in.header.flags & PPS_FRAME_INDEXED) {
        return DecodeRleBytes(in.colour, in.header.colourBytes, plane, planeBytes);
    }
    return DecodeRleRgb(in.colour, in.header.colourBytes, plane, planeBytes);
}

// The plane holds one byte a pixel for a palette picture and three for true colour, without alpha.
// The default branch takes the coded types not listed, among them the best-of type, whose coding
// is told by the frame flags.
bool DecodeColourPlane(const FrameInput& in, uint8_t* plane, size_t planeBytes) {
    switch (in.type) {
        case PPS_TYPE_RLE:
        case PPS_TYPE_RLE_ZLIB:
            return in.palette ? DecodeRleBytes(in.colour, in.header.colourBytes, plane, planeBytes)
                              : DecodeRleRgb(in.colour, in.header.colourBytes, plane, planeBytes);
        case PPS_TYPE_ZLIB:
            return ZlibInflate(in.colour, in.header.colourBytes, plane, planeBytes);
        default:
            return DecodeFrameBlock(in, plane, planeBytes);
    }
}

// Alpha is run-length coded for the plain run-length type alone. PPS_TYPE_RLE_ZLIB pairs
// run-length colour with zlib alpha, matching the choice EncodePpsFrame makes.
bool DecodeAlphaPlane(const FrameInput& in, uint8_t* plane, size_t planeBytes) {
    if (in.type == PPS_TYPE_RLE) {
        return DecodeRleBytes(in.alpha, in.header.alphaBytes, plane, planeBytes);
    }
    return ZlibInflate(in.alpha, in.header.alphaBytes, plane, planeBytes);
}

// XOR undoes itself, so the writer and the reader share this. A byte 0x50 after 0x53 is stored as
// 0x03, and 0x03 ^ 0x53 gives 0x50 again; unchanged bytes become 0, which compresses well.
void XorBytes(uint8_t* out, const uint8_t* previous, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        out[i] ^= previous[i];
    }
}

// Decodes one frame into `out` (frameBytes bytes); `previous` is the frame
// before it, or null for the first.
PpsError DecodePictureFrame(const FrameInput& in, uint8_t* out, const uint8_t* previous) {
    const size_t n = in.pixelCount;
    const bool alphaPlane = (in.header.flags & PPS_FRAME_ALPHA_PLANE) != 0;
    // A delta flag on the first frame is ignored, since there is nothing to combine it with.
    const bool delta = previous != nullptr && (in.header.flags & PPS_FRAME_DELTA) != 0;
    // Raw frames hold the pixels as they lie in memory, alpha included, so no planes are split or
    // joined and the alpha block is not looked at.
    if (in.type == PPS_TYPE_RAW) {
        if (in.header.colourBytes != in.frameBytes) {
            return PpsError::BadPlane;
        }
        std::memcpy(out, in.colour, in.frameBytes);
        if (delta) {
            XorBytes(out, previous, in.frameBytes);
        }
        return PpsError::None;
    }
    if (!IsCodedType(in.type)) {
        return PpsError::None;  // carries no pixel data
    }
    // Indices without alpha already have their final layout and are decoded straight into the
    // output.
    if (in.palette && !alphaPlane) {
        if (!DecodeColourPlane(in, out, n)) {
            return PpsError::BadPlane;
        }
        if (delta) {
            XorBytes(out, previous, n);
        }
        return PpsError::None;
    }
    const size_t colourUnit = in.palette ? 1 : 3;
    std::vector<uint8_t> colour(n * colourUnit);
    // Alpha starts at 255, so a true-colour frame without an alpha block comes out opaque.
    std::vector<uint8_t> alpha(n, 255);
    if (!DecodeColourPlane(in, colour.data(), colour.size()) ||
        (alphaPlane && !DecodeAlphaPlane(in, alpha.data(), n))) {
        return PpsError::BadPlane;
    }
    // Interleaves the planes again: 100 true-colour pixels take 300 colour bytes and 100 alpha
    // bytes and give 400 output bytes; palette pixels become pairs of index and alpha.
    const size_t pixelBytes = colourUnit + 1;
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(out + i * pixelBytes, &colour[i * colourUnit], colourUnit);
        out[i * pixelBytes + colourUnit] = alpha[i];
    }
    // Undone after the interleaving, because the previous frame is held in interleaved form. The
    // branch without alpha can step by 4, as palette frames without alpha have returned above.
    if (delta) {
        if (alphaPlane) {
            XorBytes(out, previous, n * pixelBytes);
        } else {
            // Without an alpha block only the colour was stored as a delta;
            // the frame keeps alpha 255.
            for (size_t i = 0; i < n; ++i) {
                XorBytes(out + i * 4, previous + i * 4, 3);
            }
        }
    }
    return PpsError::None;
}

// Run before decoding, because the decoders size their planes from the picture header but choose
// their path from the frame flags. The alpha flag must match the picture's for coded types; other
// types are exempt from that test.
PpsError CheckFrameFlags(const FrameInput& in, uint32_t pictureFlags) {
    if (in.header.decodedBytes != in.frameBytes) {
        return PpsError::BadFrame;
    }
    if (((in.header.flags & PPS_FRAME_INDEXED) != 0) != in.palette) {
        return PpsError::BadFrame;
    }
    const bool alphaPlane = (in.header.flags & PPS_FRAME_ALPHA_PLANE) != 0;
    if (IsCodedType(in.type) && alphaPlane != ((pictureFlags & IMAGE_FLAG_ALPHA) != 0)) {
        return PpsError::BadFrame;
    }
    return PpsError::None;
}

// ---- writing ----

struct EncodedFrame {
    uint16_t flags = 0;
    std::vector<uint8_t> colour;
    std::vector<uint8_t> alpha;
    bool failed = false;  // zlib could not code a plane
    // The stored size without the frame header; used both to compare plain with delta and to lay
    // out the file.
    size_t Bytes() const { return colour.size() + alpha.size(); }
};

// Type 6: the smaller of the run-length code and zlib; equal lengths keep
// the run-length code.
std::vector<uint8_t> CompressBestOf(const std::vector<uint8_t>& plane, bool palette,
                                    uint16_t& frameFlags) {
    std::vector<uint8_t> rle = palette ? EncodeRleBytes(plane.data(), plane.size())
                                       : EncodeRleRgb(plane.data(), plane.size() / 3);
    std::vector<uint8_t> zlib = ZlibDeflate(plane);
    // An empty zlib result means failure, so the run-length code is used instead. DecodeFrameBlock
    // tests just the zlib flag and treats its absence as run-length.
    if (!zlib.empty() && zlib.size() < rle.size()) {
        frameFlags |= PPS_FRAME_ZLIB;
        return zlib;
    }
    frameFlags |= PPS_FRAME_RLE;
    return rle;
}

// SplitAlphaPlane: the colour bytes (index, or blue, green, red) and the
// alpha byte of each pixel into two planes.
void SplitAlphaPlane(const uint8_t* frame, std::vector<uint8_t>& colour,
                     std::vector<uint8_t>& alpha, size_t n, int bits) {
    const size_t unit = bits == 8 ? 1 : 3;
    colour.resize(n * unit);
    alpha.resize(n);
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(&colour[i * unit], frame + i * (unit + 1), unit);
        alpha[i] = frame[i * (unit + 1) + unit];
    }
}

// One frame of a palette picture (EncodePpsIndexedFrame) or of a 32-bit
// picture (EncodePpsTrueColourFrame): both differ only in their units.
EncodedFrame EncodePpsFrame(const ImageRecord& record, const uint8_t* frame,
                            const uint8_t* previous, uint8_t type) {
    const bool palette = IsPalettePicture(record);
    const bool hasAlpha = (record.flags & IMAGE_FLAG_ALPHA) != 0;
    const size_t n = size_t(record.width) * record.height;
    const size_t frameBytes = FrameBytes(record);

    EncodedFrame out;
    out.flags = palette ? PPS_FRAME_INDEXED : 0;
    std::vector<uint8_t> bytes(frame, frame + frameBytes);
    if (previous != nullptr) {
        out.flags |= PPS_FRAME_DELTA;
        // The delta is made on whole interleaved pixels before the split, so colour and alpha are
        // both differences when alpha is stored.
        XorBytes(bytes.data(), previous, frameBytes);
    }
    std::vector<uint8_t> colour;
    std::vector<uint8_t> alpha;
    if (hasAlpha) {
        out.flags |= PPS_FRAME_ALPHA_PLANE;
        SplitAlphaPlane(bytes.data(), colour, alpha, n, palette ? 8 : 32);
    } else if (palette) {
        colour = bytes;
    } else {
        // Only the colour is stored; such frames decode with alpha 255.
        colour.resize(n * 3);
        for (size_t i = 0; i < n; ++i) {
            std::memcpy(&colour[i * 3], &bytes[i * 4], 3);
        }
    }
    switch (type) {
        // Returns the interleaved bytes and leaves the alpha block empty, whatever the alpha flag
        // says; the reader does likewise.
        case PPS_TYPE_RAW:
            out.colour = std::move(bytes);
            return out;
        case PPS_TYPE_RLE:
        case PPS_TYPE_RLE_ZLIB:
            out.colour = palette ? EncodeRleBytes(colour.data(), colour.size())
                                 : EncodeRleRgb(colour.data(), n);
            break;
        case PPS_TYPE_ZLIB:
            out.colour = ZlibDeflate(colour);
            break;
        case PPS_TYPE_BEST_OF:
            out.colour = CompressBestOf(colour, palette, out.flags);
            break;
        default:
            return out;  // carries no pixel data
    }
    if (hasAlpha) {
        out.alpha = type == PPS_TYPE_RLE ? EncodeRleBytes(alpha.data(), n) : ZlibDeflate(alpha);
    }
    // An empty plane counts as failure, as ZlibDeflate reports its errors that way. Raw and
    // unknown types return earlier and keep failed false.
    out.failed = out.colour.empty() || (hasAlpha && out.alpha.empty());
    return out;
}

}  // namespace

const char* PpsErrorText(PpsError error) {
    switch (error) {
        case PpsError::None:
            return "no error";
        case PpsError::NotPps:
            return "not a pps picture";
        case PpsError::Truncated:
            return "file shorter than its header says";
        case PpsError::BadHeader:
            return "header sizes disagree";
        case PpsError::TooLarge:
            return "picture too large";
        case PpsError::BadFrame:
            return "frame disagrees with the header";
        case PpsError::BadPlane:
            return "frame data does not fill its plane";
    }
    // Reached by a value outside the enumerators.
    return "unknown error";
}

// Fills a copy and assigns it to the record at the very end, so a refused file leaves the caller's
// record as it was. Fields the file does not carry keep the caller's values. Pointers already in
// the record are replaced on success, not freed.
PpsError ReadPpsImage(const uint8_t* data, size_t length, ImageRecord& record) {
    if (!IsPpsBlock(data, length)) {
        return PpsError::NotPps;
    }
    if (length < kPpsHeaderBytes) {
        return PpsError::Truncated;
    }
    const uint8_t type = data[3];
    ImageRecord r = record;
    r.flags = ReadU32Le(data + 4);
    r.frameCount = ReadU16Le(data + 8);
    r.width = ReadU16Le(data + 10);
    r.height = ReadU16Le(data + 12);
    r.transparent = static_cast<int32_t>(ReadU32Le(data + 16));
    r.pixelBytes = ReadU32Le(data + 20);
    const uint32_t fileBytes = ReadU32Le(data + 24);
    r.paletteColours = ReadU16Le(data + 28);
    r.pixels = nullptr;
    r.palette = nullptr;
    r.frameDelays = nullptr;

    // From here on fileBytes is the limit for every read, so bytes after the stated end are
    // ignored.
    if (fileBytes > length) {
        return PpsError::Truncated;
    }
    // With fileBytes at least the header size, the later unsigned subtractions of offset cannot
    // wrap; each check precedes the advance it covers.
    if (fileBytes < kPpsHeaderBytes || r.width == 0 || r.height == 0 || r.frameCount == 0) {
        return PpsError::BadHeader;
    }
    if (r.width > kPpsMaxSide || r.height > kPpsMaxSide || r.frameCount > kPpsMaxFrames) {
        return PpsError::TooLarge;
    }
    const bool palette = IsPalettePicture(r);
    // The total is worked out in 64 bits and capped before anything is allocated, then must equal
    // the header's figure: 100 x 50 in true colour is 20000 bytes a frame, so three frames need
    // exactly 60000.
    const uint64_t frameBytes = FrameBytes(r);
    const uint64_t totalBytes = frameBytes * r.frameCount;
    if (totalBytes > kPpsMaxPixelBytes) {
        return PpsError::TooLarge;
    }
    if (totalBytes != r.pixelBytes) {
        return PpsError::BadHeader;
    }
    const bool extraBlock = (r.flags & IMAGE_FLAG_EXTRA_BLOCK) != 0;
    if (!extraBlock && (r.flags & IMAGE_FLAG_PALETTE) && r.paletteColours > 256) {
        return PpsError::BadHeader;
    }

    size_t offset = kPpsHeaderBytes;
    const size_t paletteBytes = PaletteBytes(r);
    if (fileBytes - offset < paletteBytes) {
        return PpsError::Truncated;
    }
    std::unique_ptr<uint8_t[]> paletteBlock;
    if (extraBlock || (r.flags & IMAGE_FLAG_PALETTE)) {
        paletteBlock.reset(new uint8_t[paletteBytes]);
        std::memcpy(paletteBlock.get(), data + offset, paletteBytes);
        offset += paletteBytes;
    }
    // Without the transparent flag, the index read from the header of an extra-block picture is
    // replaced.
    if (extraBlock && !(r.flags & IMAGE_FLAG_TRANSPARENT)) {
        r.transparent = kNoTransparentIndex;
    }
    std::unique_ptr<uint32_t[]> delays;
    if (r.flags & IMAGE_FLAG_DELAYS) {
        delays.reset(new uint32_t[r.frameCount]());
    }
    // Zero-filled, so frames of a type that carries no pixel data come out as zeros.
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[totalBytes]());

    for (size_t k = 0; k < r.frameCount; ++k) {
        if (fileBytes - offset < kPpsFrameHeaderBytes) {
            return PpsError::Truncated;
        }
        const uint8_t* h = data + offset;
        FrameInput in{type,
                      palette,
                      size_t(r.width) * r.height,
                      size_t(frameBytes),
                      FrameHeader{ReadU16Le(h), ReadU32Le(h + 4), ReadU32Le(h + 8),
                                  ReadU32Le(h + 12), ReadU32Le(h + 16)},
                      nullptr,
                      nullptr};
        offset += kPpsFrameHeaderBytes;
        // Added in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass the test.
        if (uint64_t(in.header.colourBytes) + in.header.alphaBytes > fileBytes - offset) {
            return PpsError::Truncated;
        }
        in.colour = data + offset;
        in.alpha = in.colour + in.header.colourBytes;
        offset += size_t(in.header.colourBytes) + in.header.alphaBytes;
        if (PpsError e = CheckFrameFlags(in, r.flags); e != PpsError::None) {
            return e;
        }
        uint8_t* out = pixels.get() + k * frameBytes;
        // Points into the same buffer, at a frame already fully decoded, so chains of deltas
        // resolve one after another.
        const uint8_t* previous = k == 0 ? nullptr : out - frameBytes;
        if (PpsError e = DecodePictureFrame(in, out, previous); e != PpsError::None) {
            return e;
        }
        if (delays) {
            delays[k] = in.header.delay;
        }
    }
    if (r.flags & IMAGE_FLAG_EDGES) {
        if (fileBytes - offset < 4) {
            return PpsError::Truncated;
        }
        // One word holds both signed values, Y in the low half and X in the high half: 0x0002FFFF
        // gives edgeY -1 and edgeX 2.
        const uint32_t edges = ReadU32Le(data + offset);
        r.edgeY = static_cast<int16_t>(edges & 0xFFFF);
        r.edgeX = static_cast<int16_t>(edges >> 16);
    }
    // Ownership passes to the record after the last check; on an earlier return the smart pointers
    // free the arrays. All three come from new[].
    r.pixels = pixels.release();
    r.palette = paletteBlock.release();
    r.frameDelays = delays.release();
    record = r;
    return PpsError::None;
}

// Returns the decoded byte count, or 0 after logging the reason. A successful read has nonzero
// sides and frames, so 0 means refusal.
int32_t DecodePpsImage(const uint8_t* data, size_t length, ImageRecord& record) {
    const PpsError error = ReadPpsImage(data, length, record);
    if (error != PpsError::None) {
        WriteGameLog("pps picture refused: %s", PpsErrorText(error));
        return 0;
    }
    return static_cast<int32_t>(record.pixelBytes);
}

// Returns an empty vector when the record is inconsistent or a frame cannot be coded. With the
// extra-block flag, extraBlock replaces the record's palette and must hold PaletteBytes(record)
// bytes.
std::vector<uint8_t> EncodePpsImage(const ImageRecord& record, const uint8_t* extraBlock,
                                    uint8_t type) {
    const uint64_t frameBytes = FrameBytes(record);
    const uint64_t totalBytes = frameBytes * record.frameCount;
    const bool extra = (record.flags & IMAGE_FLAG_EXTRA_BLOCK) != 0;
    const uint32_t paletteBytes = PaletteBytes(record);
    if (totalBytes > 0xFFFFFFFFu || record.pixelBytes < totalBytes ||
        (totalBytes > 0 && record.pixels == nullptr) || (extra && extraBlock == nullptr) ||
        (!extra && paletteBytes > 0 && record.palette == nullptr)) {
        return {};
    }
    std::vector<EncodedFrame> frames;
    frames.reserve(record.frameCount);
    for (size_t k = 0; k < record.frameCount; ++k) {
        const uint8_t* frame = record.pixels + k * frameBytes;
        EncodedFrame plain = EncodePpsFrame(record, frame, nullptr, type);
        if (k > 0) {
            EncodedFrame delta = EncodePpsFrame(record, frame, frame - frameBytes, type);
            // Equal sizes keep the plain frame, which does not depend on the one before. Raw
            // frames therefore stay plain, as their delta has the same length. A failed delta is
            // dropped without failing the picture.
            if (!delta.failed && delta.Bytes() < plain.Bytes()) {
                plain = std::move(delta);
            }
        }
        if (plain.failed) {
            return {};
        }
        frames.push_back(std::move(plain));
    }

    const size_t dataStart = kPpsHeaderBytes + paletteBytes;
    size_t fileBytes = dataStart + ((record.flags & IMAGE_FLAG_EDGES) ? 4 : 0);
    for (const EncodedFrame& f : frames) {
        fileBytes += kPpsFrameHeaderBytes + f.Bytes();
    }
    // The header stores the file size in 32 bits.
    if (fileBytes > 0xFFFFFFFFu) {
        return {};
    }
    // Starts zeroed, so header bytes that no write below touches are 0 in the file.
    std::vector<uint8_t> out(fileBytes);
    uint8_t* p = out.data();
    std::memcpy(p, "pps", 3);
    p[3] = type;
    WriteU32Le(p + 4, record.flags);
    WriteU16Le(p + 8, record.frameCount);
    WriteU16Le(p + 10, record.width);
    WriteU16Le(p + 12, record.height);
    WriteU32Le(p + 16, static_cast<uint32_t>(record.transparent));
    // Writes the computed total, not record.pixelBytes, which may be larger; ReadPpsImage demands
    // an exact match.
    WriteU32Le(p + 20, static_cast<uint32_t>(totalBytes));
    WriteU32Le(p + 24, static_cast<uint32_t>(fileBytes));
    WriteU16Le(p + 28, record.paletteColours);
    if (paletteBytes > 0) {
        std::memcpy(p + kPpsHeaderBytes, extra ? extraBlock : record.palette, paletteBytes);
    }
    p += dataStart;
    for (size_t k = 0; k < frames.size(); ++k) {
        const EncodedFrame& f = frames[k];
        uint32_t delay = 0;
        // A single-frame picture gets delay 0 even when the record has a delay array.
        if (record.frameCount > 1 && record.frameDelays != nullptr) {
            delay = record.frameDelays[k];
        }
        WriteU16Le(p, f.flags);
        WriteU32Le(p + 4, delay);
        WriteU32Le(p + 8, static_cast<uint32_t>(f.colour.size()));
        WriteU32Le(p + 12, static_cast<uint32_t>(f.alpha.size()));
        WriteU32Le(p + 16, static_cast<uint32_t>(frameBytes));
        p += kPpsFrameHeaderBytes;
        if (!f.colour.empty()) {
            std::memcpy(p, f.colour.data(), f.colour.size());
        }
        if (!f.alpha.empty()) {
            std::memcpy(p + f.colour.size(), f.alpha.data(), f.alpha.size());
        }
        p += f.Bytes();
    }
    if (record.flags & IMAGE_FLAG_EDGES) {
        // The casts to uint16_t stop sign extension: edgeY -1 becomes 0xFFFF, where a direct
        // widening would set the upper half as well and overwrite edgeX.
        WriteU32Le(p, uint32_t(uint16_t(record.edgeY)) | uint32_t(uint16_t(record.edgeX)) << 16);
    }
    return out;
}

// Writes just the length stated in the header, dropping anything after it. Returns 0 for a block
// that is not pps or is shorter than it claims, otherwise whatever WriteBufferToFile returns.
int32_t SavePpsFile(const std::vector<uint8_t>& block, const std::string& path) {
    if (!IsPpsBlock(block.data(), block.size()) || block.size() < kPpsHeaderBytes) {
        return 0;
    }
    const uint32_t fileBytes = ReadU32Le(block.data() + 24);
    if (fileBytes > block.size()) {
        return 0;
    }
    return WriteBufferToFile(path.c_str(), block.data(), fileBytes);
}

}  // namespace Lumarex
