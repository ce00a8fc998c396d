// An address taken apart the way a browser reads it (GLib's URI parser), so
// that a decision about a host is made on the host the browser will visit,
// not on the text before the first '/'.
#pragma once

#include <string>

namespace plat {

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // lower case; empty for an address without one
    int port = -1;       // -1 when the address names none
    std::string path;
    std::string query;
};

// Backslashes of web addresses are read as '/', as browsers read them.
// False for a text that is not an absolute address with a scheme, and for a
// host that holds anything but letters, digits, '-' and '.' (a backslash,
// a percent sign, blanks): browsers read such hosts differently from one
// another, so no decision can rest on them.
bool ParseUrl(const std::string& url, UrlParts& out);

// The host of an http or https address (lower case), or "" for any other
// address and for one ParseUrl refuses.
std::string WebHostOf(const std::string& url);

}  // namespace plat
