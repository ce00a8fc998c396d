/*
 * Collects the players of the last game and of the current table into one JSON object, posts it
 * and judges the reply. ReportPlayers drives the rest: it refuses lookers-on, derives the service
 * address from web page entry 7, has the body built, and goes on only if at least one list names
 * two players. The counts in PlayerReportBody carry that decision, so they must match the entries
 * appended.
 */
#include "gameframe/PlayerReport.h"

#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "comm/LittleEndian.h"
#include "platform/TextCodec.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameWinApp.h"

namespace {

// Also bounds the reading of the last record: entry 5 starts at byte 280 and ends before byte 336.
constexpr int32_t kMaxReportedSeats = 6;
constexpr size_t kLastRecordEntryBytes = 56;
constexpr size_t kLastRecordNameOffset = 8;
constexpr size_t kLastRecordNameBytes = 32;
constexpr int32_t kReportPageIndex = 7;

Json::Value PlayerEntry(int32_t userId, const std::string& gbkName, int32_t flag) {
    Json::Value entry(Json::objectValue);
    entry["uid"] = userId;
    entry["acnt"] = "";
    entry["nick"] = plat::GbkToUtf8(gbkName);
    entry["flag"] = flag;
    return entry;
}

// Compact JSON as the service has always received it: no blanks, members in
// the byte order of their keys, non-ASCII characters as \u escapes, one line
// end after the object.
std::string CompactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    builder["emitUTF8"] = false;
    return Json::writeString(builder, value) + "\n";
}

}  // namespace

std::string ReportServiceUrl(const std::string& reportPage) {
    const size_t slash = reportPage.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    // Keeps the slash itself: "a/b/page.html" becomes "a/b/userdata".
    return reportPage.substr(0, slash + 1) + "userdata";
}

PlayerReportBody BuildPlayerReport(CGameWinApp& app, int32_t type) {
    PlayerReportBody body;
    const int32_t seats = std::min(app.GetChairCount(), kMaxReportedSeats);
    Json::Value report(Json::objectValue);
    // The user id is padded to ten digits so the two numbers can be told apart: game 12 and user
    // 345 give "120000000345".
    report["Ident"] = FormatString("%d%010d", app.GetGameID(), app.GetUserID());

    Json::Value last(Json::arrayValue);
    uint8_t record[kLastRecordSize];
    // Without a stored record the list stays an empty array and lastPlayers stays 0.
    if (app.LoadLastRecord(record)) {
        for (int32_t i = 0; i < seats; ++i) {
            const uint8_t* entry = record + kLastRecordEntryBytes * size_t(i);
            const int32_t userId = int32_t(ReadU32Le(entry));
            if (userId == 0) {
                // An empty seat adds a JSON null instead of being skipped, so an entry's index
                // still tells its seat.
                last.append(Json::Value());
                continue;
            }
            const char* name = reinterpret_cast<const char*>(entry + kLastRecordNameOffset);
            // A name that fills all 32 bytes has no terminator, so the length is bounded by the
            // field.
            last.append(
                PlayerEntry(userId, std::string(name, strnlen(name, kLastRecordNameBytes)), 0));
            ++body.lastPlayers;
        }
    }
    report["pre_us"] = last;

    Json::Value table(Json::arrayValue);
    const int32_t own = app.GetChairNO();
    // At least 1, since it divides below.
    const int32_t chairs = std::max(app.GetChairCount(), 1);
    const bool marksTarget = type != kReportFromActivityBar && app.GetReportFromLastGame() == 0;
    for (int32_t view = 0; view < seats; ++view) {
        // Lists the table from the own chair onwards: own chair 2 of 4 gives 2, 3, 0, 1.
        const int32_t chair = (own + view) % chairs;
        const int32_t userId = app.GetUserIDByChair(chair);
        if (userId == 0) {
            table.append(Json::Value());
            continue;
        }
        const int32_t flag = marksTarget && userId == app.GetReportTarget() ? 1 : 0;
        table.append(PlayerEntry(userId, app.GetPlayerNameByChair(chair), flag));
        ++body.tablePlayers;
    }
    // A lone player at the table is sent as an empty array, though tablePlayers still counts him.
    report["the_us"] = body.tablePlayers <= 1 ? Json::Value(Json::arrayValue) : table;
    body.json = CompactJson(report);
    return body;
}

bool IsReportAccepted(const std::string& reply) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (reply.empty() ||
        !reader->parse(reply.data(), reply.data() + reply.size(), &value, &errors) ||
        !value.isObject()) {
        return false;
    }
    // A missing "Code" reads as null and a quoted "0" is a string; neither is integral, so both
    // count as refusal.
    const Json::Value& code = value["Code"];
    return code.isIntegral() && code.asLargestInt() == 0;
}

bool ReportPlayers(CGameWinApp& app, int32_t type, std::string& message) {
    // Set ahead of the checks so that every later false return carries it. It is also left in
    // place on success, so read it only after a refusal.
    message = "对不起，您未达到举报条件，无法举报！";
    if (app.IsLookOn() != 0) {
        message = "对不起，您是旁观者，无法进行此操作！";
        return false;
    }
    const auto page = app.WebPageEntries().find(kReportPageIndex);
    const std::string url =
        ReportServiceUrl(page != app.WebPageEntries().end() ? page->second.url : std::string());
    if (url.empty()) {
        return false;
    }
    const PlayerReportBody body = BuildPlayerReport(app, type);
    if (body.lastPlayers <= 1 && body.tablePlayers <= 1) {
        return false;
    }
    bool several = body.tablePlayers > 1;
    if (type == 1) {
        several = several && body.lastPlayers > 1;
    }
    // Set before the post goes out, so the state stays even if the service then refuses the
    // report.
    app.SetReportState(several ? 1 : 0, type != 1 ? 2 : 1);
    return IsReportAccepted(app.ExecHttpRequestPost(url, body.json));
}
