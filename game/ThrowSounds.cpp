/*
 * Maps a thrown unit to the names of its voice, sound and animation. With voices on, ThrowVoice
 * gives the word and ThrowEffectAfterVoice what follows it; with voices off, ThrowEffectSound
 * gives the one sound. The functions keep no state, and an empty string means there is no voice.
 */
#include "game/ThrowSounds.h"

#include <iterator>

#include "table/CardRules.h"

namespace {

// Indexed by card rank: 1 is "2", 12 is "K", 13 is "A", and the jokers take 14 and 15. Rank 0 has
// no voice.
constexpr const char* kRankVoices[] = {"",  "2",  "3", "4", "5", "6", "7",      "8",
                                       "9", "10", "J", "Q", "K", "A", "Joke_s", "Joke"};
constexpr int32_t kPackCards = 52;

}  // namespace

std::string RankVoiceName(int32_t rank) {
    if (rank < 0 || rank >= static_cast<int32_t>(std::size(kRankVoices))) {
        return {};
    }
    return kRankVoices[rank];
}

std::string ThrowVoice(const _tagCARDS_UNIT& unit, bool tableWasClear, bool bombOption) {
    switch (unit.nType) {
        case kCardSingle:
        case kCardPair: {
            const int32_t first = unit.nCardCount > 0 ? unit.nCards[0] : -1;
            // An id of -1, a card not shown, ends here before its rank is asked for.
            if (first < 0 || first >= kPackCards) {
                return {};
            }
            const std::string name = RankVoiceName(GetCardRank(first));
            // A pair says its rank twice in one name: two kings give "KK".
            return unit.nType == kCardPair ? name + name : name;
        }
        case kCardBomb:
            return bombOption ? "Boom" : "D40";
        case kCardTwoJokers:
            return "Huojian";
        default:
            break;
    }
    // Following throws of these kinds share one word; the kind is named only when the unit opens
    // on a clear table.
    if (!tableWasClear) {
        switch (unit.nType) {
            case kCardThree:
            case kCardThreeWithSingle:
            case kCardThreeWithPair:
            case kCardStraight:
            case kCardPairStraight:
            case kCardThreeStraight:
            case kCardThreePairStraight:
            case kCardThreeSingleStraight:
            case kCardFourWithTwo:
            case kCardFourWithPairs:
                return "Da";
            default:
                return {};
        }
    }
    switch (unit.nType) {
        case kCardThree:
            return "D30";
        case kCardThreeWithSingle:
            return "D31";
        case kCardThreeWithPair:
            return "D32";
        case kCardStraight:
            return "Shunzi";
        case kCardPairStraight:
            return "liandui";
        case kCardThreeStraight:
        case kCardThreePairStraight:
        case kCardThreeSingleStraight:
            return "三张顺子";
        case kCardFourWithTwo:
        case kCardFourWithPairs:
            return "D42";
        default:
            return {};
    }
}

// The female prefix reaches only the "D40" voice; the "Snd_" names are the same for both.
std::string ThrowEffectSound(int32_t type, bool bombOption, bool female) {
    if (type == kCardTwoJokers) {
        return "Snd_Bomb";
    }
    if (type == kCardBomb) {
        return bombOption ? "Snd_Bomb" : Voiced("D40", female);
    }
    return "Snd_Throw";
}

// A bomb without the bomb option gets a sound but no animation, while two jokers get their
// animation whatever the option says. Their sound differs from the one ThrowEffectSound gives.
ThrowEffect ThrowEffectAfterVoice(int32_t type, bool bombOption, bool female) {
    ThrowEffect effect;
    if (type == kCardBomb) {
        if (bombOption) {
            effect.animation = "bomb";
            effect.sound = "Snd_Bomb";
        } else {
            effect.sound = Voiced("D40", female);
        }
    } else if (type == kCardTwoJokers) {
        effect.animation = "huojian";
        effect.atRocketPoint = true;
        effect.sound = "Snd_rocket";
    } else {
        effect.sound = "Snd_Throw";
    }
    return effect;
}
