/*
 * Turns the probe's argument list into a ProbeOptions. One pass applies the options as they come
 * and sets the other arguments aside; these are then read by position as host, port, request id
 * and optional data. The parsing helpers return only success or failure, and ParseProbeOptions
 * words the reason. Fields are written as they are parsed, so after a failure the options may be
 * partly filled and should not be used.
 */
#include "tools/packet-probe/ProbeOptions.h"

#include <charconv>

#include "comm/AsyncProxySocket.h"

const char kProbeUsage[] =
    "usage: packet-probe [--settings FILE] [--key-index N] [--timeout-ms T] [--no-wait]\n"
    "                    [--proxy TYPE://[USER:PASS@]HOST:PORT] HOST PORT REQUEST_ID "
    "[DATA_HEX]\n"
    "  TYPE is socks4, socks4a, socks5 or http\n";

namespace {

// Accepts plain decimal digits only: a sign, a space or trailing text fails because the whole text
// must be consumed. The range is checked in 64 bits before narrowing, so 70000 for a port is
// refused instead of wrapping to 4464. Both bounds must be non-negative, since they are cast to
// unsigned. `value` is left alone on failure.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value, Number lowest, Number highest) {
    uint64_t parsed = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || status != std::errc() || end != text.data() + text.size() ||
        parsed < static_cast<uint64_t>(lowest) || parsed > static_cast<uint64_t>(highest)) {
        return false;
    }
    value = static_cast<Number>(parsed);
    return true;
}

// Returns -1 for a character that is not a hexadecimal digit, which no real digit can yield.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads two digits per byte, high half first: "1f" gives 1 << 4 | 15 = 31. An empty text is valid
// and gives no bytes. A bad digit can leave the bytes before it in the output.
bool ParseHex(const std::string& text, std::vector<uint8_t>& bytes) {
    if (text.size() % 2 != 0) {
        return false;
    }
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return true;
}

// Splits at the last colon, so a host that itself contains colons stays whole. A colon in first
// place would mean an empty host and is refused.
bool SplitHostPort(const std::string& text, std::string& host, uint16_t& port) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    host = text.substr(0, colon);
    return ParseNumber<uint16_t>(text.substr(colon + 1), port, 1, 65535);
}

// TYPE://[USER:PASS@]HOST:PORT
bool ParseProxy(const std::string& text, ProbeOptions& options) {
    static const std::pair<const char*, int32_t> kTypes[] = {{"socks4", PROXY_SOCKS4},
                                                             {"socks4a", PROXY_SOCKS4A},
                                                             {"socks5", PROXY_SOCKS5},
                                                             {"http", PROXY_HTTP}};
    size_t scheme = text.find("://");
    if (scheme == std::string::npos) {
        return false;
    }
    std::string type = text.substr(0, scheme);
    // Zero stands for an unknown type until a name matches exactly, case included; the final
    // return refuses it.
    options.proxyType = 0;
    for (const auto& [name, value] : kTypes) {
        if (type == name) {
            options.proxyType = value;
        }
    }
    std::string rest = text.substr(scheme + 3);
    // The login ends at the last '@' and the user name at the first ':', so a password may contain
    // both characters. For "u:p@q:r@host:1080" the user is "u", the password "p@q:r" and the rest
    // "host:1080". A login without a colon is refused.
    size_t at = rest.rfind('@');
    if (at != std::string::npos) {
        std::string login = rest.substr(0, at);
        size_t colon = login.find(':');
        if (colon == std::string::npos) {
            return false;
        }
        options.proxyUser = login.substr(0, colon);
        options.proxyPassword = login.substr(colon + 1);
        rest = rest.substr(at + 1);
    }
    return options.proxyType != 0 && SplitHostPort(rest, options.proxyHost, options.proxyPort);
}

}  // namespace

bool ParseProbeOptions(const std::vector<std::string>& args, ProbeOptions& options,
                       std::string& error) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it again as an
        // option. The value is taken as it stands, even when it starts with a dash.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--settings") {
            if (!value(options.settingsPath))
                return false;
        } else if (arg == "--key-index") {
            if (!value(text))
                return false;
            if (!ParseNumber<int32_t>(text, options.keyIndex, 0, 3)) {
                error = "--key-index must be 0 to 3";
                return false;
            }
        } else if (arg == "--timeout-ms") {
            if (!value(text))
                return false;
            if (!ParseNumber<uint32_t>(text, options.timeoutMs, 1, 3600000)) {
                error = "--timeout-ms must be 1 to 3600000";
                return false;
            }
        } else if (arg == "--no-wait") {
            options.wait = false;
        } else if (arg == "--proxy") {
            if (!value(text))
                return false;
            if (!ParseProxy(text, options)) {
                error =
                    "--proxy must be TYPE://[USER:PASS@]HOST:PORT with TYPE socks4, "
                    "socks4a, socks5 or http";
                return false;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else {
            // Positional arguments may stand before, between or after options. A lone "-" also
            // lands here, while "-5" is taken for an unknown option.
            positional.push_back(arg);
        }
    }
    if (positional.size() < 3 || positional.size() > 4) {
        error = "HOST, PORT and REQUEST_ID are needed";
        return false;
    }
    options.host = positional[0];
    if (options.host.empty() || !ParseNumber<uint16_t>(positional[1], options.port, 1, 65535)) {
        error = "bad HOST or PORT";
        return false;
    }
    if (!ParseNumber<uint32_t>(positional[2], options.requestId, 0, UINT32_MAX)) {
        error = "REQUEST_ID must be a decimal number";
        return false;
    }
    // Without a fourth argument the data keeps what it had, which is empty in a fresh
    // ProbeOptions.
    if (positional.size() == 4 && !ParseHex(positional[3], options.data)) {
        error = "DATA_HEX must be pairs of hexadecimal digits";
        return false;
    }
    return true;
}
