// The framework's application: the game context of one client run (who the
// user is, which server, room, table and chair, the room's option words, the
// lobby's room and table records, the player and looker records, match data
// and colours) and the operations that keep it and report it to the lobby.
// Every other part of the client reads the context through the one running
// application (GetGameWinApp), on the UI thread.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameEvent.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "qoFrameNT/GameRecords.h"
#include "qoFrameNT/HallCommandLine.h"

class CGameConnect;
class CGameCommThread;
class CGameFrameWnd;
class CGameInfo;
class CGameNotify;
class CardSceneHooks;
class FrameRootObject;
class GameFrameHooks;
class LobbyChannel;
class NotifyData;
struct _tagGET_MYWEBSIGN;
namespace Lumarex {
class PObject;
}

// Room option words, the bits the framework tests.
inline constexpr uint32_t kRoomOptionSilver = 1u << 2;
inline constexpr uint32_t kRoomOptionNoQuit = 1u << 14;
inline constexpr uint32_t kRoomConfigNoForceQuit = 1u << 1;
inline constexpr uint32_t kRoomConfigRandomTable = 1u << 3;
inline constexpr uint32_t kRoomConfigBit6 = 1u << 6;
inline constexpr uint32_t kRoomConfigBit7 = 1u << 7;
inline constexpr uint32_t kRoomConfigSafeBox = 1u << 24;
inline constexpr uint32_t kRoomFlagBit17 = 1u << 17;
inline constexpr uint32_t kRoomFlagBit18 = 1u << 18;

inline constexpr int32_t kLevelListSize = 360;
inline constexpr int32_t kRoomEntrySize = 64;
inline constexpr int32_t kHallButtonCount = 9;

// Offsets of the ordinary start data (the lobby's record of kind 1).
inline constexpr size_t kStartDataTableOffset = 444;
inline constexpr size_t kStartDataPlayersOffset = 620;
// The match client's start data.
inline constexpr size_t kMatchStartTableOffset = 572;
inline constexpr size_t kMatchStartUserOffset = 748;
inline constexpr size_t kMatchStartDescriptorOffset = 1068;
inline constexpr size_t kMatchStartDataSize = kMatchStartDescriptorOffset + MatchDescriptor::kSize;

// The score history: the last 30 results of each chair, their totals and the
// number of results so far. A total adds up 32-bit results: it is kept in 64
// bits, so no run of results can wrap it.
struct ScoreHistory {
    static constexpr int32_t kColumns = 30;
    int32_t rows[kMaxPlayers][kColumns] = {};
    int64_t totals[kMaxPlayers] = {};
    int32_t counter = 0;
};

inline constexpr size_t kScoreListCapacity = 100;
inline constexpr size_t kResultBlockSize = 432;
inline constexpr size_t kLastRecordSize = 448;
inline constexpr size_t kAdvertTextWidth = 256;

struct WebPageEntry {
    int32_t width = 0;
    int32_t height = 0;
    std::string url;
};

class CGameWinApp {
public:
    CGameWinApp(const char* gameCode, int32_t defaultPort, int32_t majorVersion,
                int32_t minorVersion);
    virtual ~CGameWinApp();
    CGameWinApp(const CGameWinApp&) = delete;
    CGameWinApp& operator=(const CGameWinApp&) = delete;

    // ---- flags ----
    virtual int IsPlaying() { return playing_; }
    virtual int IsMatch() { return matchClient_; }
    virtual void SetPlaying() { playing_ = 1; }
    virtual void ClearPlaying() { playing_ = 0; }
    virtual void SetReplayMode(int32_t mode);
    virtual int32_t GetReplayMode() { return replayMode_; }
    int32_t GetStandAloneMode() const { return standAlone_; }
    void SetRelaunchOnExit(bool on) { relaunchOnExit_ = on ? 1 : 0; }
    int32_t GetRelaunchOnExit() const { return relaunchOnExit_; }
    void SetPlayingAtDisconnect(bool on) { playingAtDisconnect_ = on ? 1 : 0; }
    int32_t GetPlayingAtDisconnect() const { return playingAtDisconnect_; }
    int32_t GetRejoinFlag() const { return rejoin_; }
    void SetRejoinFlag(int32_t flag) { rejoin_ = flag; }
    void SetNeededVersion(int32_t major, int32_t minor) {
        neededMajor_ = major;
        neededMinor_ = minor;
    }
    int32_t GetNeededMajor() const { return neededMajor_; }
    int32_t GetNeededMinor() const { return neededMinor_; }

    // ---- command line ----
    // Reads the lobby's line; false when it has too few fields. The option
    // words it carries are written into the room record.
    virtual bool ParseHallCommandLine(const std::string& text);
    const HallCommandLine& CommandLine() const { return commandLine_; }

    // ---- the lobby's start data and records ----
    // The ordinary start data (kind 1); false when it does not add up (counts
    // beyond their slots, chairs out of range, too short or too long), with a
    // log line, and then nothing of it is kept.
    virtual bool InitGameData(const uint8_t* data, size_t length);
    virtual bool InitMatchData(const uint8_t* data, size_t length);
    // A looker who joined (kind 4): stored in the first free looker slot;
    // false when the record is malformed or every slot is taken.
    bool AddLookerRecord(const uint8_t* data, size_t length);

    // ---- accessors ----
    int32_t GetGameID() const { return commandLine_.gameId; }
    const std::string& GetServerIP() const { return commandLine_.serverHost; }
    uint32_t GetHallWnd() const { return commandLine_.hallWindow; }
    int32_t GetUserID() const { return commandLine_.userId; }
    // A loaded replay shows the table from its recording user's seat.
    void SetUserID(int32_t userId) { commandLine_.userId = userId; }
    int32_t GetChairNO() const { return commandLine_.chairNo; }
    void SetChairNO(int32_t chair) { commandLine_.chairNo = chair; }
    int32_t IsLookOn() const { return commandLine_.lookOn; }
    int32_t GetEnterFlag() const { return commandLine_.enterFlag; }
    const std::string& GetGameName() const { return commandLine_.gameName; }
    const std::string& GetGameCode() const { return gameCode_; }
    int32_t GetServerPort() const { return commandLine_.port; }
    int32_t GetRoomID() const { return room_.roomId(); }
    int32_t GetTableNO() const { return table_.tableNo(); }
    int32_t GetTablePlayerCount() const { return table_.playerCount(); }
    void SetTablePlayerCount(int32_t count) { table_.SetI32(8, count); }
    uint32_t GetRoomOptions() const { return room_.roomOptions(); }
    void SetRoomOptions(uint32_t options) { room_.SetU32(16, options); }
    uint32_t GetRoomConfigs() const { return room_.roomConfigs(); }
    uint32_t GetRoomFlags() const { return room_.roomFlags(); }
    int32_t GetRoomValue12() const { return room_.value12(); }
    int32_t GetRoomValue296() const { return room_.value296(); }
    int32_t GetRoomWord() const { return room_.roomWord(); }
    std::string GetAreaName() const { return room_.areaName(); }
    std::string GetRoomName() const { return room_.roomName(); }
    std::string GetWebHost() const { return room_.webHost(); }
    int IsSilverRoom() const { return (GetRoomOptions() & kRoomOptionSilver) ? 1 : 0; }
    int IsQuitForbiddenRoom() const { return (GetRoomOptions() & kRoomOptionNoQuit) ? 1 : 0; }
    int IsRoomConfigBit1() const { return (GetRoomConfigs() & kRoomConfigNoForceQuit) ? 1 : 0; }
    int IsRandomRoom() const { return (GetRoomConfigs() & kRoomConfigRandomTable) ? 1 : 0; }
    int IsRoomConfigBit6() const { return (GetRoomConfigs() & kRoomConfigBit6) ? 1 : 0; }
    int IsRoomConfigBit7() const { return (GetRoomConfigs() & kRoomConfigBit7) ? 1 : 0; }
    virtual int IsRoomFlagBit17() { return (GetRoomFlags() & kRoomFlagBit17) ? 1 : 0; }
    virtual int IsRoomFlagBit18() { return (GetRoomFlags() & kRoomFlagBit18) ? 1 : 0; }
    int32_t GetMajorVersion() const { return majorVersion_; }
    int32_t GetMinorVersion() const { return minorVersion_; }
    int32_t GetDefaultPort() const { return defaultPort_; }

    const _tagROOM_DATA& RoomRecord() const { return room_; }
    const _tagTABLE_DATA& TableRecord() const { return table_; }
    _tagUSER_DATA& PlayerRecord(int32_t chair) { return players_[size_t(chair)]; }
    _tagUSER_DATA& LookerRecord(int32_t slot) { return lookers_[size_t(slot)]; }

    int32_t GetUserIDByChair(int32_t chair) const;
    int IsChairOccupied(int32_t chair) const { return GetUserIDByChair(chair) != 0 ? 1 : 0; }
    // The player record, else the looker record, of the user; null when
    // absent (and for user id 0, which marks empty seats).
    const _tagUSER_DATA* FindUserRecord(int32_t userId) const;
    _tagUSER_DATA* FindUserRecord(int32_t userId);
    int32_t GetChairNOByUserID(int32_t userId) const;
    std::string GetUserNameByID(int32_t userId) const;
    std::string GetPlayerNameByChair(int32_t chair) const;
    std::string GetPlayerTitleByChair(int32_t chair) const;
    std::string GetUserTitleByID(int32_t userId) const;
    int IsPrivilegedUser(int32_t userId) const;
    int IsBlueDiamondMember(int32_t userId) const;
    int IsPlayerUser(int32_t userId) const;
    int IsLookerUser(int32_t userId) const;
    int32_t GetUserRejectFlag(int32_t userId) const;

    const _tagMATCH_USER* FindMatchPlayer(int32_t userId) const;
    int32_t GetMatchGradeByChair(int32_t index);
    int32_t GetMatchID() const { return matchId_; }
    std::string GetMatchName() const { return matchDescriptor_.matchName(); }
    std::string GetMatchAwardUrl() const { return matchDescriptor_.awardUrl(); }
    int32_t GetMatchState() const { return matchEntry_.I32(8); }
    void SetMatchState(int32_t state) { matchEntry_.SetI32(8, state); }
    int IsMatchNotStarted() const { return GetMatchState() < 500 ? 1 : 0; }
    int IsMatchStarted() const { return GetMatchState() >= 500 ? 1 : 0; }
    int IsMatchOver() const { return GetMatchState() >= 600 ? 1 : 0; }
    virtual int32_t GetUploadReplayFlag();
    virtual int CanUseSafeBox();
    const MatchDescriptor& MatchDescriptorRecord() const { return matchDescriptor_; }
    const _tagMATCH_TABLE_HEAD& MatchTableHead() const { return matchHead_; }
    _tagMATCH_TABLE_HEAD& MatchTableHead() { return matchHead_; }
    _tagMATCH_USER& MatchPlayer(int32_t index) { return matchPlayers_[size_t(index)]; }
    // The four 16-byte blocks and the word stored by the enter-match reply.
    WireRecord<68>& MatchEntryInformation() { return matchEntry_; }
    // Counted down by the waiting screen; negative once the match runs.
    int32_t GetSecondsToMatchStart() const { return matchEntry_.I32(32); }
    void SetSecondsToMatchStart(int32_t seconds) { matchEntry_.SetI32(32, seconds); }
    int32_t GetNextGradePoints() const { return matchEntry_.I32(36); }
    int32_t GetMatchSignUpCount() const { return matchEntry_.I32(44); }
    // What the match result told: a match value and the final rank.
    void SetMatchResult(int32_t value, int32_t finalRank) {
        matchResultValue_ = value;
        matchFinalRank_ = finalRank;
    }
    int32_t GetMatchResultValue() const { return matchResultValue_; }
    int32_t GetMatchFinalRank() const { return matchFinalRank_; }

    std::string GetLevelName(int32_t value) const;
    const std::map<int32_t, std::string>& LevelNames() const { return levelNames_; }
    const std::vector<RoomListEntry>& RoomList() const { return roomList_; }
    int32_t RoomListMode() const { return roomListMode_; }

    // The web configuration reply's parts (Part of the server requests).
    void SetWebFlag(int32_t flag) { webFlag_ = flag != 0 ? 1 : 0; }
    int32_t GetWebFlag() const { return webFlag_; }
    std::vector<int32_t>& EnabledBarButtons() { return enabledButtons_; }
    std::map<int32_t, WebPageEntry>& WebPageEntries() { return webPages_; }
    // The names of the lobby's bar buttons; the web configuration indexes them.
    virtual void LoadHallButtonNames();
    const std::vector<std::string>& HallButtonNames() const { return hallButtonNames_; }

    // Fills a player record from its 120-byte wire form and back.
    virtual void UnpackPlayerRecord(const _tagUSER_BRIEF& brief, _tagUSER_DATA& user) const;
    virtual void PackPlayerRecord(const _tagUSER_DATA& user, _tagUSER_BRIEF& brief) const;

    // ---- paths ----
    std::string GetGameDir() const;
    std::string GetTempDir() const;
    std::string GetGameIniFile() const;
    std::string GetHallIniFile() const;
    std::string GetSkinDir() const;
    std::string GetUserDataFile() const;
    std::string GetLastRecordFile() const;
    virtual std::string GetPortraitDir() const;
    virtual std::string GetCharacterDir(int32_t character) const;
    std::string GetAdvertUrl() const;
    std::string GetAdvertPayUrl() const;
    virtual int32_t GetGuideFlag();
    virtual void SetGuideFlag(int32_t flag);
    virtual void ClearGuideFlag();

    // ---- colours of the skin ini ----
    uint32_t GetAdvHeaderColor() const { return colours_[0]; }
    uint32_t GetAdvTextColor() const { return colours_[1]; }
    uint32_t GetAdvBkColor() const { return colours_[2]; }
    uint32_t GetAdvGridColor() const { return colours_[3]; }
    uint32_t GetPlayerViewHeaderColor() const { return colours_[4]; }
    uint32_t GetPlayerViewTextColor() const { return colours_[5]; }
    uint32_t GetTitleTextColor() const { return colours_[6]; }

    // ---- the game's parts (a layer above supplies them) ----
    virtual int32_t GetChairCount() = 0;
    virtual CGameConnect* GetGameConnect() { return nullptr; }
    // The game's sound-effect setting; nonzero unmutes the engine's sounds.
    virtual int GetSoundEffectSetting() { return 0; }
    virtual int32_t GetEnterGameTag() { return 0; }
    virtual uint8_t* GetEnterTableBuffer(size_t& capacity) {
        capacity = 0;
        return nullptr;
    }
    virtual uint8_t* GetTableStateBuffer(size_t& capacity) {
        capacity = 0;
        return nullptr;
    }
    // The game info's force-quit request count (0 without a game info).
    virtual int32_t GetForceQuitCount();
    virtual int CanAskForceQuit();
    virtual int NeedsNotifyLock(uint32_t /*notificationId*/) { return 1; }
    // The table reply's players: count at byte 8, 136-byte entries from 60.
    virtual void UpdateTablePlayers(const uint8_t* data, size_t length);

    // ---- replies of the enter requests ----
    virtual void OnEnterTableIdle(const uint8_t* data, size_t length);
    virtual void OnEnterTablePlaying(const uint8_t* data, size_t length);
    virtual void OnEnterTableLookOn(const uint8_t* data, size_t length);
    virtual void OnMatchEntered(const uint8_t* data, size_t length);
    // The other enter-match replies: each shows its banner on the game frame.
    virtual void OnMatchNoSignUp(const uint8_t*, size_t);
    virtual void OnMatchWashout(const uint8_t*, size_t);
    virtual void OnMatchEnded(const uint8_t*, size_t);
    virtual void OnMatchLate(const uint8_t*, size_t);
    virtual void OnMatchStarted(const uint8_t*, size_t);
    virtual void OnMatchSystemCancel(const uint8_t*, size_t);
    virtual void OnMatchSelfCancel(const uint8_t*, size_t);
    virtual void OnMatchWaitCheck(const uint8_t*, size_t);
    virtual void OnMatchRejected(const uint8_t*, size_t);
    virtual void ShowTextAndClose(const std::string& text);
    // A start refused for the room's silver limits (data: the carried silver
    // at byte 8, the limit at 12): where the safe box may be used and the
    // system area has its "InputBar", a board that offers the transfer
    // (its OK sends 80000082 with the limit to the bar); otherwise a board
    // that only says why (GameWinAppDeposit.cpp).
    virtual void AskDepositForMinimum(const uint8_t* data, size_t length);
    virtual void AskDepositForMaximum(const uint8_t* data, size_t length);
    // The allowance requests' answers: a failure (or a refused claim) as a
    // notice line, a claim as a board.
    virtual void OnAllowanceConfig(int32_t success, const std::string& text);
    virtual void OnAllowanceClaimed(int32_t success, const std::string& text, int32_t value,
                                    int32_t kind, int32_t amount);
    // The chat hook the system area asks before it sends a line: nonzero
    // stops the send. No layer of this client stops one.
    virtual int FilterChatText(const std::string& /*text*/) { return 0; }
    // The main game's idle timer stops once the start request was accepted.
    virtual void StopIdleTimer() {}
    // A line of the chat box, with markup: event 80000057 to the system area.
    virtual void ShowChatLine(const std::string& text);

    // ---- the table screen and the game's receivers ----
    virtual CGameNotify* GetGameNotify() { return nullptr; }
    virtual CGameInfo* GetGameInfo() { return nullptr; }
    // The main window's root object, and its main game and system area
    // children; null while there is no window.
    virtual GameFrameHooks* GetGameFrame();
    virtual Lumarex::PObject* GetMainGame() { return nullptr; }
    virtual Lumarex::PObject* GetSubSystem() { return nullptr; }
    virtual CardSceneHooks* GetCardScene() { return nullptr; }
    // A child of the system area by name ("UserListBar", ...); null when absent.
    Lumarex::PObject* FindSystemBar(const char* name);
    // Sends event `code` with `data` at once to the object, when there is one.
    static int SendSceneEvent(Lumarex::PObject* object, uint32_t code, uintptr_t data);
    // To the main game and then to the system area, each when present.
    void SendToMainGameAndSubSystem(uint32_t code, uintptr_t data);

    // ---- record updates (GameWinAppRecords.cpp) ----
    // Server data naming a chair beyond the table, a user without a record
    // or another user's record is ignored.
    virtual void LoadTablePlayers(const NotifyData& data);
    virtual void LoadNewTable(const NotifyData& data);
    virtual int LoadMatchTable(const NotifyData& data);
    virtual void ApplyTableInfo();
    virtual void SetPlayerRecord(_tagUSER_DATA& record, const _tagMATCH_USER& match, int32_t chair,
                                 int32_t table);
    // A replay's 320-byte room info (room id, table, player count, option words).
    virtual void ApplyRoomInfo(const uint8_t* record, size_t length);
    // Fills a player record from a 192-byte replay player record.
    virtual void ConvertMatchPlayer(_tagUSER_DATA& record, const uint8_t* source, size_t length);
    virtual void UpdatePlayerScore(const NotifyData& data);
    virtual void UpdatePlayerSilverValue(const NotifyData& data);
    virtual void UpdatePlayerPointsValue(const NotifyData& data);
    virtual void OnUserValueChanged(const NotifyData& data);
    virtual void OnUserValueChangedEx(const NotifyData& data);
    virtual void OnUserValueChangedHook(const NotifyData&) {}
    virtual void UpdatePlayerNames(const NotifyData& data);
    virtual int UpdateCharacterId(const NotifyData& data);
    virtual int UpdatePlayerFlag(const NotifyData& data);
    void SetAdvertText(const std::string& text);
    const std::string& GetAdvertText() const { return advertText_; }
    // The match ranking of notification 211170.
    WireRecord<24>& ScoreListHead() { return scoreListHead_; }
    WireRecord<64>& ScoreListEntry(size_t index) { return scoreList_[index]; }
    int32_t ScoreListCount() const;

    // ---- results and history (GameWinAppResults.cpp) ----
    virtual void ApplyGameResult(const uint8_t* block, size_t length);
    virtual void AddScoreHistory(const int32_t values[kMaxPlayers]);
    virtual void ClearScoreHistory() { scoreHistory_ = ScoreHistory(); }
    const ScoreHistory& GetScoreHistory() const { return scoreHistory_; }
    virtual bool SaveLastRecord();
    // Reads kLastRecordSize bytes; false when there is no such file.
    virtual bool LoadLastRecord(uint8_t* buffer);
    virtual void SortScoreList();
    const WireRecord<kResultBlockSize>& GameResult() const { return result_; }

    // ---- display (GameWinAppDisplay.cpp); each does nothing without its target ----
    virtual void ShowTimedMessage(const std::string& text, int32_t seconds, uint32_t style,
                                  const std::string& face);
    virtual void ShowConfirmBox(const std::string& text, const Lumarex::GameEvent& ok,
                                const Lumarex::GameEvent& cancel, int32_t seconds, uint32_t style,
                                const std::string& face);
    virtual void ShowMessageBoxEx(const std::string& text, const std::string& url, int32_t sign,
                                  int32_t seconds, uint32_t style, const std::string& face,
                                  const std::string& okPicture, const std::string& cancelPicture);
    virtual void RefreshUserList();
    virtual void ResetLookOnPermissions();
    virtual void RefreshAdvertBar();
    void CloseConnection();
    // Request 201120 for the own user and chair, then the connection closes.
    virtual void ReportUserLeft();

    // ---- web (GameWinAppWeb.cpp) ----
    // The url with "uid=..&sign=.." appended when asked and the url's host is
    // one of the platform's own (the room's web and advert hosts and the
    // [WEB] SignHosts list of the game ini); never for another host.
    virtual std::string BuildSignedUrl(const std::string& url, bool addSign);
    virtual std::string AppendWebSign(const std::string& url, bool addSign, std::string& sign);
    // Opens an http or https page in the user's browser on a worker thread;
    // other urls are refused (false).
    virtual bool OpenWebPage(const std::string& url, bool addSign);
    virtual std::string BuildWebQuery(int32_t kind, int32_t& width, int32_t& height);
    virtual std::string ExecHttpRequestPost(const std::string& url, const std::string& json);
    bool IsPlatformHost(const std::string& host) const;
    // The player report's state: several players reported, and the report's kind.
    void SetReportState(int32_t several, int32_t kind) {
        reportSeveral_ = several;
        reportKind_ = kind;
    }
    int32_t GetReportSeveral() const { return reportSeveral_; }
    int32_t GetReportKind() const { return reportKind_; }
    // The player a report names, and whether it is about the last game.
    void SetReportTarget(int32_t userId, int32_t fromLastGame) {
        reportTarget_ = userId;
        reportFromLastGame_ = fromLastGame;
    }
    int32_t GetReportTarget() const { return reportTarget_; }
    int32_t GetReportFromLastGame() const { return reportFromLastGame_; }

    // ---- start-up and shut-down (GameWinAppStartup.cpp) ----
    // The arguments the program was started with: the lobby's line or a
    // replay file.
    void SetProcessCommandLine(const std::string& text) { processCommandLine_ = text; }
    virtual bool InitInstance();
    virtual bool ConnectGameServer();
    virtual bool CreateMainWindow();
    // The main window object before its window exists (the game gives its
    // own window class).
    virtual std::unique_ptr<CGameFrameWnd> CreateFrameObject();
    // The main window's root object: the table screen (the game gives its own).
    virtual FrameRootObject* CreateGameFrame();
    virtual int EnterGame();
    virtual int EnterNormalGame();
    virtual int EnterMatch();
    virtual void ExitInstance();
    CGameFrameWnd* GetFrameWnd() const { return frameWnd_.get(); }
    // The main window's statistics period (seconds); [Test] NetStatsPeriod of
    // the game ini shortens it for tests.
    int32_t GetNetStatsPeriod() const;

    // ---- the communication thread ----
    bool StartStatusThread();
    void ShowStatusText(const std::string& text, uint32_t seconds);
    void PostStatusText(const std::string& text, bool show);
    void StopStatusThread();
    CGameCommThread* GetCommThread() const { return commThread_; }
    // The main window, which becomes the relay target of the thread and is
    // made known to the lobby.
    void NotifyHallWindowCreated(plat::WindowHandle window);
    plat::WindowHandle GetMainWindow() const { return mainWindow_; }

    // ---- the lobby ----
    LobbyChannel* GetLobbyChannel() const { return lobby_.get(); }
    // Whether the lobby window still exists (its channel is open).
    bool IsHallWindowAlive() const;
    void ReportStateToHall(uint32_t reason);
    virtual std::string GetMyWebSign();
    int OpenUrlViaHall(const std::string& url, int32_t flag);
    int32_t FindNeighbourRoom(bool previous);
    virtual int SwitchRoomUp();
    virtual int SwitchRoomDown();
    int SwitchRoomViaHall(int32_t targetRoomId);
    int PostToHallFrame(uint32_t message, uint64_t wparam, int64_t lparam);
    // Asks the lobby to show its card of the user (0x9108); 0 while the
    // lobby is gone.
    int AskHallToShowUser(int32_t userId);
    virtual bool RelaunchGame();
    virtual bool LaunchSelf(const std::string& arguments);
    virtual bool LaunchHall();
    // The web-sign requests made so far; they live until the application ends.
    size_t WebSignRequestCount() const { return webSignRequests_.size(); }

protected:
    // The 15 fields the client relaunches itself with.
    std::string RelaunchCommandLine();

    int32_t replayMode_ = 0;
    int32_t smallScreen_ = 0;
    int32_t standAlone_ = 0;
    int32_t keepStatus_ = 0;
    int32_t matchClient_ = 0;
    int32_t relaunchOnExit_ = 0;
    int32_t neededMajor_ = 0;
    int32_t neededMinor_ = 0;
    int32_t majorVersion_;
    int32_t minorVersion_;
    int32_t defaultPort_;
    std::string gameCode_;
    plat::WindowHandle mainWindow_ = 0;
    std::map<int32_t, std::string> levelNames_;
    int32_t rejoin_ = 0;
    int32_t playingAtDisconnect_ = 0;
    int32_t playing_ = 0;
    HallCommandLine commandLine_;
    _tagROOM_DATA room_;
    _tagTABLE_DATA table_;
    MatchDescriptor matchDescriptor_;
    WireRecord<432> result_;
    _tagUSER_DATA players_[kMaxPlayers];
    _tagUSER_DATA lookers_[kMaxLookers];
    _tagMATCH_TABLE_HEAD matchHead_;
    int32_t matchId_ = 0;
    _tagMATCH_USER matchPlayers_[kMaxPlayers];
    WireRecord<68> matchEntry_;
    int32_t matchResultValue_ = 0;
    int32_t matchFinalRank_ = 0;
    std::list<std::unique_ptr<_tagGET_MYWEBSIGN>> webSignRequests_;
    std::vector<RoomListEntry> roomList_;
    int32_t roomListMode_ = 0;
    std::string skinIni_;
    uint32_t colours_[7] = {};
    std::vector<std::string> hallButtonNames_;
    int32_t webFlag_ = 0;
    std::map<int32_t, WebPageEntry> webPages_;
    std::vector<int32_t> enabledButtons_;

    CGameCommThread* commThread_ = nullptr;
    std::unique_ptr<LobbyChannel> lobby_;

    ScoreHistory scoreHistory_;
    WireRecord<24> scoreListHead_;
    WireRecord<64> scoreList_[kScoreListCapacity];
    std::string advertText_;
    int32_t reportTarget_ = 0;
    int32_t reportFromLastGame_ = 0;
    int32_t reportSeveral_ = 0;
    int32_t reportKind_ = 0;
    std::unique_ptr<CGameFrameWnd> frameWnd_;
    bool loggerOpen_ = false;
    std::string processCommandLine_;
};

// The running application; null when none exists.
CGameWinApp* GetGameWinApp();

// The card-game layer of the application.
class CSKGameWinApp : public CGameWinApp {
public:
    using CGameWinApp::CGameWinApp;

    int IsRoomFlagBit17() override { return 0; }
    // The lobby's command line, or a replay file to play without the lobby.
    virtual bool ParseCommandLine(const std::string& text);
    // The connection was lost: the client starts again when it ends.
    virtual void OnConnectionLost();
    virtual int IsRejectLookCards() { return 0; }
    // The replay file type in the user's desktop (MIME type and opener),
    // written only when it changed; failures are ignored.
    virtual void RegisterReplayFileType();
    virtual int32_t GetTurnSeconds() { return 20; }
    virtual int32_t GetGameOption() { return 0; }
    virtual int32_t GetHandCapacity() { return 64; }
    const std::string& ReplayFilePath() const { return replayFile_; }

private:
    std::string replayFile_;
};
