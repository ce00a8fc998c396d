#include "widgets/QoChatBox.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/Paths.h"
#include "platform/WebBrowser.h"
#include "widgets/ChatMarkupText.h"
#include "widgets/MavChatObject.h"
#include "widgets/WidgetSupport.h"

namespace Lumarex {

namespace {

ChatBoxHost& Host() {
    static ChatBoxHost host;
    return host;
}

constexpr size_t npos = std::string::npos;

// A key at the start of the tag or after a separator.
size_t FindKey(const std::string& tag, const char* key) {
    for (size_t at = tag.find(key); at != npos; at = tag.find(key, at + 1)) {
        if (at == 0 || tag[at - 1] == ',' || tag[at - 1] == ';') {
            return at;
        }
    }
    return npos;
}

// The keys that open a link run, as the tag holds them.
bool HasLinkRunKey(const std::string& tag) {
    return tag.find("e=l") != npos || tag.find("url=l") != npos;
}

// The tag without its link-run keys and the separator each leaves.
std::string WithoutLinkRunKeys(std::string tag) {
    for (const char* key : {"url=l", "e=l"}) {
        for (size_t at = tag.find(key); at != npos; at = tag.find(key)) {
            size_t begin = at;
            size_t end = at + std::strlen(key);
            if (end < tag.size() && (tag[end] == ',' || tag[end] == ';')) {
                ++end;
            } else if (begin > 0 && (tag[begin - 1] == ',' || tag[begin - 1] == ';')) {
                --begin;
            }
            tag.erase(begin, end - begin);
        }
    }
    return tag;
}

// The absolute path with links and dots resolved; empty for a relative
// path (it would depend on the working folder) or one that does not exist.
std::string Resolved(const std::string& path) {
    char buffer[PATH_MAX];
    const std::string normal = plat::NormalizePath(path);
    if (normal.empty() || normal[0] != '/' || realpath(normal.c_str(), buffer) == nullptr) {
        return {};
    }
    return buffer;
}

}  // namespace

void SetChatBoxHost(ChatBoxHost host) {
    Host() = std::move(host);
}

bool IsLocalPathLink(const std::string& text) {
    return (text.size() > 2 && text[1] == ':' && text[2] == '\\') ||
           (!text.empty() && text[0] == '/');
}

std::string PathInsideFolders(const std::string& path, const std::vector<std::string>& folders) {
    const std::string target = Resolved(path);
    if (target.empty()) {
        return {};
    }
    for (const std::string& folder : folders) {
        const std::string root = Resolved(folder);
        if (root.empty()) {
            continue;
        }
        if (target == root ||
            (target.size() > root.size() && target.compare(0, root.size(), root) == 0 &&
             target[root.size()] == '/')) {
            return target;
        }
    }
    return {};
}

std::string RewriteLinkRuns(const std::string& text, bool linksOn) {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t p = 0;
    // Walked as the parser walks it, so only what it would read as a tag
    // is one: an escape ("##", "#<", "#>", "#/") and a two-byte character
    // are copied whole.
    while (p < n) {
        const char c = text[p];
        if (c == '#' && p + 1 < n && std::strchr("#/<>", text[p + 1]) != nullptr) {
            out.append(text, p, 2);
            p += 2;
            continue;
        }
        if (IsChatLeadByte(c) && p + 1 < n) {
            out.append(text, p, 2);
            p += 2;
            continue;
        }
        if (c != '<') {
            out += c;
            ++p;
            continue;
        }
        const size_t close = text.find('>', p + 1);
        const std::string tag = close == npos ? std::string() : text.substr(p + 1, close - p - 1);
        if (close == npos || tag.size() > kMaxChatTagLength || !HasLinkRunKey(tag)) {
            // Text, or a tag the parser reads as it stands.
            const size_t end = close == npos || tag.size() > kMaxChatTagLength ? p + 1 : close + 1;
            out.append(text, p, end - p);
            p = end;
            continue;
        }
        const std::string rest = WithoutLinkRunKeys(tag);
        if (!rest.empty()) {
            out += "<" + rest + ">";
        }
        // The run: up to the next "<", which must open "<>".
        const size_t next = text.find('<', close + 1);
        const std::string run = text.substr(close + 1, (next == npos ? n : next) - close - 1);
        const bool closed = next != npos && text.compare(next, 2, "<>") == 0;
        // The base splits a link's value at "," and ends it at ";".
        const bool plain = run.find_first_of(",;<>") == npos;
        if (closed && linksOn && !run.empty() && plain) {
            out += "<url_text=" + run + "," + run + ">";
            p = next + 2;
        } else {
            p = close + 1;  // the text after the tag is parsed as it is
        }
    }
    return out;
}

void CQoChatBox::ParseText(const char* text) {
    if (text == nullptr) {
        return;
    }
    const std::string rewritten = RewriteLinkRuns(text, (GetBoxFlags() & CHATBOX_FLAG_LINKS) != 0);
    CMavChatBox::ParseText(rewritten.c_str());
}

int CQoChatBox::ParseMarkup(const std::string& tag) {
    const bool wasBold = (style_.bits & CHATITEM_BOLD) != 0;
    const int32_t sizeBefore = style_.size;
    int accepted = CMavChatBox::ParseMarkup(tag);
    if (tag.find("notify") != npos) {
        return accepted;
    }
    bool sized = tag.find("size=") != npos;
    // "s=" in twips, unless "size=" (read after it) set the size.
    if (size_t at = FindKey(tag, "s="); at != npos) {
        if (!sized) {
            const int32_t twips = ReadMarkupNumber(tag, at + 2, 0, 1440 * 300);
            style_.size = std::min(std::max(maxTextSize_, 1), std::max(twips * 96 / 1440, 1));
            sized = true;
        }
        accepted = 1;
    }
    if (style_.bits & CHATITEM_BOLD) {
        // One pixel over the size the bold run started from, however many
        // tags follow while bold is on.
        if (sized) {
            boldBase_ = style_.size;
        } else if (!wasBold) {
            boldBase_ = sizeBefore;
        }
        style_.size = std::min(boldBase_ + 1, std::max(maxTextSize_, 1));
    }
    return accepted;
}

int CQoChatBox::ParsePictureMarkup(const std::string& tag) {
    const size_t hash = tag.find('#');
    if (hash == npos) {
        return CMavChatBox::ParsePictureMarkup(tag);
    }
    // A face code is the four bytes after the "#"; a shorter tag is no face.
    if (tag.size() < hash + 5) {
        return 0;
    }
    const std::string code = tag.substr(hash + 1, 4);
    const std::string picture = "qof" + code;
    if (GetPicture(picture.c_str(), 0).record == nullptr) {
        return 0;
    }
    auto* object = new CMavChatObject();
    AddObject(object);
    if (!object->IsAttached()) {
        delete object;
        return 0;
    }
    if (object->CreateAnimation(picture, 0, 0) == 0) {
        DeleteObject(object, false);
        return 0;
    }
    object->SetCaption("#" + code);
    EmitObject(object, 2 * itemSpacing_);
    return 1;
}

void CQoChatBox::OpenUrl(const char* text) {
    if (text == nullptr || *text == '-' || *text == '\0') {
        return;
    }
    const std::string link = text;
    ChatBoxHost& host = Host();
    if (IsLocalPathLink(link)) {
        // Only the folders the client writes (a screenshot's, a replay's).
        const std::vector<std::string> folders =
            host.localFolders ? host.localFolders() : std::vector<std::string>();
        const std::string path = PathInsideFolders(link, folders);
        if (!path.empty()) {
            plat::OpenFolder(path);
        }
        return;
    }
    if (!plat::IsBrowsableUrl(link)) {
        return;
    }
    if (host.openPage) {
        host.openPage(link);
    } else {
        plat::OpenInBrowser(link);
    }
}

void CQoChatBox::OnFocusLost() {
    CMavChatBox::OnFocusLost();
    ClearSelection();
}

void CQoChatBox::ResetStyle() {
    style_.colour = 0;
    style_.size = 12;
    style_.bits &= ~uint32_t(CHATITEM_BOLD | CHATITEM_ITALIC | CHATITEM_UNDERLINE);
    std::memset(style_.face, 0, sizeof style_.face);
    std::memcpy(style_.face, kDefaultFace, std::strlen(kDefaultFace));
    boldBase_ = 0;
}

void CQoChatBox::DrawBackSliced(const PictureInfo& picture, int32_t x, int32_t y, int32_t w,
                                int32_t h) {
    PlaneObject* back = GetBackPlane();
    if (back == nullptr || picture.record == nullptr) {
        return;
    }
    const int32_t pw = picture.srcWidth;
    if (pw >= w) {
        back->DrawPicture(picture, x, y, w, h, 0.0, 1.0);
        return;
    }
    const int32_t half = pw / 2;
    PictureInfo piece = picture;
    piece.srcWidth = half;
    back->DrawPicture(piece, x, y, half, h, 0.0, 1.0);
    piece.srcX = picture.srcX + half;
    piece.srcWidth = std::min(2, pw - half);
    back->DrawPicture(piece, x + half, y, w - 2 * half, h, 0.0, 1.0);
    piece.srcX = picture.srcX + pw - half;
    piece.srcWidth = half;
    back->DrawPicture(piece, x + w - half, y, half, h, 0.0, 1.0);
}

}  // namespace Lumarex
