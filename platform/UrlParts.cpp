/*
 * Splits a url with GLib and accepts it only if its host is plain. ParseUrl turns backslashes into
 * slashes for web schemes, parses, copies the parts into out and checks the host; WebHostOf keeps
 * just the host of http and https addresses.
 */
#include "platform/UrlParts.h"

#include <glib.h>

#include <cctype>

namespace plat {

namespace {

std::string Lower(const char* text) {
    std::string out = text != nullptr ? text : "";
    for (char& c : out) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool IsPlainHost(const std::string& host) {
    for (unsigned char c : host) {
        if (std::isalnum(c) == 0 && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseUrl(const std::string& url, UrlParts& out) {
    out = UrlParts();
    // GLib takes a C string and would stop at the zero byte, judging only the front of the url.
    if (url.find('\0') != std::string::npos) {
        return false;
    }
    // Browsers read a backslash as '/' in web addresses, so
    // http://evil\@x.com/ goes to "evil", not to "x.com" as a plain URI
    // reading would have it.
    std::string text = url;
    const std::string scheme = Lower(g_uri_peek_scheme(url.c_str()));
    if (scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
        scheme == "ftp" || scheme == "file") {
        for (char& c : text) {
            if (c == '\\') {
                c = '/';
            }
        }
    }
    GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
    if (uri == nullptr) {
        return false;
    }
    out.scheme = Lower(g_uri_get_scheme(uri));
    out.host = Lower(g_uri_get_host(uri));
    out.port = g_uri_get_port(uri);
    const char* path = g_uri_get_path(uri);
    const char* query = g_uri_get_query(uri);
    out.path = path != nullptr ? path : "";
    out.query = query != nullptr ? query : "";
    g_uri_unref(uri);
    if (!IsPlainHost(out.host)) {
        // Cleared again, so a caller that ignores the result finds no refused host.
        out = UrlParts();
        return false;
    }
    return true;
}

std::string WebHostOf(const std::string& url) {
    UrlParts parts;
    if (!ParseUrl(url, parts) || (parts.scheme != "http" && parts.scheme != "https")) {
        return {};
    }
    return parts.host;
}

}  // namespace plat
