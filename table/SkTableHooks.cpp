// The card-game table's part of a hand: the bid for the banker, the status
// changes of the throwing phase, who begins, and the small questions a room
// asks about chairs and hands.
#include <cstring>

#include "table/SkTable.h"
#include "table/TableClock.h"

namespace {

constexpr int32_t kTopBid = 3;  // index into the auction values
constexpr int32_t kFloorBid = 4;
constexpr int32_t kPassValue = 5;

}  // namespace

// Returns 1 for a bid that was recorded and 0 for one refused. When the auction ends, finished
// gets 1; otherwise it is left alone, so the caller sets it to 0 beforehand. It may be null.
int32_t CSkTable::OnAuctionBanker(const _tagAUCTION_REQUEST& request, int32_t* finished) {
    // A chair from outside never reaches the records.
    if (!IsValidChair(request.nChairNo)) {
        return 0;
    }
    // Bids fill the records in arrival order: the first makes the count 1 and uses slot 0. The
    // limit test must come before the slot is formed, or a surplus bid would write past the array.
    ++m_bidCount;
    if (m_bidCount > kBidRecordCount) {
        return 0;
    }
    BidRecord& record = m_bidRecords[m_bidCount - 1];
    record = {};
    record.chair = request.nChairNo;
    record.pass = request.nPassed;
    record.bid = request.nBid;

    const bool lowest = (GameFlags() & kGameFlagDescendingAuction) != 0;
    // A tie counts as a win, so in the replay below the later of two equal bids takes the banker's
    // place.
    auto wins = [&](int32_t bid, int32_t against) {
        return lowest ? bid <= against : bid >= against;
    };
    auto finish = [&]() {
        if (finished != nullptr) {
            *finished = 1;
        }
    };
    // A bid that reaches the end value closes the auction at once: in a rising auction with
    // m_auctionValues[3] at 3, a bid of 3 leaves the other chairs no turn.
    if (request.nPassed == 0 && wins(request.nBid, m_auctionValues[lowest ? kFloorBid : kTopBid])) {
        m_bankerChair = request.nChairNo;
        m_auctionValue = request.nBid;
        finish();
        return 1;
    }
    if ((GameFlags() & kGameFlagAuctionEndsWhenAllBid) != 0 && m_bidCount == ChairCount()) {
        bool anyBid = false;
        // Replays the records with m_auctionValue as the running best. Rising from 0, the bids 1,
        // pass, 2 move the banker to the first chair, then to the third.
        for (int32_t i = 0; i < ChairCount(); ++i) {
            const BidRecord& r = m_bidRecords[i];
            if (r.pass == 0 && wins(r.bid, m_auctionValue)) {
                m_bankerChair = r.chair;
                m_auctionValue = r.bid;
            }
            anyBid = anyBid || r.pass == 0;
        }
        // When everyone passed, m_bankerChair keeps its earlier value and just the auction value
        // changes.
        if (!anyBid) {
            m_auctionValue = m_auctionValues[kPassValue];
        }
        finish();
        return 1;
    }
    SetCurrentChair(GetPrevChair(GetCurrentChair()));
    return 1;
}

// Needs m_bankerChair settled by OnAuctionBanker, because the banker gets the first turn of the
// throwing phase.
int32_t CSkTable::OnAuctionFinished() {
    RemoveStatus(kStatusBidding);
    AddStatus(kStatusThrowing);
    SetCurrentChair(m_bankerChair);
    Stub302();
    return 1;
}

int32_t CSkTable::ChooseFirstChair() {
    return m_gameBoutIndex == 1 ? RandomBelow(ChairCount()) : m_bankerChair;
}

int32_t CSkTable::ChooseBankerChair(TableUser*, int32_t) {
    return m_bankerChair;
}

int32_t CSkTable::SetPlaying() {
    return AddStatus(kStatusPlaying | kStatusThrowing);
}

// Clears the whole status word, while CTable's version keeps the bits and just stamps the time.
int32_t CSkTable::SetWaiting() {
    return SetStatus(0);
}

// Replaces the word, so other bits such as a break are lost; SetPlaying adds the same two bits and
// keeps them.
int32_t CSkTable::EnterPlayStatus() {
    return SetStatus(kStatusPlaying | kStatusThrowing);
}

int32_t CSkTable::OnCardsThrown(const _tagCARDS_THROW&) {
    SetStatus(kStatusPlaying | kStatusThrowing);
    return 0;
}

int32_t CSkTable::IsCurrentThrower(const _tagPASS_REQUEST& request) {
    return (Status() & kStatusThrowing) != 0 && request.nChairNo == GetCurrentChair() ? 1 : 0;
}

int32_t CSkTable::GetSecondPrevChair(int32_t chair) {
    return GetPrevChair(GetPrevChair(chair));
}

int32_t CSkTable::IsKnownEventId(int32_t code) {
    return (code >= 19840324 && code <= 19840332) || (code >= 19840335 && code <= 19840337) ? 1 : 0;
}

void CSkTable::FillTableState(void*, int32_t) {}

int32_t CSkTable::FillTableInfo(void* buffer, int32_t length, int32_t, int32_t) {
    if (buffer == nullptr || length <= 0) {
        return 0;
    }
    std::memset(buffer, 0, static_cast<size_t>(length));
    FillTableState(buffer, length);
    return 1;
}

// The qualified call stays with this class's FillTableInfo even if a derived class overrides it.
int32_t CSkTable::FillStartData(void* buffer, int32_t length, int32_t chair, int32_t noCards) {
    return CSkTable::FillTableInfo(buffer, length, chair, noCards);
}

int32_t CSkTable::FillEnterGameInfo(void* buffer, int32_t length) {
    return CTable::FillEnterGameInfo(buffer, length);
}

int32_t CSkTable::MoveCard(int32_t, int32_t, int32_t) {
    return 1;
}

int32_t CSkTable::GetChairCards(int32_t, int32_t*, int32_t) {
    return 0;
}
