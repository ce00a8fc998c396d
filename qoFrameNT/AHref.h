// One link of a page that the client catches before the browser follows it:
// "vekold:" opens the page here, "veknew:" in the user's browser, "vekapp:"
// is a command for the client or the lobby. Schemes and command links are
// recognised without regard to letter case.
#pragma once

#include <string>

class CHtmlCtrl;

class CAHREF {
public:
    CAHREF(const std::string& link, CHtmlCtrl* owner);
    virtual ~CAHREF();

    virtual bool IsOldLink() const;
    virtual bool IsNewLink() const;
    virtual bool IsAppLink() const;
    // True when the browser must not follow the link. "vekold:" and
    // "veknew:" links are posted to the owner's window (WM_HREF_ACTION),
    // which then owns this object; see PostedToOwner.
    virtual bool Handle();
    // The action of a "vekold:" or "veknew:" link; true.
    virtual bool Execute();
    // The link from its first ':' on with "http" in front.
    virtual std::string GetHttpUrl() const;

    bool IsBecomeMember() const;
    bool IsChangeClothing() const;
    bool IsMemberClose() const;
    bool IsClose() const;

    const std::string& Text() const { return text_; }
    CHtmlCtrl* Owner() const { return owner_; }
    // Handle gave this object to the owner's window.
    bool PostedToOwner() const { return posted_; }

private:
    bool IsCommand(const char* word) const;

    std::string text_;
    CHtmlCtrl* owner_;
    bool posted_ = false;
};

// The command link of a word: "vekapp://<word>/".
std::string AppCommandLink(const char* word);
