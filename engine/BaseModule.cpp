/*
 * Gates a module's Update by its tick interval and carries messages from the core's shared list to
 * the module's OnMessage. DistributeMessages moves the entries addressed to this module into its
 * ring, and DrainMessages then delivers them oldest first. The ring keeps one slot free, so equal
 * read and write positions mean empty.
 */
#include "engine/BaseModule.h"

#include "engine/GameCore.h"

namespace Lumarex {

BaseModule::BaseModule() : ring_(16) {}

int BaseModule::Tick(uint32_t now) {
    if (!(flags_ & kModuleTicking)) {
        return 0;
    }
    // The unsigned difference survives the clock wrapping past 32 bits. The comparison is strict:
    // with an interval of 10 and a last tick at 100, Update runs at 111, not 110.
    if (now - lastTick_ > tickInterval_) {
        lastTick_ = now;
        Update();
    }
    return 1;
}

BaseModule* BaseModule::FindModule(uint32_t id) {
    return core_ ? core_->FindModule(id) : nullptr;
}

bool BaseModule::SendMessage(uint32_t target, uint32_t type, uintptr_t data, uint32_t param) {
    return core_ && core_->SendMessage(target, type, data, param);
}

void BaseModule::PostMessage(uint32_t target, uint32_t type, uintptr_t data, uint32_t param) {
    if (core_) {
        core_->PostMessage(target, type, data, param);
    }
}

bool BaseModule::HasMessages() {
    return stored_ != 0 || (core_ != nullptr && core_->HasQueuedFor(uint32_t(GetId())));
}

void BaseModule::NoteWork() {
    if (core_ != nullptr) {
        core_->NoteWork();
    }
}

void BaseModule::Store(const CoreMessage& message) {
    const uint32_t capacity = uint32_t(ring_.size());
    // Growing one entry early keeps a full ring from looking empty: with 16 slots, the sixteenth
    // waiting message doubles it to 32.
    if (stored_ >= capacity - 1) {
        // Double the ring, keeping the waiting entries in their order.
        std::vector<CoreMessage> larger(capacity * 2);
        for (uint32_t i = 0; i < stored_; ++i) {
            larger[i] = ring_[(read_ + i) % capacity];
        }
        ring_.swap(larger);
        read_ = 0;
        write_ = stored_;
    }
    ring_[write_] = message;
    ++stored_;
    write_ = (write_ + 1) % uint32_t(ring_.size());
}

uint32_t BaseModule::DistributeMessages(std::list<CoreMessage>& list) {
    if (stored_ > GetQueueLimit()) {
        if (BaseModule* sink = FindModule(LUMAREX_MODULE_ERROR)) {
            sink->OnMessage(LUMAREX_MSG_QUEUE_OVERFLOW, uint32_t(GetId()), 0);
        }
        // The waiting messages are dropped undelivered; their data is not freed.
        read_ = write_ = stored_ = 0;
    }
    const uint32_t id = uint32_t(GetId());
    uint32_t moved = 0;
    for (auto it = list.begin(); it != list.end();) {
        if (it->target == id) {
            Store(*it);
            it = list.erase(it);
            ++moved;
        } else {
            ++it;
        }
    }
    return moved;
}

void BaseModule::DrainMessages() {
    while (write_ != read_) {
        // Copied out and released before the call, because OnMessage may store more messages and
        // so replace the ring; those are delivered by this same loop.
        const CoreMessage m = ring_[read_];
        --stored_;
        read_ = (read_ + 1) % uint32_t(ring_.size());
        OnMessage(m.type, m.data, m.param);
    }
    read_ = write_ = stored_ = 0;
}

}  // namespace Lumarex
