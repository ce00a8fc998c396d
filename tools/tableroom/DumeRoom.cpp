/*
 * Drives one three-chair table through a hand: deal, blind dig, auction, doubling and throws, then
 * settlement. StartHand() shuffles, deals and opens the log; each later move, from a client, a bot
 * or a timeout, goes through a Request function that lets the table accept or refuse it before
 * anything is logged or queued. BotMove() reads the table's status bits to choose which request to
 * make, and RequestThrow() calls EndHand() when the table says the hand is over. The running_ flag
 * gates all of this, and the outgoing messages gather in notifications_ until TakeNotifications()
 * empties it.
 */
#include "tools/tableroom/DumeRoom.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "comm/LittleEndian.h"
#include "table/CardRules.h"
#include "tools/tableroom/DumeBot.h"

namespace {

constexpr int32_t kChairs = 3;
constexpr int32_t kHandCards = 16;
constexpr int32_t kFirstUserId = 1001;
constexpr int32_t kResultCode = 0;
constexpr int32_t kDumeResultWords = 195;
// Index of chair 0's factor in the result block; chairs 1 and 2 follow at 192 and 193, inside the
// 195 words.
constexpr int32_t kDoubleFactorWord = 191;
constexpr uint32_t kStartTick = 100000;
// The seed is added to this, so a given seed starts with the same cards and the same clock time.
constexpr int64_t kStartUnixTime = 1700000000;

// Only the room and table numbers come from the settings here. Stake, minimum deposit, fee and cut
// are handed over again for each hand, in StartHand().
std::unique_ptr<CGameTable> MakeTable(const DumeRoomSettings& settings) {
    return std::make_unique<CGameTable>(
        settings.roomId, settings.tableNo, 1, kChairs, kGameFlagAuctionEndsWhenAllBid, 0, 3, 52, 1,
        20, 0, 16, 13, 0, nullptr, 30, 4, 2, 3, 0, 1, DefaultGetCardRank, DefaultGetCardSuit,
        DefaultGetCardNumber, DefaultGetCardScore, GetCardValue, DumeGetRankValue);
}

}  // namespace

DumeRoom::DumeRoom(const DumeRoomSettings& settings, uint32_t seed)
    : settings_(settings), rng_(seed) {
    // Made before the table and declared before it in the class, so the clock also outlives the
    // table on destruction.
    if (settings_.injectedClock) {
        clock_ = std::make_unique<RoomClock>(kStartTick, kStartUnixTime + seed);
    }
    actionDataForm = settings_.actionDataForm;
    table_ = MakeTable(settings_);
    // The fields are filled before SitDown(), so the table receives a complete user. users_ keeps
    // plain pointers to the same objects for reading and topping up.
    for (int32_t c = 0; c < kChairs; ++c) {
        auto* user = new User;
        user->userId = kFirstUserId + c;
        user->chair = c;
        user->userFlags = settings_.userFlags;
        user->score = settings_.initialScore;
        user->deposit = settings_.initialDeposit;
        table_->SitDown(user);  // the table owns the user from here on
        table_->SetChairUserFlags(c, settings_.userFlags);
        users_[c] = user;
    }
    table_->SetDoubleSettings(settings_.doubleMode, settings_.doubleSeconds, 0);
    table_->SetTurnSeconds(settings_.turnSeconds);
    // Names L0 to L19, passed to BuildGameResults() when a hand is settled.
    for (int32_t level = 0; level < 20; ++level) {
        char name[8];
        std::snprintf(name, sizeof(name), "L%d", level);
        levelNames_[level] = name;
    }
}

// Deletes no user: the pointers in users_ are borrowed from the table.
DumeRoom::~DumeRoom() = default;

// Answers 1 with info filled, or 0 with info untouched when the id is unknown or info is null. Id
// 1002, for instance, is chair 1 and gives "Bot1" with sex 1.
int32_t DumeRoom::GetUserInfo(int32_t userId, _tagROOM_USER_INFO* info) {
    for (int32_t c = 0; c < kChairs; ++c) {
        if (users_[c] != nullptr && users_[c]->userId == userId && info != nullptr) {
            std::snprintf(info->userName, sizeof(info->userName), "Bot%d", c);
            info->sex = c % 2;
            info->gamesWon = users_[c]->resultWord1;
            info->gamesLost = users_[c]->resultWord2;
            return 1;
        }
    }
    return 0;
}

// actions_ grows over the whole life of the room, while the log's copy covers one hand, because
// StartHand() replaces the log.
void DumeRoom::OnTableActions(CTable* table, std::list<_tagTABLE_ACTION>& actions) {
    for (const _tagTABLE_ACTION& action : actions) {
        actions_.push_back(action);
        log_.tableActions.push_back(action);
        // Kept in the table's list too, so its record lines carry step numbers.
        if (table != nullptr) {
            table->AddAction(action);
        }
    }
}

// Out-of-range chairs are ignored. Step() follows a change at once, but the table's own flag for
// the chair is set only in StartHand(), so a change during a hand reaches the table with the next
// one.
void DumeRoom::SetBot(int32_t chair, bool bot) {
    if (chair >= 0 && chair < kChairs) {
        bots_[chair] = bot;
    }
}

bool DumeRoom::IsBot(int32_t chair) const {
    return chair >= 0 && chair < kChairs && bots_[chair];
}

// ---------------------------------------------------------------- notifications

void DumeRoom::Notify(int32_t id, int32_t chair, const void* bytes, size_t size) {
    RoomNotification notification;
    notification.id = id;
    notification.chair = chair;
    const auto* begin = static_cast<const uint8_t*>(bytes);
    notification.bytes.assign(begin, begin + size);
    notifications_.push_back(std::move(notification));
}

// Writes each word low byte first whatever the host's byte order; 10 words become 40 bytes.
void DumeRoom::NotifyWords(int32_t id, int32_t chair, const int32_t* words, size_t count) {
    std::vector<uint8_t> bytes(count * 4);
    for (size_t i = 0; i < count; ++i) {
        WriteU32Le(bytes.data() + 4 * i, static_cast<uint32_t>(words[i]));
    }
    Notify(id, chair, bytes.data(), bytes.size());
}

void DumeRoom::NotifyStartData() {
    // While the black dig is open nobody sees a card: taking the hand is a
    // blind decision.
    const int32_t noCards = (table_->Status() & kStatusBlackDig) != 0 ? 1 : 0;
    // One message per chair, because each is filled for the chair that receives it. Callers must
    // clear the black-dig status first, or the cards stay hidden in the message.
    for (int32_t c = 0; c < kChairs; ++c) {
        uint8_t data[kGameStartDataSize];
        table_->FillStartData(data, sizeof(data), c, noCards);
        Notify(kNotifyStartData, c, data, sizeof(data));
    }
}

// Sent before the start data, so a client knows whether a doubling phase follows.
void DumeRoom::NotifyDoubleConfig() {
    // The four words not listed are zero, and the message is always ten words long.
    const int32_t words[10] = {settings_.doubleMode, settings_.doubleSeconds, 0, 1, 1, 1};
    NotifyWords(kNotifyDoubleConfig, kEveryChair, words, 10);
}

// The swap leaves the queue empty, so each notification is handed out once, in the order it was
// produced.
std::vector<RoomNotification> DumeRoom::TakeNotifications() {
    std::vector<RoomNotification> taken;
    taken.swap(notifications_);
    return taken;
}

// Built on request and returned directly; it does not enter the notification queue.
RoomNotification DumeRoom::TableInfoFor(int32_t chair) {
    RoomNotification notification;
    notification.id = kNotifyTableInfo;
    notification.chair = chair;
    notification.bytes.resize(kGameTableInfoSize);
    table_->FillTableInfo(notification.bytes.data(), static_cast<int32_t>(kGameTableInfoSize),
                          chair, 0);
    return notification;
}

// Each accepted request calls this last, after the table has moved on; a refused one returns
// earlier and costs no time. Without an injected clock it does nothing.
void DumeRoom::Moved() {
    if (clock_) {
        clock_->Advance(settings_.msPerAction);
    }
}

// ---------------------------------------------------------------- the hand

std::vector<int32_t> DumeRoom::ShuffledDeck() {
    std::vector<int32_t> deck(kDumeDeckCards);
    for (int32_t i = 0; i < kDumeDeckCards; ++i) {
        deck[i] = i;
    }
    // The engine's raw output is fixed by the standard; distributions are not.
    for (int32_t i = kDumeDeckCards - 1; i > 0; --i) {
        std::swap(deck[i], deck[rng_() % static_cast<uint32_t>(i + 1)]);
    }
    return deck;
}

// Refuses while a hand is running, before touching the table. The refusal code is written only
// when the table itself declines.
bool DumeRoom::StartHand(int32_t* refusal) {
    if (running_) {
        return false;
    }
    if (handsStarted_ > 0) {
        table_->StartGame(nullptr, 0);  // the partial reset before the next hand
    }
    for (User* user : users_) {
        // The deposit is replaced, not added to: with the default settings, 900 is below 1000 and
        // becomes 100000, while exactly 1000 stays.
        if (user->deposit < settings_.minimumDeposit) {
            user->deposit = settings_.initialDeposit;
        }
    }
    table_->SetRecordFlags(settings_.recordFlags);
    for (int32_t c = 0; c < kChairs; ++c) {
        table_->SetChairFlagBits(c, 0x20, bots_[c]);
    }
    // The shuffle comes before the table's check, so a refused start has used up a deal and the
    // next attempt gets another one.
    const std::vector<int32_t> deck = ShuffledDeck();
    table_->SetDeckOrder(deck.data(), static_cast<int32_t>(deck.size()));
    int32_t chair = -1;
    const int32_t started = table_->CheckStartGame(
        &chair, 0, 0, settings_.stakeBase, settings_.minimumDeposit, settings_.feePerHundred, 0, 0,
        0, settings_.cutMode, settings_.cutAmount, 0, 0, 0, INT32_MIN, INT32_MAX, INT32_MAX,
        INT32_MAX, kChairs, 0, 0);
    if (started != 1) {
        if (refusal != nullptr) {
            *refusal = started;
        }
        return false;
    }
    // One card per chair in each round, 16 times 3 making 48; the bottom is read from the table
    // afterwards.
    for (int32_t round = 0; round < kHandCards; ++round) {
        for (int32_t c = 0; c < kChairs; ++c) {
            table_->DealCardToChair(c);
        }
    }
    // Replaced only once the table has accepted the start, so after a refusal LastHand() still
    // shows the previous hand.
    log_ = HandLog{};
    log_.hand = table_->GameBoutIndex();
    for (int32_t c = 0; c < kChairs; ++c) {
        table_->GetChairCards(c, log_.deal[c], kHandCards);
    }
    table_->GetBottomCards(log_.bottom);
    // The room passes itself so the table can call back into it, which needs the users seated and
    // the new log in place.
    table_->WriteRecordHeader(this);
    std::fill(doubled_.begin(), doubled_.end(), false);
    running_ = true;
    ++handsStarted_;
    NotifyDoubleConfig();
    NotifyStartData();
    return true;
}

// The pointer refers to log_, so the next accepted start overwrites what it shows; copy the log to
// keep it.
const HandLog* DumeRoom::PlayHand(int32_t* refusal) {
    if (!StartHand(refusal)) {
        return nullptr;
    }
    // Every step takes a card, a bid or a decision; a hand needs far fewer.
    for (int32_t steps = 0; running_ && steps < 1000; ++steps) {
        if (!Step()) {
            break;
        }
    }
    // Clearing the flag also lets the next StartHand() go ahead after a hand that stopped early.
    running_ = false;  // a hand the bots could not finish is given up
    return log_.finished ? &log_ : nullptr;
}

bool DumeRoom::Step() {
    if (!running_) {
        return false;
    }
    // Doubling is not tied to the turn: a bot may choose its factor even while the current chair
    // belongs to a client.
    if ((table_->Status() & kStatusDoubling) != 0) {
        return BotMove(false);  // the doubles of the chairs the room plays
    }
    // False for a client's chair, which tells the caller to wait for a request or for
    // CheckTimeout().
    return IsBot(table_->GetCurrentChair()) && BotMove(true);
}

bool DumeRoom::CheckTimeout() {
    if (!running_ || !table_->IsTurnTimeout()) {
        return false;
    }
    const int32_t chair = table_->GetCurrentChair();
    // Set before the automatic move, so the table already knows of the timeout when the move is
    // made.
    table_->SetChairFlagBits(chair, kChairTimedOut, true);
    if ((table_->Status() & kStatusDoubling) != 0) {
        // The doubling time is over: whoever has not chosen keeps factor 1.
        for (int32_t c = 0; c < kChairs; ++c) {
            if (!doubled_[c]) {
                AutoDouble(c, 1, true);
            }
        }
        return true;
    }
    return BotMove(true);
}

void DumeRoom::AutoDouble(int32_t chair, int32_t factor, bool automatic) {
    RequestDouble(chair, factor, automatic);
}

// Picks the request from the table's status, testing the phases in the order they are played.
// Doubling is tested before throwing, so a bot settles its factor before it leads. The move then
// passes the same checks as a client's request.
bool DumeRoom::BotMove(bool automatic) {
    CGameTable& table = *table_;
    const int32_t status = table.Status();
    const int32_t chair = table.GetCurrentChair();
    const int32_t userId = IsBot(chair) || automatic ? users_[chair]->userId : 0;
    if ((status & kStatusBlackDig) != 0) {
        return RequestBlackDig(chair, DumeBot::BlackDig(table, chair), automatic);
    }
    if ((status & kStatusBidding) != 0) {
        const int32_t bid = DumeBot::Bid(table, chair);
        _tagAUCTION_REQUEST request{};
        request.nUserId = userId;
        request.nRoomId = table.RoomId();
        request.nTableNo = table.TableNo();
        request.nChairNo = chair;
        // A bid of 0 is the bot's pass, and the request carries it both as the flag and as the
        // number.
        request.nPassed = bid == 0 ? 1 : 0;
        request.nBid = bid;
        return RequestBid(request, automatic);
    }
    if ((status & kStatusDoubling) != 0) {
        // One chair of the room's own per step, in turn order from the first chair.
        int32_t c = chair;
        // Returns after the first bot still to choose, so three bots take three steps. When only
        // clients are left to choose it answers false.
        for (int32_t i = 0; i < kChairs; ++i, c = table.GetPrevChair(c)) {
            if (!doubled_[c] && IsBot(c)) {
                return RequestDouble(c, DumeBot::Double(table, c, settings_.doubleMode), true);
            }
        }
        return false;
    }
    if ((status & kStatusThrowing) == 0) {
        return false;
    }
    _tagCARDS_THROW cardsThrow;
    // No throw found means a pass, which the table may still refuse in RequestPass().
    if (DumeBot::Throw(table, cardsThrow)) {
        return RequestThrow(cardsThrow, automatic);
    }
    _tagPASS_REQUEST pass{};
    pass.nUserId = users_[chair]->userId;
    pass.nRoomId = table.RoomId();
    pass.nChairNo = chair;
    pass.nTableNo = table.TableNo();
    pass.nNextChair = table.GetLastThrow()[0];
    return RequestPass(pass, automatic);
}

// ---------------------------------------------------------------- requests

bool DumeRoom::RequestBlackDig(int32_t chair, int32_t take, bool automatic) {
    CGameTable& table = *table_;
    if (!running_ || !table.AddBlackDigDecision(chair, take)) {
        return false;
    }
    log_.actions.push_back({chair, HandActionKind::kDig, {}, 0, take != 0 ? 1 : 0, automatic});
    const int32_t words[9] = {0, 0, 0, chair, take != 0 ? 1 : 0};
    NotifyWords(kNotifyBlackDig, kEveryChair, words, 9);
    // The factor is set before the auction is closed, and the status is removed before the start
    // data goes out, so that message can show the cards.
    if (take != 0) {
        table.TakeBlackDig(chair);
        table.SetBlackDigFactor(settings_.blackDigFactor);
        table.RemoveStatus(kStatusBlackDig);
        table.SetFirstChairAfterAuction(chair);
        table.NotifyBanker(this);
        table.OnAuctionFinished();
        log_.banker = chair;
        log_.bid = table.Bid();
        NotifyStartData();
    } else if (table.BlackDigCount() == kChairs) {
        table.SetPhase(1);
        table.SetTableWord(chair);  // the last chair that declined
        table.RemoveStatus(kStatusBlackDig);
        table.SetPlaying();
        table.SetCurrentChairTimed(table.GetPrevChair(chair), table.AuctionBankerTime());
        NotifyStartData();
    } else {
        table.SetCurrentChairTimed(table.GetPrevChair(chair), table.HeiWaTime());
    }
    Moved();
    return true;
}

// The table judges the bid and sets done when the auction is over. Until then each bid is
// announced by itself; the closing bid travels inside the auction result instead.
bool DumeRoom::RequestBid(const _tagAUCTION_REQUEST& request, bool automatic) {
    CGameTable& table = *table_;
    int32_t done = 0;
    if (!running_ || table.OnAuctionBanker(request, &done) == 0) {
        return false;
    }
    const int32_t chair = request.nChairNo;
    // A pass is logged as 0 whatever number the request carried.
    const int32_t bid = request.nPassed != 0 ? 0 : request.nBid;
    log_.actions.push_back({chair, HandActionKind::kBid, {}, 0, bid, automatic});
    if (automatic) {
        table.NotifyAutoAuction(this, request);
    } else {
        table.NotifyAuction(this, request);
    }
    if (done == 0) {
        const int32_t words[10] = {0, chair, request.nPassed, request.nBid};
        NotifyWords(kNotifyBid, kEveryChair, words, 10);
        Moved();
        return true;
    }
    const int32_t banker = table.BankerChair();
    table.SetFirstChairAfterAuction(banker);
    table.NotifyBanker(this);
    // On this path finished stays false and no auction result is queued, so PlayHand() returns
    // null.
    if (table.OnAuctionFinished() == 0) {
        // No chair can own the pit (no heart from the 4 up was dealt): the
        // hand ends without a result.
        running_ = false;
        Moved();
        return true;
    }
    log_.banker = banker;
    log_.bid = table.Bid();
    int32_t words[39] = {};
    words[0] = banker;
    words[1] = table.Bid();
    // The four bottom cards fill words 2 to 5; words 6 to 33 stay zero, and the closing bid starts
    // at 34.
    table.GetBottomCards(words + 2);
    words[34] = chair;
    words[35] = request.nPassed;
    words[36] = request.nBid;
    words[37] = table.GetCurrentChair();
    words[38] = table.BlackDigFactor();
    NotifyWords(kNotifyAuctionResult, kEveryChair, words, 39);
    Moved();
    return true;
}

// Each chair chooses once; a second choice is refused, as is one outside the doubling phase.
bool DumeRoom::RequestDouble(int32_t chair, int32_t factor, bool automatic) {
    CGameTable& table = *table_;
    const int32_t mode = settings_.doubleMode;
    // Factor 1 is open in every mode, bit 1 of the mode opens 2 and bit 2 opens 4. Mode 2
    // therefore allows 1 and 4 but not 2, and mode 0 only 1.
    const bool allowed =
        factor == 1 || (factor == 2 && (mode & 1) != 0) || (factor == 4 && (mode & 2) != 0);
    if (!running_ || (table.Status() & kStatusDoubling) == 0 || chair < 0 || chair >= kChairs ||
        doubled_[chair] || !allowed) {
        return false;
    }
    table.SetDoubleFactor(chair, factor);
    doubled_[chair] = true;
    log_.actions.push_back({chair, HandActionKind::kDouble, {}, 0, factor, automatic});
    // The two closing flags encode the factor: 1 gives 0 and 0, 2 gives 1 and 0, 4 gives 1 and 1.
    const int32_t words[9] = {0, 0, 0, chair, factor >= 2 ? 1 : 0, factor == 4 ? 1 : 0};
    NotifyWords(kNotifyDouble, kEveryChair, words, 9);
    // Checked after the chair's own message is queued, so clients see the last choice before the
    // summary.
    if (std::all_of(doubled_.begin(), doubled_.end(), [](bool d) { return d; })) {
        FinishDoubling();
    }
    Moved();
    return true;
}

void DumeRoom::FinishDoubling() {
    CGameTable& table = *table_;
    const int32_t words[4] = {table.DoubleFactor(0), table.DoubleFactor(1), table.DoubleFactor(2),
                              table.GetCurrentChair()};
    NotifyWords(kNotifyDoubleDone, kEveryChair, words, 4);
    table.EnterPlayStatus();
    // The same chair keeps the turn but gets a fresh time, so the wait for the doubles is not
    // taken from its throw.
    table.SetCurrentChairTimed(table.GetCurrentChair(), table.OperateTime());
}

// Validation comes first because everything after it changes the table. The throw is applied and
// reported to the table's record, then the turn moves, and only then is the message built, so it
// carries the next turn's time.
bool DumeRoom::RequestThrow(const _tagCARDS_THROW& cardsThrow, bool automatic) {
    CGameTable& table = *table_;
    if (!running_ || table.ValidateThrow(cardsThrow) == 0) {
        return false;
    }
    if ((table.Status() & kStatusDoubling) != 0) {
        // The first throw ends the doubling: who has not chosen keeps 1.
        for (int32_t c = 0; c < kChairs; ++c) {
            if (!doubled_[c]) {
                table.SetDoubleFactor(c, 1);
                doubled_[c] = true;
            }
        }
    }
    table.OnCardsThrown(cardsThrow);
    _tagCARDS_THROW record = cardsThrow;
    record.unit = table.GameData()->unitOnTable;  // the table's own reading
    if (automatic) {
        table.NotifyAutoThrow(this, record);
    } else {
        table.NotifyThrow(this, record);
    }
    HandAction action{record.nChairNo,   HandActionKind::kThrow, {},
                      record.unit.nType, record.unit.nValue,     automatic};
    // Bounded by the slot count as well as the card count, so the loop cannot read past the card
    // array.
    for (int32_t i = 0; i < record.unit.nCardCount && i < kUnitCardSlots; ++i) {
        action.cards.push_back(record.unit.nCards[i]);
    }
    log_.actions.push_back(std::move(action));
    const bool over = table.NextAfterThrow(record) != 0;
    record.nNextSeconds = table.OperateTime();
    uint8_t bytes[kCardsThrowWireSize];
    WriteCardsThrow(record, bytes);
    Notify(kNotifyThrown, kEveryChair, bytes, sizeof(bytes));
    // The thrown message is already queued, so clients see the last cards before the result.
    if (over) {
        EndHand(record.nChairNo);
    }
    Moved();
    return true;
}

// Here the turn moves before the pass is reported, the reverse of a throw, so the record passed on
// already has the time for the next turn.
bool DumeRoom::RequestPass(const _tagPASS_REQUEST& pass, bool automatic) {
    CGameTable& table = *table_;
    if (!running_ || table.IsCurrentThrower(pass) == 0) {
        return false;
    }
    _tagPASS_REQUEST record = pass;
    table.NextAfterPass(record);
    record.nNextSeconds = table.OperateTime();
    if (automatic) {
        table.NotifyAutoPass(this, record);
    } else {
        table.NotifyPass(this, record);
    }
    log_.actions.push_back({pass.nChairNo, HandActionKind::kPass, {}, 0, 0, automatic});
    int32_t words[sizeof(record) / 4];
    // The request is sent as its plain 32-bit words; changing the struct's fields changes the
    // message too.
    std::memcpy(words, &record, sizeof(record));
    NotifyWords(kNotifyPassed, kEveryChair, words, sizeof(record) / 4);
    Moved();
    return true;
}

// Settles the hand in order: the result block is built first, the header and player records are
// derived from it, and those records go to the table's record and to the players' totals. The log
// and the result message both take their figures from the same block.
void DumeRoom::EndHand(int32_t winner) {
    CGameTable& table = *table_;
    std::vector<int32_t> block(kDumeResultWords, 0);
    table.BuildGameResults(block.data(), 0, winner, 0, levelNames_);
    int32_t header[kResultsHeaderWords] = {};
    int32_t records[kChairs * kPlayerResultWords] = {};
    table.FillResultsHeader(block.data(), 0, 0, kResultCode, header, records);
    const int32_t count = kChairs;
    table.WriteRecordScores(0, &count, records);
    table.AddPlayerScores(records);
    for (int32_t c = 0; c < kChairs; ++c) {
        log_.scores[c] = block[kResultScoreChanges + c];
        log_.silver[c] = block[kResultDepositChanges + c];
        log_.cuts[c] = block[kResultCuts + c];
        log_.doubles[c] = block[kDoubleFactorWord + c];
        // Games won and lost, for the record's user lines.
        users_[c]->resultWord1 += log_.scores[c] > 0 ? 1 : 0;
        users_[c]->resultWord2 += log_.scores[c] < 0 ? 1 : 0;
    }
    log_.winner = winner;
    log_.finished = true;
    log_.result = block;
    // Copied before the optional flush, so the log has the text whether or not the records are
    // written to a file.
    log_.recordText = table.RecordText();
    NotifyWords(kNotifyResult, kEveryChair, block.data(), block.size());
    if (settings_.flushRecords) {
        table.FlushRecordFile();
    }
    running_ = false;
}
