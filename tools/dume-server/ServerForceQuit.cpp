// The force-quit request of a player in the running hand: the others see
// the exit request box with the reason and answer it; every answer is told
// to the whole table. Bots agree unless the room forbids quitting mid-game
// (option word A bit 14). When every other player agreed, the asking
// player is let go: the room plays the chair for the rest of the hand, and
// the player's table check and leave request are answered as for a table
// that does not play, so the client closes. One refusal ends the request.
#include <cstring>
#include <string>

#include "tools/dume-server/ClientLink.h"
#include "tools/dume-server/ServerTable.h"

namespace {

constexpr size_t kAskSize = 84;
constexpr size_t kAskReasonAt = 16;     // in the request
constexpr size_t kNoticeReasonAt = 20;  // in the notification
constexpr size_t kAnswerSize = 40;
constexpr int32_t kNoQuittingBit = 1 << 14;

// The reason up to its zero, cut so that no two-byte character is halved
// and one zero byte stays in the field.
size_t ReasonLength(const uint8_t* reason, size_t field) {
    size_t length = 0;
    while (length < field && reason[length] != 0) {
        const size_t step = reason[length] >= 0x81 ? 2 : 1;
        if (length + step > field - 1) {
            break;
        }
        length += step;
    }
    return length;
}

}  // namespace

void ServerTable::OnAskForceQuit(RequestContext& context, uint32_t now) {
    const std::vector<uint8_t>& body = context.request.data;
    if (body.size() != kAskSize) {
        return output_.Refuse(context, "bad length");
    }
    if (context.link.looker) {
        return output_.Refuse(context, "a looker does not ask to quit");
    }
    if (!HeadIsSeat(context, ReadRequestHead(body))) {
        return;
    }
    if (!HandRunning()) {
        return output_.Refuse(context, "no hand is running");
    }
    const int32_t chair = context.link.chair;
    if (forceQuit_.chair >= 0) {
        output_.Event("force quit of chair %d ignored: chair %d asked first", chair,
                      forceQuit_.chair);
        return;
    }
    forceQuit_ = ForceQuit{chair, {}};
    std::vector<uint8_t> notice(body.begin(), body.begin() + kAskReasonAt);
    notice.resize(kAskSize, 0);
    std::memcpy(notice.data() + kNoticeReasonAt, body.data() + kAskReasonAt,
                ReasonLength(body.data() + kAskReasonAt, kAskSize - kNoticeReasonAt));
    // The reason in the log, its control bytes shown as '?' so it cannot
    // forge a line.
    std::string logged(reinterpret_cast<const char*>(notice.data() + kNoticeReasonAt));
    for (char& byte : logged) {
        if (static_cast<unsigned char>(byte) < 0x20) {
            byte = '?';
        }
    }
    output_.Event("force quit asked by user %d chair %d: %s", context.link.userId, chair,
                  logged.c_str());
    for (int32_t c = 0; c < int32_t(seats_.size()); ++c) {
        if (c != chair && seats_[c].link != nullptr) {
            output_.Send(*seats_[c].link, kNtfLeaveRequest, notice);
        }
    }
    const bool agree = (settings_.optionWordA & kNoQuittingBit) == 0;
    for (int32_t c = 0; c < int32_t(seats_.size()) && forceQuit_.chair == chair; ++c) {
        if (c != chair && (seats_[c].bot || seats_[c].offline)) {
            TakeLeaveAnswer(c, agree, now);
        }
    }
}

void ServerTable::OnAnswerLeave(RequestContext& context, uint32_t now) {
    const std::vector<uint8_t>& body = context.request.data;
    if (body.size() != kAnswerSize) {
        return output_.Refuse(context, "bad length");
    }
    if (context.link.looker) {
        return output_.Refuse(context, "a looker does not answer");
    }
    if (!HeadIsSeat(context, ReadRequestHead(body))) {
        return;
    }
    const int32_t requester = WordAt(body, 16);
    if (forceQuit_.chair < 0 || seats_[size_t(forceQuit_.chair)].userId != requester) {
        output_.Event("answer of user %d to no running request", context.link.userId);
        return;
    }
    TakeLeaveAnswer(context.link.chair, WordAt(body, 20) != 0, now);
}

void ServerTable::TakeLeaveAnswer(int32_t chair, bool agree, uint32_t /*now*/) {
    const int32_t asker = forceQuit_.chair;
    if (asker < 0 || chair == asker || forceQuit_.agreed[size_t(chair)]) {
        return;
    }
    const Seat& seat = seats_[size_t(chair)];
    Broadcast(kNtfLeaveAnswer, Words({seat.userId, settings_.roomId, settings_.tableNo, chair,
                                      seats_[size_t(asker)].userId, agree ? 1 : 0, 0, 0, 0, 0}));
    output_.Event("user %d %s the force quit of chair %d", seat.userId,
                  agree ? "agrees to" : "refuses", asker);
    if (!agree) {
        forceQuit_ = ForceQuit{};
        return;
    }
    forceQuit_.agreed[size_t(chair)] = true;
    for (int32_t c = 0; c < int32_t(seats_.size()); ++c) {
        if (c != asker && Occupied(seats_[size_t(c)]) && !forceQuit_.agreed[size_t(c)]) {
            return;  // someone has still to answer
        }
    }
    forceQuit_ = ForceQuit{};
    if (ClientLink* link = seats_[size_t(asker)].link) {
        // Its hand requests name a seat it no longer holds.
        link->chair = -1;
        released_.push_back(link);
    }
    output_.Event("force quit of chair %d agreed", asker);
    HandChairToRoom(asker);
}

bool ServerTable::IsReleased(const ClientLink& link) const {
    for (const ClientLink* released : released_) {
        if (released == &link) {
            return true;
        }
    }
    return false;
}

bool ServerTable::Unrelease(ClientLink& link) {
    for (auto it = released_.begin(); it != released_.end(); ++it) {
        if (*it == &link) {
            released_.erase(it);
            link.table = nullptr;
            link.chair = -1;
            return true;
        }
    }
    return false;
}
