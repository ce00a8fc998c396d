// The server's log: one line per request, reply, notification and refusal,
// written and flushed at once, so a test or a developer can follow a hand
// as it goes. Lines:
//   request <id> conn <n> chair <c> len <bytes>
//   reply <code> conn <n> chair <c> len <bytes> (to request <id>)
//   notify <id> conn <n> chair <c> len <bytes>
//   refused <id> conn <n> chair <c> len <bytes> (<situation>): <why>
// where the situation is "no table", "between hands" or the phase of the
// hand with the chair whose turn it is. Every line starts with the time of
// day in milliseconds.
//   <event> conn <n> ...   (connections, seats, hands)
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

class ServerLog {
public:
    // Standard output for an empty path; false when the file cannot be opened.
    bool Open(const std::string& path);
    ~ServerLog();

    void Request(uint32_t id, int32_t connection, int32_t chair, size_t length);
    void Reply(uint32_t code, uint32_t requestId, int32_t connection, int32_t chair, size_t length);
    void Notify(uint32_t id, int32_t connection, int32_t chair, size_t length);
    void Refused(uint32_t id, int32_t connection, int32_t chair, size_t length,
                 const char* situation, const char* why);
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::mutex mutex_;
    FILE* file_ = stdout;
};
