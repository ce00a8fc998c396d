// What the tests of scripts/run share: the launcher started in a process
// group of its own (so the test can end everything it started, whatever
// happens), on the tree under test, with every folder the client writes in
// a temporary folder; bounded waits on files and processes; the lines of the
// server's and the client's logs.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Thread.h"
#include "support/TempDir.h"

namespace runtest {

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string> Matching(const std::vector<std::string>& lines,
                                         const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

// A process id that no longer names a process (or only one that has ended
// and waits to be reaped by its parent).
inline bool ProcessGone(pid_t pid) {
    if (pid <= 0) {
        return true;
    }
    if (kill(pid, 0) != 0) {
        return errno == ESRCH;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// The lines of a client's daily logs in its program folder that hold `text`.
inline std::vector<std::string> ClientLogLines(const std::string& programDir,
                                               const std::string& text) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(programDir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Game", 0) == 0 && name.ends_with(".log")) {
            for (const std::string& line : Matching(ReadLines(entry.path().string()), text)) {
                found.push_back(line);
            }
        }
    }
    return found;
}

// The per-hand lines of a client's daily logs in its program folder:
// "hand k: banker c, bid b, multiple m, scores s0 s1 s2".
inline std::vector<std::string> ClientHandLines(const std::string& programDir) {
    static const std::regex hand("(hand [0-9]+: banker .*)$");
    std::vector<std::string> lines;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(programDir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Game", 0) != 0 || !name.ends_with(".log")) {
            continue;
        }
        for (const std::string& line : ReadLines(entry.path().string())) {
            std::smatch match;
            if (std::regex_search(line, match, hand)) {
                lines.push_back(match[1]);
            }
        }
    }
    return lines;
}

// "result table T hand k: banker c, bid b, scores s0 s1 s2" of the server's
// log, as "hand k: banker c, bid b, scores s0 s1 s2".
inline std::vector<std::string> ServerResults(const std::string& serverLog) {
    static const std::regex result("result table [0-9]+ (hand [0-9]+: banker .*)$");
    std::vector<std::string> lines;
    for (const std::string& line : ReadLines(serverLog)) {
        std::smatch match;
        if (std::regex_search(line, match, result)) {
            lines.push_back(match[1]);
        }
    }
    return lines;
}

// A client's line without its multiple, as the server writes it.
inline std::string WithoutMultiple(const std::string& line) {
    static const std::regex multiple(", multiple -?[0-9]+");
    return std::regex_replace(line, multiple, "");
}

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Everything the client writes stays in the test's folder.
        setenv("DIGPIT_RUN_TREE", DIGPIT_BUILD_DIR, 1);
        setenv("DIGPIT_RUN_DIR", dir.File("run").c_str(), 1);
        setenv("DIGPIT_SYSTEM_DIR", dir.File("system").c_str(), 1);
        setenv("DIGPIT_LOBBY_DIR", dir.File("lobby").c_str(), 1);
        setenv("XDG_DATA_HOME", dir.File("share").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        unsetenv("DIGPIT_PROGRAM_DIR");
    }

    void TearDown() override {
        if (HasFailure()) {
            std::printf("launcher stderr:\n%s\nserver log (tail):\n%s\nlobby log:\n%s\n",
                        dir.Read("stderr").c_str(), Tail(RunFile("server.log"), 40).c_str(),
                        Tail(RunFile("lobby.log"), 40).c_str());
        }
        EndGroup();
    }

    // A program folder of the client's own, with the build's skin and audio
    // module; `ini` is its game ini (empty: none).
    std::string MakeProgramDir(const std::string& name, const std::string& ini) {
        const std::string folder = dir.File(name);
        std::filesystem::create_directories(folder);
        std::filesystem::create_directory_symlink(std::string(DIGPIT_TEST_PROGRAM_DIR) + "/skins",
                                                  folder + "/skins");
        std::error_code ignored;
        std::filesystem::create_symlink(
            std::string(DIGPIT_TEST_PROGRAM_DIR) + "/libdigpit-audio.so",
            folder + "/libdigpit-audio.so", ignored);
        if (!ini.empty()) {
            std::ofstream(folder + "/dume.ini", std::ios::binary) << ini;
        }
        return folder;
    }

    // scripts/run with these arguments, its output in "stdout" and "stderr"
    // of the test's folder; without `display` the launcher sees no screen.
    pid_t Launch(const std::vector<std::string>& args, bool display) {
        const std::string script = std::string(DIGPIT_SOURCE_DIR) + "/scripts/run";
        const std::string out = dir.File("stdout");
        const std::string err = dir.File("stderr");
        const pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            if (!display) {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
            }
            if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) {
                _exit(126);
            }
            std::vector<std::string> all = {"bash", script};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& arg : all) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            execv("/bin/bash", argv.data());
            _exit(127);
        }
        setpgid(pid, pid);
        group_ = pid;
        return pid;
    }

    // The exit status (128 + signal when killed), or -1 after the time-out.
    static int WaitExit(pid_t pid, uint32_t timeoutMs) {
        const uint32_t start = plat::TickCount();
        for (;;) {
            int status = 0;
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (done < 0 || plat::TickCount() - start >= timeoutMs) {
                return -1;
            }
            plat::SleepMs(50);
        }
    }
    int WaitLauncher(uint32_t timeoutMs) {
        const int status = WaitExit(group_, timeoutMs);
        if (status >= 0) {
            launcherEnded_ = true;
        }
        return status;
    }

    // Waits until the file holds a line with the text.
    static bool WaitForLine(const std::string& path, const std::string& text, uint32_t timeoutMs,
                            std::string* line = nullptr) {
        const uint32_t start = plat::TickCount();
        for (;;) {
            const auto found = Matching(ReadLines(path), text);
            if (!found.empty()) {
                if (line != nullptr) {
                    *line = found.front();
                }
                return true;
            }
            if (plat::TickCount() - start >= timeoutMs) {
                return false;
            }
            plat::SleepMs(50);
        }
    }

    std::string RunFile(const std::string& name) const { return dir.File("run") + "/" + name; }

    // The pids the launcher wrote ("server P lobby L") and the client's
    // from the lobby's log.
    bool ReadPids(pid_t& server, pid_t& lobby, pid_t& client, uint32_t timeoutMs) {
        std::string started;
        if (!WaitForLine(RunFile("lobby.log"), "started client pid ", timeoutMs, &started)) {
            return false;
        }
        client = pid_t(std::atoi(started.substr(started.find("pid ") + 4).c_str()));
        std::istringstream pids(dir.Read("run/pids"));
        std::string word, serverText;
        pids >> word >> serverText >> word >> lobby;
        server = serverText == "none" ? 0 : pid_t(std::atoi(serverText.c_str()));
        return client > 0 && lobby > 0;
    }

    static std::string Tail(const std::string& path, size_t count) {
        const auto lines = ReadLines(path);
        std::string text;
        for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
            text += lines[i] + "\n";
        }
        return text;
    }

    testing_support::TempDir dir;

private:
    // Ends whatever of the launcher's group still runs (the launcher, its
    // server, lobby, client and virtual screen), politely first.
    void EndGroup() {
        if (group_ <= 0) {
            return;
        }
        if (!launcherEnded_) {
            kill(-group_, SIGTERM);
            if (WaitExit(group_, 20000) < 0) {
                kill(-group_, SIGKILL);
                WaitExit(group_, 5000);
            }
        }
        // Anything left in the group (a child whose parent went first).
        kill(-group_, SIGKILL);
        group_ = 0;
    }

    pid_t group_ = 0;
    bool launcherEnded_ = false;
};

}  // namespace runtest
