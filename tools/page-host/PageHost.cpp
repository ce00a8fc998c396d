/*
 * Answers HTTP requests with the local pages. The constructor hands the peer a callback that
 * splits the request line, looks the path up with PageAt and wraps the result in a 200, 404 or 405
 * reply. The callback holds `this` and uses `log_`, so the object must stay where it is while the
 * peer runs.
 */
#include "tools/page-host/PageHost.h"

#include "tools/page-host/LocalPages.h"
#include "tools/testpeers/HttpPeer.h"

namespace localpages {

namespace {

testpeers::HttpPeerReply Html(const char* status, std::string body) {
    testpeers::HttpPeerReply reply;
    reply.status = status;
    reply.headers = {"Content-Type: text/html; charset=utf-8", "Cache-Control: no-store"};
    reply.body = std::move(body);
    return reply;
}

}  // namespace

PageHost::PageHost(uint16_t port, PageHostLog log) : log_(std::move(log)) {
    auto answer = [this](const testpeers::HttpPeerRequest& request) {
        // "GET /path?query HTTP/1.1"
        const std::string& line = request.requestLine;
        const size_t space = line.find(' ');
        const std::string method = line.substr(0, space);
        std::string target = space == std::string::npos ? "" : line.substr(space + 1);
        // Cuts the protocol version off at the last space; without one the whole target is kept.
        target = target.substr(0, target.rfind(' '));
        const size_t mark = target.find('?');
        const std::string path = target.substr(0, mark);
        const std::string query = mark == std::string::npos ? "" : target.substr(mark + 1);
        const bool signed_ = query.find("sign=") != std::string::npos;

        std::string html;
        testpeers::HttpPeerReply reply;
        if (method != "GET") {
            reply = Html("HTTP/1.1 405 Method Not Allowed", MissingPage());
        } else if (PageAt(path, html)) {
            reply = Html("HTTP/1.1 200 OK", std::move(html));
        } else {
            reply = Html("HTTP/1.1 404 Not Found", MissingPage());
        }
        if (log_) {
            // The three characters after the first space of the status line are the code, "404"
            // from "HTTP/1.1 404 Not Found".
            log_(method + " " + path + (signed_ ? " signed " : " unsigned ") +
                 reply.status.substr(reply.status.find(' ') + 1, 3));
        }
        return reply;
    };
    peer_ = std::make_unique<testpeers::HttpPeer>(answer, port);
    peer_->KeepRequests(false);
}

// Defined here because HttpPeer is only declared in the header, and unique_ptr needs the full type
// to delete it. `peer_` is declared after `log_`, so it is destroyed first.
PageHost::~PageHost() = default;

uint16_t PageHost::Port() const {
    return peer_->Port();
}

std::string PageHost::Base() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}

}  // namespace localpages
