// Tests with several clients at one table of the local server: the server,
// the lobby stand-ins and their clients started as children in one process
// group of the test, all ended with it; the logs' tails on a failure.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "scripts/RunFixture.h"

namespace runtest {

class ClientsFixture : public RunFixture {
protected:
    void TearDown() override {
        if (HasFailure()) {
            std::printf("server log (tail):\n%s\n", Tail(dir.File("server.log"), 60).c_str());
            for (int chair = 0; chair < 3; ++chair) {
                std::printf("lobby %d:\n%s\n", chair,
                            Tail(dir.File("lobby" + std::to_string(chair) + ".log"), 20).c_str());
            }
        }
        // Everything started here is one process group.
        if (children_ > 0) {
            kill(-children_, SIGKILL);
            for (pid_t pid : pids_) {
                WaitExit(pid, 5000);
            }
        }
        RunFixture::TearDown();
    }

    // A child in the test's process group, its output to `out`.
    pid_t Spawn(const std::vector<std::string>& argv, const std::string& out,
                const std::vector<std::pair<std::string, std::string>>& env = {}) {
        const pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, children_);
            for (const auto& [name, value] : env) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            if (!freopen(out.c_str(), "w", stdout) || !freopen(out.c_str(), "a", stderr)) {
                _exit(126);
            }
            std::vector<std::string> copy = argv;
            std::vector<char*> args;
            for (std::string& arg : copy) {
                args.push_back(arg.data());
            }
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        if (children_ == 0) {
            children_ = pid;
        }
        setpgid(pid, children_);
        pids_.push_back(pid);
        return pid;
    }

    // The local server on a free port (its log in server.log); answers the port.
    std::string StartServer(const std::vector<std::string>& options) {
        std::vector<std::string> argv = {DUME_SERVER, "--port", "0", "--log",
                                         dir.File("server.log")};
        argv.insert(argv.end(), options.begin(), options.end());
        Spawn(argv, dir.File("server.out"));
        std::string listening;
        if (!WaitForLine(dir.File("server.out"), "listening on ", 20000, &listening)) {
            return "";
        }
        return listening.substr(listening.find("on ") + 3);
    }

    // The local page host on a free port (its log in pages.log); answers
    // its address ("http://127.0.0.1:P"), empty when it does not start.
    // Clients started afterwards have it as their room's advert host.
    std::string StartPageHost() {
        Spawn({PAGE_HOST, "--port", "0", "--log", dir.File("pages.log")}, dir.File("pages.out"));
        std::string listening;
        if (!WaitForLine(dir.File("pages.out"), "listening on ", 20000, &listening)) {
            return "";
        }
        pageHost_ = "127.0.0.1:" + listening.substr(listening.find("on ") + 3);
        return "http://" + pageHost_;
    }

    // A client at `chair` of table 1 through its lobby stand-in, with its
    // own program folder (game ini `ini`) and `env` added; `roomConfigs` is
    // the room's option word B (kSafeBoxRoom: the room's games use the safe
    // box).
    static constexpr uint32_t kSafeBoxRoom = 1u << 24;
    pid_t StartClient(int chair, const std::string& port, const std::string& ini,
                      std::vector<std::pair<std::string, std::string>> env = {},
                      uint32_t roomConfigs = 0) {
        const std::string name = std::to_string(chair);
        const std::string program = MakeProgramDir("program" + name, ini);
        const std::string line = "\"31|127.0.0.1|1|{id}|0|" + std::to_string(20001 + chair) +
                                 "|1|" + name + "|0|0|dume|" + port + "|12|" +
                                 std::to_string(roomConfigs) + "|0\"";
        env.emplace_back("DIGPIT_PROGRAM_DIR", program);
        // The lobby takes the name in UTF-8 (玩家 and the chair); the
        // stand-ins share a folder of their players' records, so each
        // client can show the others' cards.
        std::vector<std::string> argv = {LOBBY_STANDIN,
                                         "--log",
                                         dir.File("lobby" + name + ".log"),
                                         "--users-dir",
                                         dir.File("users"),
                                         "--seat-player",
                                         "\xe7\x8e\xa9\xe5\xae\xb6" + name,
                                         "--command-line",
                                         line};
        if (!pageHost_.empty()) {
            argv.insert(argv.end(),
                        {"--advert-host", pageHost_, "--game-ini", program + "/dume.ini"});
        }
        argv.insert(argv.end(), {"--", DIGPIT_PROGRAM});
        return Spawn(argv, dir.File("lobby" + name + ".out"), env);
    }

    pid_t children_ = 0;
    std::vector<pid_t> pids_;
    std::string pageHost_;  // "127.0.0.1:P" once the page host runs
};

}  // namespace runtest
