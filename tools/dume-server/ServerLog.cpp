/*
 * Writes the server's log as time-stamped lines, to standard output until Open has opened a file.
 * The methods for requests, replies, notifications and refusals only word their line and hand it
 * to Line, which does all the writing.
 */
#include "tools/dume-server/ServerLog.h"

#include <cstdarg>
#include <ctime>

bool ServerLog::Open(const std::string& path) {
    if (path.empty()) {
        return true;
    }
    // Append mode keeps the lines of earlier runs, and file_ changes only after success, so a
    // failed Open leaves the log on standard output.
    FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        return false;
    }
    file_ = file;
    return true;
}

ServerLog::~ServerLog() {
    if (file_ != stdout) {
        std::fclose(file_);
    }
}

void ServerLog::Request(uint32_t id, int32_t connection, int32_t chair, size_t length) {
    Line("request %u conn %d chair %d len %zu", id, connection, chair, length);
}

void ServerLog::Reply(uint32_t code, uint32_t requestId, int32_t connection, int32_t chair,
                      size_t length) {
    Line("reply %u conn %d chair %d len %zu (to request %u)", code, connection, chair, length,
         requestId);
}

void ServerLog::Notify(uint32_t id, int32_t connection, int32_t chair, size_t length) {
    Line("notify %u conn %d chair %d len %zu", id, connection, chair, length);
}

void ServerLog::Refused(uint32_t id, int32_t connection, int32_t chair, size_t length,
                        const char* situation, const char* why) {
    Line("refused %u conn %d chair %d len %zu (%s): %s", id, connection, chair, length, situation,
         why);
}

void ServerLog::Line(const char* format, ...) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // Held over prefix, text, newline and flush, so lines of different threads cannot mix. A
    // now.tv_nsec of 45678901 prints as ".045".
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(file_, "%02d:%02d:%02d.%03ld ", local.tm_hour, local.tm_min, local.tm_sec,
                 now.tv_nsec / 1000000);
    va_list args;
    va_start(args, format);
    std::vfprintf(file_, format, args);
    va_end(args);
    std::fputc('\n', file_);
    std::fflush(file_);
}
