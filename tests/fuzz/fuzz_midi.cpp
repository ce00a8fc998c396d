// Fuzz target: the MIDI file reader on hostile bytes, then filling stream
// buffers from what it accepted, once to the end and looped for a while.
// Every buffer must hold whole channel or tempo events within its room.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/MidiFile.h"
#include "platform/MidiStream.h"

namespace {

void FillRun(Lumarex::MidiFile& file, uint32_t capacity, bool looped) {
    uint8_t buffer[1024];
    for (int fills = 0; fills < 4096; ++fills) {
        bool ended = false;
        const uint32_t used = file.Fill(buffer, capacity, looped, ended);
        if (used > capacity || used % plat::kMidiStreamEventBytes != 0) {
            std::abort();
        }
        for (uint32_t at = 0; at < used; at += plat::kMidiStreamEventBytes) {
            uint32_t delta, event;
            plat::GetMidiEvent(buffer + at, delta, event);
            const uint32_t kind = event & plat::kMidiEventKindMask;
            if (kind == plat::kMidiEventShort ? (event & 0x80) == 0
                                              : kind != plat::kMidiEventTempo) {
                std::abort();
            }
        }
        if (ended && used == 0) {
            return;
        }
        if (looped && fills >= 64) {
            return;
        }
    }
    if (!looped) {
        std::abort();  // a run that never ends
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Lumarex::MidiFile file;
    if (file.Open(data, size) != Lumarex::MidiFileError::None) {
        return 0;
    }
    FillRun(file, 1024, false);
    file.Rewind();
    FillRun(file, 36, true);
    return 0;
}
