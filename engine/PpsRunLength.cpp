/*
 * Encoding runs in three steps over one list of segments: CutSegments splits the units into runs
 * and literals, ItemBytes gives each item's exact size, and EncodeRle fills a buffer of the summed
 * size. DecodeRle walks the items back, testing each against the bytes left in the block and the
 * room left in the plane before it copies. Both directions are templates on the unit width, which
 * the four exported functions set to 1 or 3.
 */
#include "engine/PpsRunLength.h"

#include <cstring>

namespace Lumarex {
namespace {

// A unit equal to a neighbour belongs to a run; its mark is nonzero and
// tells runs of different values apart. Literal units are marked 0.
template <size_t UnitBytes>
uint32_t UnitValue(const uint8_t* units, size_t i) {
    const uint8_t* u = units + i * UnitBytes;
    if constexpr (UnitBytes == 1) {
        return u[0];
    } else {
        return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16;
    }
}

template <size_t UnitBytes>
uint32_t MarkOf(const uint8_t* units, size_t count, size_t i) {
    const uint32_t v = UnitValue<UnitBytes>(units, i);
    const bool run = (i > 0 && UnitValue<UnitBytes>(units, i - 1) == v) ||
                     (i + 1 < count && UnitValue<UnitBytes>(units, i + 1) == v);
    if (!run) {
        return 0;
    }
    // Even value 0 needs a nonzero mark: byte 0 becomes 1 and byte 255 becomes 256, while the RGB
    // form sets bit 24, just above its 24 value bits.
    return UnitBytes == 1 ? v + 1 : (v | 0x1000000u);
}

struct Segment {
    size_t start;
    size_t length;
    bool run;
};

// Cuts wherever the mark changes: the bytes 5 5 7 8 8 have marks 6 6 0 9 9 and give a run of 2, a
// literal of 1 and a run of 2.
template <size_t UnitBytes>
std::vector<Segment> CutSegments(const uint8_t* units, size_t count) {
    std::vector<Segment> segments;
    size_t i = 0;
    uint32_t mark = count > 0 ? MarkOf<UnitBytes>(units, count, 0) : 0;
    while (i < count) {
        Segment s{i, 1, mark != 0};
        ++i;
        uint32_t next = 0;
        while (i < count) {
            next = MarkOf<UnitBytes>(units, count, i);
            // 6 bits in the control byte and 8 in the next hold at most 16383, so 16384 equal
            // units become a run of 16383 and a run of 1.
            if (next != mark || s.length >= kRleMaxCount) {
                break;
            }
            ++s.length;
            ++i;
        }
        segments.push_back(s);
        mark = next;
    }
    return segments;
}

template <size_t UnitBytes>
size_t ItemBytes(const Segment& s) {
    const size_t head = s.length < 64 ? 1 : 2;
    return head + (s.run ? UnitBytes : UnitBytes * s.length);
}

template <size_t UnitBytes>
std::vector<uint8_t> EncodeRle(const uint8_t* units, size_t count) {
    const std::vector<Segment> segments = CutSegments<UnitBytes>(units, count);
    size_t total = 0;
    for (const Segment& s : segments) {
        total += ItemBytes<UnitBytes>(s);
    }
    std::vector<uint8_t> out(total);
    uint8_t* p = out.data();
    for (const Segment& s : segments) {
        // A run of 100 bytes gets op 2 and low bits 100 & 63 = 36, so the control byte is 146 and
        // the next is 1; decoding gives 1 << 6 | 36 = 100.
        const uint8_t op = (s.run ? 0 : 1) | (s.length < 64 ? 0 : 2);
        *p++ = static_cast<uint8_t>((s.length & 63) << 2 | op);
        if (s.length >= 64) {
            *p++ = static_cast<uint8_t>(s.length >> 6);
        }
        const size_t bytes = s.run ? UnitBytes : UnitBytes * s.length;
        std::memcpy(p, units + s.start * UnitBytes, bytes);
        p += bytes;
    }
    return out;
}

template <size_t UnitBytes>
bool DecodeRle(const uint8_t* block, size_t blockBytes, uint8_t* plane, size_t planeBytes) {
    size_t in = 0;
    size_t out = 0;
    while (in < blockBytes) {
        const uint8_t c = block[in++];
        size_t n = c >> 2;
        if (c & 2) {
            if (in >= blockBytes) {
                return false;
            }
            n |= size_t(block[in++]) << 6;
        }
        const bool literal = (c & 1) != 0;
        const size_t take = literal ? n * UnitBytes : UnitBytes;
        // Neither subtraction can wrap, because in and out never pass their ends. The room is
        // counted in whole units, so an RGB plane whose size is not a multiple of 3 is refused.
        if (blockBytes - in < take || (planeBytes - out) / UnitBytes < n) {
            return false;
        }
        if (literal) {
            std::memcpy(plane + out, block + in, take);
            out += take;
        } else if constexpr (UnitBytes == 1) {
            std::memset(plane + out, block[in], n);
            out += n;
        } else {
            for (size_t k = 0; k < n; ++k, out += UnitBytes) {
                std::memcpy(plane + out, block + in, UnitBytes);
            }
        }
        in += take;
    }
    return out == planeBytes;
}

}  // namespace

std::vector<uint8_t> EncodeRleBytes(const uint8_t* units, size_t count) {
    return EncodeRle<1>(units, count);
}

std::vector<uint8_t> EncodeRleRgb(const uint8_t* units, size_t count) {
    return EncodeRle<3>(units, count);
}

bool DecodeRleBytes(const uint8_t* block, size_t blockBytes, uint8_t* plane, size_t planeBytes) {
    return DecodeRle<1>(block, blockBytes, plane, planeBytes);
}

bool DecodeRleRgb(const uint8_t* block, size_t blockBytes, uint8_t* plane, size_t planeBytes) {
    return DecodeRle<3>(block, blockBytes, plane, planeBytes);
}

}  // namespace Lumarex
