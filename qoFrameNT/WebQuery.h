// The helpers of the web operations and the job of the page opener.
#pragma once

#include <string>

#include "platform/MessageQueue.h"

// The text as UTF-8 with letters and digits kept, a blank as '+' and every
// other byte as '%' and two upper-case hex digits.
std::string UrlEncode(const std::string& gbkText);
// The url with the query after '?' (or '&' when it has one); unchanged for
// an empty query.
std::string AppendUrlQuery(const std::string& url, const std::string& query);

// A page to open; the opener thread owns it until it posts it to the window
// (WM_WEB_PAGE_OPENED, wparam the job), whose handler frees it.
struct WebPageJob {
    plat::WindowHandle window = 0;
    std::string url;  // may carry the sign: never logged
    bool opened = false;
};
void OpenWebPageThreadProc(WebPageJob* job);
// The discard handler of a WM_WEB_PAGE_OPENED that found no window.
void FreeWebPageJobMessage(const plat::Message& message);
