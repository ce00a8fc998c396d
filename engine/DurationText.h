// The clock text of a duration, as the replay controls show it.
#pragma once

#include <cstdint>
#include <string>

// Up to one hour "mm:ss" (so 3600000 ms is "60:00"), above it "hh:mm:ss".
std::string FormatDuration(uint32_t milliseconds);
