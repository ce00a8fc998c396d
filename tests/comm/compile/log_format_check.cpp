// Compiled, not run: the log calls must let the compiler check their formats.
// Built once as it stands (must compile) and once with LOG_FORMAT_MISMATCH
// under -Werror=format (must fail).
#include <cstdint>

#include "comm/Log.h"

void LogCalls(int32_t count, const char* name) {
#ifdef LOG_FORMAT_MISMATCH
    WriteLogEntry(JORLOG_SITE(kLogInfo), "%ld players", count);
    WriteGameLog("%ld players", count);
#else
    WriteLogEntry(JORLOG_SITE(kLogInfo), "%d players at %s", count, name);
    WriteGameLog("%d players at %s", count, name);
#endif
}
