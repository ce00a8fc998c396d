/*
 * Runs one knockout match at tables of three: people sign up during a countdown, bots fill the
 * field, and rounds follow until nobody is to go on. Requests only work on the sign-up list; Tick
 * drives the rest from stored times, where 0 in startAt_, roundAt_, nextHandAt or roundEndAt_
 * means that nothing is due. A table with a linked client gets a ServerTable, which reports its
 * hands through OnHandOver, while a table without one is played out at once and counts as done
 * only later. Tables refer to entrants by their index in entrants_, so that vector must keep its
 * order once a round has started.
 */
#include "tools/dume-server/ServerMatch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "tools/dume-server/ClientLink.h"
#include "tools/tableroom/DumeRoom.h"

namespace {

// Begin rounds the field up to a multiple of this and Advancing rounds down to one, so a round's
// tables are full and nobody is left without a chair.
constexpr int32_t kChairs = 3;
constexpr int32_t kMatchId = 1;
// Match bots get ids no lobby hands out, apart from the tables' bots.
constexpr int32_t kMatchBotBase = 1800000000;
// Match states of the enter reply: signed up and waiting; begun.
constexpr int32_t kStateSignedUp = 100;
constexpr int32_t kStateBegun = 500;
constexpr int32_t kGrade = 3;
constexpr int32_t kRankPoints = 120;
constexpr int32_t kNextGradePoints = 200;
constexpr int32_t kCharacters = 8;
constexpr size_t kOwnRecordSize = 260;
// Rank points a finisher gains by place, and the silver of the first three.
constexpr int32_t kRankPointsByPlace[] = {60, 40, 25, 15, 10, 5};
constexpr int32_t kSilverByPlace[] = {5000, 2000, 1000};

// Copies at most width - 1 bytes and writes no terminator: the field ends in a zero because the
// callers pass buffers filled with zeros. The width must be at least 1, and offset + width must
// lie inside the buffer.
void PutText(std::vector<uint8_t>& bytes, size_t offset, size_t width, const std::string& text) {
    const size_t n = std::min(text.size(), width - 1);
    std::memcpy(bytes.data() + offset, text.data(), n);
}

}  // namespace

ServerMatch::ServerMatch(const MatchSettings& settings, TableOutput& output)
    : settings_(settings), output_(output), random_(settings.seed) {}

ServerMatch::~ServerMatch() = default;

bool ServerMatch::Handles(uint32_t id) {
    return id == kReqEnterMatch || id == kReqMatchReady || id == kReqUserDetail ||
           id == kReqMatchSignUp || id == kReqMatchGiveUp;
}

void ServerMatch::OnRequest(RequestContext& context, uint32_t now) {
    now_ = now;
    switch (context.request.head.id) {
        case kReqEnterMatch:
            return OnEnter(context, now);
        case kReqMatchSignUp:
            return OnSignUp(context, now);
        case kReqMatchGiveUp:
            return OnGiveUp(context);
        case kReqMatchReady:
            output_.Event("match conn %d ready (round %d)", context.link.Id(), round_);
            return;
        default:
            // The user card's details are not kept here.
            output_.Event("match conn %d asks for user %d", context.link.Id(),
                          WordAt(context.request.data, 8));
            return;
    }
}

ServerMatch::Entrant* ServerMatch::FindEntrant(int32_t userId) {
    for (Entrant& entrant : entrants_) {
        if (entrant.userId == userId) {
            return &entrant;
        }
    }
    return nullptr;
}

// Bots have person unset and are not counted. A person whose link drops after the start keeps the
// flag and still counts.
int32_t ServerMatch::SignedUpCount() const {
    return int32_t(std::count_if(entrants_.begin(), entrants_.end(),
                                 [](const Entrant& e) { return e.person; }));
}

// Rounds up, so a waiting client sees 0 only when the time has come: 1500 ms left gives 2 seconds
// and 1 ms gives 1. Before the first sign-up it gives the full countdown.
int32_t ServerMatch::SecondsToStart(uint32_t now) const {
    if (startAt_ == 0) {
        return settings_.countdownSeconds;
    }
    const int32_t left = int32_t(startAt_ - now);
    return left > 0 ? (left + 999) / 1000 : 0;
}

// ---------------------------------------------------------------- entering

void ServerMatch::OnEnter(RequestContext& context, uint32_t now) {
    const std::vector<uint8_t>& body = context.request.data;
    if (body.size() != kEnterMatchSize) {
        return output_.Refuse(context, "bad enter-match request");
    }
    const int32_t userId = WordAt(body, 0);
    const int32_t roomId = WordAt(body, 16);
    // A link takes its user id from its first accepted enter request, 0 meaning that it has none
    // yet. After that it cannot enter as another user.
    if (userId <= 0 || (context.link.userId != 0 && context.link.userId != userId)) {
        return output_.Refuse(context, "bad enter-match user");
    }
    context.link.userId = userId;
    // The first nonzero room id is kept for the whole match and goes into the later notifications.
    if (roomId_ == 0) {
        roomId_ = roomId;
    }
    // A client may enter repeatedly; listing its link once keeps it from getting each countdown
    // twice.
    if (std::find(watchers_.begin(), watchers_.end(), &context.link) == watchers_.end()) {
        watchers_.push_back(&context.link);
    }
    Entrant* entrant = FindEntrant(userId);
    output_.Event("match enter conn %d user %d (%s)", context.link.Id(), userId,
                  state_ == State::Waiting   ? "waiting"
                  : state_ == State::Running ? "running"
                                             : "over");
    if (state_ == State::Over) {
        return output_.Answer(context, kCodeMatchOver);
    }
    if (state_ == State::Running) {
        return output_.Answer(context, kCodeMatchStarted);
    }
    if (entrant != nullptr) {
        // The same user entering again, perhaps over a new connection, takes over the existing
        // entry instead of getting a second one.
        entrant->link = &context.link;
        return output_.Answer(context, kCodeMatchEntered, BuildEntered(*entrant, now));
    }
    // Someone who gave up is not signed up again just by entering. Only an explicit sign-up
    // request takes the user off withdrawn_.
    const bool withdrew =
        std::find(withdrawn_.begin(), withdrawn_.end(), userId) != withdrawn_.end();
    if (settings_.signUpOnEnter && !withdrew) {
        // The reference points into entrants_ and holds only until that vector changes, so the
        // reply is built from it at once.
        Entrant& signedUp = SignUp(context.link, now);
        output_.Answer(context, kCodeMatchEntered, BuildEntered(signedUp, now));
        return SendCountdown();
    }
    output_.Answer(context, withdrew ? kCodeSelfCancel : kCodeNotSignedUp);
}

void ServerMatch::OnSignUp(RequestContext& context, uint32_t now) {
    const std::vector<uint8_t>& body = context.request.data;
    ClientLink& link = context.link;
    // The link must already carry a user id, so an enter request has to come before a sign-up.
    if (body.size() != 56 || WordAt(body, 0) != link.userId || link.userId == 0) {
        return output_.Refuse(context, "bad sign-up request");
    }
    std::vector<uint8_t> refusal(80, 0);
    if (state_ != State::Waiting) {
        PutText(refusal, 16, 64, "比赛已经开始。");
        return output_.Send(link, kNtfSignUpFailed, refusal);
    }
    // A repeated sign-up adds no second entrant but is still confirmed.
    if (FindEntrant(link.userId) == nullptr) {
        SignUp(link, now);
    }
    output_.Send(link, kNtfSignUpOk, Words({link.userId}));
    SendCountdown();
}

// Callers check first that the user has no entry yet. The returned reference is into entrants_, so
// the next insertion or removal may invalidate it.
ServerMatch::Entrant& ServerMatch::SignUp(ClientLink& link, uint32_t now) {
    Entrant entrant;
    entrant.userId = link.userId;
    char name[32];
    std::snprintf(name, sizeof name, "Player%d", link.userId);
    entrant.name = name;
    entrant.link = &link;
    entrant.person = true;
    // Taken before the entrant is added, so the first gets 0, the eighth 7 and the ninth 0 again.
    entrant.characterId = int32_t(entrants_.size()) % kCharacters;
    entrants_.push_back(entrant);
    withdrawn_.erase(std::remove(withdrawn_.begin(), withdrawn_.end(), link.userId),
                     withdrawn_.end());
    // The first sign-up starts the countdown; later ones find startAt_ set and do not prolong it.
    if (startAt_ == 0) {
        startAt_ = now + uint32_t(settings_.countdownSeconds) * 1000u;
    }
    output_.Event("match sign-up user %d (%d signed up, start in %d s)", link.userId,
                  SignedUpCount(), SecondsToStart(now));
    return entrants_.back();
}

void ServerMatch::OnGiveUp(RequestContext& context) {
    const std::vector<uint8_t>& body = context.request.data;
    ClientLink& link = context.link;
    if (body.size() != 56 || WordAt(body, 0) != link.userId || link.userId == 0) {
        return output_.Refuse(context, "bad give-up request");
    }
    auto found = std::find_if(entrants_.begin(), entrants_.end(),
                              [&](const Entrant& e) { return e.userId == link.userId; });
    // Leaving is possible only before the start; the text of the refusal tells a match under way
    // from a missing sign-up.
    if (state_ != State::Waiting || found == entrants_.end()) {
        std::vector<uint8_t> refusal(80, 0);
        PutText(refusal, 16, 64, state_ != State::Waiting ? "比赛已经开始。" : "您还没有报名。");
        return output_.Send(link, kNtfWithdrawFailed, refusal);
    }
    // Erasing shifts the indices behind it. That does no harm while waiting, because tables take
    // their indices only in StartRound.
    entrants_.erase(found);
    withdrawn_.push_back(link.userId);
    if (SignedUpCount() == 0) {
        startAt_ = 0;  // nobody waits: the countdown starts again with the next sign-up
    }
    output_.Event("match give-up user %d", link.userId);
    output_.Send(link, kNtfWithdrawn, Words({link.userId}));
    SendCountdown();
}

// Goes to every client that has entered, signed up or not, so their displays follow each sign-up
// and give-up.
void ServerMatch::SendCountdown() {
    const std::vector<uint8_t> body = Words({roomId_, kMatchId, SignedUpCount(), 0});
    for (ClientLink* watcher : watchers_) {
        output_.Send(*watcher, kNtfMatchCountdown, body);
    }
}

// watchers_ and the entrants hold plain pointers to links, so this has to run before the link is
// destroyed. After the start the entrant stays with a null link: it keeps its index and score, is
// sent nothing more, and StartRound sorts it among the bots.
void ServerMatch::Dropped(ClientLink& link) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), &link), watchers_.end());
    for (Entrant& entrant : entrants_) {
        if (entrant.link == &link) {
            entrant.link = nullptr;
            if (state_ == State::Waiting) {
                // Gone before the start: the sign-up goes with it.
                entrant.person = false;
                // OnEnter accepts only ids above 0, so 0 can serve as the mark for removal. The
                // entries are erased after the loop, since erasing inside it would invalidate the
                // iteration.
                entrant.userId = 0;
            }
        }
    }
    entrants_.erase(std::remove_if(entrants_.begin(), entrants_.end(),
                                   [](const Entrant& e) { return e.userId == 0; }),
                    entrants_.end());
}

// ---------------------------------------------------------------- the match

void ServerMatch::Tick(uint32_t now) {
    now_ = now;
    if (state_ == State::Waiting) {
        // The unsigned difference read as signed stays right when the millisecond clock wraps: now
        // 5 and startAt_ 4294967290 give 11, so the time has come. Without anyone signed up the
        // match does not begin, even with the countdown over.
        if (startAt_ != 0 && int32_t(now - startAt_) >= 0 && SignedUpCount() > 0) {
            Begin(now);
        }
        return;
    }
    if (state_ != State::Running) {
        return;
    }
    if (roundAt_ != 0 && int32_t(now - roundAt_) >= 0) {
        // Cleared first, so that the round starts once and not again on the next tick.
        roundAt_ = 0;
        StartRound(now);
        return;
    }
    for (Table& table : tables_) {
        if (table.table != nullptr) {
            // May end a hand and so call OnHandOver, which changes this same entry. Nothing called
            // from here may add or remove tables, or the loop's reference would dangle.
            table.table->Tick(now);
            if (table.nextHandAt != 0 && int32_t(now - table.nextHandAt) >= 0) {
                table.nextHandAt = 0;
                if (!table.table->StartMatchHand()) {
                    output_.Event("match table %d: the hand did not start", table.tableNo);
                    // A table that cannot deal counts as finished; otherwise the round would wait
                    // for it without end.
                    table.done = true;
                }
            }
        } else if (!table.done && int32_t(now - table.doneAt) >= 0) {
            // The hands were played when the round started; from here on the table no longer holds
            // up the round.
            table.done = true;
            output_.Event("match table %d (bots) done", table.tableNo);
            SendScoreList();
        }
    }
    // Between rounds, and before the first, tables_ is empty and all_of would be true. Without the
    // empty check a round would end that was not being played.
    if (tables_.empty() ||
        !std::all_of(tables_.begin(), tables_.end(), [](const Table& t) { return t.done; })) {
        return;
    }
    // The first tick that finds all tables done only sets the time; a later one ends the round.
    // Even a roundEndMs of 0 therefore waits for the next tick.
    if (roundEndAt_ == 0) {
        roundEndAt_ = now + settings_.roundEndMs;
    } else if (int32_t(now - roundEndAt_) >= 0) {
        roundEndAt_ = 0;
        EndRound(now);
    }
}

void ServerMatch::Begin(uint32_t now) {
    state_ = State::Running;
    int32_t field = std::max(settings_.players, SignedUpCount());
    // Rounds up to full tables: 10 entrants give (10 + 2) / 3 * 3 = 12, so at least two bots join.
    field = (field + kChairs - 1) / kChairs * kChairs;
    for (int32_t i = int32_t(entrants_.size()), bot = 1; i < field; ++i, ++bot) {
        Entrant entrant;
        entrant.userId = kMatchBotBase + bot;
        char name[32];
        std::snprintf(name, sizeof name, "Bot%d", bot);
        entrant.name = name;
        entrant.characterId = i % kCharacters;
        entrants_.push_back(entrant);
    }
    output_.Event("match begins: %zu entrants, %d signed up", entrants_.size(), SignedUpCount());
    for (const Entrant& entrant : entrants_) {
        SendToEntrant(entrant, kNtfMatchBegin, Words({roomId_, kMatchId, kStateBegun, 0}));
    }
    // The begin notification goes out now; Tick starts the first round after this delay.
    roundAt_ = now + settings_.beginMs;
}

// Gives indices into entrants_, not copies, best score first, with equal scores ordered by the
// lower user id. Scores are not reset between rounds, so the order reflects the whole match so
// far.
std::vector<size_t> ServerMatch::Standing() const {
    std::vector<size_t> order;
    for (size_t i = 0; i < entrants_.size(); ++i) {
        if (!entrants_[i].eliminated) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (entrants_[a].score != entrants_[b].score) {
            return entrants_[a].score > entrants_[b].score;
        }
        return entrants_[a].userId < entrants_[b].userId;
    });
    return order;
}

// Half of those remaining, rounded down to full tables but at least one table: 15 gives 7, then 6;
// 6 gives 3. The result 0 marks the last round, reached through the round limit or with a single
// table left. round_ counts from 1 while a round is played.
int32_t ServerMatch::Advancing(int32_t remaining) const {
    if (round_ >= settings_.rounds || remaining <= kChairs) {
        return 0;
    }
    return std::max(kChairs, remaining / 2 / kChairs * kChairs);
}

void ServerMatch::StartRound(uint32_t now) {
    ++round_;
    tables_.clear();
    // The people sit first, so they share tables; the bots fill up.
    std::vector<size_t> seated = Standing();
    // Stable, so both groups keep their order by score. With 4 people and 8 bots the first table
    // gets three people, the second one person and the two best bots.
    std::stable_partition(seated.begin(), seated.end(),
                          [&](size_t i) { return entrants_[i].link != nullptr; });
    output_.Event("match round %d: %zu entrants at %zu tables", round_, seated.size(),
                  seated.size() / kChairs);
    for (size_t first = 0; first + kChairs <= seated.size(); first += kChairs) {
        Table table;
        // The third table of round 2 becomes 2 * 100 + 2 + 1 = 203.
        table.tableNo = round_ * 100 + int32_t(first / kChairs) + 1;
        table.entrants.assign(seated.begin() + first, seated.begin() + first + kChairs);
        tables_.push_back(std::move(table));
    }
    // Starts only when tables_ is complete, because adding to the vector could move its elements
    // and break the references used here.
    for (size_t t = 0; t < tables_.size(); ++t) {
        Table& table = tables_[t];
        const bool people = std::any_of(table.entrants.begin(), table.entrants.end(),
                                        [&](size_t i) { return entrants_[i].link != nullptr; });
        if (!people) {
            PlayBotTable(table, now);
            continue;
        }
        TableSettings settings;
        settings.roomId = roomId_;
        settings.tableNo = table.tableNo;
        // Each table number gives its own seed, while the same match seed gives the same table
        // seeds again.
        settings.seed = settings_.seed + uint32_t(table.tableNo) * 7919u;
        settings.turnSeconds = settings_.turnSeconds;
        settings.botThinkMs = settings_.botThinkMs;
        settings.matchTable = true;
        // Captures the table's index rather than a reference, and reads now_ at the time of the
        // call. OnRequest and Tick set now_ for this purpose, since the callback is given no time.
        settings.handOver = [this, t](const HandLog& hand) { OnHandOver(t, hand, now_); };
        table.table = std::make_unique<ServerTable>(settings, output_, now);
        for (int32_t chair = 0; chair < kChairs; ++chair) {
            Entrant& entrant = entrants_[table.entrants[size_t(chair)]];
            // Bots and people who have dropped out are seated with a null link.
            table.table->SeatMatchEntrant(chair, entrant.link, entrant.userId, entrant.name);
        }
        const std::vector<uint8_t> head = BuildMatchTable(table);
        for (size_t i : table.entrants) {
            SendToEntrant(entrants_[i], kNtfMatchTable, head);
        }
        // The table notification is sent before the first hand, which Tick starts when this time
        // is reached.
        table.nextHandAt = now + settings_.handDelayMs;
    }
    SendScoreList();
}

// Plays the whole round in a local room and adds the scores at once; only the table's end is put
// off to doneAt. table.table stays null, which is how Tick tells such a table from one with
// people.
void ServerMatch::PlayBotTable(Table& table, uint32_t now) {
    DumeRoomSettings settings;
    settings.roomId = roomId_;
    settings.tableNo = table.tableNo;
    settings.recordFlags = 0;
    DumeRoom room(settings, settings_.seed + uint32_t(table.tableNo) * 104729u);
    for (int32_t chair = 0; chair < kChairs; ++chair) {
        room.Player(chair)->userId = entrants_[table.entrants[size_t(chair)]].userId;
        room.SetBot(chair, true);
    }
    for (int32_t hand = 0; hand < settings_.handsPerRound; ++hand) {
        const HandLog* log = nullptr;
        for (int32_t attempt = 0; attempt < 5 && log == nullptr; ++attempt) {
            log = room.PlayHand();  // a hand no chair would own is dealt again
        }
        if (log == nullptr) {
            // After five failed deals the hand is skipped, and neither the scores nor the count of
            // hands played change.
            continue;
        }
        for (int32_t chair = 0; chair < kChairs; ++chair) {
            Entrant& entrant = entrants_[table.entrants[size_t(chair)]];
            entrant.score += log->scores[chair];
            ++entrant.handsPlayed;
            entrant.wins += log->scores[chair] > 0 ? 1 : 0;
        }
    }
    // With a maximum not above the minimum the spread is 0, which avoids an unsigned wrap here and
    // a division by zero below. A range of 2000 to 5000 ms gives a delay of 2000 to 4999 ms.
    const uint32_t spread = settings_.botTableMaxMs > settings_.botTableMinMs
                                ? settings_.botTableMaxMs - settings_.botTableMinMs
                                : 0;
    table.doneAt = now + settings_.botTableMinMs + (spread > 0 ? random_() % spread : 0);
}

// Called by a ServerTable while it is still at work, so it must not destroy that table or change
// tables_. It only records the result and sets the times and flags that Tick acts on.
void ServerMatch::OnHandOver(size_t tableIndex, const HandLog& hand, uint32_t now) {
    if (tableIndex >= tables_.size()) {
        return;
    }
    Table& table = tables_[tableIndex];
    for (int32_t chair = 0; chair < kChairs; ++chair) {
        Entrant& entrant = entrants_[table.entrants[size_t(chair)]];
        entrant.score += hand.scores[chair];
        ++entrant.handsPlayed;
        entrant.wins += hand.scores[chair] > 0 ? 1 : 0;
    }
    ++table.handsDone;
    output_.Event("match table %d hand %d of %d over", table.tableNo, table.handsDone,
                  settings_.handsPerRound);
    SendScoreList();
    if (table.handsDone < settings_.handsPerRound) {
        table.nextHandAt = now + settings_.betweenHandsMs;
        return;
    }
    table.done = true;
    // Counted after this table is marked done, so it covers only the others. When this was the
    // last one, no waiting notice is sent, since the end of the round comes next.
    const int32_t playing = int32_t(
        std::count_if(tables_.begin(), tables_.end(), [](const Table& t) { return !t.done; }));
    if (playing > 0) {
        const int32_t advancing = Advancing(int32_t(Standing().size()));
        std::vector<uint8_t> progress(kMatchProgressSize, 0);
        PutWord(progress, 20, playing);
        PutWord(progress, 24, advancing);
        for (size_t i : table.entrants) {
            SendToEntrant(entrants_[i], kNtfMatchProgress, progress);
        }
    }
}

void ServerMatch::EndRound(uint32_t now) {
    std::vector<size_t> order = Standing();
    tables_.clear();  // outside the tables' own calls: the tick's end
    // The first keep places go on; 0 means that this was the last round.
    const size_t keep = size_t(Advancing(int32_t(order.size())));
    const bool last = keep == 0;
    // With 12 entrants and 6 going on, the others get ranks 7 to 12. In the last round keep is 0,
    // so all remaining players are ranked from 1.
    for (size_t place = keep; place < order.size(); ++place) {
        Entrant& entrant = entrants_[order[place]];
        entrant.eliminated = !last;  // the last round's players are placed, not out
        entrant.finalRank = int32_t(place) + 1;
    }
    output_.Event("match round %d over: %zu go on, %zu leave", round_, keep, order.size() - keep);
    // Sent after the loop above has set the flags and ranks, and before the individual results, so
    // the list already shows who is out.
    SendScoreList();
    for (size_t place = keep; place < order.size(); ++place) {
        SendResult(entrants_[order[place]]);
    }
    if (last) {
        state_ = State::Over;
        output_.Event("match over");
        return;
    }
    std::vector<uint8_t> note(kMatchProgressSize, 0);
    PutText(note, 28, note.size() - 28, "恭喜您晋级下一轮！");
    for (size_t place = 0; place < keep; ++place) {
        SendToEntrant(entrants_[order[place]], kNtfMatchProgress, note);
    }
    // Tick starts the next round at this time; until then tables_ stays empty.
    roundAt_ = now + settings_.roundGapMs;
}

void ServerMatch::SendResult(Entrant& entrant) {
    // The rank counts from 1 and the tables from 0; max keeps an unset rank of 0 from wrapping to
    // a huge index. Rank 2 earns 40 points and 2000 silver, rank 4 earns 15 points and no silver,
    // and rank 7 earns nothing.
    const size_t place = size_t(std::max(entrant.finalRank, 1)) - 1;
    const int32_t points = place < std::size(kRankPointsByPlace) ? kRankPointsByPlace[place] : 0;
    const int32_t silver = place < std::size(kSilverByPlace) ? kSilverByPlace[place] : 0;
    std::vector<uint8_t> over = Words({roomId_, kMatchId, entrant.userId, entrant.finalRank});
    over.resize(kMatchOverSize, 0);
    std::vector<uint8_t> result(kMatchResultSize, 0);
    PutWord(result, 12, entrant.userId);
    PutWord(result, 16, entrant.score);
    PutWord(result, 20, entrant.finalRank);
    PutWord(result, 24, points);
    PutWord(result, 28, 0);
    PutWord(result, 32, silver);
    PutWord(result, 36, place == 0 ? 1 : 0);
    if (place == 0) {
        PutText(result, 44, 136, "冠军奖杯一座");
    }
    const int32_t newPoints = kRankPoints + points;
    // With the present constants the winner reaches 120 + 60 = 180, below 200, so the grade shown
    // stays 3. The points are only reported; nothing here stores them for a later match.
    PutWord(result, 180, newPoints >= kNextGradePoints ? kGrade + 1 : kGrade);
    PutWord(result, 184, newPoints);
    PutWord(result, 188, kNextGradePoints);
    output_.Event("match result user %d: place %d, score %d", entrant.userId, entrant.finalRank,
                  entrant.score);
    SendToEntrant(entrant, kNtfMatchOver, over);
    SendToEntrant(entrant, kNtfMatchResult, result);
}

void ServerMatch::SendToEntrant(const Entrant& entrant, uint32_t id,
                                const std::vector<uint8_t>& data) {
    // Bots and dropped people have no link. The check stands here so that callers can loop over
    // all entrants.
    if (entrant.link != nullptr) {
        output_.Send(*entrant.link, id, data);
    }
}

// Those already knocked out get the list too, as long as they are connected.
void ServerMatch::SendScoreList() {
    const std::vector<uint8_t> list = BuildScoreList();
    for (const Entrant& entrant : entrants_) {
        SendToEntrant(entrant, kNtfScoreList, list);
    }
}

// ---------------------------------------------------------------- records

std::vector<uint8_t> ServerMatch::BuildEntered(const Entrant& entrant, uint32_t now) const {
    // Only built while the match waits, hence the fixed signed-up state below.
    std::vector<uint8_t> reply = BuildMatchUser(entrant, 0);
    // Cutting first and then growing clears everything past byte 260. A single resize would leave
    // the tail of the user record, such as its word at 264, among the entry fields.
    reply.resize(kOwnRecordSize);  // the own record's first 260 bytes
    reply.resize(kMatchEnteredSize, 0);
    // The entry information: the state (first block), the seconds to the
    // start, the rank points of the next grade and the count signed up
    // (third block); the rank points also at 296 for the own record.
    PutWord(reply, 260, kMatchId);
    PutWord(reply, 268, kStateSignedUp);
    PutWord(reply, 292, SecondsToStart(now));
    PutWord(reply, 296, kNextGradePoints);
    PutWord(reply, 304, SignedUpCount());
    return reply;
}

std::vector<uint8_t> ServerMatch::BuildMatchUser(const Entrant& entrant, int32_t chair) const {
    std::vector<uint8_t> user(kMatchUserSize, 0);
    PutWord(user, 0, entrant.userId);
    // Alternates by chair: 0, 1, 0.
    PutWord(user, 8, chair % 2);
    PutWord(user, 16, entrant.characterId);
    PutText(user, 20, 32, entrant.name);
    PutWord(user, 88, 1);
    PutWord(user, 96, kGrade);
    PutWord(user, 100, kRankPoints);
    PutWord(user, 188, entrant.score);
    PutWord(user, 192, 100000);
    PutWord(user, 196, entrant.wins);
    // Whatever is not a win counts here, a hand with score 0 included.
    PutWord(user, 200, entrant.handsPlayed - entrant.wins);
    PutWord(user, 208, entrant.handsPlayed);
    PutWord(user, 264, kNextGradePoints);
    return user;
}

std::vector<uint8_t> ServerMatch::BuildMatchTable(const Table& table) const {
    std::vector<uint8_t> body(kMatchHeadSize, 0);
    PutWord(body, 0, roomId_);
    PutWord(body, 4, kMatchId);
    PutWord(body, 8, table.tableNo);
    PutWord(body, 12, kChairs);
    PutText(body, 144, 16, "定局淘汰");
    PutText(body, 160, 64, "每轮后半数出局");
    PutWord(body, 224, round_);
    for (int32_t chair = 0; chair < kChairs; ++chair) {
        const std::vector<uint8_t> user =
            BuildMatchUser(entrants_[table.entrants[size_t(chair)]], chair);
        // The records follow the head in chair order, so chair 2 begins at kMatchHeadSize + 2 *
        // kMatchUserSize if the record size is unchanged.
        body.insert(body.end(), user.begin(), user.end());
    }
    return body;
}

std::vector<uint8_t> ServerMatch::BuildScoreList() const {
    // The entrants still in by score, then those out by their places.
    std::vector<size_t> order = Standing();
    std::vector<size_t> out;
    for (size_t i = 0; i < entrants_.size(); ++i) {
        if (entrants_[i].eliminated) {
            out.push_back(i);
        }
    }
    std::sort(out.begin(), out.end(),
              [&](size_t a, size_t b) { return entrants_[a].finalRank < entrants_[b].finalRank; });
    const int32_t left = int32_t(order.size());
    // Those out always hold the places behind those still in, so the row number equals their final
    // rank: with 6 of 12 left, rows 7 to 12 are the ones knocked out.
    order.insert(order.end(), out.begin(), out.end());
    // Advancing gives 0 in the last round; the list then names one place, the winner's.
    const int32_t promoted = std::max(Advancing(left), 1);
    std::vector<uint8_t> list(kScoreHeadSize + kScoreEntrySize * order.size(), 0);
    PutWord(list, 4, int32_t(order.size()));
    PutWord(list, 8, promoted);
    PutWord(list, 12, left);
    PutWord(list, 20, 1);
    for (size_t rank = 0; rank < order.size(); ++rank) {
        const Entrant& entrant = entrants_[order[rank]];
        const size_t at = kScoreHeadSize + kScoreEntrySize * rank;
        PutWord(list, at, entrant.userId);
        PutWord(list, at + 4, entrant.score);
        PutWord(list, at + 12, int32_t(rank) + 1);
        PutWord(list, at + 20, entrant.eliminated ? 1 : 0);
        PutText(list, at + 32, 32, entrant.name);
    }
    return list;
}
