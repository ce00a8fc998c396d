// The hint button's cycle and the automatic action's hint, beside the
// table's automatic throw.
#include "game/HintCycle.h"

#include <random>

#include "game/HandFixtures.h"
#include "game/HandSearch.h"

namespace {

// The faces of the raised cards ("5", "66", ...), in hand order.
std::string RaisedFaces(const OwnHand& hand) {
    std::string faces;
    for (const int32_t id : hand.RaisedCardIds()) {
        faces += "23456789TJQKA"[id % 13];
    }
    return faces;
}

TEST(OnHint, DoesNothingOnAClearTable) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("45");
    HintBuffers hints;
    EXPECT_EQ(OnHint(hand, TurnOf(*rules, {}), *rules, hints), HintOutcome::kNothing);
    EXPECT_FALSE(NextHint(hand, TurnOf(*rules, {}), *rules, hints));
    EXPECT_EQ(hand.CountRaisedCards(), 0);
}

TEST(OnHint, PassesWhenNothingBeatsTheTable) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("45");
    hand.Cards()[0].raised = true;
    HintBuffers hints;
    EXPECT_EQ(OnHint(hand, TurnOf(*rules, TableCards("3")), *rules, hints), HintOutcome::kPass);
    EXPECT_EQ(hand.CountRaisedCards(), 0);
}

// Whole groups first in rising order, then every unit, then whole groups again.
TEST(OnHint, CyclesThroughWholeGroupsThenEveryUnit) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("566788");
    const TurnView turn = TurnOf(*rules, TableCards("4"));
    HintBuffers hints;
    std::vector<std::string> shown;
    for (int32_t press = 0; press < 9; ++press) {
        ASSERT_EQ(OnHint(hand, turn, *rules, hints), HintOutcome::kRaised);
        shown.push_back(RaisedFaces(hand));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "7", "5", "6", "7", "8", "5", "7", "5"}));
}

TEST(OnHint, ShowsWholePairsBeforeSplitThrees) {
    auto rules = MakeDumeTable();
    OwnHand hand = HandOf("77799JJ");
    const TurnView turn = TurnOf(*rules, TableCards("66"));
    HintBuffers hints;
    std::vector<std::string> shown;
    for (int32_t press = 0; press < 5; ++press) {
        ASSERT_EQ(OnHint(hand, turn, *rules, hints), HintOutcome::kRaised);
        shown.push_back(RaisedFaces(hand));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"99", "JJ", "77", "99", "JJ"}));
}

TEST(NextHint, TakesTheFirstWholeUnitElseTheFirstThatBeats) {
    auto rules = MakeDumeTable();
    HintBuffers hints;
    OwnHand whole = HandOf("77799");
    EXPECT_TRUE(NextHint(whole, TurnOf(*rules, TableCards("66")), *rules, hints));
    EXPECT_EQ(RaisedFaces(whole), "99");
    OwnHand split = HandOf("QQ");
    EXPECT_TRUE(NextHint(split, TurnOf(*rules, TableCards("J")), *rules, hints));
    EXPECT_EQ(RaisedFaces(split), "Q");
    EXPECT_EQ(hints.general.nType, kCardSingle);
    OwnHand none = HandOf("45");
    EXPECT_FALSE(NextHint(none, TurnOf(*rules, TableCards("A")), *rules, hints));
    EXPECT_EQ(none.CountRaisedCards(), 0);
}

// What the table throws for a chair under automatic play is the hint's first
// whole unit; they differ only where the table throws nothing (no whole
// unit: the hint takes the first unit that splits a group) or throws a bomb
// on another kind without the room's bomb option (the hint never offers one).
TEST(NextHint, AgreesWithTheTablesAutomaticThrowOverRandomHands) {
    std::mt19937 rng(71120);
    int32_t compared = 0;
    for (const bool bombOption : {false, true}) {
        auto rules = MakeDumeTable();
        auto other = MakeDumeTable(bombOption);
        for (int32_t round = 0; round < 300; ++round) {
            RandomRound r;
            if (!MakeRandomRound(rng, *other, round, 4 + round % 17, r)) {
                continue;
            }
            const std::vector<int32_t>& ids = r.ids;
            const _tagCARDS_UNIT& target = r.target;
            ServerHand server(ids, bombOption);
            server.PutOnTable(kLeftChair, target);
            const std::vector<int32_t> thrown = server.AutoThrow();

            OwnHand hand = OwnHand::FromIds(ids);
            HintBuffers hints;
            TurnView turn = TurnOf(*rules, {});
            turn.lastThrower = kLeftChair;
            turn.tableUnit = target;
            turn.roomOptionA = bombOption ? kBombRoomOption : 0;
            const bool raised = NextHint(hand, turn, *rules, hints);
            const std::string name = Faces(ids) + " / " + Faces(UnitCards(target));

            _tagCARDS_UNITS reading = Recognise(*rules, thrown, kDumeCardKinds);
            const bool tableBombsOtherKind =
                !thrown.empty() && reading.units[0].nType == kCardBomb && target.nType != kCardBomb;
            if (thrown.empty() || (tableBombsOtherKind && !bombOption)) {
                // The hint's answer is then the first unit above the table, if any.
                _tagCARDS_UNIT first;
                std::vector<int32_t> firstIds;
                const bool any = AnalyseIds(*rules, turn.roomOptionA, ids, target, kDumeCardKinds,
                                            0, first, &firstIds);
                EXPECT_EQ(raised, any) << name;
                EXPECT_EQ(RaisedSorted(hand), Sorted(firstIds)) << name;
                continue;
            }
            ++compared;
            EXPECT_TRUE(raised) << name;
            EXPECT_EQ(RaisedSorted(hand), thrown) << name;
            // The first hint press shows the same whole unit.
            OwnHand pressed = OwnHand::FromIds(ids);
            EXPECT_EQ(OnHint(pressed, turn, *rules, hints), HintOutcome::kRaised) << name;
            EXPECT_EQ(RaisedSorted(pressed), thrown) << name;
        }
    }
    EXPECT_GT(compared, 200);
}

TEST(NextHint, OffersNoBombTheTableThrowsWithoutTheBombOption) {
    auto rules = MakeDumeTable();
    const std::vector<int32_t> ids = Hand("4444K");
    ServerHand server(ids, false);
    const _tagCARDS_UNIT target = UnitOf(*rules, TableCards("99"));
    server.PutOnTable(kLeftChair, target);
    EXPECT_EQ(server.AutoThrow().size(), 4u);
    OwnHand hand = OwnHand::FromIds(ids);
    HintBuffers hints;
    EXPECT_FALSE(NextHint(hand, TurnOf(*rules, TableCards("99")), *rules, hints));
    TurnView withBombs = TurnOf(*rules, TableCards("99"));
    withBombs.roomOptionA = kBombRoomOption;
    EXPECT_TRUE(NextHint(hand, withBombs, *rules, hints));
    EXPECT_EQ(RaisedFaces(hand), "4444");
}

}  // namespace
