/*
 * Turns the server's numbered notifications into changes of the hand's record and calls on the
 * scene. One table maps the ids to handlers, and an id outside it falls through to the card-game
 * layer. Start data, auction results, table states and throws have their cards checked before
 * anything is stored or passed on. The status word moves from the black dig to bidding, or past
 * it, then to doubling if the room has it, then to throwing. The record and the scene are looked
 * up anew for each notification, since either may be missing.
 */
#include "game/GameNotifyEx.h"

#include <algorithm>
#include <cstring>

#include "comm/LittleEndian.h"
#include "comm/Log.h"
#include "game/GameInfoEx.h"
#include "game/GameSceneHooks.h"
#include "game/HandMultiple.h"
#include "game/HandResultLine.h"
#include "game/ServerCardIds.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameWinApp.h"
#include "table/CardUnits.h"

namespace {

// The game's ids and their handlers; the rest go to the card-game layer.
#define DIGPIT_GAME_NOTIFICATIONS(X) \
    X(201160, OnPlayerStarted)       \
    X(211040, OnGameStart)           \
    X(211080, OnHandOver)            \
    X(211160, OnTableInfo)           \
    X(211240, OnPlayerOffline)       \
    X(211920, OnQRCode)              \
    X(221082, OnBlackDigResult)      \
    X(221168, OnAuctionResult)       \
    X(221170, OnThrow)               \
    X(223100, OnPlayerPass)          \
    X(229500, OnGameMessage)         \
    X(406060, OnDoubleResult)        \
    X(406061, OnDoubleFinished)      \
    X(406062, OnDoubleConfig)

}  // namespace

// Null when there is no application, when it has no game info, or when that info is of another
// class, so a caller tests the result before using it.
CGameInfoEx* CGameNotifyEx::Info() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr ? dynamic_cast<CGameInfoEx*>(app->GetGameInfo()) : nullptr;
}

// The cast also yields null for a card scene without the dig-pit hooks. Handlers still update the
// record then and skip just the scene's part.
DigPitSceneHooks* CGameNotifyEx::Scene() {
    CGameWinApp* app = GetGameWinApp();
    return app != nullptr ? dynamic_cast<DigPitSceneHooks*>(app->GetCardScene()) : nullptr;
}

// Answers 1 for a listed id even if its handler dropped the record, so a malformed one is not
// offered to the card-game layer a second time. For example, 211080 runs OnHandOver and ends here,
// while an id missing from the list gets the base's answer.
int CGameNotifyEx::OnNotifyReceived(uint32_t id, const uint8_t* data, size_t length) {
    using Handler = void (CGameNotifyEx::*)(const NotifyData&);
    struct Entry {
        uint32_t id;
        Handler handler;
    };
#define DIGPIT_NOTIFY_ENTRY(id, name) {id, &CGameNotifyEx::name},
    // Built from the list above, so a new notification needs one line there and a handler taking a
    // NotifyData.
    static constexpr Entry kHandlers[] = {DIGPIT_GAME_NOTIFICATIONS(DIGPIT_NOTIFY_ENTRY)};
#undef DIGPIT_NOTIFY_ENTRY
    for (const Entry& entry : kHandlers) {
        if (entry.id == id) {
            (this->*entry.handler)(NotifyData(id, data, length));
            return 1;
        }
    }
    return CSKGameNotify::OnNotifyReceived(id, data, length);
}

void CGameNotifyEx::Dropped(const NotifyData& data, const char* why) {
    WriteLogEntry(JORLOG_SITE(kLogWarn), "notification %u dropped: %s", data.Id(), why);
}

// The mode is read at the moment of the call, so the room's configuration must be stored before
// the auction or black dig is settled. Mode 1 gives doubling; 0 or a negative mode goes straight
// to throwing.
uint32_t CGameNotifyEx::PhaseAfterAuction(const CGameInfoEx& info) const {
    return info.GetDoubleMode() > 0 ? kStatusDoubling : kStatusThrowing;
}

void CGameNotifyEx::OnGameStart(const NotifyData& data) {
    CGameWinApp* app = GetGameWinApp();
    CGameInfoEx* info = Info();
    if (app == nullptr || info == nullptr || !data.Has(kGameStartDataSize)) {
        return;
    }
    // Decoded into a local first: if the cards do not fit, the application is not yet marked as
    // playing and the stored hand is untouched.
    GameTableState dealt;
    if (!ReadGameStartData(data.Bytes(), data.Length(), dealt) || !StartDataCardsFit(dealt)) {
        return Dropped(data, "cards outside the pack");
    }
    app->SetPlaying();
    info->SetStartData(data.Bytes(), data.Length());
    const GameTableState& start = *info->GetStartData();
    // While the dig is open this handler leaves the status word as the start data set it. State 1
    // (declined) or 2 (taken) goes on to OnBlackDigState, with taken true for 2 alone.
    if (start.nPhase == kBlackDigUndecided) {
        if (DigPitSceneHooks* scene = Scene()) {
            scene->OnHandStartText();
        }
        return;
    }
    OnBlackDigState(
        BlackDigState{start.nBankerChair, start.nPhase == kBlackDigTaken, start.nTableWord});
}

void CGameNotifyEx::OnBlackDigState(const BlackDigState& state) {
    CGameInfoEx* info = Info();
    if (info == nullptr) {
        return;
    }
    // Masks out the black-dig bit alone, so the started bit and the others survive into the new
    // phase.
    uint32_t status = info->GetStatus() & ~uint32_t(kStatusBlackDig);
    if (state.taken) {
        // A taken dig replaces the auction: the digger becomes banker at the fixed score of 4, and
        // the bidding phase is skipped.
        info->SetBanker(state.chair);
        info->SetBidScore(kBlackDigBidScore);
        status |= PhaseAfterAuction(*info);
    } else {
        status |= kStatusBidding;
        info->SetBidScore(0);
    }
    info->SetStatus(status);
    if (DigPitSceneHooks* scene = Scene()) {
        scene->OnBlackDigStart(state);
    }
}

// The record does not change here. The length check covers the chair at byte 12 and the flag at
// byte 16, which makes 20 bytes.
void CGameNotifyEx::OnBlackDigResult(const NotifyData& data) {
    DigPitSceneHooks* scene = Scene();
    if (scene != nullptr && data.Has(kBlackDigChoiceNeed)) {
        scene->OnBlackDigResult(data.Bytes(), data.Length());
    }
}

// Reads the banker at byte 0, the bid score at 4, the bottom cards from 8 and the chair to play at
// 148. The whole 156 bytes are required because the scene reads on to the word at 152.
void CGameNotifyEx::OnAuctionResult(const NotifyData& data) {
    CGameInfoEx* info = Info();
    if (info == nullptr || !data.Has(kAuctionResultSize)) {
        return;
    }
    // Checked before the first setter runs, so a record with a bad card leaves status, banker and
    // score as they were.
    const int32_t bottom[4] = {data.I32(8), data.I32(12), data.I32(16), data.I32(20)};
    if (!CardIdsFit(bottom, 4)) {
        return Dropped(data, "cards outside the pack");
    }
    info->SetStatus((info->GetStatus() & ~uint32_t(kStatusBidding)) | PhaseAfterAuction(*info));
    info->SetBanker(data.I32(0));
    info->SetCurrentChair(data.I32(148));
    info->SetBidScore(data.I32(4));
    info->SetBottomCards(bottom);
    if (DigPitSceneHooks* scene = Scene()) {
        scene->OnAuctionResult(data.Bytes(), data.Length());
    }
}

void CGameNotifyEx::OnDoubleResult(const NotifyData& data) {
    DigPitSceneHooks* scene = Scene();
    if (scene != nullptr && data.Has(kDoubleChoiceNeed)) {
        scene->OnDoubleResult(data.Bytes(), data.Length());
    }
}

// Swaps the doubling bit for the throwing bit. The three factors and the current chair are not
// stored by this handler; the scene receives them in the raw bytes.
void CGameNotifyEx::OnDoubleFinished(const NotifyData& data) {
    CGameInfoEx* info = Info();
    if (info == nullptr || !data.Has(kDoubleFinishNeed)) {
        return;
    }
    info->SetStatus((info->GetStatus() & ~uint32_t(kStatusDoubling)) | kStatusThrowing);
    if (DigPitSceneHooks* scene = Scene()) {
        scene->OnDoubleFinished(data.Bytes(), data.Length());
    }
}

void CGameNotifyEx::OnDoubleConfig(const NotifyData& data) {
    CGameInfoEx* info = Info();
    if (info == nullptr || !data.Has(kDoubleConfigSize)) {
        return;
    }
    // Stored before the scene is called, since neither of the two calls below passes the
    // configuration along.
    info->SetDoubleConfig(data.Bytes(), data.Length());
    if (DigPitSceneHooks* scene = Scene()) {
        scene->ShowGameInfoBox();
        scene->OnDoublePhase();
    }
}

void CGameNotifyEx::OnTableInfo(const NotifyData& data) {
    CGameWinApp* app = GetGameWinApp();
    CGameInfoEx* info = Info();
    if (app == nullptr || info == nullptr || !data.Has(kGameTableInfoSize)) {
        return;
    }
    _tagGAME_TABLE_INFO record;
    if (!ReadGameTableInfo(data.Bytes(), data.Length(), record)) {
        return Dropped(data, "a malformed table state");
    }
    if (!TableStateCardsFit(record)) {
        return Dropped(data, "cards outside the pack");
    }
    DigPitSceneHooks* scene = Scene();
    if (scene != nullptr) {
        // Runs after both checks, so a bad record does not wipe the round on screen, and before
        // the record is replaced, so the old round is cleared first.
        scene->ResetRound();
    }
    // Replaces the start data too, because that is the head of the same block. The scene rebuilds
    // the hand from it below, so this must come first.
    info->SetTableInfo(record);
    if (app->IsMatch() != 0) {
        if (auto* hooks = dynamic_cast<DigPitAppHooks*>(app)) {
            hooks->RefreshMatchList();
        }
    }
    if (scene != nullptr) {
        scene->OnEnterTablePlaying();
    }
}

void CGameNotifyEx::OnHandOver(const NotifyData& data) {
    CGameWinApp* app = GetGameWinApp();
    CGameInfoEx* info = Info();
    if (app == nullptr || info == nullptr || !data.Has(kResultDataSize)) {
        return;
    }
    app->ClearPlaying();
    info->SetResultData(data.Bytes(), data.Length());
    // Passes exactly 780 bytes even when the notification is longer; the scene below gets the full
    // length.
    app->ApplyGameResult(data.Bytes(), kResultDataSize);
    // Written before the scene starts its next round from this state.
    int32_t words[kResultDataWords];
    for (int32_t i = 0; i < kResultDataWords; ++i) {
        words[i] = ReadI32Le(data.Bytes() + 4 * size_t(i));
    }
    // The counter is raised before it is used, so the first result is logged as hand 1. Results
    // that were too short are not counted.
    const std::string line =
        FormatHandResultLine(++handsOver_, words, *info->GetTableInfo(), info->GetDoubleConfig());
    // The line goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    WriteLogEntry(JORLOG_SITE(kLogInfo), "%s", line.c_str());
    if (DigPitSceneHooks* scene = Scene()) {
        scene->OnHandOver(data.Bytes(), data.Length());
    }
}

void CGameNotifyEx::OnQRCode(const NotifyData& data) {
    if (DigPitSceneHooks* scene = Scene()) {
        scene->OnQRCode(data.Bytes(), data.Length());
    }
}

void CGameNotifyEx::OnThrow(const NotifyData& data) {
    // A short throw keeps the record whole: zero words and no cards past
    // what the server sent.
    _tagCARDS_THROW record{};
    // The defaults must be set before the copy: the received bytes overwrite them from the front,
    // and whatever was not received keeps them.
    ClearUnit(record.unit);
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    // An empty notification may have a null pointer, which memcpy must not be given even for zero
    // bytes. A record that is too long is cut at the wire size, so it cannot run past the local.
    if (data.Length() > 0) {
        std::memcpy(bytes, data.Bytes(), std::min(data.Length(), kCardsThrowWireSize));
    }
    if (!UnitCardsFit(record.unit)) {
        return Dropped(data, "cards outside the pack");
    }
    // The base gets the completed copy at full wire size, not the original bytes. The copy is a
    // local, so its pointer is good only during this call.
    CSKGameNotify::OnCardsThrown(NotifyData(data.Id(), bytes, kCardsThrowWireSize));
}

void CGameNotifyEx::OnRandomTableLoaded(const uint8_t* data, size_t length) {
    // What follows a random table's players is the hand's start data.
    OnGameStart(NotifyData(211028, data, length));
}

void CGameNotifyEx::OnServerClose(const NotifyData& data) {
    CGameNotify::OnServerClose(data);
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return;
    }
    // Done before the length check below, so the player counts as gone even when the record is too
    // short for the notice.
    if (auto* hooks = dynamic_cast<DigPitAppHooks*>(app)) {
        hooks->SetPlayerLeft();
        hooks->BringMainWindowToFront();
    }
    // The connection closes whatever the record holds; only the notice
    // needs it whole.
    if (!data.Has(kPlayerLeftNeed)) {
        return;
    }
    const std::string title = app->GetPlayerTitleByChair(data.I32(4));
    // The changes are widened to 64 bits before the sign is turned: -500 is shown as 500, and
    // -2147483648 as 2147483648, which would overflow 32 bits.
    const std::string text =
        data.I32(8) != 0 ? FormatString("%s 已经强行退出，游戏结束。(扣除%lld两,%lld分)",
                                        title.c_str(), -static_cast<long long>(data.I32(24)),
                                        -static_cast<long long>(data.I32(20)))
                         : FormatString("%s 已经离开，游戏结束。", title.c_str());
    app->ShowTimedMessage(text, 10, 48, "qof抱歉");
}
