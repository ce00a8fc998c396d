/*
 * Runs the whole server in one loop: wait for a readable socket, accept, read the connections,
 * tick the tables and the match, then drop links whose sends failed. A request goes from Serve
 * through OnRequest to the match, or through Dispatch to the safe box, the client's table or a
 * direct answer. Tables, match and safe box reply through this object's Answer, Refuse and Send,
 * which also count and log. Listen must succeed before Run, and everything is handled on the
 * thread that calls Run.
 */
#include "tools/dume-server/DumeServer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/Clock.h"
#include "tools/testpeers/Loopback.h"

namespace {

// The poll's longest sleep: tables look at their clocks this often.
constexpr uint32_t kTickMs = 50;
constexpr int kBacklog = 64;
constexpr int32_t kMaxTableNo = 9999;
constexpr size_t kWebConfigRequestSize = 40;
constexpr size_t kNetStatsSize = 16;

}  // namespace

DumeServer::DumeServer(const ServerOptions& options, ServerLog& log)
    : options_(options), log_(log), safeBox_(options.safeBox, *this) {
    // Without the match option match_ stays null, and its users here test for that.
    if (options_.match) {
        MatchSettings match;
        match.players = options_.matchPlayers;
        match.countdownSeconds = options_.matchCountdown;
        match.rounds = options_.matchRounds;
        match.handsPerRound = options_.matchHands;
        match.seed = options_.seed;
        match.signUpOnEnter = options_.matchSignUpOnEnter;
        match.botThinkMs = options_.botThinkMs;
        match.turnSeconds = options_.turnSeconds;
        match_ = std::make_unique<ServerMatch>(match, *this);
    }
}

DumeServer::~DumeServer() {
    // Match and tables go before the links, so the connections they deal with still exist while
    // they are destroyed. Run ends in the same order; clearing again here does no harm.
    match_.reset();
    tables_.clear();
    links_.clear();
    plat::CloseSocket(listener_);
}

bool DumeServer::Listen(std::string& error) {
    listener_ =
        plat::ListenTcp(plat::Ipv4Endpoint{testpeers::kLoopbackAddress, options_.port}, kBacklog);
    plat::Ipv4Endpoint local;
    // The port is read back from the socket because the option may be 0, in which case the system
    // has chosen one.
    if (listener_ == plat::kInvalidSocket || !plat::LocalEndpoint(listener_, local)) {
        error = "cannot listen on port " + std::to_string(options_.port) + ": " +
                plat::SocketErrorText(plat::LastSocketError());
        return false;
    }
    port_ = local.port;
    return true;
}

void DumeServer::Run() {
    std::vector<plat::SocketHandle> sockets;
    while (!stop_.IsSet()) {
        // The listener is put at index 0, so a result of 0 from the wait means a new connection.
        // The list is rebuilt each round because links come and go.
        sockets.assign(1, listener_);
        for (const auto& link : links_) {
            sockets.push_back(link->Socket());
        }
        const int ready = plat::WaitAnyReadable(sockets.data(), sockets.size(), kTickMs, &stop_);
        if (stop_.IsSet()) {
            break;
        }
        // Read once after the wait, so requests, tables and match in this round all work with the
        // same time. A wait that runs out comes here too, which keeps the ticks going while no
        // client sends.
        const uint32_t now = plat::TickCount();
        if (ready == 0) {
            Accept();
        }
        // Every connection is read each round, so none waits behind another.
        for (size_t i = 0; i < links_.size(); ++i) {
            Serve(*links_[i], now);
        }
        for (auto& [key, table] : tables_) {
            table->Tick(now);
        }
        if (match_) {
            match_->Tick(now);
        }
        for (size_t i = 0; i < links_.size(); ++i) {
            if (links_[i]->Broken()) {
                Drop(*links_[i], "send failed", now);
            }
        }
    }
    Event("stopping with %zu connections", links_.size());
    match_.reset();
    tables_.clear();
    links_.clear();
}

void DumeServer::Accept() {
    // Takes connections until none is left, since several may be waiting behind one wake-up. Each
    // link refers to layers_, a member of the server that outlives it.
    for (;;) {
        plat::SocketHandle socket = plat::AcceptTcp(listener_, 0);
        if (socket == plat::kInvalidSocket) {
            return;
        }
        links_.push_back(std::make_unique<ClientLink>(socket, nextConnection_++, layers_));
        Event("accept conn %d", links_.back()->Id());
    }
}

void DumeServer::Serve(ClientLink& link, uint32_t now) {
    std::vector<testpeers::ServerRequest> requests;
    std::string why;
    const bool alive = link.Receive(requests, why);
    // Requests read before the connection ended are still carried out, and the drop comes after
    // them. A link whose send has failed gets no further requests handled, as no answer could
    // reach it.
    for (const testpeers::ServerRequest& request : requests) {
        if (link.Broken()) {
            break;
        }
        OnRequest(link, request, now);
    }
    if (!alive) {
        // Must stay the last step: Drop destroys the link, and the reference is dead afterwards.
        Drop(link, why, now);
    }
}

void DumeServer::Drop(ClientLink& link, const std::string& why, uint32_t now) {
    auto found =
        std::find_if(links_.begin(), links_.end(),
                     [&](const std::unique_ptr<ClientLink>& l) { return l.get() == &link; });
    if (found == links_.end()) {
        return;
    }
    Event("close conn %d: %s", link.Id(), why.c_str());
    // The link leaves the list first but is kept alive by `owned`, because the table and the match
    // still need it to clear the seat. It is destroyed, and its socket closed, when this method
    // returns.
    std::unique_ptr<ClientLink> owned = std::move(*found);
    links_.erase(found);
    if (owned->table != nullptr) {
        owned->table->Disconnected(*owned, now);
    }
    if (match_) {
        match_->Dropped(*owned);
    }
}

void DumeServer::OnRequest(ClientLink& link, const testpeers::ServerRequest& request,
                           uint32_t now) {
    ++counters_.requests;
    const uint32_t id = request.head.id;
    log_.Request(id, link.Id(), link.chair, request.data.size());
    RequestContext context{link, request};
    // The match gets first pick of the request ids it handles; the rest take the ordinary way.
    if (match_ && ServerMatch::Handles(id)) {
        match_->OnRequest(context, now);
    } else {
        Dispatch(context, now);
    }
    // Covers handlers that return without answering, such as the net statistics: a client that
    // expects a response gets a plain OK.
    if (request.responseExpected && !context.answered) {
        Answer(context, kCodeOk);
    }
}

void DumeServer::Dispatch(RequestContext& context, uint32_t now) {
    ClientLink& link = context.link;
    const testpeers::ServerRequest& request = context.request;
    switch (request.head.id) {
        case kReqCheckVersion:
            Answer(context, kCodeOk, Words({options_.majorVersion, options_.minorVersion}));
            break;
        case kReqWebConfig:
            if (request.data.size() != kWebConfigRequestSize) {
                Refuse(context, "bad length");
            } else {
                Answer(context, kCodeOk, BuildWebConfig(options_.activityPagesBase));
            }
            break;
        case kReqEnterGame:
            OnEnter(context, now);
            break;
        case kReqNetStats:
            if (request.data.size() != kNetStatsSize) {
                Refuse(context, "bad length");
            } else {
                Event("net stats conn %d average %d ms maximum %d ms", link.Id(),
                      WordAt(request.data, 4), WordAt(request.data, 8));
            }
            break;
        case kReqNotifyFailure:
            Event("conn %d failed on notification %d", link.Id(), WordAt(request.data, 20));
            break;
        default:
            // Asked before the table check, so safe box requests work for a client that has no
            // seat.
            if (ServerSafeBox::Handles(request.head.id)) {
                safeBox_.OnRequest(context, now);
            } else if (link.table == nullptr) {
                Refuse(context, "not at a table");
            } else {
                link.table->OnRequest(context, now);
            }
    }
}

void DumeServer::OnEnter(RequestContext& context, uint32_t now) {
    EnterGameRequest enter;
    // One connection holds one table at most. This refusal and the one for bad values carry
    // kCodeEnterFailed, while a request of the wrong length gets the default code.
    if (context.link.table != nullptr) {
        return Refuse(context, "already at a table", kCodeEnterFailed);
    }
    if (!ReadEnterGame(context.request.data, enter)) {
        return Refuse(context, "bad length");
    }
    // Chairs run from 0 to 2, and -1 is let through as well; table numbers run from 0 to 9999.
    if (enter.userId <= 0 || enter.tableNo < 0 || enter.tableNo > kMaxTableNo ||
        enter.chairNo < -1 || enter.chairNo > 2 || (enter.lookOn != 0 && enter.lookOn != 1)) {
        return Refuse(context, "bad enter request", kCodeEnterFailed);
    }
    // Looking up a new key inserts an empty pointer, which is filled right below: Run ticks the
    // tables without testing for null. A table stays in the map until the server stops, so later
    // clients with the same room and table number join it.
    std::unique_ptr<ServerTable>& table = tables_[{enter.roomId, enter.tableNo}];
    if (!table) {
        TableSettings settings;
        settings.roomId = enter.roomId;
        settings.tableNo = enter.tableNo;
        // Each table deals its own series, fixed by the seed.
        settings.seed = options_.seed + static_cast<uint32_t>(enter.tableNo) * 7919u;
        settings.botWaitMs = options_.botWaitMs;
        settings.turnSeconds = options_.turnSeconds;
        settings.botThinkMs = options_.botThinkMs;
        settings.botChatMs = options_.botChatMs;
        settings.minimumSilver = options_.minimumSilver;
        settings.maximumSilver = options_.maximumSilver;
        table = std::make_unique<ServerTable>(settings, *this, now);
    }
    table->Enter(context, enter, now);
}

void DumeServer::Answer(RequestContext& context, uint32_t code, const std::vector<uint8_t>& data) {
    // The first answer wins and later ones are ignored. The flag is set even when no response is
    // expected, so OnRequest sees the request as dealt with.
    if (context.answered) {
        return;
    }
    context.answered = true;
    // A reply nobody waits for would be taken for a broken stream.
    if (context.request.responseExpected) {
        SendReply(context, code, data);
    }
}

void DumeServer::Refuse(RequestContext& context, const char* why, uint32_t code) {
    // Counted and logged even when the client waits for no reply and Answer therefore sends
    // nothing.
    ++counters_.refused;
    const std::string situation =
        context.link.table != nullptr ? context.link.table->Situation() : "no table";
    log_.Refused(context.request.head.id, context.link.Id(), context.link.chair,
                 context.request.data.size(), situation.c_str(), why);
    Answer(context, code);
}

void DumeServer::SendReply(RequestContext& context, uint32_t code,
                           const std::vector<uint8_t>& data) {
    // The result isn't needed here: a failed send marks the link as broken, and Run drops it after
    // the ticks, when no table is in the middle of using it.
    context.link.Reply(context.request.serial, code, data);
    log_.Reply(code, context.request.head.id, context.link.Id(), context.link.chair, data.size());
}

void DumeServer::Send(ClientLink& link, uint32_t id, const std::vector<uint8_t>& data) {
    ++counters_.notifications;
    link.Notify(id, data);
    log_.Notify(id, link.Id(), link.chair, data.size());
}

void DumeServer::Event(const char* format, ...) {
    // Longer text is cut to 511 characters.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The finished text is passed as an argument, not as the format, so a percent sign in it is
    // printed as it is.
    log_.Line("%s", line);
}
