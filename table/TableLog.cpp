#include "table/TableLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

void WriteToLineLogger(const TableLogSite& site, const char* message) {
    WriteLogEntry(_tagLOG_SITE{site.level, site.sourceFile, site.line}, "%s", message);
}

std::atomic<TableLogSink> g_sink{WriteToLineLogger};

}  // namespace

TableLogSink SetTableLogSink(TableLogSink sink) {
    return g_sink.exchange(sink != nullptr ? sink : WriteToLineLogger);
}

void TableLog(const TableLogSite& site, const char* format, ...) {
    char message[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    g_sink.load()(site, message);
}
