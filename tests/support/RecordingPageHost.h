// The local page host with the lines it logs kept, so a test can see what
// reached it (paths and whether signed, never a query).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "tools/page-host/PageHost.h"

namespace testsupport {

class RecordingPageHost {
public:
    RecordingPageHost()
        : host_(0, [this](const std::string& line) {
              std::lock_guard<std::mutex> lock(mutex_);
              lines_.push_back(line);
          }) {}

    uint16_t Port() const { return host_.Port(); }
    std::string Base() const { return host_.Base(); }
    std::vector<std::string> Lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    localpages::PageHost host_;  // last: it stops before the lines go
};

}  // namespace testsupport
