/*
 * Computes MD5 digests over data fed in pieces. Md5Init sets the state, Md5Update may then be
 * called repeatedly, and Md5Final pads, appends the bit count and fills the digest; after that the
 * context must be initialised again. Between calls the block holds the bytes that do not yet fill
 * 64, their number derived from bitCount.
 */
#include "comm/Md5.h"

#include <cstring>

#include "comm/TextHelpers.h"

// The context keeps its own layout and may start from any state, so the
// blocks go through libcrypto's bare compression function rather than its
// EVP digest, which hides both. That function is marked deprecated since
// OpenSSL 3.0 but remains part of its interface.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

namespace {

constexpr uint32_t kInitialState[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// Runs `count` 64-byte blocks through the compression function.
void Transform(uint32_t state[4], const uint8_t* blocks, uint32_t count) {
    MD5_CTX ctx{};
    ctx.A = state[0];
    ctx.B = state[1];
    ctx.C = state[2];
    ctx.D = state[3];
    for (uint32_t i = 0; i < count; ++i) {
        MD5_Transform(&ctx, blocks + 64 * i);
    }
    state[0] = ctx.A;
    state[1] = ctx.B;
    state[2] = ctx.C;
    state[3] = ctx.D;
}

}  // namespace

void Md5Init(Md5Context* context, const uint32_t* initialState) {
    std::memset(context, 0, sizeof(*context));
    std::memcpy(context->state, initialState ? initialState : kInitialState,
                sizeof(context->state));
}

void Md5Update(Md5Context* context, const void* data, uint32_t length) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t used = (context->bitCount[0] >> 3) & 63;
    // The bit count is 64 bits wide in two words. This shift drops the top three bits of length,
    // which length >> 29 adds to the high word below: 0x20000000 bytes add 0 here and 1 there. A
    // sum smaller than before means a carry.
    const uint32_t low = context->bitCount[0] + (length << 3);
    if (low < context->bitCount[0]) {
        ++context->bitCount[1];
    }
    context->bitCount[0] = low;
    context->bitCount[1] += length >> 29;

    if (used != 0) {
        // With 60 bytes held and 10 arriving, 4 complete the block and 6 go on below.
        const uint32_t take = length < 64 - used ? length : 64 - used;
        std::memcpy(context->block + used, bytes, take);
        used += take;
        bytes += take;
        length -= take;
        if (used < 64) {
            return;
        }
        Transform(context->state, context->block, 1);
    }
    Transform(context->state, bytes, length / 64);
    bytes += length / 64 * 64;
    std::memcpy(context->block, bytes, length % 64);
}

void Md5Final(Md5Context* context) {
    // Saved before padding, since Md5Update counts the padding bytes too.
    uint8_t bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = uint8_t(context->bitCount[0] >> (8 * i));
        bits[4 + i] = uint8_t(context->bitCount[1] >> (8 * i));
    }
    const uint32_t used = (context->bitCount[0] >> 3) & 63;
    static const uint8_t kPadding[64] = {0x80};
    // Pads so that the 8 count bytes end a block: 3 bytes held take 53, but 56 held take 64 and
    // run into a further block.
    Md5Update(context, kPadding, used < 56 ? 56 - used : 120 - used);
    Md5Update(context, bits, 8);
    for (int i = 0; i < 16; ++i) {
        // Each state word goes out low byte first.
        context->digest[i] = uint8_t(context->state[i / 4] >> (8 * (i % 4)));
    }
}

std::string GetMd5HexString(const std::string& text) {
    Md5Context context;
    Md5Init(&context, nullptr);
    Md5Update(&context, text.data(), uint32_t(text.size()));
    Md5Final(&context);
    std::string hex;
    BytesToHexString(context.digest, sizeof(context.digest), hex);
    return hex;
}
