// The two page controls that catch the platform's link schemes before the
// browser follows them: the advert pane of the system area (CAdvertCtrl) and
// the page of the web dialog (CWebCtrl), which can forward the command
// links it does not carry out itself to its dialog.
#pragma once

#include <string>

#include "qoFrameNT/FixHtmlView.h"

class CAdvertCtrl : public CHtmlCtrl {
public:
    void OnBeforeNavigate2(const std::string& url, bool& cancel) override;
    // Clicks every link of the loaded page whose text is `text` exactly.
    void ClickElementByText(const std::string& text);
};

class CWebCtrl : public CHtmlCtrl {
public:
    void OnBeforeNavigate2(const std::string& url, bool& cancel) override;
    void SetForwarding(bool on) { forward_ = on ? 1 : 0; }
    int32_t IsForwarding() const { return forward_; }

private:
    int32_t forward_ = 0;
};
