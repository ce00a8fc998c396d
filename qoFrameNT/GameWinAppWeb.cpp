// Web queries with the user's sign, the JSON POST and opening pages in the
// user's browser. A sign goes only to the platform's own hosts, and neither
// a sign nor a signed url is ever written to a log.
#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>
#include <thread>

#include "comm/HttpClient.h"
#include "comm/Log.h"
#include "comm/Md5.h"
#include "platform/Ini.h"
#include "platform/TextCodec.h"
#include "platform/UrlParts.h"
#include "platform/WebBrowser.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameFrameWnd.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/MainWindowCues.h"
#include "qoFrameNT/WebQuery.h"

namespace {

// Highest kind BuildWebQuery accepts; a kind above it gives an empty text.
constexpr int32_t kMaxWebQueryKind = 8;
constexpr uint32_t kPostConnectMs = 3000;
constexpr size_t kStatusUrlBytes = 32;
constexpr uint32_t kOpeningTextSeconds = 15;
// The key shared with the web service for the kind 2 query; [WEB] QueryKey
// of the game ini replaces it.
constexpr char kDefaultWebQueryKey[] = "q7m2x9k4v1p8w3z6";

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // above 127 may be.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The host of a configured "scheme://host[:port]/..." url (lower case), or
// of a bare "host[:port]" text.
std::string HostOf(const std::string& url) {
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t end = url.find_first_of(":/?#", start);
    return LowerAscii(url.substr(start, end == std::string::npos ? end : end - start));
}

// What a log line may say of a url: scheme, host and path, never its query.
std::string UrlForLog(const std::string& url) {
    return url.substr(0, url.find('?'));
}

}  // namespace

// The text is turned into UTF-8 first and then escaped byte by byte, since the receiver expects no
// GBK. Everything but letters, digits and the space is escaped, even signs a url may hold: "a b-"
// becomes "a+b%2D".
std::string UrlEncode(const std::string& gbkText) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : plat::GbkToUtf8(gbkText)) {
        // Some locales count bytes from 0x80 up as letters; the second test makes sure UTF-8 bytes
        // are escaped.
        if (std::isalnum(c) != 0 && c < 0x80) {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// Picks the separator by whether a query has begun: "p" with "a=1" gives "p?a=1", "p?b=2" gives
// "p?b=2&a=1". An empty query adds no separator.
std::string AppendUrlQuery(const std::string& url, const std::string& query) {
    if (query.empty()) {
        return url;
    }
    return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
}

// Decides whether AppendWebSign may add the sign. Hosts are compared whole and without regard to
// case, so a listed host does not cover its subdomains.
bool CGameWinApp::IsPlatformHost(const std::string& host) const {
    const std::string wanted = LowerAscii(host);
    // An unset web or advert host also reads as empty, and without this test an empty host would
    // match it.
    if (wanted.empty()) {
        return false;
    }
    if (wanted == HostOf(room_.webHost()) || wanted == HostOf(room_.advertHost())) {
        return true;
    }
    const std::string list = plat::IniReadText("WEB", "SignHosts", "", GetGameIniFile());
    size_t from = 0;
    // The equal sign admits a list ending in a comma: the last item is then empty and is skipped.
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        std::string item = list.substr(from, comma == std::string::npos ? comma : comma - from);
        item.erase(0, item.find_first_not_of(' '));
        // For an item of blanks only, npos + 1 wraps to 0 and the item ends up empty.
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty() && LowerAscii(item) == wanted) {
            return true;
        }
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    return false;
}

// An empty sign on return tells the caller that the url has no usable sign, which BuildWebQuery
// treats as failure. It is cleared first so that no older value survives a refusal.
std::string CGameWinApp::AppendWebSign(const std::string& url, bool addSign, std::string& sign) {
    sign.clear();
    // The host the browser will visit, and only of an http or https page.
    if (!addSign || !IsPlatformHost(plat::WebHostOf(url))) {
        return url;
    }
    sign = GetMyWebSign();
    return AppendUrlQuery(url, FormatString("uid=%d&sign=%s", GetUserID(), sign.c_str()));
}

std::string CGameWinApp::BuildSignedUrl(const std::string& url, bool addSign) {
    std::string sign;
    return AppendWebSign(url, addSign, sign);
}

// Starts from the page's configured url, adds the fields of its kind, then the sign, then the
// fields common to all. An empty answer means no page; width and height are untouched for a kind
// out of range, but already set when only the sign fails.
std::string CGameWinApp::BuildWebQuery(int32_t kind, int32_t& width, int32_t& height) {
    if (kind < 0 || kind > kMaxWebQueryKind) {
        return {};
    }
    WebPageEntry entry;
    auto found = WebPageEntries().find(kind);
    if (found != WebPageEntries().end()) {
        entry = found->second;
    }
    width = entry.width;
    height = entry.height;
    std::string text = entry.url;
    // This kind adds its fields with a leading "&", so its configured url must already hold a
    // query. Kinds 7 and 8 start with a bare name, so theirs must end where a parameter can begin.
    if (kind == 2) {
        const long now = long(std::time(nullptr));
        const std::string key =
            plat::IniReadText("WEB", "QueryKey", kDefaultWebQueryKey, GetGameIniFile());
        // The digest covers these fields joined in this order with the key last. The same time
        // value is hashed and sent, so the service can build the digest again; reading the clock
        // twice could make them differ.
        const std::string signed_ =
            FormatString("hall_id%dgame_id%dgame_code%suser_id%dunix_time%ld%s", room_.hallId(),
                         GetGameID(), GetGameCode().c_str(), GetUserID(), now, key.c_str());
        text += "&v_sign=" + GetMd5HexString(signed_);
        text += FormatString("&unix_time=%ld", now);
    } else if (kind == 7) {
        // The user id is padded to ten digits, so it can be split off from the end: game 12 and
        // user 345 give "120000000345".
        text += "Ident=" + FormatString("%d%010d", GetGameID(), GetUserID());
        text += FormatString("&user_id=%d", GetUserID());
        text += "&acnt=";
        text += "&nick=" + UrlEncode(GetUserNameByID(GetUserID()));
        text += FormatString("&flag_tab=%d", reportSeveral_);
        text += FormatString("&source=%d", reportKind_);
        text += "&game_name=" + UrlEncode(GetGameName());
        text += FormatString("&gver=%d.%d", GetMajorVersion(), GetMinorVersion());
    } else if (kind == 8) {
        text += FormatString("user_id=%d", GetUserID());
    }
    std::string sign;
    text = AppendWebSign(text, true, sign);
    if (sign.empty()) {
        ShowConfirmBox("对不起，您的网络不稳定，请重新尝试。", Lumarex::GameEvent(),
                       Lumarex::GameEvent(), 3, 48, "qof抱歉");
        return {};
    }
    // A plain "&" fits here, because a signed url already holds a "?".
    text += FormatString("&game_id=%d", GetGameID());
    text += "&game_code=" + GetGameCode();
    text += FormatString("&hall_id=%d", room_.hallId());
    return text;
}

std::string CGameWinApp::ExecHttpRequestPost(const std::string& url, const std::string& json) {
    CHttpClient client;
    plat::TransferTimeouts timeouts;
    // Only the time to connect is set here; the call blocks its caller until the transfer ends.
    timeouts.connectMs = kPostConnectMs;
    client.SetTimeouts(timeouts);
    client.AddHeaderLine("Content-Type", "   application/json");
    client.AddHeaderLine("User-Agent", " MSIE 6.0");
    client.AddHeaderLine("Accept", "   */*");
    client.SetPostData(json);
    const std::string lines = client.HttpPost(url);
    std::string result;
    // Line breaks are dropped to give one line. In JSON they can only stand between tokens, so the
    // meaning stays.
    for (char c : lines) {
        if (c != '\r' && c != '\n') {
            result += c;
        }
    }
    if (client.LastError() != plat::TransferError::kNone) {
        WriteLogEntry(JORLOG_SITE(kLogError), "ExecHttpRequestPost catch:%s retcode:%d error: %s",
                      UrlForLog(url).c_str(), client.LastStatus(),
                      plat::TransferErrorName(client.LastError()));
    }
    // Also catches an empty answer to a transfer that worked; a failed transfer without a body
    // writes both lines.
    if (result.empty()) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "ExecHttpRequestPost urlPath:%s retcode:%d error: %s",
                      UrlForLog(url).c_str(), client.LastStatus(),
                      plat::TransferErrorName(client.LastError()));
    }
    return result;
}

// True means only that the thread was started. Whether the browser opened is left in job->opened
// for the window that gets the message.
bool CGameWinApp::OpenWebPage(const std::string& url, bool addSign) {
    if (!plat::IsBrowsableUrl(url)) {
        WriteLogEntry(JORLOG_SITE(kLogWarn), "web page refused: not an http or https url");
        return false;
    }
    CWaitCursor wait;
    // Made from the url before signing, so the sign does not appear on screen.
    ShowStatusText(FormatString("正在打开%s...", url.substr(0, kStatusUrlBytes).c_str()),
                   kOpeningTextSeconds);
    // Set before the thread starts, so a message dropped unhandled has its job freed from the
    // beginning.
    plat::SetDiscardHandler(WM_WEB_PAGE_OPENED, FreeWebPageJobMessage);
    auto job = std::make_unique<WebPageJob>();
    job->window = GetMainWindow();
    // Signed here on the calling thread. The detached thread then works on the job alone and needs
    // nothing from this object, which it may outlive.
    job->url = BuildSignedUrl(url, addSign);
    std::thread([job = job.release()] { OpenWebPageThreadProc(job); }).detach();
    return true;
}

// The job has one owner at a time. Once the post succeeds it belongs to the message, so it must
// not be touched here any more; with no window or a failed post it is deleted here.
void OpenWebPageThreadProc(WebPageJob* job) {
    job->opened = plat::OpenInBrowser(job->url);
    if (job->window == 0 ||
        !plat::PostMessage(job->window, WM_WEB_PAGE_OPENED, reinterpret_cast<uint64_t>(job), 0)) {
        delete job;
    }
}

void FreeWebPageJobMessage(const plat::Message& message) {
    // Takes back the pointer that OpenWebPageThreadProc put in wparam. It must run only for a
    // message whose receiver has not freed the job.
    delete reinterpret_cast<WebPageJob*>(message.wparam);
}
