// The two kinds of replay: what each records of the table and its players,
// and how each puts a loaded replay's table back into the application.
#include <algorithm>

#include "comm/FileUtil.h"
#include "comm/FtpUpload.h"
#include "comm/LittleEndian.h"
#include "gameframe/FrameEvents.h"
#include "gameframe/LumarexReplay.h"
#include "platform/Ini.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameInfo.h"
#include "qoFrameNT/GameWinApp.h"

namespace Lumarex {

// ---- ordinary tables ----

void CGameReplay::BeginRecord() {
    StartBuffer();
}

// Appends the table record first and then one record per player in chair order. Nothing is written
// unless the buffer already holds at least layout_.size bytes, so BeginRecord belongs before it.
void CGameReplay::RecordTable() {
    CGameWinApp* app = App();
    if (app == nullptr || data_.GetSize() < layout_.size) {
        return;
    }
    replay::GameTableFields fields;
    fields.roomId = app->GetRoomID();
    fields.tableNo = app->GetTableNO();
    // The clamped count goes into the table record and also drives the loop below, so the record
    // names exactly as many players as follow it; a negative count becomes 0.
    fields.playerCount = std::clamp(app->GetChairCount(), 0, kMaxPlayers);
    fields.optionsA = app->GetRoomOptions();
    fields.silverRoom = app->IsSilverRoom();
    fields.optionsB = app->GetRoomConfigs();
    // Without game info these fields keep the defaults of GameTableFields, and the record is still
    // written.
    if (CGameInfo* info = app->GetGameInfo()) {
        fields.gameNumber = info->GetGameNumber();
        fields.bankerChair = info->GetBankerChair();
        fields.baseScore = info->GetBaseScore();
        fields.baseSilver = info->GetBaseSilver();
    }
    const auto record = replay::BuildGameTableRecord(fields);
    data_.Append(record.data(), int32_t(record.size()));
    for (int32_t i = 0; i < fields.playerCount; ++i) {
        RecordPlayer(i);
    }
}

void CGameReplay::RecordPlayer(int32_t index) {
    CGameWinApp* app = App();
    if (app == nullptr || index < 0 || index >= kMaxPlayers) {
        return;
    }
    const auto record = replay::BuildGamePlayerRecord(app->PlayerRecord(index));
    data_.Append(record.data(), int32_t(record.size()));
}

// Room data and player records are put back before the new-table event, because the main game
// arranges the table from them. Without a table record or event records the application is left
// untouched.
void CGameReplay::Rewind() {
    CGameWinApp* app = App();
    const uint8_t* table = GetTableRecord();
    if (app == nullptr || table == nullptr || !HasRecords()) {
        return;
    }
    app->ApplyRoomInfo(table, size_t(layout_.tableRecordSize));
    for (int32_t i = 0; i < GetPlayerCount(); ++i) {
        app->ConvertMatchPlayer(app->PlayerRecord(i), GetPlayerRecord(i),
                                size_t(layout_.playerRecordSize));
    }
    // The frame sets the table up anew: the main game arranges it.
    CGameWinApp::SendSceneEvent(app->GetMainGame(), kFrameEventNewTable, 0);
    // The position is reset only once the table stands as it did at the start, so playback begins
    // from matching state.
    ToFirstEvent();
    SeekTo(0);
}

// ---- match games ----

void CMatchReplay::BeginRecord() {
    StartBuffer();
}

void CMatchReplay::RecordTable() {
    CGameWinApp* app = App();
    if (app == nullptr || data_.GetSize() < layout_.size) {
        return;
    }
    const auto record = replay::BuildMatchTableRecord(app->MatchTableHead());
    data_.Append(record.data(), int32_t(record.size()));
    // The head's count is bounded to 0..kMaxPlayers so that the loop stays within the player
    // array.
    const int32_t players = std::clamp(app->MatchTableHead().playerCount(), 0, kMaxPlayers);
    for (int32_t i = 0; i < players; ++i) {
        RecordPlayer(i);
    }
}

void CMatchReplay::RecordPlayer(int32_t index) {
    CGameWinApp* app = App();
    if (app == nullptr || index < 0 || index >= kMaxPlayers) {
        return;
    }
    const auto record = replay::BuildMatchPlayerRecord(app->MatchPlayer(index));
    data_.Append(record.data(), int32_t(record.size()));
}

std::string CMatchReplay::Save(bool write) {
    // The base class saves first, since the upload below needs the finished file on disk.
    const std::string path = CLumarexReplay::Save(write);
    CGameWinApp* app = App();
    if (app == nullptr || app->GetUploadReplayFlag() == 0 || !write || !FileExists(path.c_str())) {
        return path;
    }
    // The match's replay server is a setting; without one nothing is sent.
    char server[256] = {};
    plat::IniGetString("REPLAY", "FtpServer", "", server, sizeof server,
                       app->GetGameIniFile().c_str());
    if (server[0] != '\0') {
        // The upload's result is not looked at; the caller gets the path whether or not anything
        // was sent.
        StartFtpUpload(path, server, "", GetFileNameWithExt(path.c_str()), "", "", 0, 0);
    }
    return path;
}

void CMatchReplay::Rewind() {
    CGameWinApp* app = App();
    const uint8_t* table = GetTableRecord();
    if (app == nullptr || table == nullptr || !HasRecords()) {
        return;
    }
    replay::RestoreMatchTableHead(app->MatchTableHead(), table);
    app->ApplyTableInfo();
    // The table number comes from the replay's own table record, not from the application's
    // current table.
    const int32_t tableNo = ReadI32Le(table + 8);
    for (int32_t i = 0; i < GetPlayerCount(); ++i) {
        // A reference, so the restore fills the application's match player in place;
        // SetPlayerRecord then derives the ordinary player record from it.
        _tagMATCH_USER& player = app->MatchPlayer(i);
        replay::RestoreMatchPlayer(player, GetPlayerRecord(i));
        app->SetPlayerRecord(app->PlayerRecord(i), player, i, tableNo);
    }
    if (GameFrameHooks* frame = app->GetGameFrame()) {
        frame->ShowEliminationRound();
    }
    ToFirstEvent();
    SeekTo(0);
}

}  // namespace Lumarex
