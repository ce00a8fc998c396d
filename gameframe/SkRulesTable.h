// The card-game layer's rules: every search and check of the own hand runs on
// a short-lived rules table with the default card rules, built for the one
// call and dropped right after it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gameframe/SkTableUnit.h"
#include "table/CardRules.h"
#include "table/CardUnits.h"
#include "table/SkTable.h"

namespace skhand {

// Every kind the card-game layer recognises: single, pair, three, three with a
// pair, straight, straight of pairs, of triples and of three-with-pair, bomb,
// four kings.
inline constexpr int32_t kSkCardKinds = 0x81767;

// The temporary rules table: a card-game table of four packs with room for 64
// cards a chair. Building a table installs its rule set process-wide; this
// one puts back the set that was installed before it once it goes, so a
// search never changes how the rest of the program ranks cards.
class SkRulesTable {
public:
    SkRulesTable();
    ~SkRulesTable();
    SkRulesTable(const SkRulesTable&) = delete;
    SkRulesTable& operator=(const SkRulesTable&) = delete;

    CSkTable& Table() { return *table_; }

private:
    CARD_RULE_CALLBACKS previous_;
    std::unique_ptr<CSkTable> table_;
};

// The search of one unit among `ids` that beats `toBeat` (an empty unit, type
// 0, beats nothing) of the kinds in `kinds`; flag 0 counts wild cards by rank.
// Answers 1 with the unit in `outUnit` and its ids in `outIds` (at most
// `outCapacity`), else 0 with `outUnit` a copy of `toBeat`. Shortest lengths
// first.
int32_t SkAnalyseHand(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                      const _tagCARDS_UNIT& toBeat, _tagCARDS_UNIT& outUnit, int32_t kinds,
                      int32_t flag);
// The same with the longest lengths first.
int32_t SkAnalyseHand2(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                       const _tagCARDS_UNIT& toBeat, _tagCARDS_UNIT& outUnit, int32_t kinds,
                       int32_t flag);

// The reading of a selection the throw would send: the cards recognised for
// the chair, then on a free lead the best reading, when following the reading
// that beats the table. `beats` is false when nothing beats the table; the
// unit is then the first reading as recognised. False when the cards read as
// no unit at all.
bool SkReadThrow(int32_t chair, const std::vector<CardId>& ids, const SkTableUnit& table,
                 _tagCARDS_UNIT& unit, bool& beats);
// The throw button's rule: enabled only for a selection that reads as a unit
// and, when following, beats the table.
bool SkIsThrowable(int32_t chair, const std::vector<CardId>& ids, const SkTableUnit& table);

}  // namespace skhand
