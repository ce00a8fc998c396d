#include "qoFrameNT/AdvertCtrl.h"

#include <memory>

#include "qoFrameNT/AHref.h"

namespace {

// Runs a caught link's handling; true when the browser must not follow it.
// A link posted to the control belongs to its window from then on; one that
// `forwardTo` takes belongs to that window; any other is discarded.
bool CatchLink(CHtmlCtrl* control, const std::string& url, plat::WindowHandle forwardTo) {
    auto link = std::make_unique<CAHREF>(url, control);
    if (!link->Handle()) {
        return false;
    }
    if (link->PostedToOwner()) {
        link.release();
    } else if (forwardTo != 0 && link->IsAppLink() && PostHrefAction(forwardTo, link.get())) {
        link.release();
    }
    return true;
}

}  // namespace

void CAdvertCtrl::OnBeforeNavigate2(const std::string& url, bool& cancel) {
    if (CatchLink(this, url, 0)) {
        cancel = true;
        return;
    }
    CHtmlCtrl::OnBeforeNavigate2(url, cancel);
}

void CAdvertCtrl::ClickElementByText(const std::string& text) {
    if (View() != nullptr) {
        View()->ClickLinksByText(text);
    }
}

void CWebCtrl::OnBeforeNavigate2(const std::string& url, bool& cancel) {
    if (CatchLink(this, url, forward_ != 0 ? GetParentWindow() : 0)) {
        cancel = true;
        return;
    }
    CHtmlCtrl::OnBeforeNavigate2(url, cancel);
}
