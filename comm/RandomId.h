// Random bytes and the random identifiers made from them.
#pragma once

#include <cstdint>

// Fills the destination from the kernel's random source; 0 when it cannot
// give them (the destination is then left as it was), else 1.
int32_t FillRandomBytes(void* destination, uint32_t count);

// When the text (a buffer of at least 31 bytes) is empty: 30 random
// lowercase hex digits with their zero, result 1. A text that is not empty,
// or a random source that fails, leaves it alone with result 0.
int32_t MakeRandomIdIfEmpty(char* text);
