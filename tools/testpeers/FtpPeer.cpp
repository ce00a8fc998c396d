/*
 * Runs an FTP server script as a child process and talks to it through two pipes and a log file.
 * The constructor turns the options into arguments, spawns the child and waits for the line that
 * gives its port; the port stays 0 if a step fails. The write end of the child's input is held for
 * the object's life, and the destructor closes it before it signals and reaps the child.
 */
#include "tools/testpeers/FtpPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace testpeers {

namespace {

constexpr int kStartWaitMs = 10000;

// Reads the child's first line ("PORT <n>"), waiting at most kStartWaitMs.
uint16_t ReadPort(int output) {
    std::string line;
    // One deadline covers all the reads, so a child that writes in small pieces cannot stretch the
    // wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartWaitMs);
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{output, POLLIN, 0};
        char chunk[64];
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return 0;
        }
        ssize_t got = read(output, chunk, sizeof chunk);
        if (got <= 0) {
            return 0;
        }
        line.append(chunk, static_cast<size_t>(got));
    }
    if (line.rfind("PORT ", 0) != 0) {
        return 0;
    }
    // The number starts after the five characters of "PORT "; strtoul stops at the newline, so
    // "PORT 2121\n" gives 2121.
    return static_cast<uint16_t>(std::strtoul(line.c_str() + 5, nullptr, 10));
}

}  // namespace

FtpPeer::FtpPeer(FtpPeerOptions options) : logPath_(options.root + ".commands.log") {
    std::vector<std::string> args = {
        DIGPIT_PYTHON, DIGPIT_FTP_PEER_SCRIPT, "--root", options.root, "--log", logPath_};
    if (!options.user.empty()) {
        args.insert(args.end(), {"--user", options.user, "--password", options.password});
    }
    if (options.readOnly) {
        args.push_back("--read-only");
    }
    if (options.failAfterBytes != 0) {
        args.insert(args.end(), {"--fail-after", std::to_string(options.failAfterBytes)});
    }
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    // posix_spawn does not search PATH, so the first one has to be a path.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int in[2], out[2];
    // Close-on-exec leaves the child only the copies made on its standard input and output. If it
    // also inherited the write end of its own input, closing that end here would never give it end
    // of file.
    if (pipe2(in, O_CLOEXEC) != 0) {
        return;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (posix_spawn(&child_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        child_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the parent's copy closed, a child that dies early ends ReadPort's read at once instead
    // of using up the deadline.
    close(out[1]);
    input_ = in[1];
    if (child_ > 0) {
        port_ = ReadPort(out[0]);
    }
    close(out[0]);
}

FtpPeer::~FtpPeer() {
    if (input_ >= 0) {
        close(input_);
    }
    // Without a child child_ is -1, and kill with -1 would signal every process the caller may
    // signal.
    if (child_ <= 0) {
        return;
    }
    kill(child_, SIGTERM);
    // Up to 300 polls 10 ms apart give the child about 3 s to end before SIGKILL. The waitpid that
    // succeeds also reaps it, so no zombie is left.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(child_, nullptr, WNOHANG) == child_) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
}

std::vector<std::string> FtpPeer::Commands() const {
    std::vector<std::string> commands;
    std::ifstream log(logPath_);
    for (std::string line; std::getline(log, line);) {
        commands.push_back(line);
    }
    return commands;
}

}  // namespace testpeers
