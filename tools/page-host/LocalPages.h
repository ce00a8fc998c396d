// The pages of the local page host: the advert page for the system area's
// pane and a few activity pages for the web page dialog, all our own and
// drawn in the card table's colours. The local game server names the
// activity buttons from the same table, so a button and its page agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace localpages {

struct ActivityPage {
    int32_t button;     // the activity bar's button index
    const char* path;   // the page's path on the host
    const char* query;  // what the address carries before the client's own query
    int32_t width;      // the dialog's page size
    int32_t height;
};

// Sign-in, tasks, ranking and mail, in the order the bar shows them.
const std::vector<ActivityPage>& ActivityPages();

// The client asks for its advert at "/advert/window/<game id>/qo.htm".
bool IsAdvertPath(const std::string& path);

// The page (UTF-8 HTML) served at `path` (without its query); false when
// the host has none there.
bool PageAt(const std::string& path, std::string& html);

// The page shown for a path the host does not serve.
std::string MissingPage();

// The activity entries of the game server's web configuration for pages on
// `base` ("http://host:port"): "WxH!<address>" for each page, joined by '|'.
std::string WebConfigText(const std::string& base);

}  // namespace localpages
