/*
 * Turns an HttpRequest into one blocking libcurl transfer and gathers the answer in an HttpReply.
 * SendHttpRequest builds the header list first, so an unsendable line is refused before a
 * connection is tried; then it sets the options, runs the transfer and reads the status. libcurl
 * keeps plain pointers to the header list, the request body and the reply body, so all three must
 * stay in place until the transfer ends.
 */
#include "platform/HttpTransfer.h"

#include <strings.h>

#include "platform/CurlEasy.h"

namespace plat {

namespace {

// The header's name: the bytes before its colon, trailing blanks dropped.
std::string_view HeaderName(std::string_view line) {
    std::string_view name = line.substr(0, line.find(':'));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
        name.remove_suffix(1);
    }
    return name;
}

// Sizes are compared first because strncasecmp reads a.size() bytes from both views, and neither
// need end in a zero.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool HasHeader(const std::vector<std::string>& headers, std::string_view name) {
    for (const std::string& line : headers) {
        if (SameName(HeaderName(line), name)) {
            return true;
        }
    }
    return false;
}

// A line that could end the header block early, or smuggle a second header
// in, never reaches the wire.
bool IsSendableHeader(const std::string& line) {
    // The explicit length 3 keeps the NUL in the search set; a bare literal would end before it.
    return line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos &&
           line.find(':') != std::string::npos && !HeaderName(line).empty();
}

// Owns the list. curl_slist_append answers null on failure and leaves the old list intact, so head
// changes only on success and the destructor still frees everything.
struct CurlList {
    curl_slist* head = nullptr;
    ~CurlList() { curl_slist_free_all(head); }
    bool Append(const char* line) {
        curl_slist* grown = curl_slist_append(head, line);
        if (grown == nullptr) {
            return false;
        }
        head = grown;
        return true;
    }
};

// A chunk that would pass the limit is dropped whole: with 100 bytes of room left, a chunk of 200
// adds nothing, while one of exactly 100 is kept.
size_t CollectBody(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<std::string*>(target);
    size_t bytes = size * count;
    if (body->size() + bytes > kMaxHttpReplyBytes) {
        return 0;  // ends the transfer with a write error
    }
    body->append(data, bytes);
    return bytes;
}

}  // namespace

bool HttpRequest::AddHeaderIfNew(const std::string& line) {
    if (HasHeader(headers, HeaderName(line))) {
        return false;
    }
    headers.push_back(line);
    return true;
}

HttpReply SendHttpRequest(const HttpRequest& request) {
    HttpReply reply;
    CurlList headers;
    for (const std::string& line : request.headers) {
        if (!IsSendableHeader(line) || !headers.Append(line.c_str())) {
            reply.error = TransferError::kBadRequest;
            return reply;
        }
    }
    bool sendsBody = request.method == HttpMethod::kPost || !request.body.empty();
    // libcurl's own defaults are switched off (an empty value removes one),
    // so the server sees only what the caller asked for.
    std::vector<std::string_view> curlDefaults = {"Accept"};
    if (sendsBody) {
        curlDefaults.insert(curlDefaults.end(), {"Content-Type", "Expect"});
    }
    for (std::string_view name : curlDefaults) {
        if (!HasHeader(request.headers, name) &&
            !headers.Append((std::string(name) + ":").c_str())) {
            reply.error = TransferError::kFailed;
            return reply;
        }
    }

    CurlEasy curl;
    if (!curl.Valid()) {
        reply.error = TransferError::kFailed;
        return reply;
    }
    CURL* handle = curl.Handle();
    curl.Prepare("http,https", request.timeouts);
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.head);
    if (sendsBody) {
        // The size is given explicitly since the body may hold zero bytes, at which libcurl would
        // otherwise stop counting.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        // CURLOPT_POSTFIELDS turns the request into a POST; this puts the GET verb back and still
        // sends the body.
        if (request.method == HttpMethod::kGet) {
            curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "GET");
        }
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply.body);

    reply.error = curl.Perform(TransferError::kTooLarge);
    // Read even after a failed transfer, so a reply cut for its size keeps its status. libcurl
    // writes a long here, hence the separate variable.
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int32_t>(status);
    return reply;
}

}  // namespace plat
