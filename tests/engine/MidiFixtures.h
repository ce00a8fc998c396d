// Small Standard MIDI Files built byte by byte, and the stream events a
// filler writes, read back as (absolute tick, event word) pairs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/MidiStream.h"

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline void PutVlq(Bytes& out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (n > 1) {
        out.push_back(groups[--n] | 0x80);
    }
    out.push_back(groups[0]);
}

inline void PutBig(Bytes& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

// One track's event bytes, each event after its delta time.
struct Track {
    Bytes bytes;
    Track& Raw(uint32_t delta, std::initializer_list<uint8_t> event) {
        PutVlq(bytes, delta);
        bytes.insert(bytes.end(), event);
        return *this;
    }
    Track& NoteOn(uint32_t delta, uint8_t channel, uint8_t key, uint8_t velocity = 100) {
        return Raw(delta, {uint8_t(0x90 | channel), key, velocity});
    }
    Track& NoteOff(uint32_t delta, uint8_t channel, uint8_t key) {
        return Raw(delta, {uint8_t(0x80 | channel), key, 0});
    }
    Track& Tempo(uint32_t delta, uint32_t microsPerQuarter) {
        return Raw(delta, {0xFF, 0x51, 0x03, uint8_t(microsPerQuarter >> 16),
                           uint8_t(microsPerQuarter >> 8), uint8_t(microsPerQuarter)});
    }
    Track& End(uint32_t delta = 0) { return Raw(delta, {0xFF, 0x2F, 0x00}); }
};

inline Bytes MakeSmf(uint16_t format, uint16_t division, const std::vector<Track>& tracks) {
    Bytes out = {'M', 'T', 'h', 'd'};
    PutBig(out, 6, 4);
    PutBig(out, format, 2);
    PutBig(out, uint16_t(tracks.size()), 2);
    PutBig(out, division, 2);
    for (const Track& track : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        PutBig(out, uint32_t(track.bytes.size()), 4);
        out.insert(out.end(), track.bytes.begin(), track.bytes.end());
    }
    return out;
}

struct StreamEvent {
    uint64_t tick;  // absolute: the sum of the deltas so far
    uint32_t event;
    bool operator==(const StreamEvent&) const = default;
};

inline std::string ToString(const StreamEvent& e) {
    char text[40];
    std::snprintf(text, sizeof text, "%llu:%08x", (unsigned long long)e.tick, e.event);
    return text;
}

// Appends the events of a filled buffer, continuing from `tick`.
inline void ReadEvents(const uint8_t* data, uint32_t bytes, uint64_t& tick,
                       std::vector<StreamEvent>& out) {
    for (uint32_t at = 0; at + plat::kMidiStreamEventBytes <= bytes;
         at += plat::kMidiStreamEventBytes) {
        uint32_t delta, event;
        plat::GetMidiEvent(data + at, delta, event);
        tick += delta;
        out.push_back({tick, event});
    }
}

}  // namespace fixtures
