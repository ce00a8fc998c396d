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
std::string SuperDoubleRefusedLine(int32_t resultCode);
std::string NoBidThreeTimesLine();

// The confirm board's texts when the super double could not be bought: the
// shop refused the order (the safe box is short), its prices had just
// changed, or it could not be asked at all.
inline constexpr const char* kSuperDoubleRefusedText =
    "对不起，您的保险箱银子不够，请充值后再操作。";
inline constexpr const char* kSuperDoublePriceChangedText =
    "对不起，超级加倍的价格刚刚更新，请再试一次。";
inline constexpr const char* kSuperDoubleShopFailedText =
    "对不起，商城暂时无法完成购买，请稍后再试。";
// The text for the shop's result code of a failed purchase (4 refused, 3
// prices refreshed, anything else no usable answer).
const char* SuperDoubleFailedText(int32_t resultCode);
