/*
 * Reduces the status word to a single phase, from which the turn clock's anchor is then chosen.
 */
#include "game/ScenePhase.h"

#include "table/Table.h"

// The bits are tested in a fixed order: a word with both the bidding and doubling bits set counts
// as bidding, and one with none of the three as play.
GamePhase PhaseOfStatus(uint32_t status) {
    if ((status & kStatusBidding) != 0) {
        return kPhaseBid;
    }
    if ((status & kStatusBlackDig) != 0) {
        return kPhaseBlackDig;
    }
    return (status & kStatusDoubling) != 0 ? kPhaseDouble : kPhasePlay;
}

ClockPlace ClockPlaceFor(uint32_t status, int32_t chair, int32_t lastThrower) {
    ClockPlace place;
    place.chair = chair;
    switch (PhaseOfStatus(status)) {
        case kPhaseBid:
            place.kind = kAnchorBid;
            break;
        case kPhaseBlackDig:
            place.kind = kAnchorBlackDig;
            break;
        case kPhaseDouble:
            place.ownBoard = true;
            place.kind = kAnchorDouble;
            break;
        case kPhasePlay:
            place.kind = lastThrower == -1 ? kAnchorLead : kAnchorFollow;
            break;
    }
    return place;
}
