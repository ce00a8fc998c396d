/*
 * Formats by integer division, dropping part seconds: 3599999 ms gives "59:59", and 3661000 ms,
 * being above the hour, gives "01:01:01".
 */
#include "engine/DurationText.h"

#include <cstdio>

std::string FormatDuration(uint32_t milliseconds) {
    char text[32];
    const uint32_t seconds = milliseconds / 1000 % 60;
    if (milliseconds <= 3600000) {
        std::snprintf(text, sizeof text, "%02u:%02u", milliseconds / 60000, seconds);
    } else {
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", milliseconds / 3600000,
                      milliseconds / 60000 % 60, seconds);
    }
    return text;
}
