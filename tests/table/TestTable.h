// A CTable whose inner state the tests may read and set.
#pragma once

#include "table/Table.h"

// The using declarations below make the named CTable members public here without copying them, so
// a test reads and writes the very state the table's own methods work on.
class TestTable : public CTable {
public:
    // Only the chair count and the game flags vary between tests; the other constructor arguments
    // are fixed, and the defaults give three chairs with no flag set.
    explicit TestTable(int32_t chairs = 3, int32_t gameFlags = 0)
        : CTable(11, 2, 1, chairs, gameFlags, 0, 0) {}

    using CTable::as_lap;
    using CTable::bout_per_round;
    using CTable::lap_bout_count;
    using CTable::lap_count;
    using CTable::m_absenceCounters;
    using CTable::m_baseDeposit;
    using CTable::m_baseScore;
    using CTable::m_boutNumber;
    using CTable::m_boutsPerLap;
    using CTable::m_chairCounters;
    using CTable::m_chairFlags;
    using CTable::m_chairGroups;
    using CTable::m_chairMap;
    using CTable::m_chairTurnTicks;
    using CTable::m_chairValueA;
    using CTable::m_chairValueC;
    using CTable::m_confirmations;
    using CTable::m_gameStartTick;
    using CTable::m_leaveTicks;
    using CTable::m_lookers;
    using CTable::m_readyMatrix;
    using CTable::m_stake;
    using CTable::m_startAdmission;
    using CTable::m_starter;
    using CTable::m_startTime;
    using CTable::m_statusTick;
    using CTable::m_thinkingTotals;
    using CTable::m_turnStartTick;
    using CTable::m_voteText;
    using CTable::total_lap;
};

// A table whose subclass turns the start countdown on.
class CountdownTable : public TestTable {
public:
    // The override is constant, so the answer does not depend on the game flags or on any state a
    // test sets.
    bool IsCountdownEnabled() override { return true; }
};
