// The player report of the activity bar's report button and of a player's
// detail panel: a JSON record of the players of the last game and of the
// current table, posted to the platform's report service. The service's
// reply is a JSON object whose top-level "Code" is 0 when it took the report.
#pragma once

#include <cstdint>
#include <string>

class CGameWinApp;

// Report types: the detail panel's button, and the activity bar's.
inline constexpr int32_t kReportFromUserCard = 0;
inline constexpr int32_t kReportFromActivityBar = 2;

struct PlayerReportBody {
    std::string json;          // the exact bytes posted
    int32_t lastPlayers = 0;   // players listed from the last game
    int32_t tablePlayers = 0;  // players listed from the current table
};

// The report page's address from the web configuration, cut after its last
// '/', with "userdata"; "" when it has no '/'.
std::string ReportServiceUrl(const std::string& reportPage);
// The record for `type` from the application's state.
PlayerReportBody BuildPlayerReport(CGameWinApp& app, int32_t type);
// Whether the reply is a JSON object whose top-level "Code" is the number 0.
bool IsReportAccepted(const std::string& reply);
// Builds, posts and judges the report; `message` is what to tell the user
// on a refusal. Sets the application's report kind and several-players flag
// when the report goes out.
bool ReportPlayers(CGameWinApp& app, int32_t type, std::string& message);
