/*
 * Answers loopback HTTP requests, one per connection, on its own thread. Serve accepts a client,
 * ReadRequest takes in its head and body, and the reply comes from the handler if there is one,
 * otherwise from a table keyed by target, with a fallback for the rest. Answer writes the reply,
 * while a silent one goes to HoldUnanswered. A request is recorded before its reply is chosen, so
 * unless recording is off a client that has its answer will find the request in Requests.
 */
#include "tools/testpeers/HttpPeer.h"

#include <strings.h>

#include <cstdlib>

#include "tools/testpeers/Loopback.h"

namespace testpeers {

namespace {

constexpr size_t kMaxHeadBytes = 64 * 1024;

// Returns only lines that end in CRLF and drops any text after the last one, which is why
// ReadRequest passes the head with its final CRLF.
std::vector<std::string> SplitLines(const std::string& head) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = head.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(head.substr(start, end - start));
    }
    return lines;
}

}  // namespace

// The name is compared without regard to case and must be followed directly by the colon, so
// "Content" does not match "Content-Length: 5". The first match wins, and a missing header and an
// empty one both give "".
std::string HeaderValue(const HttpPeerRequest& request, const std::string& name) {
    for (const std::string& line : request.headers) {
        if (line.size() > name.size() && line[name.size()] == ':' &&
            strncasecmp(line.data(), name.data(), name.size()) == 0) {
            size_t value = line.find_first_not_of(' ', name.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return "";
}

HttpPeer::HttpPeer(std::map<std::string, HttpPeerReply> replies, HttpPeerReply fallback)
    : replies_(std::move(replies)), fallback_(std::move(fallback)) {
    listener_ = ListenLoopback(port_);
    thread_.Start([this] { Serve(); });
}

HttpPeer::HttpPeer(HttpPeerHandler handler, uint16_t port) : handler_(std::move(handler)) {
    if (port == 0) {
        listener_ = ListenLoopback(port_);
    } else {
        listener_ = plat::ListenTcp(plat::Ipv4Endpoint{kLoopbackAddress, port}, 16);
        // A port that could not be opened is reported as 0, and Serve then ends at once because
        // the listener is invalid.
        port_ = listener_ != plat::kInvalidSocket ? port : 0;
    }
    thread_.Start([this] { Serve(); });
}

HttpPeer::~HttpPeer() {
    stop_.Set();
    thread_.Join(plat::kInfinite);
    plat::CloseSocket(listener_);
}

std::string HttpPeer::Url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

std::vector<HttpPeerRequest> HttpPeer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Turning it off also forgets what was recorded, so turning it on again starts from an empty list.
void HttpPeer::KeepRequests(bool keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    keepRequests_ = keep;
    if (!keep) {
        requests_.clear();
    }
}

void HttpPeer::Serve() {
    while (listener_ != plat::kInvalidSocket && !stop_.IsSet()) {
        plat::SocketHandle client = plat::AcceptTcp(listener_, plat::kInfinite, &stop_);
        if (client == plat::kInvalidSocket) {
            continue;
        }
        HttpPeerRequest request;
        if (ReadRequest(client, request)) {
            // The target lies between the first and the last space: "GET /a?b=1 HTTP/1.1" is cut
            // to "GET /a?b=1" and then to "/a?b=1". The query is therefore part of the table's
            // key.
            std::string target = request.requestLine.substr(0, request.requestLine.rfind(' '));
            target = target.substr(target.find(' ') + 1);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (keepRequests_) {
                    requests_.push_back(request);
                }
            }
            HttpPeerReply reply;
            if (handler_) {
                // Runs on the peer's thread without the lock, so it may call Requests, but no
                // other client is served until it returns.
                reply = handler_(request);
            } else {
                auto scripted = replies_.find(target);
                reply = scripted != replies_.end() ? scripted->second : fallback_;
            }
            if (reply.silent) {
                HoldUnanswered(client);
            } else {
                Answer(client, reply);
            }
        }
        plat::CloseSocket(client);
    }
}

bool HttpPeer::ReadRequest(plat::SocketHandle client, HttpPeerRequest& request) {
    std::string head;
    size_t end;
    // Read byte by byte so that it stops exactly at the blank line and leaves the body in the
    // socket for the read below. The cap ends a head that never finishes.
    while ((end = head.find("\r\n\r\n")) == std::string::npos) {
        char byte;
        if (head.size() >= kMaxHeadBytes ||
            plat::RecvExact(client, &byte, 1, kPeerWaitMs, &stop_) != 1) {
            return false;
        }
        head.push_back(byte);
    }
    std::vector<std::string> lines = SplitLines(head.substr(0, end + 2));
    if (lines.empty()) {
        return false;
    }
    request.requestLine = lines.front();
    request.headers.assign(lines.begin() + 1, lines.end());
    std::string length = HeaderValue(request, "Content-Length");
    // Without a Content-Length the empty string converts to 0, and the body is empty.
    request.body.resize(std::strtoul(length.c_str(), nullptr, 10));
    return plat::RecvExact(client, request.body.data(), request.body.size(), kPeerWaitMs, &stop_) ==
           request.body.size();
}

void HttpPeer::Answer(plat::SocketHandle client, const HttpPeerReply& reply) {
    std::string bytes = reply.status + "\r\n";
    for (const std::string& line : reply.headers) {
        bytes += line + "\r\n";
    }
    if (!reply.untilClose) {
        // Announces the full body even when cutAfter sends less: 100 bytes cut at 40 promise 100
        // and end after 40, which the client sees as a broken transfer. With untilClose no length
        // is given, and the close marks the end.
        bytes += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    bytes += "Connection: close\r\n\r\n";
    bytes += reply.body.substr(0, reply.cutAfter);
    plat::SendAll(client, bytes.data(), bytes.size(), kPeerWaitMs, &stop_);
}

void HttpPeer::HoldUnanswered(plat::SocketHandle client) {
    // Bounded like every wait of a peer, but long enough to outlast any
    // client time limit a test sets.
    constexpr int kMaxRounds = 10;
    for (int round = 0; round < kMaxRounds && !stop_.IsSet(); ++round) {
        char discard[4096];
        if (plat::WaitAnyReadable(&client, 1, kPeerWaitMs, &stop_) != 0) {
            continue;
        }
        // What the client sends is read only to notice when it leaves; data uses up a round just
        // as a wait without any does.
        long got = plat::SocketRecv(client, discard, sizeof discard);
        if (got == 0 || (got < 0 && plat::LastSocketError() != plat::kSocketWouldBlock)) {
            return;
        }
    }
}

}  // namespace testpeers
