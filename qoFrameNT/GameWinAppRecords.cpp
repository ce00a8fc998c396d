// The game context kept up to date from the server's table, value and name
// notifications. Every record is read through NotifyData, so a short record
// changes nothing; chairs are checked against the table's eight seats.
#include <algorithm>

#include "comm/Log.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/NotifyData.h"

namespace {

// Keeps the player, table and room records in step with what the server sends. The Load methods
// replace a whole table after checking its count and length, while the Update methods change
// single fields of one chair and then refresh the user list and the selected card. Ordinary
// players live in players_; in a match matchPlayers_ is filled as well, and value updates go
// there. Fields are addressed by byte offset, so the same offset must mean the same thing in every
// method that writes it. Validation comes before the first write, which keeps a refused table from
// being half loaded.
constexpr size_t kTableEntrySize = 136;
constexpr size_t kMatchHeadSize = _tagMATCH_TABLE_HEAD::kSize;
constexpr size_t kMatchPlayerSize = _tagMATCH_USER::kSize;
constexpr size_t kReplayPlayerSize = 192;
constexpr size_t kReplayRoomSize = 68;
constexpr int32_t kValueKindGame = 2;

bool IsChair(int32_t chair) {
    return chair >= 0 && chair < kMaxPlayers;
}

// A player count of a table record: within the seats, and its entries inside the data.
bool TableCountFits(const NotifyData& data, int32_t count, size_t first) {
    // The negative test has to come first, since the conversion to size_t would turn -1 into a
    // huge count. Three players starting at 64 need 64 + 3 * 136 = 472 bytes.
    if (count < 0 || count > kMaxPlayers || !data.Has(first + kTableEntrySize * size_t(count))) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "notification %u with %d players dropped", data.Id(),
                      count);
        return false;
    }
    return true;
}

_tagUSER_BRIEF BriefAt(const NotifyData& data, size_t offset) {
    _tagUSER_BRIEF brief;
    // Needs an offset already known to lie inside the data, as a larger one would make the
    // unsigned subtraction wrap. The length passed covers the rest of the notification, not one
    // entry.
    brief.Read(data.At(offset), data.Length() - offset);
    return brief;
}

}  // namespace

// In this layout the position in the list is the chair: entry 0 goes to chair 0 and so on.
// LoadNewTable differs, because there every entry names its own chair.
void CGameWinApp::LoadTablePlayers(const NotifyData& data) {
    constexpr size_t kFirst = 64;
    if (!data.Has(kFirst) || !TableCountFits(data, data.I32(8), kFirst)) {
        return;
    }
    const int32_t count = data.I32(8);
    for (int32_t i = 0; i < count; ++i) {
        // The user ids form a separate array from 12 onwards. Eight of them end at byte 44, inside
        // the 64 bytes already checked. If the own id is not among them the chair stays as it was.
        if (data.I32(12 + 4 * size_t(i)) == GetUserID()) {
            SetChairNO(i);
        }
    }
    // The table number is held both in the command line and in table_, and the two have to be set
    // together.
    commandLine_.tableNo = data.I32(4);
    table_.SetI32(0, data.I32(4));
    table_.SetI32(8, count);
    // All records are cleared, not just the first count, so that players of the previous table do
    // not linger in the remaining chairs.
    for (_tagUSER_DATA& player : players_) {
        player.Clear();
    }
    for (int32_t i = 0; i < count; ++i) {
        UnpackPlayerRecord(BriefAt(data, kFirst + kTableEntrySize * size_t(i)), players_[i]);
    }
}

void CGameWinApp::LoadNewTable(const NotifyData& data) {
    constexpr size_t kFirst = 68;
    // The own chair is checked along with the count, so a bad one refuses the table before
    // anything has changed.
    if (!data.Has(kFirst) || !TableCountFits(data, data.I32(16), kFirst) ||
        !IsChair(data.I32(12))) {
        return;
    }
    const int32_t count = data.I32(16);
    SetChairNO(data.I32(12));
    commandLine_.tableNo = data.I32(8);
    table_.SetI32(0, data.I32(8));
    table_.SetI32(8, count);
    for (_tagUSER_DATA& player : players_) {
        player.Clear();
    }
    for (int32_t i = 0; i < count; ++i) {
        const _tagUSER_BRIEF brief = BriefAt(data, kFirst + kTableEntrySize * size_t(i));
        // Entries may come in any order and leave gaps. One with a chair out of range is skipped
        // without dropping the others, though the count in table_ still includes it.
        const int32_t chair = brief.I32(16);
        if (IsChair(chair)) {
            UnpackPlayerRecord(brief, players_[chair]);
        }
    }
}

// Returns 1 when the table was loaded and 0 when it was refused, in which case the previous table
// stays in place.
int CGameWinApp::LoadMatchTable(const NotifyData& data) {
    if (!data.Has(kMatchHeadSize)) {
        return 0;
    }
    _tagMATCH_TABLE_HEAD head;
    head.Read(data.Bytes(), data.Length());
    const int32_t count = head.playerCount();
    if (count < 0 || count > kMaxPlayers ||
        !data.Has(kMatchHeadSize + kMatchPlayerSize * size_t(count))) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "match table of %d players dropped", count);
        return 0;
    }
    // Stored before ApplyTableInfo runs, because that method takes its values from matchHead_ and
    // has no parameters.
    matchHead_ = head;
    for (_tagMATCH_USER& player : matchPlayers_) {
        player.Clear();
    }
    for (int32_t i = 0; i < count; ++i) {
        matchPlayers_[i].Read(data.At(kMatchHeadSize + kMatchPlayerSize * size_t(i)),
                              kMatchPlayerSize);
    }
    ApplyTableInfo();
    for (_tagUSER_DATA& player : players_) {
        player.Clear();
    }
    for (int32_t i = 0; i < count; ++i) {
        // The list position is passed as the chair. This call also sets the own chair when it
        // meets the own user id.
        SetPlayerRecord(players_[i], matchPlayers_[i], i, head.tableNo());
    }
    return 1;
}

void CGameWinApp::ApplyTableInfo() {
    commandLine_.tableNo = matchHead_.tableNo();
    table_.SetI32(0, matchHead_.tableNo());
    // LoadMatchTable has already refused counts outside this range; the clamp keeps the rule for a
    // call from elsewhere.
    table_.SetI32(8, std::clamp(matchHead_.playerCount(), 0, kMaxPlayers));
    matchId_ = matchHead_.matchId();
    room_.SetI32(0, matchHead_.roomId());
    commandLine_.roomId = matchHead_.roomId();
}

void CGameWinApp::SetPlayerRecord(_tagUSER_DATA& record, const _tagMATCH_USER& match, int32_t chair,
                                  int32_t table) {
    record.Clear();
    record.SetI32(0, match.userId());
    record.SetU32(4, match.userFlags());
    record.SetText(20, kUserNameWidth, match.userName());
    record.SetText(52, kRemarkWidth, match.remark());
    record.SetI32(68, match.gender());
    record.SetI32(72, match.word12());
    record.SetI32(76, match.characterId());
    // Offset 192 of a match record is the silver value that UpdatePlayerSilverValue writes during
    // a match, and 80 is its place in an ordinary record.
    record.SetI32(80, match.I32(192));
    record.SetI32(112, match.I32(212));
    // Copies four consecutive numbers, 196 to 208, into 120 to 132. Their neighbours do not follow
    // the same step: 212 goes to 112 and 216 to 136.
    for (size_t i = 0; i < 4; ++i) {
        record.SetI32(120 + 4 * i, match.I32(196 + 4 * i));
    }
    record.SetI32(136, match.I32(216));
    record.SetI32(140, table);
    record.SetI32(144, chair);
    // The zero test keeps an empty seat from being taken for the own one while the own id is still
    // 0.
    if (match.userId() != 0 && match.userId() == GetUserID()) {
        SetChairNO(chair);
        commandLine_.tableNo = table;
    }
}

void CGameWinApp::ApplyRoomInfo(const uint8_t* record, size_t length) {
    // Wrapped with id 0 just to get the bounds-checked reads; these bytes do not come as a
    // numbered notification.
    const NotifyData data(0, record, length);
    if (!data.Has(kReplayRoomSize)) {
        return;
    }
    room_.SetI32(0, data.I32(0));
    commandLine_.roomId = data.I32(0);
    commandLine_.tableNo = data.I32(4);
    table_.SetI32(0, data.I32(4));
    table_.SetI32(8, std::clamp(data.I32(8), 0, kMaxPlayers));
    room_.SetU32(16, data.U32(16));
    room_.SetU32(292, data.U32(64));
}

// Translates a 192-byte player record into the ordinary layout. Unlike SetPlayerRecord it takes
// the chair from the data, leaves the table number at 140 unwritten and does not touch the own
// chair. A short source leaves the target uncleared.
void CGameWinApp::ConvertMatchPlayer(_tagUSER_DATA& record, const uint8_t* source, size_t length) {
    const NotifyData data(0, source, length);
    if (!data.Has(kReplayPlayerSize)) {
        return;
    }
    record.Clear();
    record.SetI32(0, data.I32(0));
    record.SetU32(4, data.U32(4));
    record.SetI32(8, data.I32(8));
    record.SetI32(144, data.I32(12));
    record.SetI32(68, data.I32(16));
    record.SetI32(72, data.I32(20));
    record.SetI32(76, data.I32(24));
    record.SetText(20, kUserNameWidth, data.Text(28, kUserNameWidth));
    record.SetText(52, kRemarkWidth, data.Text(60, kRemarkWidth));
    record.SetI32(80, data.I32(76));
    record.SetI32(84, data.I32(80));
    record.SetText(88, kLevelTextWidth, data.Text(84, kLevelTextWidth));
    record.SetI32(104, data.I32(100));
    record.SetI32(112, data.I32(104));
    // Five consecutive numbers here, 108 to 124, land in 120 to 136.
    for (size_t i = 0; i < 5; ++i) {
        record.SetI32(120 + 4 * i, data.I32(108 + 4 * i));
    }
}

// ---- values ----

namespace {

void RefreshRecords(CGameWinApp& app) {
    app.RefreshUserList();
    if (GameFrameHooks* frame = app.GetGameFrame()) {
        frame->ShowSelectedUserCard();
    }
}

}  // namespace

void CGameWinApp::UpdatePlayerScore(const NotifyData& data) {
    if (!data.Has(64)) {
        return;
    }
    const int32_t chair = data.I32(4);
    // The chair is checked before it is used as an index, and an empty seat is left alone.
    if (!IsChair(chair) || players_[chair].userId() == 0) {
        return;
    }
    _tagUSER_DATA& user = players_[chair];
    user.SetI32(84, data.I32(44));
    user.SetText(88, kLevelTextWidth, data.Text(48, kLevelTextWidth));
    // The stored value is replaced by the sum of two fields of the notification, not added to: 500
    // and -20 give 480 whatever stood there before.
    user.SetI32(104, data.I32(32) + data.I32(24));
    user.SetI32(80, data.I32(36) + data.I32(28));
    // These two numbers are raised by one instead of replaced, so applying the same notification
    // twice would change them twice.
    user.SetI32(124, user.I32(124) + 1);
    user.SetI32(132, user.I32(132) + 1);
    RefreshRecords(*this);
}

void CGameWinApp::UpdatePlayerSilverValue(const NotifyData& data) {
    if (!data.Has(20)) {
        return;
    }
    const int32_t chair = data.I32(4);
    // A zero at 8 means that nothing is taken over. The points update below is looser: it accepts
    // zero and refuses negative numbers.
    if (data.I32(8) == 0 || !IsChair(chair) || players_[chair].userId() == 0) {
        return;
    }
    // In a match the value goes to the match record alone; the ordinary record of the chair keeps
    // its old one.
    if (IsMatch() != 0) {
        matchPlayers_[chair].SetI32(192, data.I32(16));
    } else {
        players_[chair].SetI32(80, data.I32(16));
    }
    RefreshRecords(*this);
    // The hook runs after the record has been changed, so code behind it that reads the record
    // finds the new value.
    if (GameFrameHooks* frame = GetGameFrame()) {
        frame->OnSilverNotice(data.Bytes(), data.Length());
    }
}

void CGameWinApp::UpdatePlayerPointsValue(const NotifyData& data) {
    if (!data.Has(20)) {
        return;
    }
    const int32_t chair = data.I32(4);
    if (data.I32(8) < 0 || !IsChair(chair) || players_[chair].userId() == 0) {
        return;
    }
    if (IsMatch() != 0) {
        matchPlayers_[chair].SetI32(188, data.I32(16));
    } else {
        // The same offset that UpdatePlayerScore fills, so the later of the two notifications
        // wins.
        players_[chair].SetI32(104, data.I32(16));
    }
    RefreshRecords(*this);
}

namespace {

// The value change of 211930 and 211931, whose chair stands at `chairOffset`.
// True when the chair's record is the named user's.
bool ApplyUserValue(CGameWinApp& app, const NotifyData& data, size_t chairOffset) {
    // The chair stands behind all other fields read here. With offsets of 112 and 152 this one
    // length test also covers the value at 24.
    if (!data.Has(chairOffset + 4)) {
        return false;
    }
    const int32_t chair = data.I32(chairOffset);
    // IsChair has to come first because the chair is then used to fetch a record. The id
    // comparison rejects a notification for someone who no longer sits there, and a zero id would
    // match an empty seat.
    if (!IsChair(chair) || app.PlayerRecord(chair).userId() != data.I32(0) || data.I32(0) == 0) {
        return false;
    }
    if (data.I32(4) == kValueKindGame && data.I32(12) == app.GetGameID()) {
        const int32_t index = data.I32(8);
        const int32_t value = data.I32(24);
        // Index 0 is the silver value and index 1 the points, at the same offsets as in the two
        // updates above. Other indexes store nothing.
        if (index == 0 || index == 1) {
            if (app.IsMatch() != 0) {
                app.MatchPlayer(chair).SetI32(index == 0 ? 192 : 188, value);
            } else {
                app.PlayerRecord(chair).SetI32(index == 0 ? 80 : 104, value);
            }
            app.RefreshUserList();
        }
    }
    // True means that the user was found, not that a value was stored: other kinds, games and
    // indexes still reach the caller's hook.
    return true;
}

}  // namespace

void CGameWinApp::OnUserValueChanged(const NotifyData& data) {
    if (ApplyUserValue(*this, data, 112)) {
        if (GameFrameHooks* frame = GetGameFrame()) {
            frame->OnUserValueChanged(data.Bytes(), data.Length());
        }
    }
}

// Same rules as OnUserValueChanged, but the chair stands at 152 and the result goes to the
// application's own hook instead of the frame's.
void CGameWinApp::OnUserValueChangedEx(const NotifyData& data) {
    if (ApplyUserValue(*this, data, 152)) {
        OnUserValueChangedHook(data);
    }
}

void CGameWinApp::UpdatePlayerNames(const NotifyData& data) {
    constexpr size_t kEntry = 52;
    const int32_t chairs = std::min(GetChairCount(), kMaxPlayers);
    for (int32_t chair = 0; chair < chairs; ++chair) {
        // One 52-byte entry per chair, so chair 2 starts at 104. Each is checked by itself, which
        // lets a list shorter than the table update the chairs it does cover.
        const size_t at = kEntry * size_t(chair);
        if (players_[chair].userId() != 0 && data.Holds(at, kEntry)) {
            players_[chair].SetText(20, kUserNameWidth, data.Text(at, kEntry));
        }
    }
    if (GameFrameHooks* frame = GetGameFrame()) {
        frame->OnPlayerNamesChanged(data.Bytes(), data.Length());
    }
}

int CGameWinApp::UpdateCharacterId(const NotifyData& data) {
    if (data.Bytes() == nullptr || !data.Has(12)) {
        return 0;
    }
    const int32_t userId = data.I32(0);
    const int32_t chair = data.I32(4);
    const int32_t character = data.I32(8);
    if (!IsChair(chair) || character < 0) {
        return 0;
    }
    _tagUSER_DATA* user = FindUserRecord(userId);
    // The user must sit on the named chair, and a character that is already set counts as no
    // change, which avoids a needless refresh.
    if (user == nullptr || user->chairNo() != chair || user->characterId() == character) {
        return 0;
    }
    // In a random room other players' changes are ignored, unless the own user is looking on.
    if (IsRandomRoom() != 0 && userId != GetUserID() && IsLookOn() == 0) {
        return 0;
    }
    user->SetI32(76, character);
    RefreshUserList();
    // For a user who is looking on, the record and the list are already updated at this point, yet
    // the result is 0 and the card is not refreshed.
    if (user->lookOn() != 0) {
        return 0;
    }
    if (GameFrameHooks* frame = GetGameFrame()) {
        frame->ShowSelectedUserCard();
    }
    return 1;
}

int CGameWinApp::UpdatePlayerFlag(const NotifyData& data) {
    if (!data.Has(12)) {
        return 0;
    }
    const int32_t chair = data.I32(4);
    _tagUSER_DATA* user = FindUserRecord(data.I32(0));
    if (!IsChair(chair) || user == nullptr || user->chairNo() != chair) {
        return 0;
    }
    const uint32_t flags = user->userFlags();
    // Touches bit 0 and keeps the others: flags of 6 become 7 for a non-zero value, and 7 goes
    // back to 6 for zero.
    const uint32_t changed = data.I32(8) != 0 ? flags | 1u : flags & ~1u;
    if (changed == flags) {
        return 0;
    }
    user->SetU32(4, changed);
    return 1;
}

void CGameWinApp::SetAdvertText(const std::string& text) {
    // Keeps one byte less than the width, which leaves room for a terminating zero in a field of
    // that size.
    advertText_ = text.substr(0, kAdvertTextWidth - 1);
}

int32_t CGameWinApp::ScoreListCount() const {
    // The count comes from a received head, so it is held between 0 and the capacity before anyone
    // loops over the list with it.
    return std::clamp(scoreListHead_.I32(4), 0, int32_t(kScoreListCapacity));
}
