// What the card-game scene does with the own hand's selection: a press or
// drag over the cards, the completion of a selection to the one unit it
// belongs to, the select buttons, the hint cycle and the automatic lead. The
// searches go through `SkUnitSearch`, so a scene whose game has its own rules
// searches with them.
#pragma once

#include <cstdint>
#include <vector>

#include "gameframe/SkHand.h"
#include "gameframe/SkRulesTable.h"

namespace skhand {

// The two unit searches of the scene (the arguments of SkAnalyseHand).
class SkUnitSearch {
public:
    virtual ~SkUnitSearch() = default;
    virtual int32_t AnalyseHand(const int32_t* ids, int32_t count, int32_t* outIds,
                                int32_t outCapacity, _tagCARDS_UNIT toBeat, _tagCARDS_UNIT& outUnit,
                                int32_t kinds, int32_t flag) = 0;
    virtual int32_t AnalyseHand2(const int32_t* ids, int32_t count, int32_t* outIds,
                                 int32_t outCapacity, _tagCARDS_UNIT toBeat,
                                 _tagCARDS_UNIT& outUnit, int32_t kinds, int32_t flag) = 0;
};

// The card-game layer's own searches on the temporary rules table.
class SkTableSearch : public SkUnitSearch {
public:
    int32_t AnalyseHand(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                        _tagCARDS_UNIT toBeat, _tagCARDS_UNIT& outUnit, int32_t kinds,
                        int32_t flag) override {
        return SkAnalyseHand(ids, count, outIds, outCapacity, toBeat, outUnit, kinds, flag);
    }
    int32_t AnalyseHand2(const int32_t* ids, int32_t count, int32_t* outIds, int32_t outCapacity,
                         _tagCARDS_UNIT toBeat, _tagCARDS_UNIT& outUnit, int32_t kinds,
                         int32_t flag) override {
        return SkAnalyseHand2(ids, count, outIds, outCapacity, toBeat, outUnit, kinds, flag);
    }
};

// A search over a list of ids; the unit found and its ids.
bool SearchIds(SkUnitSearch& search, bool longestFirst, const std::vector<CardId>& ids,
               const _tagCARDS_UNIT& toBeat, int32_t kinds, int32_t flag, _tagCARDS_UNIT& found,
               std::vector<CardId>* foundIds = nullptr);
// The ids of a unit (its card count of them, clamped to the slots).
std::vector<CardId> UnitIds(const _tagCARDS_UNIT& unit);
// An empty unit (type 0, every slot -1).
_tagCARDS_UNIT NoUnit();

// ---- press and drag ----

// What the end of a press or drag did with the marked cards.
struct SkDragMarks {
    bool lowered = false;  // every marked card was raised, so all were lowered
    int32_t marked = 0;    // cards marked (and raised) otherwise
    int32_t raised = 0;    // raised cards of the hand afterwards
};
// Marked cards that were all raised are lowered; otherwise every marked card
// is raised with raise time `now`. The marks are cleared.
SkDragMarks ApplyDragMarks(SkHand& hand, uint32_t now);
// The straight completion after a drag: when the drag raised two or more
// cards, the completion changed nothing and no other card was raised, the
// selection becomes the best straight-like unit among them (free lead: more
// distinct ranks first, then more cards) or the unit of the table's kind
// that beats the table (following a unit of four cards or more).
void CompleteDraggedStraight(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search,
                             const SkDragMarks& marks, int32_t autoSelected);

// ---- completion ----

// The kinds the completion tries, in order.
inline constexpr int32_t kAutoSelectKinds[] = {0x20, 0x200, 0x40, 0x400, 0x80000};
// On a free lead, raises the whole hand when it is one unit; when following,
// raises the one unit that beats the table and holds the raised cards (the
// player's own choice of suits kept). 1 when the selection changed.
int32_t AutoSelectCombination(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search);

// The whole end of a press or drag (marks, completion, straight completion).
void ApplyDragSelection(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search, uint32_t now);

// ---- select buttons ----

inline constexpr int32_t kSelectSinglesCommand = 80000138;
inline constexpr int32_t kSelectPairsCommand = 80000139;
inline constexpr int32_t kSelectTriplesCommand = 80000140;
inline constexpr int32_t kSelectBombsCommand = 80000142;

// Lowers every raised card, then finds a unit of the kind among the ids; with
// `raise` raises it. 1 when found.
int32_t MatchUnit(SkHand& hand, const std::vector<CardId>& ids, int32_t kind, bool raise,
                  SkUnitSearch& search);
// A select button: all cards lowered; the button pressed again clears the
// selection and the active command; otherwise singles, pairs and triples
// raise every rank held 1, 2 or 3 times, bombs the four kings and every rank
// held 4 to 8 times, and the button becomes the active command.
void SelectButton(SkHand& hand, int32_t command, int32_t& activeCommand, SkUnitSearch& search);

// ---- hints and the automatic lead ----

struct SkHintUnits {
    _tagCARDS_UNIT hint{};   // the last unit of the search that may split groups
    _tagCARDS_UNIT clean{};  // the last unit that kept every rank group whole

    void Clear() { *this = SkHintUnits{}; }
};

enum class SkHintOutcome {
    kNothing,  // a free lead: nothing to beat
    kRaised,   // a hint is raised: update the throw button, play the click
    kPass,     // nothing beats the table: pass
};

// Whether the unit takes every card of each of its ranks from the hand.
bool KeepsRankGroups(const int32_t* handCounts, const std::vector<CardId>& unitIds);
// The hint button.
SkHintOutcome OnHint(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search,
                     SkHintUnits& hints);
// The next unit above the last whole-group hint (or above the table's unit)
// that keeps the hand's rank groups whole: remembered and raised.
bool SelectHintCards(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search,
                     SkHintUnits& hints);
// The automatic action's choice while following: the first unit that keeps
// the groups whole, else the first that beats the table. True when raised.
bool NextHint(SkHand& hand, const SkTableUnit& table, SkUnitSearch& search, SkHintUnits& hints);
// The automatic lead: the lowest card's rank when it is held at most three
// times, else the lowest rank held once, twice, ... up to eight times.
void FindBestRank(SkHand& hand);

}  // namespace skhand
