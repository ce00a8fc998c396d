// The command line the lobby starts the client with: one text in double
// quotes of fields separated by '|'.
//   0 game id, 1 server host, 2 room id, 3 lobby window, 4 lobby value,
//   5 user id, 6 table, 7 chair, 8 looker flag, 9 enter flag, 10 game name,
//   11 port, 12-14 room option words A, B, C
#pragma once

#include <cstdint>
#include <optional>
#include <string>

inline constexpr int32_t kHallCommandMaxFields = 30;
inline constexpr int32_t kHallCommandMinFields = 9;
inline constexpr size_t kServerHostWidth = 32;
inline constexpr size_t kGameNameWidth = 128;

struct HallCommandLine {
    int32_t gameId = 0;
    std::string serverHost;  // at most 31 bytes
    int32_t roomId = 0;
    uint32_t hallWindow = 0;  // the lobby's endpoint id
    int32_t hallValue = 0;    // kept for the relaunch line
    int32_t userId = 0;
    int32_t tableNo = -1;
    int32_t chairNo = -1;
    int32_t lookOn = 0;
    int32_t enterFlag = 0;
    std::string gameName;  // at most 127 bytes
    int32_t port = 0;
    // Fields 12-14 when the line has them; otherwise the room record keeps
    // the words it had.
    std::optional<uint32_t> roomOptions;
    std::optional<uint32_t> roomConfigs;
    std::optional<uint32_t> roomFlags;
};

// Parses the line (quotes around it optional). Nothing when it has fewer than
// 9 fields. A missing or empty port gives `defaultPort`, as does port 0.
std::optional<HallCommandLine> ParseHallCommandLine(const std::string& text, int32_t defaultPort);

// The 15 fields in order, quoted: the line the client relaunches itself
// with. Option words are written as unsigned decimals.
std::string FormatHallCommandLine(const HallCommandLine& line, uint32_t roomOptions,
                                  uint32_t roomConfigs, uint32_t roomFlags);
