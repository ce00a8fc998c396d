// The CRC-32 of ISO 3309 / IEEE 802.3 (the one zlib's crc32 computes) that
// every frame carries.
#pragma once

#include <cstdint>

// Fills the 256-entry table of the reflected polynomial 0xEDB88320.
void BuildCrc32Table(uint32_t table[256]);
// Runs crc = (crc >> 8) ^ table[(crc ^ byte) & 0xFF] over the bytes.
uint32_t Crc32Update(const uint32_t table[256], const uint8_t* data, uint32_t length, uint32_t crc);
// The process-wide table, built once.
const uint32_t* Crc32Table();
// Continues a whole CRC over more bytes (crc of what came before, 0 at the
// start), with the values zlib's crc32 gives, on carry-less multiplication.
uint32_t Crc32Continue(uint32_t crc, const uint8_t* data, uint32_t length);
// Crc32Continue over `first` and then `second`, as if they lay together.
uint32_t Crc32ContinueJoined(uint32_t crc, const uint8_t* first, uint32_t firstLength,
                             const uint8_t* second, uint32_t secondLength);
// The whole CRC (initial value all ones, final complement); 0 for a null or
// empty block. With a table, the table loop; with a null table,
// Crc32Continue, the same checksum at many times the speed (frames use that).
uint32_t Crc32Buffer(const uint32_t* table, const uint8_t* data, uint32_t length);
