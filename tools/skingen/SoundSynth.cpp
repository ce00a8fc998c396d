/*
 * Synthesizes the skin's sound effects as float samples and composes its background tune as a MIDI
 * file in memory. SynthesizeSound sizes a buffer for the kind of sound and lets Voice mix tones
 * and noise into it; WaveFile then packs such samples as 16-bit mono PCM. BackgroundMusic uses no
 * samples: it gathers notes at absolute ticks, sorts them and writes the gaps between them.
 * Nothing here is kept between calls, so variation between sounds of one kind comes from the pitch
 * and the caller's seed.
 */
#include "tools/skingen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "tools/skingen/Noise.h"

namespace skingen {

namespace {

constexpr float kTau = 6.2831853f;

// Mixes into a buffer it only borrows, so the vector must outlive it. Tone and Noise add to what
// is there, which lets layers overlap in any order. Times are in seconds from the start of the
// buffer.
struct Voice {
    std::vector<float>& out;
    void Tone(float start, float length, float freq, float gain, float decay,
              float harmonics = 0.3f, float vibrato = 0.0f) {
        const int first = int(start * kSampleRate);
        const int count = int(length * kSampleRate);
        float phase = 0;
        for (int i = 0; i < count; ++i) {
            const float t = float(i) / kSampleRate;
            // The 4 ms rise and the 20 ms fall at the end keep the tone from starting or stopping
            // with a click. At 2 ms the attack factor is 0.5.
            const float attack = std::min(1.0f, t / 0.004f);
            const float release = std::min(1.0f, (length - t) / 0.02f);
            const float env = attack * release * std::exp(-t * decay);
            const float f = freq * (1 + vibrato * std::sin(kTau * 5.5f * t));
            // Phase is accumulated instead of computed from t, so the vibrato bends the frequency
            // without jumps in the wave.
            phase += kTau * f / kSampleRate;
            const float s = std::sin(phase) + harmonics * std::sin(2 * phase) +
                            harmonics * 0.5f * std::sin(3 * phase);
            // The three partials can add up to at most 1 + 1.5 * harmonics, so this divisor keeps
            // the tone within gain. With harmonics 0.3 it is 1.45.
            Add(first + i, s * env * gain / (1 + 1.5f * harmonics));
        }
    }
    void Noise(float start, float length, float gain, float decay, float brightness, uint32_t seed,
               float sweep = 0) {
        const int first = int(start * kSampleRate);
        const int count = int(length * kSampleRate);
        float low = 0;
        for (int i = 0; i < count; ++i) {
            const float t = float(i) / kSampleRate;
            // The sample index and the seed pick the value, and the arithmetic moves a 0 to 1
            // range to -1 to 1.
            const float raw = Hash01(i, 7, seed) * 2 - 1;
            // A one-pole low-pass whose opening follows brightness and sweep.
            const float k = std::clamp(brightness + sweep * t / length, 0.01f, 1.0f);
            // A small k follows the raw noise slowly and sounds dull; k = 1 passes it unchanged.
            // For Whoosh it opens from 0.02 towards 0.52, for Explosion it closes from 0.35
            // towards 0.05.
            low += (raw - low) * k;
            const float attack = std::min(1.0f, t / 0.003f);
            const float release = std::min(1.0f, (length - t) / 0.02f);
            Add(first + i, low * attack * release * std::exp(-t * decay) * gain);
        }
    }
    // Drops samples outside the buffer, so a layer may run past the end. The top note of Chord
    // starts at 0.144 s and lasts 0.88 s, but the buffer ends at 0.9 s.
    void Add(int i, float v) {
        if (i >= 0 && i < int(out.size()))
            out[i] += v;
    }
};

// Equal temperament: 12 steps double the frequency, 7 multiply it by about 1.498, and negative
// steps go down.
float Semitones(float base, int n) {
    return base * std::pow(2.0f, float(n) / 12.0f);
}

}  // namespace

// The first switch fixes the buffer length and the second fills it, so a new kind needs a case in
// both. Without one in the second it stays silent.
std::vector<float> SynthesizeSound(const SoundSpec& spec, uint32_t seed) {
    const float f = spec.pitch;
    float length = 0.3f;
    switch (spec.kind) {
        case SoundKind::Click:
            length = 0.06f;
            break;
        case SoundKind::Chime:
            length = 0.6f;
            break;
        case SoundKind::Chord:
            length = 0.9f;
            break;
        case SoundKind::Alert:
            length = 0.45f;
            break;
        case SoundKind::Knock:
            length = 0.25f;
            break;
        case SoundKind::Swish:
            length = 0.18f;
            break;
        case SoundKind::Fanfare:
            length = 1.1f;
            break;
        case SoundKind::Sad:
            length = 1.0f;
            break;
        case SoundKind::Explosion:
            length = 1.2f;
            break;
        case SoundKind::Whoosh:
            length = 1.0f;
            break;
        case SoundKind::Voice:
            length = 0.34f;
            break;
    }
    std::vector<float> out(size_t(length * kSampleRate), 0.0f);
    Voice v{out};
    switch (spec.kind) {
        case SoundKind::Click:
            v.Tone(0, 0.05f, f, 0.5f, 80, 0.1f);
            v.Noise(0, 0.02f, 0.25f, 150, 0.6f, seed);
            break;
        case SoundKind::Chime:
            v.Tone(0, 0.6f, f, 0.45f, 6, 0.15f);
            v.Tone(0, 0.6f, f * 2.01f, 0.15f, 9, 0.0f);
            break;
        case SoundKind::Chord:
            // The major chord plus its octave. Each note starts 12 ms later per semitone, so the
            // chord is lightly strummed.
            for (int n : {0, 4, 7, 12})
                v.Tone(float(n) * 0.012f, 0.88f, Semitones(f, n), 0.22f, 3.5f, 0.25f);
            break;
        case SoundKind::Alert:
            v.Tone(0, 0.2f, f, 0.4f, 4, 0.3f);
            v.Tone(0.2f, 0.25f, Semitones(f, 5), 0.4f, 4, 0.3f);
            break;
        case SoundKind::Knock:
            v.Tone(0, 0.2f, f, 0.7f, 25, 0.5f);
            v.Noise(0, 0.05f, 0.3f, 60, 0.2f, seed);
            v.Tone(0.09f, 0.15f, f * 0.95f, 0.5f, 30, 0.5f);
            break;
        case SoundKind::Swish:
            // Here the pitch sets the filter and not a tone: 1600 Hz gives a brightness of 0.2,
            // which sweeps up towards 0.4.
            v.Noise(0, length, 0.5f, 18, f / 8000.0f, seed, 0.2f);
            break;
        case SoundKind::Fanfare:
            // n is stepped after i, so the notes are 0, 4, 7 and 11 semitones above the base. Each
            // starts 0.13 s after the last and is shortened by as much, so all end together.
            for (int i = 0, n = 0; i < 4; ++i, n += (i == 2 ? 3 : 4)) {
                v.Tone(float(i) * 0.13f, length - float(i) * 0.13f, Semitones(f, n), 0.28f, 2.5f,
                       0.35f);
            }
            break;
        case SoundKind::Sad:
            v.Tone(0, 0.45f, f, 0.35f, 3, 0.3f, 0.004f);
            v.Tone(0.4f, 0.6f, Semitones(f, -3), 0.35f, 3, 0.3f, 0.004f);
            break;
        case SoundKind::Explosion:
            v.Noise(0, length, 0.9f, 3.2f, 0.35f, seed, -0.3f);
            v.Tone(0, length, f, 0.6f, 3, 0.6f);
            v.Tone(0, length * 0.7f, f * 0.5f, 0.5f, 2.5f, 0.4f);
            break;
        case SoundKind::Whoosh:
            v.Noise(0, length, 0.6f, 1.5f, 0.02f, seed, 0.5f);
            v.Tone(0.5f, 0.5f, f * 2, 0.25f, 5, 0.2f);
            break;
        case SoundKind::Voice: {
            // A sung vowel with a little glide: each word gets its own pitch.
            const float glide = (seed % 3 == 0) ? 1.12f : (seed % 3 == 1 ? 0.92f : 1.0f);
            v.Tone(0, 0.16f, f, 0.38f, 3, 0.9f, 0.01f);
            // Starts 10 ms before the first tone ends, so the two halves join without a gap.
            v.Tone(0.15f, 0.18f, f * glide, 0.38f, 6, 0.9f, 0.01f);
            v.Tone(0, 0.33f, f * 3.0f, 0.06f, 8, 0.0f);
            break;
        }
    }
    const float peak = std::max(
        1e-3f, *std::max_element(out.begin(), out.end(),
                                 [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    const float scale = 0.7f / std::fabs(peak);
    for (float& s : out)
        s *= scale;
    return out;
}

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v);
    Put16(b, v >> 16);
}
void PutBig32(std::vector<uint8_t>& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(v >> s));
}
// The tag needs at least four characters; its terminator isn't written.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}
// Writes a MIDI variable-length number: groups of 7 bits, highest first, with the top bit set on
// all but the last byte. 480 becomes 83 60 in hex, and 0 still yields one byte. Five bytes are
// enough for 32 bits.
void PutVarLen(std::vector<uint8_t>& b, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = uint8_t(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n-- > 0)
        b.push_back(uint8_t(bytes[n] | (n > 0 ? 0x80 : 0)));
}

}  // namespace

std::vector<uint8_t> WaveFile(const std::vector<float>& samples) {
    std::vector<uint8_t> b;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    PutTag(b, "RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data
    // header, then the samples.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, kSampleRate);
    Put32(b, kSampleRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : samples) {
        // Clamping comes before the conversion, so a sample out of range can't wrap to the other
        // sign. The casts keep the two's complement bits: -0.5 becomes -16384, stored as 00 C0.
        Put16(b, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    }
    return b;
}

std::vector<uint8_t> BackgroundMusic() {
    struct Event {
        uint32_t tick;
        std::vector<uint8_t> bytes;
    };
    std::vector<Event> events;
    const uint32_t q = 480;  // ticks per quarter note
    // Stores both ends of a note at absolute ticks, so notes can be added in any order.
    auto note = [&](uint32_t at, uint32_t len, uint8_t ch, uint8_t key, uint8_t vel) {
        events.push_back({at, {uint8_t(0x90 | ch), key, vel}});
        events.push_back({at + len, {uint8_t(0x80 | ch), key, 0}});
    };
    // Programs: piano, strings, acoustic bass; a little reverb on each.
    events.push_back({0, {0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}});  // 96 beats per minute
    for (auto [ch, prog, vol] :
         {std::tuple<uint8_t, uint8_t, uint8_t>{0, 0, 90}, {1, 48, 60}, {2, 32, 80}}) {
        events.push_back({0, {uint8_t(0xC0 | ch), prog}});
        events.push_back({0, {uint8_t(0xB0 | ch), 7, vol}});
        events.push_back({0, {uint8_t(0xB0 | ch), 91, 40}});
    }
    // I - vi - IV - V in C, two rounds, with a simple melody over it.
    const uint8_t roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{0, 4, 7}, {0, 3, 7}, {0, 4, 7}, {0, 4, 7}};
    const uint8_t melody[2][8] = {{76, 74, 72, 74, 76, 76, 76, 74},
                                  {72, 74, 76, 79, 77, 76, 74, 72}};
    for (int round = 0; round < 2; ++round) {
        for (int bar = 0; bar < 4; ++bar) {
            // A bar is 4 * 480 = 1920 ticks; round 1, bar 2 starts at 6 * 1920 = 11520.
            const uint32_t start = uint32_t(round * 4 + bar) * 4 * q;
            const uint8_t root = roots[bar];
            // Ending 20 ticks early puts the note-off at 1900, ahead of the next bar's note-on at
            // 1920.
            note(start, 4 * q - 20, 2, uint8_t(root - 12), 80);
            for (int i = 0; i < 3; ++i) {
                note(start, 4 * q - 20, 1, uint8_t(root + 12 + chords[bar][i]), 45);
            }
            for (int beat = 0; beat < 4; ++beat) {
                for (int i = 0; i < 3; ++i) {
                    note(start + uint32_t(beat) * q, q - 40, 0, uint8_t(root + 12 + chords[bar][i]),
                         uint8_t(beat == 0 ? 70 : 52));
                }
            }
            // The melody shares channel 0 with the beat chords. Those reach key 67 at most and the
            // melody starts at 72, so no note-off cuts a note of the other part.
            note(start, 2 * q - 20, 0, melody[round][bar * 2], 84);
            note(start + 2 * q, 2 * q - 20, 0, melody[round][bar * 2 + 1], 78);
        }
    }
    // Must be stable: the setup events and the first notes share tick 0, and the instruments and
    // volumes have to stay ahead of the notes.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    std::vector<uint8_t> track;
    uint32_t last = 0;
    for (const Event& e : events) {
        // MIDI stores the ticks since the previous event, which is why the list had to be sorted
        // first; otherwise the unsigned difference would wrap.
        PutVarLen(track, e.tick - last);
        last = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    PutVarLen(track, 0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file;
    PutTag(file, "MThd");
    PutBig32(file, 6);
    // Format 0 with one track, and 480 ticks per quarter note as 01 E0, high byte first.
    file.insert(file.end(), {0, 0, 0, 1, uint8_t(q >> 8), uint8_t(q & 0xFF)});
    PutTag(file, "MTrk");
    PutBig32(file, uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

}  // namespace skingen
