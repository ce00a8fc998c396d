// The unit searches of the hint, the automatic action and the selection
// completion: the first of the rules table's finders, in a fixed order, that
// finds a unit of the requested kinds above the unit to beat.
#pragma once

#include <cstdint>
#include <vector>

#include "table/common/dume/GameTable.h"

// Before searching, bit 0 of the table's option word (wild cards counted
// apart) is cleared when optionFlag is 0 and the room option word A goes into
// the table's eight per-chair option words, which decide the bomb rule.
// Answers 1 and writes the unit's ids into outIds (at most outCapacity) when a
// unit was found, else 0; outUnit receives the unit (the unit to beat when
// none). Shortest lengths first.
int32_t AnalyseHand(CGameTable& rules, int32_t roomOptionA, const int32_t* ids, int32_t count,
                    int32_t* outIds, int32_t outCapacity, const _tagCARDS_UNIT& toBeat,
                    _tagCARDS_UNIT& outUnit, int32_t kinds, int32_t optionFlag);
// The same with the longest lengths first and the kinds the dig-pit table
// recognises no throw of (triples with attachments, four with two or four,
// the rocket) besides.
int32_t AnalyseHand2(CGameTable& rules, int32_t roomOptionA, const int32_t* ids, int32_t count,
                     int32_t* outIds, int32_t outCapacity, const _tagCARDS_UNIT& toBeat,
                     _tagCARDS_UNIT& outUnit, int32_t kinds, int32_t optionFlag);

// AnalyseHand over a list of ids: the unit found, and its ids when asked.
bool AnalyseIds(CGameTable& rules, int32_t roomOptionA, const std::vector<CardId>& ids,
                const _tagCARDS_UNIT& toBeat, int32_t kinds, int32_t optionFlag,
                _tagCARDS_UNIT& found, std::vector<CardId>* foundIds = nullptr);
// AnalyseHand2 the same way.
bool AnalyseIds2(CGameTable& rules, int32_t roomOptionA, const std::vector<CardId>& ids,
                 const _tagCARDS_UNIT& toBeat, int32_t kinds, int32_t optionFlag,
                 _tagCARDS_UNIT& found, std::vector<CardId>* foundIds = nullptr);

// Whether a unit takes every card of each rank it uses (its count of each of
// its ranks equals the hand's, 16 rank counts), so no group of the hand breaks.
bool KeepsRanksWhole(const CARD_RULE_CALLBACKS& rules, const int32_t* handCounts,
                     const std::vector<CardId>& unitIds);
