// Whole-buffer zlib compression (replay bodies, picture blocks).
#pragma once

#include <cstdint>
#include <memory>

// The largest plain size ZlibUncompress accepts to expect.
constexpr uint32_t kZlibMaxPlainSize = 256u << 20;

// The zlib stream of the bytes (default level), in a block of exactly its
// size, which goes to `size`. Null for an empty input or a zlib failure.
std::unique_ptr<uint8_t[]> ZlibCompress(uint32_t& size, const void* source, uint32_t length);

// `size` in: the plain size to expect (at most kZlibMaxPlainSize); out: the
// bytes zlib produced. The block has the expected size, zero-filled behind
// the output. Null when the stream is damaged, does not fit the expected
// size or the expected size is too large; `size` is then 0.
std::unique_ptr<uint8_t[]> ZlibUncompress(uint32_t& size, const void* source, uint32_t length);
