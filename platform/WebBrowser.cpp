/*
 * Checks a url or folder path and hands it to the opener program as one argument. OpenInBrowser
 * and OpenFolder refuse bad input first, then call RunOpener, which blocks until the program ends;
 * the opener's name is shared under g_openerLock.
 */
#include "platform/WebBrowser.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <mutex>
#include <vector>

extern char** environ;

namespace plat {

namespace {

std::mutex g_openerLock;
std::string g_opener = "xdg-open";

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsBrowsableUrl(const std::string& url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else {
        return false;
    }
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '-') {
        return false;
    }
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

void SetBrowserOpener(std::string program) {
    std::lock_guard<std::mutex> guard(g_openerLock);
    g_opener = program.empty() ? std::string("xdg-open") : std::move(program);
}

namespace {

// Runs the opener with the one argument and waits for it.
bool RunOpener(const std::string& target) {
    std::string opener;
    {
        // The name is copied so that the lock is not held while the opener runs and
        // SetBrowserOpener need not wait for it.
        std::lock_guard<std::mutex> guard(g_openerLock);
        opener = g_opener;
    }
    std::string argument = target;
    std::vector<char*> argv = {opener.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; collecting the child keeps it from
    // staying a zombie.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool OpenInBrowser(const std::string& url) {
    if (!IsBrowsableUrl(url) || url[0] == '-') {
        return false;
    }
    return RunOpener(url);
}

bool OpenFolder(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        return false;
    }
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as one.
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return false;
    }
    return RunOpener(path);
}

}  // namespace plat
