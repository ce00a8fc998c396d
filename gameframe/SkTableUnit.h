// The unit on the table as the own hand's logic reads it, kept apart from
// the rules table so the scene's header needs no table headers.
#pragma once

#include <cstdint>

#include "table/CardUnits.h"

namespace skhand {

// The unit on the table as the hand logic reads it from the scene's
// last-throw record: the chair that threw it (-1 when the table is clear, a
// free lead) and the unit.
struct SkTableUnit {
    int32_t chair = -1;
    _tagCARDS_UNIT unit{};

    bool FreeLead() const { return chair == -1; }
};

}  // namespace skhand
