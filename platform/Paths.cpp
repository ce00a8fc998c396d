/*
 * Finds the program's folders and brings paths into one form with '/' separators. A folder getter
 * goes through Resolve, which consults the override, the environment and the built-in default anew
 * on each call, so a change shows at the next call. The setters go through Store into one shared
 * set of overrides guarded by a mutex.
 */
#include "platform/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace plat {

namespace {

struct FolderOverrides {
    std::mutex mutex;
    std::string program, system, temp, lobby;
};

FolderOverrides& Overrides() {
    // Built on first use, so it is ready even for a call made while other static objects are still
    // being constructed.
    static FolderOverrides overrides;
    return overrides;
}

// Unset and empty variables both come back as an empty string, which the callers read as "not
// given".
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    return home.empty() ? std::string("/tmp") : home;
}

std::string WithoutTrailingSeparator(std::string path) {
    path = NormalizePath(path);
    // The size test keeps the root: "/tmp/" becomes "/tmp", but "/" stays.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// An override set by the program, then the environment variable, then the default.
std::string Resolve(std::string FolderOverrides::*member, const char* envName,
                    std::string (*fallback)()) {
    {
        FolderOverrides& overrides = Overrides();
        std::lock_guard<std::mutex> lock(overrides.mutex);
        if (!(overrides.*member).empty()) {
            // Store has already normalised the value. The copy is made while the lock is still
            // held, so a setter on another thread cannot change it midway.
            return overrides.*member;
        }
    }
    std::string fromEnv = Env(envName);
    return WithoutTrailingSeparator(fromEnv.empty() ? fallback() : fromEnv);
}

void Store(std::string FolderOverrides::*member, std::string folder) {
    FolderOverrides& overrides = Overrides();
    std::lock_guard<std::mutex> lock(overrides.mutex);
    // Empty has to stay empty, as that is how Resolve knows that there is no override.
    overrides.*member = folder.empty() ? std::string() : WithoutTrailingSeparator(folder);
}

std::string DefaultProgramFolder() {
    std::string path = ProgramPath();
    size_t slash = path.rfind('/');
    // For a program directly in the root the slash is at 0 and one character is kept: "/digpit"
    // gives "/", while "/opt/digpit" gives "/opt". An unknown program path gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
}

std::string DefaultSystemFolder() {
    std::string config = Env("XDG_CONFIG_HOME");
    return (config.empty() ? HomeFolder() + "/.config" : config) + "/digpit";
}

std::string DefaultTempFolder() {
    std::string tmp = Env("TMPDIR");
    return tmp.empty() ? std::string("/tmp") : tmp;
}

std::string DefaultLobbyFolder() {
    std::string data = Env("XDG_DATA_HOME");
    return (data.empty() ? HomeFolder() + "/.local/share" : data) + "/digpit/lobby";
}

}  // namespace

std::string NormalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // 0x81 to 0xFE can start a two-byte character. As the last byte of the path it has no
        // partner and is copied alone.
        if (c >= 0x81 && c != 0xFF && i + 1 < path.size()) {
            // A two-byte GBK character: its second byte may be 0x5C, which is
            // part of the character, not a separator.
            out.push_back(path[i]);
            out.push_back(path[++i]);
            continue;
        }
        char ch = c == '\\' ? '/' : path[i];
        // A leading pair shrinks too, so "\\server\a" becomes "/server/a".
        if (ch == '/' && !out.empty() && out.back() == '/') {
            continue;
        }
        out.push_back(ch);
    }
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    // Adding a separator to an empty folder would turn a relative name into an absolute path.
    if (folder.empty()) {
        return NormalizePath(name);
    }
    std::string joined(folder);
    // If `folder` ends with a separator or `name` starts with one, this makes a run that
    // NormalizePath collapses.
    joined.push_back('/');
    joined.append(name);
    return NormalizePath(joined);
}

std::string ProgramPath() {
    char buffer[4096];
    // readlink writes no terminating zero, so the returned length sets the end of the string.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) {
        return std::string();
    }
    return std::string(buffer, static_cast<size_t>(length));
}

std::string ProgramFileName() {
    std::string path = ProgramPath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProgramFolder() {
    return Resolve(&FolderOverrides::program, "DIGPIT_PROGRAM_DIR", DefaultProgramFolder);
}
std::string SystemFolder() {
    return Resolve(&FolderOverrides::system, "DIGPIT_SYSTEM_DIR", DefaultSystemFolder);
}
std::string TempFolder() {
    return Resolve(&FolderOverrides::temp, "DIGPIT_TEMP_DIR", DefaultTempFolder);
}
std::string LobbyFolder() {
    return Resolve(&FolderOverrides::lobby, "DIGPIT_LOBBY_DIR", DefaultLobbyFolder);
}

void SetProgramFolder(std::string folder) { Store(&FolderOverrides::program, std::move(folder)); }
void SetSystemFolder(std::string folder) { Store(&FolderOverrides::system, std::move(folder)); }
void SetTempFolder(std::string folder) { Store(&FolderOverrides::temp, std::move(folder)); }
void SetLobbyFolder(std::string folder) { Store(&FolderOverrides::lobby, std::move(folder)); }

}  // namespace plat
