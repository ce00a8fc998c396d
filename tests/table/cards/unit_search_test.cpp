// One unit search over a rules table: what each finder is handed, the
// order of sizes either way, and what the caller gets back found or not.
#include "table/UnitSearch.h"

#include <gtest/gtest.h>

#include <vector>

#include "table/cards/CardTestHelpers.h"

namespace {

using TableRun = UnitFinderRun<CSkTable>;

_tagCARDS_UNIT UnitOfType(int32_t type) {
    _tagCARDS_UNIT unit = EmptyUnit();
    unit.nType = type;
    return unit;
}

TEST(UnitFinderRun, EachFinderStartsFromTheUnitToBeatAndFreshRankCounts) {
    auto table = MakeCardGameTable();
    const std::vector<int32_t> ids = Hand("4455K");
    _tagCARDS_UNIT out = EmptyUnit();
    // The run writes into out through a reference, while the unit to beat is handed over
    // separately. That is how each attempt can begin from the same start.
    TableRun run(*table, ids.data(), int32_t(ids.size()), UnitOfType(kCardPair), out, kCardPair);
    std::vector<int32_t> seen;
    auto spoil = [&](CSkTable&, const int32_t*, int32_t n, int32_t* row, int32_t,
                     _tagCARDS_UNIT& unit) {
        seen.push_back(unit.nType);
        seen.push_back(n);
        // The finder does as much damage as it can: it empties the rank row and changes the unit's
        // type, then reports failure. Neither change may reach the next finder.
        for (int32_t rank = 0; rank < kRankRowSize; ++rank) {
            row[rank] = 0;
        }
        unit.nType = kCardBomb;
        return 0;
    };
    int32_t held = 0;
    auto count = [&](CSkTable&, const int32_t*, int32_t, int32_t* row, int32_t,
                     _tagCARDS_UNIT& unit) {
        seen.push_back(unit.nType);
        for (int32_t rank = 0; rank < kRankRowSize; ++rank) {
            held += row[rank];
        }
        return 0;
    };
    EXPECT_FALSE(run.Attempt(spoil));
    EXPECT_FALSE(run.Attempt(count));
    // The second finder again sees the pair and not the bomb left by the first. Without the
    // restore it would search for something that beats a bomb.
    EXPECT_EQ(seen, (std::vector<int32_t>{kCardPair, 5, kCardPair}));
    // The five cards are counted afresh, although the first finder had set every column to zero.
    EXPECT_EQ(held, 5);
    EXPECT_EQ(run.Type(), kCardPair);
    // The last constructor argument is the set of kinds wanted, and Asked tests against it, so
    // callers can skip the finders for other kinds.
    EXPECT_TRUE(run.Asked(kCardPair));
    EXPECT_FALSE(run.Asked(kCardSingle));
}

TEST(UnitFinderRun, SizesRunEitherWayAndStopAtTheFirstFind) {
    auto table = MakeCardGameTable();
    const std::vector<int32_t> ids = Hand("456789");
    _tagCARDS_UNIT out = EmptyUnit();
    TableRun run(*table, ids.data(), int32_t(ids.size()), EmptyUnit(), out, kCardStraight);
    std::vector<int32_t> tried;
    // Finders run through Sizes take one more argument at the end, the size being tried.
    auto findsFrom7 = [&](CSkTable&, const int32_t*, int32_t, int32_t*, int32_t, _tagCARDS_UNIT&,
                          int32_t size) {
        tried.push_back(size);
        return size == 7 ? 1 : 0;
    };
    // Both ends belong to the range, but the first find ends it: sizes 8 to 12 are never tried.
    EXPECT_TRUE(run.Sizes(5, 12, findsFrom7));
    EXPECT_EQ(tried, (std::vector<int32_t>{5, 6, 7}));
    tried.clear();
    // A first size above the last makes the run count down, so the order of the two arguments
    // decides whether short or long units are preferred.
    EXPECT_TRUE(run.Sizes(12, 5, findsFrom7));
    EXPECT_EQ(tried, (std::vector<int32_t>{12, 11, 10, 9, 8, 7}));
    tried.clear();
    // With no find the run tries every size, including the last one, 4, and then reports false.
    EXPECT_FALSE(run.Sizes(2, 4, findsFrom7));
    EXPECT_EQ(tried, (std::vector<int32_t>{2, 3, 4}));
}

TEST(UnitFinderRun, FinishCopiesTheFoundIdsOrPutsTheUnitToBeatBack) {
    auto table = MakeCardGameTable();
    const std::vector<int32_t> ids = Hand("4455K");
    const _tagCARDS_UNIT toBeat = UnitOfType(kCardSingle);
    _tagCARDS_UNIT out = EmptyUnit();
    TableRun run(*table, ids.data(), int32_t(ids.size()), toBeat, out, kCardPair);
    EXPECT_TRUE(run.Attempt(unit_finders::kPair));
    ASSERT_EQ(out.nType, kCardPair);
    int32_t outIds[3] = {-1, -1, -1};
    // The limit is 1 while the pair has two cards, so only one id is copied and the next place
    // keeps its -1. The caller's array may thus be shorter than the unit.
    EXPECT_EQ(run.Finish(true, outIds, 1), 1);
    EXPECT_EQ(outIds[0], out.nCards[0]);
    EXPECT_EQ(outIds[1], -1);
    // Without an array there is nothing to copy into, but the find still counts as a success.
    EXPECT_EQ(run.Finish(true, nullptr, 3), 1);
    // On failure the pair found earlier is dropped from out and the unit to beat returns, so the
    // caller never keeps a half-finished result.
    EXPECT_EQ(run.Finish(false, outIds, 3), 0);
    EXPECT_EQ(out.nType, kCardSingle);
}

TEST(UnitFinderRun, NoCardsCallNoFinder) {
    auto table = MakeCardGameTable();
    _tagCARDS_UNIT out = EmptyUnit();
    int32_t calls = 0;
    auto finder = [&](CSkTable&, const int32_t*, int32_t, int32_t*, int32_t, _tagCARDS_UNIT&) {
        ++calls;
        // The finder would report a find if it were called, so a false from Attempt proves that it
        // was not reached.
        return 1;
    };
    // A null array is caught even with a count of 5; below, a valid array with a count of 0 is
    // treated the same way.
    TableRun none(*table, nullptr, 5, EmptyUnit(), out, kCardSingle);
    EXPECT_FALSE(none.Attempt(finder));
    const int32_t id = 3;
    TableRun empty(*table, &id, 0, EmptyUnit(), out, kCardSingle);
    EXPECT_FALSE(empty.Attempt(finder));
    EXPECT_EQ(calls, 0);
}

TEST(UnitFinderRun, AtMostAUnitsWorthOfCardsIsSearched) {
    auto table = MakeCardGameTable();
    std::vector<int32_t> ids(100);
    for (int32_t i = 0; i < 100; ++i) {
        ids[size_t(i)] = i;
    }
    _tagCARDS_UNIT out = EmptyUnit();
    TableRun run(*table, ids.data(), 100, EmptyUnit(), out, kCardSingle);
    int32_t handed = 0;
    EXPECT_FALSE(
        run.Attempt([&](CSkTable&, const int32_t*, int32_t n, int32_t*, int32_t, _tagCARDS_UNIT&) {
            handed = n;
            return 0;
        }));
    // The count is cut to the number of card slots in a unit before a finder sees it, so finders
    // may rely on that upper limit.
    EXPECT_EQ(handed, kUnitCardSlots);
}

}  // namespace
