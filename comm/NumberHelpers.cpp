/*
 * Computes integer logarithms and powers of two, and sorts keys in place by pairwise exchange
 * while a parallel payload array follows.
 */
#include "comm/NumberHelpers.h"

#include <utility>

int32_t FloorLog2(int32_t n) {
    int32_t halvings = 0;
    while (n > 1) {
        n /= 2;
        ++halvings;
    }
    return halvings;
}

int32_t PowerOfTwo(int32_t n) {
    if (n <= 0) {
        return 1;
    }
    // Doubling past bit 31 leaves nothing in a 32-bit word.
    if (n >= 32) {
        return 0;
    }
    // Shifting unsigned lets n = 31 reach the top bit, which the cast turns into the most negative
    // int32_t.
    return static_cast<int32_t>(uint32_t{1} << n);
}

void SortDescendingWithPayload(int32_t* payload, int32_t* keys, int32_t count) {
    for (int32_t i = 0; i + 1 < count; ++i) {
        for (int32_t j = i + 1; j < count; ++j) {
            // Equal keys can still change places: keys 1, 1, 2 with payload a, b, c end as c, b,
            // a.
            if (keys[i] < keys[j]) {
                std::swap(keys[i], keys[j]);
                std::swap(payload[i], payload[j]);
            }
        }
    }
}

void SortAscendingWithPayload(int32_t* payload, int32_t* keys, int32_t count) {
    for (int32_t i = 0; i + 1 < count; ++i) {
        for (int32_t j = i + 1; j < count; ++j) {
            if (keys[j] < keys[i]) {
                std::swap(keys[i], keys[j]);
                std::swap(payload[i], payload[j]);
            }
        }
    }
}
