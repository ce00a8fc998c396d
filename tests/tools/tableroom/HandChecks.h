// Checks of one hand a room played, replayed from its log against the rules:
// the deal, the auction, the turn order, every throw and pass, the scores,
// the silver, the record lines and the action records.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <google/protobuf/util/json_util.h>
#include <gtest/gtest.h>

#include "table/CardRules.h"
#include "table/proto/aiengine.pb.h"
#include "tools/tableroom/DumeRoom.h"

namespace handchecks {

// The turn goes 0, 2, 1, 0. Adding 2 instead of subtracting 1 keeps the remainder from becoming
// negative for chair 0.
inline int32_t Prev(int32_t chair) {
    return (chair + 2) % 3;
}

// For these types a throw over the same type must also have the same number of cards, which
// CheckHand tests in addition to IsBiggerUnit.
inline bool LengthBound(int32_t type) {
    return type == kCardStraight || type == kCardPairStraight || type == kCardThreeStraight;
}

// A text that does not parse is recorded as a failure but does not stop the caller, which goes on
// comparing what it got.
inline AIEngine::SK_Data ParseData(const std::string& json) {
    AIEngine::SK_Data data;
    EXPECT_TRUE(google::protobuf::util::JsonStringToMessage(json, &data).ok()) << json;
    return data;
}

// The record lines a bot hand writes after its header (record flags 3: a
// plain line and its raw twin).
inline std::string ExpectedPlayLines(CGameTable& table, const HandLog& log) {
    std::string lines;
    // A pass by chair 1 becomes the two lines "AutoPass 1" and "RawAutoPass 1".
    auto twin = [&](const std::string& key, const std::string& plain, const std::string& raw) {
        lines += key + plain + "\n" + "Raw" + key + raw + "\n";
    };
    // A hand gets its Banker line either from a dig or from the bid that closes the auction; the
    // flag keeps a further dig from adding another.
    bool bankerSeen = false;
    int32_t bids = 0;
    for (const HandAction& a : log.actions) {
        const std::string chair = " " + std::to_string(a.chair);
        switch (a.kind) {
            case HandActionKind::kBid: {
                // The chair is followed by a passed flag and the bid: chair 1 bidding 2 gives " 1
                // 0 2", and passing gives " 1 1 0".
                const std::string values =
                    chair + (a.value == 0 ? " 1 0" : " 0 " + std::to_string(a.value));
                twin("AutoAuction", values, values);
                ++bids;
                // The auction closes at a bid of 3 or at the third bid. The banker is taken from
                // the log, because after three passes it is none of the bidders by value.
                const bool last = a.value == 3 || bids == 3;
                if (last) {
                    const std::string banker =
                        " " + std::to_string(log.banker) + " " + std::to_string(log.bid);
                    twin("Banker", banker, banker);
                    bankerSeen = true;
                }
                break;
            }
            case HandActionKind::kDig:
                // A dig makes the digger banker with a bid of 4. A refusal leaves no line.
                if (a.value == 1 && !bankerSeen) {
                    const std::string banker = chair + " 4";
                    twin("Banker", banker, banker);
                    bankerSeen = true;
                }
                break;
            case HandActionKind::kThrow: {
                const int32_t n = static_cast<int32_t>(a.cards.size());
                const std::string type = " " + std::to_string(a.type);
                // Only a throw differs between the twins: the plain line has the cards as text,
                // the raw one their numbers.
                twin("AutoThrow", chair + " " + table.CardsToText(a.cards.data(), n) + type,
                     chair + " " + table.IntsToText(a.cards.data(), n) + type);
                break;
            }
            case HandActionKind::kPass:
                twin("AutoPass", chair, chair);
                break;
            case HandActionKind::kDouble:
                break;
        }
    }
    // Each chair has its score line directly followed by its silver line. The order counts, since
    // the whole text is compared at once.
    for (int32_t c = 0; c < 3; ++c) {
        const std::string score = " " + std::to_string(c) + " " + std::to_string(log.scores[c]) +
                                  " " + std::to_string(log.result[kResultBaseScore]);
        twin("ScoreDiff", score, score);
        const std::string silver = " " + std::to_string(c) + " " + std::to_string(log.silver[c]) +
                                   " " + std::to_string(log.result[kResultBaseDeposit]);
        twin("DepositDiff", silver, silver);
    }
    return lines;
}

// The action records (JSON form) the table handed over during the hand.
inline void CheckActionRecords(const HandLog& log) {
    // This position moves through the records while the loop moves through the actions. The two do
    // not pair one to one: a doubling or a refused dig has no record, a dig has only a banker
    // record, and the bid that closes the auction has two.
    size_t next = 0;
    // Past the end this records a failure and returns null, so callers assert on the pointer
    // before reading it.
    auto take = [&]() -> const _tagTABLE_ACTION* {
        EXPECT_LT(next, log.tableActions.size());
        return next < log.tableActions.size() ? &log.tableActions[next++] : nullptr;
    };
    int32_t bids = 0;
    for (const HandAction& a : log.actions) {
        if (a.kind == HandActionKind::kDouble) {
            continue;
        }
        if (a.kind == HandActionKind::kDig) {
            if (a.value == 1) {
                const _tagTABLE_ACTION* banker = take();
                ASSERT_NE(banker, nullptr);
                EXPECT_EQ(banker->actionType, kActionBanker);
                EXPECT_TRUE(banker->data.empty());
            }
            continue;
        }
        const _tagTABLE_ACTION* record = take();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->chairNo, a.chair);
        EXPECT_EQ(record->flag, 0);
        EXPECT_EQ(record->reserved, 0);
        // An empty string is not valid JSON, so a record without data is parsed as an empty
        // object.
        const AIEngine::SK_Data data = ParseData(record->data.empty() ? "{}" : record->data);
        EXPECT_EQ(data.is_auto(), 1);
        if (a.kind == HandActionKind::kBid) {
            EXPECT_EQ(record->actionType, kActionBid);
            EXPECT_EQ(data.auction_passed(), a.value == 0 ? 1 : 0);
            EXPECT_EQ(data.auction_gains(), a.value);
            ++bids;
            // The banker's record must come directly after the closing bid, before the first
            // throw.
            if (a.value == 3 || bids == 3) {
                const _tagTABLE_ACTION* banker = take();
                ASSERT_NE(banker, nullptr);
                EXPECT_EQ(banker->actionType, kActionBanker);
                EXPECT_EQ(banker->chairNo, log.banker);
            }
        } else if (a.kind == HandActionKind::kThrow) {
            EXPECT_EQ(record->actionType, kActionThrow);
            EXPECT_EQ(data.throw_type(), a.type);
            // This has to stop on a mismatch, because the loop indexes both card lists with the
            // same i.
            ASSERT_EQ(data.cards_size(), static_cast<int>(a.cards.size()));
            for (int i = 0; i < data.cards_size(); ++i) {
                EXPECT_EQ(data.cards(i).id(), a.cards[i]);
            }
        } else {
            EXPECT_EQ(record->actionType, kActionPass);
        }
    }
    // Every record must have been used, so one too many fails here.
    EXPECT_EQ(next, log.tableActions.size());
}

// The whole hand against the rules.
inline void CheckHand(DumeRoom& room, const HandLog& log) {
    CGameTable& table = room.Table();
    ASSERT_TRUE(log.finished);
    // The deal: 3 x 16 cards and the bottom, all 52 ids once.
    std::vector<int32_t> all(log.bottom, log.bottom + 4);
    std::vector<std::vector<int32_t>> hands(3);
    for (int32_t c = 0; c < 3; ++c) {
        hands[c].assign(log.deal[c], log.deal[c] + 16);
        all.insert(all.end(), hands[c].begin(), hands[c].end());
    }
    std::sort(all.begin(), all.end());
    // 4 + 48 cards are sorted, so comparing each with its position finds a missing card and a
    // duplicate alike.
    for (int32_t id = 0; id < 52; ++id) {
        ASSERT_EQ(all[id], id) << "hand " << log.hand;
    }

    // One index runs through all phases: dig, auction, doubling and play each consume their own
    // run of actions. An action of the wrong kind ends its phase early and fails in a later check.
    size_t i = 0;
    const std::vector<HandAction>& actions = log.actions;
    // Black dig: each chair once, from the first chair on, until one digs.
    ASSERT_FALSE(actions.empty());
    // The first chair is taken from the log as it stands; only the order from there on is checked.
    const int32_t first = actions[0].chair;
    int32_t expected = first;
    int32_t banker = -1;
    int32_t bid = 0;
    for (; i < actions.size() && actions[i].kind == HandActionKind::kDig; ++i) {
        EXPECT_EQ(actions[i].chair, expected);
        if (actions[i].value == 1) {
            banker = actions[i].chair;
            bid = 4;
            // break skips the loop's own increment, so the dig is stepped over here; otherwise the
            // next phase would meet it again.
            ++i;
            break;
        }
        expected = Prev(expected);
    }
    if (banker < 0) {
        // The auction: ascending, ends at a bid of 3 or after every chair.
        int32_t best = 0;
        int32_t bids = 0;
        // When nobody digs, the auction starts over at the same first chair.
        expected = first;
        for (; i < actions.size() && actions[i].kind == HandActionKind::kBid; ++i) {
            const HandAction& a = actions[i];
            EXPECT_EQ(a.chair, expected);
            ++bids;
            if (a.value != 0) {
                EXPECT_GE(a.value, best) << "bots only raise";
                // An equal bid takes over too. Bids of 1, 2 and 0 leave the second chair as banker
                // with a bid of 2.
                if (a.value >= best) {
                    best = a.value;
                    banker = a.chair;
                }
            }
            expected = Prev(expected);
            if (a.value == 3) {
                ++i;
                break;
            }
        }
        EXPECT_TRUE(bids == 3 || best == 3);
        bid = best;
        if (best == 0) {
            // Nobody bid: bid 1, the holder of the lowest heart from the 4 up.
            bid = 1;
            // The hands do not hold the bottom yet, so a heart lying there is passed over. The
            // bottom has four cards and eleven ids are tried, so one of them is in a hand.
            for (int32_t id = 28; id <= 38 && banker < 0; ++id) {
                for (int32_t c = 0; c < 3; ++c) {
                    if (std::find(hands[c].begin(), hands[c].end(), id) != hands[c].end()) {
                        banker = c;
                    }
                }
            }
        }
    }
    EXPECT_EQ(log.banker, banker);
    EXPECT_EQ(log.bid, bid);
    // Doubling: under the bomb rule every chair chooses once.
    int32_t factors[3] = {1, 1, 1};
    int32_t doubles = 0;
    for (; i < actions.size() && actions[i].kind == HandActionKind::kDouble; ++i) {
        EXPECT_TRUE(actions[i].value == 1 || actions[i].value == 2 || actions[i].value == 4);
        factors[actions[i].chair] = actions[i].value;
        ++doubles;
    }
    EXPECT_EQ(doubles, 3);
    for (int32_t c = 0; c < 3; ++c) {
        EXPECT_EQ(log.doubles[c], factors[c]);
    }
    // Play: the banker leads with the bottom in its hand.
    hands[banker].insert(hands[banker].end(), log.bottom, log.bottom + 4);
    int32_t current = banker;
    // -1 stands for a clear table: the next chair may throw any valid unit but may not pass.
    int32_t lastThrower = -1;
    _tagCARDS_UNIT onTable{};
    int32_t bombs = 0;
    int32_t winner = -1;
    for (; i < actions.size(); ++i) {
        const HandAction& a = actions[i];
        ASSERT_EQ(winner, -1) << "an action after the hand ended";
        ASSERT_EQ(a.chair, current) << "hand " << log.hand << " action " << i;
        if (a.kind == HandActionKind::kPass) {
            ASSERT_NE(lastThrower, -1) << "a pass on a clear table";
            current = Prev(current);
            // The turn moves on before the comparison. If chair 1 throws and chairs 0 and 2 pass,
            // the turn is back at 1 and the table is clear.
            if (current == lastThrower) {
                lastThrower = -1;
            }
            continue;
        }
        ASSERT_EQ(a.kind, HandActionKind::kThrow);
        // Cards leave the hand one by one, so a card listed twice in one throw fails at its second
        // appearance.
        for (const int32_t card : a.cards) {
            auto found = std::find(hands[current].begin(), hands[current].end(), card);
            ASSERT_NE(found, hands[current].end()) << "a card not held";
            hands[current].erase(found);
        }
        _tagCARDS_UNITS units;
        ClearUnits(units);
        ASSERT_EQ(table.GetCardType(current, a.cards.data(), static_cast<int32_t>(a.cards.size()),
                                    units, a.type),
                  1);
        const _tagCARDS_UNIT& unit = units.units[0];
        EXPECT_EQ(unit.nValue, a.value);
        // A lead has nothing to beat, so the comparison applies only while a throw lies on the
        // table.
        if (lastThrower != -1) {
            EXPECT_EQ(table.IsBiggerUnit(onTable, unit), 1) << "hand " << log.hand;
            if (onTable.nType == unit.nType && LengthBound(unit.nType)) {
                EXPECT_EQ(onTable.nCardCount, unit.nCardCount);
            }
        }
        onTable = unit;
        lastThrower = current;
        bombs += unit.nType == kCardBomb ? 1 : 0;
        // The first chair to run out of cards wins, and the assertion at the top of the loop
        // rejects whatever follows.
        if (hands[current].empty()) {
            winner = current;
        }
        current = Prev(current);
    }
    ASSERT_EQ(winner, log.winner);
    // Scores: the banker against each other chair, by bid, bombs and factors.
    const int32_t base = log.result[kResultBaseScore];
    const int32_t baseDeposit = log.result[kResultBaseDeposit];
    // Each bomb doubles the bid: two bombs on a bid of 3 give 4 * 3 = 12 points.
    const int64_t unitPoints = (int64_t{1} << bombs) * bid;
    int64_t bankerPoints = 0;
    int32_t minHolding = INT32_MAX;
    for (int32_t c = 0; c < 3; ++c) {
        minHolding = std::min(minHolding, log.result[kResultOldDeposits + c]);
    }
    int64_t points[3] = {};
    for (int32_t c = 0; c < 3; ++c) {
        if (c != banker) {
            // Both factors multiply. With 12 points, a banker factor of 2 and chair factors of 1
            // and 2, a winning banker takes 24 + 48 = 72 and the others get -24 and -48.
            const int64_t amount = factors[c] * factors[banker] * unitPoints;
            points[c] = winner == banker ? -amount : amount;
            bankerPoints -= points[c];
        }
    }
    points[banker] = bankerPoints;
    // Silver follows the points unless some loss exceeds the smallest holding.
    bool unlimited = true;
    for (int32_t c = 0; c < 3; ++c) {
        // With a base deposit of 10, a loss of 24 points costs 240 silver. If the smallest holding
        // is 200, the exact comparison below is dropped for all three chairs and only the limits
        // remain.
        unlimited = unlimited && -points[c] * baseDeposit <= minHolding;
    }
    int64_t silverSum = 0;
    for (int32_t c = 0; c < 3; ++c) {
        silverSum += log.silver[c];
        // No chair may lose more silver than it held before the hand.
        EXPECT_GE(log.silver[c], -log.result[kResultOldDeposits + c]);
        EXPECT_EQ(log.scores[c], base * points[c]) << "hand " << log.hand;
        if (unlimited) {
            EXPECT_EQ(log.silver[c], points[c] * baseDeposit) << "hand " << log.hand;
        }
    }
    EXPECT_EQ(log.scores[banker], base * bankerPoints);
    EXPECT_EQ(log.scores[0] + log.scores[1] + log.scores[2], 0);
    // Scores cancel out exactly, while the silver of the three chairs together may shrink but not
    // grow.
    EXPECT_LE(silverSum, 0);
    EXPECT_EQ(log.result[176], bombs);

    // The record: the header, then the lines of the hand's actions.
    const std::string& text = log.recordText;
    ASSERT_EQ(text.rfind("Version 1.1\nTimestamp ", 0), 0u) << text;
    const size_t header = text.find("Win_Loss_StandOff 2 ");
    ASSERT_NE(header, std::string::npos);
    // The compared text starts after the line break that ends the Win_Loss_StandOff line, the last
    // of the header.
    const size_t body = text.find('\n', header) + 1;
    EXPECT_EQ(text.substr(body), ExpectedPlayLines(table, log)) << "hand " << log.hand;
    CheckActionRecords(log);
}

}  // namespace handchecks
