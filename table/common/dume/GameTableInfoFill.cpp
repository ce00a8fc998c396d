// What a client is told about a dig-pit hand: the table state, the start
// data of a hand (with the receiver's own cards), the whole table information
// for a client that joins (other hands hidden) and the enter-game block.
// Records are built in memory and written little-endian into the buffer.
#include <algorithm>
#include <cstring>

#include "comm/LittleEndian.h"
#include "table/TableClock.h"
#include "table/common/dume/GameTable.h"

namespace {

constexpr int32_t kHandSize = 16;
constexpr int32_t kEnterRecentWord = 22;
constexpr int32_t kEnterTotalsWord = 262;
constexpr int32_t kEnterDoublingWord = 270;
constexpr int32_t kPhaseBottomShown = 2;

// Lets only 1, 2 and 4 through; an unset 0 or a stray 3 becomes 1, which changes nothing when
// multiplied.
int32_t FactorOrOne(int32_t factor) {
    return factor == 1 || factor == 2 || factor == 4 ? factor : 1;
}

}  // namespace

// Writes the part of the head that is the same for every receiver. The hand size and the turn
// seconds stay 0 and both card lists stay -1; FillStartData and FillTableInfo read the bytes back
// and add what their receiver may have. A null or short buffer is left untouched, with no answer
// to tell the caller.
void CGameTable::FillTableState(void* buffer, int32_t length) {
    if (buffer == nullptr || length < static_cast<int32_t>(kGameStartDataSize)) {
        return;
    }
    GameTableState state;
    std::memset(&state, 0, sizeof(state));
    std::memcpy(state.szGameId, m_gameIdText, sizeof(state.szGameId));
    state.szGameId[sizeof(state.szGameId) - 1] = '\0';
    state.nGameBoutIndex = m_gameBoutIndex;
    state.nBaseDeposit = m_baseDeposit;
    state.nBaseScore = m_baseScore;
    state.nDepositGame = AllChairsHaveUserFlag(0x4, false) ? 1 : 0;
    state.nAllFlag4000 = AllChairsHaveUserFlag(0x4000, false) ? 1 : 0;
    state.nBankerChair = m_bankerChair;
    state.nCurrentChair = GetCurrentChair();
    state.nStatus = Status();
    state.nOperateTime = m_operateTime;
    state.nConstant90 = 90;
    state.nConstant3 = 3;
    FillMinusOne(state.nCards, kDumeHandCards);
    state.nBid = m_bid;
    FillMinusOne(state.nBottomCards, 4);
    state.nPhase = m_phase;
    state.nTableWord = m_tableWord;
    state.nBlackDigTime = m_heiWaTime;
    state.nAuctionTime = m_auctionBankerTime;
    state.nTableWordCopy = m_tableWord;
    WriteGameStartData(state, static_cast<uint8_t*>(buffer));
}

int32_t CGameTable::FillStartData(void* buffer, int32_t length, int32_t chair, int32_t noCards) {
    if (buffer == nullptr || length < static_cast<int32_t>(kGameStartDataSize)) {
        return 0;
    }
    // Runs before FillTableState, which copies the operate, black-dig and auction times into the
    // head.
    LoadTimeouts();
    std::memset(buffer, 0, static_cast<size_t>(length));
    FillTableState(buffer, length);
    GameTableState state;
    // The head is read back from the buffer to be completed as a struct. The answer can be
    // ignored, because the size passed is exactly the one the reader asks for.
    ReadGameStartData(static_cast<const uint8_t*>(buffer), kGameStartDataSize, state);
    state.nHandSize = kHandSize;
    FillMinusOne(state.nCards, kDumeHandCards);
    if (noCards == 0 && IsValidChair(chair)) {
        // The array has 20 places, room for 16 dealt cards plus the 4 of the bottom, so a hand of
        // 16 leaves four places at -1.
        GetChairCards(chair, state.nCards, kDumeHandCards);
    }
    // The bottom is shown once its owner has taken it, never before.
    if (m_phase == kPhaseBottomShown && m_bottomTaken) {
        GetBottomCards(state.nBottomCards);
    }
    if (BombRuleHolds()) {
        // In start data this word carries the black-dig factor instead of seconds; it stays 0 when
        // the rule does not hold.
        state.nTurnSeconds = m_blackDigFactor;
    }
    WriteGameStartData(state, static_cast<uint8_t*>(buffer));
    return 1;
}

// Builds the receiver's view in a copy of the table's record, masks and completes it there, and
// encodes it over the whole buffer at the end. Only the cards-left words are changed in the
// table's own record. The answer is 0 for a null or short buffer and 1 otherwise.
int32_t CGameTable::FillTableInfo(void* buffer, int32_t length, int32_t chair, int32_t noCards) {
    if (buffer == nullptr || length < static_cast<int32_t>(kGameTableInfoSize)) {
        return 0;
    }
    std::memset(buffer, 0, static_cast<size_t>(length));
    _tagGAME_TABLE_INFO* data = GameData();
    // The table's own cards-left words are brought up to date first, so the
    // chair blocks and the card entries sent agree.
    for (int32_t c = 0; c < kDumeChairs; ++c) {
        data->chairs[c].nCardsLeft = GetHandCount(c);
    }
    auto info = std::make_unique<_tagGAME_TABLE_INFO>(*data);
    FillTableState(buffer, length);
    ReadGameStartData(static_cast<const uint8_t*>(buffer), kGameStartDataSize, info->state);
    // A start tick of 0 means no turn is being timed, and the seconds stay 0 as FillTableState
    // left them.
    if (m_turnStartTick != 0) {
        const int64_t seconds = TickSpan(m_turnStartTick, TableTick()) / 1000;
        // With an operate time of 20 the upper limit is 15, so a turn that has run 23 seconds is
        // told as 15. The inner max keeps that limit from falling below 0 for operate times under
        // 5, since clamp needs an upper bound no lower than the lower one.
        info->state.nTurnSeconds =
            static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, std::max(m_operateTime - 5, 0)));
    }
    if ((Status() & kStatusBidding) == 0 && m_bottomTaken) {
        GetBottomCards(info->state.nBottomCards);
    }
    const bool receiverSees = noCards == 0 && IsValidChair(chair);
    for (int32_t c = 0; c < kDumeChairs; ++c) {
        GameChairBlock& block = info->chairs[c];
        // These words are set afresh for every chair, so nothing copied from the table's record
        // remains in them; the loops below fill in what is known.
        block.nChairValueE = receiverSees && c == chair ? m_chairValueE[c] : 0;
        block.nBlackDig = -1;
        block.nBid = -1;
        block.nAutoPlay = 0;
        block.nDoubleFactor = 1;
    }
    // Records are applied in order, so a later one for the same chair replaces an earlier one. A
    // chair without a record keeps -1, which differs from an answer of 0.
    for (int32_t i = 0; i < m_blackDigCount; ++i) {
        const int32_t c = m_blackDigRecords[i][0];
        if (c >= 0 && c < kDumeChairs && IsValidChair(c)) {
            info->chairs[c].nBlackDig = m_blackDigRecords[i][1] != 0 ? 1 : 0;
        }
    }
    // The count is capped at the size of the record array before it is used as an index limit. A
    // pass is told as 0, and a chair that has not bid keeps -1.
    for (int32_t i = 0; i < std::min(m_bidCount, kBidRecordCount); ++i) {
        const int32_t c = m_bidRecords[i].chair;
        if (c >= 0 && c < kDumeChairs && IsValidChair(c)) {
            info->chairs[c].nBid = m_bidRecords[i].pass != 0 ? 0 : m_bidRecords[i].bid;
        }
    }
    for (int32_t c = 0; c < kDumeChairs && c < ChairCount(); ++c) {
        // 0x28 is bits 3 and 5 together; either one is enough.
        info->chairs[c].nAutoPlay = (m_chairFlags[c] & 0x28) != 0 ? 1 : 0;
    }
    for (CardEntry& entry : info->cards) {
        const bool own = receiverSees && entry.nChair == chair;
        if (entry.nState == kCardInHand) {
            const int32_t holder = entry.nChair;
            // For a card in hand this word carries the holder's number of cards left: if chair 1
            // holds 7 cards, each of its 7 entries says 7. An entry without a proper holder says
            // 0.
            entry.nThrowCount =
                holder >= 0 && holder < kDumeChairs ? data->chairs[holder].nCardsLeft : 0;
            if (!own) {
                entry.nCardId = -1;
            }
        } else if (entry.nState == kCardNotDealt) {
            // Undealt cards are the bottom: hidden until the banker holds them.
            entry.nCardId = -1;
        }
    }
    std::copy(m_chairFlags, m_chairFlags + kMaxChairs, info->nChairFlags);
    info->nCopiedWord = m_copiedWord;
    std::memcpy(info->nRecentResults, m_recentResults, sizeof(m_recentResults));
    std::memcpy(info->nRecentTotals, m_recentTotals, sizeof(m_recentTotals));
    // Without the rule the double factors keep the 1 set above, and the black-dig factor stays as
    // copied from the table's record.
    if (BombRuleHolds()) {
        for (int32_t c = 0; c < kDumeChairs; ++c) {
            info->chairs[c].nDoubleFactor = FactorOrOne(m_doubleFactors[c]);
        }
        info->nBlackDigFactor = m_blackDigFactor;
    }
    WriteGameTableInfo(*info, static_cast<uint8_t*>(buffer));
    return 1;
}

int32_t CGameTable::FillEnterGameInfo(void* buffer, int32_t length) {
    if (buffer == nullptr || length < GetEnterGameInfoSize()) {
        return 0;
    }
    // The base part is written first, and the words from 22 on then go over it. Eight chairs of 30
    // results reach word 262, eight totals reach 270, and three settings end at 272; result 5 of
    // chair 2 is word 22 + 60 + 5 = 87.
    CTable::FillEnterGameInfo(buffer, length);
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (int32_t c = 0; c < kMaxChairs; ++c) {
        for (int32_t i = 0; i < kRecentResults; ++i) {
            WriteU32Le(bytes + 4 * (kEnterRecentWord + c * kRecentResults + i),
                       static_cast<uint32_t>(m_recentResults[c][i]));
        }
        WriteU32Le(bytes + 4 * (kEnterTotalsWord + c), static_cast<uint32_t>(m_recentTotals[c]));
    }
    for (int32_t i = 0; i < 3; ++i) {
        WriteU32Le(bytes + 4 * (kEnterDoublingWord + i),
                   static_cast<uint32_t>(m_doubleSettings[i]));
    }
    return 1;
}
