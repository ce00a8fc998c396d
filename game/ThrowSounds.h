// What a throw sounds like: the thrower's voice for the unit (the rank of a
// single or pair, the kind of anything else) and the effect with its
// animation for bombs and rockets.
#pragma once

#include <cstdint>
#include <string>

#include "table/CardUnits.h"

inline constexpr const char* kFemaleVoicePrefix = "female_";

// The voice word of a single's rank (GetCardRank): "2", "3", ... "A",
// "Joke_s", "Joke"; empty for any other rank.
std::string RankVoiceName(int32_t rank);

// The voice of a throw, without the female prefix; empty when the unit has
// none (the throw then only plays "Snd_Throw"). Singles and pairs get a
// voice only for card ids of the 52-card pack.
std::string ThrowVoice(const _tagCARDS_UNIT& unit, bool tableWasClear, bool bombOption);

inline std::string Voiced(const std::string& word, bool female) {
    return female ? kFemaleVoicePrefix + word : word;
}

// The effect played with the throw when the voices are switched off.
std::string ThrowEffectSound(int32_t type, bool bombOption, bool female);

// The effect played after the voice: an animation at the board's bomb or
// rocket point, and a sound.
struct ThrowEffect {
    const char* animation = nullptr;  // "bomb", "huojian" or none
    bool atRocketPoint = false;
    std::string sound;
};
ThrowEffect ThrowEffectAfterVoice(int32_t type, bool bombOption, bool female);

// Whether a unit counts as a bomb of the chair and of the hand.
inline bool CountsAsBomb(int32_t type, bool bombOption) {
    return bombOption && (type == kCardBomb || type == kCardTwoJokers);
}
