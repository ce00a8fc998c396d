/*
 * Turns packed MIDI channel messages into FluidSynth calls that sound through an audio driver, and
 * puts such a synthesizer behind a MidiStream. OpenMidiSynth builds the object, runs Open and
 * hands it over only when settings, synth, sound font and driver have all come up, so Send and
 * Silence use synth_ without testing it. The handles build on one another in that order and are
 * released in reverse.
 */
#include "platform/MidiSynth.h"

#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace plat {
namespace {

// The library's own messages go nowhere: callers log the one reason we give.
void QuietLibraryLog() {
    // The log functions belong to the whole process, so they are set a single time however many
    // synthesizers are opened, even from two threads at once.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

// Each handle stays null until Open has made it, which is how the destructor knows what to free
// after an Open that stopped halfway.
class FluidSynthOutput : public MidiOutput {
public:
    ~FluidSynthOutput() override {
        // The driver pulls from the synth on its own thread: it goes first.
        if (driver_) {
            delete_fluid_audio_driver(driver_);
        }
        if (synth_) {
            delete_fluid_synth(synth_);
        }
        // The synth refers to its settings for as long as it lives, so they are freed last.
        if (settings_) {
            delete_fluid_settings(settings_);
        }
    }

    // Expects a fresh object, as a second call would overwrite the handles. After false, `why` is
    // set and the object is fit only for destruction.
    bool Open(const MidiSynthOptions& options, std::string& why) {
        std::string font = options.soundFont.empty() ? DefaultSoundFont() : options.soundFont;
        if (font.empty()) {
            why = "no General MIDI sound font is installed";
            return false;
        }
        settings_ = new_fluid_settings();
        if (!settings_) {
            why = "the synthesizer's settings could not be made";
            return false;
        }
        // These settings have to be in place before the synth and the driver are created, as they
        // are read at that moment.
        fluid_settings_setnum(settings_, "synth.sample-rate", 44100.0);
        // A file name alone does not choose the driver: with `audioDriver` empty, the desktop
        // outputs below are still the ones tried.
        if (!options.outputFile.empty()) {
            fluid_settings_setstr(settings_, "audio.file.name", options.outputFile.c_str());
            fluid_settings_setstr(settings_, "audio.file.type", "wav");
        }
        synth_ = new_fluid_synth(settings_);
        if (!synth_) {
            why = "the synthesizer could not be made";
            return false;
        }
        // The 1 makes the channels pick up their programs from the newly loaded font.
        if (fluid_synth_sfload(synth_, font.c_str(), 1) == FLUID_FAILED) {
            why = "the sound font " + font + " could not be loaded";
            return false;
        }
        // A desktop has one of these; JACK is left out, as trying it without
        // a JACK server costs seconds.
        static const char* const kDesktopDrivers[] = {"pulseaudio", "pipewire", "alsa", "sdl2"};
        // A driver asked for by name is tried alone, without falling back to the desktop list.
        if (!options.audioDriver.empty()) {
            driver_ = OpenDriver(options.audioDriver.c_str());
        } else {
            for (const char* name : kDesktopDrivers) {
                if ((driver_ = OpenDriver(name))) {
                    break;
                }
            }
        }
        if (!driver_) {
            why = "no audio output could be opened for the synthesizer";
            return false;
        }
        return true;
    }

    // The time is not used: a message sounds when it is sent, so pacing is the caller's work. For
    // example, 0x643C91 is a note-on (0x90) on channel 1, key 60, velocity 100.
    void Send(uint32_t message, uint64_t /*micros*/) override {
        const int channel = message & 0x0F;
        const int data1 = (message >> 8) & 0x7F;
        const int data2 = (message >> 16) & 0x7F;
        switch (message & 0xF0) {
            case 0x80:
                fluid_synth_noteoff(synth_, channel, data1);
                break;
            case 0x90:
                // A note-on of velocity 0 is a note-off by MIDI's rules;
                // the synth knows that itself.
                fluid_synth_noteon(synth_, channel, data1, data2);
                break;
            case 0xA0:
                fluid_synth_key_pressure(synth_, channel, data1, data2);
                break;
            case 0xB0:
                fluid_synth_cc(synth_, channel, data1, data2);
                break;
            case 0xC0:
                fluid_synth_program_change(synth_, channel, data1);
                break;
            case 0xD0:
                fluid_synth_channel_pressure(synth_, channel, data1);
                break;
            case 0xE0:
                // Two 7-bit halves make a 14-bit value, low half first: data1 0 and data2 64 give
                // 8192, the centre position without bend.
                fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7));
                break;
            // System messages (0xF0 and up) and words without a status bit are ignored.
            default:
                break;
        }
    }

    // Channel -1 means all channels. The notes enter their release phase, so a short tail may
    // still be heard.
    void Silence() override { fluid_synth_all_notes_off(synth_, -1); }

private:
    // Needs synth_ to exist. Each attempt overwrites the driver name left in the shared settings
    // by the one before.
    fluid_audio_driver_t* OpenDriver(const char* name) {
        if (fluid_settings_setstr(settings_, "audio.driver", name) != FLUID_OK) {
            return nullptr;  // not built into this library
        }
        return new_fluid_audio_driver(settings_, synth_);
    }

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
};

}  // namespace

std::string DefaultSoundFont() {
    // An empty variable counts as unset. A set one is returned without a look at the disk, so a
    // wrong path shows up later as a font that could not be loaded.
    if (const char* set = std::getenv("DIGPIT_SOUNDFONT"); set && *set) {
        return set;
    }
    // default-GM.sf2 is the font Debian's alternatives choose; the others are
    // the packaged General MIDI fonts by their own names.
    static const char* const kFonts[] = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    };
    for (const char* font : kFonts) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(font, ignored)) {
            return font;
        }
    }
    return {};
}

std::unique_ptr<MidiOutput> OpenMidiSynth(const MidiSynthOptions& options, std::string& why) {
    QuietLibraryLog();
    auto output = std::make_unique<FluidSynthOutput>();
    if (!output->Open(options, why)) {
        return nullptr;
    }
    return output;
}

std::unique_ptr<MidiStream> OpenMidiStream(MidiCallback callback, std::string& why) {
    std::unique_ptr<MidiOutput> synth = OpenMidiSynth({}, why);
    if (!synth) {
        return nullptr;
    }
    // The stream is paced by default, which this output needs because its Send ignores the due
    // time.
    return std::make_unique<MidiStream>(std::move(synth), std::move(callback));
}

}  // namespace plat
