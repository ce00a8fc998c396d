// The local page host: serves the pages of LocalPages on 127.0.0.1 (one
// request per connection, as the loopback HTTP peer answers), and tells its
// log one line per request: the method and path, never the query (it may
// carry the player's sign), and whether the request was signed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace testpeers {
class HttpPeer;
struct HttpPeerRequest;
}  // namespace testpeers

namespace localpages {

// "GET /activity/signin.htm signed 200" and the like.
using PageHostLog = std::function<void(const std::string& line)>;

class PageHost {
public:
    // Port 0 takes a free one; Port() is 0 when it cannot listen.
    explicit PageHost(uint16_t port = 0, PageHostLog log = {});
    ~PageHost();
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    uint16_t Port() const;
    // "http://127.0.0.1:<port>"
    std::string Base() const;

private:
    PageHostLog log_;
    std::unique_ptr<testpeers::HttpPeer> peer_;
};

}  // namespace localpages
