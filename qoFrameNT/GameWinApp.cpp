/*
 * Sets up the running application and turns wire data into the records that its lookups read. The
 * constructor publishes the object, connects the notice and chat boxes to it and loads the skin
 * colours; the command line then selects a replay or fills in the lobby's values. Server replies
 * settle the chair and are copied by byte offset into the player and match arrays, which the
 * finders scan by user id or index by chair. User id 0 marks an empty seat throughout, so searches
 * reject it first. File paths and settings are worked out from the module directory, the lobby
 * root and the game code on each call.
 */
#include "qoFrameNT/GameWinApp.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "comm/FileUtil.h"
#include "comm/TextHelpers.h"
#include "platform/Ini.h"
#include "platform/Thread.h"
#include "qoFrameNT/GameCommThread.h"
#include "qoFrameNT/GameFrameHooks.h"
#include "qoFrameNT/GameFrameWnd.h"
#include "qoFrameNT/LobbyChannel.h"
#include "widgets/QoChatBox.h"
#include "widgets/QoTimerDlg.h"

namespace {

// Not an owner: the constructor stores the object here and the destructor clears it. If two
// applications overlap, the one constructed last is the one found.
CGameWinApp* g_application = nullptr;

// One colour key of the skin ini, with the value handed to the parser as its fallback.
struct ColourSetting {
    const char* key;
    uint32_t defaultValue;
};
// [CommColors] of the skin ini, in the order of the accessors.
constexpr ColourSetting kColourSettings[7] = {
    {"AdvHeader", 3495944},  {"AdvText", 0},        {"AdvBk", 15069665}, {"AdvGrid", 14280408},
    {"PlayerViewHeader", 0}, {"PlayerViewText", 0}, {"TitleText", 0},
};

// A user "Ann" with the remark "pro" becomes "Ann[pro]"; without a remark the name stands alone. A
// null record gives an empty title, so callers can pass a failed lookup straight in.
std::string FormatTitle(const _tagUSER_DATA* user) {
    if (user == nullptr) {
        return {};
    }
    std::string remark = user->remark();
    return remark.empty() ? user->userName() : user->userName() + "[" + remark + "]";
}

// TrimSpaces works on a character buffer, hence the writable, terminated copy. The added
// terminator also gives an empty text a valid one-byte buffer.
std::string TrimCopy(std::string text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return TrimSpaces(buffer.data());
}

}  // namespace

CGameWinApp* GetGameWinApp() {
    return g_application;
}

CGameWinApp::CGameWinApp(const char* gameCode, int32_t defaultPort, int32_t majorVersion,
                         int32_t minorVersion)
    : majorVersion_(majorVersion),
      minorVersion_(minorVersion),
      defaultPort_(defaultPort),
      gameCode_(gameCode != nullptr ? gameCode : "") {
    g_application = this;
    // The notice boxes' title and pages come from whichever application runs.
    Lumarex::SetNoticeBoxHost({[] {
                                   // The callbacks look the application up at each call instead of
                                   // capturing this. They outlive no object that way: once the
                                   // destructor has cleared the pointer, they return an empty
                                   // result or do nothing.
                                   CGameWinApp* app = GetGameWinApp();
                                   return app != nullptr ? app->GetGameName() : std::string();
                               },
                               [](const std::string& url, int32_t sign) {
                                   if (CGameWinApp* app = GetGameWinApp()) {
                                       app->OpenWebPage(url, sign != 0);
                                   }
                               }});
    // Chat box links: pages through this application (signed only for the
    // platform's hosts), folders only those the client itself writes.
    Lumarex::SetChatBoxHost({[](const std::string& url) {
                                 if (CGameWinApp* app = GetGameWinApp()) {
                                     app->OpenWebPage(url, true);
                                 }
                             },
                             [] {
                                 CGameWinApp* app = GetGameWinApp();
                                 if (app == nullptr) {
                                     return std::vector<std::string>();
                                 }
                                 // The folder names are appended without a separator, so the game
                                 // directory must already end in one, as the other path builders
                                 // also assume.
                                 const std::string root = app->GetGameDir();
                                 return std::vector<std::string>{root + "temp", root + "replays"};
                             }});
    // The ini path is built from gameCode_, which the initializer list has already set by now.
    matchClient_ = plat::IniGetInt("Test", "IsMatch", 0, GetGameIniFile());
    // Despite its name, GetSkinDir returns the path of an ini file, which the colour loop reads.
    skinIni_ = GetSkinDir();
    for (size_t i = 0; i < 7; ++i) {
        std::string text =
            skinIni_.empty()
                ? std::string()
                : plat::IniReadText("CommColors", kColourSettings[i].key, "", skinIni_);
        // The index ties the table to the colour accessors: entry 2, "AdvBk", is what
        // GetAdvBkColor returns. Reordering the table would swap colours without any error.
        colours_[i] = ParseRgbText(text.c_str(), kColourSettings[i].defaultValue);
    }
}

CGameWinApp::~CGameWinApp() {
    // The communication thread asks the running application while it relays;
    // an application being destroyed is no longer the running one.
    if (g_application == this) {
        g_application = nullptr;
    }
    // The thread has to end while the members still exist; they are destroyed as soon as this body
    // is done.
    StopStatusThread();
    if (relaunchOnExit_ != 0) {
        // Inside this destructor the virtual call reaches CGameWinApp's own RelaunchGame, even if
        // a derived class overrides it. GetGameWinApp no longer returns this object here.
        RelaunchGame();
    }
}

// Entering a replay also turns on stand-alone mode. Going back to mode 0 leaves stand-alone mode
// on.
void CGameWinApp::SetReplayMode(int32_t mode) {
    replayMode_ = mode;
    if (mode != 0) {
        standAlone_ = 1;
    }
}

bool CGameWinApp::ParseHallCommandLine(const std::string& text) {
    // The leading :: selects the free parser; without it the call would mean this method. A line
    // that cannot be parsed leaves the earlier command line and room record untouched.
    std::optional<HallCommandLine> line = ::ParseHallCommandLine(text, defaultPort_);
    if (!line) {
        return false;
    }
    commandLine_ = *line;
    // The option words are optional fields: a word the line does not carry keeps the value already
    // in the room record.
    if (line->roomOptions) {
        room_.SetU32(16, *line->roomOptions);
    }
    if (line->roomConfigs) {
        room_.SetU32(292, *line->roomConfigs);
    }
    if (line->roomFlags) {
        room_.SetU32(308, *line->roomFlags);
    }
    return true;
}

// ---- records ----

int32_t CGameWinApp::GetUserIDByChair(int32_t chair) const {
    // A chair outside the table answers 0, the same as an empty seat, so IsChairOccupied needs no
    // range check of its own.
    if (chair < 0 || chair >= kMaxPlayers) {
        return 0;
    }
    return players_[size_t(chair)].userId();
}

const _tagUSER_DATA* CGameWinApp::FindUserRecord(int32_t userId) const {
    if (userId == 0) {
        return nullptr;
    }
    for (const _tagUSER_DATA& player : players_) {
        if (player.userId() == userId) {
            return &player;
        }
    }
    for (const _tagUSER_DATA& looker : lookers_) {
        if (looker.userId() == userId) {
            return &looker;
        }
    }
    return nullptr;
}

_tagUSER_DATA* CGameWinApp::FindUserRecord(int32_t userId) {
    // std::as_const picks the const overload; without it this method would call itself forever.
    // Casting the const away is valid because this overload runs only on a non-const application.
    return const_cast<_tagUSER_DATA*>(std::as_const(*this).FindUserRecord(userId));
}

// The chair comes from the record's own field, not from its position in the array, and a looker's
// record answers too. An unknown user gives -1, since 0 is a real chair.
int32_t CGameWinApp::GetChairNOByUserID(int32_t userId) const {
    const _tagUSER_DATA* user = FindUserRecord(userId);
    return user != nullptr ? user->chairNo() : -1;
}

std::string CGameWinApp::GetUserNameByID(int32_t userId) const {
    const _tagUSER_DATA* user = FindUserRecord(userId);
    return user != nullptr ? user->userName() : std::string();
}

std::string CGameWinApp::GetPlayerNameByChair(int32_t chair) const {
    return chair >= 0 && chair < kMaxPlayers ? players_[size_t(chair)].userName() : std::string();
}

std::string CGameWinApp::GetPlayerTitleByChair(int32_t chair) const {
    return chair >= 0 && chair < kMaxPlayers ? FormatTitle(&players_[size_t(chair)])
                                             : std::string();
}

std::string CGameWinApp::GetUserTitleByID(int32_t userId) const {
    return FormatTitle(FindUserRecord(userId));
}

// Tests bit 12, value 4096. Flags of 4097 pass both this test and the bit 0 test of
// IsBlueDiamondMember.
int CGameWinApp::IsPrivilegedUser(int32_t userId) const {
    const _tagUSER_DATA* user = FindUserRecord(userId);
    return user != nullptr && (user->userFlags() & (1u << 12)) != 0 ? 1 : 0;
}

int CGameWinApp::IsBlueDiamondMember(int32_t userId) const {
    const _tagUSER_DATA* user = FindUserRecord(userId);
    return user != nullptr && (user->userFlags() & 1u) != 0 ? 1 : 0;
}

int CGameWinApp::IsPlayerUser(int32_t userId) const {
    // Empty seats hold id 0, so without this test a search for 0 would report a player at the
    // first free seat.
    if (userId == 0) {
        return 0;
    }
    for (const _tagUSER_DATA& player : players_) {
        if (player.userId() == userId) {
            return 1;
        }
    }
    return 0;
}

int CGameWinApp::IsLookerUser(int32_t userId) const {
    if (userId == 0) {
        return 0;
    }
    for (const _tagUSER_DATA& looker : lookers_) {
        if (looker.userId() == userId) {
            return 1;
        }
    }
    return 0;
}

int32_t CGameWinApp::GetUserRejectFlag(int32_t userId) const {
    const _tagUSER_DATA* user = FindUserRecord(userId);
    return user != nullptr ? user->rejectFlag() : 0;
}

const _tagMATCH_USER* CGameWinApp::FindMatchPlayer(int32_t userId) const {
    if (userId == 0) {
        return nullptr;
    }
    for (const _tagMATCH_USER& player : matchPlayers_) {
        if (player.userId() == userId) {
            return &player;
        }
    }
    return nullptr;
}

// Answers -1 outside a match, for an index beyond the table and while the record's grade is not
// marked valid, so callers have one value for "no grade".
int32_t CGameWinApp::GetMatchGradeByChair(int32_t index) {
    if (IsMatch() == 0 || index < 0 || index >= kMaxPlayers) {
        return -1;
    }
    const _tagMATCH_USER& player = matchPlayers_[size_t(index)];
    return player.gradeValid() != 0 ? player.grade() : -1;
}

int32_t CGameWinApp::GetUploadReplayFlag() {
    return GetReplayMode() != 0 ? 0 : matchHead_.uploadReplay();
}

int CGameWinApp::CanUseSafeBox() {
    return IsLookOn() == 0 && IsSilverRoom() != 0 && (GetRoomConfigs() & kRoomConfigSafeBox) != 0
               ? 1
               : 0;
}

int CGameWinApp::CanAskForceQuit() {
    // Counts 0 and 1 still allow a request; from 2 on it is refused, as it is whenever the room's
    // configuration forbids forced quits.
    return IsRoomConfigBit1() == 0 && GetForceQuitCount() <= 1 ? 1 : 0;
}

std::string CGameWinApp::GetLevelName(int32_t value) const {
    auto found = levelNames_.find(value);
    return found != levelNames_.end() ? found->second : std::string();
}

void CGameWinApp::LoadHallButtonNames() {
    // The bar buttons' pictures, in the order the web configuration indexes them.
    static const char* const kNames[kHallButtonCount] = {
        "btn_签到2", "btn_低保2", "btn_充值2", "btn_兑换2", "btn_任务2",
        "btn_抽奖2", "btn_排行2", "btn_举报2", "btn_邮件2",
    };
    // Appends without clearing. A second call would double the list, though the first nine indices
    // would keep their meaning.
    hallButtonNames_.insert(hallButtonNames_.end(), std::begin(kNames), std::end(kNames));
}

// Both records are addressed by byte offset, and the layouts differ: table and chair sit at 12 and
// 16 on the wire but at 140 and 144 here. A changed offset must be changed in PackPlayerRecord as
// well.
void CGameWinApp::UnpackPlayerRecord(const _tagUSER_BRIEF& brief, _tagUSER_DATA& user) const {
    user.SetI32(0, brief.I32(0));
    user.SetU32(4, brief.U32(4));
    user.SetI32(8, brief.I32(8));
    user.SetI32(140, brief.I32(12));
    user.SetI32(144, brief.I32(16));
    user.SetI32(68, brief.I32(20));
    user.SetI32(72, brief.I32(24));
    user.SetI32(116, brief.I32(28));
    user.SetI32(76, brief.I32(32));
    user.SetText(20, kUserNameWidth, brief.Text(36, kUserNameWidth));
    user.SetText(52, kRemarkWidth, brief.Text(68, kRemarkWidth));
    user.SetI32(80, brief.I32(84));
    user.SetI32(84, brief.I32(88));
    // The level travels as a number only. It is kept at 84 and its name is looked up here; a level
    // missing from the table stores an empty text.
    user.SetText(88, kLevelTextWidth, GetLevelName(brief.I32(88)));
    user.SetI32(104, brief.I32(92));
    user.SetI32(112, brief.I32(96));
    for (size_t i = 0; i < 5; ++i) {
        user.SetI32(120 + 4 * i, brief.I32(100 + 4 * i));
    }
    // The loop above has already copied the raw wire word 116 to 136; this keeps its whole
    // sixtieths beside it. A value of 150 leaves 150 at 136 and 2 at 108.
    user.SetI32(108, brief.I32(116) / 60);
}

// The reverse of UnpackPlayerRecord. The level name and the divided value at 108 are not sent,
// because the receiver derives them again from the level number and from the raw word at 136.
void CGameWinApp::PackPlayerRecord(const _tagUSER_DATA& user, _tagUSER_BRIEF& brief) const {
    brief.SetI32(0, user.userId());
    brief.SetU32(4, user.userFlags());
    brief.SetI32(8, user.kind());
    brief.SetI32(12, user.tableNo());
    brief.SetI32(16, user.chairNo());
    brief.SetI32(20, user.gender());
    brief.SetI32(24, user.word72());
    brief.SetI32(28, user.netSpeed());
    brief.SetI32(32, user.characterId());
    brief.SetText(36, kUserNameWidth, user.userName());
    brief.SetText(68, kRemarkWidth, user.remark());
    brief.SetI32(84, user.silver());
    brief.SetI32(88, user.levelValue());
    brief.SetI32(92, user.score());
    brief.SetI32(96, user.disconnections());
    for (size_t i = 0; i < 5; ++i) {
        brief.SetI32(100 + 4 * i, user.I32(120 + 4 * i));
    }
}

void CGameWinApp::UpdateTablePlayers(const uint8_t* data, size_t length) {
    constexpr size_t kEntriesOffset = 60;
    constexpr size_t kEntrySize = 136;
    if (data == nullptr || length < kEntriesOffset) {
        return;
    }
    const int32_t count = ReadI32Le(data + 8);
    // Dividing the remaining bytes avoids an overflow that multiplying an untested count could
    // cause. A length of 332 leaves 272 bytes, room for 2 entries; a count of 3 rejects the whole
    // reply before any record changes.
    if (count < 0 || count > kMaxPlayers ||
        size_t(count) > (length - kEntriesOffset) / kEntrySize) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        _tagUSER_BRIEF brief;
        // Entries lie 136 bytes apart, but only the brief's own size is read from the start of
        // each.
        brief.Read(data + kEntriesOffset + kEntrySize * size_t(i), _tagUSER_BRIEF::kSize);
        // The entry's chair field, not its position in the list, selects the record. An entry with
        // a chair beyond the table is skipped while the others still apply, and seats not named
        // keep their old data.
        const int32_t chair = brief.I32(16);
        if (chair >= 0 && chair < kMaxPlayers) {
            UnpackPlayerRecord(brief, players_[size_t(chair)]);
        }
    }
}

// ---- paths ----

std::string CGameWinApp::GetGameDir() const {
    return GetModuleDirectory();
}

std::string CGameWinApp::GetTempDir() const {
    std::string folder = GetGameDir() + "temp\\";
    // The folder is created on request, so callers can write to the returned path at once.
    MakeDirectoryPath(folder, true);
    return folder;
}

std::string CGameWinApp::GetGameIniFile() const {
    return GetGameDir() + gameCode_ + ".ini";
}

std::string CGameWinApp::GetHallIniFile() const {
    return GetLobbyRootDir() + "GameHall" + ".ini";
}

std::string CGameWinApp::GetSkinDir() const {
    std::string gameIni = GetGameIniFile();
    // An existing game ini decides alone: if it has no Path, the result is empty and the default
    // skin is not tried. The default serves only when there is no game ini.
    if (FileExists(gameIni.c_str())) {
        return plat::IniReadText("SKIN", "Path", "", gameIni);
    }
    std::string skin = GetGameDir() + "skins\\skin.ini";
    return FileExists(skin.c_str()) ? skin : std::string();
}

std::string CGameWinApp::GetUserDataFile() const {
    return GetLobbyRootDir() + "users\\" + std::to_string(GetUserID()) + ".dat";
}

std::string CGameWinApp::GetLastRecordFile() const {
    return GetGameDir() + "temp\\last_record_" + std::to_string(GetUserID()) + ".dat";
}

std::string CGameWinApp::GetPortraitDir() const {
    return GetLobbyRootDir() + "Share\\Image\\portrait\\";
}

std::string CGameWinApp::GetCharacterDir(int32_t character) const {
    return GetLobbyRootDir() + "Share\\Image\\Character\\" + std::to_string(character) + "\\";
}

std::string CGameWinApp::GetAdvertUrl() const {
    std::string url = plat::IniReadText("ADVERT", "WWW3", "", GetGameIniFile());
    // Trimming only decides whether the setting is blank; a configured address is returned exactly
    // as written.
    if (!TrimCopy(url).empty()) {
        return url;
    }
    char page[64];
    // Game 12 gives "/advert/window/12/qo.htm". Even the longest 32-bit number needs 34 bytes with
    // the terminator, well within the buffer.
    std::snprintf(page, sizeof page, "/advert/window/%d/qo.htm", GetGameID());
    return "http://" + room_.advertHost() + page;
}

std::string CGameWinApp::GetAdvertPayUrl() const {
    return plat::IniReadText("ADVERT", "Pay", "", GetGameIniFile());
}

int32_t CGameWinApp::GetGuideFlag() {
    return plat::IniGetInt("Active", "guide", 1, GetGameIniFile());
}

void CGameWinApp::SetGuideFlag(int32_t flag) {
    plat::IniWriteString("Active", "guide", std::to_string(flag).c_str(), GetGameIniFile());
}

void CGameWinApp::ClearGuideFlag() {
    // Writes an explicit 0, because GetGuideFlag reads a missing key as 1.
    plat::IniWriteString("Active", "guide", "0", GetGameIniFile());
}

// ---- replies of the enter requests ----

void CGameWinApp::OnEnterTableIdle(const uint8_t*, size_t) {
    // A chair of -1 means none was assigned yet and becomes 0; a chair the lobby gave is kept.
    if (GetChairNO() == -1) {
        SetChairNO(0);
    }
}

void CGameWinApp::OnEnterTablePlaying(const uint8_t*, size_t) {
    if (GetChairNO() == -1) {
        SetChairNO(0);
    }
    SetPlaying();
}

void CGameWinApp::OnEnterTableLookOn(const uint8_t*, size_t) {
    if (GetChairNO() == -1) {
        SetChairNO(0);
    }
    SetPlaying();
}

void CGameWinApp::OnMatchEntered(const uint8_t* data, size_t length) {
    // Runs before the length test, so even a reply that is too short settles the chair.
    if (GetChairNO() == -1) {
        SetChairNO(0);
    }
    constexpr size_t kOwnRecordBytes = 260;
    constexpr size_t kEntryOffset = 260;
    constexpr size_t kReplySize = 328;
    if (data == nullptr || length < kReplySize) {
        return;
    }
    _tagMATCH_USER& own = matchPlayers_[0];
    own.Clear();
    // The reply is 260 bytes of the user's record followed by a 68-byte entry block, 328 in all.
    // The length test above covers both copies and the word read at 296.
    std::memcpy(own.Data(), data, kOwnRecordBytes);
    // Offset 296 is word 36 of the entry block, the one GetNextGradePoints returns. It lands
    // behind the 260 copied bytes, so the copy does not supply it.
    own.SetI32(264, ReadI32Le(data + 296));
    std::memcpy(matchEntry_.Data(), data + kEntryOffset, WireRecord<68>::kSize);
    // Match player 0 becomes player record 0 at the command line's table.
    _tagUSER_DATA& user = players_[0];
    // Clearing first matters because only some fields are set below; the rest would otherwise keep
    // values from a previous occupant.
    user.Clear();
    user.SetI32(0, own.userId());
    user.SetU32(4, own.userFlags());
    user.SetI32(68, own.gender());
    user.SetI32(72, own.word12());
    user.SetI32(76, own.characterId());
    user.SetText(20, kUserNameWidth, own.userName());
    user.SetText(52, kRemarkWidth, own.remark());
    user.SetI32(80, own.I32(192));
    user.SetI32(104, own.I32(188));
    for (size_t i = 0; i < 4; ++i) {
        user.SetI32(120 + 4 * i, own.I32(196 + 4 * i));
    }
    user.SetI32(112, own.I32(212));
    user.SetI32(136, own.I32(216));
    // Same pairing as in UnpackPlayerRecord: the raw value at 136 and its whole sixtieths at 108.
    user.SetI32(108, own.I32(216) / 60);
    user.SetI32(140, commandLine_.tableNo);
    user.SetI32(144, 0);
    // The frame is told last, so it finds the match, entry and player records complete.
    if (GameFrameHooks* frame = GetGameFrame()) {
        frame->OnMatchEntered();
    }
}

namespace {

// The banner of an enter-match reply, on the frame when there is one.
void ShowMatchBanner(CGameWinApp& app, void (GameFrameHooks::*show)()) {
    // The banner is passed as a member pointer, so the reply handlers share this one null test;
    // without a frame the reply shows nothing.
    if (GameFrameHooks* frame = app.GetGameFrame()) {
        (frame->*show)();
    }
}

}  // namespace

void CGameWinApp::OnMatchNoSignUp(const uint8_t*, size_t) {
    ShowMatchBanner(*this, &GameFrameHooks::ShowNoSignUp);
}

void CGameWinApp::OnMatchWashout(const uint8_t*, size_t) {
    ShowMatchBanner(*this, &GameFrameHooks::ShowWashout);
}

void CGameWinApp::OnMatchEnded(const uint8_t*, size_t) {
    ShowMatchBanner(*this, &GameFrameHooks::ShowMatchEnd);
}

void CGameWinApp::OnMatchLate(const uint8_t*, size_t) {
    ShowMatchBanner(*this, &GameFrameHooks::ShowMatchLate);
}

void CGameWinApp::OnMatchStarted(const uint8_t*, size_t) {
    ShowMatchBanner(*this, &GameFrameHooks::ShowMatchStarted);
}

void CGameWinApp::OnMatchSystemCancel(const uint8_t*, size_t) {
    ShowMatchBanner(*this, &GameFrameHooks::ShowSystemCancel);
}

void CGameWinApp::OnMatchSelfCancel(const uint8_t*, size_t) {
    ShowMatchBanner(*this, &GameFrameHooks::ShowSelfCancel);
}

void CGameWinApp::OnMatchWaitCheck(const uint8_t*, size_t) {
    ShowMatchBanner(*this, &GameFrameHooks::ShowWaitSignUpCheck);
}

void CGameWinApp::OnMatchRejected(const uint8_t*, size_t) {
    ShowMatchBanner(*this, &GameFrameHooks::ShowSystemRejected);
}

void CGameWinApp::ShowTextAndClose(const std::string& text) {
    ShowStatusText(text, 0);
    // Blocks the calling thread for five seconds so the text can be read, then hides it. The close
    // message is posted, not sent, and only if a main window is known.
    plat::SleepMs(5000);
    PostStatusText(std::string(), false);
    if (mainWindow_ != 0) {
        plat::PostMessage(mainWindow_, plat::kMsgClose, 0, 0);
    }
}

// ---- card-game layer ----

bool CSKGameWinApp::ParseCommandLine(const std::string& text) {
    // The arguments without the program's own path: a replay file, or the
    // lobby's line.
    std::string path = text;
    // Quotes become blanks so that the trim removes them from the ends; spaces inside the path
    // stay.
    for (char& c : path) {
        if (c == '"') {
            c = ' ';
        }
    }
    path = TrimCopy(path);
    if (!path.empty() && FileExists(path.c_str())) {
        replayFile_ = path;
        // The size test must come first: for a shorter path the unsigned subtraction would wrap
        // and compare would throw. "x.zorep" has 7 characters, so the comparison starts at 2. The
        // match is case-sensitive.
        if (path.size() >= 5 && path.compare(path.size() - 5, 5, "zorep") == 0) {
            SetReplayMode(1);
            return true;
        }
    }
    // The lobby's parser receives the original text, with its quotes, not the trimmed copy.
    return ParseHallCommandLine(text);
}
