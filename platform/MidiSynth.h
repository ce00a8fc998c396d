// The General MIDI synthesizer behind the program's MIDI streams: FluidSynth
// with the installed General MIDI sound font, playing on the default audio
// output (or into a file).
#pragma once

#include <memory>
#include <string>

#include "platform/MidiStream.h"

namespace plat {

struct MidiSynthOptions {
    // Empty: the first of the desktop's audio outputs that opens. "file"
    // renders into `outputFile` (a WAV file) in real time.
    std::string audioDriver;
    std::string outputFile;
    // Empty: DIGPIT_SOUNDFONT, else the system's default General MIDI font.
    std::string soundFont;
};

// The sound font the synthesizer loads by default; empty when none is installed.
std::string DefaultSoundFont();

// Null and the reason when the font, the synthesizer or the output cannot be had.
std::unique_ptr<MidiOutput> OpenMidiSynth(const MidiSynthOptions& options, std::string& why);

}  // namespace plat
