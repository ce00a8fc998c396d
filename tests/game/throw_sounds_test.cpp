/*
 * Checks which voice, effect sound and animation belong to a thrown unit. The functions return
 * names, so nothing is played. The unit's type picks the voice for most kinds, while singles and
 * pairs take it from the rank of their cards, and further flags tell a lead from a beat and choose
 * the female voice.
 */
#include "game/ThrowSounds.h"

#include <gtest/gtest.h>

#include "tests/game/HandFixtures.h"

namespace {

// The type is stored as given and not worked out from the cards, so a test can join any type to
// any cards. The list must fit the unit's card slots.
_tagCARDS_UNIT Unit(int32_t type, const std::vector<int32_t>& cards) {
    _tagCARDS_UNIT unit{};
    ClearUnit(unit);
    unit.nType = type;
    unit.nCardCount = static_cast<int32_t>(cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        unit.nCards[i] = cards[i];
    }
    return unit;
}

TEST(ThrowSounds, RankNamesOfSinglesAndPairs) {
    EXPECT_EQ(ThrowVoice(Unit(kCardSingle, Hand("J")), true, false), "J");
    EXPECT_EQ(ThrowVoice(Unit(kCardPair, Hand("JJ")), false, false), "JJ");
    EXPECT_EQ(ThrowVoice(Unit(kCardSingle, Hand("2")), true, false), "2");
    EXPECT_EQ(ThrowVoice(Unit(kCardSingle, Hand("T")), true, false), "10");
    // Card id 52 gets no voice as a single, although ranks 14 and 15 have names of their own.
    // Ranks 0 and 16, just outside the named range, give an empty name.
    EXPECT_EQ(ThrowVoice(Unit(kCardSingle, {52}), true, false), "");
    EXPECT_EQ(RankVoiceName(14), "Joke_s");
    EXPECT_EQ(RankVoiceName(15), "Joke");
    EXPECT_EQ(RankVoiceName(0), "");
    EXPECT_EQ(RankVoiceName(16), "");
}

TEST(ThrowSounds, KindVoicesForALeadAndDaForABeat) {
    struct Case {
        int32_t type;
        const char* lead;
        const char* beat;
    };
    const Case cases[] = {
        {kCardThree, "D30", "Da"},
        {kCardThreeWithSingle, "D31", "Da"},
        {kCardThreeWithPair, "D32", "Da"},
        {kCardStraight, "Shunzi", "Da"},
        {kCardPairStraight, "liandui", "Da"},
        {kCardThreeStraight, "三张顺子", "Da"},
        {kCardThreePairStraight, "三张顺子", "Da"},
        {kCardThreeSingleStraight, "三张顺子", "Da"},
        {kCardFourWithTwo, "D42", "Da"},
        {kCardFourWithPairs, "D42", "Da"},
        {kCardTwoJokers, "Huojian", "Huojian"},
        {kCardBombStraight, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Three fives stand in for every type, which shows that these voices do not depend on the
        // cards. The rocket sounds the same for lead and beat, and the bomb straight has no voice.
        EXPECT_EQ(ThrowVoice(Unit(c.type, Hand("555")), true, false), c.lead);
        EXPECT_EQ(ThrowVoice(Unit(c.type, Hand("555")), false, false), c.beat);
    }
    EXPECT_EQ(ThrowVoice(Unit(kCardBomb, Hand("5555")), true, true), "Boom");
    EXPECT_EQ(ThrowVoice(Unit(kCardBomb, Hand("5555")), false, false), "D40");
    EXPECT_EQ(Voiced("F2", true), "female_F2");
    EXPECT_EQ(Voiced("F2", false), "F2");
}

TEST(ThrowSounds, BombAndRocketEffects) {
    EXPECT_EQ(ThrowEffectSound(kCardTwoJokers, false, false), "Snd_Bomb");
    EXPECT_EQ(ThrowEffectSound(kCardBomb, true, false), "Snd_Bomb");
    EXPECT_EQ(ThrowEffectSound(kCardBomb, false, true), "female_D40");
    EXPECT_EQ(ThrowEffectSound(kCardPair, false, false), "Snd_Throw");
    // The middle argument decides whether a plain bomb gets its animation; without it the
    // animation is null and the spoken D40 is the sound. The rocket is animated even with false,
    // and here its sound is Snd_rocket, not the Snd_Bomb of ThrowEffectSound.
    const ThrowEffect bomb = ThrowEffectAfterVoice(kCardBomb, true, false);
    EXPECT_STREQ(bomb.animation, "bomb");
    EXPECT_FALSE(bomb.atRocketPoint);
    EXPECT_EQ(bomb.sound, "Snd_Bomb");
    const ThrowEffect quiet = ThrowEffectAfterVoice(kCardBomb, false, false);
    EXPECT_EQ(quiet.animation, nullptr);
    EXPECT_EQ(quiet.sound, "D40");
    const ThrowEffect rocket = ThrowEffectAfterVoice(kCardTwoJokers, false, false);
    EXPECT_STREQ(rocket.animation, "huojian");
    EXPECT_TRUE(rocket.atRocketPoint);
    EXPECT_EQ(rocket.sound, "Snd_rocket");
    EXPECT_EQ(ThrowEffectAfterVoice(kCardSingle, true, false).sound, "Snd_Throw");
    EXPECT_TRUE(CountsAsBomb(kCardBomb, true));
    EXPECT_TRUE(CountsAsBomb(kCardTwoJokers, true));
    EXPECT_FALSE(CountsAsBomb(kCardBomb, false));
    EXPECT_FALSE(CountsAsBomb(kCardPair, true));
}

}  // namespace
