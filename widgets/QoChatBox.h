// The client's chat box: the rich-text box with the table's own markup on
// top of the base's: sizes in twips ("s="), bold text one pixel larger, link
// runs ("<e=l>text<>", "<url=l>text<>": the text is its own address), faces
// as "#" and a four-byte code (the animated "qof" pictures), and links that
// open only what is safe: a web page through the application (signed only
// for the platform's own hosts), a local folder only inside the folders the
// client writes (its temp and replays folders). It also owns the style reset
// the bars use before every line. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "widgets/MavChatBox.h"

namespace Lumarex {

// What the chat boxes ask of the application (widgets cannot reach it): the
// page opener and the folders whose contents a link may open. Unset, pages
// go straight to the browser and no folder opens.
struct ChatBoxHost {
    std::function<void(const std::string& url)> openPage;
    std::function<std::vector<std::string>()> localFolders;
};
void SetChatBoxHost(ChatBoxHost host);

// Whether a link names a local path ("X:\..." or an absolute path).
bool IsLocalPathLink(const std::string& text);
// The path, normalised and resolved, when it lies inside one of the folders
// (each resolved the same way); empty otherwise.
std::string PathInsideFolders(const std::string& path, const std::vector<std::string>& folders);

class CQoChatBox : public CMavChatBox {
public:
    CQoChatBox() = default;

    int ParseMarkup(const std::string& tag) override;
    int ParsePictureMarkup(const std::string& tag) override;
    // Rewrites the link runs into the base's links, then parses.
    void ParseText(const char* text) override;
    void OpenUrl(const char* text) override;
    // The base's, and the selection goes.
    void OnFocusLost() override;

    // Colour 0, "宋体" 12 at weight 400, neither italic nor underlined.
    virtual void ResetStyle();
    // The picture into (x, y, w, h) of the back plane: stretched when it is
    // at least w wide, else its halves at the ends and a 2-pixel column of
    // its middle stretched between them.
    void DrawBackSliced(const PictureInfo& picture, int32_t x, int32_t y, int32_t w, int32_t h);

private:
    // The size the current bold run started from (bold adds one pixel once).
    int32_t boldBase_ = 0;
};

// "<e=l>abc<>" and "<url=l>abc<>" as the base's links of text abc; with
// links off, or without "<>" right after the text, the tag is dropped and
// the text stays. Other keys of the tag are kept.
std::string RewriteLinkRuns(const std::string& text, bool linksOn);

}  // namespace Lumarex
