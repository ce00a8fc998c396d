/*
 * Checks the pps picture codec from both sides: pictures go through the encoder and back through
 * the decoder, and whole files written out as literal bytes pin down the format, so that a mistake
 * shared by encoder and decoder cannot cancel itself out. Small little-endian helpers read and
 * patch header words, and one walker finds the frame headers, so tests can look inside an encoded
 * file or damage a chosen field. Damaged files go through a helper that also demands an empty
 * record after a refusal. Records own raw buffers, so tests hand them to an owning holder or free
 * them explicitly. The log test swaps the global program folder and log clock and must put both
 * back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/Log.h"
#include "comm/ZlibBuffer.h"
#include "engine/PictureFixtures.h"
#include "engine/PpsCodec.h"
#include "engine/PpsRunLength.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

using namespace Lumarex;
using fixtures::MakePicture;
using fixtures::OwnedRecord;
using fixtures::Shape;
using Bytes = std::vector<uint8_t>;

// Little-endian read. Each byte is widened before its shift, because a byte of 128 or more shifted
// by 24 as an int would run into the sign bit. Nothing checks the range: b must hold at + 4 bytes.
uint32_t Get32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t Get16(const Bytes& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
// Overwrites four bytes in place, lowest first; it does not grow the vector.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = uint8_t(v >> (8 * i));
    }
}

// The 32 values all differ, so a shifted, shortened or repeated copy of the block cannot compare
// equal.
const uint8_t kExtra[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                            17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

// The extra block is passed for every layout. Files without IMAGE_FLAG_EXTRA_BLOCK do not contain
// it, as the byte-for-byte cases show.
Bytes Encode(const ImageRecord& r, uint8_t type) {
    return EncodePpsImage(r, kExtra, type);
}

// Offsets of each frame header in an encoded block.
std::vector<size_t> FrameOffsets(const Bytes& file) {
    // Frames vary in length, so their headers can only be found by walking from the first. With a
    // 4-colour palette the first sits at 32 + 12 = 44; if its blocks are 4 and 4 bytes, the next
    // is at 44 + 20 + 4 + 4 = 72. The lengths are taken from the file unchecked, so pass only
    // intact encoder output.
    const uint32_t flags = Get32(file, 4);
    size_t at = 32;
    // The extra block has a fixed 32 bytes and is tested first, so the colour count at offset 28
    // is not used for such a file.
    if (flags & IMAGE_FLAG_EXTRA_BLOCK) {
        at = 64;
    } else if (flags & IMAGE_FLAG_PALETTE) {
        at += 3 * Get16(file, 28);
    }
    std::vector<size_t> offsets;
    for (int k = 0; k < Get16(file, 8); ++k) {
        offsets.push_back(at);
        // A frame header takes 20 bytes; the words at +8 and +12 are the stored lengths of its
        // colour and alpha blocks.
        at += 20 + Get32(file, at + 8) + Get32(file, at + 12);
    }
    return offsets;
}

// The pixels the decoder must give back: 32-bit pictures without an alpha
// plane come back opaque from the coded types.
Bytes ExpectedPixels(const ImageRecord& r, uint8_t type) {
    Bytes px(r.pixels, r.pixels + r.pixelBytes);
    // Raw frames keep the fourth byte as it was, and palette pictures have no fourth byte per
    // pixel, so neither may be patched here. For the rest the source's alpha is not stored, and
    // the decoder fills in 255.
    if (!IsPalettePicture(r) && !(r.flags & IMAGE_FLAG_ALPHA) && type != PPS_TYPE_RAW) {
        for (size_t i = 3; i < px.size(); i += 4) {
            px[i] = 255;
        }
    }
    return px;
}

struct Layout {
    const char* name;
    uint32_t flags;
};

// Covers one-byte indices, index and alpha pairs, and 32-bit pixels, with and without a
// transparent value. The flags are also the base to which tests add delays and edges.
const Layout kLayouts[] = {
    {"palette", IMAGE_FLAG_PALETTE | IMAGE_FLAG_TRANSPARENT},
    {"palette with alpha", IMAGE_FLAG_PALETTE | IMAGE_FLAG_ALPHA},
    {"extra block", IMAGE_FLAG_EXTRA_BLOCK},
    {"extra block with alpha", IMAGE_FLAG_EXTRA_BLOCK | IMAGE_FLAG_ALPHA | IMAGE_FLAG_TRANSPARENT},
    {"32-bit mask", IMAGE_FLAG_TRANSPARENT},
    {"32-bit alpha", IMAGE_FLAG_ALPHA},
};
const uint8_t kTypes[] = {PPS_TYPE_RAW, PPS_TYPE_RLE, PPS_TYPE_RLE_ZLIB, PPS_TYPE_ZLIB,
                          PPS_TYPE_BEST_OF};

// Runs 6 layouts x 5 types x 4 extras x 2 frame counts, 240 pictures in all. The trace names the
// failing combination, since the assertions alone would not.
TEST(PpsCodec, RoundTripsEveryLayoutTypeAndFrameOption) {
    const uint32_t extras[] = {0, IMAGE_FLAG_DELAYS, IMAGE_FLAG_EDGES,
                               IMAGE_FLAG_DELAYS | IMAGE_FLAG_EDGES};
    for (const Layout& layout : kLayouts) {
        for (uint8_t type : kTypes) {
            for (uint32_t extra : extras) {
                for (uint16_t frames : {uint16_t(1), uint16_t(3)}) {
                    SCOPED_TRACE(std::string(layout.name) + " type " + std::to_string(type) +
                                 " extra " + std::to_string(extra) + " frames " +
                                 std::to_string(frames));
                    OwnedRecord src(MakePicture({13, 7, frames, layout.flags | extra}));
                    const ImageRecord& r = src.record;
                    const Bytes file = Encode(r, type);
                    ASSERT_GE(file.size(), 32u);
                    // The word at offset 24 is the length of the whole file, and the byte after
                    // the "pps" mark is the type exactly as asked for.
                    EXPECT_EQ(Get32(file, 24), file.size());
                    EXPECT_EQ(file[3], type);

                    OwnedRecord back;
                    // On success the decoder returns the number of decoded pixel bytes over all
                    // frames, not the number of file bytes it used.
                    ASSERT_EQ(DecodePpsImage(file.data(), file.size(), back.record),
                              int32_t(r.pixelBytes));
                    const ImageRecord& d = back.record;
                    EXPECT_EQ(d.width, r.width);
                    EXPECT_EQ(d.height, r.height);
                    EXPECT_EQ(d.frameCount, r.frameCount);
                    EXPECT_EQ(d.flags, r.flags);
                    EXPECT_EQ(d.serial, 0u);
                    const bool extraBlock = r.flags & IMAGE_FLAG_EXTRA_BLOCK;
                    const bool keyed = r.flags & IMAGE_FLAG_TRANSPARENT;
                    // An unkeyed extra-block picture comes back with 256, which no one-byte index
                    // can equal, so no pixel counts as transparent. In the other cases the stored
                    // value returns unchanged.
                    EXPECT_EQ(d.transparent, extraBlock && !keyed ? 256 : r.transparent);
                    EXPECT_EQ(Bytes(d.pixels, d.pixels + d.pixelBytes), ExpectedPixels(r, type));
                    const uint32_t paletteBytes = PaletteBytes(r);
                    if (paletteBytes > 0) {
                        // The block in the file comes from the encoder's argument, not from the
                        // record's own palette, so that argument is what must come back.
                        const uint8_t* want = extraBlock ? kExtra : r.palette;
                        ASSERT_NE(d.palette, nullptr);
                        EXPECT_EQ(0, std::memcmp(d.palette, want, paletteBytes));
                    } else {
                        EXPECT_EQ(d.palette, nullptr);
                    }
                    if (extra & IMAGE_FLAG_DELAYS) {
                        ASSERT_NE(d.frameDelays, nullptr);
                        for (int k = 0; k < frames; ++k) {
                            // A single frame stores delay 0.
                            EXPECT_EQ(d.frameDelays[k], frames > 1 ? r.frameDelays[k] : 0u);
                        }
                    } else {
                        EXPECT_EQ(d.frameDelays, nullptr);
                    }
                    if (extra & IMAGE_FLAG_EDGES) {
                        // One edge is negative, so a decoder that lost the sign of the 16-bit half
                        // would give 65533 instead of -3.
                        EXPECT_EQ(d.edgeX, -3);
                        EXPECT_EQ(d.edgeY, 5);
                    }
                }
            }
        }
    }
}

// ---- files written out byte by byte ----

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}
// Keeps only the low 16 bits of v. Append32 relies on that when it passes the whole value for the
// lower half.
void Append16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Append32(Bytes& b, uint32_t v) {
    Append16(b, v);
    Append16(b, v >> 16);
}
// Builds the 32-byte file header. The zero words land at offsets 14 and 30, flags at 4, the
// transparent value at 16, the decoded total at 20 and the file length at 24. The caller works out
// total and fileBytes by hand, so a case with changed blocks needs new numbers here too.
Bytes FileHeader(uint8_t type, uint32_t flags, uint16_t frames, uint16_t w, uint16_t h,
                 int32_t transparent, uint32_t total, uint32_t fileBytes, uint16_t colours) {
    Bytes b = {'p', 'p', 's', type};
    Append32(b, flags);
    Append16(b, frames);
    Append16(b, w);
    Append16(b, h);
    Append16(b, 0);
    Append32(b, uint32_t(transparent));
    Append32(b, total);
    Append32(b, fileBytes);
    Append16(b, colours);
    Append16(b, 0);
    return b;
}
// Builds the 20-byte frame header. The colour and alpha arguments are stored block lengths,
// whereas decoded is the frame's size once unpacked; two 32-bit pixels give 8 however short their
// code is.
Bytes FrameHeader(uint16_t flags, uint32_t delay, uint32_t colour, uint32_t alpha,
                  uint32_t decoded) {
    Bytes b;
    Append16(b, flags);
    Append16(b, 0);
    Append32(b, delay);
    Append32(b, colour);
    Append32(b, alpha);
    Append32(b, decoded);
    return b;
}

// Buffers are allocated with new[] and nothing here frees them; the caller must hand the result to
// an owner. Without a palette argument the palette pointer and colour count keep their defaults.
ImageRecord Record(uint16_t w, uint16_t h, uint16_t frames, uint32_t flags, int32_t transparent,
                   const Bytes& pixels, const Bytes& palette = {}) {
    ImageRecord r;
    r.width = w;
    r.height = h;
    r.frameCount = frames;
    r.flags = flags;
    r.transparent = transparent;
    r.pixelBytes = uint32_t(pixels.size());
    r.pixels = new uint8_t[pixels.size()];
    std::memcpy(r.pixels, pixels.data(), pixels.size());
    if (!palette.empty()) {
        r.palette = new uint8_t[palette.size()];
        std::memcpy(r.palette, palette.data(), palette.size());
        // Three bytes per colour, so the 12-byte palette used below counts as 4.
        r.paletteColours = uint16_t(palette.size() / 3);
    }
    return r;
}

// Each case is checked in both directions against the literal file: the encoder must produce these
// exact bytes, and the decoder reads the literal, not the encoder's output. The decoded pixels are
// listed separately because they may differ from the source, as with alpha 77 coming back as 255.
TEST(PpsCodec, HandWrittenFilesEncodeAndDecodeByteForByte) {
    struct Case {
        const char* name;
        ImageRecord record;
        uint8_t type;
        Bytes file;
        Bytes decoded;
        int32_t transparent;  // as decoded
    };
    const Bytes palette4 = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    // In these blocks a code byte is four times the count, plus 1 for a literal: 0x08 repeats the
    // next unit twice, 0x09 is followed by two units, 0x11 by four. A unit is three bytes for
    // 32-bit colour and one byte for indices and alpha. In the second case indices 1 1 2 become 1
    // 1 3, so the delta is 0 0 1, written 0x08 0, 0x05 1. The file lengths add up the same way: 32
    // + 12 + 28 + 26 = 98.
    Case cases[] = {
        {"32-bit with alpha, type 3: an RGB run and an alpha literal",
         Record(2, 1, 1, IMAGE_FLAG_ALPHA, 0, {1, 2, 3, 200, 1, 2, 3, 201}),
         PPS_TYPE_RLE,
         Concat({FileHeader(3, IMAGE_FLAG_ALPHA, 1, 2, 1, 0, 8, 59, 0),
                 FrameHeader(PPS_FRAME_ALPHA_PLANE, 0, 4, 3, 8),
                 {0x08, 1, 2, 3},
                 {0x09, 200, 201}}),
         {1, 2, 3, 200, 1, 2, 3, 201},
         0},
        {"palette with alpha, type 3: the second frame a delta",
         Record(3, 1, 2, IMAGE_FLAG_PALETTE | IMAGE_FLAG_ALPHA, 256,
                {1, 255, 1, 255, 2, 0, 1, 255, 1, 255, 3, 0}, palette4),
         PPS_TYPE_RLE,
         Concat({FileHeader(3, IMAGE_FLAG_PALETTE | IMAGE_FLAG_ALPHA, 2, 3, 1, 256, 12, 98, 4),
                 palette4,
                 FrameHeader(0x5, 0, 4, 4, 6),
                 {0x08, 1, 0x05, 2},
                 {0x08, 255, 0x05, 0},
                 FrameHeader(0x45, 0, 4, 2, 6),
                 {0x08, 0, 0x05, 1},
                 {0x0C, 0}}),
         {1, 255, 1, 255, 2, 0, 1, 255, 1, 255, 3, 0},
         256},
        {"32-bit without alpha, type 4: colour only, the delta of the colour",
         Record(4, 1, 2, 0, 0xFF00FF,
                {1, 2, 3, 77, 4, 5, 6, 77, 7, 8, 9, 77, 10, 11, 12, 77,  // frame 0
                 1, 2, 3, 77, 4, 5, 6, 77, 7, 8, 9, 77, 10, 11, 13, 77}),
         PPS_TYPE_RLE_ZLIB,
         Concat({FileHeader(4, 0, 2, 4, 1, 0xFF00FF, 32, 93, 0),
                 FrameHeader(0, 0, 13, 0, 16),
                 {0x11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                 FrameHeader(0x40, 0, 8, 0, 16),
                 {0x0C, 0, 0, 0, 0x05, 0, 0, 1}}),
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255,
          1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 13, 255},
         0xFF00FF},
        {"extra block with edges, type 6: the run-length code marked",
         Record(3, 1, 1, IMAGE_FLAG_EXTRA_BLOCK | IMAGE_FLAG_EDGES, 5, {7, 7, 7}),
         PPS_TYPE_BEST_OF,
         Concat({FileHeader(6, IMAGE_FLAG_EXTRA_BLOCK | IMAGE_FLAG_EDGES, 1, 3, 1, 5, 3, 90, 0),
                 Bytes(kExtra, kExtra + 32),
                 FrameHeader(PPS_FRAME_INDEXED | PPS_FRAME_RLE, 0, 2, 0, 3),
                 {0x0C, 7},
                 {0x05, 0x00, 0xFD, 0xFF}}),
         {7, 7, 7},
         256},
    };
    // Record has no edge arguments, so the last case gets them here. They must match its final
    // four bytes, edgeY 5 first and then edgeX -3 as 0xFFFD.
    cases[3].record.edgeX = -3;
    cases[3].record.edgeY = 5;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder takes over the buffers made by Record and releases them at the end of each
        // pass, so c.record must not be used after that.
        OwnedRecord src(c.record);
        EXPECT_EQ(Encode(src.record, c.type), c.file);
        OwnedRecord back;
        ASSERT_EQ(DecodePpsImage(c.file.data(), c.file.size(), back.record),
                  int32_t(c.decoded.size()));
        EXPECT_EQ(Bytes(back.record.pixels, back.record.pixels + back.record.pixelBytes),
                  c.decoded);
        EXPECT_EQ(back.record.transparent, c.transparent);
        EXPECT_EQ(back.record.edgeX, src.record.edgeX);
        EXPECT_EQ(back.record.edgeY, src.record.edgeY);
    }
}

TEST(PpsCodec, LayoutOfHeaderFramesAndEdgeWord) {
    OwnedRecord src(MakePicture(
        {4, 2, 2,
         IMAGE_FLAG_PALETTE | IMAGE_FLAG_DELAYS | IMAGE_FLAG_EDGES | IMAGE_FLAG_TRANSPARENT}));
    // Raw coding makes every length predictable: 4 x 2 indices are 8 bytes per frame and 16 in
    // total, and the 16 palette colours push the first frame to 32 + 48 = 80.
    const Bytes f = Encode(src.record, PPS_TYPE_RAW);
    EXPECT_EQ(0, std::memcmp(f.data(), "pps", 3));
    EXPECT_EQ(Get32(f, 4), src.record.flags);
    EXPECT_EQ(Get16(f, 8), 2);
    EXPECT_EQ(Get16(f, 10), 4);
    EXPECT_EQ(Get16(f, 12), 2);
    EXPECT_EQ(Get32(f, 16), 3u);
    EXPECT_EQ(Get32(f, 20), 16u);
    EXPECT_EQ(Get16(f, 28), 16);
    EXPECT_EQ(Get16(f, 30), 0);
    const std::vector<size_t> frames = FrameOffsets(f);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], 32u + 48u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(Get16(f, frames[k]), PPS_FRAME_INDEXED) << "raw frames are never deltas";
        EXPECT_EQ(Get16(f, frames[k] + 2), 0);
        EXPECT_EQ(Get32(f, frames[k] + 4), src.record.frameDelays[k]);
        EXPECT_EQ(Get32(f, frames[k] + 8), 8u);
        EXPECT_EQ(Get32(f, frames[k] + 12), 0u);
        EXPECT_EQ(Get32(f, frames[k] + 16), 8u);
    }
    // Edge word: edgeY in the low half, edgeX in the high half.
    EXPECT_EQ(Get32(f, f.size() - 4), uint32_t(uint16_t(-3)) << 16 | 5u);
}

// The first frame has nothing before it to differ from, so it must stand alone. The later ones are
// expected as deltas because the fixture's frames are similar enough for the delta to code
// shorter. The alpha mark on a frame must follow the picture's flag even when the frame is a
// delta.
TEST(PpsCodec, OnlyLaterFramesThatShrinkAreDeltas) {
    for (uint8_t type : {PPS_TYPE_RLE, PPS_TYPE_ZLIB, PPS_TYPE_BEST_OF}) {
        for (const Layout& layout : kLayouts) {
            SCOPED_TRACE(std::string(layout.name) + " type " + std::to_string(type));
            OwnedRecord src(MakePicture({32, 16, 3, layout.flags}));
            const Bytes f = Encode(src.record, type);
            const std::vector<size_t> frames = FrameOffsets(f);
            EXPECT_FALSE(Get16(f, frames[0]) & PPS_FRAME_DELTA);
            EXPECT_TRUE(Get16(f, frames[1]) & PPS_FRAME_DELTA);
            EXPECT_TRUE(Get16(f, frames[2]) & PPS_FRAME_DELTA);
            EXPECT_EQ(bool(Get16(f, frames[1]) & PPS_FRAME_ALPHA_PLANE),
                      bool(layout.flags & IMAGE_FLAG_ALPHA));
        }
    }
}

TEST(PpsCodec, DeltaFrameWithoutAlphaBlockComesBackOpaque) {
    // Two 32-bit frames without an alpha plane, the second a small change of
    // the first: the second is stored as a delta of its colour only.
    OwnedRecord src(MakePicture({16, 16, 2, 0}));
    for (uint8_t type : {PPS_TYPE_RLE, PPS_TYPE_RLE_ZLIB, PPS_TYPE_ZLIB, PPS_TYPE_BEST_OF}) {
        SCOPED_TRACE(type);
        const Bytes f = Encode(src.record, type);
        // Without this check the test could pass on a plainly stored second frame and say nothing
        // about deltas.
        ASSERT_TRUE(Get16(f, FrameOffsets(f)[1]) & PPS_FRAME_DELTA);
        OwnedRecord back;
        ASSERT_GT(DecodePpsImage(f.data(), f.size(), back.record), 0);
        // Steps through the fourth byte of each pixel in both frames. A frame is 16 x 16 x 4 =
        // 1024 bytes, so a failure at byte 1024 or later lies in the delta frame.
        for (uint32_t i = 3; i < back.record.pixelBytes; i += 4) {
            ASSERT_EQ(back.record.pixels[i], 255) << "byte " << i;
        }
        EXPECT_EQ(Bytes(back.record.pixels, back.record.pixels + back.record.pixelBytes),
                  ExpectedPixels(src.record, type));
    }
}

// The chosen scheme has to be marked in the frame flags, because the file's type byte only says
// best-of and cannot tell a decoder how a given block was coded.
TEST(PpsCodec, BestOfMarksTheSchemeItChose) {
    // One pixel: the run-length code (2 bytes) beats zlib.
    OwnedRecord tiny(MakePicture({1, 1, 1, IMAGE_FLAG_PALETTE}));
    Bytes f = Encode(tiny.record, PPS_TYPE_BEST_OF);
    EXPECT_EQ(Get16(f, FrameOffsets(f)[0]), PPS_FRAME_INDEXED | PPS_FRAME_RLE);

    // A repeating ramp without equal neighbours: all literals, where zlib wins.
    OwnedRecord ramp(MakePicture({64, 64, 1, IMAGE_FLAG_PALETTE}));
    // The ramp runs 0 to 15 and starts over, so no two neighbours are equal, not even at the wrap.
    // Run-length coding finds no runs, while zlib can refer back to the previous 16 bytes.
    for (uint32_t i = 0; i < ramp.record.pixelBytes; ++i) {
        ramp.record.pixels[i] = uint8_t(i % 16);
    }
    f = Encode(ramp.record, PPS_TYPE_BEST_OF);
    EXPECT_EQ(Get16(f, FrameOffsets(f)[0]), PPS_FRAME_INDEXED | PPS_FRAME_ZLIB);
}

TEST(PpsCodec, DeltaAsLongAsThePlainCodingIsStoredPlainly) {
    // One pixel per frame: the delta of a one-unit frame codes as long as
    // the frame itself, whatever the scheme.
    OwnedRecord src(MakePicture({1, 1, 2, IMAGE_FLAG_PALETTE}));
    // Values 5 and 9 give a delta of one byte, just like the plain frame. A delta is kept only
    // when it is strictly shorter, so the flag must be absent for every type.
    src.record.pixels[0] = 5;
    src.record.pixels[1] = 9;
    for (uint8_t type : kTypes) {
        SCOPED_TRACE(type);
        const Bytes f = Encode(src.record, type);
        const std::vector<size_t> frames = FrameOffsets(f);
        EXPECT_EQ(Get16(f, frames[1]) & PPS_FRAME_DELTA, 0);
        OwnedRecord back;
        ASSERT_EQ(DecodePpsImage(f.data(), f.size(), back.record), 2);
        EXPECT_EQ(back.record.pixels[1], 9);
    }
}

TEST(PpsCodec, BestOfKeepsTheRunLengthCodeOnATie) {
    // Look for a plane that zlib codes exactly as long as the run-length
    // code; small planes of few values give one quickly.
    for (uint32_t seed = 1; seed < 500; ++seed) {
        OwnedRecord src(MakePicture({29, 1, 1, IMAGE_FLAG_PALETTE}));
        uint32_t x = seed;
        for (uint32_t i = 0; i < src.record.pixelBytes; ++i) {
            // Unsigned arithmetic wraps, so a seed gives the same plane everywhere. The value is
            // taken from the upper half because the low bits of such a generator repeat after
            // short periods; modulo 6 leaves enough equal neighbours for some runs.
            x = x * 1103515245u + 12345u;
            src.record.pixels[i] = uint8_t((x >> 16) % 6);
        }
        const Bytes rle = EncodeRleBytes(src.record.pixels, src.record.pixelBytes);
        uint32_t zlibBytes = 0;
        ASSERT_TRUE(ZlibCompress(zlibBytes, src.record.pixels, src.record.pixelBytes));
        if (zlibBytes != rle.size()) {
            continue;
        }
        const Bytes f = Encode(src.record, PPS_TYPE_BEST_OF);
        const size_t frame = FrameOffsets(f)[0];
        EXPECT_EQ(Get16(f, frame), PPS_FRAME_INDEXED | PPS_FRAME_RLE);
        // Skips the 20-byte frame header and compares the stored colour block itself, so a right
        // flag over the wrong bytes would still fail.
        EXPECT_EQ(Bytes(f.begin() + frame + 20, f.begin() + frame + 20 + Get32(f, frame + 8)), rle);
        return;
    }
    FAIL() << "no plane with equal lengths found";
}

TEST(PpsCodec, UnknownTypesCarryNoPixels) {
    OwnedRecord src(MakePicture({5, 5, 2, IMAGE_FLAG_ALPHA}));
    // Type 2 is a type the encoder does not code: it still writes headers for both frames, but
    // with empty blocks. Decoding accepts the file and yields 5 x 5 x 4 x 2 = 200 zero bytes.
    const Bytes f = Encode(src.record, 2);
    for (size_t at : FrameOffsets(f)) {
        EXPECT_EQ(Get32(f, at + 8), 0u);
        EXPECT_EQ(Get32(f, at + 12), 0u);
    }
    OwnedRecord back;
    ASSERT_EQ(DecodePpsImage(f.data(), f.size(), back.record), 200);
    EXPECT_EQ(Bytes(back.record.pixels, back.record.pixels + 200), Bytes(200, 0));
}

TEST(PpsCodec, EncoderRefusesRecordsShortOfPixels) {
    OwnedRecord src(MakePicture({5, 5, 1, 0}));
    // This copy shares its buffers with src.record and has no holder of its own; freeing it as
    // well would release them twice. The picture needs 5 x 5 x 4 = 100 bytes, so 99 is the nearest
    // size that falls short.
    ImageRecord shortRecord = src.record;
    shortRecord.pixelBytes = 99;
    EXPECT_TRUE(EncodePpsImage(shortRecord, nullptr, PPS_TYPE_RAW).empty());
    OwnedRecord extra(MakePicture({5, 5, 1, IMAGE_FLAG_EXTRA_BLOCK}));
    // An extra-block picture cannot be written without the block argument, even though the record
    // carries a palette of its own. The refusal is an empty result.
    EXPECT_TRUE(EncodePpsImage(extra.record, nullptr, PPS_TYPE_RAW).empty());
}

// ---- bad input ----

Bytes GoodFile(uint32_t flags, uint8_t type) {
    OwnedRecord src(MakePicture({9, 6, 3, flags | IMAGE_FLAG_DELAYS | IMAGE_FLAG_EDGES}));
    return Encode(src.record, type);
}

// Each outcome has its own duty: a decoded record is freed here, and a refused one must hold no
// buffers, since nobody would free them. Calling this with the result ignored therefore still
// tests something.
PpsError Read(const Bytes& f) {
    ImageRecord r;
    const PpsError e = ReadPpsImage(f.data(), f.size(), r);
    if (e == PpsError::None) {
        FreeImageRecordData(r);
    } else {
        EXPECT_EQ(r.pixels, nullptr);
        EXPECT_EQ(r.palette, nullptr);
        EXPECT_EQ(r.frameDelays, nullptr);
    }
    return e;
}

TEST(PpsCodec, EveryTruncationIsRefused) {
    for (const Layout& layout : kLayouts) {
        for (uint8_t type : kTypes) {
            SCOPED_TRACE(std::string(layout.name) + " type " + std::to_string(type));
            const Bytes f = GoodFile(layout.flags, type);
            // The whole file has to decode first; otherwise the refusals below would prove nothing
            // about the cuts.
            ASSERT_EQ(Read(f), PpsError::None);
            for (size_t n = 0; n < f.size(); ++n) {
                const Bytes cut(f.begin(), f.begin() + n);
                const PpsError e = Read(cut);
                ASSERT_NE(e, PpsError::None) << "length " << n;
                // Under three bytes the "pps" mark cannot be recognised. From three bytes on, even
                // with the header incomplete, the answer is Truncated.
                ASSERT_EQ(e, n < 3 ? PpsError::NotPps : PpsError::Truncated) << "length " << n;
            }
            // The same cuts with the size word fixed up to match: the frames
            // themselves are then short.
            for (size_t n = 32; n < f.size(); ++n) {
                Bytes cut(f.begin(), f.begin() + n);
                Put32(cut, 24, uint32_t(n));
                ASSERT_NE(Read(cut), PpsError::None) << "length " << n;
            }
        }
    }
}

TEST(PpsCodec, HeadersThatDisagreeAreRefused) {
    // Every case patches one field of a fresh copy of this file, so only one thing is wrong at a
    // time. The true pixel total is 9 x 6 pixels x 2 bytes x 3 frames = 324; the cases claim 325
    // and 322. Dropping the alpha flag leaves that total at twice what the remaining flags imply.
    const Bytes good = GoodFile(IMAGE_FLAG_PALETTE | IMAGE_FLAG_ALPHA, PPS_TYPE_BEST_OF);
    const size_t frame0 = FrameOffsets(good)[0];
    struct Case {
        const char* name;
        size_t at;
        int bytes;
        uint32_t value;
        PpsError want;
    };
    // The length 0xFFFFFFF0 is chosen near the top of 32 bits: added to an offset in 32-bit
    // arithmetic it would wrap to a small number and seem to fit. A frame's true decoded size is
    // 108, so 54 leaves out its alpha half.
    const Case cases[] = {
        {"not pps", 0, 1, 'P', PpsError::NotPps},
        {"pixel total too large", 20, 4, 9 * 6 * 2 * 3 + 1, PpsError::BadHeader},
        {"pixel total too small", 20, 4, 9 * 6 * 2 * 3 - 2, PpsError::BadHeader},
        {"file size beyond the data", 24, 4, uint32_t(good.size() + 1), PpsError::Truncated},
        {"file size inside the header", 24, 4, 20, PpsError::BadHeader},
        {"zero frames", 8, 2, 0, PpsError::BadHeader},
        {"zero width", 10, 2, 0, PpsError::BadHeader},
        {"too many frames", 8, 2, 300, PpsError::TooLarge},
        {"too wide", 10, 2, 20000, PpsError::TooLarge},
        {"palette of 257 colours", 28, 2, 257, PpsError::BadHeader},
        {"alpha flag dropped", 4, 4, IMAGE_FLAG_PALETTE | IMAGE_FLAG_DELAYS | IMAGE_FLAG_EDGES,
         PpsError::BadHeader},
        {"frame size wrong", frame0 + 16, 4, 9 * 6, PpsError::BadFrame},
        {"frame not indexed", frame0, 2, PPS_FRAME_ALPHA_PLANE, PpsError::BadFrame},
        {"frame without alpha plane", frame0, 2, PPS_FRAME_INDEXED, PpsError::BadFrame},
        {"colour block past the end", frame0 + 8, 4, 0xFFFFFFF0u, PpsError::Truncated},
        {"colour block cut short", frame0 + 8, 4, 1, PpsError::BadPlane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes f = good;
        // Writes only as many low bytes as the field has, lowest first, so a two-byte field does
        // not spill into its neighbour.
        for (int i = 0; i < c.bytes; ++i) {
            f[c.at + i] = uint8_t(c.value >> (8 * i));
        }
        EXPECT_EQ(Read(f), c.want);
    }
}

TEST(PpsCodec, HugeSizesAreRefusedBeforeAllocating) {
    // 16384 x 16384 x 4 x 2 frames claimed by a 52-byte file.
    Bytes huge(52, 0);
    std::memcpy(huge.data(), "pps\x02", 4);
    huge[8] = 2;
    // Offsets 11 and 13 are the high bytes of width and height, so 0x40 there means 0x4000 =
    // 16384.
    huge[11] = 0x40;
    huge[13] = 0x40;
    // The total is wrong as well, yet TooLarge is expected, so the size limit has to be applied
    // before the total is compared. The honest length of 52 rules out Truncated as the reason.
    Put32(huge, 20, 0);
    Put32(huge, 24, 52);
    EXPECT_EQ(Read(huge), PpsError::TooLarge);
}

TEST(PpsCodec, CorruptedDataNeverReadsOrWritesOutOfBounds) {
    // Flip each byte of every coded file in turn; each result either decodes
    // or is refused, and the sanitizers watch the rest.
    for (const Layout& layout : kLayouts) {
        for (uint8_t type : kTypes) {
            const Bytes good = GoodFile(layout.flags, type);
            for (size_t at = 0; at < good.size(); ++at) {
                Bytes f = good;
                // The mask is not zero, so the byte really changes, and four of its eight bits
                // flip at once.
                f[at] ^= 0xA5;
                Read(f);
            }
        }
    }
}

TEST(PpsCodec, ExtraBlockWithoutTransparencyDecodesWithIndex256) {
    OwnedRecord src(MakePicture({3, 3, 1, IMAGE_FLAG_EXTRA_BLOCK}));
    const Bytes f = Encode(src.record, PPS_TYPE_ZLIB);
    // The file keeps the record's value 3; it is the decoder that replaces it with 256 when the
    // transparent flag is missing.
    EXPECT_EQ(Get32(f, 16), 3u);
    OwnedRecord back;
    ASSERT_GT(DecodePpsImage(f.data(), f.size(), back.record), 0);
    EXPECT_EQ(back.record.transparent, 256);
}

// Month, day, hour, minute and second all differ, so swapped fields would show in the log's file
// name or line.
plat::LocalTime FixedNow() {
    return plat::LocalTime{2026, 5, 6, 7, 8, 9, 0, 3};
}

TEST(PpsCodec, RefusedPictureIsLoggedAndRecordLeftAlone) {
    testing_support::TempDir dir;
    // The folder and the clock are global and must be set before the refused decode, as that is
    // what writes the log. The checks below are EXPECTs, so a failed one still lets the resets at
    // the end run and later tests find the defaults.
    plat::SetProgramFolder(dir.path());
    SetLogClock(FixedNow);
    Bytes f = GoodFile(IMAGE_FLAG_ALPHA, PPS_TYPE_ZLIB);
    f.resize(f.size() - 1);
    ImageRecord r;
    // A marker value: a refused decode returns 0 and must not touch the record, whereas a
    // successful one sets the serial to 0.
    r.serial = 77;
    EXPECT_EQ(DecodePpsImage(f.data(), f.size(), r), 0);
    EXPECT_EQ(r.serial, 77u);
    EXPECT_EQ(r.pixels, nullptr);
    EXPECT_EQ(dir.Read("Game20260506.log"),
              "2026/05/06     07:08:09      pps picture refused: file shorter than its header "
              "says\r\n");
    SetLogClock(nullptr);
    plat::SetProgramFolder("");
}

TEST(PpsCodec, SavedFileHoldsExactlyTheBlock) {
    testing_support::TempDir dir;
    OwnedRecord src(MakePicture({6, 5, 2, IMAGE_FLAG_ALPHA | IMAGE_FLAG_DELAYS}));
    Bytes block = Encode(src.record, PPS_TYPE_BEST_OF);
    const size_t fileBytes = block.size();
    // The size word still gives the old length, so the ten added bytes must be cut off by that
    // word and not by the vector's size.
    block.resize(fileBytes + 10, 0xEE);  // bytes behind the picture are not written
    ASSERT_EQ(SavePpsFile(block, dir.File("p.pps")), 1);
    const std::string saved = dir.Read("p.pps");
    EXPECT_EQ(saved, std::string(block.begin(), block.begin() + fileBytes));

    EXPECT_EQ(SavePpsFile(Bytes{'p', 'p', 'x'}, dir.File("x.pps")), 0);
    // The opposite mismatch: 40 bytes hold the complete header, but its size word asks for more
    // than is there, and the save is refused. The last case shows that missing folders are not
    // created.
    Bytes cut(block.begin(), block.begin() + 40);
    EXPECT_EQ(SavePpsFile(cut, dir.File("cut.pps")), 0) << "size word beyond the block";
    EXPECT_EQ(SavePpsFile(block, dir.File("missing/folder/p.pps")), 0);
}

TEST(ImageRecordOwnership, CopyAndFreeTakeTheExtraBlockAlong) {
    OwnedRecord src(MakePicture({3, 2, 2, IMAGE_FLAG_EXTRA_BLOCK | IMAGE_FLAG_DELAYS}));
    // Both holders free what they hold, so the copy needs buffers of its own for pixels, palette
    // and delays. Comparing only the contents would miss a shared pointer, which would be released
    // twice; hence the pointer checks as well.
    OwnedRecord copy(CopyImageRecord(src.record));
    ASSERT_NE(copy.record.palette, nullptr);
    EXPECT_NE(copy.record.palette, src.record.palette);
    EXPECT_EQ(0, std::memcmp(copy.record.palette, src.record.palette, kExtraBlockSize));
    EXPECT_NE(copy.record.pixels, src.record.pixels);
    EXPECT_EQ(0, std::memcmp(copy.record.pixels, src.record.pixels, src.record.pixelBytes));
    EXPECT_NE(copy.record.frameDelays, src.record.frameDelays);
    EXPECT_EQ(copy.record.frameDelays[1], src.record.frameDelays[1]);
    // Both holders free their own blocks; the leak checker sees the rest.
}

}  // namespace
