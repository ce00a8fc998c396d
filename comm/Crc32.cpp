#include "comm/Crc32.h"

#include <isa-l/crc.h>

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

struct SharedCrc32Table {
    uint32_t entries[256];
    SharedCrc32Table() { BuildCrc32Table(entries); }
};

}  // namespace

// Built once (thread-safe local static) instead of for every frame.
const uint32_t* Crc32Table() {
    static const SharedCrc32Table table;
    return table.entries;
}

void BuildCrc32Table(uint32_t table[256]) {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
}

uint32_t Crc32Update(const uint32_t table[256], const uint8_t* data, uint32_t length,
                     uint32_t crc) {
    for (uint32_t i = 0; i < length; ++i) {
        crc = (crc >> 8) ^ table[(crc ^ data[i]) & 0xFF];
    }
    return crc;
}

uint32_t Crc32Buffer(const uint32_t* table, const uint8_t* data, uint32_t length) {
    if (data == nullptr || length == 0) {
        return 0;
    }
    if (table != nullptr) {
        return ~Crc32Update(table, data, length, 0xFFFFFFFFu);
    }
    return Crc32Continue(0, data, length);
}

namespace {

#if defined(__x86_64__)

// Folding on 256-bit carry-less multiplication (two 128-bit lanes per
// instruction): four registers fold 128 bytes a step, twice the width ISA-L
// uses without AVX-512, then the lanes fold into one, and the last 16-byte
// state with the tail goes through ISA-L, which finishes the value. The
// folding keeps the state congruent to the bytes it replaced, so the CRC of
// [state][tail] from a zero register (ISA-L's start value all ones) is the
// CRC of the whole. The constants are x^(d+32) and x^(d-32) mod P, bit
// reflected and shifted left by one, for fold distances d of 1024, 256 and
// 128 bits.
constexpr size_t kWideMin = 256;

#define DIGPIT_WIDE_CLMUL __attribute__((target("avx2,pclmul,vpclmulqdq")))

DIGPIT_WIDE_CLMUL inline __m256i Fold256(__m256i x, __m256i k) {
    return _mm256_xor_si256(_mm256_clmulepi64_epi128(x, k, 0x00),
                            _mm256_clmulepi64_epi128(x, k, 0x11));
}

DIGPIT_WIDE_CLMUL inline __m128i Fold128(__m128i x, __m128i k) {
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

DIGPIT_WIDE_CLMUL inline __m256i Load256(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// `head` is the first 128 bytes; `data` the `length` bytes after them.
DIGPIT_WIDE_CLMUL uint32_t Crc32Wide(uint32_t crc, const uint8_t* head, const uint8_t* data,
                                     size_t length) {
    const __m256i k1024 = _mm256_setr_epi64x(0x1e88ef372, 0x14a7fe880, 0x1e88ef372, 0x14a7fe880);
    const __m256i k256 = _mm256_setr_epi64x(0xf1da05aa, 0x15a546366, 0xf1da05aa, 0x15a546366);
    const __m128i k128 = _mm_setr_epi32(0x751997d0, 0x1, 0xccaa009e, 0x0);
    __m256i x0 = _mm256_xor_si256(Load256(head), _mm256_setr_epi32(int(~crc), 0, 0, 0, 0, 0, 0, 0));
    __m256i x1 = Load256(head + 32);
    __m256i x2 = Load256(head + 64);
    __m256i x3 = Load256(head + 96);
    while (length >= 128) {
        x0 = _mm256_xor_si256(Fold256(x0, k1024), Load256(data));
        x1 = _mm256_xor_si256(Fold256(x1, k1024), Load256(data + 32));
        x2 = _mm256_xor_si256(Fold256(x2, k1024), Load256(data + 64));
        x3 = _mm256_xor_si256(Fold256(x3, k1024), Load256(data + 96));
        data += 128;
        length -= 128;
    }
    x1 = _mm256_xor_si256(Fold256(x0, k256), x1);
    x2 = _mm256_xor_si256(Fold256(x1, k256), x2);
    x3 = _mm256_xor_si256(Fold256(x2, k256), x3);
    __m128i state =
        _mm_xor_si128(Fold128(_mm256_castsi256_si128(x3), k128), _mm256_extracti128_si256(x3, 1));
    while (length >= 16) {
        state = _mm_xor_si128(Fold128(state, k128),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(data)));
        data += 16;
        length -= 16;
    }
    uint8_t last[32];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), state);
    std::memcpy(last + 16, data, length);
    return crc32_gzip_refl(0xFFFFFFFFu, last, uint32_t(16 + length));
}

bool HasWideCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul") &&
                            __builtin_cpu_supports("vpclmulqdq");
    return has;
}

#undef DIGPIT_WIDE_CLMUL

#endif

}  // namespace

// ISA-L's reflected CRC-32 takes and gives the same running value as zlib's
// crc32 and folds 64 bytes per step with carry-less multiplication (chosen at
// run time by the processor's features): several times zlib's speed here.
// Where the processor multiplies on 256-bit lanes, blocks of 256 bytes and
// more fold twice as wide (Crc32Wide) for the same values.
uint32_t Crc32Continue(uint32_t crc, const uint8_t* data, uint32_t length) {
    if (data == nullptr || length == 0) {
        return crc;
    }
#if defined(__x86_64__)
    if (length >= kWideMin && HasWideCarrylessMultiply()) {
        return Crc32Wide(crc, data, data + 128, length - 128);
    }
#endif
    return crc32_gzip_refl(crc, data, length);
}

uint32_t Crc32ContinueJoined(uint32_t crc, const uint8_t* first, uint32_t firstLength,
                             const uint8_t* second, uint32_t secondLength) {
    // A frame's lead and its segment: one pass instead of a short one (which
    // costs about as much as a few hundred bytes) and a long one.
    constexpr uint32_t kJoinedHead = 128;
    const uint64_t total = uint64_t(firstLength) + secondLength;
    if (first == nullptr || second == nullptr || firstLength > kJoinedHead) {
        return Crc32Continue(Crc32Continue(crc, first, firstLength), second, secondLength);
    }
    uint8_t joined[256];
    if (total <= sizeof(joined)) {
        std::memcpy(joined, first, firstLength);
        std::memcpy(joined + firstLength, second, secondLength);
        return Crc32Continue(crc, joined, uint32_t(total));
    }
#if defined(__x86_64__)
    if (HasWideCarrylessMultiply()) {
        const uint32_t taken = kJoinedHead - firstLength;
        std::memcpy(joined, first, firstLength);
        std::memcpy(joined + firstLength, second, taken);
        return Crc32Wide(crc, joined, second + taken, secondLength - taken);
    }
#endif
    return Crc32Continue(Crc32Continue(crc, first, firstLength), second, secondLength);
}
