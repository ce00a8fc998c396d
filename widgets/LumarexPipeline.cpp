/*
 * Lets one event at a time through, with busy_ marking that one is on its way or still being
 * handled. Push sends at once when idle and queues otherwise; Next frees the way and sends the
 * oldest queued event. Sending means a kDeliver post to itself, so the receiver is called from
 * OnEvent and not from inside Push or Next.
 */
#include "widgets/LumarexPipeline.h"

#include <cstring>

namespace Lumarex {

CLumarexPipeline::~CLumarexPipeline() {
    for (GameEvent& event : queue_) {
        FreeData(event);
    }
    for (GameEvent& event : outgoing_) {
        FreeData(event);
    }
}

void CLumarexPipeline::FreeData(GameEvent& event) {
    delete[] reinterpret_cast<uint8_t*>(event.data);
    event.data = 0;
}

int CLumarexPipeline::Push(uint32_t target, uint32_t code, const void* data, uint32_t length) {
    uint8_t* copy = nullptr;
    if (length > 0 && data != nullptr) {
        // Delivery comes after Push has returned, when the caller's buffer may be gone.
        copy = new uint8_t[length];
        std::memcpy(copy, data, length);
    }
    const GameEvent event =
        MakeGameEvent(target, code, reinterpret_cast<uintptr_t>(copy), copy ? length : 0);
    if (busy_) {
        queue_.push_back(event);
        return 1;
    }
    busy_ = true;
    Send(event);
    return 0;
}

int CLumarexPipeline::Next() {
    busy_ = false;
    if (queue_.empty()) {
        return 0;
    }
    busy_ = true;
    const GameEvent event = queue_.front();
    queue_.pop_front();
    Send(event);
    return 1;
}

void CLumarexPipeline::Send(const GameEvent& event) {
    outgoing_.push_back(event);
    PostEvent(MakeGameEvent(GetId(), kDeliver));
}

int CLumarexPipeline::OnEvent(GameEvent* event) {
    if (event == nullptr || event->code != kDeliver) {
        return CLumarexGui::OnEvent(event);
    }
    if (outgoing_.empty()) {
        return 1;
    }
    // Taken off before the receiver runs, since its handler may call Next, which appends to
    // outgoing_.
    GameEvent delivered = outgoing_.front();
    outgoing_.pop_front();
    // An event nobody can receive would never be answered by a Next and
    // would stall the queue: its data is freed and the next one goes out.
    if (delivered.target == 0 || delivered.code == 0 || GetObject(delivered.target) == nullptr) {
        FreeData(delivered);
        Next();
        return 1;
    }
    SendEvent(&delivered);
    return 1;
}

}  // namespace Lumarex
