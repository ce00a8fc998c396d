// The local game server: listens on 127.0.0.1, serves every connection on
// one thread (one poll over the listener and the connections), answers the
// framework's requests itself and hands the table's requests to the tables
// of three it keeps by room and table number. Run() serves until Stop(),
// which any thread or a signal handler may call.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Socket.h"
#include "tools/dume-server/ClientLink.h"
#include "tools/dume-server/ServerLog.h"
#include "tools/dume-server/ServerMatch.h"
#include "tools/dume-server/ServerOptions.h"
#include "tools/dume-server/ServerSafeBox.h"
#include "tools/dume-server/ServerTable.h"
#include "tools/dume-server/TableOutput.h"

struct ServerCounters {
    std::atomic<uint64_t> requests{0};
    std::atomic<uint64_t> refused{0};
    std::atomic<uint64_t> notifications{0};
    std::atomic<uint64_t> hands{0};
};

class DumeServer : public TableOutput {
public:
    DumeServer(const ServerOptions& options, ServerLog& log);
    ~DumeServer() override;
    DumeServer(const DumeServer&) = delete;
    DumeServer& operator=(const DumeServer&) = delete;

    // Listens on 127.0.0.1 at the options' port (0 picks one).
    bool Listen(std::string& error);
    uint16_t Port() const { return port_; }
    void Run();
    void Stop() { stop_.Set(); }
    // Set by Stop; a signal handler may set it as well.
    plat::WakeSignal& StopSignal() { return stop_; }
    const ServerCounters& Counters() const { return counters_; }
    const ServerMatch* Match() const { return match_.get(); }

    // TableOutput
    void Answer(RequestContext& context, uint32_t code,
                const std::vector<uint8_t>& data = {}) override;
    void Refuse(RequestContext& context, const char* why, uint32_t code = kCodeRefused) override;
    void Send(ClientLink& link, uint32_t id, const std::vector<uint8_t>& data) override;
    void HandSettled() override { ++counters_.hands; }
    void Event(const char* format, ...) override __attribute__((format(printf, 2, 3)));

private:
    void Accept();
    void Serve(ClientLink& link, uint32_t now);
    void OnRequest(ClientLink& link, const testpeers::ServerRequest& request, uint32_t now);
    // The framework's requests and those of the tables.
    void Dispatch(RequestContext& context, uint32_t now);
    void OnEnter(RequestContext& context, uint32_t now);
    void Drop(ClientLink& link, const std::string& why, uint32_t now);
    void SendReply(RequestContext& context, uint32_t code, const std::vector<uint8_t>& data);

    ServerOptions options_;
    ServerLog& log_;
    testpeers::ServerScript layers_;
    plat::SocketHandle listener_ = plat::kInvalidSocket;
    uint16_t port_ = 0;
    plat::WakeSignal stop_;
    ServerCounters counters_;
    int32_t nextConnection_ = 1;
    std::vector<std::unique_ptr<ClientLink>> links_;
    std::map<std::pair<int32_t, int32_t>, std::unique_ptr<ServerTable>> tables_;
    std::unique_ptr<ServerMatch> match_;  // with --match
    ServerSafeBox safeBox_;
};
