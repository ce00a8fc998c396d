// The libcurl handle every transfer of the platform runs on: one per
// transfer, with the settings all of them share. Internal to platform/.
#pragma once

#include <curl/curl.h>

#include "platform/Transfer.h"

namespace plat {

class CurlEasy {
public:
    CurlEasy();
    ~CurlEasy();
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    bool Valid() const { return handle_ != nullptr; }
    CURL* Handle() const { return handle_; }

    // Sets the time limits, and the only `protocols` (curl's list,
    // "http,https") the transfer may speak, so that a URL can never make it
    // read or write anything else.
    void Prepare(const char* protocols, const TransferTimeouts& timeouts);

    // Runs the transfer and says how it ended; `refusedByCallback` names the
    // error to report when a callback of ours stopped it.
    TransferError Perform(TransferError refusedByCallback = TransferError::kFailed);

private:
    CURL* handle_ = nullptr;
};

}  // namespace plat
