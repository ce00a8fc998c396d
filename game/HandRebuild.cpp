/*
 * Turns the server's table state into plain values the scene can apply. RebuildCardEntry converts
 * one card entry, and PlanRebuild derives the phase from the status word, fills in what that phase
 * shows, then works out the seated and offline chairs. Chair numbers are checked before they index
 * anything, and the inputs are only read.
 */
#include "game/HandRebuild.h"

#include <algorithm>

#include "table/Table.h"

RebuiltCard RebuildCardEntry(const CardEntry& entry) {
    RebuiltCard card;
    if (!IsChairIndex(entry.nChair) || entry.nPosition < 0 || entry.nPosition >= kDumeHandCards) {
        return card;
    }
    card.placed = true;
    card.id = entry.nCardId;
    // An id of -1 still places the card, but face down.
    card.faceUp = entry.nCardId != -1;
    card.state = entry.nState;
    card.chair = entry.nChair;
    card.position = entry.nPosition;
    card.count = entry.nThrowCount;
    return card;
}

RebuildPlan PlanRebuild(const _tagGAME_TABLE_INFO& table, const _tagDOUBLE_CONFIG& config,
                        int32_t ownChair, bool looker) {
    const GameTableState& start = table.state;
    const uint32_t status = static_cast<uint32_t>(start.nStatus);
    // A looker has no own chair, whatever ownChair says, so the force-quit count stays -1 and
    // ownTurn is false.
    const bool ownChairValid = !looker && IsChairIndex(ownChair);
    RebuildPlan plan;
    plan.phase = PhaseOfStatus(status);
    plan.clockChair = start.nCurrentChair;
    if (ownChairValid) {
        plan.forceQuitCount = table.chairs[ownChair].nChairValueE;
    }
    const bool ownTurn = ownChairValid && start.nCurrentChair == ownChair;
    switch (plan.phase) {
        case kPhaseBid:
            // The time limit less the turn's seconds: 20 and 5 give 15. It is not clamped, so it
            // falls below 0 when nTurnSeconds is the larger.
            plan.clockSeconds = start.nAuctionTime - start.nTurnSeconds;
            plan.showBidButtons = true;
            break;
        case kPhaseBlackDig:
            plan.clockSeconds = start.nBlackDigTime - start.nTurnSeconds;
            plan.showBlackDigButtons = ownTurn;
            // A looker gets the waiting display too, because ownTurn is false for him.
            plan.showBlackDigWait = !ownTurn;
            plan.bottomFrameShown = false;
            break;
        case kPhaseDouble:
        case kPhasePlay:
            plan.setBottomMultiple = true;
            plan.bottomMultiple = table.nBlackDigFactor;
            if (plan.phase == kPhaseDouble) {
                plan.clockSeconds = config.nDoubleSeconds - start.nTurnSeconds;
                plan.showDoubleButtons = true;
            } else {
                plan.clockSeconds = start.nOperateTime - start.nTurnSeconds;
                plan.callMyTurn = true;
            }
            plan.bankerKnown = true;
            // bankerKnown stays true even when this gives -1, so code that indexes by the banker
            // must test the number itself.
            plan.banker = IsChairIndex(start.nBankerChair) ? start.nBankerChair : -1;
            plan.bidScore = start.nBid;
            plan.bottomFaceUp = true;
            for (int32_t i = 0; i < kBottomCards; ++i) {
                plan.bottomCards[i] = start.nBottomCards[i];
            }
            for (int32_t chair = 0; chair < kDumeChairs; ++chair) {
                // A negative factor becomes 0, which the plan reads as none told.
                plan.doubleFactors[chair] = std::max(0, table.chairs[chair].nDoubleFactor);
            }
            break;
    }
    for (const CardEntry& entry : table.cards) {
        if (IsChairIndex(entry.nChair)) {
            plan.seated[entry.nChair] = true;
        }
    }
    // The banker counts as seated even when no card entry names his chair.
    if (plan.banker >= 0) {
        plan.seated[plan.banker] = true;
    }
    for (int32_t chair = 0; chair < kDumeChairs; ++chair) {
        // A player's own chair is never marked offline; for a looker all three chairs are tested.
        if (!looker && chair == ownChair) {
            continue;
        }
        plan.offline[chair] = (table.nChairFlags[chair] & kChairOfflineBits) != 0;
    }
    return plan;
}
