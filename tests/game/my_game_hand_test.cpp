// The own hand of the dig-pit scene as the player handles it: the hint
// button, the automatic action's hint, a click or drag over cards, the lead
// fallback and the sort toggle, on the hosted engine with the scripted
// connection. The hands are ones where the dig-pit rules answer otherwise
// than the card-game layer's would (bomb straights, pairs completed while
// following, no completion on a lead, the 3 and 2 ranking highest), and the
// automatic action's hint is compared with the table's automatic throw.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/InputState.h"
#include "engine/MusicModule.h"
#include "game/HandFixtures.h"
#include "game/HandSearch.h"
#include "game/MyCard.h"
#include "game/MyGameFixture.h"
#include "support/RecordingAudio.h"
#include "widgets/QoStandButton.h"

namespace {

using namespace Lumarex;
using mygame_fixture::MyGameTest;

constexpr uint32_t kPassRequest = 223000;
constexpr int32_t kOwnSprites = 16;

class HandTest : public MyGameTest {
protected:
    HandTest() {
        app.SetPlaying();
        Start().nOperateTime = 20;
        Start().nPhase = kBlackDigDeclined;
        Start().nCurrentChair = 0;
        Start().nBankerChair = kLeftChair;
        DealOwnCards();
        SetStatus(kStatusPlaying | kStatusBidding);
        scene->OnRoundStart();
        engine.Step(9 * 17);
    }

    // Own sprite of deal step s.
    CMyCard* OwnSprite(int32_t step) { return scene->GetMyCard(3 * step); }
    // The own hand holds exactly these cards, at positions 0, 1, 2 ... in
    // the order given, none raised.
    void HoldCards(const std::vector<int32_t>& ids) {
        ASSERT_LE(ids.size(), size_t(kOwnSprites));
        for (int32_t step = 0; step < kOwnSprites; ++step) {
            CMyCard* card = OwnSprite(step);
            ASSERT_NE(card, nullptr);
            if (step < int32_t(ids.size())) {
                card->SetState(Lumarex::kCardInHand);
                card->SetCardId(ids[size_t(step)]);
                card->SetHandIndex(step);
            } else {
                card->SetState(Lumarex::kCardIdle);
            }
            card->SetRaised(false);
            card->SetDragMark(false);
            card->ApplySkin();
        }
        scene->LayoutHand(0);
    }
    void Hold(const char* faces) { HoldCards(Hand(faces)); }
    // The own turn against the cards `thrower` threw (none: a lead).
    void Turn(const std::vector<int32_t>& tableCards, int32_t thrower = kLeftChair,
              uint32_t roomOptionA = 0) {
        app.SetRoomOptions(roomOptionA);
        SetStatus(kStatusPlaying | kStatusThrowing);
        scene->SetPhase(kPhasePlay);
        app.gameInfo.SetCurrentChair(0);
        _tagGAME_TABLE_INFO* table = app.gameInfo.GetTableInfo();
        table->nLastThrowChair = tableCards.empty() ? -1 : thrower;
        table->unitOnTable = UnitOf(*rules, tableCards);
        scene->OnMyTurn();
    }
    CMyCard* AtPosition(int32_t position) {
        return dynamic_cast<CMyCard*>(scene->FindHandCardAt(0, position));
    }
    // The raised own cards as faces in hand order ("99", "4444"...).
    std::string Raised() {
        std::string faces;
        for (int32_t p = 0; AtPosition(p) != nullptr; ++p) {
            if (AtPosition(p)->IsRaised()) {
                faces += "23456789TJQKA"[AtPosition(p)->GetCardId() % 13];
            }
        }
        return faces;
    }
    std::vector<int32_t> RaisedIds() {
        std::vector<int32_t> ids;
        for (int32_t p = 0; AtPosition(p) != nullptr; ++p) {
            if (AtPosition(p)->IsRaised()) {
                ids.push_back(AtPosition(p)->GetCardId());
            }
        }
        return Sorted(ids);
    }
    // The whole own hand as faces in hand order.
    std::string HandFaces() {
        std::string faces;
        for (int32_t p = 0; AtPosition(p) != nullptr; ++p) {
            faces += "23456789TJQKA"[AtPosition(p)->GetCardId() % 13];
        }
        return faces;
    }
    int Send(uint32_t code, CGameCard* card, const InputState* input = nullptr) {
        GameEvent event{scene->GetId(), code, uintptr_t(card), uintptr_t(input)};
        return scene->OnEvent(&event);
    }
    // A press and release on the card at a hand position, as its sprite
    // reports them.
    void Click(int32_t position) {
        Send(SK_CMD_CARD_LDOWN, AtPosition(position));
        Send(SK_CMD_CARD_LUP, AtPosition(position));
    }
    // A drag from one hand position to another.
    void Drag(int32_t from, int32_t to) {
        Send(SK_CMD_CARD_LDOWN, AtPosition(from));
        InputState input;
        // Over the strip of the card that the next one leaves uncovered.
        input.x = int32_t(AtPosition(to)->GetLeft()) + 2;
        Send(SK_CMD_CARD_DRAG, AtPosition(to), &input);
        Send(SK_CMD_CARD_LUP, AtPosition(to));
    }
    bool ThrowUsable() { return Usable(scene->GetThrowButton()); }
    size_t Passes() { return app.connection.Sent(kPassRequest).size(); }

    std::unique_ptr<CGameTable> rules = MakeDumeTable();
};

// Cards of four faces of every suit: the bombs no test hand of Hand() holds.
std::vector<int32_t> AllSuits(const char* faces) {
    std::vector<int32_t> ids;
    for (const char* face = faces; *face != '\0'; ++face) {
        for (int32_t suit = 0; suit < 4; ++suit) {
            ids.push_back(CardOf(*face, suit));
        }
    }
    return ids;
}

// ---- the hint button ----

struct HintCase {
    const char* name;
    const char* hand;
    std::vector<int32_t> table;
    uint32_t roomOptionA;
    std::vector<std::string> shown;  // what each press raises; "pass" when it passes
};

void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

class HintPresses : public HandTest, public testing::WithParamInterface<HintCase> {};

TEST_P(HintPresses, RaiseTheGamesHints) {
    const HintCase& c = GetParam();
    Hold(c.hand);
    Turn(c.table, kLeftChair, c.roomOptionA);
    std::vector<std::string> shown;
    for (size_t press = 0; press < c.shown.size() && Passes() == 0; ++press) {
        Command(SK_CMD_HINT);
        shown.push_back(Passes() != 0 ? "pass" : Raised());
        if (Passes() == 0) {
            EXPECT_TRUE(ThrowUsable()) << press;
        }
    }
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, HintPresses,
    testing::Values(
        // A bomb straight is beaten by a higher one; the card-game layer's
        // kinds hold no bomb straight and would pass.
        HintCase{"BombStraightOverBombStraight",
                 "777788889999K",
                 AllSuits("456"),
                 0,
                 {"777788889999", "777788889999"}},
        // With the bomb rule a bomb beats it too, but the bomb straight
        // comes first among the units above it.
        HintCase{"BombStraightBeforeBombUnderTheBombRule",
                 "777788889999K",
                 AllSuits("456"),
                 kBombRoomOption,
                 {"777788889999"}},
        // Whole groups rise first, then every unit, then whole groups again.
        HintCase{"WholeGroupsThenEveryUnit",
                 "566788",
                 TableCards("4"),
                 0,
                 {"5", "7", "5", "6", "7", "8", "5"}},
        HintCase{"NothingBeatsSoItPasses", "45", TableCards("3"), 0, {"pass"}}),
    [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST_F(HandTest, TheHintOnALeadDoesNothing) {
    Hold("4556");
    Turn({});
    AtPosition(0)->Raise();
    Command(SK_CMD_HINT);
    EXPECT_EQ(Raised(), "4");
    EXPECT_EQ(Passes(), 0u);
}

TEST_F(HandTest, TheSideHintButtonPressesTheSameHint) {
    Hold("777788889999K");
    Turn(AllSuits("456"));
    EXPECT_EQ(scene->GetSideHintButton()->GetClickEvent().code, uint32_t(SK_CMD_HINT));
    EXPECT_EQ(scene->GetHintButton()->GetClickEvent().code, uint32_t(SK_CMD_HINT));
}

// The click of a hint plays once: a sound of the scene is never repeated
// when its channel ends.
TEST_F(HandTest, TheHintsClickPlaysOnce) {
    testing_support::ResetRecordedAudio();
    MusicBackends backends;
    backends.openAudio = [](std::string&) { return testing_support::OpenRecordingAudio(); };
    engine.Core().LoadModule(std::make_unique<MusicModule>(std::move(backends)), true, false);
    const std::string bytes = "wave:Snd_HitCard";
    auto block = std::make_unique<uint8_t[]>(bytes.size());
    std::memcpy(block.get(), bytes.data(), bytes.size());
    engine.Resources().AddMemory("Snd_HitCard.wav", std::move(block), uint32_t(bytes.size()));
    Hold("566788");
    Turn(TableCards("4"));
    auto plays = [] {
        int32_t count = 0;
        for (const std::string& call : testing_support::RecordedAudio().Take()) {
            count += call.find(" play ") != std::string::npos &&
                     call.find("Snd_HitCard") != std::string::npos;
        }
        return count;
    };
    plays();
    Command(SK_CMD_HINT);
    EXPECT_EQ(Raised(), "5");
    EXPECT_EQ(plays(), 1);
    for (int32_t round = 0; round < 3; ++round) {
        for (auto& [channel, stream] : testing_support::RecordedAudio().streams) {
            testing_support::RecordedAudio().EndChannel(channel);
        }
        engine.Step(30);
    }
    EXPECT_EQ(plays(), 0);
}

// Nothing beats the table: the tip shows while its frames play, then goes,
// so it is not left over for the next turn or hand.
TEST_F(HandTest, ThePassTipGoesOnceItsFramesHavePlayed) {
    Hold("4567");
    Turn(TableCards("2"));
    ASSERT_TRUE(Visible(scene->GetPassTip()));
    engine.Step(100);
    EXPECT_TRUE(Visible(scene->GetPassTip()));
    engine.Step(300);
    EXPECT_FALSE(Visible(scene->GetPassTip()));
}

// ---- the automatic action's hint ----

TEST_F(HandTest, TheNextHintTakesTheBombStraight) {
    Hold("777788889999K");
    Turn(AllSuits("456"));
    scene->NextHint();
    EXPECT_EQ(Raised(), "777788889999");
    EXPECT_TRUE(ThrowUsable());
}

// The scene's automatic hint raises what the table throws for a chair under
// automatic play, wherever the table throws a unit that keeps the hand's
// groups whole and, without the bomb rule, no bomb on another kind.
TEST_F(HandTest, TheNextHintAgreesWithTheTablesAutomaticThrowOverGeneratedHands) {
    std::mt19937 rng(71121);
    int32_t compared = 0;
    for (const bool bombOption : {false, true}) {
        auto other = MakeDumeTable(bombOption);
        for (int32_t round = 0; round < 80; ++round) {
            RandomRound r;
            if (!MakeRandomRound(rng, *other, round, 4 + round % 13, r)) {
                continue;
            }
            const std::vector<int32_t>& ids = r.ids;
            const _tagCARDS_UNIT& target = r.target;
            ServerHand server(ids, bombOption);
            server.PutOnTable(kLeftChair, target);
            const std::vector<int32_t> thrown = server.AutoThrow();
            const _tagCARDS_UNITS reading = Recognise(*rules, thrown, kDumeCardKinds);
            if (thrown.empty() ||
                (reading.units[0].nType == kCardBomb && target.nType != kCardBomb && !bombOption)) {
                continue;
            }
            HoldCards(ids);
            Turn(UnitCards(target), kLeftChair, bombOption ? kBombRoomOption : 0);
            scene->NextHint();
            const std::string name = Faces(ids) + " / " + Faces(UnitCards(target));
            EXPECT_EQ(RaisedIds(), thrown) << name;
            ++compared;
        }
    }
    EXPECT_GT(compared, 50);
}

// ---- clicks and drags ----

struct SelectionCase {
    const char* name;
    const char* hand;
    std::vector<int32_t> table;    // none: a lead
    std::vector<int32_t> pressed;  // a click on one position, or a drag from the first to the last
    const char* raised;
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.name;
}

class Selections : public HandTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(Selections, CompleteTheChoiceByTheGamesUnits) {
    const SelectionCase& c = GetParam();
    Hold(c.hand);
    Turn(c.table);
    if (c.pressed.size() == 1) {
        Click(c.pressed[0]);
    } else {
        Drag(c.pressed.front(), c.pressed.back());
    }
    EXPECT_EQ(Raised(), c.raised);
    for (int32_t p = 0; AtPosition(p) != nullptr; ++p) {
        EXPECT_FALSE(AtPosition(p)->HasDragMark()) << p;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hands, Selections,
    testing::Values(
        // Following a pair, one card of the only pair above it brings the other.
        SelectionCase{"OneCardOfTheOnlyBeatingPair", "499K", TableCards("88"), {1}, "99"},
        // Several straights above the table hold the chosen card: it stays alone.
        SelectionCase{"SeveralUnitsLeaveTheChoice", "789TJ", TableCards("456"), {2}, "9"},
        // On a lead nothing is completed, even when the whole hand is one unit.
        SelectionCase{"NoCompletionOnALead", "45678", {}, {0}, "4"},
        // Dragged cards that already make a dig-pit unit stay as they are.
        SelectionCase{"ADraggedBombStraightStays", "444455556666K", {}, {0, 11}, "444455556666"},
        // Dragged cards that make no unit become their best straight-like unit.
        SelectionCase{"DraggedCardsBecomeTheirLongestStraight", "4455667", {}, {0, 6}, "4567"},
        // Following a long unit, the dragged cards give their unit that beats it.
        SelectionCase{
            "DraggedCardsBeatALongUnit", "66778899TK", TableCards("445566"), {0, 9}, "667788"}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

TEST_F(HandTest, AClickRaisesAndASecondClickLowers) {
    Hold("459K");
    Turn({});
    Click(2);
    EXPECT_EQ(Raised(), "9");
    EXPECT_TRUE(ThrowUsable());
    Click(2);
    EXPECT_EQ(Raised(), "");
    EXPECT_FALSE(ThrowUsable());
}

// Two quick presses through the window: a second press away from the first
// is a press of its own (a double click needs the same point), whether or
// not the pointer's move was seen between them; on the same point it is a
// double click, which a card takes as a press.
struct QuickPressCase {
    const char* name;
    int32_t secondPosition;
    bool moveBetween;
    const char* raised;
};

void PrintTo(const QuickPressCase& c, std::ostream* os) {
    *os << c.name;
}

class QuickPresses : public HandTest, public testing::WithParamInterface<QuickPressCase> {};

TEST_P(QuickPresses, RaiseEachCardPressed) {
    const QuickPressCase& c = GetParam();
    Hold("459KA");
    Turn({});
    engine.InputTicks(2);
    auto press = [&](int32_t position, bool move) {
        // The strip of the card that the next one leaves in sight.
        const int32_t x = int32_t(AtPosition(position)->GetLeft()) + 4;
        const int32_t y = int32_t(AtPosition(position)->GetY());
        if (move) {
            engine.Display().MovePointer(engine.Window(), x, y);
        }
        engine.Display().PressButton(engine.Window(), plat::MouseButton::kLeft, x, y);
        engine.Display().ReleaseButton(engine.Window(), plat::MouseButton::kLeft, x, y);
        engine.PumpMessages();
        engine.Step(4);  // 20 ms: both presses lie within one tick of the input module
    };
    press(1, true);
    press(c.secondPosition, c.moveBetween);
    engine.Render();
    EXPECT_EQ(Raised(), c.raised);
}

INSTANTIATE_TEST_SUITE_P(Hands, QuickPresses,
                         testing::Values(QuickPressCase{"NextCardAfterAMove", 2, true, "59"},
                                         QuickPressCase{"NextCardWithoutAMove", 2, false, "59"},
                                         QuickPressCase{"CardAfterNext", 3, true, "5K"},
                                         QuickPressCase{"SameCardSamePoint", 1, true, ""}),
                         [](const testing::TestParamInfo<QuickPressCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HandTest, ADragOverRaisedCardsOnlyLowersThem) {
    Hold("45678K");
    Turn({});
    Click(1);
    Click(2);
    EXPECT_EQ(Raised(), "56");
    Drag(1, 2);
    EXPECT_EQ(Raised(), "");
    // Over raised and lowered cards: all of them go up.
    Click(1);
    Drag(0, 2);
    EXPECT_EQ(Raised(), "456");
}

// ---- the lead fallback ----

TEST_F(HandTest, TheLeadFallbackRaisesTheWholeLowestRank) {
    // The card-game layer would pass over a four of its lowest card and take a
    // single; the dig-pit lead keeps the four 4s together.
    HoldCards({CardOf('4', 0), CardOf('4', 1), CardOf('4', 2), CardOf('4', 3), CardOf('5', 0),
               CardOf('K', 0)});
    Turn({});
    scene->FindBestRank();
    EXPECT_EQ(Raised(), "4444");
}

// ---- the sort toggle ----

TEST_F(HandTest, TheSortToggleSwitchesBetweenValueAndCountOrders) {
    Hold("23A4K5553K7777");
    Turn({});
    ASSERT_EQ(scene->GetSortModeValue(), int32_t(SK_SORT_BIG_FIRST));
    // By count, highest first: the four before the three, the three before
    // the pairs (3s over Ks), then the singles with the 2 over the A.
    Command(DP_CMD_SORT_TOGGLE);
    EXPECT_EQ(scene->GetSortModeValue(), 6);
    EXPECT_EQ(HandFaces(), "777755533KK2A4");
    // By value, highest first: the 3 and the 2 above the A.
    Command(DP_CMD_SORT_TOGGLE);
    EXPECT_EQ(scene->GetSortModeValue(), 1);
    EXPECT_EQ(HandFaces(), "332AKK77775554");
}

TEST_F(HandTest, SortedCardsStackFromTheLeftmostPlace) {
    Hold("45678K");
    Turn({});
    std::vector<double> lefts;
    for (int32_t p = 0; p < 6; ++p) {
        lefts.push_back(AtPosition(p)->GetLeft());
    }
    scene->SortHandCards(4);
    EXPECT_EQ(HandFaces(), "45678K");
    scene->SortHandCards(1);
    EXPECT_EQ(HandFaces(), "K87654");
    for (int32_t p = 0; p < 6; ++p) {
        EXPECT_EQ(AtPosition(p)->GetLeft(), lefts[size_t(p)]) << p;
    }
}

}  // namespace
