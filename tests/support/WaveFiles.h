// Wave files made in memory for the audio tests, and a look at what a
// 16-bit PCM recording holds.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace testing_support {

inline void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(char(value >> (8 * i)));
    }
}

// A 16-bit mono wave file of a square wave at `hertz`, `millis` long.
inline std::string SquareWave(uint32_t millis, uint32_t hertz = 440, uint32_t rate = 44100,
                              int16_t amplitude = 12000) {
    const uint32_t samples = rate * millis / 1000;
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        const bool high = (uint64_t(i) * hertz * 2 / rate) % 2 == 0;
        PutLe(data, uint16_t(high ? amplitude : -amplitude), 2);
    }
    std::string file = "RIFF";
    PutLe(file, uint32_t(36 + data.size()), 4);
    file += "WAVEfmt ";
    PutLe(file, 16, 4);
    PutLe(file, 1, 2);  // PCM
    PutLe(file, 1, 2);  // mono
    PutLe(file, rate, 4);
    PutLe(file, rate * 2, 4);
    PutLe(file, 2, 2);
    PutLe(file, 16, 2);
    file += "data";
    PutLe(file, uint32_t(data.size()), 4);
    return file + data;
}

// Samples of raw 16-bit little-endian audio louder than `threshold`.
inline size_t LoudSamples(const std::string& raw, int threshold = 1000) {
    size_t loud = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        const int16_t v = int16_t(uint8_t(raw[i]) | uint8_t(raw[i + 1]) << 8);
        if (std::abs(int(v)) > threshold) {
            ++loud;
        }
    }
    return loud;
}

}  // namespace testing_support
