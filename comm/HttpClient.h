// The small synchronous HTTP client of the shop: GET and POST with stored
// header lines and body, the reply read as lines. Each call blocks the
// calling thread until the reply has been read or the request failed.
#pragma once

#include <string>
#include <vector>

#include "platform/Transfer.h"

class CHttpClient {
public:
    CHttpClient() = default;
    virtual ~CHttpClient() = default;

    // Appends name + ":" + value (no blank after the colon) to the lines
    // every later request of this client sends.
    void AddHeaderLine(const std::string& name, const std::string& value);
    void SetPostData(const std::string& text);
    // The limits of every later request; 5 s to connect and 10 s in all
    // unless set.
    void SetTimeouts(const plat::TransferTimeouts& timeouts) { timeouts_ = timeouts; }

    // The reply body of any status (an error page too), each line followed
    // by CR LF. A request that fails gives the whole lines received before
    // the failure, normally none. Redirections are not followed.
    std::string HttpGet(const std::string& url);
    // The same with the stored body as the request's content.
    std::string HttpPost(const std::string& url);
    // The status and the transfer's outcome of the last request (status 0
    // when no reply came).
    int LastStatus() const { return lastStatus_; }
    plat::TransferError LastError() const { return lastError_; }

private:
    std::string Send(bool post, const std::string& url);

    std::string body_;
    std::vector<std::string> headerLines_;
    plat::TransferTimeouts timeouts_;
    int lastStatus_ = 0;
    plat::TransferError lastError_ = plat::TransferError::kNone;
};
