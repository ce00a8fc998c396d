#include "table/TableLog.h"

#include <log4cplus/logger.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

// The rules engine logs through log4cplus's root logger, whatever a logging
// configuration (if any) attaches to it; a line is made only when the root
// logger is enabled for its level.
void WriteToRootLogger(const TableLogSite& site, const char* message) {
    static const log4cplus::LogLevel kLevels[] = {
        log4cplus::TRACE_LOG_LEVEL, log4cplus::DEBUG_LOG_LEVEL, log4cplus::INFO_LOG_LEVEL,
        log4cplus::WARN_LOG_LEVEL,  log4cplus::ERROR_LOG_LEVEL, log4cplus::FATAL_LOG_LEVEL};
    const log4cplus::LogLevel level = site.level >= kLogTrace && site.level <= kLogFatal
                                          ? kLevels[site.level]
                                          : log4cplus::INFO_LOG_LEVEL;
    log4cplus::Logger root = log4cplus::Logger::getRoot();
    if (root.isEnabledFor(level)) {
        root.forcedLog(level, message, site.sourceFile, site.line, site.function);
    }
}

std::atomic<TableLogSink> g_sink{WriteToRootLogger};

}  // namespace

TableLogSink SetTableLogSink(TableLogSink sink) {
    return g_sink.exchange(sink != nullptr ? sink : WriteToRootLogger);
}

void TableLog(const TableLogSite& site, const char* format, ...) {
    char message[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    g_sink.load()(site, message);
}
