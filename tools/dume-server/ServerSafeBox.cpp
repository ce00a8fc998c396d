/*
 * Keeps a safe box for each user and moves silver between it and what the user's chair carries at
 * a table. OnRequest checks the body's length and user, finds the box and passes both to the
 * query, the password check or the transfer. With a password set, a take must follow a password
 * check: the check hands out a server value, and the take brings the number worked out from that
 * value and the password. Balances and counters change only after a transfer has passed its
 * checks.
 */
#include "tools/dume-server/ServerSafeBox.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "comm/LittleEndian.h"
#include "tools/dume-server/ClientLink.h"
#include "tools/dume-server/ServerTable.h"

namespace {

constexpr size_t kQuerySize = 76;
constexpr size_t kTransferSize = 112;
constexpr size_t kQueryAnswerSize = 32;
constexpr size_t kCheckAnswerSize = 20;
constexpr int32_t kDirectionSave = 1;
constexpr int32_t kDirectionTake = 2;
// The kinds given to ChangeCarriedSilver run opposite to the request's direction words (there 1 is
// save), so the two pairs must not be swapped.
constexpr int32_t kKindTake = 1;
constexpr int32_t kKindSave = 2;
// The server values of the password check: six to eight digits.
constexpr int32_t kLowestServerValue = 100000;
constexpr int32_t kHighestServerValue = 99999999;

// Holds at the limit instead of wrapping: 3000000000 becomes 2147483647, not a negative amount.
int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Two 64-bit values, each with its low word first.
std::vector<uint8_t> Words64(int64_t first, int64_t second) {
    std::vector<uint8_t> bytes(16);
    WriteU32Le(bytes.data(), static_cast<uint32_t>(uint64_t(first)));
    WriteU32Le(bytes.data() + 4, static_cast<uint32_t>(uint64_t(first) >> 32));
    WriteU32Le(bytes.data() + 8, static_cast<uint32_t>(uint64_t(second)));
    WriteU32Le(bytes.data() + 12, static_cast<uint32_t>(uint64_t(second) >> 32));
    return bytes;
}

// Day and month numbers of the server's local calendar.
void Today(int64_t& day, int64_t& month) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_yday goes up to 365, so a factor of 400 keeps days of different years apart. The numbers
    // are only compared for equality; gaps between years do no harm.
    day = int64_t(local.tm_year) * 400 + local.tm_yday;
    month = int64_t(local.tm_year) * 12 + local.tm_mon;
}

}  // namespace

// Adds the password's digits in groups of four, a shorter rest last, then the server value's low
// four digits and what stands above them. "12345678" with 123456 gives 1234 + 5678 + 3456 + 12 =
// 10380. The client must reach the same number, so grouping and wrapping cannot change on one side
// alone.
int32_t ExpectedPasswordNumber(const std::string& password, int32_t serverValue) {
    uint32_t sum = 0;  // wraps as the client's 32-bit sum does
    size_t at = 0;
    while (at < password.size()) {
        const size_t left = password.size() - at;
        const size_t take = left >= 5 ? 4 : left;
        uint32_t group = 0;
        for (size_t i = 0; i < take; ++i) {
            group = group * 10 + uint32_t(password[at + i] - '0');
        }
        sum += group;
        at += take;
    }
    sum += uint32_t(serverValue % 10000) + uint32_t(serverValue / 10000);
    return static_cast<int32_t>(sum);
}

// Server values are seeded from random_device, not from a setting, so a test cannot count on fixed
// ones.
ServerSafeBox::ServerSafeBox(const SafeBoxSettings& settings, TableOutput& output)
    : settings_(settings), output_(output), random_(std::random_device{}()) {}

int64_t ServerSafeBox::Balance(int32_t userId) {
    return BoxOf(userId).balance;
}

// The first use opens the box with the opening balance. Balance comes through here too, so merely
// asking about a new user creates one.
ServerSafeBox::Box& ServerSafeBox::BoxOf(int32_t userId) {
    auto found = boxes_.find(userId);
    if (found == boxes_.end()) {
        found = boxes_.emplace(userId, Box{}).first;
        found->second.balance = settings_.openingBalance;
    }
    return found->second;
}

void ServerSafeBox::OnRequest(RequestContext& context, uint32_t now) {
    const std::vector<uint8_t>& body = context.request.data;
    const uint32_t id = context.request.head.id;
    // Any id other than the query and the check is measured, and later handled, as a transfer.
    const size_t size =
        id == kReqQueryDeposit || id == kReqPasswordCheck ? kQuerySize : kTransferSize;
    if (body.size() != size) {
        return output_.Refuse(context, "bad length");
    }
    // The box is chosen by the connection's user; the body's id must agree with it. A link with
    // user id 0 gets no box.
    if (context.link.userId == 0 || WordAt(body, 0) != context.link.userId) {
        return output_.Refuse(context, "not the connection's user");
    }
    Box& box = BoxOf(context.link.userId);
    switch (id) {
        case kReqQueryDeposit:
            return OnQuery(context, box);
        case kReqPasswordCheck:
            return OnPasswordCheck(context, box);
        default:
            return OnTransfer(context, box, now);
    }
}

void ServerSafeBox::OnQuery(RequestContext& context, Box& box) {
    // user, balance (a 32-bit word: a larger balance shows as the largest),
    // 1 when a protection password is set.
    std::vector<uint8_t> answer(kQueryAnswerSize, 0);
    PutWord(answer, 0, context.link.userId);
    PutWord(answer, 4, Clamp32(box.balance));
    PutWord(answer, 8, settings_.password.empty() ? 0 : 1);
    output_.Answer(context, kCodeOk, answer);
}

// A lock is lifted lazily, by the first call after kLockMs, and the misses start again from 0. The
// unsigned subtraction stays right when the clock wraps: locked at 4294967000 and asked at 704,
// 1000 ms have passed.
bool ServerSafeBox::Locked(Box& box, uint32_t now) {
    if (box.locked && now - box.lockedAt >= kLockMs) {
        box.locked = false;
        box.misses = 0;
    }
    return box.locked;
}

void ServerSafeBox::OnPasswordCheck(RequestContext& context, Box& box) {
    if (settings_.password.empty()) {
        return output_.Answer(context, kCodeNoPassword);
    }
    // A user without a table may still ask; the closed-room test needs a table.
    const ServerTable* table = context.link.table;
    if (table != nullptr && RoomClosed(table->RoomId())) {
        return output_.Answer(context, kCodeSafeBoxClosed);
    }
    // A new check replaces the value of the one before.
    box.serverValue =
        std::uniform_int_distribution<int32_t>(kLowestServerValue, kHighestServerValue)(random_);
    box.challengeOpen = true;
    std::vector<uint8_t> answer(kCheckAnswerSize, 0);
    PutWord(answer, 0, context.link.userId);
    PutWord(answer, 4, box.serverValue);
    output_.Answer(context, kCodeOk, answer);
}

bool ServerSafeBox::RoomClosed(int32_t roomId) const {
    return std::find(settings_.closedRooms.begin(), settings_.closedRooms.end(), roomId) !=
           settings_.closedRooms.end();
}

// Must run before the limits are compared, or yesterday's takes would count against today. No
// timer resets the counters.
void ServerSafeBox::StartPeriods(Box& box) {
    int64_t day = 0;
    int64_t month = 0;
    Today(day, month);
    if (day != box.day) {
        box.day = day;
        box.takenToday = 0;
    }
    if (month != box.month) {
        box.month = month;
        box.takenThisMonth = 0;
    }
}

// Saves and takes share the checks of seat, direction, room, hand and amount. A save then finishes
// inside its own branch; what follows it is for takes alone. The order decides which reply a
// client sees when several checks would fail.
void ServerSafeBox::OnTransfer(RequestContext& context, Box& box, uint32_t now) {
    const std::vector<uint8_t>& body = context.request.data;
    const uint32_t id = context.request.head.id;
    const bool take = id == kReqTakeDeposit;
    ClientLink& link = context.link;
    ServerTable* table = link.table;
    if (table == nullptr || link.looker) {
        return output_.Refuse(context, "not seated at a table");
    }
    if (WordAt(body, 8) != table->RoomId() || WordAt(body, 12) != table->TableNo() ||
        WordAt(body, 16) != link.chair) {
        return output_.Refuse(context, "the body names another seat");
    }
    if (WordAt(body, 84) != (take ? kDirectionTake : kDirectionSave)) {
        return output_.Refuse(context, "wrong direction", kCodeBadArgument);
    }
    // A take uses up the password check it answers, right or wrong.
    const bool challengeOpen = box.challengeOpen;
    // Cleared ahead of the refusals below, so a take turned away for a running hand also needs a
    // new check. The local copy remembers whether one was open.
    if (take) {
        box.challengeOpen = false;
    }
    if (RoomClosed(table->RoomId())) {
        return output_.Answer(context, kCodeSafeBoxClosed);
    }
    if (table->HandRunning()) {
        return output_.Answer(context, kCodeHandRunning);
    }
    if (table->ChairStarted(link.chair)) {
        return output_.Answer(context, kCodeChairStarted);
    }
    const int32_t amount = WordAt(body, 20);
    if (amount <= 0) {
        return output_.Refuse(context, "amount not positive", kCodeBadArgument);
    }
    // 64 bits, so that adding an amount further down cannot overflow.
    const int64_t carried = table->CarriedSilver(link.chair);
    const int32_t roomMin = table->MinimumSilver();
    const int32_t roomMax = table->MaximumSilver();
    if (!take) {
        if (amount > carried) {
            return output_.Answer(context, kCodeNotEnoughSilver);
        }
        // With 3000 in gifts and 5000 carried, saving 2000 passes and saving 2001 is refused. A
        // setting of 0 turns the rule off.
        if (settings_.giftSilver > 0 && carried - amount < settings_.giftSilver) {
            return output_.Answer(context, kCodeGiftKept,
                                  Words({Clamp32(carried), settings_.giftSilver}));
        }
        if (roomMin > 0 && carried - amount < roomMin) {
            return output_.Answer(context, kCodeBelowRoomMinimum, Words({roomMin}));
        }
        box.balance += amount;
        table->ChangeCarriedSilver(link.chair, Clamp32(carried - amount), kKindSave, amount);
        output_.Event("safe box user %d saved %d", link.userId, amount);
        return output_.Answer(context, kCodeOk);
    }
    if (!settings_.password.empty()) {
        // Tested before the number, so during a lock even the right number is refused and no miss
        // is added.
        if (Locked(box, now)) {
            return output_.Answer(context, kCodePasswordLocked);
        }
        const int32_t number = WordAt(body, 24);
        // A take with no open check counts as a miss too, whatever number it brings.
        if (!challengeOpen ||
            number != ExpectedPasswordNumber(settings_.password, box.serverValue)) {
            if (++box.misses >= kMissesBeforeLock) {
                box.locked = true;
                box.lockedAt = now;
            }
            output_.Event("safe box user %d: wrong password number", link.userId);
            return output_.Answer(context, kCodeBadArgument);
        }
        box.misses = 0;
    }
    if (amount > box.balance) {
        return output_.Answer(context, kCodeNotEnoughSilver);
    }
    // The carried silver is a 32-bit word on every client.
    const int64_t ceiling = roomMax > 0 ? roomMax : INT32_MAX;
    // Without a room maximum the limit is the 32-bit word: 2147483000 carried plus 1000 is
    // refused.
    if (carried + amount > ceiling) {
        return output_.Answer(context, kCodeAboveRoomMaximum, Words({Clamp32(ceiling)}));
    }
    StartPeriods(box);
    // The limit itself may be reached: with 10000 a day and 8000 taken, 2000 passes and 2001 does
    // not.
    if (settings_.dailyTakeLimit > 0 && box.takenToday + amount > settings_.dailyTakeLimit) {
        return output_.Answer(context, kCodeDailyLimit,
                              Words({Clamp32(box.takenToday), Clamp32(settings_.dailyTakeLimit)}));
    }
    if (settings_.monthlyTakeLimit > 0 &&
        box.takenThisMonth + amount > settings_.monthlyTakeLimit) {
        // The month's figures go out as 64-bit values, the day's as clamped 32-bit words.
        return output_.Answer(context, kCodeMonthlyLimit,
                              Words64(box.takenThisMonth, settings_.monthlyTakeLimit));
    }
    // Nothing below can refuse, so balance, counters and carried silver change together. Saving
    // silver back does not lower the counters.
    box.balance -= amount;
    box.takenToday += amount;
    box.takenThisMonth += amount;
    table->ChangeCarriedSilver(link.chair, Clamp32(carried + amount), kKindTake, amount);
    output_.Event("safe box user %d took %d", link.userId, amount);
    output_.Answer(context, kCodeOk);
}
