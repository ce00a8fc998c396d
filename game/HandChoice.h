// The automatic choices over the own hand: the lead from the hand's grouping,
// the beat of a same-rank unit without breaking a group, the single raises
// and the lead fallback. Each raises the chosen cards in the hand.
#pragma once

#include <cstdint>
#include <vector>

#include "game/HandGrouping.h"
#include "game/OwnHand.h"
#include "table/CardUnits.h"
#include "table/common/dume/GameTableInfo.h"

// The threes among the own dealt cards of the start data; at most 3.
int32_t CountThrees(const GameTableState& start);
// The diamond 2, 3 and A (the id within the deck is 0, 1 or 12): cards a
// partner's low unit is not beaten with.
bool IsKeepCard(CardId id);

// The lead: the weakest rank's preferred group (the smallest group index),
// whole. raisedCount receives how many cards were raised.
bool FindHintUnits(OwnHand& hand, int32_t ownChair, int32_t* raisedCount);
// A beat of a single, pair, three or bomb on the table from the grouping;
// false for any other kind or when nothing fits.
bool FindAutoBeat(OwnHand& hand, int32_t ownChair, const _tagCARDS_UNIT& tableUnit);
// The weakest lone single (group 0) above the table card's weight.
bool FindBeatingSingle(OwnHand& hand, const std::vector<HandRecord>& records, int32_t tableWeight);
// n cards of the weakest rank above the table's weight, from groups of
// exactly n cards first, then of n + 1 and so on up to 4.
bool FindBeatingGroup(OwnHand& hand, const std::vector<HandRecord>& records, int32_t tableWeight,
                      int32_t n);

// One card of the weakest rank held.
bool RaiseLowestCard(OwnHand& hand);
// One card of the strongest rank held.
bool RaiseHighestCard(OwnHand& hand);
// Two cards of the weakest rank held at least twice.
bool RaiseLowestGroup(OwnHand& hand);
// The lead fallback: every card of the rank of the lowest card.
void FindBestRank(OwnHand& hand);
