// The server's match mode (dume-server --match): one elimination match of
// the room. A client enters the match (201220) and is told where it stands:
// not signed up, withdrawn, signed up and waiting (with the seconds left and
// the number signed up), already started or over. Sign-up (201231) and
// give-up (201232) are answered with their notifications; the first sign-up
// starts the countdown. At its end bots fill the field, the match begins
// (211199) and plays rounds: the entrants still in sit at tables of three
// (211150 to each player), play the round's hands (the bot-only tables play
// theirs in the room at once and finish a while later), and after every
// round but the last the lower half leaves the match with its ranking
// (211190 and 211191). The ranking (211170) goes out after every hand, the
// progress line (211220) to a table that waits for the others, and the last
// round ends the match with the final ranking and the results. Everything
// runs on the server's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tools/dume-server/ServerMessages.h"
#include "tools/dume-server/ServerTable.h"
#include "tools/dume-server/TableOutput.h"

struct MatchSettings {
    int32_t players = 6;            // entrants, bots filling up; a multiple of 3
    int32_t countdownSeconds = 20;  // from the first sign-up to the start
    int32_t rounds = 2;
    int32_t handsPerRound = 1;
    uint32_t seed = 1;
    // Entering the match signs the user up (an automatic run has nobody to
    // press the button).
    bool signUpOnEnter = false;
    uint32_t botThinkMs = 0;  // at the tables with a person
    int32_t turnSeconds = 20;
    // Pauses a person can follow: the begin animation, before a table's
    // hand, between hands and rounds.
    uint32_t beginMs = 5000;
    uint32_t handDelayMs = 4000;
    uint32_t betweenHandsMs = 6000;
    uint32_t roundGapMs = 6000;
    // After the last table's hand, before the round's results.
    uint32_t roundEndMs = 4000;
    // How long a bot-only table seems to play its round.
    uint32_t botTableMinMs = 8000;
    uint32_t botTableMaxMs = 14000;
};

// The match's request and notification ids and reply codes.
enum MatchWireId : uint32_t {
    kReqEnterMatch = 201220,   // 176: the 72-byte enter record
    kReqMatchReady = 201221,   // 32: userId, matchId, roomId, roomWord; no reply
    kReqUserDetail = 201230,   // 32: roomId, userId, asked user; no reply
    kReqMatchSignUp = 201231,  // 56: userId, gameId, roomId; no reply
    kReqMatchGiveUp = 201232,  // 56
    kNtfMatchTable = 211150,   // 244-byte head + 288 per player
    kNtfScoreList = 211170,    // 24-byte head + 64 per entry
    kNtfMatchOver = 211190,    // 40
    kNtfMatchResult = 211191,  // 224
    kNtfMatchBegin = 211199,
    kNtfSignUpOk = 211203,
    kNtfWithdrawn = 211204,
    kNtfSignUpFailed = 211205,  // text at 16
    kNtfWithdrawFailed = 211206,
    kNtfMatchProgress = 211220,   // show-picture 16, tables 20, advancing 24, text 28
    kNtfMatchCountdown = 211242,  // signed up at 8
    kCodeMatchEntered = 210500,   // 328 bytes
    kCodeNotSignedUp = 210521,
    kCodeMatchStarted = 210533,
    kCodeMatchOver = 210534,
    kCodeSelfCancel = 210537,
};

inline constexpr size_t kEnterMatchSize = 176;
inline constexpr size_t kMatchEnteredSize = 328;
inline constexpr size_t kMatchHeadSize = 244;
inline constexpr size_t kMatchUserSize = 288;
inline constexpr size_t kScoreHeadSize = 24;
inline constexpr size_t kScoreEntrySize = 64;
inline constexpr size_t kMatchResultSize = 224;
inline constexpr size_t kMatchOverSize = 40;
inline constexpr size_t kMatchProgressSize = 160;  // the text from 28

class ServerMatch {
public:
    ServerMatch(const MatchSettings& settings, TableOutput& output);
    ~ServerMatch();

    // The match's own requests.
    static bool Handles(uint32_t id);
    void OnRequest(RequestContext& context, uint32_t now);
    // The connection ended: its entrant (if any) plays on as a bot.
    void Dropped(ClientLink& link);
    // The countdown, the tables (their clocks and bots) and the rounds.
    void Tick(uint32_t now);

    enum class State { Waiting, Running, Over };
    State GetState() const { return state_; }
    int32_t Round() const { return round_; }

private:
    struct Entrant {
        int32_t userId = 0;
        std::string name;  // GBK
        ClientLink* link = nullptr;
        bool person = false;
        int32_t score = 0;
        int32_t handsPlayed = 0;
        int32_t wins = 0;
        bool eliminated = false;
        int32_t finalRank = 0;
        int32_t characterId = 0;
    };
    struct Table {
        int32_t tableNo = 0;
        std::vector<size_t> entrants;        // by chair
        std::unique_ptr<ServerTable> table;  // null: a bot-only table, played in the room
        int32_t handsDone = 0;
        uint32_t nextHandAt = 0;  // 0: no hand waiting to start
        uint32_t doneAt = 0;      // a bot-only table's end
        bool done = false;
    };

    void OnEnter(RequestContext& context, uint32_t now);
    void OnSignUp(RequestContext& context, uint32_t now);
    void OnGiveUp(RequestContext& context);
    Entrant& SignUp(ClientLink& link, uint32_t now);
    Entrant* FindEntrant(int32_t userId);
    int32_t SignedUpCount() const;
    int32_t SecondsToStart(uint32_t now) const;
    void SendCountdown();
    void Begin(uint32_t now);
    void StartRound(uint32_t now);
    void PlayBotTable(Table& table, uint32_t now);
    void OnHandOver(size_t tableIndex, const HandLog& hand, uint32_t now);
    void EndRound(uint32_t now);
    // The entrants still in, best first (score, then user id).
    std::vector<size_t> Standing() const;
    // How many of the entrants still in go on after this round; 0 after the last.
    int32_t Advancing(int32_t remaining) const;
    void SendScoreList();
    void SendResult(Entrant& entrant);
    void SendToEntrant(const Entrant& entrant, uint32_t id, const std::vector<uint8_t>& data);

    std::vector<uint8_t> BuildEntered(const Entrant& entrant, uint32_t now) const;
    std::vector<uint8_t> BuildMatchUser(const Entrant& entrant, int32_t chair) const;
    std::vector<uint8_t> BuildMatchTable(const Table& table) const;
    std::vector<uint8_t> BuildScoreList() const;

    MatchSettings settings_;
    TableOutput& output_;
    State state_ = State::Waiting;
    int32_t roomId_ = 0;
    int32_t round_ = 0;
    uint32_t startAt_ = 0;     // the countdown's end; 0 while nobody signed up
    uint32_t roundAt_ = 0;     // the next round's start; 0 when none is due
    uint32_t roundEndAt_ = 0;  // every table is done: the round ends then
    uint32_t now_ = 0;         // the time of the request or tick in hand
    std::vector<Entrant> entrants_;
    std::vector<int32_t> withdrawn_;
    std::vector<ClientLink*> watchers_;  // connections that entered the match
    std::vector<Table> tables_;
    std::mt19937 random_;
};
