// How long the host window's engine frames take (one timer frame whole:
// module ticks, engine events, rendering and presenting), kept while the
// test channel is open and handed out on its "frames" request, which starts
// a new count; what the client benchmark reads while cards animate.
#pragma once

#include <cstdint>
#include <string>

namespace Lumarex {

class FrameTimes {
public:
    void Add(int64_t micros);
    // "frames N mean_us M max_us X over_16ms K" and "end"; the counts
    // start again.
    std::string TakeReport();

private:
    uint64_t frames_ = 0;
    int64_t sum_ = 0;
    int64_t max_ = 0;
    uint64_t over16_ = 0;
};

}  // namespace Lumarex
