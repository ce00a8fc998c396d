/*
 * Pairs a critical section with a counter the destructor reads to decide whether to leave.
 */
#include "engine/EngineLock.h"

namespace Lumarex {

EngineLock::~EngineLock() {
    if (counter_ != 0) {
        section_.Leave();
    }
}

void EngineLock::Enter() {
    ++counter_;
    section_.Enter();
}

void EngineLock::Leave() {
    section_.Leave();
    counter_ = 0;
}

}  // namespace Lumarex
