// A queue that delivers events one at a time, each only after the receiver
// of the last one asked for the next (Next). Every delivered event must be
// answered by exactly one Next from its receiver.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/LumarexGui.h"

namespace Lumarex {

class CLumarexPipeline : public CLumarexGui {
public:
    // What the pipeline posts itself to hand the event in flight over.
    enum : uint32_t { kDeliver = 80000001 };

    CLumarexPipeline() = default;
    // Frees the data of the events never delivered.
    ~CLumarexPipeline() override;

    int OnEvent(GameEvent* event) override;

    // The event {target, code, a copy of `length` bytes of data (none for
    // 0), length}: delivered on the next tick when the pipeline is idle,
    // else queued. Answers whether it was queued. The receiver owns the
    // copy (new[] of bytes).
    virtual int Push(uint32_t target, uint32_t code, const void* data, uint32_t length);
    // The receiver is done: the next queued event goes out. Answers 1 when
    // one did.
    virtual int Next();
    // The next Push queues.
    virtual void SetBusy() { busy_ = true; }

    bool IsBusy() const { return busy_; }
    size_t QueuedCount() const { return queue_.size(); }

private:
    static void FreeData(GameEvent& event);
    // Hands the event over on the next tick, through the pipeline itself.
    void Send(const GameEvent& event);

    std::deque<GameEvent> queue_;
    bool busy_ = false;
    std::deque<GameEvent> outgoing_;  // sent, not yet handed to their receivers
};

}  // namespace Lumarex
