/*
 * Checks the chat lines that announce bids, doubling and payments, comparing whole strings so that
 * tags, spacing and line ends count too. Player names pass through the markup escape before they
 * enter a line, while the line's own tags stay live.
 */
#include "game/ChatLines.h"

#include <gtest/gtest.h>

namespace {

TEST(ChatLines, NamesAreEscapedForTheMarkup) {
    struct Case {
        std::string name;
        std::string escaped;
    };
    const Case cases[] = {
        {"alice", "alice"},
        {"<c=255>x", "#<c=255#>x"},
        {"a#rb", "a##rb"},
        {"<>", "#<#>"},
        {"a/b", "a/b"},
        {"张三", "张三"},
        // A lead byte would take the markup's next byte as its trail.
        {std::string("ab\xD5"), "ab"},
        // A trail byte is never read as markup.
        {std::string("\x81<"), std::string("\x81<")},
    };
    for (const Case& c : cases) {
        // A # goes before each <, > and #, so a#rb becomes a##rb. A lead byte at the end of the
        // name is dropped, because it has no trail byte of its own.
        EXPECT_EQ(EscapeChatMarkup(c.name), c.escaped) << c.name;
    }
}

TEST(ChatLines, LinesCarryTheEscapedNameInTheirText) {
    const std::string evil = "<z=x>";
    // The name's brackets come out as #< and #>, so the <> right after them still closes the
    // colour the line opened.
    EXPECT_EQ(BidLine(evil, 2), " <z=zo系统通知><c=255> #<z=x#><>叫了<c=255> 2分<>\r\n");
    EXPECT_EQ(NoBidLine("bob"), " <z=zo系统通知><c=255> bob<>不叫\r\n");
    EXPECT_EQ(BlackDigTakenLine("bob", 4), " <z=zo系统通知><c=255> bob<>黑挖<c=255> 4分<>\r\n");
    EXPECT_EQ(BlackDigDeclinedLine("bob"), " <z=zo系统通知><c=255> bob<>不黑挖\r\n");
    EXPECT_EQ(BankerLine("b#b", 3), " <z=zo系统通知> 本局挖坑者：<c=255>b##b 3分<>\r\n");
    EXPECT_EQ(RebuildBankerLine("bob", 2), " <z=zo系统通知> 本局坑主：<c=255>bob 2分<>\r\n");
    EXPECT_EQ(DoubleLine("bob", false), " <z=zo系统通知><c=255> bob<>加倍\r\n");
    EXPECT_EQ(DoubleLine("bob", true), " <z=zo系统通知><c=255> bob<>超级加倍\r\n");
    EXPECT_EQ(NoDoubleLine("bob"), " <z=zo系统通知><c=255> bob<>不加倍\r\n");
    // The colour is a parameter here and lands in the <c=...> tag; the name is escaped as in the
    // other lines.
    EXPECT_EQ(NoBidLineColoured(255, "<"), " <z=zo系统通知><c=255> #<<>不叫\r\n");
    EXPECT_EQ(HandStartLine(7, 100), "\r\n<size=12>【第7局】基础银：<c=255>100<>两\r\n");
    EXPECT_EQ(SuperDoublePaidLine(500), " <z=zo系统通知><c=255>已成功从保险箱扣除500两银子。\r\n");
    EXPECT_EQ(SuperDoubleRefusedLine(4),
              " <z=zo系统通知><c=255>对不起，您的保险箱银子不够，请充值后再操作。\r\n");
    // Each failure says what happened: only a refused order blames the safe box.
    EXPECT_STREQ(SuperDoubleFailedText(3), kSuperDoublePriceChangedText);
    EXPECT_STREQ(SuperDoubleFailedText(1), kSuperDoubleShopFailedText);
    // The refused line wraps the text chosen by the failure code, so code 1 gives the shop text
    // and code 4 the safe box text.
    EXPECT_EQ(SuperDoubleRefusedLine(1),
              std::string(" <z=zo系统通知><c=255>") + kSuperDoubleShopFailedText + "\r\n");
}

}  // namespace
