// The generated sounds: short tones, chords and noises as 16-bit PCM wave
// files, and the background music as a small MIDI file.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/skingen/SkinTable.h"

namespace skingen {

inline constexpr int kSampleRate = 22050;

// Mono samples -1..1 of the sound.
std::vector<float> SynthesizeSound(const SoundSpec& spec, uint32_t seed);
// A RIFF wave file: 16-bit PCM, mono, kSampleRate.
std::vector<uint8_t> WaveFile(const std::vector<float>& samples);
// A format-0 Standard MIDI File that loops cleanly: a calm piece of a few
// bars on piano, strings and bass.
std::vector<uint8_t> BackgroundMusic();

}  // namespace skingen
