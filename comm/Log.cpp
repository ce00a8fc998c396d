/*
 * Formats log lines and appends them to one file per day in the program folder. JorLogWrite holds
 * one lock from the open check to the file write, while JorLogOutput joins date, call site and
 * message. WriteGameLog builds its own line and uses neither that lock nor the open state and
 * flags. Both take the time from Now and the file name from DailyFilePath, so a replaced clock
 * moves the file date too.
 */
#include "comm/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "comm/TextHelpers.h"
#include "platform/Paths.h"
#include "platform/Sync.h"
#include "platform/TextCodec.h"
#include "platform/Thread.h"

namespace {

constexpr size_t kMessageLimit = 3723;
constexpr size_t kSiteLimit = 323;
constexpr size_t kGameMessageLimit = 1023;
constexpr int32_t kMinimumLevel = kLogDebug;

// Indexed by level, so the order must follow kLogTrace (0) to kLogFatal (5).
const char* const kLevelNames[] = {"TRACE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};

struct LoggerState {
    char name[256] = "JORLog";
    uint32_t flags = kJorLogCrLf | kJorLogToFile;
    bool open = false;  // between JorLogInit and JorLogTerm
    plat::CriticalSection lock;
};

// Never destroyed: a socket worker may still log while the process exits.
LoggerState& Logger() {
    static LoggerState* state = new LoggerState;
    return *state;
}

// Atomic because WriteGameLog reads it without the logger's lock and SetLogClock stores it without
// one.
std::atomic<plat::LocalTime (*)()> g_clock{nullptr};

plat::LocalTime Now() {
    auto clock = g_clock.load(std::memory_order_relaxed);
    return clock != nullptr ? clock() : plat::LocalNow();
}

// The part behind the last folder separator, stepping over two-byte
// characters whose trail byte may look like a backslash.
const char* FileNameOf(const char* path) {
    if (path == nullptr) {
        return "";
    }
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (static_cast<uint8_t>(*p) >= 0x80) {
            if (p[1] == '\0') {
                // A lead byte with no trail byte: stepping over it would pass the terminating zero
                // and read beyond the text.
                break;
            }
            ++p;
        } else if (*p == '\\' || *p == '/') {
            name = p + 1;
        }
    }
    return name;
}

// Binary append, so the line ends exactly as built; one write per line.
void AppendToFile(const std::string& path, const char* bytes, size_t count) {
    // Opened and closed for each line, so no handle has to follow the change of day; a line whose
    // file cannot be opened is dropped.
    FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        return;
    }
    std::fwrite(bytes, 1, count, file);
    std::fclose(file);
}

std::string DailyFilePath(const char* name, const plat::LocalTime& t) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", t.year, t.month, t.day);
    return plat::JoinPath(plat::ProgramFolder(), std::string(name) + date + ".log");
}

// Builds and writes one line; the caller holds the lock.
void JorLogOutput(const LoggerState& logger, const char* message, int32_t level,
                  const char* sourceFile, int32_t line) {
    // Done before the level picks a name, so a stray value such as 9 is printed as INFO rather
    // than read past kLevelNames.
    if (level < kLogTrace || level > kLogFatal) {
        level = kLogInfo;
    }
    if (level < kMinimumLevel) {
        return;
    }
    const char* fileName = FileNameOf(sourceFile);
    // Read once, so a line written around midnight lands in the file of the date it shows.
    plat::LocalTime t = Now();

    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d ", t.year, t.month, t.day);

    // The file name is cut so that the time-and-site part keeps its closing
    // bracket within its 323 characters.
    const char* siteFormat = "%02d:%02d:%02d.%03d [%u][%s][%.*s:%d] ";
    unsigned threadId = plat::CurrentThreadId();
    int fixed = std::snprintf(nullptr, 0, siteFormat, t.hour, t.minute, t.second, t.millisecond,
                              threadId, kLevelNames[level], 0, "", line);
    int room = static_cast<int>(kSiteLimit) - fixed;
    char site[kSiteLimit + 1];
    // Room is held at 0 or more because printf takes a negative precision as no limit at all.
    std::snprintf(site, sizeof site, siteFormat, t.hour, t.minute, t.second, t.millisecond,
                  threadId, kLevelNames[level], room > 0 ? room : 0, fileName, line);

    char text[4096];
    // The parts are bounded so that the line and its CR LF always fit.
    int length = std::snprintf(text, sizeof text - 2, "%s%s%s", date, site, message);
    // snprintf returns the length it wanted, not what it stored, so the size is capped at 4093,
    // which leaves two bytes for CR LF. Full parts give 11 + 323 + 3723 = 4057.
    size_t size = length < 0 ? 0 : std::min(static_cast<size_t>(length), sizeof text - 3);
    if (logger.flags & kJorLogCrLf) {
        text[size++] = '\r';
        text[size++] = '\n';
    }
    if (logger.flags & kJorLogToFile) {
        AppendToFile(DailyFilePath(logger.name, t), text, size);
    }
}

}  // namespace

void JorLogInit(const char* name, uint32_t flags) {
    LoggerState& logger = Logger();
    plat::ScopedLock hold(logger.lock);
    if (name != nullptr) {
        std::snprintf(logger.name, sizeof logger.name, "%s", name);
    }
    if (flags != 0) {
        logger.flags = flags;
    }
    logger.open = true;
}

void JorLogTerm() {
    LoggerState& logger = Logger();
    plat::ScopedLock hold(logger.lock);
    logger.open = false;
}

void JorLogWrite(int32_t level, const char* sourceFile, int32_t line, const char* format,
                 va_list args) {
    LoggerState& logger = Logger();
    plat::ScopedLock hold(logger.lock);
    if (!logger.open) {
        return;
    }
    char message[kMessageLimit + 1];
    FormatTextCutV(message, kMessageLimit, format, args);
    JorLogOutput(logger, message, level, sourceFile, line);
}

void WriteLogEntry(const _tagLOG_SITE& site, const char* format, ...) {
    va_list args;
    va_start(args, format);
    JorLogWrite(site.level, site.sourceFile, site.line, format, args);
    va_end(args);
}

void WriteGameLog(const char* format, ...) {
    char message[kGameMessageLimit + 1];
    va_list args;
    va_start(args, format);
    FormatTextCutV(message, kGameMessageLimit, format, args);
    va_end(args);

    plat::LocalTime t = Now();
    // 29 characters of date, time and blanks, 1023 of message and the CR LF make 1054, within the
    // 1087 bytes.
    char line[kGameMessageLimit + 64];
    int length = std::snprintf(line, sizeof line, "%02d/%02d/%02d     %02d:%02d:%02d      %s\r\n",
                               t.year, t.month, t.day, t.hour, t.minute, t.second, message);
    if (length > 0) {
        size_t size = std::min(static_cast<size_t>(length), sizeof line - 1);
        AppendToFile(DailyFilePath("Game", t), line, size);
    }
}

void SetLogClock(plat::LocalTime (*clock)()) {
    g_clock.store(clock, std::memory_order_relaxed);
}
