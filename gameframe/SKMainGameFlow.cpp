// The table flow of the card-game scene: entering a table, players coming
// and going, the start, the hand's start and reset, game over and end, the
// rebuild of a running hand, the table buttons and the info boxes.
#include "gameframe/SKMainGame.h"

#include "qoFrameNT/GameRecords.h"

using namespace Lumarex;

void CSKMainGame::OnGameInitDone() {}
void CSKMainGame::ArrangeTable() {}
void CSKMainGame::OnGameOver() {}
void CSKMainGame::RefreshGameView() {}
void CSKMainGame::OnEvent64(const uint8_t* /*data*/) {}
void CSKMainGame::OnWaitNextGame() {}
void CSKMainGame::OnEvent30() {}
void CSKMainGame::OnEnterTableIdle() {}
void CSKMainGame::OnEnterTablePlaying() {}
void CSKMainGame::OnEnterTableLookOn() {}
void CSKMainGame::OnPlayerEnter(const _tagUSER_DATA& /*player*/) {}
void CSKMainGame::OnPlayerLeave(const _tagUSER_DATA& /*player*/) {}
void CSKMainGame::OnTableDataLoaded() {}
void CSKMainGame::OnTableChanged() {}
void CSKMainGame::OnStartGame() {}
void CSKMainGame::OnCommand85() {}
void CSKMainGame::OnCheckResult() {}
void CSKMainGame::OnCommand101() {}
void CSKMainGame::OnRoundStart() {}
void CSKMainGame::ResetRound() {}
void CSKMainGame::ShowStartButton() {}
void CSKMainGame::OnGameEnd() {}
void CSKMainGame::OnResultOk() {}
void CSKMainGame::OnResultContinue() {}
void CSKMainGame::OnScoreListChanged() {}
void CSKMainGame::OnCommand52() {}
void CSKMainGame::ShowWaitSolo() {}
void CSKMainGame::HideWaitSolo() {}
void CSKMainGame::OnTurnChange(int32_t /*flag*/) {}
void CSKMainGame::ShowGameInfoBox() {}
void CSKMainGame::ShowMatchInfoBox() {}
void CSKMainGame::ShowCharacterPicture(int32_t /*characterId*/) {}
void CSKMainGame::HideCharacterPicture() {}
void CSKMainGame::BindBoard(int32_t /*chair*/) {}
void CSKMainGame::ShowReadyOfStartedChairs() {}
