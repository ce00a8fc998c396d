// The communication thread's status text for as long as a request runs:
// shown when made, hidden when it goes.
#pragma once

#include <string>

#include "qoFrameNT/GameWinApp.h"

class CStatusText {
public:
    CStatusText(CGameWinApp& app, const std::string& text) : app_(app) {
        app_.PostStatusText(text, true);
    }
    ~CStatusText() { app_.PostStatusText(std::string(), false); }
    CStatusText(const CStatusText&) = delete;
    CStatusText& operator=(const CStatusText&) = delete;

private:
    CGameWinApp& app_;
};
