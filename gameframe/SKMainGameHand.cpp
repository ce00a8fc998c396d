// The own hand of the card-game scene: mouse selection, raising and
// lowering, automatic completion, the throw button's rule, the select and
// sort buttons, hints, the searches over the rules table and the throw,
// pass and bid requests.
#include "gameframe/SKMainGame.h"

using namespace Lumarex;

int CSKMainGame::OnCardMouseEvent(GameEvent* /*event*/) {
    return 0;
}

void CSKMainGame::OnThrow() {}

void CSKMainGame::OnPass() {}

void CSKMainGame::OnHint() {}

void CSKMainGame::NextHint() {}

int CSKMainGame::SelectHintCards() {
    return 0;
}

void CSKMainGame::SortSingles(uint32_t /*command*/) {}

void CSKMainGame::SortPairs(uint32_t /*command*/) {}

void CSKMainGame::SortTriples(uint32_t /*command*/) {}

void CSKMainGame::SortBombs(uint32_t /*command*/) {}

void CSKMainGame::SortByCount() {}

void CSKMainGame::SortByCount2() {}

void CSKMainGame::ToggleSortBigSmall() {}

void CSKMainGame::LayoutHand(int32_t /*chair*/) {}

void CSKMainGame::LayoutPlayerBoards(int32_t /*chair*/, int32_t /*count*/) {}

void CSKMainGame::OrderCardsByValue(int32_t /*chair*/) {}

void CSKMainGame::SortHandCards(int32_t /*mode*/) {}

void CSKMainGame::ApplyDragSelection() {}

void CSKMainGame::LowerRaisedCards() {
    raisedCount_ = 0;
}

void CSKMainGame::FindBestRank() {}

int CSKMainGame::RaiseLowestRankWithCount(int32_t /*n*/) {
    return 0;
}

int32_t CSKMainGame::RaiseCardsOfRank(int32_t /*rank*/) {
    return 0;
}

void CSKMainGame::RaiseCardsById(const int32_t* /*ids*/, int32_t /*count*/) {}

void CSKMainGame::RaiseRanksWithCount(int32_t /*n*/) {}

int CSKMainGame::MatchUnit(const int32_t* /*ids*/, int32_t /*count*/, int32_t /*kind*/,
                           int32_t /*raise*/) {
    return 0;
}

int CSKMainGame::MatchHandUnit(int32_t /*kind*/, int32_t /*raise*/) {
    return 0;
}

void CSKMainGame::ClearThrownCards(int32_t /*chair*/) {}

int CSKMainGame::AutoSelectCombination() {
    return 0;
}

void CSKMainGame::UpdateThrowButton() {}

int CSKMainGame::AnalyseHand(const int32_t* /*ids*/, int32_t /*count*/, int32_t* /*outIds*/,
                             int32_t /*outCapacity*/, _tagCARDS_UNIT /*beat*/,
                             _tagCARDS_UNIT& /*out*/, int32_t /*kinds*/, int32_t /*flag*/) {
    return 0;
}

int CSKMainGame::AnalyseHand2(const int32_t* /*ids*/, int32_t /*count*/, int32_t* /*outIds*/,
                              int32_t /*outCapacity*/, _tagCARDS_UNIT /*beat*/,
                              _tagCARDS_UNIT& /*out*/, int32_t /*kinds*/, int32_t /*flag*/) {
    return 0;
}

void CSKMainGame::SetPlayerCards(int32_t /*chair*/, const int32_t* /*ids*/, int32_t /*count*/) {}

uint32_t CSKMainGame::ValidateAndThrow(const int32_t* /*ids*/, int32_t /*count*/) {
    return 10100;
}

void CSKMainGame::OnBidButton(int32_t /*flag*/, int32_t /*value*/) {}

CGameCard* CSKMainGame::FindCardById(int32_t /*id*/) {
    return nullptr;
}

CGameCard* CSKMainGame::FindHandCard(int32_t /*chair*/, int32_t /*id*/) {
    return nullptr;
}

CGameCard* CSKMainGame::FindHandCardAt(int32_t /*chair*/, int32_t /*position*/) {
    return nullptr;
}

int32_t CSKMainGame::CountCards(int32_t /*chair*/, int32_t /*state*/) {
    return 0;
}

int32_t CSKMainGame::GetRaisedCardIds(CardIdList& ids) {
    ids.fill(-1);
    return 0;
}

int32_t CSKMainGame::GetCardsWithRankCount(CardIdList& ids, int32_t /*n*/) {
    ids.fill(-1);
    return 0;
}

int32_t CSKMainGame::GetHandCardIds(CardIdList& ids) {
    ids.fill(-1);
    return 0;
}

int32_t CSKMainGame::CountHandRanks(RankCounts& counts) {
    counts.fill(0);
    return 0;
}

int32_t CSKMainGame::CountDistinctRanks(const int32_t* /*ids*/, int32_t /*count*/) {
    return 0;
}

int32_t CSKMainGame::SortIdsByValue(int32_t* /*ids*/, int32_t /*count*/) {
    return 0;
}

int32_t CSKMainGame::CountRaisedCards() {
    return 0;
}
