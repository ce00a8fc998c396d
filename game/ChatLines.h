// The dig-pit scene's chat lines, in the chat box's markup. Player names
// come from the server and are written through EscapeChatMarkup, so a name
// holding "<", ">" or "#" shows as text and cannot open a tag, end the
// name's colour or insert a picture.
#pragma once

#include <cstdint>
#include <string>

#include "qoFrameNT/ChatText.h"

std::string HandStartLine(int32_t handNumber, int32_t baseSilver);
std::string BlackDigTakenLine(const std::string& name, int32_t points);
std::string BlackDigDeclinedLine(const std::string& name);
// The banker after a black dig or an auction.
std::string BankerLine(const std::string& name, int32_t bidScore);
// The banker as the rebuild of a running hand names it.
std::string RebuildBankerLine(const std::string& name, int32_t bidScore);
std::string NoBidLine(const std::string& name);
// The no-bid line of a redealt hand, in the given colour.
std::string NoBidLineColoured(int32_t colour, const std::string& name);
std::string BidLine(const std::string& name, int32_t points);
std::string DoubleLine(const std::string& name, bool superDouble);
std::string NoDoubleLine(const std::string& name);
std::string SuperDoublePaidLine(int32_t price);
std::string SuperDoubleRefusedLine();
std::string NoBidThreeTimesLine();

// The confirm board's text when the super double could not be paid.
inline constexpr const char* kSuperDoubleRefusedText =
    "对不起，您的保险箱银子不够，请充值后再操作。";
