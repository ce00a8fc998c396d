// A finder's private copy of the cards it searches, so that picking cards
// into a unit never changes the caller's array.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

class CardPool {
public:
    CardPool(const int32_t* cards, int32_t count) : size_(std::max(count, 0)) {
        if (size_ > kInline) {
            heap_.assign(cards, cards + size_);
            data_ = heap_.data();
        } else {
            std::copy(cards, cards + size_, inline_);
            data_ = inline_;
        }
    }
    CardPool(const CardPool&) = delete;
    CardPool& operator=(const CardPool&) = delete;

    int32_t* data() { return data_; }
    int32_t size() const { return size_; }

private:
    static constexpr int32_t kInline = 64;  // every hand and unit fits
    int32_t size_;
    int32_t inline_[kInline];
    std::vector<int32_t> heap_;
    int32_t* data_;
};
