// The name table of the generated skin: every picture and sound the engine,
// the framework and the game ask for by name, the pack it goes into, its
// size and frame count and the painter that draws it. Later screens add
// their names by adding rows to the groups in SkinTable.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/skingen/Canvas.h"

namespace skingen {

// The skin packs, in the order the game loads them.
enum class Pack { Frame, Common, ChatBox, Face, Faces, FemaleSound, MaleSound, Large };
inline constexpr int kPackCount = 8;
// The pack's path as the program names it ("skins\common.qor", GBK).
const char* PackPath(Pack pack);

struct PictureSpec;
using Painter = std::vector<Canvas> (*)(const PictureSpec&);

struct PictureSpec {
    Pack pack;
    const char* name;  // resource name (GBK); the file in the pack is name + ".pps"
    Painter paint;
    int width;  // of one frame
    int height;
    int frames;
    const char* text = "";  // caption, characters of a glyph sheet, or a painter's choice
    uint32_t colour = 0;    // 0xRRGGBB accent, or a painter's variant number
};

enum class SoundKind {
    Click,      // a short tick (buttons, cards)
    Chime,      // one bell tone
    Chord,      // a soft major chord
    Alert,      // two quick rising tones
    Knock,      // a low thud (pass)
    Swish,      // filtered noise (dealing, throwing)
    Fanfare,    // a rising arpeggio (win, start)
    Sad,        // a falling minor third (lose)
    Explosion,  // noise burst with a falling rumble (bombs)
    Whoosh,     // a rising noise sweep (rocket)
    Voice,      // a short sung syllable standing in for a called word
};

struct SoundSpec {
    Pack pack;
    std::string name;  // resource name (GBK); the file is name + ".wav"
    SoundKind kind;
    float pitch;  // base frequency in Hz
};

const std::vector<PictureSpec>& PictureTable();
const std::vector<SoundSpec>& SoundTable();
// The chat faces' index ("code=value|..."), a text resource of the chat
// box pack: the picker shows the faces in its order.
inline constexpr const char* kFaceIndexName = "表情索引";
inline constexpr Pack kFaceIndexPack = Pack::ChatBox;
std::string FaceIndexText();
// The codes of the chat faces ("qof" + code animated, "qofs" + code still).
const std::vector<std::string>& FaceCodes();

// The background music, a MIDI file, and its pack.
inline constexpr const char* kMusicName = "default";
inline constexpr Pack kMusicPack = Pack::Common;

}  // namespace skingen
