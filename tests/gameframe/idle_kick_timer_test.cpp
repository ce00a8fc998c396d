/*
 * Checks the timer that sends a kick event to a player who does not start in time. LoadLimit takes
 * the seconds from the enter-table reply, Start arms one delayed event for a receiver, and Stop or
 * the event's arrival disarms it. The tests run on simulated engine time, with a receiver that
 * notes when each kick comes. Start must follow LoadLimit, and the receiver must call Fired, so
 * that Pending returns to 0.
 */
#include "gameframe/IdleKickTimer.h"

#include <gtest/gtest.h>

#include <vector>

#include "comm/LittleEndian.h"
#include "engine/ObjectModule.h"
#include "engine/PObject.h"
#include "support/EngineHarness.h"

using namespace Lumarex;
using testing_support::EngineHarness;

namespace {

// The main game's stand-in: notes the engine time of every event it gets.
class Receiver : public PObject {
public:
    // Both are kept by reference, so they must outlive the receiver.
    Receiver(EngineHarness& engine, IdleKickTimer& timer) : engine_(engine), timer_(timer) {}
    int OnEvent(GameEvent* e) override {
        if (e->code == kIdleKickEvent) {
            // The timer does not see the event arrive by itself; without this call it would still
            // count the kick as pending.
            timer_.Fired();
            kicks.push_back(engine_.Now());
            return 1;
        }
        return PObject::OnEvent(e);
    }
    std::vector<uint32_t> kicks;

private:
    EngineHarness& engine_;
    IdleKickTimer& timer_;
};

// A zeroed reply with just the limit filled in, low byte first. A limit of -1 goes through the
// cast as 0xFFFFFFFF and reads back as -1.
std::vector<uint8_t> EnterTableReply(int32_t limit) {
    std::vector<uint8_t> reply(120, 0);
    WriteU32Le(reply.data() + IdleKickTimer::kLimitOffset, uint32_t(limit));
    return reply;
}

struct Fixture {
    Fixture() {
        game = new Receiver(engine, timer);
        engine.Objects().AddObject(game, nullptr);
    }
    // Runs the engine to `ms` in 100 ms frames (each a module tick), which
    // keeps minutes of table time short.
    void RunTo(int64_t ms) {
        // Stops at the last whole step that does not pass `ms`. The 64-bit sum keeps the
        // comparison from wrapping.
        while (int64_t(engine.Now()) + 100 <= ms) {
            engine.RunAt(engine.Now() + 100);
        }
    }
    EngineHarness engine;
    IdleKickTimer timer;
    Receiver* game = nullptr;
};

}  // namespace

TEST(IdleKickTimer, LimitComesFromTheEnterTableReplyInIdleKickRoomsOnly) {
    IdleKickTimer timer;
    EXPECT_EQ(timer.Limit(), -1);
    const std::vector<uint8_t> reply = EnterTableReply(30);
    timer.LoadLimit(false, reply.data(), reply.size());
    EXPECT_EQ(timer.Limit(), -1);
    timer.LoadLimit(true, reply.data(), reply.size());
    EXPECT_EQ(timer.Limit(), 30);
    // A reply too short to hold the word gives no limit rather than a read
    // past its end.
    timer.LoadLimit(true, reply.data(), IdleKickTimer::kLimitOffset + 3);
    // The 30 loaded before must not survive a bad reply; three bytes are one short of the word.
    EXPECT_EQ(timer.Limit(), -1);
    timer.LoadLimit(true, nullptr, 0);
    EXPECT_EQ(timer.Limit(), -1);
}

TEST(IdleKickTimer, ShowingTheStartButtonAgainRestartsTheFullPeriod) {
    Fixture f;
    const std::vector<uint8_t> reply = EnterTableReply(30);
    f.timer.LoadLimit(true, reply.data(), reply.size());
    f.engine.RunAt(1000);
    f.timer.Start(f.engine.Objects(), true, f.game->GetId());
    EXPECT_NE(f.timer.Pending(), 0u);
    f.RunTo(21000);
    // The first Start at 1000 was due at 31000. This one has to replace it, moving the kick to
    // 51000.
    f.timer.Start(f.engine.Objects(), true, f.game->GetId());  // shown again 20 s later
    f.RunTo(50000);
    EXPECT_TRUE(f.game->kicks.empty()) << "not 30 s after the first showing";
    f.RunTo(51500);
    ASSERT_EQ(f.game->kicks.size(), 1u);
    EXPECT_GE(f.game->kicks[0], 51000u);
    // The 300 ms of slack allow for the 100 ms frames in which the engine is run.
    EXPECT_LE(f.game->kicks[0], 51300u);
    EXPECT_EQ(f.timer.Pending(), 0u);
    // Well past 81000, where a repeating timer would have kicked a second time.
    f.RunTo(120000);
    EXPECT_EQ(f.game->kicks.size(), 1u) << "the kick is not re-armed";
}

TEST(IdleKickTimer, StopAndRoomsWithoutAKickSendNothing) {
    struct {
        bool room;
        int32_t limit;
        bool stop;
    } cases[] = {{true, 30, true}, {false, 30, false}, {true, 0, false}, {true, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.room << " " << c.limit << " " << c.stop);
        Fixture f;
        const std::vector<uint8_t> reply = EnterTableReply(c.limit);
        // The limit is loaded as for a kick room in every row, so the row with `room` false tests
        // the check made by Start itself.
        f.timer.LoadLimit(true, reply.data(), reply.size());
        f.engine.RunAt(1000);
        f.timer.Start(f.engine.Objects(), c.room, f.game->GetId());
        // Only the row that is stopped later gets armed at all, so `stop` also serves as the
        // expected answer.
        EXPECT_EQ(f.timer.Pending() != 0, c.stop);
        f.RunTo(5000);
        if (c.stop) {
            f.timer.Stop(f.engine.Objects());
            EXPECT_EQ(f.timer.Pending(), 0u);
        }
        // Far beyond 31000, when the stopped kick would have been due.
        f.RunTo(100000);
        EXPECT_TRUE(f.game->kicks.empty());
    }
}
