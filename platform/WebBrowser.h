// Opening a page in the user's browser: the desktop's opener (xdg-open) is
// run directly with the url as its one argument, never through a shell, and
// only for http and https urls (so the argument can neither name a local file
// or program nor be read as an option).
#pragma once

#include <string>

namespace plat {

// True for an "http://" or "https://" url (scheme without regard to case)
// with a host part and no control characters.
bool IsBrowsableUrl(const std::string& url);
// Runs the opener and waits for it; false when the url is refused, the
// opener cannot be started or it reports a failure.
bool OpenInBrowser(const std::string& url);
// Shows a folder of this machine in the user's file manager through the
// same opener, the path as its one argument; false for a path that is not
// absolute, holds control characters or names no folder.
bool OpenFolder(const std::string& path);
// The program run by OpenInBrowser and OpenFolder ("xdg-open" on the search path unless
// set; tests point it at a script).
void SetBrowserOpener(std::string program);

}  // namespace plat
