/*
 * Sorts a link by its scheme and carries out what it asks. Handle tells whether the link is
 * caught: page links are posted to the owner's window for Execute to run later, while known app
 * commands go to the hall frame or are only reported as caught. Execute turns the link into an
 * http address and opens it.
 */
#include "qoFrameNT/AHref.h"

#include <strings.h>

#include <cstring>

#include "qoFrameNT/FixHtmlView.h"
#include "qoFrameNT/FrameText.h"
#include "qoFrameNT/GameWinApp.h"
#include "qoFrameNT/LobbyRecords.h"

namespace {

constexpr char kOldScheme[] = "vekold:";
constexpr char kNewScheme[] = "veknew:";
constexpr char kAppScheme[] = "vekapp:";

bool BeginsWithNoCase(const std::string& text, const char* prefix) {
    const size_t length = std::strlen(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

}  // namespace

std::string AppCommandLink(const char* word) {
    return FormatString("%s//%s/", kAppScheme, word);
}

CAHREF::CAHREF(const std::string& link, CHtmlCtrl* owner) : text_(link), owner_(owner) {}

CAHREF::~CAHREF() = default;

bool CAHREF::IsOldLink() const {
    return BeginsWithNoCase(text_, kOldScheme);
}

bool CAHREF::IsNewLink() const {
    return BeginsWithNoCase(text_, kNewScheme);
}

bool CAHREF::IsAppLink() const {
    return BeginsWithNoCase(text_, kAppScheme);
}

bool CAHREF::IsCommand(const char* word) const {
    return strcasecmp(text_.c_str(), AppCommandLink(word).c_str()) == 0;
}

bool CAHREF::IsBecomeMember() const {
    return IsCommand("becomemember");
}

bool CAHREF::IsChangeClothing() const {
    return IsCommand("changeclothing");
}

bool CAHREF::IsMemberClose() const {
    return IsCommand("memberclose");
}

bool CAHREF::IsClose() const {
    return IsCommand("close");
}

bool CAHREF::Handle() {
    if (IsOldLink() || IsNewLink()) {
        // The action runs after the browser's event has returned.
        posted_ = owner_ != nullptr && PostHrefAction(owner_->GetSafeHwnd(), this);
        // True even without an owner or when the post fails, so the link still counts as caught;
        // posted_ is then false and the caller keeps this object.
        return true;
    }
    if (!IsAppLink()) {
        return false;
    }
    CGameWinApp* app = GetGameWinApp();
    if (IsChangeClothing()) {
        if (app != nullptr) {
            app->PostToHallFrame(WM_HALL_CHANGECLOTHES, uint64_t(uint32_t(app->GetUserID())), 0);
        }
        return true;
    }
    if (IsBecomeMember()) {
        if (app != nullptr) {
            app->PostToHallFrame(WM_HALL_BECOMEMEMBER, uint64_t(uint32_t(app->GetUserID())), 0);
        }
        return true;
    }
    // These two are caught without any action here; CWebCtrl can forward them to its parent
    // window. Other command words give false.
    return IsMemberClose() || IsClose();
}

std::string CAHREF::GetHttpUrl() const {
    const size_t colon = text_.find(':');
    return "http" + (colon == std::string::npos ? std::string() : text_.substr(colon));
}

bool CAHREF::Execute() {
    CGameWinApp* app = GetGameWinApp();
    if (app == nullptr) {
        return true;
    }
    const std::string address = GetHttpUrl();
    // The sign is added only for the platform's own hosts (BuildSignedUrl).
    const bool sign = app->GetStandAloneMode() == 0;
    if (IsNewLink()) {
        app->OpenWebPage(address, sign);
    } else if (IsOldLink() && owner_ != nullptr) {
        owner_->Navigate(app->BuildSignedUrl(address, sign));
    }
    return true;
}
