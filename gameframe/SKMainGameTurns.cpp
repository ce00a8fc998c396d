// The running hand of the card-game scene: the turn clock and its ticks,
// the own turn, throws and passes reported by the server, automatic play
// and the game messages that switch it, offline players, the look-card
// requests and the replay feed.
#include "engine/BITObject.h"
#include "gameframe/SKMainGame.h"
#include "widgets/QoStandButton.h"

using namespace Lumarex;

void CSKMainGame::MoveClockToChair(int32_t /*chair*/, int32_t /*seconds*/) {}

void CSKMainGame::SetClockToCurrent() {}

void CSKMainGame::SetClockToChair(const BidNotice& /*notice*/) {}

void CSKMainGame::OnMyTurn() {}

void CSKMainGame::HideTurnButtons() {
    for (CQoStandButton* button : {passButton_, throwButton_, hintButton_}) {
        if (button != nullptr) {
            button->Hide();
            button->Update();
        }
    }
}

void CSKMainGame::ShowPassTip() {}

void CSKMainGame::ShowTimedTip() {}

void CSKMainGame::OnCommand53() {}

void CSKMainGame::OnClockTick() {}

void CSKMainGame::OnCardsThrown(const ThrowNotice& /*notice*/) {}

void CSKMainGame::OnPlayerPass(const PassNotice& /*notice*/) {}

void CSKMainGame::ShowPassLabel(int32_t /*chair*/, uint32_t /*kind*/) {}

void CSKMainGame::PlayThrowSound(int32_t /*type*/, int32_t /*count*/) {}

void CSKMainGame::OnCardsDealt() {}

void CSKMainGame::OnPlayerStarted(int32_t /*chair*/) {}

void CSKMainGame::OnPlayerOffline(int32_t /*userId*/) {}

void CSKMainGame::OnAutoPlayButton() {}

void CSKMainGame::SetAutoPlayState(int32_t state) {
    autoPlay_ = state;
}

void CSKMainGame::OnAutoPlayStarted(int32_t /*chair*/) {}

void CSKMainGame::OnAutoPlayCancelled(int32_t /*chair*/) {}

void CSKMainGame::OnOwnTurnTick() {}

void CSKMainGame::DoAutoPlay() {}

void CSKMainGame::AskCardView() {}

void CSKMainGame::OnCardViewRequest(const uint8_t* /*data*/, size_t /*length*/) {}

void CSKMainGame::OnCardViewAnswer(int32_t /*askingUserId*/, int32_t /*allow*/) {}

void CSKMainGame::OnCardViewPermission(const CardViewPermission& /*permission*/) {}

void CSKMainGame::ShowPlayerCards(const ShowCardsNotice& /*notice*/) {}

int CSKMainGame::IsSeeingCards() {
    return 0;
}

uint32_t CSKMainGame::SendGameMessage(uint32_t /*code*/, uint32_t /*length*/,
                                      const uint8_t* /*payload*/, bool /*wait*/) {
    return 0;
}

void CSKMainGame::OnGameMessage(const GameMessageView& message) {
    if (IsGameMessageA(message.head.nCode)) {
        OnGameMessageA(message.head.nCode, message.payload, message.length);
    } else if (IsGameMessageB(message.head.nCode)) {
        OnGameMessageB(message.head.nCode, message.payload, message.length);
    }
}

void CSKMainGame::OnGameMessageA(uint32_t /*code*/, const uint8_t* /*payload*/, size_t /*length*/) {
}

void CSKMainGame::OnGameMessageB(uint32_t /*code*/, const uint8_t* /*payload*/, size_t /*length*/) {
}

int CSKMainGame::OnNotifyForReplay(uint32_t /*id*/, const uint8_t* /*data*/, size_t /*length*/) {
    return 0;
}

void CSKMainGame::FeedGameReplay(uint32_t /*id*/, const uint8_t* /*data*/, size_t /*length*/) {}

void CSKMainGame::FeedMatchReplay(uint32_t /*id*/, const uint8_t* /*data*/, size_t /*length*/) {}
