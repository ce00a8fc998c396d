// The ids, codes and records the server speaks: requests it reads, reply
// codes it gives and the framework notifications it builds. The hand's own
// notifications come from the table's room (tools/tableroom).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

enum ServerRequestId : uint32_t {
    kReqNetStats = 201020,      // 16: userId, average ms, maximum ms, 0; no reply
    kReqCheckVersion = 201001,  // empty
    kReqEnterGame = 200110,     // 108, or 244 with the player's own brief
    kReqUserLeft = 201120,      // 96; no reply
    kReqLeaveGame = 201125,     // 96
    kReqIsTablePlaying = 201130,
    kReqTableData = 201140,
    kReqStartGame = 201160,  // 32: head; no reply
    kReqBeforeLeave = 201161,
    kReqNotifyFailure = 201162,
    kReqStartGameAlt = 201165,  // 32: head; replied
    kReqCallPlayer = 201200,    // 40: head, called user, that user's chair
    kReqChat201210 = 201210,    // 128: head, machine id at 16, text at 48
    kReqChat = 201211,
    kReqAskForceQuit = 201212,     // 84: head, reason text at 16
    kReqAnswerLeave = 201213,      // 40: head, requester, agree
    kReqWebConfig = 201308,        // 40: userId, roomId
    kReqBid = 221070,              // 40: head, no-bid flag, points
    kReqThrow = 221080,            // 64 + 4 x cards
    kReqBlackDig = 221081,         // 36: head, take, 0
    kReqPass = 223000,             // 56: userId, roomId, chair, table, last thrower
    kReqGameMessage = 229510,      // 20 + payload: roomId, userId, code, 0, length
    kReqAskLookCards = 229550,     // 32: head
    kReqAnswerLookCards = 229560,  // 40: head, asking user, allow
    kReqDouble = 406060,           // 36: head, double, super
};

enum ServerReplyCode : uint32_t {
    kCodeOk = 10,
    kCodeRefused = 1010,       // "请求处理失败。"
    kCodeUnsupported = 10000,  // "不支持的请求。"
    kCodeTablePlaying = 210030,
    kCodeEnterFailed = 210060,  // "进入游戏失败，请重新开始。"
    kCodeLeaveRefused = 210086,
    kCodeEnterIdle = 210200,
    kCodeEnterPlaying = 210210,
    kCodeEnterLookOn = 210220,
    kCodeStartBelowMinimum = 210541,  // {user, chair, carried at 8, room minimum at 12}
    kCodeStartAboveMaximum = 210542,  // {user, chair, carried at 8, room maximum at 12}
};

enum ServerNotifyId : uint32_t {
    kNtfPlayerStarted = 201160,  // {head} with the chair at 12
    kNtfPlayerCalled = 201200,
    kNtfChat = 201210,
    kNtfLeaveRequest = 201212,
    kNtfLeaveAnswer = 201213,
    kNtfPlayerLeft = 211010,     // userId, chair 4, table 28, agreed 32
    kNtfPlayerEntered = 211011,  // a player's brief
    kNtfTableChat = 211200,      // userId, kind 8 at 8, text at 36: the sender's own line
    kNtfPlayerOffline = 211240,  // userId
    // userId, chair 4, kind 8 (1 take, 2 save), amount 12, silver now 16,
    // base silver 20
    kNtfSilverChanged = 211600,
    kNtfGameMessage = 229500,  // as the request 229510
    kNtfLookCardsAsk = 229550,
    kNtfLookCardsAnswer = 229570,
    kNtfShowCards = 229580,  // {0, chair, count, card ids}
};

// Codes of the game message.
enum ServerGameMessageCode : int32_t {
    kGameMsgCameBack = 19840324,  // payload: the chair
    kGameMsgPresent = 19840325,   // a client says it is here
    kGameMsgClockExpired = 19840327,
    kGameMsgAutoPlayOn = 19840329,   // payload: the chair
    kGameMsgAutoPlayOff = 19840330,  // payload: the chair
};

inline constexpr size_t kRequestHeadSize = 16;  // userId, roomId, tableNo, chairNo
inline constexpr size_t kChatSize = 128;        // the chat requests and notification
inline constexpr size_t kEnterGameSize = 108;
inline constexpr size_t kEnterGameWithBriefSize = 244;
inline constexpr size_t kUserBriefSize = 120;
inline constexpr size_t kBriefSilverOffset = 84;
inline constexpr size_t kEnterTableRecordSize = 1096;
inline constexpr size_t kWebConfigSize = 1104;
inline constexpr size_t kGameMessageHeadSize = 20;

// The request head at the start of most bodies.
struct RequestHead {
    int32_t userId = 0;
    int32_t roomId = 0;
    int32_t tableNo = 0;
    int32_t chairNo = 0;
};

// The enter request (the fields the server reads).
struct EnterGameRequest {
    int32_t userId = 0;
    int32_t userFlags = 0;
    int32_t gameId = 0;
    int32_t roomId = 0;
    int32_t tableNo = 0;
    int32_t chairNo = 0;
    int32_t lookOn = 0;
    std::vector<uint8_t> brief;  // the 120-byte brief of a 244-byte request
};

// A player as the clients see it in 211011.
// The silver a player without a brief of its own carries (the stand-in
// lobby gives its player as much).
inline constexpr int32_t kSeatSilver = 5000;

struct PlayerBrief {
    int32_t userId = 0;
    int32_t userFlags = 0;
    int32_t tableNo = 0;
    int32_t chairNo = 0;
    int32_t gender = 0;
    char userName[32] = {};
    int32_t silver = 0;
    int32_t score = 0;
};

std::vector<uint8_t> Words(std::initializer_list<int32_t> words);
int32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset);
void PutWord(std::vector<uint8_t>& bytes, size_t offset, int32_t value);

RequestHead ReadRequestHead(const std::vector<uint8_t>& body);
// False for a body of another length.
bool ReadEnterGame(const std::vector<uint8_t>& body, EnterGameRequest& request);

// The brief of the client's own record when it sent one (its name, gender
// and values kept, table and chair as seated), else one made up.
std::vector<uint8_t> BuildUserBrief(const PlayerBrief& player, const std::vector<uint8_t>& own);
// The 1104-byte web configuration, no web flag: without `pagesBase` no
// entries; with it ("http://host:port") the local page host's activity
// buttons, their indexes at 8 and their "WxH!address" texts at 48.
std::vector<uint8_t> BuildWebConfig(const std::string& pagesBase = {});
// The 1096-byte enter-table record: room 0, table 4, the seated chair 8,
// looker flag 12, players seated 16; the eight chair status words at 20-51
// (2 while the chair's player has pressed start); the idle limit at 56 (0,
// none).
std::vector<uint8_t> BuildEnterTableRecord(int32_t roomId, int32_t tableNo, int32_t chair,
                                           bool looker, int32_t players, const bool started[3]);
// 211010: userId, chair 4, table 28, agreed 32.
std::vector<uint8_t> BuildPlayerLeft(int32_t userId, int32_t chair, int32_t tableNo, bool agreed);
// 229500 with a one-word payload.
std::vector<uint8_t> BuildGameMessage(int32_t roomId, int32_t userId, int32_t code,
                                      int32_t payloadWord);
