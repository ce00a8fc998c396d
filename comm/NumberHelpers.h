// Number and sort helpers shared by the card scenes and the engine.
#pragma once

#include <cstdint>

// Number of halvings until n <= 1; 0 for n <= 1.
int32_t FloorLog2(int32_t n);
// 2^n by repeated doubling (wrapping at 32 bits); 1 for n <= 0.
int32_t PowerOfTwo(int32_t n);

// Sorts keys in descending order and moves payload[i] along with keys[i].
// The exact order of exchanges (i over j > i, swap while keys[i] < keys[j])
// is kept: the card sorts depend on where cards of equal weight end up.
void SortDescendingWithPayload(int32_t* payload, int32_t* keys, int32_t count);
// The same exchange sort from smallest to largest (swap while keys[j] < keys[i]).
void SortAscendingWithPayload(int32_t* payload, int32_t* keys, int32_t count);
