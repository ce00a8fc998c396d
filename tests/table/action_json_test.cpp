/*
 * Checks the JSON text written for deals, bids, throws and automatic passes as whole strings, so
 * key order and left-out keys count as much as the values. The card functions ask the given table
 * for each card's text, so the tests pass both a table that writes letters and a bare one whose
 * text is empty.
 */
#include "table/ActionJson.h"

#include <gtest/gtest.h>

#include <string>

#include "table/CardRules.h"
#include "table/Table.h"
#include "table/proto/aiengine.pb.h"

namespace {

// A bare table answers the empty card text; the card-game tables write the
// card letters, as this one does.
class LetteredTable : public CTable {
public:
    LetteredTable() : CTable(1, 0, 0, 3, 0, 0, 0) {}
    std::string CardsToText(const int32_t* ids, int32_t count) override {
        // The leading :: picks the free function; without it the call would find this method again
        // and recurse without end.
        return ::CardsToText(ids, count);
    }
};

// Ids 0 and 51 are the D2 and the SA; kCards + 1 with a count of 1 passes the SA alone.
const int32_t kCards[] = {0, 51};

TEST(CardMessage, CarriesTheIdAndTheTablesTextOfTheCard) {
    LetteredTable lettered;
    AIEngine::Card card;
    lettered.FillCardMessage(51, card);
    EXPECT_EQ(card.id(), 51);
    EXPECT_EQ(card.value(), "SA");

    CTable bare(1, 0, 0, 3, 0, 0, 0);
    AIEngine::Card blank;
    bare.FillCardMessage(12, blank);
    EXPECT_EQ(blank.id(), 12);
    // The field is set even though its text is empty, which is why the bare table's JSON still
    // carries "value":"".
    EXPECT_TRUE(blank.has_value());
    EXPECT_EQ(blank.value(), "");
}

TEST(ActionJson, DealsListTheCardsInTheirOrder) {
    LetteredTable table;
    EXPECT_EQ(DealActionJson(table, kCards, 2),
              R"({"cards":[{"id":0,"value":"D2"},{"id":51,"value":"SA"}]})");
    // With no cards the "cards" key is left out instead of holding an empty list.
    EXPECT_EQ(DealActionJson(table, kCards, 0), "{}");
    CTable bare(1, 0, 0, 3, 0, 0, 0);
    EXPECT_EQ(DealActionJson(bare, kCards + 1, 1), R"({"cards":[{"id":51,"value":""}]})");
}

TEST(ActionJson, Bids) {
    EXPECT_EQ(AuctionActionJson(false, 0, 2), R"({"auction_passed":0,"auction_gains":2})");
    EXPECT_EQ(AuctionActionJson(false, 0, 0), R"({"auction_passed":0,"auction_gains":0})");
    // The "is_auto" key appears only when the first argument is true, while both auction keys are
    // written even at 0.
    EXPECT_EQ(AuctionActionJson(true, 1, 0),
              R"({"is_auto":1,"auction_passed":1,"auction_gains":0})");
}

TEST(ActionJson, ThrowsAndPasses) {
    LetteredTable table;
    EXPECT_EQ(ThrowActionJson(table, true, 1, kCards + 1, 1),
              R"({"is_auto":1,"cards":[{"id":51,"value":"SA"}],"throw_type":1})");
    EXPECT_EQ(ThrowActionJson(table, false, 2, kCards, 2),
              R"({"cards":[{"id":0,"value":"D2"},{"id":51,"value":"SA"}],"throw_type":2})");
    EXPECT_EQ(ThrowActionJson(table, false, 0, kCards, 0), R"({"throw_type":0})");
    EXPECT_EQ(AutoPassActionJson(), R"({"is_auto":1})");
}

}  // namespace
