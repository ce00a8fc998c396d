/*
 * Runs one table of three chairs: it seats players, lookers and bots, passes checked client
 * requests to the room as moves, and sends the connections what the room reports. A move comes in
 * through OnRequest, goes to room_ and ends in Flush, which sends the room's notifications, lets
 * the room step on and closes a hand that is over. Tick covers what no request sets off:
 * time-outs, paused bot moves, bots for empty chairs and the next deal. A seat and its link point
 * at each other, so seating and freeing have to change both sides.
 */
#include "tools/dume-server/ServerTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "table/CardUnits.h"
#include "table/TableRequests.h"
#include "table/common/dume/GameTableInfo.h"
#include "tools/dume-server/ClientLink.h"

namespace {

// Chairs are numbered 0 to 2; the searches below return -1 when no chair fits.
constexpr int32_t kChairs = 3;
// Bots get user ids no lobby hands out.
constexpr int32_t kBotUserBase = 1900000000;
// The chair flag the room sets for a chair it plays; the table information
// shows it as the chair being away.
constexpr int32_t kChairFlagPlayedByRoom = 0x20;
// The chair flag of a player who switched automatic play on: the client
// still plays the chair itself, and its throws count as automatic.
constexpr int32_t kChairFlagAutoPlay = 0x10;
// The request sizes are whole bodies in bytes, head included, and are compared for equality. The
// 32 bytes of a start are also the size of a table data request and of a looker's request to see
// cards.
constexpr size_t kStartSize = 32;
constexpr size_t kLeaveSize = 96;
constexpr size_t kChoiceSize = 36;
constexpr size_t kBidSize = 40;
constexpr size_t kPassSize = sizeof(_tagPASS_REQUEST);
constexpr size_t kLookAnswerSize = 40;
// Counts only the bytes behind the message head, so the largest body taken is kGameMessageHeadSize
// + 256.
constexpr size_t kMaxGameMessagePayload = 256;
// Far more steps than a hand takes; a table that keeps stepping beyond it
// is stuck and waits for its next time-out instead.
constexpr int32_t kMaxStepsPerFlush = 2000;

}  // namespace

// Builds the room with three empty chairs, none of them played by the room. Each chair's wait for
// a bot is counted from now.
ServerTable::ServerTable(const TableSettings& settings, TableOutput& output, uint32_t now)
    : settings_(settings), output_(output), lastBotChatAt_(now) {
    DumeRoomSettings room;
    room.roomId = settings_.roomId;
    room.tableNo = settings_.tableNo;
    room.userFlags = settings_.optionWordA;
    room.injectedClock = false;  // the server plays by the wall clock
    room.recordFlags = 0;
    room.turnSeconds = settings_.turnSeconds;
    // Doubling gets the same time limit as a turn.
    room.doubleSeconds = settings_.turnSeconds;
    room_ = std::make_unique<DumeRoom>(room, settings_.seed);
    for (int32_t c = 0; c < kChairs; ++c) {
        room_->SetBot(c, false);
        seats_[c].emptySince = now;
    }
}

// A link can live longer than the table, so the back pointers of seated players and lookers are
// cleared here; one left set would point at freed memory.
ServerTable::~ServerTable() {
    for (Seat& seat : seats_) {
        if (seat.link != nullptr) {
            seat.link->table = nullptr;
        }
    }
    for (ClientLink* looker : lookers_) {
        looker->table = nullptr;
    }
}

bool ServerTable::HandRunning() const {
    return room_->HandRunning();
}

// Counts connections, not occupied chairs: a looker is enough, while bots and offline players do
// not count. Without a connection, Tick seats no bots and no new hand starts, except at a match
// table.
bool ServerTable::HasClients() const {
    return !lookers_.empty() ||
           std::any_of(seats_.begin(), seats_.end(), [](const Seat& s) { return s.link; });
}

std::string ServerTable::Situation() const {
    if (!HandRunning()) {
        return "between hands";
    }
    CGameTable& table = room_->Table();
    const int32_t status = table.Status();
    const char* phase = "play";
    // The status is a set of bits, tested in this order, and the first match names the phase. The
    // text stays "play" when of the four bits only the throwing bit is set, and becomes "hand"
    // when none is.
    if ((status & kStatusBlackDig) != 0) {
        phase = "black dig";
    } else if ((status & kStatusBidding) != 0) {
        phase = "bidding";
    } else if ((status & kStatusDoubling) != 0) {
        phase = "doubling";
    } else if ((status & kStatusThrowing) == 0) {
        phase = "hand";
    }
    char text[80];
    std::snprintf(text, sizeof text, "%s, turn of chair %d", phase, table.GetCurrentChair());
    return text;
}

// Searches the seats instead of reading link.chair, because a looker's link carries a chair number
// too: that of the chair it watches. For a looker the result is -1.
int32_t ServerTable::ChairOf(const ClientLink& link) const {
    for (int32_t c = 0; c < kChairs; ++c) {
        if (seats_[c].link == &link) {
            return c;
        }
    }
    return -1;
}

// The chair asked for when it is free, else the first free one; a bot's
// chair is given up to a player between hands.
int32_t ServerTable::PickChair(int32_t wanted) const {
    // An offline player has no link, but the chair and its cards are still held, so the offline
    // flag has to be tested as well. A bot's chair counts as free only in the second round and
    // only between hands.
    auto freeFor = [&](int32_t c, bool takeBot) {
        const Seat& seat = seats_[c];
        return !seat.link && !seat.offline && (!seat.bot || (takeBot && !HandRunning()));
    };
    // Two rounds, so that an empty chair goes before any bot's. With chair 1 wanted, a bot on it
    // and chair 2 empty, the first round returns 2 and the bot stays; had no chair been empty, the
    // second round would return 1.
    for (bool takeBot : {false, true}) {
        if (wanted >= 0 && wanted < kChairs && freeFor(wanted, takeBot)) {
            return wanted;
        }
        for (int32_t c = 0; c < kChairs; ++c) {
            if (freeFor(c, takeBot)) {
                return c;
            }
        }
    }
    return -1;
}

// Compares the head with what the link and the settings say. For a looker link.chair is the
// watched chair, so its requests must name that one. On a mismatch the refusal has already been
// sent, and the caller just returns.
bool ServerTable::HeadIsSeat(RequestContext& context, const RequestHead& head) {
    const ClientLink& link = context.link;
    if (head.userId != link.userId || head.roomId != settings_.roomId ||
        head.tableNo != settings_.tableNo || head.chairNo != link.chair) {
        output_.Refuse(context, "the head names another seat");
        return false;
    }
    return true;
}

// Reaches seated players and lookers; bots and offline players have no link and are passed over.
// The connection given as except is left out, which serves for a sender that has its own answer.
void ServerTable::Broadcast(uint32_t id, const std::vector<uint8_t>& data,
                            const ClientLink* except) {
    for (Seat& seat : seats_) {
        if (seat.link != nullptr && seat.link != except) {
            output_.Send(*seat.link, id, data);
        }
    }
    for (ClientLink* looker : lookers_) {
        if (looker != except) {
            output_.Send(*looker, id, data);
        }
    }
}

// A message for a chair out of range or without a connection is dropped silently, so callers need
// not ask whether a bot sits there.
void ServerTable::SendToChair(int32_t chair, uint32_t id, const std::vector<uint8_t>& data) {
    if (chair >= 0 && chair < kChairs && seats_[chair].link != nullptr) {
        output_.Send(*seats_[chair].link, id, data);
    }
}

// ------------------------------------------------------------------ seats

void ServerTable::Enter(RequestContext& context, const EnterGameRequest& enter, uint32_t now) {
    // There are three ways in: a looker joins without taking a chair, a user whose seat is offline
    // gets it back, and anyone else is given a free chair. The search for an old seat has to come
    // before PickChair, or a returning user would be given a second chair.
    ClientLink& link = context.link;
    const bool started[kChairs] = {seats_[0].started, seats_[1].started, seats_[2].started};
    if (enter.lookOn != 0) {
        link.table = this;
        link.userId = enter.userId;
        // A chair number out of range is not refused; the looker then watches chair 0.
        link.chair = enter.chairNo >= 0 && enter.chairNo < kChairs ? enter.chairNo : 0;
        link.looker = true;
        lookers_.push_back(&link);
        output_.Event("looker conn %d user %d table %d chair %d", link.Id(), link.userId,
                      settings_.tableNo, link.chair);
        // During a hand the looker gets the table's full state, asked for with a last argument of
        // 1 as OnTableData does for lookers. Between hands the short enter record with the started
        // marks is sent instead.
        if (HandRunning()) {
            std::vector<uint8_t> info(kGameTableInfoSize);
            room_->Table().FillTableInfo(info.data(), static_cast<int32_t>(info.size()), link.chair,
                                         1);
            output_.Answer(context, kCodeEnterLookOn, info);
        } else {
            output_.Answer(context, kCodeEnterIdle,
                           BuildEnterTableRecord(settings_.roomId, settings_.tableNo, link.chair,
                                                 true, 0, started));
        }
        return;
    }
    for (int32_t c = 0; c < kChairs; ++c) {
        Seat& seat = seats_[c];
        // The old seat is recognised by its user id. A bot's chair is passed over even if the ids
        // agree, since SeatMatchEntrant can seat a bot under an entrant's own id.
        if (seat.userId != enter.userId || seat.bot) {
            continue;
        }
        // The seat still has a live connection, so a second one for the same user is turned away
        // and the first keeps the chair.
        if (!seat.offline) {
            output_.Refuse(context, "the user is already seated", kCodeEnterFailed);
            return;
        }
        // Back mid-hand: the chair and its cards are still the user's.
        seat.link = &link;
        seat.offline = false;
        seat.turnCameAt = 0;  // counted on the new link from here
        link.table = this;
        link.userId = enter.userId;
        link.chair = c;
        // Undoes HandChairToRoom: the room stops playing the chair and the away flag goes. The
        // player's choice of automatic play was kept in the seat and is put back on the table.
        room_->SetBot(c, false);
        room_->Table().SetChairFlagBits(c, kChairFlagPlayedByRoom, false);
        room_->Table().SetChairFlagBits(c, kChairFlagAutoPlay, seat.autoPlay);
        output_.Event("rejoin conn %d user %d table %d chair %d", link.Id(), link.userId,
                      settings_.tableNo, c);
        output_.Answer(context, kCodeEnterPlaying, room_->TableInfoFor(c).bytes);
        Broadcast(kNtfGameMessage,
                  BuildGameMessage(settings_.roomId, enter.userId, kGameMsgCameBack, c), &link);
        return;
    }
    const int32_t chair = PickChair(enter.chairNo);
    if (chair < 0) {
        output_.Refuse(context, "no free chair", kCodeEnterFailed);
        return;
    }
    // The bot is freed before the newcomer is seated, so the connections hear it leave before they
    // hear who took its chair.
    if (seats_[chair].bot) {
        FreeChair(chair, false, now);
    }
    SeatPlayer(context, enter, chair);
}

void ServerTable::SeatPlayer(RequestContext& context, const EnterGameRequest& enter,
                             int32_t chair) {
    ClientLink& link = context.link;
    Seat& seat = seats_[chair];
    // Clears what the last occupant left, such as the started mark, the offline flag and automatic
    // play.
    seat = Seat{};
    seat.link = &link;
    seat.userId = enter.userId;
    PlayerBrief player;
    player.userId = enter.userId;
    player.userFlags = enter.userFlags;
    player.tableNo = settings_.tableNo;
    player.chairNo = chair;
    std::snprintf(player.userName, sizeof player.userName, "Player%d", enter.userId);
    player.silver = kSeatSilver;
    seat.brief = BuildUserBrief(player, enter.brief);
    link.table = this;
    link.userId = enter.userId;
    link.chair = chair;
    link.looker = false;
    room_->Player(chair)->userId = enter.userId;
    // The chair carries the silver its brief tells the table: the lobby's,
    // when the client sent its brief, else the stand-in seat's.
    room_->Player(chair)->deposit = std::max(0, WordAt(seat.brief, kBriefSilverOffset));
    room_->SetBot(chair, false);
    output_.Event("seat conn %d user %d table %d chair %d", link.Id(), link.userId,
                  settings_.tableNo, chair);
    // Counted after the seat was filled, so the newcomer is included: joining one bot gives 2.
    int32_t players = 0;
    bool started[kChairs] = {};
    for (int32_t c = 0; c < kChairs; ++c) {
        players += Occupied(seats_[c]) ? 1 : 0;
        started[c] = seats_[c].started;
    }
    // The newcomer's answer, which names its chair, goes out before the briefs of the others. The
    // notice to the table leaves the newcomer out.
    output_.Answer(
        context, kCodeEnterIdle,
        BuildEnterTableRecord(settings_.roomId, settings_.tableNo, chair, false, players, started));
    Broadcast(kNtfPlayerEntered, seat.brief, &link);
    // The newcomer learns who sits here already, bots included.
    for (int32_t c = 0; c < kChairs; ++c) {
        if (c != chair && Occupied(seats_[c])) {
            output_.Send(link, kNtfPlayerEntered, seats_[c].brief);
        }
    }
}

// A bot is marked as started as soon as it sits down, so a hand then waits only for the other
// chairs. Nothing is dealt here; Tick calls StartHandIfReady after filling the chairs.
void ServerTable::SeatBot(int32_t chair) {
    Seat& seat = seats_[chair];
    seat = Seat{};
    seat.bot = true;
    // Three ids are set aside for each table number, so bots at different tables do not share one.
    // Table 5, chair 2 gives 1900000000 + 15 + 2 = 1900000017.
    seat.userId = kBotUserBase + settings_.tableNo * kChairs + chair;
    PlayerBrief player;
    player.userId = seat.userId;
    player.tableNo = settings_.tableNo;
    player.chairNo = chair;
    player.gender = chair % 2;
    std::snprintf(player.userName, sizeof player.userName, "Bot%d", chair + 1);
    seat.brief = BuildUserBrief(player, {});
    room_->Player(chair)->userId = seat.userId;
    room_->SetBot(chair, true);
    output_.Event("bot table %d chair %d", settings_.tableNo, chair);
    Broadcast(kNtfPlayerEntered, seat.brief);
    MarkStarted(chair);
}

// Empties a chair for good, whether a player or a bot held it. To keep a chair for a user who may
// return, HandChairToRoom is used instead.
void ServerTable::FreeChair(int32_t chair, bool agreed, uint32_t now) {
    Seat& seat = seats_[chair];
    // Read before the seat is reset, because the log line and the leave notice below still need
    // it.
    const int32_t userId = seat.userId;
    if (seat.link != nullptr) {
        seat.link->table = nullptr;
        seat.link->chair = -1;
    }
    seat = Seat{};
    // The chair's wait for a bot starts here. A caller without the time passes 0, and Tick then
    // fills in its own.
    seat.emptySince = now;
    room_->SetBot(chair, false);
    output_.Event("leave user %d table %d chair %d", userId, settings_.tableNo, chair);
    // The seat no longer has a link at this point, so the one who leaves does not get this notice.
    Broadcast(kNtfPlayerLeft, BuildPlayerLeft(userId, chair, settings_.tableNo, agreed));
}

// Drops only the seat's side of the connection; the caller must already have cleared link.table.
// The user id stays in the seat, since Enter finds a returning user by it.
void ServerTable::HandChairToRoom(int32_t chair) {
    // The others' hand goes on: the room plays the chair until the user
    // comes back or the hand ends.
    Seat& seat = seats_[chair];
    seat.link = nullptr;
    seat.offline = true;
    room_->SetBot(chair, true);
    room_->Table().SetChairFlagBits(chair, kChairFlagPlayedByRoom, true);
    output_.Event("offline user %d table %d chair %d", seat.userId, settings_.tableNo, chair);
    Broadcast(kNtfPlayerOffline, Words({seat.userId}));
    // The turn may be at this chair already. Flush sends what is waiting and, when the bots have
    // no pause, lets the room play on at once.
    Flush();
}

void ServerTable::Disconnected(ClientLink& link, uint32_t now) {
    // A player the others let go no longer holds a chair here, so once Unrelease has dealt with
    // the link there is nothing to free.
    if (Unrelease(link)) {
        return;
    }
    auto looker = std::find(lookers_.begin(), lookers_.end(), &link);
    if (looker != lookers_.end()) {
        lookers_.erase(looker);
        link.table = nullptr;
        return;
    }
    const int32_t chair = ChairOf(link);
    if (chair < 0) {
        return;
    }
    // During a hand, or at a match table at any time, the chair is kept and the room plays it.
    // Otherwise it is freed for the next player.
    if (HandRunning() || settings_.matchTable) {
        link.table = nullptr;
        HandChairToRoom(chair);
    } else {
        FreeChair(chair, false, now);
    }
    // When the last connection has gone between hands, the bots leave too. They are not seated
    // again until someone connects, because Tick stops early at a table without clients.
    if (!HasClients() && !HandRunning() && !settings_.matchTable) {
        for (int32_t c = 0; c < kChairs; ++c) {
            if (seats_[c].bot) {
                FreeChair(c, false, now);
            }
        }
    }
}

// ------------------------------------------------------------------ hands

void ServerTable::MarkStarted(int32_t chair) {
    // Records the start and tells the whole table, the starter included. It does not deal; that is
    // left to a later StartHandIfReady.
    seats_[chair].started = true;
    std::vector<uint8_t> body =
        Words({seats_[chair].userId, settings_.roomId, settings_.tableNo, chair, 0, 0, 0, 0});
    Broadcast(kNtfPlayerStarted, body);
}

// May be called after any change to the seats: it returns without effect while a hand runs, while
// a chair is empty or while a start is outstanding. A match table deals even with nobody
// connected.
void ServerTable::StartHandIfReady() {
    if (HandRunning() || (!HasClients() && !settings_.matchTable)) {
        return;
    }
    for (const Seat& seat : seats_) {
        if (!Occupied(seat) || !seat.started) {
            return;
        }
    }
    for (int32_t c = 0; c < kChairs; ++c) {
        // The room has to know before the deal which chairs it plays: the bots, and absent match
        // entrants whose seats are offline.
        room_->SetBot(c, seats_[c].bot || seats_[c].offline);
    }
    int32_t refusal = 0;
    // After a refusal the started marks stay set, so at an ordinary table with clients the next
    // Tick tries again.
    if (!room_->StartHand(&refusal)) {
        output_.Event("hand refused table %d code %d", settings_.tableNo, refusal);
        return;
    }
    // A new hand clears the chair flags; a player's automatic play stays on.
    for (int32_t c = 0; c < kChairs; ++c) {
        room_->Table().SetChairFlagBits(c, kChairFlagAutoPlay, seats_[c].autoPlay);
    }
    // Set before Flush, because that call may play a hand of bots to its end and closes it only
    // when this note is set.
    handOpen_ = true;
    output_.Event("hand start table %d", settings_.tableNo);
    Flush();
}

// Sends what the room has queued, lets it make one step and repeats until no step is left or the
// bots are to pause. It has to follow each change to the room's hand, or the clients would not
// hear of it.
void ServerTable::Flush() {
    if (flushing_) {
        return;  // the outer flush sends what this step adds
    }
    flushing_ = true;
    bool sawResult = false;
    for (int32_t steps = 0; steps < kMaxStepsPerFlush; ++steps) {
        std::vector<RoomNotification> notifications = room_->TakeNotifications();
        for (RoomNotification& notification : notifications) {
            if (notification.id == kNotifyResult) {
                sawResult = true;
                output_.HandSettled();
            }
            if (notification.chair == kEveryChair) {
                Broadcast(static_cast<uint32_t>(notification.id), notification.bytes);
                continue;
            }
            SendToChair(notification.chair, static_cast<uint32_t>(notification.id),
                        notification.bytes);
            // Lookers of the chair follow its start data without its cards.
            std::vector<uint8_t> hidden = notification.bytes;
            if (notification.id == kNotifyStartData) {
                // Words 20 to 39 are bytes 80 to 159 of the record. They become -1 in the copy for
                // lookers only; the player at the chair was sent the untouched bytes just before.
                for (size_t w = 20; w < 40; ++w) {
                    PutWord(hidden, 4 * w, -1);
                }
            }
            for (ClientLink* looker : lookers_) {
                if (looker->chair == notification.chair) {
                    output_.Send(*looker, static_cast<uint32_t>(notification.id), hidden);
                }
            }
        }
        if (!notifications.empty()) {
            // Must come after the batch has been sent, because the mark is the link's count of
            // sent notifications and has to include the ones that brought the turn.
            NoteTurnCame();
        }
        // With a pause the bots move from Tick, one move at a time.
        if (settings_.botThinkMs > 0 || !room_->Step()) {
            break;
        }
    }
    // Cleared before the hand is closed, because a new deal below calls Flush again; with the flag
    // still set that call would return at once and the deal would not be sent.
    flushing_ = false;
    // A request may end the hand before this flush (the room settles the
    // last throw at once), so the table keeps its own note of an open hand.
    if (handOpen_ && !HandRunning()) {
        // Cleared before anything below can call Flush again, so the same hand is not closed
        // twice.
        handOpen_ = false;
        if (sawResult) {
            ++handsPlayed_;
            output_.Event("hand over table %d hands %d", settings_.tableNo, handsPlayed_);
            // The settlement as the server made it, for runs that compare
            // it with what every client read from the result.
            const HandLog& hand = room_->LastHand();
            output_.Event("result table %d hand %d: banker %d, bid %d, scores %d %d %d",
                          settings_.tableNo, handsPlayed_, hand.banker, hand.bid, hand.scores[0],
                          hand.scores[1], hand.scores[2]);
            AfterHand();
            if (settings_.handOver) {
                // Called after AfterHand, so the receiver finds the started marks of the old hand
                // already reset.
                settings_.handOver(hand);
            }
        } else {
            // No chair could own the pit: the same players get a new deal.
            output_.Event("hand unsettled table %d: dealt again", settings_.tableNo);
            // AfterHand has not run on this path, so the started marks are still set and
            // StartHandIfReady can deal without asking the players again.
            StartHandIfReady();
        }
    }
}

void ServerTable::NoteTurnCame() {
    // Stores how many notifications the link of the chair on turn has been sent so far. A later
    // batch that leaves the turn where it is raises the mark too. Bots and offline chairs have no
    // link and get no mark.
    const int32_t chair = room_->Table().GetCurrentChair();
    if (chair >= 0 && chair < kChairs && seats_[chair].link != nullptr) {
        seats_[chair].turnCameAt = seats_[chair].link->NotificationsSent();
    }
}

// Tells whether a move was sent before its client could know of the present turn. With turnCameAt
// at 12, a count of 11 before the request makes it late, and 12 does not. A mark of 0, as after a
// rejoin, makes no request late.
bool ServerTable::ForTurnMovedOn(const ClientLink& link) const {
    return link.chair >= 0 && link.chair < kChairs && seats_[link.chair].link == &link &&
           link.NotificationsBeforeReceive() < seats_[link.chair].turnCameAt;
}

void ServerTable::AfterHand() {
    // A request to quit belongs to the hand it was made in and does not carry over to the next.
    forceQuit_ = ForceQuit{};
    if (settings_.matchTable) {
        // The match starts the next hand; an absent entrant keeps the chair.
        for (Seat& seat : seats_) {
            seat.started = false;
        }
        return;
    }
    for (int32_t c = 0; c < kChairs; ++c) {
        Seat& seat = seats_[c];
        seat.started = false;
        if (seat.offline) {
            FreeChair(c, false, 0);  // its wait for a bot starts at the next tick
        }
    }
    // A second pass, so the leave notices of the freed chairs go out before the bots' start
    // notices. The next hand then waits for the players to start and for Tick to fill the freed
    // chairs.
    for (int32_t c = 0; c < kChairs; ++c) {
        if (seats_[c].bot) {
            MarkStarted(c);
        }
    }
}

// Seats an entrant on a given chair and drops whatever the seat held before. A null link makes the
// entrant a bot under its own user id. Unlike SeatPlayer and SeatBot, it sends the table no
// notice, and a chair out of range is ignored.
void ServerTable::SeatMatchEntrant(int32_t chair, ClientLink* link, int32_t userId,
                                   const std::string& name) {
    if (chair < 0 || chair >= kChairs) {
        return;
    }
    Seat& seat = seats_[chair];
    seat = Seat{};
    seat.link = link;
    seat.bot = link == nullptr;
    seat.userId = userId;
    PlayerBrief player;
    player.userId = userId;
    player.tableNo = settings_.tableNo;
    player.chairNo = chair;
    player.gender = chair % 2;
    // The name is passed as an argument and not as the format, so a percent sign in it is
    // harmless; a name too long for the field is cut.
    std::snprintf(player.userName, sizeof player.userName, "%s", name.c_str());
    seat.brief = BuildUserBrief(player, {});
    if (link != nullptr) {
        link->table = this;
        link->userId = userId;
        link->chair = chair;
        link->looker = false;
    }
    room_->Player(chair)->userId = userId;
    room_->SetBot(chair, seat.bot);
    output_.Event("match seat user %d table %d chair %d%s", userId, settings_.tableNo, chair,
                  seat.bot ? " (bot)" : "");
}

// In a match the players do not press start: the occupied chairs are marked for them, and the
// silver limits of OnStart are not applied. The result tells whether a hand is running on return,
// so an empty chair or a refusal by the room gives false.
bool ServerTable::StartMatchHand() {
    for (int32_t c = 0; c < kChairs; ++c) {
        if (Occupied(seats_[c]) && !seats_[c].started) {
            MarkStarted(c);
        }
    }
    StartHandIfReady();
    return HandRunning();
}

void ServerTable::Tick(uint32_t now) {
    // While a hand runs, a tick looks only at time-outs and paused bots. Between hands it fills
    // chairs and tries to deal.
    BotChat(now);
    if (HandRunning()) {
        // A player's own client plays its turn when its clock runs out and
        // then reports the clock (game message "clock expired"), so the
        // server does not race it at the turn limit: it plays for a player
        // on that report, or for one whose table has stood still far
        // beyond the limit (a client that neither plays nor reports).
        if (room_->Table().IsTableStuck() && room_->CheckTimeout()) {
            Flush();
        }
        // HandRunning is asked again because the Flush after a time-out may have ended the hand.
        // One step is made per pause: with botThinkMs at 800 and the last move at 5000, the next
        // comes at the first tick from 5800 on.
        if (settings_.botThinkMs > 0 && HandRunning() &&
            now - lastMoveAt_ >= settings_.botThinkMs && room_->Step()) {
            lastMoveAt_ = now;
            Flush();
        }
        return;
    }
    // A match fills its chairs through SeatMatchEntrant and deals through StartMatchHand, so its
    // table needs nothing here.
    if (!HasClients() || settings_.matchTable) {
        return;
    }
    for (int32_t c = 0; c < kChairs; ++c) {
        Seat& seat = seats_[c];
        // 0 means the time was not known when the chair was freed, as in AfterHand. With botWaitMs
        // at 5000 and a tick at 90000, the wait now runs to 95000; counted from 0, it would
        // already be over and the bot would sit down at once.
        if (seat.emptySince == 0) {
            seat.emptySince = now;
        }
        if (!Occupied(seat) && now - seat.emptySince >= settings_.botWaitMs) {
            SeatBot(c);
        }
    }
    lastMoveAt_ = now;  // the bots pause after the deal too
    StartHandIfReady();
}

// ---------------------------------------------------------------- requests

void ServerTable::OnRequest(RequestContext& context, uint32_t now) {
    // Any request, a chat line included, restarts the bots' pause.
    lastMoveAt_ = now;
    const uint32_t id = context.request.head.id;
    const bool looker = context.link.looker;
    switch (id) {
        case kReqStartGame:
        case kReqStartGameAlt:
            return OnStart(context);
        case kReqLeaveGame:
            return OnLeave(context, now);
        case kReqBeforeLeave:
        case kReqUserLeft:
            // Reports the lobby's side of a leave; the connection's end or
            // its leave request is what frees the chair here.
            output_.Event("conn %d reports a leave (%u)", context.link.Id(), id);
            return;
        case kReqIsTablePlaying:
            // Only a seated player in a running hand is told that the table is playing. Lookers
            // and players the others let go get the plain code, in line with OnLeave, which does
            // not hold them back.
            output_.Answer(
                context,
                HandRunning() && !looker && !IsReleased(context.link) ? kCodeTablePlaying : kCodeOk,
                Words({settings_.optionWordA}));
            return;
        case kReqTableData:
            return OnTableData(context);
        case kReqChat201210:
        case kReqChat:
            return OnChat(context);
        case kReqCallPlayer:
            // The caller shows its own call; the others hear it.
            return OnRelay(context, 40, kNtfPlayerCalled, false);
        case kReqAskForceQuit:
            return OnAskForceQuit(context, now);
        case kReqAnswerLeave:
            return OnAnswerLeave(context, now);
        case kReqAskLookCards:
            return OnAskLookCards(context);
        case kReqAnswerLookCards:
            return OnAnswerLookCards(context);
        case kReqGameMessage:
            return OnGameMessage(context);
        case kReqBlackDig:
        case kReqBid:
        case kReqDouble:
        case kReqThrow:
        case kReqPass:
            // Checks shared by the five moves, made before their handlers look at the body.
            // Whether the rules of the game allow the move is left to the room.
            if (looker) {
                return output_.Refuse(context, "a looker does not play");
            }
            if (!HandRunning()) {
                return output_.Refuse(context, "no hand is running");
            }
            // Doubles are the one move every chair makes at once.
            if (id != kReqDouble && ForTurnMovedOn(context.link)) {
                return output_.Refuse(context, "a move for a turn that has moved on");
            }
            if (id == kReqBlackDig) {
                return OnBlackDig(context);
            }
            if (id == kReqBid) {
                return OnBid(context);
            }
            if (id == kReqDouble) {
                return OnDouble(context);
            }
            return id == kReqThrow ? OnThrow(context) : OnPass(context);
        default:
            return output_.Refuse(context, "unknown request", kCodeUnsupported);
    }
}

// Takes a player's start between hands. The length and the seat are checked first, then the hand
// and the silver, and the deal follows at once when this was the last start outstanding.
void ServerTable::OnStart(RequestContext& context) {
    const std::vector<uint8_t>& body = context.request.data;
    if (context.link.looker) {
        return output_.Refuse(context, "a looker does not start");
    }
    if (body.size() != kStartSize) {
        return output_.Refuse(context, "bad length");
    }
    if (!HeadIsSeat(context, ReadRequestHead(body))) {
        return;
    }
    if (HandRunning()) {
        return output_.Refuse(context, "a hand is running");
    }
    const int32_t chair = context.link.chair;
    if (RefuseStartForSilver(context, chair)) {
        return;
    }
    // The answer goes out before the start notice and a possible deal. A repeated start is
    // answered in the same way, but the table is not told again.
    output_.Answer(context, kCodeOk);
    if (!seats_[chair].started) {
        MarkStarted(chair);
    }
    StartHandIfReady();
}

// Returns true when the start was refused and the reply has been sent. A limit of 0 is no limit,
// and the limits themselves are allowed: with a minimum of 1000 and a maximum of 0, 999 is refused
// while 1000 and any larger amount pass.
bool ServerTable::RefuseStartForSilver(RequestContext& context, int32_t chair) {
    const int32_t carried = CarriedSilver(chair);
    uint32_t code = 0;
    int32_t limit = 0;
    if (settings_.minimumSilver > 0 && carried < settings_.minimumSilver) {
        code = kCodeStartBelowMinimum;
        limit = settings_.minimumSilver;
    } else if (settings_.maximumSilver > 0 && carried > settings_.maximumSilver) {
        code = kCodeStartAboveMaximum;
        limit = settings_.maximumSilver;
    } else {
        return false;
    }
    output_.Event("start refused table %d chair %d: carries %d, limit %d", settings_.tableNo, chair,
                  carried, limit);
    // A client that waits for a response gets the code with its user id, chair, carried silver and
    // the limit it missed.
    if (context.request.responseExpected) {
        output_.Answer(context, code, Words({seats_[chair].userId, chair, carried, limit}));
    } else {
        output_.Refuse(context, "the carried silver is outside the room's limits");
    }
    return true;
}

bool ServerTable::ChairStarted(int32_t chair) const {
    return chair >= 0 && chair < kChairs && seats_[chair].started;
}

int32_t ServerTable::CarriedSilver(int32_t chair) const {
    return chair >= 0 && chair < kChairs ? room_->Player(chair)->deposit : 0;
}

// Here silver is the new total, and kind and amount are only passed on to the clients. A chair
// that carries 5000 and gains 2000 is called with silver 7000 and amount 2000. The room's record
// and the brief change together, because newcomers are sent the brief.
void ServerTable::ChangeCarriedSilver(int32_t chair, int32_t silver, int32_t kind, int32_t amount) {
    if (chair < 0 || chair >= kChairs) {
        return;
    }
    room_->Player(chair)->deposit = silver;
    PutWord(seats_[chair].brief, kBriefSilverOffset, silver);
    Broadcast(kNtfSilverChanged, Words({seats_[chair].userId, chair, kind, amount, silver, 0}));
}

void ServerTable::OnLeave(RequestContext& context, uint32_t now) {
    ClientLink& link = context.link;
    if (IsReleased(link)) {
        // The others let this player go: its chair is the room's now.
        output_.Answer(context, kCodeOk);
        Unrelease(link);
        return;
    }
    const std::vector<uint8_t>& body = context.request.data;
    // The body must have the exact length and name the link's own user in its first word; no chair
    // is compared.
    if (body.size() != kLeaveSize || WordAt(body, 0) != link.userId) {
        return output_.Refuse(context, "bad leave request");
    }
    // Freeing the chair now would take it out of a hand the others are still playing, so the
    // player stays seated and gets the refusal code.
    if (!link.looker && HandRunning() && !settings_.matchTable) {
        output_.Answer(context, kCodeLeaveRefused);
        return;
    }
    output_.Answer(context, kCodeOk);
    // A looker goes; a match entrant's chair stays for the room to play.
    if (link.looker || settings_.matchTable) {
        Disconnected(link, now);
    } else {
        FreeChair(link.chair, false, now);
    }
}

void ServerTable::OnRelay(RequestContext& context, size_t size, uint32_t id, bool toSelf) {
    // Passes the body on unchanged, so its length and its seat are checked first: the receivers
    // read the sender's user and chair from it.
    const std::vector<uint8_t>& body = context.request.data;
    if (body.size() != size) {
        return output_.Refuse(context, "bad length");
    }
    if (!HeadIsSeat(context, ReadRequestHead(body))) {
        return;
    }
    Broadcast(id, body, toSelf ? nullptr : &context.link);
}

void ServerTable::OnTableData(RequestContext& context) {
    const std::vector<uint8_t>& body = context.request.data;
    if (body.size() != kStartSize) {
        return output_.Refuse(context, "bad length");
    }
    if (!HeadIsSeat(context, ReadRequestHead(body))) {
        return;
    }
    std::vector<uint8_t> info(kGameTableInfoSize);
    // The state is written as seen from the link's chair, and the last argument tells a looker's
    // view (1) from the player's own (0).
    room_->Table().FillTableInfo(info.data(), static_cast<int32_t>(info.size()), context.link.chair,
                                 context.link.looker ? 1 : 0);
    output_.Answer(context, kCodeOk, info);
}

void ServerTable::OnAskLookCards(RequestContext& context) {
    const std::vector<uint8_t>& body = context.request.data;
    if (!context.link.looker || body.size() != kStartSize) {
        return output_.Refuse(context, "only a looker asks, with a 32-byte head");
    }
    if (!HeadIsSeat(context, ReadRequestHead(body))) {
        return;
    }
    // For a looker link.chair is the watched chair, so the question goes to the player sitting
    // there. With a bot or an offline player on it nothing is sent, and no answer follows.
    SendToChair(context.link.chair, kNtfLookCardsAsk, body);
}

void ServerTable::OnAnswerLookCards(RequestContext& context) {
    const std::vector<uint8_t>& body = context.request.data;
    if (context.link.looker || body.size() != kLookAnswerSize) {
        return output_.Refuse(context, "only a player answers, with 40 bytes");
    }
    if (!HeadIsSeat(context, ReadRequestHead(body))) {
        return;
    }
    // The word at byte 16 names the looker by user id, and the one at byte 20 is 1 to allow and 0
    // to decline.
    const int32_t asker = WordAt(body, 16);
    const int32_t allow = WordAt(body, 20);
    // Both the user id and the watched chair must match, so a player can answer only a looker of
    // the player's own chair.
    auto looker = std::find_if(lookers_.begin(), lookers_.end(), [&](const ClientLink* l) {
        return l->userId == asker && l->chair == context.link.chair;
    });
    if (looker == lookers_.end() || (allow != 0 && allow != 1)) {
        return output_.Refuse(context, "no such looker of this chair");
    }
    output_.Send(**looker, kNtfLookCardsAnswer, body);
    // The answer itself is passed on in both cases; the cards follow only after a yes during a
    // hand, and show what the chair holds at this moment.
    if (allow == 1 && HandRunning()) {
        int32_t cards[kDumeHandCards];
        const int32_t chair = context.link.chair;
        const int32_t count = room_->Table().GetChairCards(chair, cards, kDumeHandCards);
        // Three words come first, then one word for each card: 17 cards give 20 words, or 80
        // bytes.
        std::vector<uint8_t> shown = Words({0, chair, count});
        for (int32_t i = 0; i < count; ++i) {
            shown.resize(shown.size() + 4);
            PutWord(shown, shown.size() - 4, cards[i]);
        }
        output_.Send(**looker, kNtfShowCards, shown);
    }
}

// The common end of the five moves. The room has already decided when this is called; taken
// carries its verdict, and why is the reason logged for a refusal.
void ServerTable::HandResult(RequestContext& context, bool taken, const char* why) {
    if (!taken) {
        // A request from a chair whose turn it is not is the usual case of
        // a client acting twice or late; say so.
        const bool doubling = (room_->Table().Status() & kStatusDoubling) != 0;
        std::string reason = why;
        if (!doubling && context.link.chair != room_->Table().GetCurrentChair()) {
            reason += ": not this chair's turn";
        }
        output_.Refuse(context, reason.c_str());
        return;
    }
    // Answered before Flush, so the client learns that its move was taken before it receives the
    // notifications the move caused.
    output_.Answer(context, kCodeOk);
    Flush();
}

void ServerTable::OnBlackDig(RequestContext& context) {
    const std::vector<uint8_t>& body = context.request.data;
    // The word at byte 16 is the choice; values other than 0 and 1 are refused.
    const int32_t take = WordAt(body, 16);
    if (body.size() != kChoiceSize || (take != 0 && take != 1)) {
        return output_.Refuse(context, "bad black-dig request");
    }
    if (HeadIsSeat(context, ReadRequestHead(body))) {
        HandResult(context, room_->RequestBlackDig(context.link.chair, take),
                   "the table refused the black dig");
    }
}

void ServerTable::OnBid(RequestContext& context) {
    const std::vector<uint8_t>& body = context.request.data;
    const int32_t passed = WordAt(body, 16);
    const int32_t points = WordAt(body, 20);
    // Points count only for a bid: passed 0 with 4 points is refused, while with passed 1 the
    // points may hold anything.
    if (body.size() != kBidSize || (passed != 0 && passed != 1) ||
        (passed == 0 && (points < 1 || points > 3))) {
        return output_.Refuse(context, "bad bid request");
    }
    if (!HeadIsSeat(context, ReadRequestHead(body))) {
        return;
    }
    // Filled from the link and the settings, which HeadIsSeat has just compared with the head. A
    // pass reaches the room with a bid of 0, whatever points the body held.
    _tagAUCTION_REQUEST request{};
    request.nUserId = context.link.userId;
    request.nRoomId = settings_.roomId;
    request.nTableNo = settings_.tableNo;
    request.nChairNo = context.link.chair;
    request.nPassed = passed;
    request.nBid = passed != 0 ? 0 : points;
    HandResult(context, room_->RequestBid(request), "the table refused the bid");
}

void ServerTable::OnDouble(RequestContext& context) {
    const std::vector<uint8_t>& body = context.request.data;
    const int32_t doubled = WordAt(body, 16);
    const int32_t super = WordAt(body, 20);
    // The two words give a factor of 1, 2 or 4. A super double without the plain one (0 and 1)
    // fits no case, so the factor stays 0 and the request is refused.
    int32_t factor = 0;
    if (doubled == 0 && super == 0) {
        factor = 1;
    } else if (doubled == 1 && super == 0) {
        factor = 2;
    } else if (doubled == 1 && super == 1) {
        factor = 4;
    }
    if (body.size() != kChoiceSize || factor == 0) {
        return output_.Refuse(context, "bad double request");
    }
    if (HeadIsSeat(context, ReadRequestHead(body))) {
        HandResult(context, room_->RequestDouble(context.link.chair, factor),
                   "the table refused the double");
    }
}

void ServerTable::OnThrow(RequestContext& context) {
    const std::vector<uint8_t>& body = context.request.data;
    // Filled by ReadCardsThrow in the middle of the test below. The size checks stand before that
    // call and the checks of the card count after it, and this order has to stay, as the later
    // ones read the filled record.
    _tagCARDS_THROW cardsThrow;
    // A request ends after its cards; a whole 320-byte record is taken too.
    if (body.size() < kCardsThrowHeadSize || body.size() > kCardsThrowWireSize ||
        (body.size() - kCardsThrowHeadSize) % 4 != 0 ||
        !ReadCardsThrow(body.data(), body.size(), cardsThrow) ||
        (body.size() != kCardsThrowWireSize && CardsThrowRequestSize(cardsThrow) != body.size()) ||
        cardsThrow.unit.nCardCount < 1) {
        return output_.Refuse(context, "bad throw request");
    }
    const RequestHead head{cardsThrow.nUserId, cardsThrow.nRoomId, cardsThrow.nTableNo,
                           cardsThrow.nChairNo};
    if (HeadIsSeat(context, head)) {
        HandResult(context, room_->RequestThrow(cardsThrow), "the table refused the throw");
    }
}

void ServerTable::OnPass(RequestContext& context) {
    const std::vector<uint8_t>& body = context.request.data;
    if (body.size() != kPassSize) {
        return output_.Refuse(context, "bad pass request");
    }
    // In this body the chair stands at byte 8 and the table at byte 12. The head below puts them
    // in the order table, chair; mixed up, HeadIsSeat would refuse a pass wherever the two numbers
    // differ.
    _tagPASS_REQUEST pass{};
    pass.nUserId = WordAt(body, 0);
    pass.nRoomId = WordAt(body, 4);
    pass.nChairNo = WordAt(body, 8);
    pass.nTableNo = WordAt(body, 12);
    pass.nNextChair = WordAt(body, 16);
    const RequestHead head{pass.nUserId, pass.nRoomId, pass.nTableNo, pass.nChairNo};
    if (HeadIsSeat(context, head)) {
        HandResult(context, room_->RequestPass(pass), "the table refused the pass");
    }
}

void ServerTable::OnGameMessage(RequestContext& context) {
    ClientLink& link = context.link;
    const std::vector<uint8_t>& body = context.request.data;
    // The payload's length as the client states it; it must equal the bytes behind the head
    // exactly. A negative value is refused before the cast to size_t, which would turn it into a
    // huge number, and a body shorter than the head is refused before the subtraction.
    const int32_t length = WordAt(body, 16);
    if (body.size() < kGameMessageHeadSize || length < 0 ||
        static_cast<size_t>(length) != body.size() - kGameMessageHeadSize ||
        static_cast<size_t>(length) > kMaxGameMessagePayload) {
        return output_.Refuse(context, "bad game message");
    }
    // This head starts with the room and then the user, unlike the seat heads of the other
    // requests, so HeadIsSeat is not used here.
    if (WordAt(body, 0) != settings_.roomId || WordAt(body, 4) != link.userId) {
        return output_.Refuse(context, "the message names another user");
    }
    const int32_t code = WordAt(body, 8);
    switch (code) {
        case kGameMsgPresent:
            output_.Answer(context, kCodeOk);
            return;
        case kGameMsgClockExpired:
            // Answered even when the report then changes nothing, as with a looker or a chair not
            // on turn.
            output_.Answer(context, kCodeOk);
            // Only the report of the chair whose turn it is counts: every
            // client counts the same clock down, and another's report could
            // overtake the move the chair's own client is sending.
            if (!link.looker && HandRunning() && link.chair == room_->Table().GetCurrentChair() &&
                room_->CheckTimeout()) {
                Flush();
            }
            return;
        case kGameMsgAutoPlayOn:
        case kGameMsgAutoPlayOff: {
            // The payload is a single word of 4 bytes, the chair, and it must be the sender's own.
            const int32_t chair = WordAt(body, kGameMessageHeadSize);
            if (link.looker || length != 4 || chair != link.chair) {
                return output_.Refuse(context, "automatic play for another chair");
            }
            // The player's own client plays its automatic turns; the
            // server only marks the chair and tells the table. Playing the
            // chair here too would answer each turn twice.
            Seat& seat = seats_[chair];
            // Kept in the seat because a new hand clears the table's flag; StartHandIfReady and a
            // rejoin in Enter set the flag again from here.
            seat.autoPlay = code == kGameMsgAutoPlayOn;
            room_->Table().SetChairFlagBits(chair, kChairFlagAutoPlay, seat.autoPlay);
            output_.Event("automatic play %s table %d chair %d", seat.autoPlay ? "on" : "off",
                          settings_.tableNo, chair);
            output_.Answer(context, kCodeOk);
            // The client switches only when the message comes back.
            Broadcast(kNtfGameMessage,
                      BuildGameMessage(settings_.roomId, link.userId, code, chair));
            return;
        }
        default:
            output_.Refuse(context, "unknown game message");
    }
}
