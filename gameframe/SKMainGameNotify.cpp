// Where the server's reports enter the card-game scene: each record is read
// once against the table's chairs, and a record that names a chair the
// table does not have is dropped with a WARN line, so no handler after
// indexes a board with it or walks the chairs looking for it.
#include "comm/Log.h"
#include "gameframe/SKMainGame.h"
#include "qoFrameNT/GameWinApp.h"

using namespace Lumarex;

namespace {

int32_t TableChairs() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr ? app->GetChairCount() : 0;
}

void Refused(const char* what, size_t length) {
    WriteLogEntry(JORLOG_SITE(kLogWarn), "scene: %s of %zu bytes refused", what, length);
}

}  // namespace

void CSKMainGame::SetClockToChair(const uint8_t* data, size_t length) {
    BidNotice notice;
    if (!ReadBidNotice(data, length, TableChairs(), notice)) {
        Refused("bid result", length);
        return;
    }
    SetClockToChair(notice);
}

void CSKMainGame::SetClockToCurrent(const uint8_t* /*data*/, size_t /*length*/) {
    SetClockToCurrent();
}

void CSKMainGame::OnCardsThrown(const uint8_t* data, size_t length) {
    ThrowNotice notice;
    if (!ReadThrowNotice(data, length, TableChairs(), notice)) {
        Refused("throw", length);
        return;
    }
    OnCardsThrown(notice);
}

void CSKMainGame::OnPlayerPass(const uint8_t* data, size_t length) {
    PassNotice notice;
    if (!ReadPassNotice(data, length, TableChairs(), notice)) {
        Refused("pass", length);
        return;
    }
    OnPlayerPass(notice);
}

void CSKMainGame::OnGameMessage(const uint8_t* data, size_t length) {
    GameMessageView message;
    if (!ReadGameMessage(data, length, message)) {
        Refused("game message", length);
        return;
    }
    // The codes that carry a chair bring one of this table, or nothing.
    switch (message.head.nCode) {
        case GM_PLAYER_BACK:
        case GM_AUTO_PLAY_ON:
        case GM_AUTO_PLAY_OFF: {
            int32_t chair = -1;
            if (!ReadChairPayload(message, TableChairs(), chair)) {
                Refused("game message chair", length);
                return;
            }
            break;
        }
        case GM_SHOW_CARDS: {
            ShowCardsNotice cards;
            if (!ReadShowCardsNotice(message.payload, message.length, TableChairs(), cards)) {
                Refused("shown cards", length);
                return;
            }
            break;
        }
        default:
            break;
    }
    OnGameMessage(message);
}

void CSKMainGame::OnCardViewPermission(const uint8_t* data, size_t length) {
    CardViewPermission permission;
    if (!ReadCardViewPermission(data, length, TableChairs(), permission)) {
        Refused("look-card permission", length);
        return;
    }
    OnCardViewPermission(permission);
}

void CSKMainGame::ShowPlayerCards(const uint8_t* data, size_t length) {
    ShowCardsNotice notice;
    if (!ReadShowCardsNotice(data, length, TableChairs(), notice)) {
        Refused("shown cards", length);
        return;
    }
    ShowPlayerCards(notice);
}
