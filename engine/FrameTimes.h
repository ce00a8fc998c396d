// How long the host window's engine frames take (one timer frame whole:
// module ticks, engine events, rendering and presenting), kept while the
// test channel is open and handed out on its "frames" request, which starts
// a new count; what the client benchmark reads while cards animate. Beside
// each frame's wall time its thread's processor time, so a frame that was
// long because the thread waited or was preempted shows as such.
#pragma once

#include <cstdint>
#include <string>

namespace Lumarex {

class FrameTimes {
public:
    void Add(int64_t micros, int64_t cpuMicros);
    // "frames N mean_us M max_us X over_16ms K max_frame_cpu_us C
    // cpu_max_us P cpu_over_16ms Q" and "end": C is the processor time of
    // the longest frame, P and Q those of the frames' processor times; the
    // counts start again.
    std::string TakeReport();

private:
    uint64_t frames_ = 0;
    int64_t sum_ = 0;
    int64_t max_ = 0;
    uint64_t over16_ = 0;
    int64_t maxFrameCpu_ = 0;
    int64_t cpuMax_ = 0;
    uint64_t cpuOver16_ = 0;
};

}  // namespace Lumarex
