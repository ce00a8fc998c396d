/*
 * Decides what the raised cards can be thrown as and when the turn passes without them. Recognise
 * lists the possible readings, ChooseThrowUnit picks one according to the table, and
 * ThrowButtonEnabled adds the room's bomb rule on top. AutoPassApplies judges the table unit and
 * the hand's size alone, without searching the hand.
 */
#include "game/ThrowRules.h"

#include "table/CardRules.h"

namespace {

// Card ranks as GetCardRank gives them.
constexpr int32_t kRankThree = 2;  // the highest rank of the game
constexpr int32_t kRankKing = 12;

bool Recognise(CGameTable& rules, const TurnView& view, const std::vector<CardId>& cards,
               _tagCARDS_UNITS& units) {
    if (cards.empty() || cards.size() > static_cast<size_t>(kUnitCardSlots)) {
        return false;
    }
    for (int32_t chair = 0; chair < kMaxChairs; ++chair) {
        rules.SetChairUserFlags(chair, view.roomOptionA);
    }
    units = _tagCARDS_UNITS{};
    // An own chair outside the table's range, such as the default -1, is read as chair 0.
    const int32_t chair = view.ownChair >= 0 && view.ownChair < kMaxChairs ? view.ownChair : 0;
    return rules.GetCardType(chair, cards.data(), static_cast<int32_t>(cards.size()), units,
                             kDumeCardKinds) != 0 &&
           units.nCount > 0;
}

bool IsStraightKind(int32_t type) {
    return type == kCardStraight || type == kCardPairStraight || type == kCardThreeStraight ||
           type == kCardThreePairStraight || type == kCardThreeSingleStraight ||
           type == kCardBombStraight;
}

}  // namespace

bool ChooseThrowUnit(CGameTable& rules, const TurnView& view, const std::vector<CardId>& cards,
                     _tagCARDS_UNIT& unit) {
    _tagCARDS_UNITS units;
    if (!Recognise(rules, view, cards, units)) {
        return false;
    }
    if (view.TableClear()) {
        rules.SelectBestUnit(units);  // keeps the best reading first
        unit = units.units[0];
        return true;
    }
    // The code below relies on this call leaving the beating reading at index 0.
    if (rules.FindBeatingUnit(view.tableUnit, units) == 0) {
        return false;
    }
    unit = units.units[0];
    return true;
}

bool ThrowButtonEnabled(CGameTable& rules, const TurnView& view,
                        const std::vector<CardId>& raised) {
    _tagCARDS_UNIT unit;
    if (!ChooseThrowUnit(rules, view, raised, unit)) {
        return false;
    }
    if (view.TableClear()) {
        return true;
    }
    // Without the bomb option a bomb thrown on a straight keeps the button off, although
    // ChooseThrowUnit accepted it.
    return view.tableUnit.nType == kCardBomb || unit.nType != kCardBomb || view.BombRoomOption();
}

bool AutoPassApplies(const TurnView& view, int32_t ownHandCount) {
    const _tagCARDS_UNIT& table = view.tableUnit;
    // Two cards left against a straight of five pass at once; four cards against five go on to the
    // rank tests.
    if (ownHandCount <= 3 && ownHandCount < table.nCardCount) {
        return true;
    }
    // The first card stands for the whole unit in the tests below; an empty unit gets -1, which
    // matches no rank there.
    const int32_t rank = table.nCardCount > 0 ? GetCardRank(table.nCards[0]) : -1;
    switch (table.nType) {
        case kCardSingle:
            if (rank == kBigJokerRank && ownHandCount == 1) {
                return true;
            }
            [[fallthrough]];
        case kCardPair:
        case kCardThree:
            return rank == kRankThree && !view.BombRoomOption();
        case kCardBomb:
            return rank == kRankThree || rank == kRankKing;
        case kCardTwoJokers:
            return true;
        default:
            return IsStraightKind(table.nType) && rank == kRankKing;
    }
}
