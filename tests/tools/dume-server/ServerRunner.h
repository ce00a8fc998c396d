// The game server run in the test's process on a thread of its own, on a
// free loopback port, logging into a temporary file the test can read.
#pragma once

#include <memory>
#include <string>

#include "platform/Thread.h"
#include "support/TempDir.h"
#include "tools/dume-server/DumeServer.h"

class ServerRunner {
public:
    explicit ServerRunner(ServerOptions options = {}) {
        options.port = 0;
        options.logPath = dir_.File("server.log");
        log_.Open(options.logPath);
        server_ = std::make_unique<DumeServer>(options, log_);
        std::string error;
        listening_ = server_->Listen(error);
        if (listening_) {
            thread_.Start([this] { server_->Run(); });
        }
    }
    ~ServerRunner() {
        server_->Stop();
        thread_.Join(plat::kInfinite);
    }

    bool Listening() const { return listening_; }
    uint16_t Port() const { return server_->Port(); }
    const ServerCounters& Counters() const { return server_->Counters(); }
    std::string Log() const { return dir_.Read("server.log"); }

private:
    testing_support::TempDir dir_;
    ServerLog log_;
    std::unique_ptr<DumeServer> server_;
    bool listening_ = false;
    plat::Thread thread_;
};
