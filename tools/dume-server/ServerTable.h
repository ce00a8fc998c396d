// A table of three at the server: the clients seated in the order they
// enter (a client that asks for a free chair gets it), lookers, bots that
// take a chair left empty for the configured wait, and the hand, which the
// in-process room plays on the table's server side. Requests of a seated
// connection come here after the server has checked the connection; every
// body is checked for its length and range before use. Everything runs on
// the server's thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/dume-server/ServerMessages.h"
#include "tools/dume-server/TableOutput.h"
#include "tools/tableroom/DumeRoom.h"

struct TableSettings {
    int32_t roomId = 0;
    int32_t tableNo = 0;
    uint32_t seed = 1;
    uint32_t botWaitMs = 10000;
    int32_t turnSeconds = 20;
    // A bot's pause before each move, counted from the table's last move, so
    // a person at the table can follow each chair; 0 plays the bots at once.
    uint32_t botThinkMs = 0;
    // Chat traffic for runs that watch the client over many hands: every
    // pause one bot of the table says the next of a few lines (some with
    // faces and colours) to everyone there, as a player's line is relayed;
    // 0 keeps the bots silent.
    uint32_t botChatMs = 0;
    // Option word A of the room (2 silver, 3 bombs), which every answer to
    // 201130 carries: the client takes it over whatever the code.
    int32_t optionWordA = 0x4 | 0x8;
    // A match table (ServerMatch): its entrants are seated by the match, no
    // bot takes an empty chair, a hand starts when the match says so, a
    // player who leaves or drops keeps the chair (the room plays it), and
    // each settled hand is handed to `handOver`.
    bool matchTable = false;
    std::function<void(const HandLog&)> handOver;
    // The silver a chair must carry to start (0: no limit): a start asked
    // with a reply (201165) below the minimum is answered 210541, above the
    // maximum 210542.
    int32_t minimumSilver = 0;
    int32_t maximumSilver = 0;
};

class ServerTable {
public:
    ServerTable(const TableSettings& settings, TableOutput& output, uint32_t now);
    ~ServerTable();

    int32_t RoomId() const { return settings_.roomId; }
    int32_t TableNo() const { return settings_.tableNo; }
    bool HandRunning() const;
    int32_t HandsPlayed() const { return handsPlayed_; }
    // True while any connection sits or looks on here.
    bool HasClients() const;
    // Where the table stands, for the log of a refusal: "between hands" or
    // the phase of the hand and the chair whose turn it is.
    std::string Situation() const;

    // 200110 for this table: seats the connection (or lets it look on) and
    // answers the request.
    void Enter(RequestContext& context, const EnterGameRequest& enter, uint32_t now);
    // A seated connection's request (anything but the enter request).
    void OnRequest(RequestContext& context, uint32_t now);
    // The connection ended: mid-hand its chair goes to automatic play and
    // stays its user's; otherwise the chair is left.
    void Disconnected(ClientLink& link, uint32_t now);
    // Bots taking empty chairs, time-outs and the bots' moves.
    void Tick(uint32_t now);

    // A match table's entrant at a chair: a connection's user, or a bot
    // (null link) under the match's id and name.
    void SeatMatchEntrant(int32_t chair, ClientLink* link, int32_t userId, const std::string& name);
    // Every chair presses start: false when a hand could not start.
    bool StartMatchHand();
    // The safe box's view of a seated chair: whether it has pressed start,
    // the silver it carries (the room's record), the room's limits, and a
    // change of the carried silver, told to the table (211600 with the kind,
    // 1 take or 2 save, and the amount moved).
    bool ChairStarted(int32_t chair) const;
    int32_t CarriedSilver(int32_t chair) const;
    int32_t MinimumSilver() const { return settings_.minimumSilver; }
    int32_t MaximumSilver() const { return settings_.maximumSilver; }
    void ChangeCarriedSilver(int32_t chair, int32_t silver, int32_t kind, int32_t amount);

private:
    struct Seat {
        ClientLink* link = nullptr;
        int32_t userId = 0;
        bool bot = false;
        bool offline = false;   // disconnected mid-hand; the chair is still its user's
        bool autoPlay = false;  // the player switched automatic play on (its client plays)
        bool started = false;
        std::vector<uint8_t> brief;
        uint32_t emptySince = 0;  // 0: from the next tick
        // The link's notification count when the chair's turn last came
        // (the notices of a move that left it the chair to act).
        int32_t turnCameAt = 0;
    };

    bool Occupied(const Seat& seat) const { return seat.link || seat.bot || seat.offline; }
    int32_t ChairOf(const ClientLink& link) const;
    int32_t PickChair(int32_t wanted) const;
    // Whether the head of a body names the connection's seat.
    bool HeadIsSeat(RequestContext& context, const RequestHead& head);
    void Broadcast(uint32_t id, const std::vector<uint8_t>& data,
                   const ClientLink* except = nullptr);
    void SendToChair(int32_t chair, uint32_t id, const std::vector<uint8_t>& data);
    void SeatPlayer(RequestContext& context, const EnterGameRequest& enter, int32_t chair);
    void SeatBot(int32_t chair);
    void FreeChair(int32_t chair, bool agreed, uint32_t now);
    // Mid-hand: the room plays the chair for its user, who is away.
    void HandChairToRoom(int32_t chair);
    void UpdateRoomPlayers();
    void MarkStarted(int32_t chair);
    void StartHandIfReady();
    // Sends what the room produced, plays the bots' moves and notices the
    // end of the hand.
    void Flush();
    // After the notices of a move: notes that the current chair's turn came.
    void NoteTurnCame();
    // A move of a client read before the notices that gave its chair the
    // turn: the client decided it for a turn that has moved on since (it
    // sent it again after its request went unanswered).
    bool ForTurnMovedOn(const ClientLink& link) const;
    void AfterHand();

    void OnStart(RequestContext& context);
    // True when the chair's silver is outside the room's limits (answered).
    bool RefuseStartForSilver(RequestContext& context, int32_t chair);
    void OnLeave(RequestContext& context, uint32_t now);
    void OnChat(RequestContext& context);
    // A bot's line when the chat pause has passed (ServerChat.cpp).
    void BotChat(uint32_t now);
    void OnRelay(RequestContext& context, size_t size, uint32_t id, bool toSelf);
    // The force-quit request and its answers (ServerForceQuit.cpp).
    void OnAskForceQuit(RequestContext& context, uint32_t now);
    void OnAnswerLeave(RequestContext& context, uint32_t now);
    void TakeLeaveAnswer(int32_t chair, bool agree, uint32_t now);
    // Whether the others let the connection's player go mid-hand.
    bool IsReleased(const ClientLink& link) const;
    // Forgets a released connection (true when it was one); it is at no
    // table any more.
    bool Unrelease(ClientLink& link);
    void OnTableData(RequestContext& context);
    void OnAskLookCards(RequestContext& context);
    void OnAnswerLookCards(RequestContext& context);
    void OnBlackDig(RequestContext& context);
    void OnBid(RequestContext& context);
    void OnDouble(RequestContext& context);
    void OnThrow(RequestContext& context);
    void OnPass(RequestContext& context);
    void OnGameMessage(RequestContext& context);
    // The hand requests: played, answered with success, or refused with the
    // hand unchanged.
    void HandResult(RequestContext& context, bool taken, const char* why);

    // A running force-quit request: the asking chair and who agreed.
    struct ForceQuit {
        int32_t chair = -1;
        std::array<bool, 3> agreed{};
    };

    TableSettings settings_;
    TableOutput& output_;
    ForceQuit forceQuit_;
    std::vector<ClientLink*> released_;
    std::unique_ptr<DumeRoom> room_;
    std::array<Seat, 3> seats_{};
    std::vector<ClientLink*> lookers_;
    int32_t handsPlayed_ = 0;
    bool flushing_ = false;
    bool handOpen_ = false;    // a hand was started and its end not yet handled
    uint32_t lastMoveAt_ = 0;  // the last request or bot move, for the bots' pause
    uint32_t lastBotChatAt_ = 0;
    uint32_t botLinesSaid_ = 0;
};
