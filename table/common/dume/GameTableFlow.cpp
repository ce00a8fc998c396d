// A dig-pit hand on the server: the start, the black dig and the auction for
// the pit, the bottom cards, the turns of play, applying a validated throw
// and passes. Everything a client sends arrives here through the room and is
// checked before it touches the hand record.
#include <algorithm>
#include <cstring>

#include "comm/RandomId.h"
#include "table/TableClock.h"
#include "table/TableLog.h"
#include "table/common/dume/GameTable.h"

namespace {

// An ascending auction ends at once on a bid of at least this entry, a descending one on a bid of
// at most the next. The entry after that is the bid used when everybody passes in a descending
// auction.
constexpr int32_t kHighestBidSetting = 3;  // index into the auction values
constexpr int32_t kLowestBidSetting = 4;
constexpr int32_t kDefaultBidSetting = 5;
// One above the highest bid the auction accepts, so a black dig can be told from a pit won by
// bidding.
constexpr int32_t kBlackDigBid = 4;
constexpr int32_t kPhaseBottomShown = 2;
constexpr int32_t kLowestHeartFromFour = 27;  // ids above it: the hearts from the 4 up
constexpr int32_t kHearts = 2;

// For these kinds a throw must have as many cards as the unit of the same kind on the table.
// ValidateThrow tests this in addition to the value.
bool IsLengthBound(int32_t type) {
    return type == kCardStraight || type == kCardPairStraight || type == kCardThreeStraight ||
           type == kCardThreeSingleStraight || type == kCardThreePairStraight;
}

void LogValidateFailure(int32_t line, const char* message) {
    TableLog(TableLogSite{kLogError, "..\\common\\dume\\DuMetbl", line,
                          "int __thiscall CGameTable::ValidateThrow(struct _tagCARDS_THROW *)"},
             "%s", message);
}

}  // namespace

// ---------------------------------------------------------------- start

int32_t CGameTable::CheckStartGame(int32_t* outChair, int32_t startTime, int32_t startArgument,
                                   int32_t stakeBase, int32_t minimumDeposit, int32_t feePerHundred,
                                   int32_t lossCap, int32_t feePercent, int32_t winLimit,
                                   int32_t cutMode, int32_t cutAmount, int32_t stakeCap,
                                   int32_t timeCostLimit, int32_t baseScoreArgument,
                                   int32_t minimumScore, int32_t maximumScore, int32_t maximumHands,
                                   int32_t maximumGameBoutIndex, int32_t minimumPresent,
                                   int32_t proportionalRate, int32_t proportionalThreshold) {
    // This is the only check made before anything changes. A refusal further down leaves the new
    // stake, the stopped countdown and the reset players in place, but the hand number is not
    // raised.
    if (const int32_t refused = CheckStartPresence(outChair, minimumPresent)) {
        return refused;
    }
    m_stake = {stakeBase,        minimumDeposit,
               feePerHundred,    lossCap,
               feePercent,       winLimit,
               cutMode,          cutAmount,
               stakeCap,         timeCostLimit,
               minimumScore,     maximumScore,
               proportionalRate, proportionalThreshold};
    m_startArgument = startArgument;
    StopCountdown();
    ResetPlayersForNewGame();
    if (IsDepositGame()) {
        // With the flag set, the stake cap itself serves as the base deposit; otherwise it is
        // worked out from the base stake.
        m_baseDeposit =
            (GameFlags() & kGameFlagFixedBaseDeposit) != 0 ? stakeCap : CalcBaseDeposit(stakeBase);
        if (const int32_t refused = CheckStartDeposits(outChair, minimumDeposit)) {
            return refused;
        }
    }
    if (const int32_t refused =
            CheckStartScores(outChair, minimumScore, maximumScore, maximumHands)) {
        return refused;
    }
    // The hand number rises only for a hand that really starts.
    if (m_gameBoutIndex + 1 > maximumGameBoutIndex) {
        return RefuseStart(outChair, kStartRefusedBouts, -1);
    }
    ++m_gameBoutIndex;
    m_gameStartTick = TableTick();
    m_baseScore = GetBaseScore(baseScoreArgument);
    // A start time of 0 means now, taken from the table clock.
    const int32_t start = startTime != 0 ? startTime : static_cast<int32_t>(TableUnixTime());
    m_startTime = start;
    m_startTimeCopy = start;

    SnapshotDeposits(0);
    CreateGameData();
    NoOp28();
    // The hand opens with the black dig. The auction gets its status bit later, through
    // SetPlaying.
    AddStatus(kStatusPlaying | kStatusBlackDig);
    // The hand number must have been raised by now, because ChooseFirstChair recognises the first
    // hand by the value 1. The chair drawn here is only a provisional banker until the black dig
    // or the auction names one.
    m_bankerChair = ChooseFirstChair();
    SetCurrentChairTimed(m_bankerChair, m_heiWaTime);
    Stub26();
    AssignSoloGroups();
    GetBoutIndex();
    MakeRandomIdIfEmpty(m_gameIdText);
    return 1;
}

// The base class resets its own part first; the results, totals and word cleared afterwards belong
// to this table.
void CGameTable::ResetGame() {
    CSkTable::ResetGame();
    std::memset(m_recentResults, 0, sizeof(m_recentResults));
    std::memset(m_recentTotals, 0, sizeof(m_recentTotals));
    m_copiedWord = 0;
}

int32_t CGameTable::SetPlaying() {
    return AddStatus(kStatusPlaying | kStatusBidding);
}

// No choice is made here: the banker was already set at the start, by the black dig or by the
// auction.
int32_t CGameTable::ChooseBanker() {
    return m_bankerChair;
}

// The first hand draws a chair at random, and later hands begin with the kept chair as long as it
// is valid.
int32_t CGameTable::ChooseFirstChair() {
    // A kept chair from outside the table (none kept yet) falls back to a draw.
    if (m_gameBoutIndex == 1 || !IsValidChair(m_keptChair)) {
        return RandomBelow(ChairCount());
    }
    return m_keptChair;
}

int32_t CGameTable::StartFromBanker() {
    SetCurrentChairTimed(m_bankerChair, m_operateTime);
    return GetCurrentChair();
}

// Adds the time since m_statusTick to the chair's account in whole seconds; 2900 ticks count as 2
// and the rest is lost. A chair outside the table changes nothing but still gets the operate time
// back.
int32_t CGameTable::AccumulateThinkTime(int32_t chair) {
    if (chair < 0 || chair >= kDumeChairs) {
        return m_operateTime;
    }
    GameChairBlock& block = GameData()->chairs[chair];
    block.nThinkSeconds += static_cast<int32_t>(TickSpan(m_statusTick, TableTick()) / 1000);
    block.nOperateTime = m_operateTime;
    return m_operateTime;
}

// ---------------------------------------------------------------- black dig and auction

bool CGameTable::AddBlackDigDecision(int32_t chair, int32_t decision) {
    if ((Status() & kStatusBlackDig) == 0 || !IsValidChair(chair) || chair != GetCurrentChair() ||
        m_blackDigCount >= kDumeChairs) {
        // The count is also the next free record, so this limit keeps the writing below within one
        // record per chair.
        return false;
    }
    for (int32_t i = 0; i < m_blackDigCount; ++i) {
        if (m_blackDigRecords[i][0] == chair) {
            return false;
        }
    }
    int32_t* record = m_blackDigRecords[m_blackDigCount++];
    std::fill(record, record + 6, 0);
    record[0] = chair;
    record[1] = decision;
    return true;
}

// Names the banker without an auction. The bottom cards are not handed out here; that is left to
// OnAuctionFinished.
bool CGameTable::TakeBlackDig(int32_t chair) {
    if ((Status() & kStatusBlackDig) == 0 || !IsValidChair(chair)) {
        return false;
    }
    m_bankerChair = chair;
    m_bid = kBlackDigBid;
    m_phase = kPhaseBottomShown;
    return true;
}

// Records one bid or pass and then either settles the auction or moves the turn on. Returns 0
// without a change for a refused request and 1 for a recorded one; done is set only when the
// auction is settled.
int32_t CGameTable::OnAuctionBanker(const _tagAUCTION_REQUEST& request, int32_t* done) {
    const int32_t chair = request.nChairNo;
    // A bid only counts from the chair whose turn it is, while bidding.
    if (!IsValidChair(chair) || (Status() & kStatusBidding) == 0 || chair != GetCurrentChair()) {
        return 0;
    }
    if (request.nPassed == 0 && (request.nBid < 1 || request.nBid > 3)) {
        return 0;
    }
    // Each chair speaks once, so a second request from the same chair is refused even if the turn
    // has come back to it.
    for (int32_t i = 0; i < m_bidCount; ++i) {
        if (m_bidRecords[i].chair == chair) {
            return 0;
        }
    }
    if (m_bidCount >= kBidRecordCount) {
        return 0;
    }
    BidRecord& record = m_bidRecords[m_bidCount++];
    record = {};
    record.chair = chair;
    record.pass = request.nPassed;
    record.bid = request.nBid;

    auto decide = [&](int32_t bid, int32_t banker) {
        m_bid = bid;
        m_bankerChair = banker;
        if (done != nullptr) {
            *done = 1;
        }
    };
    const bool descending = (GameFlags() & kGameFlagDescendingAuction) != 0;
    // The record just added is already counted, so this turns true with the last chair's own bid
    // or pass.
    const bool allBid =
        (GameFlags() & kGameFlagAuctionEndsWhenAllBid) != 0 && m_bidCount >= ChairCount();
    const bool bid = request.nPassed == 0;
    // A bid that reaches the limit settles the auction at once, without asking the remaining
    // chairs.
    if (bid && (descending ? request.nBid <= m_auctionValues[kLowestBidSetting]
                           : request.nBid >= m_auctionValues[kHighestBidSetting])) {
        decide(request.nBid, chair);
    } else if (allBid) {
        bool anyBid = false;
        int32_t best = m_bid;
        int32_t banker = m_bankerChair;
        for (int32_t i = 0; i < m_bidCount; ++i) {
            const BidRecord& r = m_bidRecords[i];
            if (r.pass != 0) {
                continue;
            }
            anyBid = true;
            // Equality must count, because an ascending auction has already raised m_bid to the
            // best bid. After 1, 2 and a pass the search starts at 2, and only >= finds the chair
            // that bid it. Of equal bids the later one wins.
            if (descending ? r.bid <= best : r.bid >= best) {
                best = r.bid;
                banker = r.chair;
            }
        }
        if (anyBid) {
            decide(best, banker);
        } else if (descending) {
            decide(m_auctionValues[kDefaultBidSetting], m_bankerChair);
        } else {
            // When everybody passes in an ascending auction, the pit goes for a bid of 1 to the
            // holder of the lowest heart from the 4 up.
            decide(1, FindDefaultBanker());
        }
    } else {
        if (!descending && bid && request.nBid > m_bid) {
            // A descending auction leaves m_bid alone until it is settled; its best bid is found
            // from the records.
            m_bid = request.nBid;
        }
        // Turns run towards the previous chair, here as well as in NextAfterThrow and
        // NextAfterPass.
        SetCurrentChairTimed(GetPrevChair(GetCurrentChair()), m_operateTime);
    }
    return 1;
}

// Looks for the lowest heart from the 4 up that a player holds. Cards outside a hand are skipped,
// so if the 4 lies in the bottom the next heart decides. Returns -1 when no hand has one.
int32_t CGameTable::FindDefaultBanker() {
    _tagGAME_TABLE_INFO* data = GameData();
    int32_t lowest = -1;
    int32_t holder = -1;
    for (const CardEntry& entry : data->cards) {
        if (entry.nCardId > kLowestHeartFromFour && entry.nSuit == kHearts &&
            entry.nState == kCardInHand && (lowest < 0 || entry.nCardId < lowest)) {
            lowest = entry.nCardId;
            holder = entry.nChair;
        }
    }
    return holder;
}

// An invalid chair is stored as -1, which makes OnAuctionFinished begin with the banker.
void CGameTable::SetFirstChairAfterAuction(int32_t chair) {
    m_firstChairAfterAuction = IsValidChair(chair) ? chair : -1;
}

// Ends the bidding, opens the doubling or the throwing and gives the bottom to the banker. The
// taken mark makes a second call return 0, so the four cards cannot be added to the hand twice.
int32_t CGameTable::OnAuctionFinished() {
    // The pit needs an owner at the table before it can take the bottom.
    if (!IsValidChair(m_bankerChair) || m_bottomTaken) {
        return 0;
    }
    RemoveStatus(kStatusBidding);
    const int32_t first =
        IsValidChair(m_firstChairAfterAuction) ? m_firstChairAfterAuction : m_bankerChair;
    // A doubling round comes first when the bomb rule holds or the settings ask for it, and it
    // runs on its own time limit instead of the operate time.
    if (BombRuleHolds() || m_doubleSettings[0] > 0) {
        AddStatus(kStatusDoubling);
        SetCurrentChairTimed(first, m_doubleSettings[1]);
    } else {
        AddStatus(kStatusThrowing);
        SetCurrentChairTimed(first, m_operateTime);
    }
    _tagGAME_TABLE_INFO* data = GameData();
    // The clamp keeps the bottom indices checked below inside the card array, whatever total was
    // set.
    const int32_t total = std::clamp(m_cardTotal, 0, kDumeDeckCards);
    const bool indicesSet = std::all_of(std::begin(m_bottomIndices), std::end(m_bottomIndices),
                                        [&](int32_t i) { return i >= 0 && i < total; });
    int32_t* row = RankRowOf(m_bankerChair);
    // The marked cards are taken over in place only if the whole deck is dealt and all four
    // indices are usable. Otherwise the next four cards are simply dealt to the banker.
    if (data->nDealtCount >= total && indicesSet) {
        for (const int32_t index : m_bottomIndices) {
            CardEntry& entry = data->cards[index];
            entry.nState = kCardInHand;
            entry.nChair = m_bankerChair;
            entry.nPosition = 0;
            const int32_t rank = RankOf(entry.nCardId);
            if (rank >= 0 && rank < kRankRowSize) {
                // The entries are changed directly here, so the banker's rank row has to be raised
                // by hand to stay in step with the cards.
                ++row[rank];
            }
        }
    } else {
        for (int32_t i = 0; i < 4; ++i) {
            DealCardToChair(m_bankerChair);
        }
    }
    m_bottomTaken = true;
    Stub302();
    m_copiedWord = 0;
    return 1;
}

// ---------------------------------------------------------------- throws and passes

bool CGameTable::OwnReading(const _tagCARDS_THROW& cardsThrow, _tagCARDS_UNIT& reading) {
    _tagCARDS_UNITS units;
    ClearUnits(units);
    // The claimed kind is passed along because some cards can be read in several ways. If the
    // table finds no such reading, the claim fails.
    if (!GetCardType(cardsThrow.nChairNo, cardsThrow.unit.nCards, kUnitCardSlots, units,
                     cardsThrow.unit.nType)) {
        return false;
    }
    reading = units.units[0];
    return reading.nType == cardsThrow.unit.nType;
}

// Checks a throw without changing the hand: the card list, the phase, the turn, the cards held,
// the table's own reading and finally the unit to beat. Returns 1 only if all of it holds;
// OnCardsThrown then applies the throw.
int32_t CGameTable::ValidateThrow(const _tagCARDS_THROW& cardsThrow) {
    const _tagCARDS_UNIT& unit = cardsThrow.unit;
    // The card list is checked whole (count 1-20, distinct ids of this table,
    // -1 after them, one kind claimed) before anything reads it.
    if (!IsSoundThrowList(unit)) {
        return 0;
    }
    const int32_t status = Status();
    // A throw is also accepted while doubling is still open; applying it sets the status to
    // throwing.
    if ((status & kStatusPlaying) == 0 || (status & (kStatusThrowing | kStatusDoubling)) == 0) {
        return 0;
    }
    if (!IsValidChair(cardsThrow.nChairNo) || cardsThrow.nChairNo != GetCurrentChair()) {
        return 0;
    }
    if (!IsCardInHand(cardsThrow.nChairNo, unit.nCards, unit.nCardCount)) {
        LogValidateFailure(1360, "!!ValidateThrow failed   !IsCardInHand");
        return 0;
    }
    if (unit.nCardCount != GetCardCount(unit.nCards, kUnitCardSlots)) {
        LogValidateFailure(1366, "!!ValidateThrow failed   nCardCount != GetCardCount");
        return 0;
    }
    if (!IsCardIdUnique(unit.nCards, unit.nCardCount)) {
        LogValidateFailure(1371, "!!ValidateThrow failed   !IsCardIdUnique.");
        return 0;
    }
    // The claim must be the table's own reading of the cards, value and
    // beat mask included.
    _tagCARDS_UNIT reading;
    // A client therefore cannot raise the value or widen the mask of its cards: everything
    // compared below comes from the table's reading.
    if (!OwnReading(cardsThrow, reading) || reading.nValue != unit.nValue ||
        reading.nBeatMask != unit.nBeatMask) {
        return 0;
    }
    const _tagGAME_TABLE_INFO* data = GameData();
    // A last chair of -1 means a free lead, as after NextAfterPass has cleared the table, and then
    // any sound unit may be thrown.
    if (data->nLastThrowChair != -1) {
        const _tagCARDS_UNIT& onTable = data->unitOnTable;
        if (!IsBiggerUnit(onTable, reading)) {
            return 0;
        }
        // On a straight of five a higher straight of six is refused, since the kind is the same
        // but the size differs. A bomb is of another kind and passes this test.
        if (onTable.nType == reading.nType && IsLengthBound(reading.nType) &&
            onTable.nCardCount != reading.nCardCount) {
            return 0;
        }
    }
    return 1;
}

// Writes a validated throw into the hand record. Returns -1 with nothing changed if the cards do
// not read as claimed, otherwise 0. NextAfterThrow must follow, as the turn still belongs to the
// thrower.
int32_t CGameTable::OnCardsThrown(const _tagCARDS_THROW& cardsThrow) {
    const int32_t chair = cardsThrow.nChairNo;
    _tagCARDS_UNIT reading;
    if (chair < 0 || chair >= kDumeChairs || !IsSoundThrowList(cardsThrow.unit) ||
        !OwnReading(cardsThrow, reading)) {
        return -1;  // only a validated throw is applied
    }
    _tagGAME_TABLE_INFO* data = GameData();
    ++data->chairs[chair].nThrows;
    data->nLastThrowChair = chair;
    // What lies on the table is the table's own reading of the cards.
    data->unitOnTable = reading;
    // Card entries and rank row describe the same hand, so each card put on the table also leaves
    // the row. The row is not lowered below 0.
    int32_t* row = RankRowOf(chair);
    const int32_t count = reading.nCardCount;
    for (int32_t i = 0; i < count && reading.nCards[i] != kNoCard; ++i) {
        CardEntry* entry = GetCardEntry(reading.nCards[i]);
        if (entry == nullptr) {
            continue;
        }
        entry->nChair = chair;
        entry->nState = kCardOnTable;
        entry->nPosition = i;
        entry->nThrowCount = count;
        const int32_t rank = RankOf(entry->nCardId);
        if (rank >= 0 && rank < kRankRowSize && row[rank] > 0) {
            --row[rank];
        }
    }
    CountBomb(cardsThrow);
    AccumulateThinkTime(chair);
    // Any one of the three bits in 0x38 makes this throw count as automatic.
    if ((m_chairFlags[chair] & 0x38) != 0) {
        ++data->chairs[chair].nAutoThrows;
    }
    SetStatus(kStatusPlaying | kStatusThrowing);
    return 0;
}

bool CGameTable::ChairHandEmpty(int32_t chair) {
    return GetHandCount(chair) == 0;
}

// Returns 1 when the thrower has no cards left, which ends the hand, and 0 when play goes on. It
// must run after OnCardsThrown, because it looks at the hand as the throw left it.
int32_t CGameTable::NextAfterThrow(_tagCARDS_THROW& record) {
    if (ChairHandEmpty(GetCurrentChair())) {
        m_resultMode = 1;
        record.nNextChair = GetPrevChair(record.nChairNo);
        return 1;
    }
    // Chairs without cards are skipped, and the step limit stops the search after one round. A
    // chair's earlier cards are put away as its turn comes up, so they are not on the table beside
    // its next throw.
    for (int32_t step = 0; step < ChairCount(); ++step) {
        SetCurrentChairTimed(GetPrevChair(GetCurrentChair()), m_operateTime);
        GetTableCardOfChair(GetCurrentChair());
        if (!ChairHandEmpty(GetCurrentChair())) {
            break;
        }
    }
    record.nNextChair = GetCurrentChair();
    return 0;
}

// Moves the turn on until it reaches a chair with cards or the one that threw last. With three
// chairs and a throw by chair 0, passes by 2 and 1 lead back to 0, which then leads freely.
int32_t CGameTable::NextAfterPass(_tagPASS_REQUEST& record) {
    _tagGAME_TABLE_INFO* data = GameData();
    for (int32_t step = 0; step < ChairCount(); ++step) {
        SetCurrentChairTimed(GetPrevChair(GetCurrentChair()), m_operateTime);
        const int32_t current = GetCurrentChair();
        GetTableCardOfChair(current);
        // This test comes before the one for an empty hand, so the round also ends when the last
        // thrower has no cards left. In that case no next chair is entered.
        if (current == data->nLastThrowChair) {
            record.nClearedBy = current;
            // The -1 is what ValidateThrow takes as a free lead and what makes IsCurrentThrower
            // refuse a pass.
            data->nLastThrowChair = -1;
            std::memset(&data->unitOnTable, 0, sizeof(data->unitOnTable));
            GetFirstTableCard();
            record.nNewLead = 1;
            if (!ChairHandEmpty(current)) {
                record.nNextChair = current;
            }
            return 1;
        }
        if (!ChairHandEmpty(current)) {
            record.nNextChair = current;
            record.nNewLead = 0;
            return 1;
        }
    }
    return 1;
}

// A pass needs a throw to answer, so the chair that leads must throw. Unlike a throw, a pass is
// not accepted during doubling alone.
int32_t CGameTable::IsCurrentThrower(const _tagPASS_REQUEST& request) {
    const int32_t status = Status();
    return (status & kStatusPlaying) != 0 && (status & kStatusThrowing) != 0 &&
                   IsValidChair(request.nChairNo) && IsValidChair(GetCurrentChair()) &&
                   request.nChairNo == GetCurrentChair() && GameData()->nLastThrowChair != -1
               ? 1
               : 0;
}

// ---------------------------------------------------------------- the hand record

int32_t* CGameTable::GetLastThrow() {
    return &GameData()->nLastThrowChair;
}

// Changes the entry only. The rank rows are not adjusted, so a caller that puts a card into a hand
// or takes it out must do that itself; MoveCard does both.
int32_t CGameTable::SetCardState(int32_t cardId, int32_t chair, int32_t state) {
    CardEntry* entry = GetCardEntry(cardId);
    if (entry == nullptr) {
        return 0;
    }
    entry->nChair = chair;
    entry->nState = state;
    return 1;
}

int32_t CGameTable::MoveCard(int32_t from, int32_t to, int32_t cardId) {
    CardEntry* entry = GetCardEntry(cardId);
    int32_t* fromRow = RankRowOf(from);
    int32_t* toRow = RankRowOf(to);
    // All conditions are tested before the first write, so a refused move leaves entry and rows in
    // step. The card must really be in the giving chair's hand.
    if (entry == nullptr || entry->nChair != from || entry->nState != kCardInHand ||
        fromRow == nullptr || toRow == nullptr || !IsValidChair(to)) {
        return 0;
    }
    entry->nChair = to;
    const int32_t rank = RankOf(cardId);
    if (rank >= 0 && rank < kRankRowSize) {
        fromRow[rank] = std::max(fromRow[rank] - 1, 0);
        ++toRow[rank];
    }
    return 1;
}

// Writes the ids in deck order, not sorted, and returns their number. Places in out beyond that
// are left as they were, and a capacity of 0 writes nothing.
int32_t CGameTable::GetChairCards(int32_t chair, int32_t* out, int32_t capacity) {
    const int32_t limit = std::min(capacity, kDumeHandCards);
    int32_t count = 0;
    for (const CardEntry& entry : GameData()->cards) {
        if (count >= limit) {
            break;
        }
        if (entry.nState == kCardInHand && entry.nChair == chair) {
            out[count++] = entry.nCardId;
        }
    }
    return count;
}

// Wild cards are left out, so a hand of nothing else gives -1, as does an empty one. Among equal
// values the card first in deck order is returned.
int32_t CGameTable::GetBiggestCardOfChair(int32_t chair) {
    int32_t best = -1;
    int32_t bestValue = 0;
    const int32_t level = GetLevelRank();
    for (const CardEntry& entry : GameData()->cards) {
        if (entry.nState != kCardInHand || entry.nChair != chair || IsWildCard(entry.nCardId)) {
            continue;
        }
        const int32_t value = Rules().getCardValue(entry.nCardId, level);
        if (best < 0 || value > bestValue) {
            best = entry.nCardId;
            bestValue = value;
        }
    }
    return best;
}

// Despite its name this returns nothing: it turns the chair's cards on the table into played ones.
void CGameTable::GetTableCardOfChair(int32_t chair) {
    for (CardEntry& entry : GameData()->cards) {
        if (entry.nState == kCardOnTable && entry.nChair == chair) {
            entry.nState = kCardPlayed;
        }
    }
}

// Does the same for all chairs and thereby clears the whole table before a new lead.
void CGameTable::GetFirstTableCard() {
    for (CardEntry& entry : GameData()->cards) {
        if (entry.nState == kCardOnTable) {
            entry.nState = kCardPlayed;
        }
    }
}

// Ids from different packs fall on the same face through the remainder, and each face of this game
// must turn up once per pack. One unset card is enough to return 0.
int32_t CGameTable::IsDeckComplete() {
    int32_t seen[kCardsPerPack] = {};
    for (const CardEntry& entry : GameData()->cards) {
        if (entry.nCardId < 0) {
            return 0;
        }
        ++seen[entry.nCardId % kCardsPerPack];
    }
    for (int32_t face = 0; face < kDumeDeckCards; ++face) {
        if (seen[face] != m_packCount) {
            return 0;
        }
    }
    return 1;
}

// Adds six codes, both ends included, to those the base class knows.
int32_t CGameTable::IsKnownEventId(int32_t code) {
    return CSkTable::IsKnownEventId(code) || (code >= 19840339 && code <= 19840344) ? 1 : 0;
}

// ---------------------------------------------------------------- what the room decides

bool CGameTable::SetDeckOrder(const int32_t* ids, int32_t count) {
    _tagGAME_TABLE_INFO* data = GameData();
    if (ids == nullptr || count != kDumeDeckCards || data->nDealtCount != 0) {
        return false;
    }
    bool seen[kDumeDeckCards] = {};
    for (int32_t i = 0; i < count; ++i) {
        if (!IsValidCardId(ids[i]) || ids[i] >= kDumeDeckCards || seen[ids[i]]) {
            return false;
        }
        seen[ids[i]] = true;
    }
    for (int32_t i = 0; i < count; ++i) {
        CardEntry& entry = data->cards[i];
        // Clears chair, position and throw count along with the rest, so no trace of an earlier
        // deal stays in the entry.
        entry = {};
        entry.nCardId = ids[i];
        entry.nRankIndex = RankOf(ids[i]);
        entry.nSuit = SuitOf(ids[i]);
        entry.nState = kCardNotDealt;
    }
    // Without bottom indices the four cards dealt last form the bottom.
    for (int32_t i = 0; i < 4; ++i) {
        m_bottomCards[i] = ids[kDumeDeckCards - 4 + i];
    }
    return true;
}

// The indices are places in the dealing order, not card ids. Call this after SetDeckOrder, because
// the ids are looked up in the deck and a later deck order would overwrite the bottom cards again.
bool CGameTable::SetBottomIndices(const int32_t* indices) {
    if (indices == nullptr || GameData()->nDealtCount != 0) {
        return false;
    }
    for (int32_t i = 0; i < 4; ++i) {
        // A -1 is allowed and means not set. A single one is enough to make OnAuctionFinished deal
        // four cards instead of using the indices.
        if (indices[i] < -1 || indices[i] >= kDumeDeckCards) {
            return false;
        }
    }
    std::copy(indices, indices + 4, m_bottomIndices);
    for (int32_t i = 0; i < 4; ++i) {
        if (indices[i] >= 0) {
            m_bottomCards[i] = GameData()->cards[indices[i]].nCardId;
        }
    }
    return true;
}

bool CGameTable::SetDoubleFactor(int32_t chair, int32_t factor) {
    if (chair < 0 || chair >= kDumeChairs) {
        return false;
    }
    m_doubleFactors[chair] = factor;
    return true;
}

// A chair outside the table gives 0, which a caller must not mistake for a stored factor.
int32_t CGameTable::DoubleFactor(int32_t chair) const {
    return chair >= 0 && chair < kDumeChairs ? m_doubleFactors[chair] : 0;
}

// OnAuctionFinished reads the first two: a mode above 0 opens a doubling round, and the seconds
// limit its turn.
void CGameTable::SetDoubleSettings(int32_t mode, int32_t seconds, int32_t third) {
    m_doubleSettings[0] = mode;
    m_doubleSettings[1] = seconds;
    m_doubleSettings[2] = third;
}

void CGameTable::GetDoubleSettings(int32_t* out) const {
    std::copy(std::begin(m_doubleSettings), std::end(m_doubleSettings), out);
}

// Copies the whole array, so out needs room for all four cards.
void CGameTable::GetBottomCards(int32_t* out) const {
    std::copy(std::begin(m_bottomCards), std::end(m_bottomCards), out);
}
