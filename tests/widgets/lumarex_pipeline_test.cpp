/*
 * Checks a queue that lets one event out at a time and holds the rest until the receiver asks for
 * more. A push that finds the pipeline free returns 0 and its event goes out on the next tick; a
 * push while it is busy returns 1 and waits for Next. The fixture's owner object is the receiver,
 * so the order of texts is the order of delivery.
 */
#include "widgets/LumarexPipeline.h"

#include <gtest/gtest.h>

#include <string>

#include "widgets/WidgetFixtures.h"

namespace {

using namespace Lumarex;
using namespace widget_fixtures;

constexpr uint32_t kResult = 80000801;

class PipelineTest : public WidgetTest {
protected:
    PipelineTest() {
        owner->doubles = 0;
        // The receiver owns each delivered block; it keeps its text.
        owner->onEvent = [this](const GameEvent& event) {
            // The block has no terminator, so its length comes from param. A null block becomes an
            // empty entry, and delete[] on null does nothing.
            const auto* bytes = reinterpret_cast<const char*>(event.data);
            texts.push_back(bytes ? std::string(bytes, event.param) : std::string());
            delete[] reinterpret_cast<const uint8_t*>(event.data);
        };
    }
    int Push(CLumarexPipeline& pipe, uint32_t target, const std::string& text) {
        return pipe.Push(target, kResult, text.data(), uint32_t(text.size()));
    }
    std::vector<std::string> texts;
};

TEST_F(PipelineTest, TheSecondEventGoesOutOnlyAfterNext) {
    auto* pipe = Add<CLumarexPipeline>();
    EXPECT_EQ(Push(*pipe, owner->GetId(), "first"), 0);
    EXPECT_EQ(Push(*pipe, owner->GetId(), "second"), 1);
    EXPECT_TRUE(texts.empty());  // delivered on the next tick
    Deliver();
    RunFor(200);
    EXPECT_EQ(texts, (std::vector<std::string>{"first"}));
    EXPECT_EQ(pipe->Next(), 1);
    Deliver();
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(pipe->Next(), 0);
    EXPECT_FALSE(pipe->IsBusy());
    pipe->Push(owner->GetId(), kResult, nullptr, 0);  // no data, no block
    Deliver();
    EXPECT_EQ(texts.back(), "");
}

TEST_F(PipelineTest, SetBusyQueuesTheNextPush) {
    auto* pipe = Add<CLumarexPipeline>();
    pipe->SetBusy();
    EXPECT_EQ(Push(*pipe, owner->GetId(), "held"), 1);
    Deliver();
    EXPECT_TRUE(texts.empty());
    pipe->Next();
    Deliver();
    EXPECT_EQ(texts, (std::vector<std::string>{"held"}));
}

TEST_F(PipelineTest, AnEventNobodyCanReceiveDoesNotStallTheQueue) {
    auto* pipe = Add<CLumarexPipeline>();
    auto* gone = Add<Recorder>();
    const uint32_t goneId = gone->GetId();
    Push(*pipe, goneId, "lost");
    Push(*pipe, 0, "nowhere");
    Push(*pipe, owner->GetId(), "kept");
    // The object goes away after its event was pushed but before delivery. The pipeline has to
    // pass over it, and over target 0, without a call to Next from the test.
    engine.Objects().DeleteObject(goneId);
    RunFor(100);
    EXPECT_EQ(texts, (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(pipe->IsBusy());  // until the receiver answers
}

TEST_F(PipelineTest, QueuedBlocksAreFreedWithThePipeline) {
    auto* pipe = Add<CLumarexPipeline>();
    Push(*pipe, owner->GetId(), "one");
    Push(*pipe, owner->GetId(), "two");
    Push(*pipe, owner->GetId(), "three");
    // The first event is already on its way and not counted, so three pushes leave two queued.
    EXPECT_EQ(pipe->QueuedCount(), 2u);
    engine.Objects().DeleteObject(pipe->GetId());  // the leak checker sees the rest
    Deliver();
    EXPECT_TRUE(texts.empty());
}

}  // namespace
