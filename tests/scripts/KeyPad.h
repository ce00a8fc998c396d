// The password key pad as a person types on it through the screen: its
// twelve keys found in the client's object tree, and the arrangement of
// the digits on them followed from one showing to the next. The first
// showing has the keys in order; each showing shuffles the arrangement
// before it with the seconds of the client's clock. A showing whose second
// is not certain leaves two arrangements: the first is tried, and a wrong
// password number says it was the other.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "scripts/ObjectTreeClient.h"

namespace runtest {

using PadDigits = std::array<int32_t, 10>;

// The key pad's shuffle of one showing, from the arrangement before it.
inline PadDigits ShuffledPad(PadDigits digits, uint32_t seconds) {
    std::mt19937 random(seconds);
    for (size_t i = 0; i < digits.size(); ++i) {
        std::swap(digits[i], digits[random() % digits.size()]);
    }
    return digits;
}

// The twelve keys of the key pad on the screen, by place (three rows of
// four: ten digits, then clear and OK); empty while the pad is not shown.
inline std::vector<TreeObject> PadKeys(const ObjectTree& tree) {
    static const uint32_t keyPicture = PictureKey("系统通知框_按钮");
    std::vector<TreeObject> keys;
    for (const TreeObject& object : tree.objects) {
        if (object.OnScreen() && object.picture == keyPicture && object.w < 40) {
            keys.push_back(object);
        }
    }
    if (keys.size() != 12) {
        return {};
    }
    std::sort(keys.begin(), keys.end(), [](const TreeObject& a, const TreeObject& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return keys;
}

class PadArrangements {
public:
    // A showing between the two readings of the clock (time(), seconds).
    void Shown(uint32_t before, uint32_t after) {
        candidates_.clear();
        for (const PadDigits& base : known_) {
            for (uint32_t second = before; second <= after; ++second) {
                candidates_.push_back(ShuffledPad(base, second));
            }
        }
    }
    // The arrangement to type on, of the last showing.
    const PadDigits& Guess() const { return candidates_.front(); }
    // The server's answer to the guess: right, or a wrong password number.
    void Answered(bool right) {
        if (right) {
            known_ = {candidates_.front()};
            return;
        }
        known_.assign(candidates_.begin() + 1, candidates_.end());
    }
    // No arrangement is left to try.
    bool Exhausted() const { return known_.empty(); }

private:
    std::vector<PadDigits> known_ = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    std::vector<PadDigits> candidates_;
};

// The password's digits pressed on the keys as `digits` lays them out,
// then OK.
inline void TypeOnPad(const std::vector<TreeObject>& keys, const PadDigits& digits,
                      const std::string& password,
                      const std::function<void(const TreeObject&)>& press) {
    for (const char c : password) {
        const auto at = std::find(digits.begin(), digits.end(), c - '0');
        press(keys[size_t(at - digits.begin())]);
    }
    press(keys[11]);
}

}  // namespace runtest
