/*
 * Writes timestamped lines to the run log, opening and closing the file for each one. StartRunLog
 * truncates it and WriteRunLog appends; both modes are binary, so CR LF is stored as written.
 */
#include "engine/RunLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "comm/FileUtil.h"
#include "comm/TextHelpers.h"
#include "platform/Paths.h"

namespace Lumarex {
namespace {

plat::LocalTime (*g_clock)() = nullptr;

void AppendLine(const char* mode, const char* text) {
    const plat::LocalTime t = g_clock ? g_clock() : plat::LocalNow();
    char line[1100];
    const int n = std::snprintf(line, sizeof line, "%02d/%02d/%02d     %02d:%02d:%02d     %s\r\n",
                                t.year, t.month, t.day, t.hour, t.minute, t.second, text);
    // Each line is written whole; the file is not kept open between lines.
    FILE* file = std::fopen(plat::NormalizePath(GetModuleFilePath("GameRun.log")).c_str(), mode);
    if (file == nullptr) {
        return;
    }
    // snprintf answers the length the full line would have had, so the count is held to the 1099
    // characters the buffer can contain.
    if (n > 0) {
        std::fwrite(line, 1, std::min(size_t(n), sizeof line - 1), file);
    }
    std::fclose(file);
}

}  // namespace

void StartRunLog() {
    AppendLine("wb", "GameCore Start");
}

void WriteRunLog(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    FormatTextCutV(text, sizeof text - 1, format, args);
    va_end(args);
    AppendLine("ab", text);
}

// Null brings plat::LocalNow back, as AppendLine tests the pointer for every line.
void SetRunLogClock(plat::LocalTime (*clock)()) {
    g_clock = clock;
}

}  // namespace Lumarex
