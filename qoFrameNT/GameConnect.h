// The client's side of the game-server connection: connect directly or
// through the lobby's proxy settings, send each request as a synchronous
// call that waits on the UI thread for its reply (or returns at once for a
// request that expects none), turn reply codes into texts, keep statistics
// of reply times, and one builder per request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "comm/DefSocketClient.h"
#include "comm/SyncProxySocket.h"
#include "qoFrameNT/GameRecords.h"

class CGameWinApp;
struct _tagCARDS_THROW;

// Reply codes.
inline constexpr uint32_t kReplySuccess = 10;
inline constexpr uint32_t kReplyText = 60031;  // the reply data is a text
inline constexpr uint32_t kReplyNotConnected = 1031;
inline constexpr uint32_t kReplyTimedOut = 1030;
inline constexpr uint32_t kReplyCallFailed = 10100;
// After a card-game request went unanswered: a chat line, and the status
// text shown for a few seconds.
inline constexpr const char* kServerNotAnsweringLine =
    " <z=zo系统通知>#r 服务器没有响应，请稍候。\r\n";
inline constexpr const char* kServerNotAnsweringText = "服务器没有响应，请稍候。";
inline constexpr uint32_t kServerNotAnsweringSeconds = 5;

// The most chat text the chat requests carry (text at byte 48 of 128).
inline constexpr size_t kChatTextBytes = 61;

// A request body: zero-filled to its fixed size, fields written at their
// offsets.
class RequestBody {
public:
    explicit RequestBody(size_t size) : bytes_(size, 0) {}
    RequestBody& I32(size_t offset, int32_t value);
    RequestBody& Text(size_t offset, size_t width, const std::string& text);
    // userId, roomId, tableNo, chairNo of the running application.
    RequestBody& Head(const CGameWinApp& app);
    RequestBody& MachineId(size_t offset);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint8_t* Data() { return bytes_.data(); }

private:
    std::vector<uint8_t> bytes_;
};

// Copies min(reply, capacity) bytes and zero-fills the rest of the target.
void CopyReply(const std::vector<uint8_t>& reply, uint8_t* target, size_t capacity);
// Word `index` of a reply, or false when the reply is too short for it.
bool ReplyWord(const std::vector<uint8_t>& reply, size_t index, int32_t& value);

class CGameConnect : public CDefSocketClient {
public:
    CGameConnect();
    ~CGameConnect() override;

    // ---- connection ----
    virtual void SelectPackKey();
    virtual void Close();
    // Failure kind 1: the proxy tunnel could not be opened.
    virtual bool Connect(const std::string& name, const std::string& host, int32_t port,
                         int32_t& failureKind);
    virtual std::string GetProxyHost() const { return proxyHost_; }
    virtual void SetNotifyThreadId(uint32_t threadId) { notifyThreadId_ = threadId; }
    virtual void LoadProxySettings(const std::string& hallIni);
    int32_t ProxyNeeded() const { return proxyNeed_; }
    int32_t ProxyPort() const { return proxyPort_; }
    int32_t ProxyType() const { return proxyType_; }

    // ---- requests ----
    // Sends request `requestId` with `length` bytes of `body`; with
    // `replyWanted` waits for the reply. On return `length` is the reply's
    // data length and `reply` its data; `text` the failure or reply text.
    virtual bool ProcessRequest(std::string& text, uint32_t requestId, uint32_t& length,
                                const uint8_t* body, uint32_t& replyCode,
                                std::vector<uint8_t>& reply, bool replyWanted);
    virtual uint32_t GetRequestTimeout(uint32_t requestId);
    virtual void GetReplyText(std::string& text, uint32_t code);
    virtual CGameWinApp* GetGameWinApp();

    virtual bool IsTablePlaying();
    virtual bool GetTableData();
    virtual bool CheckVersion(std::string& text, int32_t& neededMajor, int32_t& neededMinor);
    virtual bool GetWebConfig(std::string& text);
    virtual bool EnterMatch(std::string& text);
    virtual bool EnterGame(std::string& text);
    virtual bool StartGameAlt(std::string& text);
    virtual bool TransferSilver(std::string& text, int32_t amount);
    virtual bool StartGame();
    virtual bool SendRequest201161();
    virtual bool ReportUserLeft(int32_t userId, int32_t value);
    virtual bool LeaveGame(std::string& text, int32_t userId, int32_t value);
    virtual bool SendChat201210(const std::string& chat);
    virtual bool SendChat(const std::string& chat);
    virtual bool CallPlayer(int32_t userId);
    virtual bool SendRequest201180(int32_t value);
    virtual bool SendNetStats();
    virtual bool SendRequest201221();
    virtual bool ReportNotifyFailure(uint32_t notificationId, const uint8_t* data, uint32_t length);
    virtual bool RequestUserDetail(int32_t userId);
    virtual bool MatchSignUp();
    virtual bool MatchGiveUp();
    virtual bool AskForceQuit(const std::string& reason);
    virtual bool AnswerLeaveRequest(int32_t userId, int32_t agree);
    virtual bool AnswerLookCards(int32_t userId, int32_t allow);
    virtual bool SendRequest214102();
    virtual bool SendRequest214104();
    virtual bool SendRequest214110(int32_t value);
    // The own 120-byte record; false when the user has none.
    virtual bool PackOwnRecord(_tagUSER_BRIEF& brief);
    virtual bool FillEnterGameInfo(uint8_t* record);
    virtual bool FillEnterMatchInfo(uint8_t* record);
    virtual void OnEnterTableIdleData(const uint8_t* data, size_t length);
    virtual void OnEnterTablePlayingData(const uint8_t* data, size_t length);
    virtual void OnEnterTableLookOnData(const uint8_t* data, size_t length);
    virtual bool AskNewTable();
    virtual bool SendRequest201302(std::string& text);
    virtual bool QueryDeposit(std::string& text, uint8_t* destination);
    virtual bool SaveDeposit(std::string& text, int32_t& amount, uint32_t& code);
    virtual bool TakeDeposit(std::string& text, int32_t amount, int32_t secondValue);
    virtual bool SendRequest200043(std::string& text, uint8_t* destination, uint32_t& code);
    virtual void GetDepositErrorText(std::string& text, uint32_t code);
    virtual void GetErrorText(std::string& text, uint32_t code);
    virtual bool GetAllowanceConfig(std::string& text, int32_t value, uint8_t* destination);
    virtual bool ClaimAllowance(std::string& text, int32_t value, int32_t kind, int32_t& result);
    virtual bool ClaimAllowance2(std::string& text, int32_t value, int32_t kind, int32_t& result);

    // Reply-time statistics of the requests that waited for a reply.
    int32_t StatsTotalMs() const { return statsTotal_; }
    uint32_t StatsCount() const { return statsCount_; }
    int32_t StatsMaxMs() const { return statsMax_; }
    // The last notification whose handler finished (the failure report
    // names it beside the one that failed).
    void SetLastNotification(uint32_t id, int32_t value, int32_t length, uint32_t tick);
    int32_t RememberedPort() const { return serverPort_; }
    const std::string& RememberedHost() const { return serverHost_; }

protected:
    // A request with a fixed body; the text of a failure is dropped.
    bool Send(uint32_t requestId, const RequestBody& body, bool replyWanted);
    bool Call(std::string& text, uint32_t requestId, const RequestBody& body, uint32_t& code,
              std::vector<uint8_t>& reply);
    bool StartRequestReply(std::string& text, uint32_t requestId);
    bool ClaimAllowanceRequest(std::string& text, uint32_t requestId, size_t size, int32_t value,
                               int32_t kind, int32_t& result, bool machineId);
    RequestBody LeaveBody(int32_t userId, int32_t value);
    RequestBody DepositBody(int32_t amount, int32_t direction);
    void CopyToBuffer(const std::vector<uint8_t>& reply, bool tableState);
    void FillNotifyFailure(RequestBody& body, const CGameWinApp& app, uint32_t notificationId,
                           uint32_t length);

private:
    int32_t serverPort_ = 0;
    std::string serverName_;
    std::string serverHost_;
    int32_t proxyNeed_ = 0;
    int32_t proxyPort_ = 0;
    int32_t proxyType_ = 0;
    std::string proxyHost_;
    std::string proxyUser_;
    std::string proxyPassword_;
    uint32_t notifyThreadId_ = 0;
    CSyncProxySocket proxySocket_;
    int32_t statsTotal_ = 0;
    uint32_t statsCount_ = 0;
    int32_t statsMax_ = 0;
    uint32_t lastNotification_[4] = {};  // id, value, length, tick
};

// The card-game requests, with a shorter time-out for them.
class CSKGameConnect : public CGameConnect {
public:
    bool ProcessRequest(std::string& text, uint32_t requestId, uint32_t& length,
                        const uint8_t* body, uint32_t& replyCode, std::vector<uint8_t>& reply,
                        bool replyWanted) override;
    uint32_t GetRequestTimeout(uint32_t requestId) override;
    bool ReportNotifyFailure(uint32_t notificationId, const uint8_t* data,
                             uint32_t length) override;

    virtual bool AskLookCards();
    // The reply code, or kReplyCallFailed when the call failed.
    virtual uint32_t ThrowCards(std::string& text, const _tagCARDS_THROW& cardsThrow);
    virtual uint32_t PassCards(std::string& text, const uint8_t* body56);
    virtual bool SendRequest221070(int32_t first, int32_t second);
    uint32_t SendGameMessage(uint32_t code, uint32_t length, const uint8_t* payload,
                             bool replyWanted);
    // The reply data; on failure code kReplyCallFailed and no data.
    std::vector<uint8_t> SendGameMessageWait(uint32_t code, uint32_t& replyCode, uint32_t& length,
                                             const uint8_t* payload);
};
