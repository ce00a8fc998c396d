// The zlib loops of the compress layer. Deflate flushes every input chunk with
// Z_SYNC_FLUSH and never finishes the stream (no final block, no Adler-32
// trailer), which is what the game server expects.
#pragma once

#include <cstdint>
#include <vector>

#include "comm/ByteArrayStreams.h"

// Windows of the loops: deflate reads 32768 and writes 4096 bytes at a time,
// inflate reads 4096 and writes 32768.
inline constexpr uint32_t kDeflateInputWindow = 32768;
inline constexpr uint32_t kDeflateOutputWindow = 4096;
inline constexpr uint32_t kInflateInputWindow = 4096;
inline constexpr uint32_t kInflateOutputWindow = 32768;

// Inflated results larger than this are refused: a few hundred bytes of
// stream could otherwise claim gigabytes.
inline constexpr uint32_t kMaxInflatedSize = 16u << 20;

// Each returns 1 when the stream was processed, 0 when zlib refused it (for
// inflate: a damaged stream, or a result above kMaxInflatedSize).
int ZlibDeflateStream(CBAStreamWriter& writer, CBAStreamReader& reader);
int ZlibInflateStream(CBAStreamWriter& writer, CBAStreamReader& reader);

// Whole-block forms; an empty result fails.
int ZlibCompressBytes(const uint8_t* data, uint32_t length, std::vector<uint8_t>& output);
int ZlibUncompressBytes(const uint8_t* data, uint32_t length, std::vector<uint8_t>& output);
