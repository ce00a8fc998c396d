/*
 * Builds the chat lines that report a hand's start, bids, doubles and bankers. Each builder fills
 * a fixed markup format with a number, a name or both, and returns a finished string that ends in
 * a line break. Player names pass through EscapeChatMarkup before they reach a format.
 * SuperDoubleFailedText differs: it returns a bare text without markup, which
 * SuperDoubleRefusedLine then wraps as a chat line.
 */
#include "game/ChatLines.h"

#include "qoFrameNT/FrameText.h"

namespace {

// Serves formats with exactly one %s. The escaped copy is a temporary that lives until the call
// ends, so its c_str() stays valid while FormatString reads it.
std::string Named(const char* format, const std::string& name) {
    return FormatString(format, EscapeChatMarkup(name).c_str());
}

}  // namespace

std::string HandStartLine(int32_t handNumber, int32_t baseSilver) {
    return FormatString("\r\n<size=12>【第%d局】基础银：<c=255>%d<>两\r\n", handNumber, baseSilver);
}

std::string BlackDigTakenLine(const std::string& name, int32_t points) {
    return FormatString(" <z=zo系统通知><c=255> %s<>黑挖<c=255> %d分<>\r\n",
                        EscapeChatMarkup(name).c_str(), points);
}

std::string BlackDigDeclinedLine(const std::string& name) {
    return Named(" <z=zo系统通知><c=255> %s<>不黑挖\r\n", name);
}

std::string BankerLine(const std::string& name, int32_t bidScore) {
    return FormatString(" <z=zo系统通知> 本局挖坑者：<c=255>%s %d分<>\r\n",
                        EscapeChatMarkup(name).c_str(), bidScore);
}

std::string RebuildBankerLine(const std::string& name, int32_t bidScore) {
    return FormatString(" <z=zo系统通知> 本局坑主：<c=255>%s %d分<>\r\n",
                        EscapeChatMarkup(name).c_str(), bidScore);
}

std::string NoBidLine(const std::string& name) {
    return Named(" <z=zo系统通知><c=255> %s<>不叫\r\n", name);
}

// The colour fills the first placeholder and the name the second, so the argument order has to
// follow the format.
std::string NoBidLineColoured(int32_t colour, const std::string& name) {
    return FormatString(" <z=zo系统通知><c=%d> %s<>不叫\r\n", colour,
                        EscapeChatMarkup(name).c_str());
}

std::string BidLine(const std::string& name, int32_t points) {
    return FormatString(" <z=zo系统通知><c=255> %s<>叫了<c=255> %d分<>\r\n",
                        EscapeChatMarkup(name).c_str(), points);
}

std::string DoubleLine(const std::string& name, bool superDouble) {
    return FormatString(" <z=zo系统通知><c=255> %s<>%s\r\n", EscapeChatMarkup(name).c_str(),
                        superDouble ? "超级加倍" : "加倍");
}

std::string NoDoubleLine(const std::string& name) {
    return Named(" <z=zo系统通知><c=255> %s<>不加倍\r\n", name);
}

std::string SuperDoublePaidLine(int32_t price) {
    return FormatString(" <z=zo系统通知><c=255>已成功从保险箱扣除%d两银子。\r\n", price);
}

// The default case catches every other code, so the result is never null and can go straight into
// a %s.
const char* SuperDoubleFailedText(int32_t resultCode) {
    switch (resultCode) {
        case 4:
            return kSuperDoubleRefusedText;
        case 3:
            return kSuperDoublePriceChangedText;
        default:
            return kSuperDoubleShopFailedText;
    }
}

std::string SuperDoubleRefusedLine(int32_t resultCode) {
    return FormatString(" <z=zo系统通知><c=255>%s\r\n", SuperDoubleFailedText(resultCode));
}

std::string NoBidThreeTimesLine() {
    return " <z=zo系统通知> 连续3次无人叫分，可以退出游戏，或点击开始继续游戏！\r\n";
}
