// "GameRun.log" in the program folder: the engine's run log, started afresh
// by each engine start. Lines read
// "yyyy/mm/dd     hh:mm:ss     text" CR LF.
#pragma once

#include "comm/Log.h"  // JORLOG_PRINTF
#include "platform/Clock.h"

namespace Lumarex {

// Empties the file and writes "GameCore Start".
void StartRunLog();
// Appends one line; the text is cut at 1023 bytes.
void WriteRunLog(const char* format, ...) JORLOG_PRINTF(1, 2);

// Tests replace the clock the lines read; null restores the real one.
void SetRunLogClock(plat::LocalTime (*clock)());

}  // namespace Lumarex
