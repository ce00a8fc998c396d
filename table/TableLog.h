// The one door through which the rules engine writes its log lines. By
// default they go to log4cplus's root logger; a program may route them to its
// own logger with SetTableLogSink.
#pragma once

#include <cstdint>

#include "comm/Log.h"

// Where a line comes from: its level (kLogDebug ...), source file, line and
// the signature of the method that logs it.
struct TableLogSite {
    int32_t level;
    const char* sourceFile;
    int32_t line;
    const char* function;
};

// Receives one formatted line (GBK text, no line end).
using TableLogSink = void (*)(const TableLogSite& site, const char* message);

// Installs the sink; null restores the line logger. Returns the previous sink.
TableLogSink SetTableLogSink(TableLogSink sink);

// printf-style; messages longer than 4095 bytes are cut.
void TableLog(const TableLogSite& site, const char* format, ...) JORLOG_PRINTF(2, 3);

#define TABLE_LOG_DEBUG(...) \
    TableLog(TableLogSite{kLogDebug, __FILE__, __LINE__, __PRETTY_FUNCTION__}, __VA_ARGS__)
