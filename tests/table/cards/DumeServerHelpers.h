// A dig-pit table driven as a server drives it: three seated users, a deck
// whose hands the test chooses, the start check and the deal.
#pragma once

#include <algorithm>
#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "table/FakeTableClock.h"
#include "table/TestRoom.h"
#include "table/cards/CardTestHelpers.h"

// A deck that deals `hands[c]` (up to 16 ids each) to chair c when the 48
// cards go round chair 0, 1, 2; the other ids fill the hands in order and
// the last four form the bottom.
inline std::vector<int32_t> DeckFor(const std::vector<std::vector<int32_t>>& hands,
                                    const std::vector<int32_t>& bottom = {}) {
    std::vector<bool> used(52, false);
    for (const auto& hand : hands) {
        for (const int32_t id : hand) {
            used[id] = true;
        }
    }
    for (const int32_t id : bottom) {
        used[id] = true;
    }
    std::vector<int32_t> rest;
    for (int32_t id = 0; id < 52; ++id) {
        if (!used[id]) {
            rest.push_back(id);
        }
    }
    size_t next = 0;
    std::vector<std::vector<int32_t>> full(3);
    for (int32_t c = 0; c < 3; ++c) {
        full[c] = c < static_cast<int32_t>(hands.size()) ? hands[c] : std::vector<int32_t>{};
        while (full[c].size() < 16) {
            full[c].push_back(rest[next++]);
        }
    }
    std::vector<int32_t> deck;
    for (int32_t r = 0; r < 16; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            deck.push_back(full[c][r]);
        }
    }
    std::vector<int32_t> tail = bottom;
    while (tail.size() < 4) {
        tail.push_back(rest[next++]);
    }
    deck.insert(deck.end(), tail.begin(), tail.end());
    return deck;
}

struct DumeServerHand {
    explicit DumeServerHand(bool bombRule = false, int32_t userFlags = 0)
        : DumeServerHand(MakeDumeTable(bombRule), bombRule, userFlags) {}
    DumeServerHand(std::unique_ptr<CGameTable> dumeTable, bool bombRule, int32_t userFlags)
        : table(std::move(dumeTable)) {
        for (int32_t c = 0; c < 3; ++c) {
            TestRoom::User* user = room.Seat(*table, 101 + c, c);
            user->deposit = 100000;
            table->SetChairUserFlags(c, (bombRule ? 0x8 : 0) | userFlags);
        }
    }

    // The start check with no limits; 1 when the hand started.
    int32_t Start(int32_t maximumBouts = INT32_MAX) {
        int32_t chair = -1;
        return table->CheckStartGame(&chair, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, INT32_MIN,
                                     INT32_MAX, INT32_MAX, maximumBouts, 3, 0, 0);
    }

    // Starts a hand with the deck and deals 16 cards to each chair.
    void Deal(const std::vector<int32_t>& deck) {
        ASSERT_TRUE(table->SetDeckOrder(deck.data(), static_cast<int32_t>(deck.size())));
        ASSERT_EQ(Start(), 1);
        for (int32_t r = 0; r < 16; ++r) {
            for (int32_t c = 0; c < 3; ++c) {
                ASSERT_GE(table->DealCardToChair(c), 0);
            }
        }
    }

    // Every chair declines the black dig, from the current chair on.
    void DeclineBlackDig() {
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t chair = table->GetCurrentChair();
            ASSERT_TRUE(table->AddBlackDigDecision(chair, 0));
            table->SetCurrentChairTimed(table->GetPrevChair(chair), table->HeiWaTime());
        }
        table->RemoveStatus(kStatusBlackDig);
        table->SetPlaying();
    }

    int32_t Bid(int32_t bid, int32_t* done) {
        _tagAUCTION_REQUEST request{};
        request.nChairNo = table->GetCurrentChair();
        request.nPassed = bid == 0 ? 1 : 0;
        request.nBid = bid;
        return table->OnAuctionBanker(request, done);
    }

    // The current chair's throw of these cards as the table reads them.
    _tagCARDS_THROW ThrowOf(const std::vector<int32_t>& cards) {
        _tagCARDS_THROW cardsThrow{};
        cardsThrow.nChairNo = table->GetCurrentChair();
        ClearUnit(cardsThrow.unit);
        _tagCARDS_UNITS units = Recognise(*table, cards, kDumeCardKinds);
        EXPECT_GT(units.nCount, 0);
        cardsThrow.unit = units.units[0];
        return cardsThrow;
    }

    FakeTableClock clock;
    TestRoom room;
    std::unique_ptr<CGameTable> table;
};
