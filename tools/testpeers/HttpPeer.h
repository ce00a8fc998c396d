// A scripted HTTP/1.1 server on 127.0.0.1 for tests: one request per
// connection, answered from a table of replies by request target and then
// closed. Replies are written as raw bytes, so a test can send a reply that
// breaks off in its body. Every wait is bounded; the destructor stops the
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Socket.h"
#include "platform/Thread.h"

namespace testpeers {

struct HttpPeerReply {
    std::string status = "HTTP/1.1 200 OK";
    std::vector<std::string> headers;  // lines without CR LF
    std::string body;
    // Sends a Content-Length of the whole body, but only this many body
    // bytes before closing (npos: all of them).
    size_t cutAfter = std::string::npos;
    // No Content-Length: the body ends with the connection.
    bool untilClose = false;
    // No reply at all: the connection is held, unanswered, until the client
    // closes it or the peer stops.
    bool silent = false;
};

struct HttpPeerRequest {
    std::string requestLine;           // "GET /path HTTP/1.1"
    std::vector<std::string> headers;  // as received, without CR LF
    std::string body;
};

// Answers one request (called on the peer's thread, one request at a time).
using HttpPeerHandler = std::function<HttpPeerReply(const HttpPeerRequest&)>;

class HttpPeer {
public:
    // Requests for targets without an entry get `fallback`.
    explicit HttpPeer(std::map<std::string, HttpPeerReply> replies, HttpPeerReply fallback = {});
    // Every request is answered by the handler; port 0 takes a free one.
    HttpPeer(HttpPeerHandler handler, uint16_t port);
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the target.
    std::string Url(const std::string& target) const;
    std::vector<HttpPeerRequest> Requests() const;
    // A long-running host keeps no log of its requests (Requests() stays empty).
    void KeepRequests(bool keep);

private:
    void Serve();
    bool ReadRequest(plat::SocketHandle client, HttpPeerRequest& request);
    void Answer(plat::SocketHandle client, const HttpPeerReply& reply);
    void HoldUnanswered(plat::SocketHandle client);

    std::map<std::string, HttpPeerReply> replies_;
    HttpPeerReply fallback_;
    HttpPeerHandler handler_;
    plat::SocketHandle listener_ = plat::kInvalidSocket;
    uint16_t port_ = 0;
    plat::WakeSignal stop_;
    mutable std::mutex mutex_;
    std::vector<HttpPeerRequest> requests_;
    bool keepRequests_ = true;
    plat::Thread thread_;
};

// The header's value (blanks after the colon dropped), or "" when absent.
std::string HeaderValue(const HttpPeerRequest& request, const std::string& name);

}  // namespace testpeers
