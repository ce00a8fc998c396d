/*
 * Adds the dig-pit game's state and rules to CSkTable: dealing, bomb counts, time limits, and
 * which units are recognised and beat others. The hand's record is created on first need, so
 * methods reach it through GameData() instead of the bare pointer. Reset clears the hand and
 * reloads the limits, and its full form also drops results kept between hands. GetCardType fills a
 * list of candidate units, and FindBeatingUnit takes such a list and keeps the first one that
 * beats a target.
 */
#include "table/common/dume/GameTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Ini.h"
#include "platform/Paths.h"

namespace {

// Dig-pit recognition order; no other kind is ever tried.
constexpr int32_t kDumeRecognitionOrder[] = {
    kCardSingle,       kCardPair,          kCardThree,        kCardStraight,
    kCardPairStraight, kCardThreeStraight, kCardBombStraight, kCardBomb,
};

// All bits of the type must be in the mask, not just one. A type of 0 passes with any mask.
bool InMask(int32_t beatMask, int32_t type) {
    return (beatMask & type) == type;
}

// Kinds of one length family: only a unit of the same length beats them.
bool IsLengthBound(int32_t type) {
    return type == kCardStraight || type == kCardPairStraight || type == kCardThreeStraight ||
           type == kCardThreeSingleStraight || type == kCardThreePairStraight;
}

}  // namespace

CGameTable::CGameTable(int32_t roomId, int32_t tableNo, int32_t levelScheme, int32_t chairCount,
                       int32_t gameFlags, int32_t extraSetting, int32_t reserved, int32_t cardTotal,
                       int32_t packCount, int32_t maxChairCards, int32_t furtherCount1,
                       int32_t furtherCount2, int32_t furtherCount3, int32_t furtherCount4,
                       const uint8_t* optionBlock, int32_t auctionValue1, int32_t auctionValue2,
                       int32_t auctionValue3, int32_t topBid, int32_t floorBid, int32_t passValue,
                       CardRuleFunction getCardRank, CardRuleFunction getCardSuit,
                       CardRuleFunction getCardNumber, CardRuleFunction getCardScore,
                       CardRuleFunction getCardValue, CardRuleFunction getRankValue)
    : CSkTable(roomId, tableNo, levelScheme, chairCount, gameFlags, extraSetting, reserved,
               cardTotal, packCount, maxChairCards, furtherCount1, furtherCount2, furtherCount3,
               furtherCount4, optionBlock, auctionValue1, auctionValue2, auctionValue3, topBid,
               floorBid, passValue, getCardRank, getCardSuit, getCardNumber, getCardScore,
               getCardValue, getRankValue) {
    // A Reset made by the base constructor cannot reach this override, so this class's fields are
    // set up here.
    CGameTable::Reset(1);
}

CGameTable::~CGameTable() = default;

int32_t CGameTable::Reset(int32_t full) {
    const int32_t result = CSkTable::Reset(full);
    m_bid = 0;
    InitGameData(m_gameData.get());
    m_blackDigCount = 0;
    std::memset(m_blackDigRecords, 0, sizeof(m_blackDigRecords));
    m_phase = 0;
    std::fill(std::begin(m_bottomIndices), std::end(m_bottomIndices), -1);
    // Chair 0 is a real chair, so "none" is written as -1.
    m_firstChairAfterAuction = -1;
    m_tableWord = -1;
    m_bottomTaken = false;
    std::fill(std::begin(m_bottomCards), std::end(m_bottomCards), -1);
    std::fill(std::begin(m_limitMarkers), std::end(m_limitMarkers), 0);
    if (full) {
        // The record may not exist yet, as CreateGameData makes it only when needed.
        if (m_gameData) {
            for (GameChairBlock& block : m_gameData->chairs) {
                block.nTimeWord = 20;
            }
        }
        m_copiedWord = 0;
        std::memset(m_recentResults, 0, sizeof(m_recentResults));
        std::memset(m_recentTotals, 0, sizeof(m_recentTotals));
        m_keptChair = -1;
    }
    std::fill(std::begin(m_doubleFactors), std::end(m_doubleFactors), 0);
    m_blackDigFactor = 0;
    LoadTimeouts();
    return result;
}

void CGameTable::CreateGameData() {
    // An existing record is kept untouched, so repeated calls are harmless to a hand in progress;
    // clearing is left to Reset.
    if (!m_gameData) {
        m_gameData = std::make_unique<_tagGAME_TABLE_INFO>();
        InitGameData(m_gameData.get());
    }
}

_tagGAME_TABLE_INFO* CGameTable::GameData() {
    CreateGameData();
    return m_gameData.get();
}

int32_t CGameTable::GetLevelRank() {
    return GameData()->nLevelRank;
}

int32_t CGameTable::SetLevelRank(int32_t levelRank) {
    GameData()->nLevelRank = levelRank;
    return levelRank;
}

CardEntry* CGameTable::GetCardEntry(int32_t cardId) {
    _tagGAME_TABLE_INFO* data = GameData();
    // The configured total is held to the deck size so the search stays inside the card array. The
    // pointer returned points into the table's own record.
    const int32_t entries = std::clamp(m_cardTotal, 0, kDumeDeckCards);
    for (int32_t i = 0; i < entries; ++i) {
        if (data->cards[i].nCardId == cardId) {
            return &data->cards[i];
        }
    }
    return nullptr;
}

int32_t CGameTable::DealCardToChair(int32_t chair) {
    _tagGAME_TABLE_INFO* data = GameData();
    int32_t* row = RankRowOf(chair);
    const int32_t dealt = data->nDealtCount;
    // A chair outside the table has no hand to deal to.
    if (row == nullptr || !IsValidChair(chair) || dealt < 0 ||
        dealt >= std::clamp(m_cardTotal, 0, kDumeDeckCards)) {
        return -1;
    }
    // The dealt count is also the index of the next card: after 10 cards, cards[10] goes out.
    // Cards therefore leave in the order in which they lie in the record.
    CardEntry& entry = data->cards[dealt];
    entry.nState = kCardInHand;
    entry.nChair = chair;
    entry.nPosition = 0;
    const int32_t rank = RankOf(entry.nCardId);
    // A card whose rank has no place in the row is still dealt, just not counted by rank.
    if (rank >= 0 && rank < kRankRowSize) {
        ++row[rank];
    }
    ++data->nDealtCount;
    return entry.nCardId;
}

void CGameTable::CountBomb(const _tagCARDS_THROW& cardsThrow) {
    const int32_t type = cardsThrow.unit.nType;
    // Two jokers count as a bomb too, and nothing is counted unless the bomb rule holds.
    if ((type != kCardBomb && type != kCardTwoJokers) || !BombRuleHolds()) {
        return;
    }
    _tagGAME_TABLE_INFO* data = GameData();
    ++data->nBombCount;
    const int32_t chair = cardsThrow.nChairNo;
    // The table's total has already gone up; only the chair's own count needs a chair in range.
    if (chair >= 0 && chair < kDumeChairs) {
        ++data->chairs[chair].nBombs;
    }
}

std::string CGameTable::GetServerIniPath() const {
    return plat::JoinPath(plat::ProgramFolder(), "DuMeSvr.ini");
}

void CGameTable::LoadTimeouts() {
    const std::string path = GetServerIniPath();
    char key[24];
    // The room id is the key and each kind of limit is a section, so room 12 looks up key 12 under
    // OperateTime. The buffer holds even the longest 64-bit number with its sign.
    std::snprintf(key, sizeof(key), "%ld", static_cast<long>(RoomId()));
    m_operateTime = plat::IniGetInt("OperateTime", key, 20, path);
    m_heiWaTime = plat::IniGetInt("HeiWaTime", key, 5, path);
    m_auctionBankerTime = plat::IniGetInt("AuctionBankerTime", key, 20, path);
    m_firstThrowTime = plat::IniGetInt("FirstThrowTime", key, 20, path);
    if (m_roomTurnSeconds > 0) {
        // One positive room value replaces all four limits, whatever the ini gave.
        m_operateTime = m_heiWaTime = m_auctionBankerTime = m_firstThrowTime = m_roomTurnSeconds;
    }
}

void CGameTable::SetTurnSeconds(int32_t seconds) {
    // Zero or a negative value lifts the override, and the reload brings the ini limits back.
    m_roomTurnSeconds = std::max(seconds, 0);
    LoadTimeouts();
}

bool CGameTable::BombRuleHolds() const {
    // A single chair without bit 0x8 switches the rule off for the whole table, both for counting
    // bombs and for beating other kinds.
    return AllHaveBits(m_chairUserFlags, std::clamp(ChairCount(), 0, kMaxChairs), 0x8) != 0;
}

int32_t CGameTable::GetCardType(int32_t, const int32_t* cards, int32_t count,
                                _tagCARDS_UNITS& units, int32_t kindMask) {
    const int32_t valid = GetCardCount(cards, count);
    // The loop does not stop at the first match, because the same cards can be read as more than
    // one kind.
    for (const int32_t kind : kDumeRecognitionOrder) {
        if ((kindMask & kind) == 0) {
            continue;
        }
        if (kind == kCardBombStraight) {
            IsBombStraight(cards, count, valid, units);
        } else {
            RecogniseKind(kind, cards, count, valid, units);
        }
    }
    // The answer comes from the list's count, which is not zeroed in this method, so it must be
    // right on entry.
    return units.nCount > 0 ? 1 : 0;
}

int32_t CGameTable::FindBeatingUnit(const _tagCARDS_UNIT& target, _tagCARDS_UNITS& units) {
    const bool bombRule = BombRuleHolds();
    auto beats = [&](const _tagCARDS_UNIT& candidate) {
        const auto value = static_cast<uint32_t>(candidate.nValue);
        const auto targetValue = static_cast<uint32_t>(target.nValue);
        if (InMask(candidate.nBeatMask, target.nType)) {
            if (candidate.nType != target.nType) {
                // Across kinds, being in the mask is not enough: only a bomb wins, and only under
                // the bomb rule.
                return bombRule && candidate.nType == kCardBomb;
            }
            if (IsLengthBound(candidate.nType)) {
                // A straight of five cards never beats one of six, however high its value.
                return candidate.nCardCount == target.nCardCount && value > targetValue;
            }
            if (candidate.nType == kCardThreeWithPair) {
                // Values 90012 and 90005 both give 9, so neither beats the other, while 90005
                // beats 80012.
                return candidate.nValue / 10000 > target.nValue / 10000;  // the three decides
            }
            return value > targetValue;
        }
        // Reached when the mask does not cover the target: a unit able to beat bombs still wins
        // under the rule.
        return bombRule && (candidate.nBeatMask & kCardBomb) != 0;
    };
    for (int32_t i = 0; i < CandidateCount(units); ++i) {
        if (!beats(units.units[i])) {
            continue;
        }
        // List order decides, not strength: the first unit that wins is kept and the rest are not
        // examined.
        KeepCandidate(units, i);
        return 1;
    }
    return 0;
}

// The result is also the number of cards per rank, from 1 for a plain straight to 4 for a bomb
// straight.
int32_t CGameTable::GetStraightKind(int32_t type) {
    switch (type) {
        case kCardStraight:
            return 1;
        case kCardPairStraight:
            return 2;
        case kCardThreeStraight:
            return 3;
        case kCardBombStraight:
            return 4;
        default:
            return 0;
    }
}

int32_t CGameTable::GetStraightGroupIndex(int32_t straightKind, uint8_t passFlag) {
    // Despite its name, the argument is a unit type such as kCardPairStraight, not the 1 to 4
    // result.
    const int32_t cardsPerRank = GetStraightKind(straightKind);
    if (cardsPerRank == 0) {
        return -1;
    }
    // Gives 4 to 7 with a zero flag and 8 to 11 otherwise: a pair straight is 2 + 3 = 5 or 2 + 7 =
    // 9.
    return cardsPerRank + (passFlag == 0 ? 3 : 7);
}
