// The in-process room: ten thousand seeded hands of bots checked against the
// rules, the two forms of the action data, hostile requests, time-outs on
// the injected clock and the notifications of a hand.
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "HandChecks.h"
#include "comm/LittleEndian.h"

namespace {

// Drives a DumeRoom inside the test process and judges it by its table state, hand log and
// notifications. A hand opens with StartHand and moves on by Step, by a direct request or by
// CheckTimeout after the clock is advanced, until HandRunning turns false and LastHand holds the
// log. The rooms are built from fixed seeds, so a failing hand can be played again. The four
// status words below are compared whole, so an extra bit in the table's status counts as a
// mismatch.
constexpr int32_t kBlackDigPhase = kStatusPlaying | kStatusBlackDig;
constexpr int32_t kBidPhase = kStatusPlaying | kStatusBidding;
constexpr int32_t kDoublePhase = kStatusPlaying | kStatusDoubling;
constexpr int32_t kPlayPhase = kStatusPlaying | kStatusThrowing;

// The status words a step may go from and to.
bool AllowedStep(int32_t before, int32_t after) {
    // Phases may repeat or move forward, never back: staying in bidding is allowed, bidding to
    // black dig is not. A phase may be jumped over, as when black dig leads straight to doubling
    // or play. A step that starts from any other status word is refused.
    switch (before) {
        case kBlackDigPhase:
            return after == kBlackDigPhase || after == kBidPhase || after == kDoublePhase ||
                   after == kPlayPhase;
        case kBidPhase:
            return after == kBidPhase || after == kDoublePhase || after == kPlayPhase;
        case kDoublePhase:
            return after == kDoublePhase || after == kPlayPhase;
        case kPlayPhase:
            return after == kPlayPhase;
        default:
            return false;
    }
}

// Plays one hand step by step, checking the status word at every step.
const HandLog* PlayChecked(DumeRoom& room) {
    if (!room.StartHand()) {
        ADD_FAILURE() << "refused start";
        return nullptr;
    }
    EXPECT_EQ(room.Table().Status(), kBlackDigPhase);
    // The count only guards against a hand that never ends. It is tested after the step has been
    // made, so the 402nd step is the first to be reported.
    for (int32_t steps = 0; room.HandRunning(); ++steps) {
        const int32_t before = room.Table().Status();
        if (!room.Step() || steps > 400) {
            ADD_FAILURE() << "a bot could not move in status 0x" << std::hex << before;
            return nullptr;
        }
        // Read even when this step ended the hand, so the status left behind by the last step must
        // still be an allowed successor.
        const int32_t after = room.Table().Status();
        EXPECT_TRUE(AllowedStep(before, after)) << std::hex << "0x" << before << " -> 0x" << after;
    }
    // A null result covers a refused start, a stuck bot and a hand that ended unsettled. Only the
    // first two add a failure of their own, and a stuck hand is still running when the caller
    // looks.
    return room.LastHand().finished ? &room.LastHand() : nullptr;
}

class TenThousandHands : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TenThousandHands, FollowTheRules) {
    // One room plays all the hands of a seed, so whatever it carries from one hand to the next is
    // tested as well.
    DumeRoom room(DumeRoomSettings{}, GetParam());
    int32_t digs = 0;
    int32_t bombs = 0;
    for (int32_t hand = 0; hand < 1000; ++hand) {
        const HandLog* log = PlayChecked(room);
        if (log == nullptr) {
            // Only a deal without a heart from the 4 up may end unsettled.
            ASSERT_FALSE(room.HandRunning());
            continue;
        }
        handchecks::CheckHand(room, *log);
        // The checks before this may fail without ending the test. Stopping here prints the log of
        // the first bad hand instead of burying it under later ones.
        if (::testing::Test::HasFailure()) {
            FAIL() << "seed " << GetParam() << " hand " << log->hand << "\n" << HandLogJson(*log);
        }
        for (const HandAction& a : log->actions) {
            // A dig entry counts only with the value 1, so an entry with another value adds
            // nothing.
            digs += a.kind == HandActionKind::kDig && a.value == 1;
            bombs += a.kind == HandActionKind::kThrow && a.type == kCardBomb;
        }
    }
    // The seeded hands reach the rarer paths too.
    EXPECT_GT(bombs, 0);
    // The digs are only written to the test report; unlike the bombs, no minimum is demanded of
    // them.
    RecordProperty("digs", digs);
}

// The upper end of the range is exclusive: seeds 0 to 9 with 1000 hands each give the ten
// thousand.
INSTANTIATE_TEST_SUITE_P(Seeds, TenThousandHands, ::testing::Range(0u, 10u));

TEST(DumeRoomForms, RawAndJsonDataDifferOnlyInTheData) {
    DumeRoomSettings jsonSettings;
    DumeRoomSettings rawSettings;
    rawSettings.actionDataForm = 1;
    // Both rooms get the same seed and differ only in the data form, so their action lists can be
    // compared index by index.
    DumeRoom json(jsonSettings, 77);
    DumeRoom raw(rawSettings, 77);
    for (int32_t hand = 0; hand < 100; ++hand) {
        json.PlayHand();
        raw.PlayHand();
    }
    const auto& a = json.TableActions();
    const auto& b = raw.TableActions();
    // Fatal, because the loop indexes both lists by the size of the first. The next check keeps
    // the comparison from passing on a nearly empty list.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 1000u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].chairNo, b[i].chairNo);
        EXPECT_EQ(a[i].actionType, b[i].actionType);
        EXPECT_EQ(a[i].flag, b[i].flag);
        EXPECT_EQ(a[i].reserved, b[i].reserved);
        // An action without data is parsed as an empty JSON object, so the parser is not handed an
        // empty text.
        const AIEngine::SK_Data data = handchecks::ParseData(a[i].data.empty() ? "{}" : a[i].data);
        switch (b[i].actionType) {
            case kActionBid: {
                // The raw bid is two little-endian 32-bit words, passed at byte 0 and gains at
                // byte 4. The size must hold before either is read.
                ASSERT_EQ(b[i].data.size(), 8u);
                const auto* bytes = reinterpret_cast<const uint8_t*>(b[i].data.data());
                EXPECT_EQ(ReadI32Le(bytes), data.auction_passed());
                EXPECT_EQ(ReadI32Le(bytes + 4), data.auction_gains());
                break;
            }
            case kActionThrow: {
                _tagCARDS_UNIT unit;
                ASSERT_TRUE(ReadCardsUnit(reinterpret_cast<const uint8_t*>(b[i].data.data()),
                                          b[i].data.size(), unit));
                EXPECT_EQ(unit.nType, data.throw_type());
                // Fatal, since the loop below uses the raw count to index the JSON cards.
                ASSERT_EQ(unit.nCardCount, data.cards_size());
                for (int32_t k = 0; k < unit.nCardCount; ++k) {
                    EXPECT_EQ(unit.nCards[k], data.cards(k).id());
                }
                break;
            }
            default:
                // In the raw form the remaining action types carry no bytes; what the JSON room
                // stored for them is not compared.
                EXPECT_TRUE(b[i].data.empty());
        }
    }
}

// A room in a hand's play, with the current chair left to the test.
struct HostileRoom {
    HostileRoom() : room(DumeRoomSettings{}, 5) {
        EXPECT_TRUE(room.StartHand());
        // The bots play on until the throwing phase has seen its first throw, so the chair left to
        // the test has a throw to answer.
        while ((room.Table().Status() & kStatusThrowing) == 0 ||
               room.Table().GameData()->nLastThrowChair == -1) {
            EXPECT_TRUE(room.Step());
        }
        chair = room.Table().GetCurrentChair();
        // With its bot off, the room no longer moves for this chair. The notifications of the
        // bots' steps are then drained, so that anything found later was caused by the test's own
        // requests.
        room.SetBot(chair, false);
        room.TakeNotifications();
    }
    // Everything a refused request must leave as it was.
    std::vector<uint8_t> Snapshot() {
        std::vector<uint8_t> state;
        for (int32_t c = 0; c < 3; ++c) {
            const RoomNotification info = room.TableInfoFor(c);
            state.insert(state.end(), info.bytes.begin(), info.bytes.end());
        }
        // The logs enter by their sizes, so a refused request that still appended an action or
        // some record text shows up as a difference.
        const int32_t words[] = {room.Table().Status(),
                                 room.Table().GetCurrentChair(),
                                 room.Table().BidCount(),
                                 static_cast<int32_t>(room.TableActions().size()),
                                 static_cast<int32_t>(room.LastHand().actions.size()),
                                 static_cast<int32_t>(room.Table().RecordText().size())};
        const auto* bytes = reinterpret_cast<const uint8_t*>(words);
        state.insert(state.end(), bytes, bytes + sizeof(words));
        return state;
    }
    _tagCARDS_THROW Own(int32_t count) {
        // Builds a throw from the first cards the chair really holds, always claimed as a single.
        // Each case then spoils the fields it wants to test.
        _tagCARDS_THROW t{};
        ClearUnit(t.unit);
        t.nChairNo = chair;
        int32_t cards[20];
        const int32_t held = room.Table().GetChairCards(chair, cards, 20);
        for (int32_t i = 0; i < std::min(count, held); ++i) {
            t.unit.nCards[i] = cards[i];
        }
        // The requested count is stored even when fewer cards were held and copied.
        t.unit.nCardCount = count;
        t.unit.nType = kCardSingle;
        t.unit.nBeatMask = kCardSingle;
        return t;
    }

    DumeRoom room;
    int32_t chair = -1;
};

TEST(DumeRoomHostile, RefusedRequestsLeaveTheHandAsItWas) {
    HostileRoom h;
    CGameTable& table = h.room.Table();
    const std::vector<uint8_t> before = h.Snapshot();
    const int32_t other = table.GetPrevChair(h.chair);
    int32_t otherCards[20];
    table.GetChairCards(other, otherCards, 20);
    std::vector<std::pair<std::string, _tagCARDS_THROW>> throws;
    {
        _tagCARDS_THROW t = h.Own(1);
        t.unit.nCards[0] = otherCards[0];
        throws.push_back({"a card not held", t});
    }
    {
        // Count, type and beat mask all agree on a pair; what is wrong is that both slots name the
        // same card.
        _tagCARDS_THROW t = h.Own(2);
        t.unit.nCards[1] = t.unit.nCards[0];
        t.unit.nType = kCardPair;
        t.unit.nBeatMask = kCardPair;
        throws.push_back({"a repeated id", t});
    }
    for (const int32_t count : {21, 64, 1000000, -1, 0}) {
        // The clamp limits only the cards filled in; the hostile count is written afterwards. For
        // 21 at most 20 ids are copied while the record claims 21, and for -1 none are copied.
        _tagCARDS_THROW t = h.Own(std::clamp(count, 0, 20));
        t.unit.nCardCount = count;
        throws.push_back({"count " + std::to_string(count), t});
    }
    {
        _tagCARDS_THROW t = h.Own(1);
        t.unit.nType = kCardPair;
        t.unit.nBeatMask = kCardPair;
        throws.push_back({"a single claimed as a pair", t});
    }
    {
        _tagCARDS_THROW t = h.Own(1);
        t.unit.nType = kCardSingle | kCardPair;
        throws.push_back({"two kinds claimed", t});
    }
    {
        _tagCARDS_THROW t = h.Own(1);
        t.unit.nValue = 40;
        throws.push_back({"a value not the cards'", t});
    }
    for (const int32_t id : {52, -5, INT32_MAX}) {
        _tagCARDS_THROW t = h.Own(1);
        t.unit.nCards[0] = id;
        throws.push_back({"id " + std::to_string(id), t});
    }
    {
        _tagCARDS_THROW t = h.Own(1);
        t.unit.nCards[5] = 7;
        throws.push_back({"an id after the count", t});
    }
    {
        _tagCARDS_THROW t = h.Own(1);
        // The card is one the other chair does hold, so ownership gives no ground for refusal and
        // the turn has to.
        t.nChairNo = other;
        t.unit.nCards[0] = otherCards[0];
        throws.push_back({"out of turn", t});
    }
    for (const int32_t chair : {-1, 3, INT32_MAX, INT32_MIN}) {
        _tagCARDS_THROW t = h.Own(1);
        t.nChairNo = chair;
        throws.push_back({"chair " + std::to_string(chair), t});
    }
    // Every case is compared with the one snapshot taken at the start, so changes cannot add up
    // unseen from case to case.
    for (const auto& [name, t] : throws) {
        EXPECT_FALSE(h.room.RequestThrow(t)) << name;
        EXPECT_EQ(h.Snapshot(), before) << name;
    }
    // Bids and decisions outside their phase or turn, passes of other chairs.
    for (const int32_t chair : {h.chair, other, -1, 3}) {
        // The chair in turn is among those tried: in the throwing phase even its bid, dig and
        // double must be refused.
        _tagAUCTION_REQUEST bid{};
        bid.nChairNo = chair;
        bid.nBid = 2;
        EXPECT_FALSE(h.room.RequestBid(bid)) << chair;
        EXPECT_FALSE(h.room.RequestBlackDig(chair, 1)) << chair;
        EXPECT_FALSE(h.room.RequestDouble(chair, 2)) << chair;
    }
    // The chair in turn is left out, because it has a throw to answer and its pass would be no
    // hostile request.
    for (const int32_t chair : {other, -1, 3, INT32_MAX}) {
        _tagPASS_REQUEST pass{};
        pass.nChairNo = chair;
        EXPECT_FALSE(h.room.RequestPass(pass)) << chair;
    }
    EXPECT_EQ(h.Snapshot(), before);
    // The refused requests must also have announced nothing to the players.
    EXPECT_TRUE(h.room.TakeNotifications().empty());
    // Random throw records: none of them may disturb the hand.
    std::mt19937 rng(9);
    for (int32_t i = 0; i < 3000; ++i) {
        _tagCARDS_THROW t;
        auto* words = reinterpret_cast<uint32_t*>(&t);
        for (size_t w = 0; w < sizeof(t) / 4; ++w) {
            // Even rounds use full 32-bit words. Odd rounds stay within 0 to 63, where chairs,
            // counts and ids are more likely to look plausible and get past the first checks.
            words[w] = i % 2 == 0 ? rng() : rng() % 64;
        }
        if (!h.room.RequestThrow(t)) {
            // The snapshot is not renewed after an accepted throw, so one that changed the hand
            // would fail at the next refusal.
            ASSERT_EQ(h.Snapshot(), before) << i;
        }
    }
}

TEST(DumeRoomHostile, BidsOutOfTurnAreRefused) {
    DumeRoom room(DumeRoomSettings{}, 11);
    ASSERT_TRUE(room.StartHand());
    while ((room.Table().Status() & kStatusBlackDig) != 0) {
        ASSERT_TRUE(room.Step());
    }
    // Black dig can lead past bidding, so the test first makes sure that this seed reached it.
    ASSERT_EQ(room.Table().Status() & kStatusBidding, kStatusBidding);
    const int32_t current = room.Table().GetCurrentChair();
    _tagAUCTION_REQUEST bid{};
    // First a permitted bid from the wrong chair, then bids of 4 and 0 from the right one, so each
    // refusal has a single cause.
    bid.nChairNo = room.Table().GetPrevChair(current);
    bid.nBid = 1;
    EXPECT_FALSE(room.RequestBid(bid));
    bid.nChairNo = current;
    bid.nBid = 4;
    EXPECT_FALSE(room.RequestBid(bid));
    bid.nBid = 0;
    EXPECT_FALSE(room.RequestBid(bid));
    // None of the three refusals may leave a record, or the valid bid that follows would not be
    // the first.
    EXPECT_EQ(room.Table().BidCount(), 0);
    bid.nBid = 1;
    EXPECT_TRUE(room.RequestBid(bid));
    EXPECT_FALSE(room.RequestBid(bid)) << "one record per chair";
}

TEST(DumeRoomClock, ATurnThatRunsOutIsPlayedAutomatically) {
    DumeRoom room(DumeRoomSettings{}, 3);
    for (int32_t c = 0; c < 3; ++c) {
        room.SetBot(c, false);
    }
    ASSERT_TRUE(room.StartHand());
    EXPECT_FALSE(room.Step()) << "the room waits for a player";
    EXPECT_FALSE(room.CheckTimeout());
    // Taken before the time-out, which may hand the turn to another chair.
    const int32_t chair = room.Table().GetCurrentChair();
    // The black-dig turn: its seconds and one more.
    room.Clock()->Advance(room.Table().HeiWaTime() * 1000 + 999);
    EXPECT_FALSE(room.CheckTimeout());
    room.Clock()->Advance(1);
    ASSERT_TRUE(room.CheckTimeout());
    EXPECT_NE(room.Table().GetChairFlags(chair) & kChairTimedOut, 0);
    ASSERT_EQ(room.LastHand().actions.size(), 1u);
    EXPECT_TRUE(room.LastHand().actions[0].automatic);
    // Time-outs alone finish the hand.
    for (int32_t i = 0; i < 400 && room.HandRunning(); ++i) {
        room.Clock()->Advance(60000);
        room.CheckTimeout();
    }
    ASSERT_TRUE(room.LastHand().finished);
    handchecks::CheckHand(room, room.LastHand());
}

TEST(DumeRoomNotifications, EachStepRecordsWhatItSends) {
    DumeRoom room(DumeRoomSettings{}, 21);
    ASSERT_TRUE(room.StartHand());
    std::vector<RoomNotification> sent = room.TakeNotifications();
    // The start sends one double configuration and then the start data once per chair, in chair
    // order.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].id, kNotifyDoubleConfig);
    EXPECT_EQ(sent[0].bytes.size(), 40u);
    for (int32_t c = 0; c < 3; ++c) {
        EXPECT_EQ(sent[1 + c].id, kNotifyStartData);
        EXPECT_EQ(sent[1 + c].chair, c);
        // The size is settled before the words at bytes 60 and 76 are read.
        ASSERT_EQ(sent[1 + c].bytes.size(), kGameStartDataSize);
        EXPECT_EQ(ReadI32Le(sent[1 + c].bytes.data() + 60), kBlackDigPhase);
        EXPECT_EQ(ReadI32Le(sent[1 + c].bytes.data() + 76), 16);
    }
    size_t throws = 0;
    size_t passes = 0;
    while (room.HandRunning()) {
        ASSERT_TRUE(room.Step());
        // Drained after every step, so each step has to send something of its own and nothing is
        // counted twice.
        const std::vector<RoomNotification> step = room.TakeNotifications();
        ASSERT_FALSE(step.empty());
        for (const RoomNotification& n : step) {
            switch (n.id) {
                case kNotifyThrown:
                    EXPECT_EQ(n.bytes.size(), kCardsThrowWireSize);
                    ++throws;
                    break;
                case kNotifyPassed:
                    EXPECT_EQ(n.bytes.size(), 56u);
                    ++passes;
                    break;
                case kNotifyResult:
                    EXPECT_EQ(n.bytes.size(), 780u);
                    // The room is examined after the step has returned, and by then a hand whose
                    // result was sent must be over.
                    EXPECT_FALSE(room.HandRunning());
                    break;
                case kNotifyAuctionResult:
                    EXPECT_EQ(n.bytes.size(), 156u);
                    EXPECT_EQ(ReadI32Le(n.bytes.data()), room.Table().BankerChair());
                    break;
                default:
                    break;
            }
        }
    }
    size_t loggedThrows = 0;
    size_t loggedPasses = 0;
    for (const HandAction& a : room.LastHand().actions) {
        loggedThrows += a.kind == HandActionKind::kThrow;
        loggedPasses += a.kind == HandActionKind::kPass;
    }
    // One notification per logged action: a throw sent once to each of three chairs would give
    // three times the logged number.
    EXPECT_EQ(throws, loggedThrows);
    EXPECT_EQ(passes, loggedPasses);
}

}  // namespace
