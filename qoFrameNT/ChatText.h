// Player text on its way into the chat box's markup. Texts are GBK: a byte
// of 0x81 or more starts a two-byte character, and none of these helpers
// ever splits one.
#pragma once

#include <cstddef>
#include <string>

// The text cut to at most `limit` bytes at a character boundary.
std::string CutGbkText(const std::string& text, size_t limit);

// "#" before every "#", "<" and ">" of the text (the markup's own escapes),
// walking characters whole; a lead byte without its trail byte at the end
// is dropped, since the markup would pair it with the byte after it.
// For names and other text that must show exactly as it is (the widgets'
// own escape, widgets/ChatMarkupText.h).
std::string EscapeChatMarkup(const std::string& text);

// A player's chat line with its colours and "#" faces kept, but every tag
// that would make a link ("e=l", "url=l", "url=", "url_text=", "url_btn=")
// and every "<" without its ">" shown as text, so no player can plant a
// link (a local path or a page) in another player's chat box.
std::string NeutralisePlantedLinks(const std::string& text);
