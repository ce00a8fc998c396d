// Seeds for fuzz_midi: small MIDI files of both formats with running status,
// tempo changes, system-exclusive and meta events, and SMPTE time.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/MidiFixtures.h"

// Assembles complete MIDI files in memory with the fixture builders and writes them raw, with no
// selector byte, because the fuzz target hands its whole input to the reader.
int main(int argc, char** argv) {
    using namespace fixtures;
    if (argc != 2) {
        return 2;
    }
    // Raw data without a status byte, such as {62, 90}, relies on the running status of the event
    // before it. Division 0xE728 is SMPTE time: 25 frames of 40 ticks make 1000 ticks a second, so
    // a delta of 250 is 250 ms.
    const std::vector<Bytes> seeds = {
        MakeSmf(0, 96, {Track().NoteOn(0, 0, 60).Raw(10, {62, 90}).NoteOff(96, 0, 60).End()}),
        MakeSmf(1, 480,
                {Track().Tempo(0, 600000).Tempo(960, 300000).End(),
                 Track().Raw(0, {0xC1, 5}).NoteOn(480, 1, 60).Raw(0, {0xB1, 7, 90}).End()}),
        MakeSmf(0, 96,
                {Track()
                     .Raw(5, {0xF0, 0x02, 0x7E, 0xF7})
                     .Raw(5, {0xFF, 0x03, 0x02, 'h', 'i'})
                     .Raw(0, {0xE0, 0, 64})
                     .NoteOn(5, 9, 36)
                     .End()}),
        MakeSmf(0, 0xE728, {Track().NoteOn(250, 0, 60).End()}),
        MakeSmf(2, 96, {Track().NoteOn(0, 0, 60), Track()}),
    };
    int n = 0;
    for (const Bytes& seed : seeds) {
        const std::string path = std::string(argv[1]) + "/seed_" + std::to_string(n++);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(seed.data(), 1, seed.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
