// The daily log beside the program: the line logger (any thread) and the
// engine's shorter game-log lines (UI thread). With the logger named "Game"
// both append to "Game" + yyyymmdd + ".log" in the program folder.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "platform/Clock.h"

#define JORLOG_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

enum : int32_t {
    kLogTrace = 0,  // never written: below the logger's minimum level
    kLogDebug = 1,
    kLogInfo = 2,
    kLogWarn = 3,
    kLogError = 4,
    kLogFatal = 5,
};

// Flag word bits; no other bit has an effect.
enum : uint32_t {
    kJorLogCrLf = 0x8,        // end each line with CR LF
    kJorLogToFile = 0x80000,  // write lines to the daily file
};

// The call site of a log line, filled right before the call.
struct _tagLOG_SITE {
    int32_t level;
    const char* sourceFile;  // as the compiler names it; only the file name is printed
    int32_t line;
};

#define JORLOG_SITE(level) (_tagLOG_SITE{(level), __FILE__, __LINE__})

// Opens the logger. A null name keeps the current one ("JORLog" at first;
// longer names are cut at 255 bytes), flags 0 keep the flag word (0x80008 at
// first). Lines logged before this call or after JorLogTerm are dropped.
void JorLogInit(const char* name, uint32_t flags);
void JorLogTerm();

// "yyyy-mm-dd hh:mm:ss.mmm [thread][LEVEL][file:line] message" with the
// message cut at 3723 bytes (before a two-byte character the cut would
// halve). Lines of several threads never interleave.
void JorLogWrite(int32_t level, const char* sourceFile, int32_t line, const char* format,
                 va_list args) JORLOG_PRINTF(4, 0);
void WriteLogEntry(const _tagLOG_SITE& site, const char* format, ...) JORLOG_PRINTF(2, 3);

// "yyyy/mm/dd     hh:mm:ss      message" CR LF into "Game" + yyyymmdd +
// ".log"; the message is cut at 1023 bytes, as above.
void WriteGameLog(const char* format, ...) JORLOG_PRINTF(1, 2);

// Tests replace the clock both writers read; null restores the real one.
void SetLogClock(plat::LocalTime (*clock)());
