/*
 * Starts a program with this process's environment and returns without waiting for it, handing
 * back the child's process id when asked.
 */
#include "platform/ProcessLaunch.h"

#include <spawn.h>
#include <sys/types.h>

extern char** environ;

namespace plat {

bool SpawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                  int32_t* pid) {
    if (program.empty()) {
        return false;
    }
    std::vector<std::string> copies;
    copies.reserve(arguments.size() + 1);
    copies.push_back(program);
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : copies) {
        // These pointers reach into `copies`, which must not grow from here on, or its strings
        // could move.
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    if (pid != nullptr) {
        *pid = int32_t(child);
    }
    return true;
}

}  // namespace plat
