// One synchronous HTTP/1.1 request and its reply, over libcurl. The request
// carries exactly the header lines given (besides Host and Content-Length);
// redirections are never followed, so a 3xx reply is a reply like any other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Transfer.h"

namespace plat {

enum class HttpMethod { kGet, kPost };

struct HttpRequest {
    HttpMethod method = HttpMethod::kGet;
    std::string url;  // http:// or https://
    // "Name:value" lines, sent as they stand (blanks after the colon kept).
    std::vector<std::string> headers;
    // A POST always sends its body (an empty one with Content-Length 0); a
    // GET sends one only when it is not empty.
    std::string body;
    TransferTimeouts timeouts;

    // Appends the line unless a line of the same name (compared without
    // regard to case) is there already; false when it was not added.
    bool AddHeaderIfNew(const std::string& line);
};

struct HttpReply {
    TransferError error = TransferError::kNone;
    int32_t status = 0;  // 0 when no status line arrived
    // Every body byte received, whether or not the transfer completed.
    std::string body;
};

// Replies are cut at this size (error kTooLarge).
inline constexpr size_t kMaxHttpReplyBytes = 16u << 20;

// Blocks the calling thread until the reply has been read, the transfer
// failed or a time limit passed. A header line holding CR, LF or NUL, or
// without a name before its colon, refuses the request (kBadRequest).
HttpReply SendHttpRequest(const HttpRequest& request);

}  // namespace plat
